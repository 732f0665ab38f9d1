/*
 * Answers questions about a character by handing one code point to ICU's property functions, so
 * the results follow the Unicode tables of the ICU library in use. Icu converts the argument for
 * each of them; no state is kept, and the calls may come in any order.
 */
#include "engine/text/CharInfo.h"

#include <unicode/uchar.h>

namespace engine
{
namespace
{
UChar32 Icu(char32_t c)
{
    return static_cast<UChar32>(c);
}
} // namespace

bool CharInfo::IsLetter(char32_t c)
{
    return u_isalpha(Icu(c));
}

bool CharInfo::IsDigit(char32_t c)
{
    return u_isdigit(Icu(c));
}

bool CharInfo::IsLetterOrDigit(char32_t c)
{
    return u_isalnum(Icu(c));
}

bool CharInfo::IsWhiteSpace(char32_t c)
{
    // The White_Space property is exactly .NET's set; u_isWhitespace would drop the no-break spaces.
    return u_isUWhiteSpace(Icu(c));
}

bool CharInfo::IsSeparator(char32_t c)
{
    // U_GET_GC_MASK yields one bit for the general category, so a single AND tests Zs, Zl and Zp
    // together.
    return (U_GET_GC_MASK(Icu(c)) & U_GC_Z_MASK) != 0;
}

bool CharInfo::IsPunctuation(char32_t c)
{
    return u_ispunct(Icu(c));
}

bool CharInfo::IsUpper(char32_t c)
{
    return u_isupper(Icu(c));
}

bool CharInfo::IsLower(char32_t c)
{
    return u_islower(Icu(c));
}

char32_t CharInfo::ToUpper(char32_t c)
{
    return static_cast<char32_t>(u_toupper(Icu(c)));
}

char32_t CharInfo::ToLower(char32_t c)
{
    return static_cast<char32_t>(u_tolower(Icu(c)));
}

char32_t CharInfo::Mirrored(char32_t c)
{
    return static_cast<char32_t>(u_charMirror(Icu(c)));
}

} // namespace engine
