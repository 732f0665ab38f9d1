/*
 * Checks how a reminder text is chosen and filled. Prefix turns progress and the reminder's day
 * offset into a family of text keys, Compose takes one text of that family or falls back to the
 * general ones, and FillPlaceholders puts lesson titles and rewards into a text. Texts, settings,
 * the lesson catalogue, the session and the random pick are shared static state, so the fixture
 * starts from an empty English table and each test adds just the texts and lessons it needs.
 * Random numbers come from a function that the test supplies, which makes each pick predictable.
 */
#include "tests/app/AppTestFixture.h"

#include "engagement/PersonalizedMessage.h"

#include "app/AppRoot.h"
#include "content/Lesson.h"
#include "settings/AppTextsFormat.h"

#include <memory>
#include <string>

namespace pelluvia::test
{
namespace
{

using Progress = PersonalizedMessage::Progress;

class PersonalizedMessageTest : public AppTest
{
protected:
    // The table holds the language but no texts, so a family has exactly the texts that a test
    // adds. It must exist before Text is called, which writes into it without checking.
    void SetUp() override
    {
        AppTest::SetUp();
        PersonalizedMessage::ResetForTests();
        Localization::translations = AppTextsFormat::Tables{{"en", {}}};
        Localization::keyTags = AppTextsFormat::Tags{};
    }

    // Resets its own state before the base fixture goes down. A pick function set by a test may
    // hold references to that test's local counter, which is gone once the test ends.
    void TearDown() override
    {
        PersonalizedMessage::ResetForTests();
        AppTest::TearDown();
    }

    static void Text(const std::string& key, const std::string& text)
    {
        (*Localization::translations)["en"][key] = text;
    }

    static std::shared_ptr<Lesson> AddLesson(int number, const std::u16string& title, bool isSystem = false)
    {
        auto lesson = Lesson::CreateStubLesson(number, "en");
        lesson->title = title;
        lesson->published = true;
        lesson->isSystem = isSystem;
        // Read before the lesson is added, so the index is the lesson's place in the catalogue: 0
        // for the first, 1 for the second. Taken after AddLesson it would be one too high.
        lesson->index = Lesson::Count();
        Lesson::AddLesson(lesson);
        return lesson;
    }

    // One download is counted as done, because without any the progress would fall into the family
    // for a failed download before its lessons matter. Other fields keep their defaults until a
    // test sets them.
    static Progress Started(int started, int finished, int done)
    {
        Progress p;
        p.lessonsStarted = started;
        p.lessonsFinished = finished;
        p.lessonsDone = done;
        p.downloadsDone = 1;
        return p;
    }
};

TEST_F(PersonalizedMessageTest, FamilyFollowsTheProgress)
{
    struct Case
    {
        const char* name;
        Progress progress;
        int daysOffset;
        const char* prefix;
    };
    Progress neverDownloaded = Started(0, 0, 0);
    neverDownloaded.downloadsDone = 0;
    Progress fewTasks = Started(1, 0, 0);
    fewTasks.tasksFinished = 3;
    Progress moreTasks = Started(1, 0, 0);
    moreTasks.tasksFinished = 4;
    // Three started, three finished and one done is 33 %, which alone gives the family under 70 %.
    // With 200 diamonds the music family goes first, until a song has been bought.
    Progress richNoSong = Started(3, 3, 1);
    richNoSong.diamondsWithReward = 200;
    Progress richWithSong = richNoSong;
    richWithSong.listeningMusic = true;
    // The next three have 3 lessons done and differ in how many are published: 3 of 3 is
    // everything, 3 of 10 is few and 3 of 4 is most.
    Progress allDone = Started(3, 3, 3);
    allDone.publishedLessons = 3;
    Progress fewOfPublished = Started(3, 3, 3);
    fewOfPublished.publishedLessons = 10;
    Progress mostOfPublished = Started(3, 3, 3);
    mostOfPublished.publishedLessons = 4;
    // The pairs also fix which rule goes first: a later reminder is general even if nothing was
    // ever downloaded, and more lessons finished than started, 2 against 1, counts as
    // inconsistent. 7 of 10 is exactly 70 % and already belongs to the upper family.
    const Case cases[] = {
        {"later reminders are general", Started(1, 0, 0), 1, "pn_universal_"},
        {"inconsistent totals are general", Started(1, 2, 0), 0, "pn_universal_"},
        {"never downloaded", neverDownloaded, 0, "pn_lsn0_failDownload_"},
        {"never downloaded, later reminder", neverDownloaded, 2, "pn_universal_"},
        {"nothing started", Started(0, 0, 0), 0, "pn_lsn0_letsBegin_"},
        {"one started, 3 tasks", fewTasks, 0, "pn_lsn0_less3task_"},
        {"one started, 4 tasks", moreTasks, 0, "pn_lsn0_more3task_"},
        {"one finished, none done", Started(1, 1, 0), 0, "pn_lsn0_stuck_"},
        {"one done", Started(1, 1, 1), 0, "pn_lsn0_goAhead_"},
        {"two started, one unfinished", Started(2, 1, 0), 0, "pn_lsn2_stuck_"},
        {"three started, two unfinished", Started(3, 1, 0), 0, "pn_lsn2_moreStuck_"},
        {"all finished, under 70 % done", Started(3, 3, 1), 0, "pn_lsn2_goAheadLess70_"},
        {"all finished, 70 % done", Started(10, 10, 7), 0, "pn_lsn2_goAheadMore70_"},
        {"200 diamonds, no song", richNoSong, 0, "pn_music_"},
        {"200 diamonds, song bought", richWithSong, 0, "pn_lsn2_goAheadLess70_"},
        {"every published lesson done", allDone, 0, "pn_lsn2_allFinished_"},
        {"few of the published done", fewOfPublished, 0, "pn_lsn2_goAhead_"},
        {"most of the published done", mostOfPublished, 0, "pn_lsn2_moreOthers_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonalizedMessage::Prefix(c.progress, c.daysOffset), c.prefix) << c.name;
}

TEST_F(PersonalizedMessageTest, GeneralTextsAreUsedInTurnAndTheCounterWraps)
{
    Text("pn_universal_0", "zero");
    Text("pn_universal_1", "one");
    Text("pn_universal_2", "two");
    // The stored number names the text to use now, and Compose then stores the following one. With
    // three texts, 2 is the last, so the number goes back to 0; the next call uses text 0 and
    // stores 1.
    Settings::SetUniversalNotifyNum(2);
    EXPECT_EQ(PersonalizedMessage::Compose(Started(1, 0, 0), 1), "two");
    EXPECT_EQ(Settings::UniversalNotifyNum(), 0);
    EXPECT_EQ(PersonalizedMessage::Compose(Started(1, 0, 0), 1), "zero");
    EXPECT_EQ(Settings::UniversalNotifyNum(), 1);
}

TEST_F(PersonalizedMessageTest, AnEmptyFamilyFallsBackToTheGeneralTextThenToTheBuiltInOne)
{
    int picks = 0;
    PersonalizedMessage::SetRandomPick(
        [&](int count)
        {
            // Counts the calls and would answer with an index one past the end. The counter
            // staying at 0 shows that the general text is chosen by the stored number, not by this
            // function.
            ++picks;
            return count;
        });
    Text("pn_universal_0", "general");
    EXPECT_EQ(PersonalizedMessage::Compose(Started(0, 0, 0), 0), "general");
    EXPECT_EQ(picks, 0) << "an empty family draws no random number";

    // With the general texts gone too, the built-in text is the last resort, so a reminder never
    // goes out without words.
    Localization::translations = AppTextsFormat::Tables{{"en", {}}};
    EXPECT_EQ(PersonalizedMessage::Compose(Started(0, 0, 0), 0), PersonalizedMessage::builtInText);
}

TEST_F(PersonalizedMessageTest, RandomPickStaysInsideTheFamily)
{
    Text("pn_lsn0_letsBegin_0", "first");
    Text("pn_lsn0_letsBegin_1", "second");
    // A pick outside the range is brought back into it.
    PersonalizedMessage::SetRandomPick([](int count) { return count + 5; });
    // There are two texts, so the pick gives 7 and the last one is used; the -3 below leads to the
    // first.
    EXPECT_EQ(PersonalizedMessage::Compose(Started(0, 0, 0), 0), "second");
    PersonalizedMessage::SetRandomPick([](int) { return -3; });
    EXPECT_EQ(PersonalizedMessage::Compose(Started(0, 0, 0), 0), "first");
}

TEST_F(PersonalizedMessageTest, LessonPlaceholdersWithoutALastActiveLessonBecomeEmpty)
{
    AddLesson(7, u"Noah");
    AddLesson(8, u"Abraham");
    // 0 stands for no last active lesson. The two lessons are in the catalogue all the same, so
    // the empty results come from the missing lesson and not from missing titles. The placeholder
    // itself is removed and the words around it stay.
    AppRoot::session.lastActiveLesson = 0;
    struct Case
    {
        const char* text;
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"Go on with <title_description>!", "", "Go on with !"},
        {"Next: <title_description_next>.", "", "Next: ."},
        {"Tagged", "titleDescNext", "Tagged"},
        {"Type <task_type>", "", "Type "},
        {"Then <task_type_next>", "", "Then "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonalizedMessage::FillPlaceholders(c.text, c.tag), c.expected) << c.text;
}

TEST_F(PersonalizedMessageTest, LessonPlaceholdersAroundTheLastActiveLesson)
{
    AddLesson(7, u"Noah");
    AddLesson(8, u"Abraham");
    AppRoot::session.lastActiveLesson = 7;
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Back to <title_description>", ""), "Back to Noah");
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Next <title_description_next>", ""), "Next Abraham");
    // Compared with the feature's current value, so a changed reward does not break the test.
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Reward <welcomeback_reward>", ""),
              "Reward " + std::to_string(Features::welcomeback_reward));
    // Lesson 8 was the next one for lesson 7; being last itself, it gets an empty title and no
    // jump back to the first lesson.
    AppRoot::session.lastActiveLesson = 8;
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Next <title_description_next>", ""), "Next ")
        << "the last lesson of the catalogue has no next one";
}

TEST_F(PersonalizedMessageTest, AnotherLessonPickIsBounded)
{
    AddLesson(7, u"Noah");
    AddLesson(8, u"Abraham");
    AddLesson(900, u"System", true);
    AppRoot::session.lastActiveLesson = 7;
    ASSERT_GE(Lesson::PublishedCount(), 2);

    int picks = 0;
    // Only the last active lesson and a system lesson come up: no lesson qualifies.
    PersonalizedMessage::SetRandomPick([&](int) { return picks++ % 2 == 0 ? 0 : 2; });
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Try <title_description_another>", ""), "Try ");
    EXPECT_EQ(picks, PersonalizedMessage::maxAnotherLessonPicks);

    // Place 1 is lesson 8, which is neither the last active one nor a system lesson, so the first
    // try is enough.
    PersonalizedMessage::SetRandomPick([](int) { return 1; });
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Try <title_description_another>", ""), "Try Abraham");
}

TEST_F(PersonalizedMessageTest, AnotherLessonPickInAnEmptyCatalogue)
{
    int picks = 0;
    // With no lessons there is no valid index to draw, so the function must not be called at all.
    PersonalizedMessage::SetRandomPick([&](int) { return picks++; });
    AppRoot::session.lastActiveLesson = 0;
    EXPECT_EQ(PersonalizedMessage::FillPlaceholders("Try <title_description_another>", "tag"), "Try ");
    EXPECT_EQ(picks, 0);
}

} // namespace
} // namespace pelluvia::test
