#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// Rewrites Devanagari text for fonts that draw it without reordering: in every word (split at
// U+0020) each vowel sign I (U+093F) moves in front of the character before it. Other
// characters pass unchanged; there is no font-specific substitution table.
class HindiCorrector final
{
public:
    HindiCorrector() = delete;

    static std::u16string Correct(std::u16string_view text);
};

} // namespace pelluvia
