#pragma once

#include <unicode/uversion.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace engine
{

// Line-break opportunities of a text by the Unicode line breaking rules (ICU): after spaces and
// hyphens, after a soft hyphen, between CJK ideographs (not before closing punctuation), and the
// mandatory breaks after line feed, carriage return (with its line feed), U+0085, U+2028 and
// U+2029. Main thread only; keep one per user, creating one costs more than using it.
class LineBreaker final
{
public:
    enum class Break : std::uint8_t
    {
        None,
        Allowed,
        Mandatory,
    };

    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // Fills out with text.size() + 1 entries: whether a line may or must end before each
    // position. Entry 0 is None; the last entry is Mandatory when the text ends with a line break.
    // When ICU is unavailable (logged once), lines break after spaces and at line feeds only.
    void Find(std::u16string_view text, std::vector<Break>& out);

private:
    std::unique_ptr<icu::BreakIterator> iterator;
};

} // namespace engine
