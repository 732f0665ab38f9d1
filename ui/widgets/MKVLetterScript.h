#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace pelluvia
{

// The record of one cell of the verse letter board (TextByLetters), on the cell's object: its
// index and letter, its word and the state of the game in it. The board owns the cells.
class MKVLetterScript final : public PelluviaBehaviour
{
public:
    // The cell's index on the board.
    int itemId = 0;
    // The cell's letter (upper case), one UTF-16 unit.
    std::u16string text;
    // -1 for space and line-break cells (never typed); else the word number; 1 once marked in
    // the default view.
    int idMark = 0;
    // A punctuation cell (in the follow-the-arrows view also a dash).
    bool isPunctuation = false;
    // The letter is given (true) or to be typed (false).
    bool isSelected = false;
    // Given or answered correctly: the cursor skips the cell.
    bool isMarked = false;
    // The board id as text; "1" in tag2 when the letter flies out in the opening animation.
    std::string tag1;
    std::string tag2;
    // Where the letter flies to (the matching keyboard key), world units; zero for none.
    engine::Vec3 targetPosition{0.0f};
    // The running blink of the cell, stopped by the next colour change.
    engine::TweenHandle tweener;
    // A letter was typed into the cell (or restored from an earlier answer).
    bool chosen = false;
};

} // namespace pelluvia
