#pragma once

#include "app/PelluviaBehaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// The record of one markable piece of a mark-words verse, carried by its ink-mark object
// "ink_" + index. Indexes refer to the screen's list of ink-mark objects (text order); character
// indexes to the displayed verse (brackets removed). The screen owns and fills it; main thread.
class WordMark final : public engine::Cloneable<WordMark, PelluviaBehaviour>
{
public:
    // The piece takes marks.
    bool bMark = true;
    bool isMarked = false;
    // Marked by the single-selection rule, not by the child.
    bool isAutoMarked = false;
    // A stopped piece ignores taps and is left out of the result; nothing sets it today.
    bool bStopMark = false;
    // The group's answer text without brackets and rich-text tags; only on a group's first piece.
    std::optional<std::u16string> Text;
    int firstCharacterIndex = 0;
    // Inclusive: the character after the piece, or its last at the end of the text.
    int lastCharacterIndex = 0;
    // An answer ("[") rather than a wrong option ("{").
    bool isCorrect = false;
    int segmentIdx = -1;
    bool isStrikeOut = false;
    // A continuation piece's first piece, -1 on first pieces.
    int parentIdx = -1;
    // A first piece's continuation pieces; empty when the group has one piece.
    std::vector<int> childIdxs;
};

} // namespace pelluvia
