#pragma once

namespace engine
{

// Unicode character classification of one code point, with the categories .NET's Char uses.
// Step through UTF-16 text with Utf::NextCodePoint; a lone surrogate classifies as none of these.
class CharInfo final
{
public:
    static bool IsLetter(char32_t c);        // Lu, Ll, Lt, Lm, Lo
    static bool IsDigit(char32_t c);         // Nd, any script
    static bool IsLetterOrDigit(char32_t c); // IsLetter or IsDigit
    static bool IsWhiteSpace(char32_t c);    // Zs, Zl, Zp, U+0009..U+000D, U+0085
    static bool IsSeparator(char32_t c);     // Zs, Zl, Zp
    static bool IsPunctuation(char32_t c);   // Pc, Pd, Ps, Pe, Pi, Pf, Po
    static bool IsUpper(char32_t c);         // Lu
    static bool IsLower(char32_t c);         // Ll

    // Simple (one to one) case mapping, culture-independent: 'ß' stays 'ß'. Text casing with
    // culture rules and expansions is Culture::ToUpper / Culture::ToLower.
    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);
    // The character a right-to-left line draws in its place, its bidirectional mirror ('(' for
    // ')', '«' for '»'); c itself when it has none.
    static char32_t Mirrored(char32_t c);
};

} // namespace engine
