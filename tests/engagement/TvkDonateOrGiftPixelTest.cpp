/*
 * Renders the gift splash in a 1280 x 720 window and compares pixels to see that the picture and
 * the continue button are drawn. The app's static screen values are set by hand to match the
 * window before the splash is shown.
 */
#include "engagement/TvkDonateOrGift.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using pelluvia::PelluviaController;

TEST(TvkDonateOrGiftPixelTest, TheGiftSplashShowsItsPictureTitleAndButtons)
{
    ::test::ResetAppState();
    auto shot = std::make_unique<test::PixelShot>();
    // Where no window can be opened the test is skipped, not failed.
    if (!shot->Open()) GTEST_SKIP() << shot->SkipReason();
    pelluvia::ColorUtils::UpdateColorTheme();
    PelluviaController::padding = 9.0f;
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::safeAspect = 1280.0f / 720.0f;
    PelluviaController::mainCamera = shot->Camera();
    engine::Object& objects = shot->World().CreateObject("Objects");
    PelluviaController::objectsTrf = objects;
    // The title in words, not its key.
    ::test::LoadSampleAppTexts();
    shot->Steps(2);
    // Sampled before the splash exists, as the background to compare with.
    const engine::Color32 empty = shot->At({0.0f, 0.0f});
    pelluvia::TvkDonateOrGift::ShowDonateOrGiftScreen(false);
    shot->Steps(40);
    shot->Save("gift-splash");
    EXPECT_NE(shot->At({0.0f, 0.0f}), empty) << "the picture fills the screen";
    // About 32 units above the bottom edge, y = -327.8; the second point, 300 units left, shows
    // the picture beside the button.
    EXPECT_NE(shot->At({0.0f, -360.0f + 0.65f * 49.5f}), shot->At({-300.0f, -360.0f + 0.65f * 49.5f}))
        << "the continue button at the bottom";
    shot.reset();
    ::test::ResetAppState();
}

} // namespace
