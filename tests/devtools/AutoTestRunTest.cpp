#include "devtools/AutoTestRun.h"

#include "content/Lesson.h"
#include "content/TaskResult.h"
#include "content/TaskWebViewBehaviour.h"
#include "content/tasks/Answer.h"
#include "content/tasks/TaskError.h"
#include "app/PelluviaController.h"
#include "scores/AchievementsHandler.h"
#include "scores/ScorePanel.h"
#include "engine/text/Utf.h"
#include "settings/Settings.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/RecordingWebView.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Object.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

std::shared_ptr<Lesson> Published(int number, std::string language = "en")
{
    auto lesson = std::make_shared<Lesson>();
    lesson->number = number;
    lesson->language = std::move(language);
    lesson->published = true;
    return lesson;
}

AutoTestRun::TaskRecord Played(int lesson, int taskId, std::string language = "en")
{
    AutoTestRun::TaskRecord record;
    record.language = std::move(language);
    record.lesson = lesson;
    record.taskId = taskId;
    return record;
}

// The app's achievements handler on a 1280x720 screen, whose popups pass over the screens; every
// achievement locked, whatever an earlier test left in the preferences.
AchievementsHandler& AddAchievementsHandler(::test::FrameDriver& driver)
{
    if (engine::Preferences* store = Settings::Store()) store->DeleteAll();
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    AchievementsHandler& handler =
        driver.world.CreateObject("Achievements").AddComponent<AchievementsHandler>();
    PelluviaController::achievementHandler = &handler;
    return handler;
}

class AutoTestRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }
};

// A lesson counts as played in its language once one of its tasks was recorded; a record of the
// whole lesson (it did not open) does not count. Unpublished, system and synthetic lessons are
// out of reach, a group and its members are in reach, and a chosen list narrows the check.
TEST_F(AutoTestRunTest, ListsTheReachableLessonsNoTaskWasPlayedOf)
{
    auto group = Published(105);
    group->groupedLessons = std::vector<std::int32_t>{106};
    auto hidden = Published(110);
    hidden->published = false;
    auto system = Published(111);
    system->isSystem = true;
    auto synthetic = Published(112);
    synthetic->isSynthetic = true;
    const std::vector<std::shared_ptr<Lesson>> lessons = {
        Published(101), group,  Published(106), Published(108),
        hidden,         system, synthetic,      Published(101, "ru")};
    const std::vector<AutoTestRun::TaskRecord> records = {Played(101, 3), Played(105, 1), Played(108, 0),
                                                          Played(106, 2, "ru")};

    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "en", {}, records), (std::vector<int>{106, 108}));
    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "en", {101, 108}, records), (std::vector<int>{108}));
    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "ru", {}, records), (std::vector<int>{101}));
    EXPECT_TRUE(AutoTestRun::ReachableNotPlayed(
                    lessons, "en", {}, {Played(101, 1), Played(105, 1), Played(106, 1), Played(108, 1)})
                    .empty());
}

// After a switch to Russian the catalogue in memory is still the preloaded one: the run waits
// until the server's Russian catalogue was fetched and has stood a moment.
TEST_F(AutoTestRunTest, TheCatalogueIsReadyOnceTheServersOneOfTheLanguageStood)
{
    struct Case
    {
        const char* fetched;
        double settled;
        bool ready;
    };
    const Case cases[] = {
        {"", 100.0, false},   // nothing fetched since the switch: the preloaded catalogue
        {"en", 100.0, false}, // the language before the switch
        {"ru", 0.2, false},   // fetched, the home screen not rebuilt yet
        {"ru", AutoTestRun::catalogueSettle, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoTestRun::CatalogueReady("ru", c.fetched, c.settled), c.ready)
            << c.fetched << " " << c.settled;
}

// The screen check looks for the pictures the lesson names for the task shown: every "raster"
// of its data, however deep (a slide's, an answer's), not the catalogue's thumbnail of it.
TEST_F(AutoTestRunTest, TheTasksPicturesAreTheRastersOfItsData)
{
    const std::string lesson = R"({"number": 103, "tasks": [
        {"id": 1, "type": "texts_map", "data": {"title": "Jonah runs away",
            "task_image": {"image": {"raster": "boat.png"}}, "thumbnail": {"raster": "thumb.png"}}},
        {"id": 2, "type": "slideshow", "data": {"slides": [{"image": {"raster": "sea.png"}},
            {"image": {"raster": "fish.png"}}, {"image": {"raster": "sea.png"}}]}},
        {"id": 3, "type": "video", "data": {"title": "The storm"}}]})";
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 1), std::vector<std::string>{"boat.png"});
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 2), (std::vector<std::string>{"sea.png", "fish.png"}));
    EXPECT_TRUE(AutoTestRun::TaskPictures(lesson, 3).empty()) << "a task without pictures";
    EXPECT_TRUE(AutoTestRun::TaskPictures(lesson, 9).empty()) << "no such task";
    EXPECT_TRUE(AutoTestRun::TaskPictures("{not json", 1).empty());
}

// The positioned answer buttons draw the task's picture and the answers' texts: a picture an
// answer names there is not looked for, while other views' answer pictures are.
TEST_F(AutoTestRunTest, ThePositionedButtonsAreNotAskedForTheirAnswersPictures)
{
    const std::string answers = R"("answers": [{"id": 1, "text": "the hill", "button": {"position": "left"}},
        {"id": 2, "text": "the grass", "images": [{"text": "x", "image": {"raster": "tree.png"}}]}])";
    const std::string lesson = R"({"number": 605, "tasks": [
        {"id": 1, "type": "choose_answers", "data": {"view": "positioned_buttons",
            "image": {"raster": "meadow.png"}, )" +
                               answers + R"(}},
        {"id": 2, "type": "choose_answers", "data": {"view": "advanced",
            "image": {"raster": "meadow.png"}, )" +
                               answers + R"(}},
        {"id": 3, "type": "choose_answers", "data": {"view": "images", )" +
                               answers + R"(}}]})";
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 1), std::vector<std::string>{"meadow.png"});
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 2), std::vector<std::string>{"meadow.png"});
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 3), std::vector<std::string>{"tree.png"});
}

// The pairs game plays some of its answers, picked at random: a picture only the answers left
// out name is not looked for, one a played answer also names is, and so is one outside the
// answers.
TEST_F(AutoTestRunTest, ThePairsGameIsAskedOnlyForThePicturesOfTheAnswersInPlay)
{
    const auto answer = [](std::vector<std::string> paths)
    {
        Answer made;
        made.imagePaths = std::move(paths);
        return made;
    };
    const std::vector<Answer> all{answer({"lessons/834/tree.png", "lessons/834/boat.png"}),
                                  answer({"lessons/834/boat.png", "lessons/834/star.png"}),
                                  answer({"lessons/834/star.png", "lessons/834/wave.png"}),
                                  answer({"lessons/834/wave.png", "lessons/834/dove.png"})};
    const std::vector<Answer> kept{all[1], all[0], all[1], all[0]};
    EXPECT_EQ(
        AutoTestRun::PicturesOfAnswersInPlay(
            {"tree.png", "boat.png", "star.png", "wave.png", "dove.png", "sky.png", "ave.png"}, all, kept),
        (std::vector<std::string>{"tree.png", "boat.png", "star.png", "sky.png", "ave.png"}));
    EXPECT_EQ(AutoTestRun::PicturesOfAnswersInPlay({"wave.png"}, all, all),
              std::vector<std::string>{"wave.png"});
}

// The code lock turns rows of words: an unjumble task shown as one (by its additional data or its
// own "unjumble") is not asked for its pictures, while the letters view of the same pictures is.
TEST_F(AutoTestRunTest, TheCodeLockIsNotAskedForItsPictures)
{
    const std::string images = R"("images": [{"word": "ARK", "image": {"raster": "uj_boat.png"}}])";
    const std::string lesson = R"({"number": 602, "tasks": [
        {"id": 1, "type": "unjumble", "data": {"unjumble": "images", )" +
                               images + R"(}, "additional_data": {"type": "codelock"}},
        {"id": 2, "type": "unjumble", "data": {"unjumble": "codelock", )" +
                               images + R"(}},
        {"id": 3, "type": "unjumble", "data": {"unjumble": null, )" +
                               images + R"(},
            "additional_data": {"type": 4}},
        {"id": 4, "type": "fill_blanks", "data": {"unjumble": "codelock", )" +
                               images + R"(}}]})";
    EXPECT_TRUE(AutoTestRun::TaskPictures(lesson, 1).empty());
    EXPECT_TRUE(AutoTestRun::TaskPictures(lesson, 2).empty());
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 3), std::vector<std::string>{"uj_boat.png"});
    EXPECT_EQ(AutoTestRun::TaskPictures(lesson, 4), std::vector<std::string>{"uj_boat.png"})
        << "only an unjumble task is a code lock";
}

// A picture seen drawn at any moment of the task, by a look or by the watch between the looks
// (a story's viewport that passed over it, a memory card turned up for a while), is not missing:
// its failure from an earlier look goes, while a picture never seen drawn stays missing.
TEST_F(AutoTestRunTest, APictureDrawnBetweenTheLooksIsNotMissing)
{
    AutoTestRun::TaskRecord record = Played(102, 1);
    record.checks = {{"picture", "boat.png", "picture not drawn: boat.png", {}, false},
                     {"picture", "sheep.png", "picture not drawn: sheep.png", {}, false},
                     {"size", "boat.png", "small tappable", {}, false}};
    AutoTestRun::NotePicturesDrawn(record, {"boat.png", "rainbow.png"});
    AutoTestRun::NotePicturesDrawn(record, {"boat.png"});
    EXPECT_EQ(record.picturesDrawn, (std::vector<std::string>{"boat.png", "rainbow.png"}));
    std::vector<std::string> left;
    for (const AutoTestRun::CheckFailure& failure : record.checks)
        left.push_back(failure.kind + " " + failure.object);
    EXPECT_EQ(left, (std::vector<std::string>{"picture sheep.png", "size boat.png"}));
}

// The look-over shot shows the screen at rest: not the top bar passing over it after a new
// score. A screen shot with the bar passing keeps that shot until the bar is away, not when
// the bar is then held down for the reward.
TEST_F(AutoTestRunTest, TheLookOverShotWaitsForThePassingTopBar)
{
    ::test::FrameDriver driver;
    struct Case
    {
        const char* bar;
        float shown;
        bool held;
        bool finalFirst;
        bool finalAfterAPassingOne;
    };
    const Case cases[] = {
        {"hidden", 0.0f, false, true, true},
        {"sliding", 0.5f, false, false, false},
        {"down until idle", 1.0f, false, false, false},
        {"held down", 1.0f, true, true, false},
    };
    EXPECT_TRUE(AutoTestRun::SeenShotFinal(Played(101, 1))) << "no top bar";
    ScorePanel::isTopBar = true;
    ScorePanel::shared.topbarObj = &driver.world.CreateObject("TopBar");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bar);
        ScorePanel::shared.topbarVisiblePosY = c.shown;
        ScorePanel::ForceStayShown = c.held;
        AutoTestRun::TaskRecord record = Played(101, 1);
        EXPECT_EQ(AutoTestRun::SeenShotFinal(record), c.finalFirst);
        record.seenShotProvisional = true;
        EXPECT_EQ(AutoTestRun::SeenShotFinal(record), c.finalAfterAPassingOne);
    }
}

// An achievement popup passes over the task's title for a few seconds: a shot taken while it
// waits for its turn or shows is not the last, one taken once it has left is, within the
// popup's own time.
TEST_F(AutoTestRunTest, TheLookOverShotWaitsForTheAchievementPopupToLeave)
{
    ::test::FrameDriver driver;
    AchievementsHandler& handler = AddAchievementsHandler(driver);
    AutoTestRun::TaskRecord record = Played(101, 3);
    EXPECT_TRUE(AutoTestRun::SeenShotFinal(record)) << "no popup";

    handler.UnlockAchievement(AchievementsIds::PieceOfCake, false);
    EXPECT_FALSE(AutoTestRun::SeenShotFinal(record)) << "waiting for its turn";
    driver.Step(0.05);
    ASSERT_NE(handler.Popup(), nullptr);
    record.seenShotProvisional = true;
    double waited = 0.0;
    while (!AutoTestRun::SeenShotFinal(record) && waited < 10.0)
    {
        EXPECT_NE(handler.Popup(), nullptr) << "not final with the popup gone, after " << waited << " s";
        driver.Step(0.05);
        waited += 0.05;
    }
    EXPECT_EQ(handler.Popup(), nullptr);
    EXPECT_LT(waited, AchievementsHandler::popupShownigTime + 1.0) << "the popup's own time";

    PelluviaController::IsMovieMode = true;
    handler.UnlockAchievement(AchievementsIds::Rookie, false);
    driver.Step(0.05);
    EXPECT_TRUE(AutoTestRun::SeenShotFinal(record)) << "the movie mode holds the popup back";
}

// A popup over a task whose look-over shot is still due is tapped away, as a child may, so the
// shot shows the task before the hand has played it; over a task already looked over, the popup
// runs its time.
TEST_F(AutoTestRunTest, APopupOverATaskNotLookedOverYetIsTappedAway)
{
    ::test::FrameDriver driver;
    AchievementsHandler& handler = AddAchievementsHandler(driver);
    handler.UnlockAchievement(AchievementsIds::ShareApp, false);
    driver.Step(0.05);
    ASSERT_NE(handler.Popup(), nullptr);
    AutoTestRun::TaskRecord record = Played(101, 3);
    record.seenShotSaved = true;
    EXPECT_FALSE(AutoTestRun::TapPopupAwayForTheLookOver(record));
    driver.Steps(20, 0.05);
    ASSERT_NE(handler.Popup(), nullptr) << "left to run its time";

    record.seenShotSaved = false;
    EXPECT_TRUE(AutoTestRun::TapPopupAwayForTheLookOver(record));
    driver.Steps(10, 0.05);
    EXPECT_EQ(handler.Popup(), nullptr);
    EXPECT_TRUE(AutoTestRun::SeenShotFinal(record));
    EXPECT_FALSE(AutoTestRun::TapPopupAwayForTheLookOver(record)) << "no popup";
}

TEST_F(AutoTestRunTest, ParsesTheExpectedErrorTasks)
{
    std::vector<std::pair<int, int>> tasks;
    ASSERT_TRUE(AutoTestRun::ParseTaskList("120:5,121:3", tasks));
    EXPECT_EQ(tasks, (std::vector<std::pair<int, int>>{{120, 5}, {121, 3}}));
    for (const char* bad : {"", "120", "120:", ":5", "120:5,", "120:x", "120:5:1"})
    {
        tasks = {{1, 1}};
        EXPECT_FALSE(AutoTestRun::ParseTaskList(bad, tasks)) << bad;
        EXPECT_EQ(tasks.size(), 1u) << "left as it was: " << bad;
    }
}

// A task refused when its lesson was read is an error task: the report names it with its
// refusal, whether the lesson showed it or not, unless the run expects it.
TEST_F(AutoTestRunTest, ErrorTasksFailWithTheirRefusalUnlessExpected)
{
    auto lesson = Published(120);
    lesson->tasks.emplace();
    auto refused = std::make_unique<TaskError>();
    refused->type = "error";
    refused->taskId = 12;
    refused->title = engine::Utf::ToUtf16("Task \u201Ccrossword\u201D cannot be displayed");
    refused->description = engine::Utf::ToUtf16("Unknown error while creating this task: \u201Ccrossword "
                                                "word 12 stands outside its grid\u201D. Stack trace:");
    EXPECT_EQ(AutoTestRun::ErrorTaskMessage(*refused), "crossword word 12 stands outside its grid");
    auto shownError = std::make_unique<TaskError>();
    shownError->type = "error";
    shownError->taskId = 14;
    auto plain = std::make_unique<Task>();
    plain->type = "choose_answers";
    plain->taskId = 13;
    lesson->tasks->push_back(std::move(refused));
    lesson->tasks->push_back(std::move(plain));
    lesson->tasks->push_back(std::move(shownError));
    const std::vector<AutoTestRun::TaskRecord> played = {Played(120, 14), Played(120, 12, "ru")};

    const auto records = AutoTestRun::UnshownErrorTasks(*lesson, "en", played, {});
    ASSERT_EQ(records.size(), 1u) << "the shown one has its record, the plain task is no error task";
    EXPECT_EQ(records[0].taskId, 12);
    EXPECT_EQ(records[0].outcome, AutoTestRun::Outcome::failed);
    EXPECT_EQ(records[0].reason, "error task: crossword word 12 stands outside its grid; never shown");

    const auto expected = AutoTestRun::UnshownErrorTasks(*lesson, "en", played, {{120, 12}});
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(expected[0].outcome, AutoTestRun::Outcome::passed);
}

// A sort task, whose screen template the app does not have, shows the error screen: no screen
// yet, unless the run names it among the tasks it expects to show their error screen; a type
// without a behaviour of its own (the final screen) always has the error screen as its own.
TEST_F(AutoTestRunTest, AnErrorScreenInPlaceOfATasksOwnIsNoScreenYetUnlessExpected)
{
    Task sort;
    sort.type = "sort";
    Task finalScreen;
    finalScreen.type = "final_screen";
    EXPECT_TRUE(AutoTestRun::ShowsNoScreenYet(sort, false));
    EXPECT_FALSE(AutoTestRun::ShowsNoScreenYet(sort, true));
    EXPECT_FALSE(AutoTestRun::ShowsNoScreenYet(finalScreen, false));
    EXPECT_FALSE(AutoTestRun::ShowsNoScreenYet(finalScreen, true));
}

// A web page that has told it loaded still shows the view's blank sheet until it draws: the
// look-over shot, the checks and the page's play-through wait for its first frame, and a new
// load waits again.
TEST_F(AutoTestRunTest, ALoadedWebPageIsOnItsWayUntilItHasDrawn)
{
    ::test::FrameDriver driver;
    EXPECT_FALSE(AutoTestRun::WebPageStillBlank(nullptr));
    engine::Object& taskObject = driver.world.CreateObject("Task");
    EXPECT_FALSE(AutoTestRun::WebPageStillBlank(&taskObject));
    auto& page = taskObject.AddComponent<TaskWebViewBehaviour>();
    auto& view = driver.world.CreateObject("WebView").AddComponent<::test::RecordingWebView>();
    page.webView = &view;
    EXPECT_FALSE(AutoTestRun::WebPageStillBlank(&taskObject)) << "still loading: the indicator says so";

    page.OnPageMessage("LOADED");
    EXPECT_TRUE(AutoTestRun::WebPageStillBlank(&taskObject));
    view.pageDrawn = true;
    EXPECT_FALSE(AutoTestRun::WebPageStillBlank(&taskObject));
    ASSERT_FALSE(view.LoadURL("http://127.0.0.1/next"));
    EXPECT_TRUE(AutoTestRun::WebPageStillBlank(&taskObject)) << "the frame drawn was the last page's";

    page.OnPageMessage("done");
    EXPECT_TRUE(AutoTestRun::WebPageStillBlank(&taskObject))
        << "finished on its blank sheet, it still shows none";
}

// Started in a language other than English, the run answers the first-run wizard in that
// language: an English answer would switch the app away from the language it tests.
TEST_F(AutoTestRunTest, TheWizardIsAnsweredInTheStoredLanguage)
{
    ::test::FrameDriver driver;
    Settings::SetString("language", "ru");
    ASSERT_EQ(Settings::Language(), "ru");
    engine::Object& shell = driver.world.CreateObject("Shell");
    std::vector<std::string> asked;
    AutoTestRun::wizardAnswerRequested.Subscribe(shell, [&](std::string_view, std::string_view answer, bool&)
                                                 { asked.emplace_back(answer); });
    driver.world.CreateObject("AutoTestRun").AddComponent<AutoTestRun>();
    driver.Steps(3);
    ASSERT_FALSE(asked.empty()) << "no home screen yet: the wizard is answered";
    EXPECT_EQ(asked.front(), "ru");
}

// A lesson whose forward keeps coming back to its information screen (a link to a task the
// lesson lacks) is given up at its fourth entry; standing on the screen is one entry.
TEST_F(AutoTestRunTest, ALessonThatKeepsComingBackToItsStartIsGivenUp)
{
    AutoTestRun::LessonEntries entries;
    const bool steps[] = {true, true, false, false, true, false, true, true, false};
    for (const bool shown : steps)
        EXPECT_FALSE(entries.Note(shown));
    EXPECT_EQ(entries.count, AutoTestRun::maxLessonEntries);
    EXPECT_TRUE(entries.Note(true)) << "entered a fourth time";
}

// Tasks that only play pass short of Done and the report says so: a web page left by the
// forward button and a media scene or menu viewed to its end are "viewed"; a task left Opened
// otherwise gets no note (it fails), and one that was Done needs none.
TEST_F(AutoTestRunTest, ATaskThatOnlyPlaysPassesAsViewed)
{
    AutoTestRun::TaskRecord page = Played(101, 4);
    page.pageLeftByForward = true;
    AutoTestRun::TaskRecord media = Played(101, 5);
    media.endsWhenViewed = true;
    const AutoTestRun::TaskRecord plain = Played(101, 6);
    constexpr int opened = static_cast<int>(TaskResult::Status::Opened);
    constexpr int viewed = static_cast<int>(TaskResult::Status::FullyViewed);
    constexpr int done = static_cast<int>(TaskResult::Status::Done);
    EXPECT_EQ(AutoTestRun::PassNote(page, opened), "viewed");
    EXPECT_EQ(AutoTestRun::PassNote(page, done), "");
    EXPECT_EQ(AutoTestRun::PassNote(media, viewed), "viewed");
    EXPECT_EQ(AutoTestRun::PassNote(media, opened), "");
    EXPECT_EQ(AutoTestRun::PassNote(plain, viewed), "");
    EXPECT_EQ(AutoTestRun::PassNote(plain, opened), "");
}

// A preroll is saved and stopped in one frame, its screen never seen Done: its own save saying
// Done is what it is judged by; without that save, the status last seen.
TEST_F(AutoTestRunTest, ATaskSavedDoneAsItIsLeftIsJudgedDone)
{
    constexpr int opened = static_cast<int>(TaskResult::Status::Opened);
    constexpr int viewed = static_cast<int>(TaskResult::Status::FullyViewed);
    constexpr int done = static_cast<int>(TaskResult::Status::Done);
    AutoTestRun::TaskRecord preroll = Played(827, 30);
    EXPECT_EQ(AutoTestRun::LeftStatus(preroll, opened), opened);
    EXPECT_EQ(AutoTestRun::LeftStatus(preroll, viewed), viewed);
    preroll.savedDone = true;
    EXPECT_EQ(AutoTestRun::LeftStatus(preroll, opened), done);
}

// A mini-game with no game for this platform passes as it ends, not finished.
TEST(AutoTestRunPassTest, AMiniGameWithoutAGameHerePassesNotFinished)
{
    AutoTestRun::TaskRecord game;
    game.endsNotFinished = true;
    EXPECT_EQ(AutoTestRun::PassNote(game, static_cast<int>(TaskResult::Status::Opened)),
              "no game for this platform");
    EXPECT_EQ(AutoTestRun::PassNote(game, static_cast<int>(TaskResult::Status::Done)), "");
}

} // namespace
} // namespace pelluvia
