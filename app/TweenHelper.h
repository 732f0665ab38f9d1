#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace pelluvia
{

// Holds a running tween on an object so that it can be found and stopped later.
class TweenHelper final : public engine::Component
{
public:
    engine::TweenHandle tweener;
};

} // namespace pelluvia
