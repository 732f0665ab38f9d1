#include "tests/player/AppLessonFixture.h"

#include "app/AppCamera.h"
#include "app/AppRoot.h"
#include "content/tasks/Task.h"
#include "player/INaviBar.h"
#include "settings/Settings.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <functional>

namespace pelluvia::test
{
namespace
{

// Lesson 101 of the sample content with its stored document rewritten so that the reader
// refuses every task: the lesson still opens, shows an error screen in each refused task's
// place, and the child can leave for home.
class RefusedTasksLessonTest : public AppLessonTest, public ::testing::WithParamInterface<StyleCase>
{
protected:
    // Rewrites the lesson's stored document's task list through edit.
    void RewriteTasks(Lesson& lesson, const std::function<void(engine::Json& tasks)>& edit)
    {
        // The document is kept in memory, else in the data folder.
        const std::filesystem::path file = DataFile(lesson.jsonPath);
        const auto text =
            lesson.jsonString.empty() ? engine::FileSystem::ReadText(file) : std::optional(lesson.jsonString);
        ASSERT_TRUE(text) << file;
        auto document = engine::JsonUtil::Parse(*text);
        ASSERT_TRUE(document && (*document)["tasks"].is_array());
        edit((*document)["tasks"]);
        if (lesson.jsonString.empty())
            ASSERT_TRUE(engine::FileSystem::WriteText(file, engine::JsonUtil::Dump(*document)));
        else
            lesson.jsonString = engine::JsonUtil::Dump(*document);
    }

    // Keeps each task's id, points, tags and flow, and makes it unreadable.
    void RefuseEveryTask(Lesson& lesson)
    {
        int refused = 0;
        ASSERT_NO_FATAL_FAILURE(RewriteTasks(lesson,
                                             [&refused](engine::Json& tasks)
                                             {
                                                 for (engine::Json& task : tasks)
                                                 {
                                                     // Alternately a type with no model and a
                                                     // crossword without its word lists.
                                                     task["type"] =
                                                         refused % 2 == 0 ? "no_such_type" : "crossword";
                                                     task["data"] = engine::Json::object();
                                                     task.erase("additional_data");
                                                     ++refused;
                                                 }
                                             }));
        ASSERT_GT(refused, 2);
    }

    // Lesson 101 with only the given task, on its information screen.
    void OpenLessonOfOneTask(const engine::Json& only)
    {
        PelluviaController::SetNaviStyleForThisRun(GetParam().isNewNavi);
        AppCamera::Create(driver.world, driver.world.GetScreen().width, driver.world.GetScreen().height);
        ASSERT_TRUE(StartApp());
        opened = Lesson::GetLessonByNumber(101);
        ASSERT_TRUE(opened && opened->IsDownloaded());
        ASSERT_NO_FATAL_FAILURE(RewriteTasks(*opened, [&only](engine::Json& tasks) { tasks = {only}; }));
        opened->SetCurrent("");
        PelluviaController::LoadLesson(false);
        ASSERT_TRUE(Scene()) << Problems();
        ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f)) << State();
    }

    // Lesson 101, every task refused, on its information screen.
    void OpenRefusedLesson()
    {
        PelluviaController::SetNaviStyleForThisRun(GetParam().isNewNavi);
        AppCamera::Create(driver.world, driver.world.GetScreen().width, driver.world.GetScreen().height);
        ASSERT_TRUE(StartApp());
        opened = Lesson::GetLessonByNumber(101);
        ASSERT_TRUE(opened && opened->IsDownloaded());
        RefuseEveryTask(*opened);
        opened->SetCurrent("");

        PelluviaController::LoadLesson(false);
        ASSERT_TRUE(Scene()) << Problems();
        ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f)) << State();
    }

    // Lesson 101 whose last task quits while it builds (a drop view without answers), on its
    // information screen.
    void OpenLessonEndingInAFailingTask()
    {
        PelluviaController::SetNaviStyleForThisRun(GetParam().isNewNavi);
        AppCamera::Create(driver.world, driver.world.GetScreen().width, driver.world.GetScreen().height);
        ASSERT_TRUE(StartApp());
        opened = Lesson::GetLessonByNumber(101);
        ASSERT_TRUE(opened && opened->IsDownloaded());
        std::size_t count = 0;
        ASSERT_NO_FATAL_FAILURE(RewriteTasks(*opened,
                                             [&count](engine::Json& tasks)
                                             {
                                                 count = tasks.size();
                                                 if (count < 2) return;
                                                 engine::Json& last = tasks.back();
                                                 last["type"] = "choose_answers";
                                                 last["data"] =
                                                     engine::Json{{"title", "Drop with no answers"},
                                                                  {"view", "drop"},
                                                                  {"answers", engine::Json::array()}};
                                                 last.erase("additional_data");
                                             }));
        ASSERT_GT(count, 1u);
        opened->SetCurrent("");
        PelluviaController::LoadLesson(false);
        ASSERT_TRUE(Scene()) << Problems();
        ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f)) << State();
    }

    // Waits for the information screen's forward button, which must not be the rewind one, and taps it.
    void TapTheInformationScreensForwardButton()
    {
        INaviBar* bar = PelluviaController::_NavigationBar.Get();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(Play([bar] { return bar->IsFwdButtonEnabled(); }, 10.0f)) << State();
        ButtonS_UI* forward = bar->FwdButtonScrt();
        ASSERT_NE(forward, nullptr);
        EXPECT_NE(forward->ButtonType(), ButtonTypes::Rewind);

        forward->SetMouseUpAsButton();
    }

    std::shared_ptr<Lesson> opened;
};

TEST_P(RefusedTasksLessonTest, ALessonOfRefusedTasksShowsTheirErrorScreensAndLetsTheChildGoHome)
{
    ASSERT_NO_FATAL_FAILURE(OpenRefusedLesson());
    ASSERT_GT(opened->TaskCount(), 2);
    for (int i = 0; i < opened->TaskCount(); ++i)
        EXPECT_EQ(opened->GetTaskByIndex(i)->type, "error") << "task " << i;

    // Forward opens the first refused task's error screen, in its place.
    Navigation()->GoForward(false);
    ASSERT_TRUE(Play([] { return RunningTask() != nullptr; }, 30.0f)) << State() << Problems();
    EXPECT_TRUE(dynamic_cast<TaskErrorScript*>(RunningTask()));
    EXPECT_EQ(opened->currentTaskIdx, Navigation()->GetNextRelevantTask(0, false));

    Navigation()->GoHome();
    ASSERT_TRUE(Play([] { return AppRoot::LastActiveScene() == "HomeScene"; }, 30.0f)) << State();
}

// No task has a star, yet the information screen's forward button is there, not the next
// lesson's: the child's tap on it opens the first error screen of this lesson.
TEST_P(RefusedTasksLessonTest, TheInformationScreensForwardButtonOpensTheFirstErrorScreen)
{
    ASSERT_NO_FATAL_FAILURE(OpenRefusedLesson());
    ASSERT_NO_FATAL_FAILURE(TapTheInformationScreensForwardButton());
    ASSERT_TRUE(Play([] { return RunningTask() != nullptr; }, 30.0f)) << State() << Problems();
    EXPECT_TRUE(dynamic_cast<TaskErrorScript*>(RunningTask()));
    EXPECT_EQ(Scene()->lesson.get(), opened.get());
}

// An error screen shows its line until the load watchdog ends it with one dialog, which the
// log ties to the error task and its lesson.
TEST_P(RefusedTasksLessonTest, AnErrorScreenEndsWithOneDialogNamingItsTask)
{
    ASSERT_NO_FATAL_FAILURE(OpenRefusedLesson());
    log.Clear();
    Navigation()->GoForward(false);
    ASSERT_TRUE(Play([] { return RunningTask() != nullptr; }, 30.0f)) << State() << Problems();
    const Task* failed = RunningTask()->currentTask ? RunningTask()->currentTask : Task::CurrentTask();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(Play([] { return DialogM::isShown(); }, 30.0f)) << State();
    Play([] { return false; }, 2.0f);
    EXPECT_EQ(log.Containing("DialogM: ").size(), 1u);
    EXPECT_EQ(log.Containing("TaskScript loaded with errors!, taskId = " + std::to_string(failed->taskId) +
                             " lessonId = 101")
                  .size(),
              1u);
}

// The last task quits while it builds (a drop view without answers). After its error dialog
// the result screen shows; back from there starts building the failed task again, and home
// meanwhile leaves it unbuilt: no dialog of it stands over the home screen.
TEST_P(RefusedTasksLessonTest, LeavingALessonAfterAFailedTaskLeavesNoDialogAtHome)
{
    ASSERT_NO_FATAL_FAILURE(OpenLessonEndingInAFailingTask());
    log.Clear();
    Navigation()->GoToTask(opened->TaskCount() - 1, true, false, TransitionMode::None, true);
    ASSERT_TRUE(Play([] { return DialogM::isShown(); }, 30.0f)) << State() << Problems();
    EXPECT_EQ(log.Containing("QUIT - set status").size(), 1u);
    DialogM::ButtonPressed(0);
    ASSERT_TRUE(Play([] { return !DialogM::isShown() && Settled(); }, 30.0f)) << State();
    if (!Scene()->ShowingResult()) Navigation()->GoForward(false);
    ASSERT_TRUE(Play([] { return Scene()->ShowingResult() && Settled(); }, 30.0f)) << State();

    // Home while the way back to the failed task is under way.
    Navigation()->GoBack();
    driver.Step();
    Navigation()->GoHome();
    ASSERT_TRUE(Play([] { return AppRoot::LastActiveScene() == "HomeScene" && !LessonScene::Get(); }, 30.0f))
        << State();
    Play([] { return false; }, 15.0f);
    EXPECT_FALSE(DialogM::isShown()) << "a dialog of the left lesson over the home screen";
    EXPECT_EQ(log.Containing("QUIT - set status").size(), 1u) << "the failed task was built again";
}

// In the automatic test the result screen's hand taps the first undone task's star. A task that
// quit with its error dialog is one the test has left: the hand leaves it alone on the result
// screen instead of building it again, dialog and all.
TEST_P(RefusedTasksLessonTest, TheAutomaticTestsResultHandLeavesATaskThatQuit)
{
    ASSERT_NO_FATAL_FAILURE(OpenLessonEndingInAFailingTask());
    Settings::SetAutoTest(true);
    log.Clear();
    const Task* failing = opened->GetTaskByIndex(opened->TaskCount() - 1);
    ASSERT_NE(failing, nullptr);
    Navigation()->GoToTask(opened->TaskCount() - 1, true, false, TransitionMode::None, true);
    ASSERT_TRUE(Play([] { return DialogM::isShown(); }, 30.0f)) << State() << Problems();
    EXPECT_EQ(Scene()->notDoneTasksAutoTestList->count(failing->taskId), 1u);
    DialogM::ButtonPressed(0);
    ASSERT_TRUE(Play([] { return !DialogM::isShown() && Settled(); }, 30.0f)) << State();
    if (!Scene()->ShowingResult()) Navigation()->GoForward(false);
    ASSERT_TRUE(Play([] { return Scene()->ShowingResult() && Settled(); }, 30.0f)) << State();
    Play([] { return DialogM::isShown(); }, 15.0f);
    Settings::SetAutoTest(false);
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(log.Containing("QUIT - set status").size(), 1u) << "the failed task was built again";
}

// A lesson whose one task gives no star (a slide of 0 points, a drawing page): the information
// screen's forward button opens that task, not the next lesson, and forward from the task ends
// on this lesson's result screen.
class LoneTaskLessonTest : public RefusedTasksLessonTest
{
protected:
    void PlayTheOnlyTask(const engine::Json& only)
    {
        ASSERT_NO_FATAL_FAILURE(OpenLessonOfOneTask(only));
        ASSERT_EQ(opened->TaskCount(), 1);
        ASSERT_NO_FATAL_FAILURE(TapTheInformationScreensForwardButton());
        ASSERT_TRUE(Play([] { return Scene() && !Scene()->ShowingLessonInfo() && Settled(); }, 30.0f))
            << State() << Problems();
        ASSERT_EQ(Scene()->lesson.get(), opened.get()) << "another lesson opened";
        EXPECT_TRUE(Scene()->ShowingTask());
        EXPECT_EQ(opened->currentTaskIdx, 0);

        Navigation()->GoForward(false);
        ASSERT_TRUE(Play([] { return Scene() && Scene()->ShowingResult() && Settled(); }, 30.0f)) << State();
        EXPECT_EQ(Scene()->lesson.get(), opened.get());
    }
};

TEST_P(LoneTaskLessonTest, ASlideOfNoPointsIsShown)
{
    PlayTheOnlyTask({{"id", 1},
                     {"type", "slideshow"},
                     {"points", 0},
                     {"data", {{"title", "The only task"}, {"slides", {{{"text", "God made the sun."}}}}}}});
}

TEST_P(LoneTaskLessonTest, ADrawingPageIsShown)
{
    PlayTheOnlyTask(
        {{"id", 1}, {"type", "draw_image"}, {"points", 2}, {"data", {{"title", "Draw the ark"}}}});
}

INSTANTIATE_TEST_SUITE_P(ByStyle, LoneTaskLessonTest, ::testing::ValuesIn(styleCases),
                         [](const ::testing::TestParamInfo<StyleCase>& row) { return row.param.name; });

INSTANTIATE_TEST_SUITE_P(ByStyle, RefusedTasksLessonTest, ::testing::ValuesIn(styleCases),
                         [](const ::testing::TestParamInfo<StyleCase>& row) { return row.param.name; });

} // namespace
} // namespace pelluvia::test
