/*
 * Checks the timed blur on the main camera, the pixel filter behind it and the reading of a
 * picture file. The fixture registers a camera as PelluviaController::mainCamera, and
 * CameraEffects then drives a BlurEffect component on that camera while the test advances frames
 * by hand. The filter and the file reader are static functions, so their tests need neither the
 * fixture nor a running world.
 */
#include "shell/CameraEffects.h"

#include "shell/BlurEffect.h"
#include "shell/PostRender.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class CameraEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::Object& cameraObject = driver.world.CreateObject("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        // The camera is registered before CameraEffects is created and before the first frame
        // runs, so the effects find it from the start.
        PelluviaController::mainCamera = camera;
        effects = &driver.world.CreateObject("Effects").AddComponent<CameraEffects>();
        driver.Step(frame);
    }
    // The fixture's members are destroyed only after TearDown, so the app state is reset while the
    // driver's world and the camera in it still exist.
    void TearDown() override { ::test::ResetAppState(); }

    static constexpr double frame = 0.01;
    ::test::FrameDriver driver;
    engine::Camera* camera = nullptr;
    CameraEffects* effects = nullptr;
};

// DoBlur(2) steps every 0.1 s (a step ends on the first frame after its time): up to 10 and
// down to 0 in 21 steps, after which the blur is off.
TEST_F(CameraEffectsTest, TheBlurRampsUpAndDownInTwentyOneSteps)
{
    effects->DoBlur(2.0f);
    BlurEffect* blur = camera->GetObject().GetComponent<BlurEffect>();
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->Enabled());
    // Starts with the level before any step and then records changes only. The 21 entries are
    // therefore the initial 0 and 20 changes: level 10 is reached at about 1.0 s, 0 at about 2.0
    // s, and the step at about 2.1 s switches the blur off.
    std::vector<int> levels{blur->iterations};
    double now = 0.0;
    double firstStep = -1.0;
    // The 5 s limit ends the loop if the blur never switches off; the checks below then fail
    // instead of the test hanging.
    while (blur->Enabled() && now < 5.0)
    {
        driver.Step(frame);
        now += frame;
        if (blur->iterations != levels.back())
        {
            if (firstStep < 0.0) firstStep = now;
            levels.push_back(blur->iterations);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_NEAR(firstStep, 0.1, 2.0 * frame);
    // 21 steps of 0.1 s, each at most one frame late.
    EXPECT_GE(now, 2.1 - 1e-6);
    // With frames of 0.01 s the upper bound is 2.1 + 0.21 = 2.31 s. The 1e-6 absorbs rounding from
    // adding up the frame times.
    EXPECT_LE(now, 2.1 + 21.0 * frame + 1e-6);
    EXPECT_FALSE(blur->Enabled());
}

// More iterations spread a bright dot further; none leaves the picture as it was.
TEST(BlurEffectTest, MoreIterationsBlurMore)
{
    const auto peakAfter = [](int iterations)
    {
        // With an odd size, pixel 20 is the exact centre, with 20 pixels on each side for the
        // light to spread into.
        engine::Texture picture(41, 41);
        picture.SetPixel32(20, 20, {255, 255, 255, 255});
        BlurEffect::Apply(picture, iterations);
        return static_cast<int>(picture.GetPixel32(20, 20).r);
    };
    EXPECT_EQ(peakAfter(0), 255);
    const int one = peakAfter(1);
    const int five = peakAfter(5);
    EXPECT_LT(one, 255);
    EXPECT_GT(one, 0);
    EXPECT_LT(five, one);
    engine::Texture flat(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            flat.SetPixel32(x, y, {90, 120, 200, 255});
    // An even colour must survive ten passes unchanged, also in the corner (0, 0), so the filter
    // may neither darken at the borders nor drift through rounding.
    BlurEffect::Apply(flat, 10);
    EXPECT_EQ(flat.GetPixel32(0, 0), (engine::Color32{90, 120, 200, 255}));
    EXPECT_EQ(flat.GetPixel32(15, 9), (engine::Color32{90, 120, 200, 255}));
}

TEST(PostRenderTest, ReadBytesGivesTheFileOrNone)
{
    const engine::ScopedTempFolder folder("pelluvia-postrender");
    EXPECT_FALSE(PostRender::ReadBytes((folder / "missing.jpg").string()).has_value());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(folder / "shot.jpg", std::ios::binary) << "abc";
    const auto bytes = PostRender::ReadBytes((folder / "shot.jpg").string());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 3u);
}

} // namespace
} // namespace pelluvia
