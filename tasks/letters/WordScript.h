#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// One word tile of the unjumble words screen: its word index, whether it is fixed (shown turned
// from the start and never reordered) and its stretch, the run of movable words between two
// fixed ones within which it can be reordered (-1 for a fixed tile).
class WordScript final : public engine::Component
{
public:
    int inxWord = 0;
    bool Dragged = false;
    bool isMarkDef = false;
    int iMarkGroup = -1;
};

} // namespace pelluvia
