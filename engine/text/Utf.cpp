/*
 * Converts between UTF-8 and UTF-16 through ICU and steps over UTF-16 by code point. Both
 * conversions allocate for the worst case, convert in one pass and trim to the length ICU reports.
 * The stepping functions keep lone surrogates as they are, whereas the conversions replace them.
 */
#include "engine/text/Utf.h"

#include "engine/core/Log.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <limits>

namespace engine
{
namespace
{
constexpr char32_t replacementCharacter = 0xFFFD;

// ICU takes lengths as int32_t, so this check must precede the casts in both conversions.
bool FitsIcuLength(std::size_t length)
{
    if (length <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return true;
    Log::Error("Utf: text too long to convert");
    return false;
}
} // namespace

std::u16string Utf::ToUtf16(std::string_view utf8)
{
    if (utf8.empty() || !FitsIcuLength(utf8.size())) return {};
    // Each byte yields at most one UTF-16 unit, replacements included.
    std::u16string result(utf8.size(), u'\0');
    std::int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), static_cast<std::int32_t>(result.size()), &length, utf8.data(),
                         static_cast<std::int32_t>(utf8.size()), replacementCharacter, nullptr, &error);
    // Plain ASCII fills the buffer exactly, leaving no room for a terminator. ICU reports that as
    // a warning, which U_FAILURE does not count.
    if (U_FAILURE(error))
    {
        Log::Error(std::string("Utf: UTF-8 conversion failed: ") + u_errorName(error));
        return {};
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string Utf::ToUtf8(std::u16string_view utf16)
{
    // Three bytes per unit covers the worst case (a pair takes four bytes for two units).
    if (utf16.empty() || !FitsIcuLength(utf16.size() * 3)) return {};
    std::string result(utf16.size() * 3, '\0');
    std::int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(result.data(), static_cast<std::int32_t>(result.size()), &length, utf16.data(),
                       static_cast<std::int32_t>(utf16.size()), replacementCharacter, nullptr, &error);
    if (U_FAILURE(error))
    {
        Log::Error(std::string("Utf: UTF-16 conversion failed: ") + u_errorName(error));
        return {};
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

char32_t Utf::NextCodePoint(std::u16string_view text, std::size_t& index)
{
    // U16_NEXT reads its first unit without a bounds check, so the end has to be caught here.
    if (index >= text.size())
    {
        index = text.size();
        return replacementCharacter;
    }
    UChar32 codePoint = 0;
    U16_NEXT(text.data(), index, text.size(), codePoint);
    return static_cast<char32_t>(codePoint);
}

void Utf::AppendCodePoint(std::u16string& text, char32_t codePoint)
{
    if (codePoint > 0x10FFFF) codePoint = replacementCharacter;
    if (codePoint <= 0xFFFF)
    {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 becomes the pair D83D DE00.
    text.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
    text.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
}

std::size_t Utf::CodePointCount(std::u16string_view text)
{
    std::size_t count = 0;
    // Ends because NextCodePoint moves index by at least one unit while it is inside the text; "a"
    // plus a surrogate pair is 3 units and counts 2.
    for (std::size_t index = 0; index < text.size(); ++count)
        NextCodePoint(text, index);
    return count;
}

} // namespace engine
