#pragma once

#include <string_view>

namespace engine
{

// The reading direction of a text by the Unicode bidirectional rules (ICU).
class TextDirection final
{
public:
    TextDirection() = delete;

    // Whether the text's first paragraph runs right to left: its first strong character (one
    // that is not a digit, space, punctuation or mark) is of a right-to-left script such as
    // Arabic, its presentation forms included, or Hebrew. A text with no strong character, the
    // empty text among them, runs left to right.
    static bool IsRightToLeft(std::u16string_view text);
};

} // namespace engine
