#include "FixtureScene.h"

#include "engine/core/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using engine::Color32;

// A picture that keeps its pixels on the device alone, drawn by Mesa's software renderer in a
// private Xvfb and read back from the screen.
class TextureOnDeviceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        xvfb = std::make_unique<test::XvfbDisplay>();
        if (!xvfb->Start()) skipReason = "no X display could be started: " + xvfb->Error();
    }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override
    {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        auto backend = engine::GlBackend::Create({test::FixtureScene::width, test::FixtureScene::height,
                                                  "test", engine::WindowOptions::Mode::Hidden});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on " << xvfb->Display();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(backend));
        engine::Object& camera = driver.world.CreateObject("Camera");
        camera.SetLocalPosition({0, 0, -100});
        auto& c = camera.AddComponent<engine::Camera>();
        c.orthographicSize = test::FixtureScene::height / 2.0f;
        c.backgroundColor = {0, 0, 0, 1};
    }

    // A 2 x 1 picture, red on the left and blue on the right, as its source makes it.
    static std::shared_ptr<engine::Texture> Picture(int& made)
    {
        ++made;
        auto picture = std::make_shared<engine::Texture>(2, 1);
        picture->filterMode = engine::FilterMode::Point;
        picture->SetPixel32(0, 0, red);
        picture->SetPixel32(1, 0, blue);
        picture->Apply();
        return picture;
    }

    // The left and right halves of the sprite on screen.
    std::pair<Color32, Color32> Shown()
    {
        driver.Step();
        const auto frame = renderer->CaptureScreen();
        if (!frame) return {};
        auto at = [&](float x)
        {
            const engine::Vec2 p = test::FixtureScene::Pixel(x, 0);
            return frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        return {at(-20), at(20)};
    }

    static constexpr Color32 red{255, 0, 0, 255};
    static constexpr Color32 blue{0, 0, 255, 255};
    static inline std::unique_ptr<test::XvfbDisplay> xvfb;
    static inline std::string skipReason;
    test::FrameDriver driver;
    engine::Renderer* renderer = nullptr;
};

TEST_F(TextureOnDeviceTest, APictureWhosePixelsWentStillDrawsAndALostDeviceCopyIsMadeAgain)
{
    int made = 0;
    auto texture = Picture(made);
    texture->ReleasePixelsOnUpload([&made] { return Picture(made); });
    engine::Object& o = driver.world.CreateObject("picture");
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.0f));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    sprite.size = {80, 20};

    const std::pair<Color32, Color32> expected{red, blue};
    EXPECT_EQ(Shown(), expected);
    EXPECT_FALSE(texture->HoldsPixels()) << "the device holds them";
    EXPECT_EQ(Shown(), expected) << "drawn again from the device copy alone";
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(made, 1);

    // The device copy is lost: the next draw makes it again from the source.
    texture->SetGpu(nullptr);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(texture->HoldsPixels());
}

} // namespace
