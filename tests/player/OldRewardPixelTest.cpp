#include "tests/player/RewardPixelFixture.h"

#include "player/LessonScoreStars.h"
#include "player/NaviPanel.h"
#include "player/Navigationbar.h"
#include "player/RewardPanel.h"
#include "tasks/reading/InlineSkeleton.h"
#include "tests/support/app/PixelShot.h"

#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The old navigation style's reward as the child sees it: over the task, the old bar at the
// bottom.
class OldRewardPixelTest : public RewardPixelShotTest
{
protected:
    void TearDown() override
    {
        NaviPanel::DestroyInstance();
        Navigationbar::DestroyInstance();
        RewardPixelShotTest::TearDown();
    }

    ProbeTaskScript& TaskWithBar()
    {
        ProbeTaskScript& probe = StartProbe();
        Backdrop(probe);
        Navigationbar* bar = Navigationbar::Instance();
        EXPECT_NE(bar, nullptr);
        bar->CreateObj(lesson, &lessonScene->GetObject(),
                       {0.0f, -PelluviaController::ScreenHeight, PelluviaController::naviBarPosZ});
        PelluviaController::_NavigationBar = *bar;
        bar->SetTaskMode();
        bar->EnableFwdBackButtons();
        bar->ShowPanel(0.0f);
        // The real pull-down panel, which the old style's sequence always brings in.
        driver.world.DestroyImmediate(naviPanel->GetObject());
        naviPanel = nullptr;
        NaviPanel::Connect(runner->GetObject());
        return probe;
    }
};

// The done button on an all-correct task: the glad character slides down from the top on its
// dimmed panel, the pull-down panel with the lesson's task stars comes up, the task waits under
// the overlay.
TEST_F(OldRewardPixelTest, TheRewardPanelSlidesDownOverTheTask)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, false)) GTEST_SKIP() << shot.SkipReason();
    ProbeTaskScript& probe = TaskWithBar();
    probe.isCorrectAllAnswers = true;
    probe.currStatus = TaskResult::Status::Done;
    StartSequence(ShowDoneMode::DoneButtonClick, &probe);
    shot.Steps(45);
    ASSERT_TRUE(RewardPanel::IsInstance());
    RewardPanel* panel = RewardPanel::Instance();
    EXPECT_TRUE(panel->IsShowScore());
    EXPECT_GT(panel->GetObject().Position().y, 0.0f) << "the panel hangs from the top edge";
    EXPECT_FALSE(shot.Save("player-old-reward").empty());

    // The character stands above the pull-down panel and its star row, its head on the screen.
    engine::Object* figure = panel->RewardObj() ? panel->RewardObj()->FindChild("RewardCharacter") : nullptr;
    ASSERT_NE(figure, nullptr);
    const auto* skeleton = figure->GetComponentInChildren<InlineSkeleton>();
    ASSERT_NE(skeleton, nullptr) << "the character is the animated skeleton";
    const engine::Aabb bounds = skeleton->MeshBounds();
    const float unit = skeleton->GetObject().LossyScale().y;
    const float figureY = skeleton->GetObject().Position().y;
    const float middle = figureY + bounds.Center().y * unit;
    ASSERT_TRUE(NaviPanel::IsInstance());
    NaviPanel* pullDown = NaviPanel::Instance();
    const float panelTop = pullDown->GetObject().Position().y + 0.5f * pullDown->Size().y;
    EXPECT_GT(middle, panelTop) << "the pull-down panel crosses the character";
    LessonScoreStars* stars = TransitionScreen::lessonScoreStars.Get();
    ASSERT_NE(stars, nullptr);
    EXPECT_GT(middle, stars->GetObject().Position().y + 0.055f * PelluviaController::ScreenHeight)
        << "the star row crosses the character";
    EXPECT_LE(figureY + bounds.max.y * unit, 0.5f * PelluviaController::ScreenHeight);
}

} // namespace
} // namespace pelluvia::test
