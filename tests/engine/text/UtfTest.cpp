/*
 * Checks conversion between UTF-8 and UTF-16 and the code point stepping that goes with it. Tables
 * pair the two encodings: well-formed rows are converted both ways, ill-formed UTF-8 only towards
 * UTF-16, since a replacement character does not lead back to its bytes. Stepping and appending
 * carry lone surrogates through unchanged, while conversion to UTF-8 replaces them.
 */
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine
{
namespace
{

struct UtfRoundTrip
{
    std::string utf8;
    std::u16string utf16;
};

TEST(UtfTest, ConvertsBothWaysAcrossScripts)
{
    // The last row gives its length, 3 + 1 + 6 = 10, because a string built from the bare literal
    // would end at the nul.
    const UtfRoundTrip cases[] = {
        {"", u""},
        {"Pelluvia", u"Pelluvia"},
        {"Привет", u"Привет"},
        {"नमस्ते", u"नमस्ते"},
        {"مرحبا", u"مرحبا"},
        {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"}, // four bytes, one surrogate pair
        {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
    };
    for (const UtfRoundTrip& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf::ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(Utf::ToUtf8(c.utf16), c.utf8);
    }
}

TEST(UtfTest, ReplacesIllFormedUtf8WithReplacementCharacter)
{
    const UtfRoundTrip cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},                   // truncated at the end
        {"\xE2\x82x", u"\uFFFDx"},               // truncated sequence is one replacement
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\x80ok", u"\uFFFDok"},                 // stray continuation byte
    };
    for (const UtfRoundTrip& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf::ToUtf16(c.utf8), c.utf16);
    }
}

TEST(UtfTest, ReplacesLoneSurrogatesWhenConvertingToUtf8)
{
    EXPECT_EQ(Utf::ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(Utf::ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf::ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // pair in the wrong order
}

TEST(UtfTest, StepsThroughCodePointsAndKeepsLoneSurrogates)
{
    // Split because a hex escape swallows the hex digits after it, and b is one.
    const std::u16string text = u"a\U0001F600\xD800"
                                u"b\xDC00";
    std::vector<char32_t> codePoints;
    std::vector<std::size_t> ends;
    for (std::size_t index = 0; index < text.size();)
    {
        codePoints.push_back(Utf::NextCodePoint(text, index));
        ends.push_back(index);
    }
    EXPECT_EQ(codePoints, (std::vector<char32_t>{U'a', U'\U0001F600', 0xD800, U'b', 0xDC00}));
    // The surrogate pair takes two units, so the index steps from 1 to 3.
    EXPECT_EQ(ends, (std::vector<std::size_t>{1, 3, 4, 5, 6}));
    EXPECT_EQ(Utf::CodePointCount(text), 5u);

    std::u16string rebuilt;
    for (const char32_t c : codePoints)
        Utf::AppendCodePoint(rebuilt, c);
    EXPECT_EQ(rebuilt, text);
}

TEST(UtfTest, ReadingPastTheEndReturnsReplacementAndStopsAtEnd)
{
    // An index beyond the text is pulled back to its size, 2, so a loop on index < size ends.
    std::size_t index = 7;
    EXPECT_EQ(Utf::NextCodePoint(u"ab", index), U'\uFFFD');
    EXPECT_EQ(index, 2u);
}

TEST(UtfTest, AppendsOutOfRangeCodePointAsReplacement)
{
    std::u16string text;
    Utf::AppendCodePoint(text, 0x110000);
    Utf::AppendCodePoint(text, U'\U0010FFFF');
    EXPECT_EQ(text, u"\uFFFD\U0010FFFF");
}

} // namespace
} // namespace engine
