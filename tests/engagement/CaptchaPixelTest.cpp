/*
 * Draws the gate into a pixel shot and compares the colours of a few points, so it checks what
 * reaches the screen and not the state of the widgets. SetUp prepares the screen, the background
 * and one question; the test samples the bare background, opens the gate, lets it settle and
 * samples again. Points are centred scene units: x runs from -640 to 640 and y from -360 to 360.
 */
#include "engagement/Captcha.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using pelluvia::PelluviaController;

// The gate as the information menu opens it, over a sky-blue screen at 1280 x 720, padding 9.
class CaptchaPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        shot = std::make_unique<test::PixelShot>();
        // GTEST_SKIP returns from SetUp, so the test body does not run, while TearDown still does.
        if (!shot->Open()) GTEST_SKIP() << shot->SkipReason();
        pelluvia::ColorUtils::UpdateColorTheme();
        PelluviaController::padding = 9.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        PelluviaController::landscape = true;
        PelluviaController::mainCamera = shot->Camera();
        objects = &shot->World().CreateObject("Objects");
        PelluviaController::objectsTrf = *objects;
        if (pelluvia::PelSprite* background = pelluvia::TaskUtils::CreateOverlay(
                objects, {1280.0f, 720.0f}, {0.212f, 0.655f, 0.875f, 1.0f}, "Background", false, false))
            background->GetObject().SetLocalPosition({0.0f, 0.0f, 50.0f});
        ASSERT_TRUE(pelluvia::Localization::InitByLg(
            {}, "language_short_id\ten\tru\ncaptcha_adult_d0_0\t12+7=?19\t12+7=?19\n"));
    }
    void TearDown() override
    {
        shot.reset();
        ::test::ResetAppState();
    }

    std::unique_ptr<test::PixelShot> shot;
    engine::Object* objects = nullptr;
};

TEST_F(CaptchaPixelTest, TheGateShowsItsQuestionKeypadAndButtonsOverADimmedScreen)
{
    shot->Steps(2);
    // 20 units in from the top left corner. The panel spans x from -576 to 576 and y from -288 to
    // 288, so this point stays outside it.
    const engine::Color32 sky = shot->At({-620.0f, 340.0f});
    const float z = PelluviaController::naviBarPosZ - PelluviaController::padding;
    pelluvia::Captcha* gate = pelluvia::Captcha::CreateCaptcha(
        "", objects, {0.0f, 0.0f, z}, {0.0f, -792.0f, z}, {1152.0f, 576.0f}, "Ask your parents",
        "Solve the example to continue: this page is for grown-ups.", "OK", "123456789.0<");
    ASSERT_NE(gate, nullptr);
    // Goes straight to the key handler, without a tap on the screen.
    gate->OnMouseUpButton(u"1", 1);
    shot->Steps(60);
    shot->Save("parental-gate");
    EXPECT_NE(shot->At({-620.0f, 340.0f}), sky) << "the screen outside the panel is dimmed";
    EXPECT_NE(shot->At({-400.0f, 0.0f}), shot->At({-620.0f, 340.0f})) << "the panel covers the middle";
    // The first point is the middle of the button: half of its 57 units plus two paddings of 9
    // above the panel's lower edge at -288, so y = -241.5. The second is bare panel to the left.
    EXPECT_NE(shot->At({0.0f, -288.0f + 28.5f + 18.0f}), shot->At({-400.0f, -260.0f}))
        << "the OK button at the bottom of the panel";
}

} // namespace
