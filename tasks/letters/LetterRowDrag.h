#pragma once

#include "engine/core/Math.h"

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class WordRowScript2;

// The dragging of one letter tile within its row, shared by the letter screens: a press lifts
// a movable tile ("ltr" + word index) and grows it; while held it follows the pointer sideways
// within a band two thirds of its height deep around its row and takes the slots of the tiles it
// passes; a release drops it on its slot. Scene units; the tiles belong to their rows.
class LetterRowDrag final
{
public:
    // Picks the tile up when `hit` is a movable tile of a row; false otherwise.
    bool Press(engine::Object* hit, float letterHeight);
    void Hold(engine::Vec3 pointer);
    // Drops the held tile on its slot; the row it belongs to, or null when none was held.
    WordRowScript2* Release();

    engine::Object* dragObj = nullptr;
    WordRowScript2* heldRow = nullptr;

private:
    float wordSelPosY = 0.0f;
    float wordSelHeight = 0.0f;
};

} // namespace pelluvia
