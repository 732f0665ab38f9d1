#include "tasks/framework/TaskScript.h"

#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/PelSprite.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class FrameworkPixelTest : public FrameworkTest
{
};

// The probe task's screen as the child sees it: its title bubble and work areas, the answer
// button, the half hidden top bar of the score counters, the hints panel slid up, the Bible text panel slid
// in and the pointing hand over the answer.
TEST_F(FrameworkPixelTest, TheProbeTaskScreen)
{
    // The shot brings the app's own main camera.
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::mainCamera = &shot.Camera();
    // The hint captions in words, not their keys.
    ::test::LoadSampleAppTexts();
    TaskScript::newDoneButtonStyle = true;
    ScorePanel::ResetForTests();
    ScorePanel::isTopBar = true;

    task->title = u"Which picture shows the lost sheep?";
    task->isBibleHintPanel = true;
    task->answerStarsCount = 3;
    HintsPanelView::HintProp text;
    text.name = HintsPanelView::HintButtonName::HelpText;
    text.score = 2;
    HintsPanelView::HintProp bible;
    bible.name = HintsPanelView::HintButtonName::BibleHint;
    HintsPanelView::HintProp letters;
    letters.name = HintsPanelView::HintButtonName::FirstLetter;
    letters.score = 3;
    letters.timer = 30;
    task->hintsProp = {text, bible, letters};

    // The counters exist before the task, as the home screen made them; the task screen puts
    // their top bar away half hidden.
    ASSERT_NE(StarScorePanel::Instance(), nullptr);
    ASSERT_NE(DiamondScorePanel::Instance(), nullptr);
    ProbeTaskScript& probe = AddProbe(-1.0f);
    driver.Step(frame);
    probe.LoadTaskAreas(
        [&](std::vector<Task::Area>&, engine::BoxCollider*)
        {
            probe.SetTask();
            probe.RunTask(true);
        });
    Run(0.2);
    ASSERT_TRUE(probe.IsLoaded());
    PelSprite* button = PelSprite::CreateSpriteFromTexture(
        "AnswerLook", &probe.answer->GetObject(), {160, 100}, "Textures/primitiv_9s_white", false, false,
        engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
    ASSERT_NE(button, nullptr);
    button->SetColor(engine::Color{0.35f, 0.6f, 0.95f, 1.0f});

    HintsPanelView* hints = HintsPanelView::Instance();
    ASSERT_NE(hints, nullptr);
    hints->CreatePanelObj(&probe.GetObject(), task->hintsProp, &probe, 24.0f);
    hints->ShowPanel(0.2f);
    probe.ShowBiblePanel(false);
    // The panels stop the hand as they come in: it is shown once they stand.
    shot.Steps(40);
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    const engine::Vec3 at = probe.answer->GetObject().Position();
    hand->Show(
        {at.x + HandHelper::Size().x / 2, at.y - HandHelper::Size().x / 2, PelluviaController::handPosZ},
        {0, 0, 0});
    shot.Steps(30);
    engine::Object* title = probe.GetObject().FindDeep("titleText");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->ActiveInHierarchy());
    EXPECT_NE(BibleHintPanel::Instance(), nullptr);
    EXPECT_EQ(hints->State(), DraggingHandler::StateOfShow::Shown);
    ASSERT_TRUE(BibleHintPanel::IsInstance());
    EXPECT_EQ(BibleHintPanel::Instance()->State(), DraggingHandler::StateOfShow::Shown);
    EXPECT_FALSE(hand->IsStopped());
    EXPECT_TRUE(InputS::IsSimulationMode());
    EXPECT_FALSE(shot.Save("framework-probe").empty());
    StarScorePanel::DestroyInstance();
    DiamondScorePanel::DestroyInstance();
    ScorePanel::ResetForTests();
}

} // namespace
} // namespace pelluvia::test
