/*
 * Checks the static queries of Lesson that count, list and walk the lessons of a shared catalogue.
 * Before each test the fixture builds that catalogue from one document, and the expected numbers
 * follow from its sections: regular with 1, 2, 3 and the unknown 99, second with 8 and 2, and
 * hidden and carried with 5. The catalogue, the downloaded list and the feature strings are shared
 * state, so tests that change them set what they need before the query.
 */
#include "content/Lesson.h"

#include "storage/Storage.h"
#include "tests/content/ContentTest.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class LessonQueriesTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        BuildCatalogue("catalogue-full.json");
    }

    // Turns a lesson number into its position in the catalogue, which is what the next-lesson
    // queries take. The number must exist, because the result of the lookup is used without a
    // check.
    static int IndexOf(int number) { return Lesson::GetLessonByNumber(number)->index; }
};

// The count over all sections adds them up without removing repeats: 3 for regular, 1 each for
// hidden and carried, and 2 for second make 7, with lessons 2 and 5 counted twice.
TEST_F(LessonQueriesTest, CountsFollowVisibilityAndPublishing)
{
    // Visible at level 1: 1, 2, 8 and the unpublished 5; 3 (level 1 tag) too. 6 is replaced.
    EXPECT_EQ(Lesson::Count(), 9);
    EXPECT_EQ(Lesson::VisibleCount(), 5);
    EXPECT_EQ(Lesson::PublishedCount(), 4);
    EXPECT_EQ(Lesson::GetPublishedCountByLevel(1), 4);
    EXPECT_EQ(Lesson::GetPublishedCountByLevel(2), 2); // only the untagged 2 and 8
    // regular: 1, 2, 3 (99 unknown); hidden and carried: 5 each; second: 8, 2.
    EXPECT_EQ(Lesson::VisibleWithAllTagsCount(), 7);
    Lesson::SetAssetsDownloaded(500, true);
    Lesson::SetAssetsDownloaded(2, true);
    EXPECT_EQ(Lesson::DownloadedCount(), 1); // system lessons are not counted
}

// These queries keep the order of the sections and of the lessons inside them. One argument may
// select several sections: "sec_" returns regular followed by second, so lesson 2 appears twice.
TEST_F(LessonQueriesTest, SectionListsMatchTheirKeysAndListVisiblePublishedLessons)
{
    EXPECT_EQ(Numbers(Lesson::TagLessons("regular")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(Lesson::TagLessons("sec_")),
              (std::vector<int>{1, 2, 3, 8, 2})); // twice when listed twice
    // The section exists, but its one lesson, 5, is unpublished and so is not listed.
    EXPECT_EQ(Lesson::TagCount("hidden"), 0);
    // Lesson 2 stands in regular and is also a game, so it drops out of the basic lessons and 1
    // and 3 remain.
    EXPECT_EQ(Lesson::GameCount(), 2);
    EXPECT_EQ(Numbers(Lesson::GameLessons()), (std::vector<int>{8, 2}));
    EXPECT_EQ(Numbers(Lesson::AllBasicLessons()), (std::vector<int>{1, 3})); // games removed once each

    // A lesson in several sections reports one of them: 2 gives regular although second lists it
    // too. A lesson in no section gives a section with an empty name, not a failure.
    EXPECT_EQ(Lesson::GetLessonByNumber(2)->GetTagProp().name, "regular");
    EXPECT_EQ(Lesson::GetLessonByNumber(5)->GetTagProp().name, "hidden");
    EXPECT_EQ(Lesson::GetLessonByNumber(500)->GetTagProp().name, "");

    // The argument is first taken as the name of a feature string and otherwise as the list
    // itself. Entries that are not numbers, like x, or that name no lesson, like 404, are skipped,
    // and the order of the rest is kept.
    Features::strings["sectionEasterLessons"] = "3,x,1,404";
    EXPECT_EQ(Numbers(Lesson::LessonsByNumbers("sectionEasterLessons")), (std::vector<int>{3, 1}));
    EXPECT_EQ(Numbers(Lesson::LessonsByNumbers("1,x,3")), (std::vector<int>{1, 3}));
}

TEST_F(LessonQueriesTest, SortedSectionsPutLiveOnesFirstAndIndexTheirLessons)
{
    const auto sorted = Lesson::GetSortedTagsProp();
    ASSERT_TRUE(sorted);
    std::vector<std::string> names;
    for (const auto& tag : *sorted)
        names.push_back(tag.name);
    EXPECT_EQ(names, (std::vector<std::string>{"regular", "second", "hidden", "carried"}));
    // These are catalogue positions, not lesson numbers. The unknown lesson 99 keeps its place as
    // -1, so code that uses the entries as an index has to test for that value.
    EXPECT_EQ(*sorted->front().lessonIdxs, (std::vector<int>{0, 1, 2, -1}));
    // The copies share the index arrays with the catalogue's own sections.
    EXPECT_EQ(sorted->front().lessonIdxs, Lesson::catalogue.tagsProp->front().lessonIdxs);
}

TEST_F(LessonQueriesTest, WithoutSectionsEverySectionQueryIsEmpty)
{
    // Replaces the fixture's catalogue with one that has a published lesson but no sections. The
    // next-lesson query then finds nothing, because it walks through sections and not through the
    // plain lesson list.
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
        R"({"lessons": [{"number": 1, "url": "/1.json", "published": true}]})", true));
    EXPECT_FALSE(Lesson::GetSortedTagsProp());
    EXPECT_TRUE(Lesson::TagLessons("").empty());
    EXPECT_EQ(Lesson::GetLessonByNumber(1)->GetTagProp().name, "");
    EXPECT_EQ(Lesson::VisibleWithAllTagsCount(), Lesson::VisibleCount());
    EXPECT_EQ(Lesson::GetNextAvailableLesson(-1, false), nullptr);
}

TEST_F(LessonQueriesTest, NextLessonWalkFollowsTheSectionsFromTheLessonJustPlayed)
{
    // Available: 1 and 2 only (3 needs a newer app, 5 is unpublished, 6 replaced, 8 a group).
    struct Case
    {
        const char* name;
        std::string currentTag;
        int played; // lesson number just played, 0 for none (start)
        bool notDownloaded;
        int expected; // 0 for none
        const char* foundIn;
    };
    // In the second case the walk starts after 2 in regular, passes 3 and 99, then the unpublished
    // 5 and the group 8 in later sections, and ends at 2 in second. The same lesson may thus
    // follow itself through another section.
    const Case cases[] = {
        {"next in the same section", "regular", 1, false, 2, "regular"},
        {"passes unavailable and unknown ids into later sections", "regular", 2, false, 2, "second"},
        {"from the start", "", 0, false, 1, "regular"},
        {"downloaded lessons passed over", "regular", 1, true, 0, ""},
        {"unknown current section", "nosuch", 1, false, 0, ""},
        {"last position of the last section", "second", 2, false, 0, ""},
        {"a lesson not in its section", "second", 1, false, 0, ""},
    };
    // Lesson 2 is marked as downloaded for all cases. It is still returned when notDownloaded is
    // false and passed over when it is true, which leaves nothing after lesson 1.
    Lesson::SetAssetsDownloaded(2, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lesson::catalogue.currentTag = c.currentTag;
        const auto next = Lesson::GetNextAvailableLesson(c.played ? IndexOf(c.played) : -1, c.notDownloaded);
        EXPECT_EQ(next ? next->number : 0, c.expected);
        if (next)
        {
            EXPECT_EQ(next->groupNameWhenLessonFoundAsNext, c.foundIn);
        }
    }
    // The last case left "second" as the current section, which does not hold lesson 1, so the
    // walk would find nothing from there.
    Lesson::catalogue.currentTag = "regular";
    EXPECT_TRUE(Lesson::IsNextAvailableAndDownloaded(IndexOf(1)));
}

TEST_F(LessonQueriesTest, AvailabilityExcludesUnpublishedTooNewAndGroupLessons)
{
    const std::pair<int, bool> cases[] = {{1, true},  {2, true},  {3, false},
                                          {5, false}, {6, false}, {8, false}};
    for (const auto& [number, available] : cases)
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(Lesson::isLessonAvailable(Lesson::GetLessonByNumber(number).get()), available);
    }
    // A null lesson is a valid question with the answer false, so callers can pass on a failed
    // lookup.
    EXPECT_FALSE(Lesson::isLessonAvailable(nullptr));
}

// The catalogue remembers the current lesson by number, not by pointer. After a rebuild the number
// leads to a new object, while the old one lives on just through the test's own pointer.
TEST_F(LessonQueriesTest, CurrentLessonSurvivesARebuildByNumber)
{
    const auto lesson = Lesson::GetLessonByNumber(2);
    lesson->currentTaskIdx = 4;
    // Making a lesson current also resets its task position to -1, so progress from an earlier
    // visit does not carry over.
    lesson->SetCurrent("second");
    EXPECT_EQ(lesson->currentTaskIdx, -1);
    EXPECT_EQ(Lesson::catalogue.currentTag, "second");
    BuildCatalogue("catalogue-full.json");
    ASSERT_TRUE(Lesson::GetCurrent());
    EXPECT_EQ(Lesson::GetCurrent()->number, 2);
    EXPECT_NE(Lesson::GetCurrent(), lesson);
    Lesson::catalogue.currentNumber = 0;
    EXPECT_EQ(Lesson::GetCurrent(), nullptr);
}

TEST_F(LessonQueriesTest, NoveltyMarksAreKeptPerLanguage)
{
    const auto lesson = Lesson::GetLessonByNumber(1);
    EXPECT_TRUE(lesson->IsNew());
    lesson->SetIsNew(false);
    EXPECT_FALSE(lesson->IsNew());
    EXPECT_FALSE(Lesson::GetLessonByNumber(2)->IsNew()); // no badge

    EXPECT_TRUE(lesson->IsNewlyPublished());
    // A published lesson cannot be marked as new again; the call leaves a warning.
    lesson->SetIsNewlyPublished(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cannot set published lesson as new."), 1);
    Lesson::GetLessonByNumber(5)->SetIsNewlyPublished(false); // unpublished: nothing
    lesson->SetIsNewlyPublished(false);
    // Repeated on purpose: the list must hold lesson 1 once, however often the mark is removed.
    lesson->SetIsNewlyPublished(false);
    EXPECT_EQ(Lesson::catalogue.previouslyPublishedList, std::vector<std::int32_t>{1});
    EXPECT_FALSE(lesson->IsNewlyPublished());

    // Saving, emptying and reading the list back shows that the count of 1 comes from the file,
    // which lies in the folder of the current language.
    Lesson::SavePreviouslyPublishedList();
    Lesson::catalogue.previouslyPublishedList.clear();
    Lesson::InitPreviouslyPublishedList();
    EXPECT_EQ(Lesson::PublishedLessonsForLanguageCount(), 1);
    EXPECT_TRUE(DataExists("/results/default/en/NewlyPublishedList.bytes"));
}

} // namespace
} // namespace pelluvia::test
