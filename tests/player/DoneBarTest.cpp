/*
 * Drives the bar that slides in over the navigation bar, in a world whose time passes only as the
 * tests let it. SetUp gives the bar an owner object and hangs recorders on its two events; a test
 * then calls Show, Hide or a button's Click, lets time pass with Run and compares the recorded
 * answers, the bar's height and its state. Two states are kept apart: isShowing holds from the
 * request to the end of the slide-out, isShown comes only once the slide-in has finished. The bar
 * is a shared instance, so tests that change the screen's measures must destroy it and build it
 * again.
 */
#include "player/DoneBar.h"

#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The done bar of a drawing task, with its events recorded as the task would take them.
class DoneBarTest : public PlayerNaviTest
{
protected:
    void SetUp() override
    {
        PlayerNaviTest::SetUp();
        owner = &driver.world.CreateObject("DrawingTask");
        bar = DoneBar::Instance();
        ASSERT_NE(bar, nullptr);
        bar->SubscribeToDoneEvent(*owner, [this](bool isDone) { done.push_back(isDone); });
        bar->SubscribeToShownEvent(*owner, [this] { ++shown; });
    }

    void TearDown() override
    {
        // The bar goes while the base fixture still stands, and the next test's Instance() starts
        // without a bar left over from this one.
        DoneBar::DestroyGO();
        PlayerNaviTest::TearDown();
    }

    // Local, as HiddenPos and ShownPos are, so the three compare directly and tell how far a slide
    // has come.
    float Height() const { return bar->GetObject().LocalPosition().y; }

    engine::Object* owner = nullptr;
    DoneBar* bar = nullptr;
    std::vector<bool> done;
    int shown = 0;
};

TEST_F(DoneBarTest, IsBuiltBelowTheScreenOverTheNavigationBarsPlace)
{
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const float nb = PelluviaController::NaviBarHeight();
    // With a bar place of 57.6 and a padding of 9 (a window 720 high) h is 57.6 - 0.9 = 56.7.
    const float h = nb - 0.1f * p;
    const float z = PelluviaController::naviBarPosZ - p;
    EXPECT_EQ(bar->GetObject().Parent(), PelluviaController::objectsTrf.Get());
    // Hidden, the bar's top edge lies half a padding below the unsafe area: with the numbers above
    // and no unsafe area the centre is at -360 - 28.35 - 4.5 = -392.85 and the top at -364.5.
    EXPECT_FLOAT_EQ(bar->HiddenPos().y,
                    -0.5f * H - 0.5f * h - PelluviaController::unsafeAreaBotHeight - 0.5f * p);
    // Shown, its centre is the centre of the navigation bar's place: -360 + 28.8 = -331.2.
    EXPECT_FLOAT_EQ(bar->ShownPos().y, -0.5f * H + 0.5f * nb);
    EXPECT_FLOAT_EQ(bar->ShownPos().z, z);
    EXPECT_FLOAT_EQ(Height(), bar->HiddenPos().y);
    const auto* collider = bar->GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // Half a padding past the screen on either side.
    EXPECT_FLOAT_EQ(collider->size.x, W + p);
    EXPECT_FLOAT_EQ(collider->size.y, h);
    ASSERT_NE(bar->CancelButtonScrt(), nullptr);
    ASSERT_NE(bar->DoneButtonScrt(), nullptr);
    EXPECT_EQ(bar->CancelButtonScrt()->ButtonType(), ButtonTypes::Close);
    EXPECT_LT(bar->CancelButtonScrt()->GetObject().LocalPosition().x, 0.0f);
    EXPECT_GT(bar->DoneButtonScrt()->GetObject().LocalPosition().x, 0.0f);
    EXPECT_FALSE(DoneBar::isShowing());
    EXPECT_FALSE(bar->isShown());
}

// On a landscape window 720 units high the bar (0.08 of the height) is lower than its 64-unit
// buttons: shown over the navigation bar they keep within the bar, so nothing of them reaches
// out of the window's bottom edge; hidden, nothing of them peeks in above it.
TEST_F(DoneBarTest, ItsButtonsKeepWithinTheBarAndTheWindow)
{
    // A button is 64 high unless the bar is lower. At 720 the bar is 57.6 - 0.9 = 56.7, which the
    // buttons take; at 1280 it is 102.4 - 1.6 = 100.8, so they stay at 64.
    const struct Case
    {
        float width, height;
        float buttonHeight;
    } cases[] = {{1280.0f, 720.0f, 0.08f * 720.0f - 0.1f * 0.0125f * 720.0f}, {720.0f, 1280.0f, 64.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        // The measures are read while the bar is built, so the old one has to go before they
        // change. The member bar is of no use after this; the loop works with built.
        DoneBar::DestroyGO();
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::padding = 0.0125f * c.height;
        PelluviaController::unsafeAreaBotHeight = 0.0f;
        DoneBar* built = DoneBar::Instance();
        ASSERT_NE(built, nullptr);
        const float bottom = -0.5f * c.height;
        const engine::Object* strip = built->GetObject().FindChild("DoneBarOverlay");
        ASSERT_NE(strip, nullptr);
        EXPECT_FLOAT_EQ(strip->GetComponent<PelSprite>()->Size().y, PelluviaController::NaviBarHeight())
            << "the strip covers the navigation bar whole";
        for (ButtonS_UI* button : {built->CancelButtonScrt(), built->DoneButtonScrt()})
        {
            ASSERT_NE(button, nullptr);
            const float half = 0.5f * button->Size().y;
            EXPECT_NEAR(2.0f * half, c.buttonHeight, 1e-3f);
            // At 720 the lower edge is -331.2 - 28.35 = -359.55, just inside -360; at 1280 it is
            // -588.8 - 32 = -620.8, inside -640.
            EXPECT_GE(built->ShownPos().y - half, bottom - 1e-3f) << "shown: inside the window";
            EXPECT_LE(built->HiddenPos().y + half, bottom) << "hidden: below the window";
            // The outer edge: left for the cancel button, right for the done button. The absolute
            // value lets one check serve both, 640 - 9 = 631 on the wide window.
            const float edge =
                button->GetObject().LocalPosition().x +
                (button == built->CancelButtonScrt() ? -0.5f * button->Size().x : 0.5f * button->Size().x);
            EXPECT_NEAR(std::abs(edge), 0.5f * c.width - PelluviaController::padding, 1e-3f)
                << "a padding in from the window's side";
        }
    }
}

TEST_F(DoneBarTest, IsShowingFromTheRequestUntilItHasSlidOut)
{
    bar->Show(1.0f);
    EXPECT_TRUE(DoneBar::isShowing()) << "already during the delay";
    // The times bracket the slide: at 0.9 the delay of 1.0 still holds, at 1.4 the bar is on its
    // way, at 1.7 it has arrived.
    Run(0.9);
    EXPECT_FLOAT_EQ(Height(), bar->HiddenPos().y);
    // The event carries its answer back in the object raised, so the field is read after Raise.
    TaskScreenEvents::Scene asked;
    TaskScreenEvents::sceneAsked.Raise(asked);
    EXPECT_TRUE(asked.doneBarShowing) << "the task's hint timers see it";
    Run(0.5);
    EXPECT_FALSE(bar->isShown());
    EXPECT_EQ(shown, 0);
    Run(0.3);
    EXPECT_TRUE(bar->isShown());
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Height(), bar->ShownPos().y);

    bar->Hide();
    Run(0.3);
    EXPECT_TRUE(DoneBar::isShowing()) << "until the slide-out has finished";
    Run(0.4);
    EXPECT_FALSE(DoneBar::isShowing());
    EXPECT_FALSE(bar->isShown());
    EXPECT_FLOAT_EQ(Height(), bar->HiddenPos().y);
}

TEST_F(DoneBarTest, EachButtonAnswersOnceAndSlidesTheBarOut)
{
    struct Case
    {
        const char* name;
        bool question;
    };
    // Both rounds use the same bar, so the second also proves that it can be shown again after an
    // answer.
    for (const Case& c : {Case{"Question", true}, Case{"Close", false}})
    {
        SCOPED_TRACE(c.name);
        done.clear();
        bar->Show(0.0f);
        Run(0.7);
        ASSERT_TRUE(bar->isShown());
        (c.question ? bar->DoneButtonScrt() : bar->CancelButtonScrt())->Click();
        Run(0.7);
        EXPECT_EQ(done, std::vector<bool>{c.question});
        EXPECT_FALSE(DoneBar::isShowing());
        // Time for a late second answer to arrive, if the slide-out gave one.
        Run(0.6);
        EXPECT_EQ(done.size(), 1u);
    }
}

TEST_F(DoneBarTest, TheTaskDonePanelComingUpSlidesTheBarOut)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    bar->Show(0.0f);
    Run(0.7);
    ASSERT_TRUE(bar->isShown());
    // The hook is called directly; no panel is built here.
    probe.OnDonePanelShown();
    Run(0.7);
    EXPECT_FALSE(DoneBar::isShowing());
    EXPECT_FALSE(bar->isShown());
    EXPECT_FLOAT_EQ(Height(), bar->HiddenPos().y);
    EXPECT_TRUE(done.empty()) << "hiding is no answer";
}

TEST_F(DoneBarTest, DestroyGOTakesTheBarAtOnce)
{
    bar->Show(0.0f);
    // No frame has run since Show, so the request is still pending when the bar goes, and the
    // second run below must not bring the shown event.
    DoneBar::DestroyGO();
    EXPECT_FALSE(DoneBar::IsInstance());
    EXPECT_FALSE(DoneBar::isShowing());
    Run(1.0);
    EXPECT_EQ(shown, 0);
}

} // namespace
} // namespace pelluvia::test
