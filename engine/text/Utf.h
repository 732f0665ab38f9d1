#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

// UTF-8 <-> UTF-16 conversion and code point stepping over UTF-16. Ill-formed input (bad UTF-8
// bytes, lone surrogates) becomes U+FFFD in the converted output; nothing throws. Texts longer than
// 2^31 - 1 code units are not converted: the call logs an error and returns an empty text.
class Utf final
{
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);

    // Returns the code point starting at index and moves index past it (one or two units). A lone
    // surrogate is returned as itself, one unit long, so that stepping and appending round-trip any
    // text. An index at or past the end returns U+FFFD and leaves index at text.size().
    static char32_t NextCodePoint(std::u16string_view text, std::size_t& index);

    // Appends codePoint as one or two units; values above U+10FFFF append U+FFFD. A surrogate value
    // is appended as that single unit.
    static void AppendCodePoint(std::u16string& text, char32_t codePoint);

    // Number of code points; a lone surrogate counts as one.
    static std::size_t CodePointCount(std::u16string_view text);
};

} // namespace engine
