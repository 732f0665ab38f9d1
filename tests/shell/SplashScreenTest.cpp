#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "shell/AppTemplates.h"
#include "shell/LoadingProgress.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"

#include <memory>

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

// The splash is only drawn: once drawn, its picture's pixels stay on the device alone, whether it
// was decoded ahead or at a later show, and the corners still show it.
TEST_F(SplashScreenTest, TheSplashPictureKeepsItsPixelsOnTheDeviceOnceDrawn)
{
    LoadingProgress::DecodeSplashAhead(shot.World());
    LoadingProgress& splash = LoadingProgress::Instance();
    shot.Steps(1);
    const Color32 empty = shot.At({-600.0f, 340.0f});
    for (const char* show : {"decoded ahead", "decoded again after a hide"})
    {
        SCOPED_TRACE(show);
        splash.Show(false, false, AppConfig::loadingIndicatorPosY);
        shot.Steps(2);
        ASSERT_TRUE(splash.Background());
        const auto* renderer = splash.Background()->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
        const std::shared_ptr<engine::Texture> picture = renderer->material->mainTexture;
        EXPECT_NE(shot.At({-600.0f, 340.0f}), empty) << "the picture reaches the corners";
        EXPECT_FALSE(picture->HoldsPixels()) << "the device holds them once drawn";
        shot.Steps(1);
        EXPECT_NE(shot.At({600.0f, -340.0f}), empty) << "drawn again from the device copy";
        EXPECT_FALSE(picture->HoldsPixels());
        splash.Hide();
        shot.Steps(1);
    }
}

} // namespace
} // namespace pelluvia
