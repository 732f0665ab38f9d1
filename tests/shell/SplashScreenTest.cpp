#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "shell/AppTemplates.h"
#include "shell/LoadingProgress.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using engine::Color32;

// The start-up splash as the app draws it at the design size: the splash picture over the
// whole screen and the bar at 60 %.
class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
        AppTemplates::Register(shot.World().GetOrAddSystem<engine::Templates>());
    }
    void TearDown() override { ::test::ResetAppState(); }

    ::test::PixelShot shot;
};

TEST_F(SplashScreenTest, TheSplashCoversTheScreenWithTheBarBelowTheMiddle)
{
    shot.Steps(1);
    const Color32 background = shot.At({-600.0f, 340.0f});
    LoadingProgress& splash = LoadingProgress::Instance();
    splash.Show(false, false, AppConfig::loadingIndicatorPosY);
    splash.SetProgress(60.0f);
    shot.Steps(3);
    shot.Save("shell-splash");

    ASSERT_TRUE(splash.Background());
    EXPECT_NE(shot.At({-600.0f, 340.0f}), background) << "the picture reaches the corners";
    EXPECT_NE(shot.At({600.0f, -340.0f}), background);
    // The bar: filled on its left part, not on its right end.
    const float y = splash.IndPosY();
    const float width = 720.0f * 0.42f;
    EXPECT_NE(shot.At({-width * 0.3f, y}), shot.At({width * 0.45f, y}));
}

// The picture decoded ahead (as at start-up) serves the first show; the next show decodes it again.
TEST_F(SplashScreenTest, AHiddenSplashFreesItsPictureAndTheNextShowBringsItBack)
{
    LoadingProgress::DecodeSplashAhead(shot.World());
    LoadingProgress& splash = LoadingProgress::Instance();
    shot.Steps(1);
    const Color32 empty = shot.At({-600.0f, 340.0f});
    splash.Show(false, false, AppConfig::loadingIndicatorPosY);
    shot.Steps(1);
    ASSERT_TRUE(splash.Background());
    EXPECT_NE(shot.At({-600.0f, 340.0f}), empty) << "the picture decoded ahead is shown";
    const engine::Handle<engine::Object> shown(splash.Background());

    splash.Hide();
    shot.Steps(1);
    EXPECT_FALSE(splash.Background());
    EXPECT_FALSE(shown.Get()) << "the picture's object is gone with the hidden bar";

    const Color32 uncovered = shot.At({-600.0f, 340.0f});
    splash.Show(false, false, AppConfig::loadingIndicatorPosY);
    shot.Steps(3);
    ASSERT_TRUE(splash.Background());
    EXPECT_NE(shot.At({-600.0f, 340.0f}), uncovered) << "the picture covers the screen again";
}

} // namespace
} // namespace pelluvia
