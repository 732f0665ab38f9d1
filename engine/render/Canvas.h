#pragma once

#include "engine/core/Component.h"

namespace engine
{

// A sorting group. With overrideSorting, its object and every descendant up to the next
// overriding canvas draw as one group placed by sortingOrder above (or, when negative,
// below) the plain z order of the scene; see engine/README.md ("Drawing"). Without it the
// canvas sorts with its parent's group.
class Canvas final : public Cloneable<Canvas>
{
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
};

} // namespace engine
