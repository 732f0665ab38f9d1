/*
 * Checks the three-part lesson version: reading it from text, the stricter test of whether a text
 * is valid, and the ordering. Reading works part by part on top of the values already there, so a
 * part that is absent or does not convert keeps its old number. The log is captured because a bad
 * part is reported only there.
 */
#include "settings/LessonVersion.h"

#include "tests/content/ContentTest.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

struct ParseCase
{
    const char* text;
    bool fromDefault; // applied to 1.1.1 rather than read by the string constructor (0.0.0)
    int major, minor, patch;
    const char* warningPart; // a part that must be named in a warning, or ""
};

class LessonVersionParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(LessonVersionParseTest, ReadsPartsAndKeepsWhatDoesNotConvert)
{
    const ParseCase& c = GetParam();
    engine::LogCapture log;
    LessonVersion version;
    if (c.fromDefault)
        version.UpdateFromVersionString(c.text, " info");
    else
        version = LessonVersion(c.text, " info");
    EXPECT_EQ(version.major, c.major);
    EXPECT_EQ(version.minor, c.minor);
    EXPECT_EQ(version.patch, c.patch);
    // Only the cases that name a part look at the log, and they expect exactly one warning, so one
    // bad part must not be reported twice.
    if (*c.warningPart)
    {
        EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                            std::string("Couldn’t parse lesson ") + c.warningPart + " version"),
                  1);
    }
}

// In "2.x.3" the minor part stays 0 while the patch after it is still read as 3, so a bad part
// does not stop the reading. 99999999999 does not fit an int and leaves the major part at 1.
// Spaces and signs around a number are accepted.
INSTANTIATE_TEST_SUITE_P(Texts, LessonVersionParseTest,
                         ::testing::Values(ParseCase{"2.5", true, 2, 5, 1, ""},  // patch kept from 1.1.1
                                           ParseCase{"2.5", false, 2, 5, 0, ""}, // from 0.0.0
                                           ParseCase{"2.x.3", false, 2, 0, 3, "minor"},
                                           ParseCase{"1.2.3.4", false, 1, 2, 3, ""}, // further parts ignored
                                           ParseCase{"", false, 0, 0, 0, ""},
                                           ParseCase{"", true, 1, 1, 1, ""},
                                           ParseCase{" 7 . -2.+3", false, 7, -2, 3, ""}, // int.Parse rules
                                           ParseCase{"3..4", false, 3, 0, 4, "minor"},
                                           ParseCase{"99999999999.1.1", true, 1, 1, 1, "major"}));

TEST(LessonVersionTest, ValidityNeedsDigitGroupsJoinedBySinglePoints)
{
    // This check is stricter than the parser: " 1.2" is refused here although the parser allows
    // spaces, while the number of groups is free.
    const std::pair<const char*, bool> cases[] = {{"7", true},     {"1.2.3.4", true}, {"1.", false},
                                                  {".1", false},   {"1..2", false},   {"v1.2", false},
                                                  {" 1.2", false}, {"", false}};
    engine::LogCapture log;
    for (const auto& [text, valid] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(LessonVersion::IsVersionStringValid(text), valid);
    }
    // Of the refused texts only the empty one writes this warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Version string is null or empty."), 1);
}

TEST(LessonVersionTest, ComparesMajorThenMinorThenPatch)
{
    struct Case
    {
        LessonVersion a, b;
        bool lessOrEqual, equal;
    };
    // The first differing part decides: 1.3.0 is above 1.2.9 although its patch is lower, and
    // 0.9.9 is below 1.0.0.
    const Case cases[] = {{{1, 2, 3}, {1, 2, 3}, true, true},  {{1, 3, 0}, {1, 2, 9}, false, false},
                          {{1, 2, 9}, {1, 3, 0}, true, false}, {{2, 0, 0}, {1, 9, 9}, false, false},
                          {{0, 9, 9}, {1, 0, 0}, true, false}, {{1, 2, 4}, {1, 2, 3}, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a.EqualsOrLessThan(c.b), c.lessOrEqual);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
    }
    EXPECT_EQ(LessonVersion().ToString(), "1.1.1");
}

} // namespace
} // namespace pelluvia::test
