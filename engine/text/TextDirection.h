#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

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

    // The display order of one line of a paragraph that runs right to left (`rightToLeft`) or
    // left to right: the line's code-unit indices as they stand from left to right, each run of
    // the other direction (a number or a Latin name in an Arabic line) kept in its own order.
    // A failure of the bidirectional rules gives the logical order.
    static std::vector<std::size_t> VisualOrder(std::u16string_view line, bool rightToLeft);
};

} // namespace engine
