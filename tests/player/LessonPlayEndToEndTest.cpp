#include "tests/player/AppLessonFixture.h"

#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "scores/Scores.h"
#include "storage/StorageWiring.h"

namespace pelluvia::test
{
namespace
{

// Lesson 101 of the sample content is played from its information screen through every task
// to its result screen, and its results and stars are found again after a restart.
using LessonPlayEndToEndTest = AppLessonTest;

TEST_F(LessonPlayEndToEndTest, Lesson101PlaysToItsResultsAndKeepsThemAfterARestart)
{
    ASSERT_TRUE(StartApp());
    std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson && lesson->IsDownloaded());
    lesson->SetCurrent("");
    const int totalBefore = Scores::currLangScores->CurrentLangTotalScore();

    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(Scene()) << Problems();
    ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f));

    std::vector<int> visited;
    int errorScreens = 0;
    for (int step = 0; step < 40 && Scene() && !Scene()->ShowingResult(); ++step)
    {
        Navigation()->GoForward(false);
        ASSERT_TRUE(
            Play([] { return !Scene() || RunningTask() || (Scene()->ShowingResult() && Settled()); }, 150.0f))
            << "step " << step << " index " << lesson->currentTaskIdx << " " << State() << Problems();
        ASSERT_TRUE(Scene()) << "the lesson was left at step " << step << ": " << Problems();
        TaskScript* screen = RunningTask();
        if (!screen) break;
        visited.push_back(lesson->currentTaskIdx);
        if (dynamic_cast<TaskErrorScript*>(screen)) ++errorScreens;
        // The pointing hand plays the task through; an error screen has nothing to play.
        screen->StartAutoTestByHelper();
        const engine::Handle<TaskScript> played(screen);
        Play(
            [&]
            {
                const TaskScript* shown = played.Get();
                return !shown || shown->currStatus == TaskResult::Status::Done || shown->isCorrectAllAnswers;
            },
            60.0f);
    }
    ASSERT_TRUE(Scene()) << Problems();
    ASSERT_TRUE(Play([] { return Scene()->ShowingResult() && Settled(); }, 30.0f));
    EXPECT_GE(visited.size(), 5u) << "every relevant task was shown";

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

} // namespace
} // namespace pelluvia::test
