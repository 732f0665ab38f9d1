/*
 * Renders whole characters through OpenGL on a virtual X display and judges the captured pixels.
 * The suite starts one display, and each test then builds its own world with a renderer and a
 * camera, or is skipped when the display or the GL context is not available. A test loads a
 * character from the resources folder, attaches it to an object, sets an animation and calls Frame
 * to step and capture. Captured frames are also saved as PNG files beside the test program.
 */
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/SourceDir.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// The size serves the window, the camera and the pixel coordinates sampled below, so changing it
// moves the points the tests look at.
constexpr int width = 480;
constexpr int height = 300;

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened yields an empty string,
// so the failure shows up later, in the decoder or reader.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A character drawn by scripts/make-skeletons.py: resources/Spine/<name>/skeleton*.
std::shared_ptr<const engine::SkeletonData> Character(const std::string& name)
{
    const auto folder = test::SourceDir() / "resources" / "Spine" / name;
    const std::string png = ReadFile(folder / "skeleton.png");
    // The decoder is given a view of the bytes in png, which therefore stays alive across the
    // call.
    auto page = engine::ImageCodec::Decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    if (!page) return nullptr;
    // The atlas finds its page texture by name, without the file extension, so the name has to be
    // set before Atlas::Read.
    page->name = "skeleton";
    std::string error;
    const auto atlas = engine::Atlas::Read(ReadFile(folder / "skeleton_atlas.txt"), {page}, &error);
    EXPECT_NE(atlas, nullptr) << name << ": " << error;
    if (!atlas) return nullptr;
    const auto data =
        engine::SkeletonJson::Read(ReadFile(folder / "skeleton_json.json"), atlas, 1.0f, &error);
    EXPECT_NE(data, nullptr) << name << ": " << error;
    return data;
}

class SkeletonPixelTest : public ::testing::Test
{
protected:
    // Runs once before the first test. A failed start is only recorded here, and SetUp turns it
    // into a skip for each test.
    static void SetUpTestSuite()
    {
        xvfb = std::make_unique<test::XvfbDisplay>();
        if (!xvfb->Start()) skipReason = "no X display could be started: " + xvfb->Error();
    }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies may
        // rely on renderer being set.
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        auto backend =
            engine::GlBackend::Create({width, height, "test", engine::WindowOptions::Mode::Hidden});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on " << xvfb->Display();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(backend));
        engine::Object& o = driver.world.CreateObject("Camera");
        o.SetLocalPosition({0, 0, -100});
        auto& camera = o.AddComponent<engine::Camera>();
        // Half the window height as the orthographic size makes one world unit one pixel: an
        // object at y = -140 stands 10 pixels above the bottom edge.
        camera.orthographicSize = height / 2.0f;
        camera.backgroundColor = {1.0f, 0.965f, 0.898f, 1.0f};
    }

    // The step also runs the world's animations, so a pose set by hand survives it only while
    // timeScale is 0.
    std::shared_ptr<engine::Texture> Frame()
    {
        driver.Step();
        return renderer->CaptureScreen();
    }

    static void Save(const engine::Texture& frame, const std::string& name)
    {
        // The path of the running program comes from Linux's /proc, so the output folder does not
        // depend on the working directory.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        const auto out = exe.parent_path() / "test-output" / (name + ".png");
        EXPECT_TRUE(engine::ImageCodec::SavePng(frame, out)) << out;
    }

    // Counts pixels whose red, green and blue differences add up to more than 60, which ignores
    // slight shading noise. Differences of 20, 20 and 20 do not count; 21, 20 and 20 do. Alpha is
    // not compared, and b must be at least as large as a.
    static int ChangedPixels(const engine::Texture& a, const engine::Texture& b)
    {
        int changed = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
            {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        return changed;
    }

    static inline std::unique_ptr<test::XvfbDisplay> xvfb;
    static inline std::string skipReason;
    test::FrameDriver driver;
    // Not owned: the system belongs to driver.world, which is new for each test.
    engine::Renderer* renderer = nullptr;
};

TEST_F(SkeletonPixelTest, TheGirlJumpsThroughThreeVisiblyDifferentPoses)
{
    const auto data = Character("girl");
    ASSERT_NE(data, nullptr);
    engine::Object& girl = driver.world.CreateObject("girl");
    girl.SetLocalPosition({0, -140, 0});
    auto& animation = girl.AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(animation.Initialize(data));
    const auto jump = animation.GetState()->SetAnimation(0, "1_jump", false);
    ASSERT_NE(jump, nullptr);
    animation.timeScale = 0.0f; // each moment is set by hand below
    std::vector<std::shared_ptr<engine::Texture>> shots;
    for (const float at : {0.0f, 0.15f, 0.5f})
    {
        // The time is written straight into the track, and an advance of zero then poses the
        // skeleton at that time.
        jump->trackTime = at;
        animation.Advance(0.0f);
        shots.push_back(Frame());
        ASSERT_NE(shots.back(), nullptr);
        Save(*shots.back(), "skeleton-girl-jump-" + std::to_string(static_cast<int>(at * 100)));
    }
    // Standing, crouching and in the air with the arms up: each moment differs from the others.
    EXPECT_GT(ChangedPixels(*shots[0], *shots[1]), 300);
    // The crouch changes far less of the picture than the leap, hence 300 above and 3000 here,
    // about 2% of the 144,000 pixels.
    EXPECT_GT(ChangedPixels(*shots[1], *shots[2]), 3000);
    EXPECT_GT(ChangedPixels(*shots[0], *shots[2]), 3000);
    // Her face (skin, right of the eyes, below the fringe) stands about 177 pixels above the
    // bottom edge, and 60 pixels higher in the air.
    const auto skin = [](engine::Color32 c)
    { return c.r > 220 && c.g > 170 && c.g < 220 && c.b > 130 && c.b < 180; };
    // Samples at x = 268. The same point must lose the skin colour in the air, and the point 60
    // pixels higher must gain it.
    EXPECT_TRUE(skin(shots[0]->GetPixel32(width / 2 + 28, 175)));
    EXPECT_FALSE(skin(shots[2]->GetPixel32(width / 2 + 28, 175)));
    EXPECT_TRUE(skin(shots[2]->GetPixel32(width / 2 + 28, 235)));
}

TEST_F(SkeletonPixelTest, EveryCharacterStandsInItsFirstAnimation)
{
    const char* names[] = {"kid", "box", "girl", "avatar", "lirra", "bodo", "shepherd", "sheep", "smiley"};
    engine::Object& row = driver.world.CreateObject("row");
    row.SetLocalScale({0.5f, 0.5f, 1.0f});
    int i = 0;
    for (const char* name : names)
    {
        const auto data = Character(name);
        ASSERT_NE(data, nullptr) << name;
        ASSERT_FALSE(data->animations.empty()) << name;
        engine::Object& o = driver.world.CreateObject(name, &row);
        // Five columns 200 units apart, halved by the row's scale to 100 pixels. The eighth name
        // (i = 7) gets column 2 of the lower row: local (0, -260), so (0, -130) in the world.
        o.SetLocalPosition({-400.0f + static_cast<float>(i % 5) * 200.0f, i < 5 ? 20.0f : -260.0f, 0});
        auto& animation = o.AddComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(animation.Initialize(data));
        animation.GetState()->SetAnimation(0, data->animations.front().name, true);
        ++i;
    }
    // Lets the looping animations run for some frames before the capture, so the picture shows
    // them in motion and not at their first key.
    driver.Steps(20);
    const auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    Save(*frame, "skeleton-characters");
}

} // namespace
