#include "games/minigame/TaskMiniGameScript.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskMiniGameResult.h"
#include "games/minigame/MCtrl.h"
#include "player/LessonScene.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/text/IPelText.h"
#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"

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

// The task left while its game runs (the forward button of a time limit) takes the game with it:
// its root and HUD are gone and the lesson screen is back for the next task.
TEST_F(TaskMiniGameScriptTest, LeavingTheTaskWhileItsGameRunsEndsTheGame)
{
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    engine::Object& sceneObject = driver.world.CreateObject("LessonScene");
    PelluviaController::_LessonScene = &sceneObject.AddComponent<LessonScene>();
    engine::Object& game = driver.world.CreateObject("MiniGameRoot");
    driver.world.CreateObject("HUD", &game);
    Korvel2d::MCtrl::state.miniGameObj = &game;
    sceneObject.SetActive(false);
    driver.world.Destroy(screen.GetObject());
    driver.Step(frame);
    EXPECT_EQ(driver.world.Find("MiniGameRoot"), nullptr);
    EXPECT_EQ(driver.world.Find("HUD"), nullptr);
    EXPECT_EQ(Korvel2d::MCtrl::state.miniGameObj.Get(), nullptr);
    EXPECT_TRUE(sceneObject.ActiveSelf()) << "the lesson screen is back";
    PelluviaController::_LessonScene = nullptr;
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

// The description stands on the lesson's picture, whatever colours that holds: without an
// effect of the lesson's own it keeps a rim of its own that it reads on; with one, the lesson's.
TEST_F(TaskMiniGameScriptTest, TheDescriptionReadsOnItsOwnRimOrTheLessonsShadow)
{
    struct Case
    {
        const char* areas;
        bool outlined;
    };
    const Case cases[] = {
        {R"([{"name": "work", "height": 30}, {"name": "work2", "height": 50}])", true},
        {R"([{"name": "work", "height": 30, "items_font_color": "#FFFFFF"}, {"name": "work2", "height": 50}])",
         true},
        {R"([{"name": "work", "height": 30, "items_font_effect": "shadow", "items_font_effect_color": "#C8E6C9"},
             {"name": "work2", "height": 50}])",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.areas);
        ASSERT_NO_FATAL_FAILURE(
            UseTask(std::string(R"({"id": 1, "type": "mini_game", "data": {"title": "Play",
            "files": [{"type": "text", "key": "game_text", "text": "Run over the hills."}], "areas": )") +
                    c.areas + R"(}, "additional_data": {"game_name": "lost_sheep"}})"));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        engine::Object* description = driver.world.Find("descripText");
        ASSERT_NE(description, nullptr);
        const auto* text = description->GetComponent<IPelText>();
        const auto* drawn = description->GetComponent<engine::Text>();
        ASSERT_TRUE(text && drawn);
        EXPECT_EQ(drawn->settings.outline.enabled, c.outlined);
        EXPECT_EQ(drawn->settings.shadow.enabled, !c.outlined);
        const engine::Color rim = c.outlined ? drawn->settings.outline.color : drawn->settings.shadow.color;
        if (c.outlined)
        {
            EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), rim), 4.5f);
        }
        Leave(screen);
    }
}

} // namespace
} // namespace pelluvia::test
