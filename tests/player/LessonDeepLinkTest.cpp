/*
 * Opens lesson 12 through a pending link and checks where the player lands: at a task, the
 * results, the information screen or home. OpenAt stores the lesson and the link in jump and opens
 * the scene; the tests then step frames until the expected screen is up and loading has ended.
 * Every ending checked for it must report the link as completed, even a failed one. The last test
 * calls the link's own check of language and level directly, without opening a scene.
 */
#include "tests/player/PlayerFixture.h"

#include "app/BackController.h"
#include "platform/AnalyticsClient.h"
#include "player/INaviBar.h"
#include "player/LessonPlayerEvents.h"
#include "settings/Localization.h"
#include "ui/dialogs/MessageBox.h"

namespace pelluvia::test
{
namespace
{

// Opening a lesson at a task, at its results or at its information screen.
class LessonDeepLinkTest : public PlayerTest
{
protected:
    // The tasks have the ids 1 and 2, so id 2 is the task at index 1. The link must be in place
    // before Open, which acts on it.
    void OpenAt(int taskId)
    {
        UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
        jump = {12, taskId, 0};
        ASSERT_TRUE(Open());
    }
    bool Completed() const
    {
        // rfind with position 0 matches only at the start, so a recorded call counts whatever
        // follows the name.
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("deepLinkCompleted", 0) == 0; });
    }
    static int StartLessonEvents()
    {
        const auto& events = AnalyticsClient::Instance().Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const auto& event) { return event.name == "startLesson"; }));
    }
};

TEST_F(LessonDeepLinkTest, ATaskIdOpensThatTaskWithoutTheStartOfTheLesson)
{
    OpenAt(2);
    ASSERT_TRUE(StepUntil([&] { return RunningAt(1); })) << State();
    EXPECT_TRUE(Completed());
    // The link is used up: left in place, it would send the next opening to the same task again.
    EXPECT_EQ(jump.jumpToTaskId, 0);
    EXPECT_EQ(jump.jumpToLessonNo, 0);
    EXPECT_EQ(StartLessonEvents(), 0) << "a deep link does not start the lesson";
    EXPECT_EQ(MessageBox::ShownCount(), 0);
}

TEST_F(LessonDeepLinkTest, TheResultScreenIdOpensTheResults)
{
    // An id above the result screen's own still means the results; the test below covers the id
    // itself.
    OpenAt(BackController::taskIdForResultScreen + 3);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && !loading; })) << State();
    EXPECT_TRUE(Completed());
    EXPECT_EQ(jump.jumpToTaskId, 0);
}

TEST_F(LessonDeepLinkTest, TheResultScreenIdItselfOpensTheResults)
{
    OpenAt(BackController::taskIdForResultScreen);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && !loading; })) << State();
    EXPECT_EQ(MessageBox::ShownCount(), 0);
}

TEST_F(LessonDeepLinkTest, WithoutAPauseMenuTheBarOfARegularLessonIsHiddenByTheLink)
{
    std::vector<bool> barShown;
    // The bar is looked at in the moment the link completes, as later frames may change it.
    LessonPlayerEvents::deepLinkCompleted.Subscribe(*wiring,
                                                    [&barShown]
                                                    {
                                                        // Without a bar nothing is recorded, so the wait
                                                        // below fails with the state printed.
                                                        if (const INaviBar* bar = INaviBar::Get())
                                                            barShown.push_back(bar->IsVisible());
                                                    });
    OpenAt(2);
    ASSERT_TRUE(StepUntil([&] { return !barShown.empty(); })) << State();
    EXPECT_FALSE(barShown.front());
}

TEST_F(LessonDeepLinkTest, TaskZeroOpensTheInformationScreenSilently)
{
    // Zero is no task's id either, but unlike 55 below it counts as a wish for the information
    // screen, so no message appears.
    OpenAt(0);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; })) << State();
    EXPECT_TRUE(Completed());
    EXPECT_EQ(MessageBox::ShownCount(), 0);
}

TEST_F(LessonDeepLinkTest, AnUnknownTaskOpensTheInformationScreenAfterAMessageWithoutPaths)
{
    OpenAt(55);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; })) << State();
    EXPECT_EQ(MessageBox::ShownCount(), 1);
    // The child's message and the developer's log line are worded differently, and each is checked
    // for its own text.
    EXPECT_NE(MessageBox::LastShown().hint.find("Task 55 was not found in lesson 12"), std::string::npos);
    EXPECT_EQ(MessageBox::LastShown().hint.find('/'), std::string::npos) << "no internal path for the child";
    EXPECT_FALSE(log.Containing("Task 55 not found in lesson 12").empty()) << "the developer warning";
    EXPECT_TRUE(Completed());
}

TEST_F(LessonDeepLinkTest, ADamagedDocumentGoesHomeAndStillCompletesTheLink)
{
    UseLesson(Tasks({ProbeTask(1)}));
    // Must come after UseLesson, so that the broken text is what Open finds.
    WriteData("/lessons/json/12.json", "{ broken");
    jump = {12, 1, 0};
    // The result is not asserted, because this opening is meant to fail; what counts is the scene
    // it ends in.
    Open();
    Frames(5);
    EXPECT_EQ(AppRoot::LastActiveScene(), "HomeScene");
    EXPECT_TRUE(Completed());
    EXPECT_EQ(jump.jumpToTaskId, 0);
    EXPECT_EQ(MessageBox::LastShown().hint.find('/'), std::string::npos);
}

TEST_F(LessonDeepLinkTest, ALinksLanguageAndLevelAreCheckedBeforeAnyPathIsBuilt)
{
    ASSERT_TRUE(Localization::UpdateLangugesJson(
        R"json({"languages":[{"id":1,"name":"en","localized_full_name":"English","locales":[
            {"name":"en-us","client_name":"en-us","client_short_name":"en","flag_name":"English","flag":"f.png","flag_ts":1}]}]})json",
        false));
    const std::vector<std::string> known = Localization::GetAvailableLangShortCodes();
    ASSERT_FALSE(known.empty());
    // Taken from the loaded list, so the accepted row holds whatever form the short codes have.
    const std::string good = known.front();
    struct Case
    {
        std::string language;
        std::string level;
        bool accepted;
    };
    // The language must equal a known code as a whole: good + "/.." begins with one and is still
    // refused. The level must consist of digits only, so a sign, a letter, a leading space or an
    // empty text is refused even beside a good language.
    const Case cases[] = {
        {good, "1", true},          {"../../etc", "1", false},  {"zz", "1", false},
        {good + "/..", "1", false}, {good, "1/../../x", false}, {good, "", false},
        {good, "-2", false},        {good, "2a", false},        {good, " 1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language + " | " + c.level);
        bool called = false;
        const bool accepted = LessonScene::GetSpecificLessonFromLink(
            c.language, c.level, 12, [&](std::shared_ptr<Lesson>) { called = true; });
        EXPECT_EQ(accepted, c.accepted);
        if (!c.accepted)
        {
            // A refused link must not reach its callback. For the accepted one only the return
            // value is checked, as the lesson may arrive later.
            EXPECT_FALSE(called);
        }
    }
}

} // namespace
} // namespace pelluvia::test
