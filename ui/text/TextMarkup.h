#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class IPelText;

// The string side of the text objects: the app's content mark-up, tags, line breaks and
// shortening. Indices are UTF-16 units, tags included. Pure functions apart from TruncateText.
class TextMarkup final
{
public:
    TextMarkup() = delete;

    // U+0085 becomes a line feed, U+E001 "<size=72>", U+E002 "<size=78>", U+E000 "</size>",
    // each replaced only when present.
    static std::u16string RewriteContentMarkup(std::u16string_view text);
    // Every "<size=N>" with N above maxSize gets maxSize (whole units, at least 1), so no
    // passage can grow past the box it is shown in.
    static std::u16string ClampSizeTags(std::u16string_view text, float maxSize);
    // The text with every tag (each shortest "<" ... ">") removed.
    static std::u16string RemoveTags(std::u16string_view text);
    // The text with a line feed at every line start of `lineStarts` after the first, from the
    // last line up: the break character before the start is replaced by the line feed; after
    // the ">" of a tag, the space before the last colour opening tag at or before it is.
    static std::u16string BreakAtLineStarts(std::u16string text, const std::vector<int>& lineStarts);
    // Where each unit of `given` (a text as set, and one past its end) stands in `shown`, the
    // same text as a text object shows it: the tags that stand for a link's braces or a size
    // mark, soft hyphens dropped and line feeds put in at hyphenation are stepped over; a unit
    // replaced by another (a space made no-break) keeps its place.
    static std::vector<int> ShownPositions(std::u16string_view given, std::u16string_view shown);
    // While the text is wider than preferredWidth (parent units): drop its last two characters
    // and append an ellipsis (U+2026). Stops when one character (and the ellipsis) is left.
    static void TruncateText(IPelText& text, float preferredWidth);
};

} // namespace pelluvia
