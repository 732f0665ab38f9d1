#pragma once

#include "engine/core/Component.h"

namespace engine
{

// A sorting group. With overrideSorting, its object and every descendant up to the next
// overriding canvas draw as one group: by sortingOrder above (positive) or below (negative)
// the plain z order of the scene, and at order 0 among the scene's renderers by the canvas's
// own depth; see engine/README.md ("Drawing"). Without it the canvas sorts with its parent's
// group.
class Canvas final : public Cloneable<Canvas>
{
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
};

} // namespace engine
