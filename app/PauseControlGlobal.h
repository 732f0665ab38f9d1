#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Developer aid: P and right Shift pressed in the same frame freeze the whole app (time
// scale 0) or let it run again (time scale 1). Nothing adds it in the product build; a build
// that wants the chord adds it to the root object.
class PauseControlGlobal final : public engine::Component
{
public:
    void Update() override;
};

} // namespace pelluvia
