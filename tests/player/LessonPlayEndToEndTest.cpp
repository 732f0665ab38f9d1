#include "tests/player/AppLessonFixture.h"

#include "app/AppCamera.h"

#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "storage/StorageWiring.h"

namespace pelluvia::test
{
namespace
{

// Lesson 101 of the sample content is played from its information screen through every task
// to its result screen, and its results and stars are found again after a restart, in each
// navigation style (chosen as the command line does, over the sample's "ForceNewNav").
class LessonPlayEndToEndTest : public AppLessonTest, public ::testing::WithParamInterface<StyleCase>
{
};

TEST_P(LessonPlayEndToEndTest, Lesson101PlaysToItsResultsAndKeepsThemAfterARestart)
{
    PelluviaController::SetNaviStyleForThisRun(GetParam().isNewNavi);
    // The desktop start's camera: the screens take their sizes from it and the taps their rays.
    AppCamera::Create(driver.world, driver.world.GetScreen().width, driver.world.GetScreen().height);
    ASSERT_TRUE(StartApp());
    ASSERT_EQ(PelluviaController::IsNewNavi, GetParam().isNewNavi);
    std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson && lesson->IsDownloaded());
    lesson->SetCurrent("");
    const int totalBefore = Scores::currLangScores->CurrentLangTotalScore();

    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(Scene()) << Problems();
    ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f));

    std::vector<int> visited;
    int errorScreens = 0;
    int choiceScreens = 0;
    for (int step = 0; step < 40 && Scene() && !Scene()->ShowingResult(); ++step)
    {
        // The old style drops a forward while the task's reward sequence runs, as the child's
        // tap would be; the child taps once it has ended.
        Play([] { return !Navigation() || !Navigation()->IsRewardSequenceSet(); }, 30.0f);
        // The old style's way to the result screen starts with its overlay while the last task
        // still shows as running: a step ends on another task or the result screen.
        const int from = lesson->currentTaskIdx;
        Navigation()->GoForward(false);
        ASSERT_TRUE(Play(
            [&]
            {
                return !Scene() || (RunningTask() && lesson->currentTaskIdx != from) ||
                       (Scene()->ShowingResult() && Settled());
            },
            150.0f))
            << "step " << step << " index " << lesson->currentTaskIdx << " " << State() << Problems();
        ASSERT_TRUE(Scene()) << "the lesson was left at step " << step << ": " << Problems();
        TaskScript* screen = RunningTask();
        if (!screen) break;
        visited.push_back(lesson->currentTaskIdx);
        if (dynamic_cast<TaskErrorScript*>(screen)) ++errorScreens;
        // The pointing hand plays the task through, tapping for real as in the automatic test;
        // an error screen has nothing to play.
        Settings::SetAutoTest(true);
        screen->StartAutoTestByHelper();
        const engine::Handle<TaskScript> played(screen);
        Play(
            [&]
            {
                const TaskScript* shown = played.Get();
                return !shown || shown->currStatus == TaskResult::Status::Done || shown->isCorrectAllAnswers;
            },
            60.0f);
        Settings::SetAutoTest(false);
        if (played.Get() && played.Get()->GetObject().Name() == "TaskChooseAnswers")
        {
            ++choiceScreens;
            EXPECT_TRUE(played.Get()->isCorrectAllAnswers) << "the hand chose the right answer";
        }
    }
    ASSERT_TRUE(Scene()) << Problems();
    ASSERT_TRUE(Play([] { return Scene()->ShowingResult() && Settled(); }, 30.0f));
    EXPECT_GE(visited.size(), 5u) << "every relevant task was shown";
    EXPECT_EQ(choiceScreens, 2) << "the choose-answers tasks (default and sort) opened their own screens";

    const LessonResult* result = LessonResult::currentLessonResult.get();
    ASSERT_TRUE(result);
    int done = 0;
    for (const auto& task : result->taskResults)
        if (task && task->IsDone()) ++done;
    const int totalAfter = Scores::currLangScores->CurrentLangTotalScore();
    const int score = result->score;
    EXPECT_EQ(done + errorScreens, static_cast<int>(visited.size()))
        << "each task was played through by the hand, or was an error screen";
    EXPECT_TRUE(std::filesystem::exists(DataFile(LessonResult::GetLessonFilePath(101))))
        << LessonResult::GetLessonFilePath(101);
    EXPECT_EQ(totalAfter - totalBefore, score) << "each done task's stars joined the total once";

    // Leave for home and start the app again.
    LessonScene::DestroyInstance(true);
    driver.Step();
    const std::filesystem::path file = DataFile(LessonResult::GetLessonFilePath(101));
    ASSERT_TRUE(std::filesystem::exists(file)) << "written when the lesson was left";
    // A new process: a new root component, an empty catalogue and no results in memory.
    driver.world.Destroy(main->GetObject());
    driver.Step();
    log.Clear();
    Lesson::Clear();
    LessonResult::Clear();
    main = &driver.world.CreateObject("Main").AddComponent<Main>();
    PelluviaController::mainScript = main;
    StorageWiring::Connect(main->GetObject());
    AppWiring::Connect(main->GetObject());
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(LessonResult::currentLessonResult || LessonResult::ReadFromLocalByLesson(101))
        << LessonResult::GetLessonFilePath(101) << " exists "
        << std::filesystem::exists(DataFile(LessonResult::GetLessonFilePath(101))) << Problems();
    int doneAgain = 0;
    for (const auto& task : LessonResult::currentLessonResult->taskResults)
        if (task && task->IsDone()) ++doneAgain;
    EXPECT_EQ(doneAgain, done);
    EXPECT_EQ(LessonResult::currentLessonResult->score, score);
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalScore(), totalAfter) << "the stars are kept";
}

INSTANTIATE_TEST_SUITE_P(ByStyle, LessonPlayEndToEndTest, ::testing::ValuesIn(styleCases),
                         [](const ::testing::TestParamInfo<StyleCase>& row) { return row.param.name; });

} // namespace
} // namespace pelluvia::test
