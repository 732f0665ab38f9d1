/*
 * Checks that JSON text survives parsing and dumping unchanged, that malformed text is reported
 * and not thrown, and that typed reads convert leniently or fall back to a default. Most tests go
 * through ParseOrFail, which turns text into a Json, and then compare the dumped text, so member
 * order and number format count as part of the result. The typed readers are covered by a table of
 * cases that run against one shared sample document. Tests of bad input use a LogCapture to count
 * what gets logged.
 */
#include "engine/io/JsonUtil.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace engine
{
namespace
{

// A parse failure is recorded with the parser's message but does not stop the test. The caller
// then goes on with a null Json, so its later comparisons fail too.
Json ParseOrFail(std::string_view text)
{
    std::string error;
    auto parsed = JsonUtil::Parse(text, &error);
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed.value_or(Json());
}

TEST(JsonUtilTest, ObjectsKeepDocumentOrder)
{
    Json lesson = ParseOrFail(R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[]})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : lesson.items())
        keys.push_back(key);
    // A container sorted by key would give alpha, mid, zeta here.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));

    // New members go to the end of their own object: "a" lands after "b" although it sorts before
    // it.
    lesson["result"] = "added";
    lesson["alpha"]["a"] = true;
    EXPECT_EQ(JsonUtil::Dump(lesson),
              R"({"zeta":1,"alpha":{"y":2,"b":3,"a":true},"mid":[],"result":"added"})");
}

TEST(JsonUtilTest, CompactDocumentsReserialiseByteForByte)
{
    const char* documents[] = {
        R"({"id":"t1","type":"crossword","words":["lew","owca"],"score":{"max":10,"weight":0.75}})",
        R"([1.5,-0.1,1e+300,2.5e-08,123456789.123,0.0,-0.0,1.0])",
        R"({"ts":18446744073709551615,"neg":-9223372036854775808,"zero":0})",
        R"({"text":"Łódź \"cytat\" \\ \n\t\u0001 /","empty":"","nul":null,"t":true,"f":false})",
        R"({"deep":{"deeper":{"deepest":[[],[{}],{"k":[null]}]}}})",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        EXPECT_EQ(JsonUtil::Dump(ParseOrFail(document)), document);
    }
}

TEST(JsonUtilTest, FloatsAreWrittenInShortestRoundTripForm)
{
    // The list includes a value with no finite binary form (1/3), the smallest denormal (5e-324),
    // the largest double, and whole numbers that could be mistaken for integers.
    const double values[] = {0.1,    1.0 / 3.0, 1e-300, 5e-324, std::numeric_limits<double>::max(),
                             -2.0e7, 100.0,     0.3,    1e21};
    for (const double value : values)
    {
        SCOPED_TRACE(value);
        const std::string text = JsonUtil::Dump(Json(value));
        // A point or an exponent must be present, or the text would come back as an integer: "100"
        // parses as one, "100.0" as a float.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
        const Json back = ParseOrFail(text);
        ASSERT_TRUE(back.is_number_float());
        const double read = back.get<double>();
        // Comparing the bytes demands the identical double, where a tolerance would hide a lost
        // last digit.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << text;
        EXPECT_EQ(JsonUtil::Dump(back), text);
    }
    EXPECT_EQ(JsonUtil::Dump(Json(0.1)), "0.1");
    EXPECT_EQ(JsonUtil::Dump(Json(100.0)), "100.0");
    // JSON has no NaN, so this value is the one here that does not survive a round trip.
    EXPECT_EQ(JsonUtil::Dump(Json(std::numeric_limits<double>::quiet_NaN())), "null");
}

TEST(JsonUtilTest, DumpReplacesInvalidUtf8InsteadOfThrowing)
{
    // The inner pair starts with a string, so the braces build an object with one member. The lone
    // 0xFF byte can't occur in UTF-8 and is written as U+FFFD, whose bytes are EF BF BD.
    Json value = {{"name", std::string("ab\xFF")}};
    EXPECT_EQ(JsonUtil::Dump(value), "{\"name\":\"ab\xEF\xBF\xBD\"}");
}

TEST(JsonUtilTest, ParseSkipsBomAndKeepsLastOfRepeatedKeysInFirstPlace)
{
    // The first three bytes are the UTF-8 byte order mark. The second "a" overwrites the value 1
    // with 3 but keeps the place before "b".
    const Json parsed = ParseOrFail("\xEF\xBB\xBF{\"a\":1,\"b\":2,\"a\":3}");
    EXPECT_EQ(JsonUtil::Dump(parsed), R"({"a":3,"b":2})");
}

TEST(JsonUtilTest, ParseErrorsAreReportedNotThrown)
{
    // The brackets are balanced, so the one level beyond MaxDepth is the only reason to refuse
    // this text.
    const std::string tooDeep =
        std::string(JsonUtil::MaxDepth + 1, '[') + std::string(JsonUtil::MaxDepth + 1, ']');
    // "\x" is in a raw literal, so the parser meets an escape JSON does not have. "\xFF" is in an
    // ordinary literal, so it meets the byte itself. "[1]x" shows that text after a complete value
    // is an error as well.
    const std::string bad[] = {"",     "{",       R"({"a":1,})", "[1 2]", "{'a':1}", "nul",
                               "[1]x", R"("\x")", "\"\xFF\"",    "01",    "NaN",     tooDeep};
    for (const auto& text : bad)
    {
        SCOPED_TRACE(text.substr(0, 20));
        // A new capture for each text makes the count below cover that text alone: one failed
        // parse logs exactly one problem.
        LogCapture log;
        std::string error;
        EXPECT_FALSE(JsonUtil::Parse(text, &error).has_value());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(log.Problems().size(), 1u);
    }
    std::string error;
    LogCapture log;
    // The value is missing after the newline, so a correct position has to name the second line.
    JsonUtil::Parse("{\n\"a\":}", &error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    JsonUtil::Parse(tooDeep, &error);
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

TEST(JsonUtilTest, NestingUpToTheLimitParses)
{
    // The innermost value is a string holding [{ and an escaped quote. Counting those brackets
    // would make the depth MaxDepth + 2, and taking the escaped quote for the end of the string
    // would do the same kind of harm.
    const std::string deepest =
        std::string(JsonUtil::MaxDepth, '[') + R"("[{\"")" + std::string(JsonUtil::MaxDepth, ']');
    EXPECT_TRUE(JsonUtil::Parse(deepest).has_value());
}

const Json& Sample()
{
    // Parsed once, on first use, and shared as const by the reader cases. The numbers sit on
    // either side of type limits: 1e20 is too large for 64-bit integers but fits a float, and
    // 1e300 fits only a double.
    static const Json sample = ParseOrFail(R"({
        "s":"text", "n":42, "neg":-5, "f":-3.7, "half":-0.5, "big":1e20, "huge":1e300,
        "u":18446744073709551615, "ts":"1700000000123", "uText":"18446744073709551615",
        "numText":" +12 ", "floatText":"2.9", "bad":"12abc", "plusMinus":"+-1",
        "t":true, "one":1, "zero":0, "two":2, "T":"True", "F":"false", "nul":null,
        "arr":[1,2], "obj":{"k":1}
    })");
    return sample;
}

// One row of the reader table. Wrapping the result in a Json lets a single comparison serve
// strings, numbers and booleans. Numbers compare by value whatever their stored type, but a
// boolean never equals a number. A float is widened to double on both sides, so the expected value
// of GetFloat must be written -3.7f, as -3.7 would differ.
struct ReaderCase
{
    // Becomes part of the googletest name, so it must be unique and made of letters and digits.
    const char* label;
    std::function<Json(const Json&)> read;
    Json expected;
};

class JsonUtilReaderTest : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(JsonUtilReaderTest, ReadsLeniently)
{
    EXPECT_EQ(GetParam().read(Sample()), GetParam().expected);
}

using J = JsonUtil;
// Absent, null, unconvertible and out-of-range values give the caller's default, or zero, false or
// an empty string without one. Many rows pass an unusual default to tell a fallback from a real
// result: -0.5 read with default 9 gives 0, so it was truncated and not refused. Numeric text may
// have spaces and a plus sign (" +12 " gives 12), but "12abc" and "+-1" are refused whole.
// GetArray and GetObject return null for the wrong kind of value. Rows that index `o` directly use
// only members that exist, as operator[] on a const Json requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonUtilReaderTest,
    ::testing::Values(
        ReaderCase{"StringAsIs", [](const Json& o) { return Json(J::GetString(o, "s")); }, "text"},
        ReaderCase{"StringFromInt", [](const Json& o) { return Json(J::GetString(o, "n")); }, "42"},
        ReaderCase{"StringFromFloat", [](const Json& o) { return Json(J::GetString(o, "f")); }, "-3.7"},
        ReaderCase{"StringFromBool", [](const Json& o) { return Json(J::GetString(o, "t")); }, "true"},
        ReaderCase{"StringAbsent", [](const Json& o) { return Json(J::GetString(o, "none")); }, ""},
        ReaderCase{"StringNull", [](const Json& o) { return Json(J::GetString(o, "nul", "d")); }, "d"},
        ReaderCase{"StringFromArray", [](const Json& o) { return Json(J::GetString(o, "arr")); }, ""},
        ReaderCase{"IntAsIs", [](const Json& o) { return Json(J::GetInt(o, "n")); }, 42},
        ReaderCase{"IntTruncatesTowardZero", [](const Json& o) { return Json(J::GetInt(o, "f")); }, -3},
        ReaderCase{"IntTruncatesSmallNegative", [](const Json& o) { return Json(J::GetInt(o, "half", 9)); },
                   0},
        ReaderCase{"IntFromNumericText", [](const Json& o) { return Json(J::GetInt(o, "numText")); }, 12},
        ReaderCase{"IntFromFloatText", [](const Json& o) { return Json(J::GetInt(o, "floatText")); }, 2},
        ReaderCase{"IntFromBadText", [](const Json& o) { return Json(J::GetInt(o, "bad", -1)); }, -1},
        ReaderCase{"IntFromSignPair", [](const Json& o) { return Json(J::GetInt(o, "plusMinus", -1)); }, -1},
        ReaderCase{"IntOutOfRange", [](const Json& o) { return Json(J::GetInt(o, "big", -1)); }, -1},
        ReaderCase{"IntFromHugeUnsigned", [](const Json& o) { return Json(J::GetInt(o, "u", -1)); }, -1},
        ReaderCase{"IntFromBool", [](const Json& o) { return Json(J::GetInt(o, "t")); }, 1},
        ReaderCase{"IntAbsent", [](const Json& o) { return Json(J::GetInt(o, "none")); }, 0},
        ReaderCase{"IntNullDefault", [](const Json& o) { return Json(J::GetInt(o, "nul", 7)); }, 7},
        ReaderCase{"Int64FromText", [](const Json& o) { return Json(J::GetInt64(o, "ts")); }, 1700000000123},
        ReaderCase{"Int64Negative", [](const Json& o) { return Json(J::GetInt64(o, "neg")); }, -5},
        ReaderCase{"Int64OutOfRange", [](const Json& o) { return Json(J::GetInt64(o, "big")); }, 0},
        ReaderCase{"UInt64Max", [](const Json& o) { return Json(J::GetUInt64(o, "u")); },
                   std::numeric_limits<std::uint64_t>::max()},
        ReaderCase{"UInt64MaxFromText", [](const Json& o) { return Json(J::GetUInt64(o, "uText")); },
                   std::numeric_limits<std::uint64_t>::max()},
        ReaderCase{"UInt64TimestampText", [](const Json& o) { return Json(J::GetUInt64(o, "ts")); },
                   1700000000123u},
        ReaderCase{"UInt64FromNegative", [](const Json& o) { return Json(J::GetUInt64(o, "neg", 3)); }, 3u},
        ReaderCase{"UInt64BeyondRange", [](const Json& o) { return Json(J::GetUInt64(o, "big")); }, 0u},
        ReaderCase{"UInt64FromFloat", [](const Json& o) { return Json(J::GetUInt64(o, "floatText")); }, 2u},
        ReaderCase{"FloatAsIs", [](const Json& o) { return Json(J::GetFloat(o, "f")); }, -3.7f},
        ReaderCase{"FloatFromInt", [](const Json& o) { return Json(J::GetFloat(o, "n")); }, 42.0f},
        ReaderCase{"FloatFromText", [](const Json& o) { return Json(J::GetFloat(o, "floatText")); }, 2.9f},
        ReaderCase{"FloatOutOfRange", [](const Json& o) { return Json(J::GetFloat(o, "huge", -1.0f)); },
                   -1.0f},
        ReaderCase{"DoubleAsIs", [](const Json& o) { return Json(J::GetDouble(o, "f")); }, -3.7},
        ReaderCase{"DoubleFromText", [](const Json& o) { return Json(J::GetDouble(o, "ts")); },
                   1700000000123.0},
        ReaderCase{"DoubleFromBadText", [](const Json& o) { return Json(J::GetDouble(o, "bad", 0.5)); }, 0.5},
        ReaderCase{"BoolAsIs", [](const Json& o) { return Json(J::GetBool(o, "t")); }, true},
        ReaderCase{"BoolFromOne", [](const Json& o) { return Json(J::GetBool(o, "one")); }, true},
        ReaderCase{"BoolFromZero", [](const Json& o) { return Json(J::GetBool(o, "zero", true)); }, false},
        ReaderCase{"BoolFromOtherNumber", [](const Json& o) { return Json(J::GetBool(o, "two")); }, true},
        ReaderCase{"BoolFromCapitalText", [](const Json& o) { return Json(J::GetBool(o, "T")); }, true},
        ReaderCase{"BoolFromFalseText", [](const Json& o) { return Json(J::GetBool(o, "F", true)); }, false},
        ReaderCase{"BoolFromWord", [](const Json& o) { return Json(J::GetBool(o, "s", true)); }, true},
        ReaderCase{"BoolAbsentDefault", [](const Json& o) { return Json(J::GetBool(o, "none", true)); },
                   true},
        ReaderCase{"HasValue", [](const Json& o) { return Json(J::Has(o, "zero")); }, true},
        ReaderCase{"HasNull", [](const Json& o) { return Json(J::Has(o, "nul")); }, false},
        ReaderCase{"HasAbsent", [](const Json& o) { return Json(J::Has(o, "none")); }, false},
        ReaderCase{"ArrayFound", [](const Json& o) { return Json(J::GetArray(o, "arr") != nullptr); }, true},
        ReaderCase{"ArrayIsNotObject", [](const Json& o) { return Json(J::GetArray(o, "obj") != nullptr); },
                   false},
        ReaderCase{"ObjectFound", [](const Json& o) { return Json(J::GetObject(o, "obj") != nullptr); },
                   true},
        ReaderCase{"ObjectIsNotArray", [](const Json& o) { return Json(J::GetObject(o, "arr") != nullptr); },
                   false},
        ReaderCase{"MemberOfNonObject", [](const Json& o) { return Json(J::GetInt(o["arr"], "k", 4)); }, 4},
        ReaderCase{"ElementOfArray", [](const Json& o) { return Json(J::AsInt(o["arr"][1])); }, 2}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The pointer refers to the member inside `task`, not to a copy, so the write shows up in the
// dump. `task` has to outlive it.
TEST(JsonUtilTest, GetObjectGivesAMutableMember)
{
    Json task = ParseOrFail(R"({"result":{"score":1}})");
    Json* result = JsonUtil::GetObject(task, "result");
    ASSERT_NE(result, nullptr);
    (*result)["time"] = 12;
    EXPECT_EQ(JsonUtil::Dump(task), R"({"result":{"score":1,"time":12}})");
}

} // namespace
} // namespace engine
