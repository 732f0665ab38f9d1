/*
 * Checks Culture's language-aware casing, its number formatting and parsing, and its timestamp
 * conversion, mostly through tables of inputs and exact results. Failures are reported in
 * different ways, and the tests pin down each: the optional-returning parsers give nullopt,
 * TryParseInt64 returns false and writes zero, and FormatRoundTrip gives an empty string and logs
 * a warning. The parsers for numbers are called with both narrow and UTF-16 text.
 */
#include "engine/text/Culture.h"

#include "engine/text/Utf.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace engine
{
namespace
{

struct CasingCase
{
    std::u16string text;
    // A bare language or a language with a region, joined by '-' or '_': tr, tr-TR and tr_TR must
    // all act alike. An unknown tag such as xx-unknown is no error and gets the plain I.
    std::string culture;
    std::u16string expected;
};

// Upper-casing can lengthen the text: the six units of straße become the seven of STRASSE, and the
// single ﬁ ligature becomes two letters. Code that uses the result cannot assume the input's
// length.
TEST(CultureTest, UpperCasesWithLanguageRules)
{
    const CasingCase cases[] = {
        {u"istanbul", "tr", u"İSTANBUL"},
        {u"istanbul", "tr-TR", u"İSTANBUL"},
        {u"istanbul", "tr_TR", u"İSTANBUL"},
        {u"istanbul", "az", u"İSTANBUL"},
        {u"ıi", "tr", u"Iİ"},
        {u"istanbul", "", u"ISTANBUL"},
        {u"istanbul", "en-US", u"ISTANBUL"},
        {u"istanbul", "ro-RO", u"ISTANBUL"},
        {u"științific şi", "ro-RO", u"ȘTIINȚIFIC ŞI"},
        {u"straße", "de-DE", u"STRASSE"},
        {u"ﬁx", "", u"FIX"},
        {u"привет", "ru-RU", u"ПРИВЕТ"},
        {u"ὀδός", "el", u"ΟΔΟΣ"}, // Greek drops accents in capitals
        {u"a\U00010428", "", u"A\U00010400"},
        {u"", "tr", u""},
        {u"istanbul", "xx-unknown", u"ISTANBUL"},
    };
    for (const CasingCase& c : cases)
    {
        // The text is converted to UTF-8 because the culture is a narrow string and the two are
        // joined into one message.
        SCOPED_TRACE(Utf::ToUtf8(c.text) + " in " + c.culture);
        EXPECT_EQ(Culture::ToUpper(c.text, c.culture), c.expected);
    }
}

TEST(CultureTest, LowerCasesWithLanguageRules)
{
    const CasingCase cases[] = {
        {u"İSTANBUL", "tr-TR", u"istanbul"},
        {u"ISPARTA", "tr", u"ısparta"},
        {u"ISPARTA", "", u"isparta"},
        {u"İ", "", u"i\u0307"}, // full mapping keeps the dot as a combining mark
        {u"ΟΔΟΣ", "", u"οδος"}, // final sigma
        {u"ПРИВЕТ", "ru", u"привет"},
    };
    for (const CasingCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.text) + " in " + c.culture);
        EXPECT_EQ(Culture::ToLower(c.text, c.culture), c.expected);
    }
}

// Serves both formatters, which expect different text for the same input: 2.675 with 2 decimals is
// 2.68 in one table and 2.67 in the other.
struct FixedCase
{
    double value;
    // A negative count acts as zero, so 3.7 with -1 gives 4. A count past the available digits
    // pads with zeros, as 0.1 with 20 shows.
    int decimals;
    std::string expected;
};

// The value is first taken to 15 significant digits and then rounded. 2.675 is stored just below
// the tie, but 15 digits read 2.67500000000000, a tie again, which goes away from zero to 2.68.
TEST(CultureTest, FormatsFixedPointFromFifteenDigitsRoundingHalfAwayFromZero)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The minus sign depends on the rounded result: -0.125 keeps it as -0.13, while -0.001 rounds
    // to zero and loses it. A carry may add a digit, as 9.995 becomes 10.00.
    const FixedCase cases[] = {
        {2.675, 2, "2.68"}, // stored as 2.67499999999999982236431605997495353221893310546875
        {1.005, 2, "1.01"}, // stored as 1.00499999999999989341858963598497211933135986328125
        {0.125, 2, "0.13"}, // an exact tie goes away from zero
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {1.0, 2, "1.00"},
        {1234.5, 3, "1234.500"},
        {123456.789, 1, "123456.8"},
        {9.995, 2, "10.00"},
        {0.005, 2, "0.01"},
        {0.0049, 2, "0.00"},
        {1e-5, 2, "0.00"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.001, 2, "0.00"},
        {1e20, 2, "100000000000000000000.00"},
        {12345678901234567.0, 0, "12345678901234600"}, // digits past the 15th read as zeros
        {0.1, 20, "0.10000000000000000000"},
        {3.7, -1, "4"},
        {std::nan(""), 2, "NaN"},
        {infinity, 2, "Infinity"},
        {-infinity, 2, "-Infinity"},
    };
    for (const FixedCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Culture::FormatFixed(c.value, c.decimals), c.expected);
    }
}

// Exact ties go to the even digit here, so 0.125 gives 0.12 and 2.5 gives 2. Doubles of the size
// of 12345678901234567 are 2 apart, which is why that literal prints with a final 8.
TEST(CultureTest, FormatsFixedPointAsPrintfFromTheBinaryValue)
{
    // Unlike FormatFixed, the stored binary value decides and a negative zero keeps its sign.
    const FixedCase cases[] = {
        {2.675, 2, "2.67"}, {1.005, 2, "1.00"}, {0.125, 2, "0.12"}, {2.5, 0, "2"},
        {-0.001, 2, "-0.00"}, {1234.5, 3, "1234.500"}, {12345678901234567.0, 0, "12345678901234568"},
    };
    for (const FixedCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Culture::FormatFixedAsPrintf(c.value, c.decimals), c.expected);
    }
}

struct FloatCase
{
    std::string text;
    std::optional<double> expected;
};

// A comma is refused both as decimal sign and as group sign, so 1,5 and 1,000 fail alike. A value
// too large for a double, such as 1e400, is a failure and not infinity.
TEST(CultureTest, ParsesInvariantFloats)
{
    // Results are compared with ==, so the "-0" row accepts a zero of either sign, while 0.01 has
    // to be exactly the double that the literal gives.
    const FloatCase cases[] = {
        {"1.5", 1.5},
        {" 42 ", 42.0},
        {"\t3\r\n", 3.0},
        {"-0.25", -0.25},
        {"+7", 7.0},
        {"-0", 0.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1,5", std::nullopt},
        {"1,000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 2", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"NaN", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const FloatCase& c : cases)
    {
        // The quotes make leading and trailing spaces visible in a failure message.
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(Culture::ParseFloatInvariant(c.text), c.expected);
    }
    EXPECT_EQ(Culture::ParseFloatInvariant(u" 3.5"), 3.5);
    EXPECT_EQ(Culture::ParseFloatInvariant(u"\uFF13"), std::nullopt); // full-width digit
}

struct IntCase
{
    std::string text;
    std::optional<std::int32_t> expected;
};

// The accepted form is optional white space, at most one sign, ASCII digits, and optional white
// space. The sign must touch the digits, so "- 5" fails although " 42 " passes.
TEST(CultureTest, ParsesIntegersLikeIntParse)
{
    // The limits are tested on both sides: 2147483647 passes, and 2147483648 gives nullopt instead
    // of wrapping to a negative number.
    const IntCase cases[] = {
        {" 42 ", 42},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"\t\n12\v\f\r", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"- 5", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const IntCase& c : cases)
    {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(Culture::ParseInt(c.text), c.expected);
    }
    EXPECT_EQ(Culture::ParseInt(u" -15 "), -15);
    EXPECT_EQ(Culture::ParseInt(u"\u0663"), std::nullopt);   // only ASCII digits count
    EXPECT_EQ(Culture::ParseInt(u"\u00A012"), std::nullopt); // no-break space is not number space
}

TEST(CultureTest, TryParseInt64CoversTheFullRangeAndZeroesOnFailure)
{
    // Starts at a value that none of the calls should leave behind, so a call that writes nothing
    // is noticed.
    std::int64_t value = 5;
    EXPECT_TRUE(Culture::TryParseInt64("9223372036854775807", value));
    EXPECT_EQ(value, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(Culture::TryParseInt64(" -9223372036854775808 ", value));
    EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(Culture::TryParseInt64(u"+12", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(Culture::TryParseInt64("9223372036854775808", value));
    EXPECT_EQ(value, 0);
    // The previous failure left zero here. Without this reset, the last check would pass even if
    // the call did not touch the value.
    value = 5;
    // The valid digits before the bad character are not kept: the result is 0, not 12.
    EXPECT_FALSE(Culture::TryParseInt64(u"12\u00E9", value));
    EXPECT_EQ(value, 0);
}

struct RoundTripCase
{
    // Counted from 1970-01-01T00:00:00 UTC, and negative before it.
    std::int64_t milliseconds;
    // The fraction has seven digits but the count only has milliseconds, so the last four are
    // zeros: 123 ms is written .1230000.
    std::string text;
};

TEST(CultureTest, FormatsAndParsesRoundTripTimes)
{
    // -1 must step back into 1969 and not round towards zero. The last two rows are the first and
    // last milliseconds of years 1 to 9999.
    const RoundTripCase cases[] = {
        {1513468800000, "2017-12-17T00:00:00.0000000Z"},
        {1513499405123, "2017-12-17T08:30:05.1230000Z"},
        {0, "1970-01-01T00:00:00.0000000Z"},
        {-1, "1969-12-31T23:59:59.9990000Z"},
        {951868799999, "2000-02-29T23:59:59.9990000Z"},
        {-62135596800000, "0001-01-01T00:00:00.0000000Z"},
        {253402300799999, "9999-12-31T23:59:59.9990000Z"},
    };
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Culture::FormatRoundTrip(c.milliseconds), c.text);
        EXPECT_EQ(Culture::ParseRoundTrip(c.text), c.milliseconds);
    }
}

TEST(CultureTest, RoundTripFormatOutsideYearRangeLogsAndGivesEmpty)
{
    const LogCapture log;
    // One millisecond before the earliest accepted time; the next call is one millisecond after
    // the latest. Each must log its own warning, hence the count of 2.
    EXPECT_EQ(Culture::FormatRoundTrip(-62135596800001), "");
    EXPECT_EQ(Culture::FormatRoundTrip(253402300800000), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

struct ParseTimeCase
{
    std::string text;
    std::optional<std::int64_t> expected;
};

// The parser takes more forms than the formatter writes: the fraction may be absent or have one to
// seven digits, and a missing zone is read as UTC. Unlike the number parsers, it does not skip a
// leading space.
TEST(CultureTest, ParsesRoundTripVariantsAndRejectsMalformedTimes)
{
    const std::int64_t midnight = 1513468800000; // 2017-12-17T00:00:00Z
    // An offset is subtracted to reach UTC: 19:00 on the 16th at -05:00 is midnight on the 17th.
    // Digits past the milliseconds are cut, not rounded, so .1239999 adds 123.
    const ParseTimeCase cases[] = {
        {"2017-12-17T00:00:00Z", midnight},
        {"2017-12-17T00:00:00", midnight},
        {"2017-12-17T00:00:00.5Z", midnight + 500},
        {"2017-12-17T00:00:00.1239999Z", midnight + 123},
        {"2017-12-17T02:00:00.0000000+02:00", midnight},
        {"2017-12-16T19:00:00-05:00", midnight},
        {"", std::nullopt},
        {"2017-12-17", std::nullopt},
        {"2017-13-01T00:00:00Z", std::nullopt},
        {"2017-02-29T00:00:00Z", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"2017-12-17 00:00:00Z", std::nullopt},
        {"2017-12-17T24:00:00Z", std::nullopt},
        {"2017-12-17T00:60:00Z", std::nullopt},
        {"2017-12-17T00:00:00.Z", std::nullopt},
        {"2017-12-17T00:00:00.12345678Z", std::nullopt},
        {"2017-12-17T00:00:00+2:00", std::nullopt},
        {"2017-12-17T00:00:00+15:00", std::nullopt},
        {" 2017-12-17T00:00:00Z", std::nullopt},
        {"2017-12-17T00:00:00Zjunk", std::nullopt},
        {"2O17-12-17T00:00:00Z", std::nullopt},
    };
    for (const ParseTimeCase& c : cases)
    {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(Culture::ParseRoundTrip(c.text), c.expected);
    }
}

} // namespace
} // namespace engine
