#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pelluvia
{

// The one colour a palette item stands for (the older drawing menus read and write it; the
// item's sprite shows it). Colour channels 0..1.
class itemColor final : public engine::Component
{
public:
    engine::Color uColor{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace pelluvia
