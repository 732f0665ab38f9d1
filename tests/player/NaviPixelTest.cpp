#include "player/NaviBar.h"
#include "player/NaviPanel.h"

#include "tests/player/NaviPixelFixture.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class NaviPixelTest : public NaviPixelShotTest
{
protected:
    // A task of the fixture lesson as its screen stands: a white work area with its title and
    // an answer, under the bar of the new navigation.
    void BuildTaskScreen()
    {
        BuildWorkArea(u"Which picture shows the lost sheep?");
        engine::Object* objects = PelluviaController::oObjects.Get();
        PelSprite* answer =
            PelSprite::CreateSpriteFromTexture("Answer", objects, {260, 160}, "", false, false,
                                               engine::Vec4{0.0f}, 0.2f, engine::Anchor::MiddleCenter, false);
        ASSERT_NE(answer, nullptr);
        answer->SetColor(engine::Color(0.35f, 0.6f, 0.95f, 1.0f));
        answer->GetObject().SetLocalPosition({0, 40, 10});
    }
};

// The fixture lesson's first task with the bar of the new navigation shown in task mode, and
// then the pull-down task panel open above it with the lesson's thumbnail strip on it.
TEST_F(NaviPixelTest, TheBarAndTheOpenTaskPanel)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    SetResult(0, TaskResult::Status::Done);
    SetResult(1, TaskResult::Status::FullyViewed);
    lesson->currentTaskIdx = 1;
    BuildTaskScreen();

    NaviBar& bar = Bar();
    bar.SetTaskMode();
    bar.ShowPanel(0.5f);
    shot.Steps(60);
    const engine::Vec3 forward = bar.FwdButtonDefPos();
    EXPECT_LT(forward.y, -PelluviaController::ScreenHeight / 2 + PelluviaController::NaviBarHeight());
    shot.Save("player-navibar");

    NaviPanel* panel = NaviPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->InitPanelObj(&lessonScene->GetObject(), nullptr, {0, 0}, {0, 0, 0, 0});
    bar.OnClickAnyBtns(2);
    panel->ShowPanel(0.5f);
    panel->EnabledInput(true);
    shot.Steps(90);
    EXPECT_TRUE(panel->IsPanelShown());
    shot.Save("player-taskpanel");
}

} // namespace
} // namespace pelluvia::test
