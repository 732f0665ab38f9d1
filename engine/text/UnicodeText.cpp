/*
 * Normalises and inspects UTF-8 text with ICU's character data. The three checks decode through
 * ForEachCodePoint and keep their findings in captured locals; a visitor's return value decides
 * whether the walk goes on. ToNfc takes a separate path, from UTF-8 to UTF-16, through the
 * normaliser and back, because ICU's normaliser is called here on UTF-16. Any failure on that path
 * returns the input bytes unchanged.
 */
#include "engine/text/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine
{
namespace
{

// Calls `visit(code point)` for each character; false at the first invalid sequence.
template <class Visit>
bool ForEachCodePoint(std::string_view utf8, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t at = 0;
    while (at < length)
    {
        // U8_NEXT moves `at` past the sequence it reads and sets c negative when the bytes are
        // ill-formed.
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
        // Stopping early counts as valid, since the rest was not looked at; false means an invalid
        // sequence was met before the visitor stopped.
        if (!visit(c)) return true;
    }
    return true;
}

bool IsDirectionControl(UChar32 c)
{
    // The embeddings and overrides U+202A to U+202E, then the isolates U+2066 to U+2069. The marks
    // U+200E and U+200F fall outside both ranges and are judged as format characters.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsMark(UChar32 c)
{
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

std::string CodePointName(UChar32 c)
{
    // The longest name, "U+10FFFF", takes 9 bytes with its terminator. Short values are padded to
    // four digits, as in U+0007.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::string UnicodeText::ToNfc(std::string_view utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return std::string(utf8);
    std::int32_t units = 0;
    // Measuring pass: with no buffer ICU stores the needed length in `units` and reports
    // U_BUFFER_OVERFLOW_ERROR, which is expected here. Ill-formed UTF-8 gives a different error
    // and returns the input.
    u_strFromUTF8(nullptr, 0, &units, utf8.data(), static_cast<std::int32_t>(utf8.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(utf8);
    // ICU functions do nothing when handed a failed status, so the expected overflow must be
    // cleared before the real conversion.
    status = U_ZERO_ERROR;
    std::vector<UChar> source(static_cast<std::size_t>(units) + 1);
    u_strFromUTF8(source.data(), units + 1, nullptr, utf8.data(), static_cast<std::int32_t>(utf8.size()),
                  &status);
    if (U_FAILURE(status)) return std::string(utf8);
    // Composition never lengthens a text by more than three times (the standard's bound).
    std::vector<UChar> composed(static_cast<std::size_t>(units) * 3 + 1);
    // For "e" followed by U+0301, 3 bytes become 2 units, the buffer holds 7, and the result is
    // the single unit U+00E9, written back as 2 bytes.
    const std::int32_t composedUnits = unorm2_normalize(nfc, source.data(), units, composed.data(),
                                                        static_cast<std::int32_t>(composed.size()), &status);
    if (U_FAILURE(status)) return std::string(utf8);
    std::int32_t bytes = 0;
    u_strToUTF8(nullptr, 0, &bytes, composed.data(), composedUnits, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(utf8);
    status = U_ZERO_ERROR;
    std::string result(static_cast<std::size_t>(bytes), '\0');
    u_strToUTF8(result.data(), bytes, nullptr, composed.data(), composedUnits, &status);
    return U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING ? std::string(utf8) : result;
}

std::optional<std::string> UnicodeText::RefusedCharacter(std::string_view utf8, Allowed allowed)
{
    std::optional<std::string> refused;
    const bool valid = ForEachCodePoint(
        utf8,
        [&](UChar32 c)
        {
            const auto type = static_cast<UCharCategory>(u_charType(c));
            // Tab and the two line break characters are control characters by category, hence the
            // exception. U+0085 is one too and stays refused even with lineBreaks set.
            if (type == U_CONTROL_CHAR && !(allowed.lineBreaks && (c == '\n' || c == '\r' || c == '\t')))
                refused = CodePointName(c) + ", a control character";
            else if (IsDirectionControl(c))
                refused = CodePointName(c) + ", a direction override";
            else if (type == U_FORMAT_CHAR && !allowed.formatCharacters)
                refused = CodePointName(c) + ", an invisible format character";
            else if ((type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) && !allowed.lineBreaks)
                refused = CodePointName(c) + ", a line separator";
            return !refused;
        });
    // A refused character ahead of the bad bytes ends the walk first, so it is the one reported.
    if (!valid) return "invalid UTF-8";
    return refused;
}

std::size_t UnicodeText::MostMarksOnOneCharacter(std::string_view utf8)
{
    std::size_t most = 0;
    std::size_t run = 0;
    ForEachCodePoint(utf8,
                     [&](UChar32 c)
                     {
                         // Any other character resets the run: a letter with three marks, then a
                         // letter with one, gives 3. Marks at the start of the text count as well.
                         run = IsMark(c) ? run + 1 : 0;
                         most = std::max(most, run);
                         return true;
                     });
    return most;
}

bool UnicodeText::IsBlank(std::string_view utf8)
{
    bool blank = true;
    ForEachCodePoint(utf8,
                     [&](UChar32 c)
                     {
                         // Stops at the first character outside these kinds. The empty text never
                         // gets here and keeps the initial true.
                         blank = u_isUWhiteSpace(c) || u_charType(c) == U_FORMAT_CHAR ||
                                 u_charType(c) == U_CONTROL_CHAR || IsMark(c);
                         return blank;
                     });
    return blank;
}

} // namespace engine
