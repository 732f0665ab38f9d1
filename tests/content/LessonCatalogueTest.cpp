/*
 * Builds the lesson catalogue from fixture documents and inline JSON, then checks which entries
 * get in, in what order, how their fields and the sections are read, and what is left after a
 * build fails. Results are mostly read back from the static Lesson::catalogue, which a later build
 * in the same test replaces or keeps depending on its outcome, the force flag and the language.
 * Settings, the app flavour and stored lesson files influence a build, so tests put them in place
 * before they start it.
 */
#include "content/Lesson.h"

#include "storage/Alphabet.h"
#include "storage/Storage.h"
#include "tests/content/ContentTest.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class LessonCatalogueTest : public ContentTest
{
};

// Keeps the order of the sections. It dereferences tagsProp, so call it only after a build that
// has set the sections.
std::vector<std::string> SectionNames()
{
    std::vector<std::string> names;
    for (const auto& tag : *Lesson::catalogue.tagsProp)
        names.push_back(tag.name);
    return names;
}

TEST_F(LessonCatalogueTest, ListsPublishedLessonsFirstThenUnpublishedAndSystemOnes)
{
    Features::outOfOrderLessons = std::vector<std::int32_t>{3};
    BuildCatalogue("catalogue-full.json");

    // 4 names the excluded section; 7 and the entry without a number are rejected; 502 is a
    // system lesson for a newer app; 9 is a developer list.
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), (std::vector<int>{1, 2, 3, 6, 8, 5, 500, 501, 503}));
    // A lesson's index must equal its position in the whole list, across the borders between
    // published, unpublished and system lessons.
    for (int i = 0; i < Lesson::Count(); ++i)
        EXPECT_EQ(Lesson::GetLessonByIndex(i)->index, i);
    // Position 2 holds lesson 3, the number put into outOfOrderLessons above.
    EXPECT_EQ(Lesson::catalogue.firstLessonIndex, 2);
    // 503 is in the list but not in this map, so the map cannot stand in for the system lessons of
    // the list.
    EXPECT_EQ(Numbers(Lesson::catalogue.systemLessonsMap), (std::vector<int>{500, 501}));
    // The value does not fit 32 bits, so the timestamp must not be narrowed on its way from the
    // document.
    EXPECT_EQ(Alphabet::remoteTs, 123456789012u);
    // A rejected number and an index just outside either end give null, not a failure, so callers
    // have to check.
    EXPECT_EQ(Lesson::GetLessonByNumber(4), nullptr);
    EXPECT_EQ(Lesson::GetLessonByIndex(-1), nullptr);
    EXPECT_EQ(Lesson::GetLessonByIndex(Lesson::Count()), nullptr);
}

TEST_F(LessonCatalogueTest, ReadsTheFieldsOfAnEntry)
{
    BuildCatalogue("catalogue-full.json");
    const auto lesson = Lesson::GetLessonByNumber(1);
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->title, u"Creation");
    EXPECT_EQ(lesson->iconTitle, u"Creation");
    EXPECT_EQ(lesson->jsonPath, "/lessons/json/1.json");
    EXPECT_EQ(lesson->iconPath, "/lessons/icons/level1/raster/128/1.png");
    EXPECT_EQ(lesson->assetsMeta[0].remoteTs, 100u);
    EXPECT_EQ(lesson->RemoteIconVersion(), 5u);
    EXPECT_EQ(lesson->version.ToString(), "1.2.3");
    EXPECT_EQ(lesson->levelTags, (std::set<std::string, std::less<>>{"level-1"}));
    EXPECT_EQ(lesson->bibleRefs, std::vector<std::u16string>{u"Genesis 1"});
    EXPECT_TRUE(lesson->isNewBadge);
    EXPECT_EQ(lesson->biblVersesCount, 3);
    EXPECT_EQ(lesson->language, "en");
    EXPECT_EQ(lesson->level, Settings::Level());
    // -1 means that no replacement is given. Lesson 2 below has 0, a different stored value that
    // the visibility test also treats as not replaced.
    EXPECT_EQ(lesson->updatedLessonId, -1);
    EXPECT_FALSE(lesson->groupedLessons);

    EXPECT_EQ(Lesson::GetLessonByNumber(2)->updatedLessonId, 0);
    EXPECT_EQ(Lesson::GetLessonByNumber(2)->version.ToString(), "1.1.1");
    // Names of download methods are matched with their case, and one that does not match falls
    // back to zips.
    EXPECT_EQ(Lesson::GetLessonByNumber(2)->downloadMethod,
              Lesson::DownloadMethod::zips); // "Files": wrong case
    EXPECT_EQ(Lesson::GetLessonByNumber(3)->downloadMethod, Lesson::DownloadMethod::filesStreamAudio);
    // Text is not converted to a boolean, so lesson 5 counts as unpublished and is listed after
    // the published lessons.
    EXPECT_FALSE(Lesson::GetLessonByNumber(5)->published); // the string "true"
    EXPECT_EQ(Lesson::GetLessonByNumber(8)->groupedLessons, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Lesson::GetLessonByNumber(500)->isSystem);
    EXPECT_EQ(Lesson::GetLessonByNumber(501)->downloadPriority, 5);
    // Here the path is just the icon folder, so a filled iconPath does not prove that an icon file
    // is named.
    EXPECT_EQ(Lesson::GetLessonByNumber(2)->iconPath, "/lessons/icons/level1/raster/128/");
}

TEST_F(LessonCatalogueTest, ReadsSectionsWithValuesCarriedFromTheEntryBefore)
{
    BuildCatalogue("catalogue-full.json");
    EXPECT_EQ(SectionNames(),
              (std::vector<std::string>{"regular", "hidden", "carried", "second", "synthetic"}));
    // An excluded section is recorded here with its version and does not appear among the names
    // above.
    EXPECT_EQ(Lesson::catalogue.tagsToIgnore, (Lesson::TagsToIgnore{{"old", "6.0"}}));

    const auto& tags = *Lesson::catalogue.tagsProp;
    EXPECT_EQ(tags[0].bgTexUrl, "/lessons/tags/original/regular.png");
    EXPECT_EQ(tags[0].bgMusicPath, "/lessons/lesson_tags/audios/regular.ogg?file_ts=5");
    EXPECT_EQ(tags[0].title, u"Regular");
    EXPECT_EQ(tags[1].bgTexTiling, 2.0f); // carried over the excluded entry
    EXPECT_EQ(tags[2].bgTexTiling, 2.0f);
    // Needed before the comparison, because two empty optionals would compare equal and hide a
    // lost list.
    ASSERT_TRUE(tags[2].lessonIds);
    EXPECT_EQ(tags[2].lessonIds, tags[1].lessonIds);
    EXPECT_EQ(tags[4].bgColorHex, "#44001133");
    EXPECT_EQ(tags[4].titleKey, "synthetic_tag_title");
    EXPECT_TRUE(tags[4].isSynthetic);
    EXPECT_FALSE(tags[4].lessonIds);
}

TEST_F(LessonCatalogueTest, SectionsCarryTilingAndIdsWhenLaterEntriesLackThem)
{
    const auto doc = engine::JsonUtil::Parse(R"({"tags": [{"name": "a", "bg_tiling": 2, "lesson_ids": [1, 2]},
                                                            {"name": "b"}, {"name": "c"}]})");
    // The table is an output: the stale entry must be gone after the call, even though the
    // document excludes nothing.
    Lesson::TagsToIgnore ignore{{"stale", "6.0"}};
    const auto tags = Lesson::CreateTagsProperties(*doc, ignore);
    ASSERT_TRUE(tags);
    // Three sections from the document plus the synthetic one that is added at the end.
    ASSERT_EQ(tags->size(), 4u);
    // Stops before the synthetic section. "b" and "c" give neither value, so 2 and {1, 2} must
    // pass from "a" through "b" to "c".
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ((*tags)[i].bgTexTiling, 2.0f);
        EXPECT_EQ(*(*tags)[i].lessonIds, (std::vector<int>{1, 2}));
    }
    EXPECT_TRUE(ignore.empty());

    const auto first = engine::JsonUtil::Parse(R"({"tags": [{"name": "a"}]})");
    EXPECT_EQ(Lesson::CreateTagsProperties(*first, ignore)->front().bgTexTiling, 5.0f); // 0 becomes 5
    const auto none = engine::JsonUtil::Parse(R"({"tags": []})");
    EXPECT_EQ(Lesson::CreateTagsProperties(*none, ignore)->size(), 1u); // the synthetic section alone
    // A missing "tags" key gives no result at all, unlike the empty array above, which still gives
    // a list.
    EXPECT_FALSE(Lesson::CreateTagsProperties(engine::Json::object(), ignore));
}

TEST_F(LessonCatalogueTest, DeveloperListsAndSpecificLookups)
{
    Settings::SetDeveloperMode(true);
    BuildCatalogue("catalogue-full.json");
    // Lesson 9 comes from the developer list and is placed after the published lessons but before
    // the unpublished lesson 5.
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), (std::vector<int>{1, 2, 3, 6, 8, 9, 5, 500, 501, 503}));

    Settings::SetDeveloperMode(false);
    const auto doc = engine::JsonUtil::Parse(Fixture("catalogue-full.json"));
    // This lookup searches the document, not the built catalogue, so it finds lesson 9 with
    // developer mode off. The language is taken from the argument.
    const auto found = Lesson::ParseSpecificLessonFromJson("ru", *doc, 9);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->language, "ru");
    EXPECT_EQ(found->iconPath, "/lessons/icons/level1/raster/128/");
    // 520 is not in the catalogue built above; the branded edition lists it, so the lookup reaches
    // that edition's entries as well.
    EXPECT_EQ(Lesson::ParseSpecificLessonFromJson("en", *doc, 520)->title, u"Tovenka system");
    EXPECT_EQ(Lesson::ParseSpecificLessonFromJson("en", *doc, 777), nullptr);
}

TEST_F(LessonCatalogueTest, TheBrandedEditionReadsItsOwnLists)
{
    // Must come before the build. The edition's lists then replace the general ones instead of
    // adding to them: lessons 1, 2, 3 and the rest are absent.
    AppConfig::flavor = AppConfig::Flavor::Tovenka;
    BuildCatalogue("catalogue-full.json");
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), (std::vector<int>{20, 520}));

    // The edition list alone is not enough: "lessons" must still be an array.
    auto doc = *engine::JsonUtil::Parse(Fixture("catalogue-full.json"));
    doc.erase("lessons");
    EXPECT_FALSE(Lesson::InitializeLessonsFromJson(doc));
}

TEST_F(LessonCatalogueTest, AFailedBuildKeepsThePreviousLessonsButTakesTheDocumentsSections)
{
    BuildCatalogue("catalogue-full.json");
    const auto before = Numbers(Lesson::catalogue.lessons);
    // These two checks make sure that the empty table and the zero timestamp expected later are
    // changes made by the failed build, not the starting state.
    ASSERT_FALSE(Lesson::catalogue.tagsToIgnore.empty());
    ASSERT_NE(Alphabet::remoteTs, 0u);

    EXPECT_FALSE(Lesson::InitializeLessonsFromJson(Fixture("catalogue-no-lessons.json"), true));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CreateLessonsFromJson failed! JSON = "), 1);
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), before);
    // The sections, the ignore table and the alphabet timestamp are the failed document's.
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"other", "synthetic"}));
    EXPECT_TRUE(Lesson::catalogue.tagsToIgnore.empty());
    EXPECT_EQ(Alphabet::remoteTs, 0u);
    // Nothing may stay behind in lessons_ after the failure, while `lessons` still holds the
    // previous list.
    EXPECT_TRUE(Lesson::catalogue.lessons_.empty());
    // The lessons of the catalogue in use are still found under the new sections.
    ASSERT_TRUE(Lesson::GetSortedTagsProp());
    EXPECT_EQ(Lesson::GetNextAvailableLessonFromTag(-1, false), Lesson::GetLessonByNumber(1));

    // Text that is not JSON fails earlier and logs another message, but the lessons survive in the
    // same way.
    EXPECT_FALSE(Lesson::InitializeLessonsFromJson(Fixture("catalogue-parse-error.json"), true));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error while parsing lessons JSON: “"), 1);
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), before);

    // Without force, a built catalogue is kept as it is.
    EXPECT_TRUE(Lesson::InitializeLessonsFromJson(Fixture("catalogue-empty.json"), false));
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), before);
    // An empty "lessons" array is a valid catalogue: with force it replaces the old list, and the
    // call succeeds with no lessons.
    EXPECT_TRUE(Lesson::InitializeLessonsFromJson(Fixture("catalogue-empty.json"), true));
    EXPECT_EQ(Lesson::Count(), 0);
}

TEST_F(LessonCatalogueTest, AFailedBuildDropsACatalogueOfAnotherLanguage)
{
    BuildCatalogue("catalogue-full.json");
    // Relabelling the built lessons makes them look left over from another language, as the app
    // runs in "en". Keeping them after a failure would show the wrong language, so here the list
    // must end up empty.
    for (const auto& lesson : Lesson::catalogue.lessons)
        lesson->language = "ru";
    EXPECT_FALSE(Lesson::InitializeLessonsFromJson(Fixture("catalogue-no-lessons.json"), true));
    EXPECT_EQ(Lesson::Count(), 0);
}

TEST_F(LessonCatalogueTest, VerificationChecksTheRequiredKeys)
{
    const std::pair<const char*, bool> cases[] = {{"catalogue-full.json", true},
                                                  {"catalogue-empty.json", true},
                                                  {"catalogue-no-lessons.json", false},
                                                  {"catalogue-short-icon.json", false},
                                                  {"catalogue-parse-error.json", false}};
    for (const auto& [name, valid] : cases)
    {
        SCOPED_TRACE(name);
        std::optional<engine::Json> parsed;
        EXPECT_EQ(Lesson::VerifyLessonsJson(Fixture(name), parsed), valid);
        // The root is handed out even when a required key is missing. So a filled `parsed` proves
        // only that the text was JSON, and callers must look at the return value.
        EXPECT_EQ(parsed.has_value(), std::string_view(name) != "catalogue-parse-error.json");
    }
    std::optional<engine::Json> parsed;
    EXPECT_FALSE(Lesson::ParseJsonString("", parsed));
    // Valid JSON, but refused just like the empty text.
    EXPECT_FALSE(Lesson::ParseJsonString("null", parsed));
    // The number has eleven digits and would pass the length rule as text, so this shows that the
    // icon folder must be a string.
    EXPECT_FALSE(
        Lesson::VerifyLessonsJson(R"({"lessons": [], "icons": {"paths": {"raster": {"128": 12345678901}}},
                                              "additional_data": {}})",
                                  parsed));
    // The icon folder's text must be longer than ten characters.
    const std::pair<std::string_view, bool> icons[] = {{"/abcdefghi", false}, {"/abcdefghij", true}};
    // The first path has 10 characters and the second 11, one on each side of the rule.
    for (const auto& [icon, valid] : icons)
    {
        SCOPED_TRACE(icon);
        const std::string catalogue = R"({"lessons": [], "icons": {"paths": {"raster": {"128": ")" +
                                      std::string(icon) + R"("}}}, "additional_data": {}})";
        EXPECT_EQ(Lesson::VerifyLessonsJson(catalogue, parsed), valid);
    }
}

TEST_F(LessonCatalogueTest, VisibilityFollowsLevelTagsReplacementAndTheUniversalLevel)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> tags;
        int updatedLessonId;
        bool system;
        bool developer; // shows the universal level (level 4 of 4 + 1)
        int childLevel;
        bool visible;
    };
    // Levels limit a lesson only when it has tags: tags for 1 and 3 hide it at 2. Level 4 with
    // developer mode on shows it although no tag names that level.
    const Case cases[] = {
        {"no tags at any level", {}, -1, false, false, 2, true},
        {"tagged level", {"level-1", "level-3"}, -1, false, false, 3, true},
        {"untagged level", {"level-1", "level-3"}, -1, false, false, 2, false},
        {"universal level", {"level-1", "level-3"}, -1, false, true, 4, true},
        {"replaced", {}, 57, false, false, 1, false},
        {"replaced by 0 is not replaced", {}, 0, false, false, 1, true},
        {"system", {}, -1, true, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both settings are written for each row, so nothing carries over from the row before.
        Settings::SetDeveloperMode(c.developer);
        Settings::SetLevelOfDifficulty(c.childLevel);
        Lesson lesson;
        lesson.levelTags = {c.tags.begin(), c.tags.end()};
        lesson.updatedLessonId = c.updatedLessonId;
        lesson.isSystem = c.system;
        EXPECT_EQ(lesson.IsVisible(), c.visible);
        // This check looks at neither level tags nor replacement: the lesson replaced by 57 still
        // passes, and just the system lesson fails.
        EXPECT_EQ(lesson.IsVisibleAtLeastAtSomeLevel(), !c.system);
    }
}

TEST_F(LessonCatalogueTest, AppVersionComparesOnlyTheBuildNumbers)
{
    // The third number decides: 2.0.300 passes and 1.0.301 does not, which puts the app's build at
    // 300. The leading numbers have no say, as 3.0.299 passes. A build that is missing, not
    // numeric or negative does not block the lesson.
    const std::pair<const char*, bool> cases[] = {{"3.0.299", true}, {"1.0.301", false}, {"2.0", true},
                                                  {"", true},        {"1.0.x", true},    {"1.0.-5", true},
                                                  {"2.0.300", true}};
    for (const auto& [minimum, suitable] : cases)
    {
        SCOPED_TRACE(minimum);
        Lesson lesson;
        lesson.minAppVersion = minimum;
        EXPECT_EQ(lesson.AppVersionSuitable(), suitable);
    }
}

TEST_F(LessonCatalogueTest, SyntheticLessonsCollectEveryTaskOfAType)
{
    Settings::SetDeveloperMode(true);
    Settings::SetFlag(Settings::ShowSyntheticFlag, true);
    const std::string crosswordTask =
        R"({"type": "crossword", "points": 1, "data": {"thumbnail": {"raster": "tn.png"},
           "words": {"vertical": [], "horizontal": []}}})";
    // The lesson files must be stored before the build, because the synthetic lessons are put
    // together from their tasks while the catalogue is built. The six widths share one folder, so
    // the expected icon does not depend on which width is chosen.
    WriteData("/lessons/json/1.json",
              R"({"multimedia": {"images": {"raster": {"paths": {"320": "/r1/", "480": "/r1/", "640": "/r1/",
                 "768": "/r1/", "1024": "/r1/", "1536": "/r1/"}}}}, "tasks": [)" +
                  crosswordTask + R"(, {"type": "slideshow", "data": {"slides": []}}]})");
    WriteData("/lessons/json/2.json", R"({"tasks": [)" + crosswordTask + R"(, {"data": {}}]})");
    BuildCatalogue("catalogue-full.json");

    // There is one synthetic lesson for each task type, numbered from 1000.
    const auto crossword = Lesson::GetLessonByNumber(1000);
    const auto slideshow = Lesson::GetLessonByNumber(1001);
    ASSERT_TRUE(crossword);
    ASSERT_TRUE(slideshow);
    EXPECT_EQ(Lesson::GetLessonByNumber(1002), nullptr); // an entry without a type is not grouped
    EXPECT_EQ(crossword->title, u"All crossword tasks");
    EXPECT_TRUE(crossword->isSynthetic);
    EXPECT_TRUE(crossword->published);
    // Joins the raster folder of lesson 1 with the thumbnail of its crossword task; lesson 2 has
    // no multimedia block.
    EXPECT_EQ(crossword->iconPath, "/r1/tn.png");
    // The two synthetic lessons are the last in the list.
    EXPECT_EQ(crossword->index, Lesson::Count() - 2);
    const auto tasks = engine::JsonUtil::Parse(crossword->jsonString);
    ASSERT_TRUE(tasks);
    ASSERT_EQ((*tasks)["tasks"].size(), 2u);
    // A collected task carries the number of the lesson it came from, without which its media
    // could not be traced back.
    EXPECT_EQ((*tasks)["tasks"][0]["original_lesson_id"], 1);
    EXPECT_EQ((*tasks)["tasks"][1]["original_lesson_id"], 2);
    // The synthetic section at the end of the list receives the new numbers; without such lessons
    // it has no ids.
    EXPECT_EQ(*Lesson::catalogue.tagsProp->back().lessonIds, (std::vector<int>{1000, 1001}));
    EXPECT_TRUE(crossword->IsVisible());
    EXPECT_TRUE(crossword->WasDownloaded());

    // Reading it at full depth reads only its task list; the tasks use their own lessons' media.
    ASSERT_TRUE(crossword->UpdateFromJson(crossword->jsonString, Lesson::TaskParsing::FullTaskParsing));
    EXPECT_EQ(crossword->TaskCount(), 2);
}

TEST_F(LessonCatalogueTest, SectionKeyComesFromTheStoredCatalogueOfAKnownLanguage)
{
    // The catalogue is only stored, not built, so the answers below have to come from storage.
    WriteData(Storage::GetLessonsJsonPath("en", Settings::Level()), Fixture("catalogue-full.json"));
    EXPECT_EQ(Lesson::GetGroupKeyByLessonId("en", 2), "sec_regular_title");
    EXPECT_EQ(Lesson::GetGroupKeyByLessonId("en", 6), "sec_game_title");
    EXPECT_EQ(Lesson::GetGroupKeyByLessonId("en", 404), "");
    EXPECT_EQ(Lesson::GetGroupKeyByLessonId("de", 2), ""); // no stored catalogue
    EXPECT_EQ(Lesson::GetGroupKeyByLessonId("../../x", 2), "");
    // The two warnings belong to "de" and the path-like name. Lesson 404 is merely missing from a
    // known language, which gives an empty key without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GetGroupKeyByLessonId: unknown language"), 2);
    EXPECT_EQ(Lesson::Count(), 0); // the built catalogue is not touched
}

TEST_F(LessonCatalogueTest, ARepeatedLessonNumberKeepsItsFirstEntryAndIsLoggedOnce)
{
    std::string json = R"({"lessons": [)";
    // The loop leaves a comma after its last entry, so the entry for 102 has to follow. Of the
    // 10000 copies 9999 are repeats, and the one in "lessons_v6.1" brings the refusals to 10000.
    for (int i = 0; i < 10000; ++i)
        json += R"({"number": 101, "url": "/101.json", "published": true, "title": "Copy )" +
                std::to_string(i) + R"("},)";
    json += R"({"number": 102, "url": "/102.json", "published": true}],
               "lessons_v6.1": [{"number": 101, "url": "/101b.json", "published": true}],
               "lessons_v6.3": [{"number": 600, "url": "/600.json", "published": true, "tags": ["system"],
                                 "min_app_version": "1.0.999"},
                                {"number": 600, "url": "/600.json", "published": true, "tags": ["system"],
                                 "title": "Fits"}]})";
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(json, true));

    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), (std::vector<int>{101, 102, 600}));
    EXPECT_EQ(Lesson::GetLessonByNumber(101)->title, u"Copy 0");
    // An entry refused for a newer app does not take the number from the one that fits.
    EXPECT_EQ(Lesson::GetLessonByNumber(600)->title, u"Fits");
    // A single warning carries the total, so a document full of repeats cannot flood the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "repeat a lesson number"), 1);
    EXPECT_TRUE(log.Mentions("Refused 10000 catalogue entries"));
}

TEST_F(LessonCatalogueTest, ARefreshedCatalogueReplacesTheListOnlyInTheAppsLanguage)
{
    const std::string before = R"({"lessons": [{"number": 12, "url": "/12.json", "published": true}]})";
    const std::string after = R"({"lessons": [{"number": 12, "url": "/12.json", "published": true},
                                             {"number": 40, "url": "/40.json", "published": true}]})";
    // Both lessons done, so the download of the first available one finds nothing to fetch.
    for (const int number : {12, 40})
        Scores::currLangScores->SaveScoresAndIsDoneByLevel(
            number, std::vector<ScoreAndIsDone>(5, ScoreAndIsDone{true, 1, 1, 1, 100}));
    const struct Case
    {
        const char* what;
        std::string json;
        std::string language;
        bool rebuilt;
        std::vector<int> numbers;
    } cases[] = {
        {"the app's language", after, "en", true, {12, 40}},
        {"a language the user left", after, "ru", false, {12}},
        {"an empty text", "", "en", false, {12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, because the first one leaves {12, 40} behind and the others
        // expect to start from {12}.
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(before, true));
        EXPECT_EQ(Lesson::ApplyRefreshedCatalogue(c.json, c.language, nullptr), c.rebuilt);
        EXPECT_EQ(Numbers(Lesson::catalogue.lessons), c.numbers);
    }

    // The refresh hands over the root it verified: that one is built, not the text again.
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(before, true));
    const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(after);
    // The text is not JSON, so success is possible only through the root that is passed in. The
    // pointer refers to `parsed`, which must outlive the call.
    EXPECT_TRUE(Lesson::ApplyRefreshedCatalogue("not read", "en", &*parsed));
    EXPECT_EQ(Numbers(Lesson::catalogue.lessons), (std::vector<int>{12, 40}));
}

} // namespace
} // namespace pelluvia::test
