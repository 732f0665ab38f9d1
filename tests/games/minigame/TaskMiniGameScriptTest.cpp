#include "games/minigame/TaskMiniGameScript.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskMiniGameResult.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The root component as the mini-game screen sees it: where the loading bar was asked to show.
class BarRoot final : public AppRoot
{
public:
    void ShowLoadingBar(bool, bool, float localPosY) override { shownAt.push_back(localPosY); }
    std::vector<float> shownAt;
};

// A mini-game task without a bundle for any platform: the start button loads and ends at once.
class TaskMiniGameScriptTest : public PointerTaskTest
{
protected:
    void SetUp() override
    {
        PointerTaskTest::SetUp();
        root = &driver.world.CreateObject("Root").AddComponent<BarRoot>();
        PelluviaController::mainScript = root;
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "mini_game", "data": {
            "title": "Play", "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}]},
            "additional_data": {"game_name": "lost_sheep"}})"));
    }

    BarRoot* root = nullptr;
};

TEST_F(TaskMiniGameScriptTest, TheLoadingBarShowsFivePaddingsLowerWhileTheGameLoads)
{
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    root->shownAt.clear();
    screen.LoadGame();
    Run(0.2);
    ASSERT_EQ(root->shownAt.size(), 1u);
    EXPECT_FLOAT_EQ(root->shownAt.front(), -5.0f * PelluviaController::padding);
    EXPECT_TRUE(screen.StartButton()->GetObject().ActiveSelf()) << "no bundle: the button is back at once";
}

TEST_F(TaskMiniGameScriptTest, ATaskDoneBeforeOpensDoneWithItsAnswerCorrect)
{
    auto stored = std::make_unique<TaskMiniGameResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::Done);
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    EXPECT_TRUE(IsDone(screen));
    EXPECT_TRUE(screen.IsAllCorrect());
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "reported as correct on opening";
}

TEST_F(TaskMiniGameScriptTest, TheDownloadsProgressReachesTheLoadingBarAsPercent)
{
    engine::Object& bar = driver.world.CreateObject("bar");
    std::vector<int> percents;
    GenericScene::loadingProgressSet.Subscribe(bar,
                                               [&percents](int percent) { percents.push_back(percent); });
    for (float progress : {0.0f, 0.5f, 1.0f})
        TaskMiniGameScript::OnSetProgress(progress);
    EXPECT_EQ(percents, (std::vector<int>{0, 50, 100}));
}

} // namespace
} // namespace pelluvia::test
