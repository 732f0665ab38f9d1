/*
 * Checks CharInfo's classification and case mapping, one code point at a time, against tables of
 * expected answers. Each test walks its table and compares what CharInfo returns with the columns
 * of the row, using EXPECT so that one wrong answer does not hide the rest. The functions are
 * called without an object and the tests share no state, so the order of rows and tests does not
 * matter.
 */
#include "engine/text/CharInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine
{
namespace
{

// The flags are not exclusive: a space is both white space and separator, and the emoji row has
// none set. Rows are filled by position and all seven flags are bool, so reordering the members
// would change the meaning of the table without a compile error.
struct ClassCase
{
    // Can hold values that are no characters at all, such as 0xD800 and 0x110000; every predicate
    // must answer false for them.
    char32_t c;
    std::string what;
    bool letter;
    bool digit;
    bool whiteSpace;
    // Narrower than white space: tab and U+0085 are control characters, so they set whiteSpace but
    // not this flag.
    bool separator;
    bool punctuation;
    // Both case flags stay false for a letter without case, such as U'न', and for the title-case
    // U+01C5.
    bool upper;
    bool lower;
};

TEST(CharInfoTest, ClassifiesByUnicodeCategory)
{
    // clang-format off
    const ClassCase cases[] = {
        //  c          what                      letter digit  ws     sep    punct  upper  lower
        {U'A',      "Latin capital",            true,  false, false, false, false, true,  false},
        {U'z',      "Latin small",              true,  false, false, false, false, false, true },
        {U'Ж',      "Cyrillic capital",         true,  false, false, false, false, true,  false},
        {U'ж',      "Cyrillic small",           true,  false, false, false, false, false, true },
        {U'न',      "Devanagari letter (Lo)",   true,  false, false, false, false, false, false},
        {0x094D,    "Devanagari virama (Mn)",   false, false, false, false, false, false, false},
        {0x01C5,    "title-case digraph (Lt)",  true,  false, false, false, false, false, false},
        {U'\U0001D400', "bold A beyond the BMP", true, false, false, false, false, true,  false},
        {U'5',      "ASCII digit",              false, true,  false, false, false, false, false},
        {0x0663,    "Arabic-Indic three",       false, true,  false, false, false, false, false},
        {0x096B,    "Devanagari five",          false, true,  false, false, false, false, false},
        {U'²',      "superscript two (No)",     false, false, false, false, false, false, false},
        {0x216B,    "Roman numeral (Nl)",       false, false, false, false, false, false, false},
        {U' ',      "space",                    false, false, true,  true,  false, false, false},
        {0x00A0,    "no-break space",           false, false, true,  true,  false, false, false},
        {U'\t',     "tab",                      false, false, true,  false, false, false, false},
        {0x0085,    "next line",                false, false, true,  false, false, false, false},
        {0x2028,    "line separator",           false, false, true,  true,  false, false, false},
        {0x200B,    "zero-width space (Cf)",    false, false, false, false, false, false, false},
        {U'.',      "full stop",                false, false, false, false, true,  false, false},
        {U'_',      "low line (Pc)",            false, false, false, false, true,  false, false},
        {U'¿',      "inverted question mark",   false, false, false, false, true,  false, false},
        {0x2019,    "right single quote (Pf)",  false, false, false, false, true,  false, false},
        {U'$',      "dollar (Sc)",              false, false, false, false, false, false, false},
        {U'\U0001F600', "emoji (So)",           false, false, false, false, false, false, false},
        {0xD800,    "lone surrogate",           false, false, false, false, false, false, false},
        {0x110000,  "beyond Unicode",           false, false, false, false, false, false, false},
    };
    // clang-format on
    for (const ClassCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CharInfo::IsLetter(c.c), c.letter);
        EXPECT_EQ(CharInfo::IsDigit(c.c), c.digit);
        // Has no column of its own: '5' expects false || true, while U+216B expects false because
        // a letter-like number is neither.
        EXPECT_EQ(CharInfo::IsLetterOrDigit(c.c), c.letter || c.digit);
        EXPECT_EQ(CharInfo::IsWhiteSpace(c.c), c.whiteSpace);
        EXPECT_EQ(CharInfo::IsSeparator(c.c), c.separator);
        EXPECT_EQ(CharInfo::IsPunctuation(c.c), c.punctuation);
        EXPECT_EQ(CharInfo::IsUpper(c.c), c.upper);
        EXPECT_EQ(CharInfo::IsLower(c.c), c.lower);
    }
}

// Each result is a single code point, so a mapping that expands to several cannot be written here.
struct CaseMappingCase
{
    char32_t c;
    char32_t upper;
    char32_t lower;
};

TEST(CharInfoTest, MapsCaseOneToOneWithoutCultureRules)
{
    // U+01C5 differs from both of its results, so it shows that neither direction just returns its
    // input. '5' shows that a character without case comes back unchanged.
    const CaseMappingCase cases[] = {
        {U'a', U'A', U'a'},          {U'ё', U'Ё', U'ё'}, {U'i', U'I', U'i'}, // no Turkish dotted capital
        {U'İ', U'İ', U'i'},                                                  // simple mapping drops the dot
        {U'ß', U'ß', U'ß'},                                                  // SS would be two code points
        {0x01C5, 0x01C4, 0x01C6},                                            // title-case digraph
        {0x10428, 0x10400, 0x10428},                                         // Deseret, beyond the BMP
        {U'5', U'5', U'5'},
    };
    for (const CaseMappingCase& c : cases)
    {
        // The cast makes the trace print a plain number, so a failure on 0x01C5 is reported as
        // 453.
        SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(CharInfo::ToUpper(c.c), c.upper);
        EXPECT_EQ(CharInfo::ToLower(c.c), c.lower);
    }
}

} // namespace
} // namespace engine
