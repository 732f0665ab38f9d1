#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// An empty component base kept for the app's component vocabulary; it adds nothing to
// engine::Component.
class PelluviaBehaviour : public engine::Component
{
};

} // namespace pelluvia
