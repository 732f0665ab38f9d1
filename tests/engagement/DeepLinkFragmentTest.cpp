/*
 * Runs link fragments through DeepLinkFragment::Parse and compares the fields it fills and the
 * warnings it logs. Parts are found by position, as in "#prod/uk-ua/level1/97/1271?file_ts=2":
 * server, language, level, lessons, task and then the query; a user text may follow the task. An
 * absent or malformed part falls back to a default while the parts after it are still read.
 * Warnings are counted in a captured log, which is cleared before the calls whose warnings are
 * counted.
 */
#include "tests/app/AppTestFixture.h"

#include "engagement/DeepLinkFragment.h"

#include "engine/io/Hash.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Reading a fragment from "en" at level 0 (of four), with the languages en, ru and uk.
class DeepLinkFragmentTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The two lists pair up by position, so "ru-ru" in a link comes out as "ru". "zz" is in
        // neither list, which is why its row stays at "en".
        InstallLanguages({"en", "ru", "uk"}, {"en-us", "ru-ru", "uk-ua"});
    }

    // "en" and 0 are the values the tables expect wherever the language or level is absent or
    // refused, so changing them here means changing those rows too.
    DeepLinkFragment Parse(std::string_view hash, bool developerMode = false)
    {
        return DeepLinkFragment::Parse(hash, {"en", 0, developerMode});
    }

    engine::LogCapture log;
};

struct Case
{
    const char* hash;
    std::string language;
    int level;
    std::vector<std::int32_t> lessons;
    // Repeats the sole entry of the list and is -1 when the list is empty or holds several: "96"
    // gives 96, "340,341" gives -1.
    std::int32_t lessonNumber;
    std::int32_t taskId;
    // Stays 0 unless the whole query is file_ts= and a number: "file_ts=7&x=1" gives 0 and a
    // warning.
    std::uint64_t timestamp;
    bool isNewLessons;
    // Texts of the warnings the reading must raise (each once), none for a clean link.
    std::vector<std::string> warnings;
};

// Each part of a link, its fallbacks and its warning; malformed parts never stop the reading.
TEST_F(DeepLinkFragmentTest, EachPartIsReadByPositionAndAMalformedOneFallsBackWithItsWarning)
{
    // Levels count from 1 in a link and from 0 in the field: "level3" gives 2, while "level9"
    // gives 8, outside 0 to 3, so the level stays 0. In a lesson list an unreadable entry is kept
    // as 0 with a warning, but a negative one is dropped silently.
    const Case cases[] = {
        {"#/ru-ru", "ru", 0, {}, -1, 0, 0, false, {}},
        {"#stage/ru-ru/level1/96/1546", "ru", 0, {96}, 96, 1546, 0, false, {}},
        {"#prod/uk-ua/level1/97/1271?file_ts=2", "uk", 0, {97}, 97, 1271, 2, false, {}},
        {"#/ru-ru//414/6029", "ru", 0, {414}, 414, 6029, 0, false, {}},
        {"#/ru-ru/levelA", "ru", 0, {}, -1, 0, 0, false, {"Level is not correct (4)"}},
        {"#/ru-ru/level3", "ru", 2, {}, -1, 0, 0, false, {}},
        {"#///102", "en", 0, {102}, 102, 0, 0, false, {}},
        {"#/en/level/96/x", "en", 0, {96}, 96, 0, 0, false, {"Exception while parsing task ID"}},
        {"#/ru-ru/level9", "ru", 0, {}, -1, 0, 0, false, {"Level is not correct (8)"}},
        {"#/ru-ru/levelx",
         "ru",
         0,
         {},
         -1,
         0,
         0,
         false,
         {"Exception while parsing level", "Level is not correct (-2)"}},
        {"#/en/level1/N,340,341", "en", 0, {340, 341}, -1, 0, 0, true, {}},
        {"#/en/level1/340,x",
         "en",
         0,
         {340, 0},
         -1,
         0,
         0,
         false,
         {"Exception while parsing lesson number: `x`"}},
        {"#/zz/level2", "en", 1, {}, -1, 0, 0, false, {"Language `zz` is not acceptable"}},
        {"#/..", "en", 0, {}, -1, 0, 0, false, {"Language `..` is not acceptable"}},
        {"#/en/level1/-3,7", "en", 0, {7}, 7, 0, 0, false, {}},
        {"#/en/level1/5/1?file_ts=x", "en", 0, {5}, 5, 1, 0, false, {"Exception while parsing timestamp"}},
        {"#/en/level1/5/1?page=2", "en", 0, {5}, 5, 1, 0, false, {"Exception while parsing timestamp"}},
        {"#/en/level1/5/1?file_ts=7&x=1",
         "en",
         0,
         {5},
         5,
         1,
         0,
         false,
         {"Exception while parsing timestamp"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hash);
        // Without this, warnings of earlier rows would be counted again in this one.
        log.Clear();
        const DeepLinkFragment link = Parse(c.hash);
        EXPECT_EQ(link.language, c.language);
        EXPECT_EQ(link.level, c.level);
        EXPECT_EQ(link.lessonsList, c.lessons);
        EXPECT_EQ(link.lessonNumber, c.lessonNumber);
        EXPECT_EQ(link.taskId, c.taskId);
        EXPECT_EQ(link.jumpTimestamp, c.timestamp);
        EXPECT_EQ(link.isNewLessons, c.isNewLessons);
        for (const std::string& warning : c.warnings)
            EXPECT_EQ(log.Containing(warning).size(), 1u) << warning;
        // The three phrases cover the warning texts of the table, so the sum reveals a warning the
        // row does not list. "levelx" raises one parsing and one "is not correct" warning: 1 + 1 +
        // 0 = 2.
        const std::size_t raised = log.Containing("Exception while parsing").size() +
                                   log.Containing("is not correct").size() +
                                   log.Containing("is not acceptable").size();
        EXPECT_EQ(raised, c.warnings.size()) << "no other warning";
    }
}

TEST_F(DeepLinkFragmentTest, TheServerSegmentNamesProdStageOrAHostOnlyInDeveloperMode)
{
    struct ServerCase
    {
        const char* hash;
        bool developerMode;
        std::optional<int> server;
        std::string host;
    } cases[] = {
        {"#/en", true, std::nullopt, ""},
        {"#prod/en", false, 0, ""},
        {"#stage/en", false, 1, ""},
        {"#test.example/en", false, std::nullopt, ""},
        {"#test.example/en", true, 3, "test.example"},
    };
    for (const ServerCase& c : cases)
    {
        SCOPED_TRACE(c.hash);
        const DeepLinkFragment link = Parse(c.hash, c.developerMode);
        // Must be fatal: the lines below dereference both optionals.
        ASSERT_EQ(link.server.has_value(), c.server.has_value());
        if (!link.server) continue;
        EXPECT_EQ(link.server->value, *c.server);
        EXPECT_EQ(link.server->host, c.host);
    }
}

// The user text is Base64 of UTF-8; a "/" inside it is a segment separator, so only the piece
// before it is decoded.
TEST_F(DeepLinkFragmentTest, TheUserTextIsDecodedFromBase64AndCutAtASlash)
{
    const std::string hello = engine::Hash::Base64Encode(std::string_view("Hello, link!"));
    EXPECT_EQ(Parse("#/en/level1/5/1/" + hello).descripText, "Hello, link!");
    EXPECT_EQ(Parse("#/en/level1/5/1/" + hello + "/more").descripText, "Hello, link!");
    // This text's Base64 holds a "/": only "0J" reaches the decoder, which refuses it.
    const std::string cyrillic = engine::Hash::Base64Encode(std::string_view("Привет"));
    // Guards the premise of the next checks, which would prove nothing about the cut if the
    // encoded text held no "/".
    ASSERT_NE(cyrillic.find('/'), std::string::npos);
    log.Clear();
    EXPECT_EQ(Parse("#/en/level1/5/1/" + cyrillic).descripText, "");
    EXPECT_EQ(log.Containing("Exception while parsing descripText").size(), 1u);
    // The cut falls just before the "?", and the leading "#" is kept.
    EXPECT_EQ(Parse("#/ru/level1/5/1?file_ts=9").withoutQuery, "#/ru/level1/5/1");
}

} // namespace
} // namespace pelluvia::test
