#include "FixtureScene.h"

#include "engine/core/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/XvfbDisplay.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using engine::Color32;

// Pixels under Mesa's software renderer in a private Xvfb: each test draws real frames and
// reads them back.
class GlBackendTest : public ::testing::Test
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
    }

    // A camera at one unit per pixel over a 320 x 240 screen.
    void AddCamera(engine::Color background)
    {
        engine::Object& o = driver.world.CreateObject("Camera");
        o.SetLocalPosition({0, 0, -100});
        auto& camera = o.AddComponent<engine::Camera>();
        camera.orthographicSize = test::FixtureScene::height / 2.0f;
        camera.backgroundColor = background;
    }

    engine::SpriteRenderer& Sprite(std::shared_ptr<engine::Texture> texture, engine::Vec2 size,
                                   engine::Vec3 at)
    {
        engine::Object& o = driver.world.CreateObject("sprite");
        o.SetLocalPosition(at);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite(engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 1.0f));
        s.drawMode = engine::SpriteDrawMode::Sliced;
        s.size = size;
        return s;
    }

    Color32 At(const engine::Texture& frame, float x, float y)
    {
        const engine::Vec2 p = test::FixtureScene::Pixel(x, y);
        return frame.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::shared_ptr<engine::Texture> Frame()
    {
        driver.Step();
        auto frame = renderer->CaptureScreen();
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    static inline std::unique_ptr<test::XvfbDisplay> xvfb;
    static inline std::string skipReason;
    test::FrameDriver driver;
    engine::Renderer* renderer = nullptr;
};

constexpr Color32 background{26, 26, 26, 255};
constexpr Color32 green{0, 255, 0, 255};
constexpr Color32 red{255, 0, 0, 255};
constexpr Color32 blue{0, 0, 255, 255};

// The largest difference of one colour channel between two frames of one size.
int WorstColourDifference(const engine::Texture& first, const engine::Texture& second)
{
    int worst = 0;
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x)
        {
            const Color32 a = first.GetPixel32(x, y), b = second.GetPixel32(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return worst;
}

// A picture that keeps its pixels on the device alone still draws, and a lost device copy is
// made again from its source.
TEST_F(GlBackendTest, APictureWhosePixelsWentStillDrawsAndALostDeviceCopyIsMadeAgain)
{
    AddCamera({0, 0, 0, 1});
    int made = 0;
    // A 2 x 1 picture, red on the left and blue on the right, as its source makes it.
    const engine::Texture::PixelSource source = [&made]
    {
        ++made;
        auto picture = std::make_shared<engine::Texture>(2, 1);
        picture->filterMode = engine::FilterMode::Point;
        picture->SetPixel32(0, 0, red);
        picture->SetPixel32(1, 0, blue);
        picture->Apply();
        return picture;
    };
    std::shared_ptr<engine::Texture> texture = source();
    texture->ReleasePixelsOnUpload(source);
    Sprite(texture, {80, 20}, {0, 0, 0});
    // The left and right halves of the sprite on screen.
    auto shown = [&]
    {
        const auto frame = Frame();
        return frame ? std::pair{At(*frame, -20, 0), At(*frame, 20, 0)} : std::pair<Color32, Color32>{};
    };

    const std::pair<Color32, Color32> expected{red, blue};
    EXPECT_EQ(shown(), expected);
    EXPECT_FALSE(texture->HoldsPixels()) << "the device holds them";
    EXPECT_EQ(shown(), expected) << "drawn again from the device copy alone";
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(made, 1);

    // The device copy is lost: the next draw makes it again from the source.
    texture->SetGpu(nullptr);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(texture->HoldsPixels());
}

TEST_F(GlBackendTest, FixtureSceneHidesMaskedRowsSortsTheBubbleAndShowsTheTileBack)
{
    test::FixtureScene scene(driver.world);
    const auto frame = Frame();
    ASSERT_NE(frame, nullptr);

    struct Sample
    {
        const char* what;
        float x, y;
        Color32 expected;
    };
    const Sample samples[] = {
        {"row and text wholly under the top mask", 0, 90, background},
        {"row text in the view", 0, 10, blue},
        {"text of a straddling row", 0, 50, blue},
        {"visible part of a straddling row", -50, 55, green},
        {"masked part of the same row", -50, 61, background},
        {"row in the view", -50, 10, green},
        {"bubble sorted above a nearer row", 60, 10, red},
        {"bubble outside the rows", 60, 28, red},
        {"row under the bottom mask", 0, -110, background},
        {"tile back, left half", -140, -40, {255, 255, 0, 255}},
        {"tile back, right half", -120, -40, {255, 0, 255, 255}},
    };
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(At(*frame, s.x, s.y), s.expected);
    }

    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto out = exe.parent_path() / "test-output" / "render_fixture.png";
    EXPECT_TRUE(engine::ImageCodec::SavePng(*frame, out)) << out;
}

TEST_F(GlBackendTest, TextureFormatsReachTheScreenInTheirByteOrder)
{
    AddCamera({0, 0, 0, 1});
    struct Case
    {
        engine::TextureFormat format;
        std::vector<std::uint8_t> bytes;
        Color32 expected;
    };
    const Case cases[] = {
        {engine::TextureFormat::RGBA32, {10, 20, 30, 255}, {10, 20, 30, 255}},
        {engine::TextureFormat::ARGB32, {255, 10, 20, 30}, {10, 20, 30, 255}},
        {engine::TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
        {engine::TextureFormat::Alpha8, {255}, {255, 255, 255, 255}},
    };
    float x = -120;
    std::vector<float> xs;
    for (const Case& c : cases)
    {
        auto texture = std::make_shared<engine::Texture>(1, 1, c.format);
        ASSERT_TRUE(texture->LoadRawData(c.bytes));
        texture->Apply();
        Sprite(texture, {20, 20}, {x, 0, 0});
        xs.push_back(x);
        x += 40;
    }
    const auto frame = Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(static_cast<int>(cases[i].format));
        EXPECT_EQ(At(*frame, xs[i], 0), cases[i].expected);
    }
}

TEST_F(GlBackendTest, AppliedDirtyRectangleIsUploadedAtTheNextFrame)
{
    AddCamera({0, 0, 0, 1});
    auto texture = std::make_shared<engine::Texture>(4, 1, engine::TextureFormat::ARGB32);
    texture->filterMode = engine::FilterMode::Point;
    texture->Fill({0, 0, 1, 1});
    texture->Apply();
    Sprite(texture, {80, 20}, {0, 0, 0}); // one texel per 20 pixels
    EXPECT_EQ(At(*Frame(), -30, 0), (Color32{0, 0, 255, 255}));

    std::vector<std::uint8_t> canvas(texture->RawData().begin(), texture->RawData().end());
    canvas[0] = 255, canvas[1] = 255, canvas[2] = 0, canvas[3] = 0;     // texel 0 red (a, r, g, b)
    canvas[4] = 255, canvas[5] = 255, canvas[6] = 255, canvas[7] = 255; // texel 1 white, outside the rect
    ASSERT_TRUE(texture->LoadRawData(canvas, {0, 0, 1, 1}));
    EXPECT_EQ(At(*Frame(), -30, 0), (Color32{0, 0, 255, 255})) << "not applied yet";
    texture->Apply();
    const auto frame = Frame();
    EXPECT_EQ(At(*frame, -30, 0), red);
    EXPECT_EQ(At(*frame, -10, 0), (Color32{0, 0, 255, 255}));
}

TEST_F(GlBackendTest, ShaderVariantsChangeWhatIsDrawn)
{
    AddCamera({0, 0, 0, 1});
    const auto white = engine::Texture::Solid(4, 4, {1, 1, 1, 1});
    auto& grey = Sprite(white, {40, 40}, {-100, 0, 0});
    grey.color = {1, 0, 0, 1};
    grey.material = engine::Material::Create("Greyscale");
    auto& fill = Sprite(white, {40, 40}, {0, 0, 0});
    fill.material = engine::Material::Create("RadialFill");
    fill.material->SetFloat("_FillAmount", 0.5f); // clockwise from the top: the right half
    auto& soft = Sprite(white, {40, 40}, {100, 0, 0});
    soft.material = engine::Material::Create("SoftMask");
    soft.material->SetVector("_AlphaUV", {0, 0, 0, 0});
    soft.material->SetVector("_Max", {0, 0, 0, 0});
    const auto frame = Frame();
    const Color32 g = At(*frame, -100, 0);
    EXPECT_EQ(g.r, g.g);
    EXPECT_NEAR(g.r, 76, 2); // 0.299 of full red
    EXPECT_EQ(At(*frame, 10, 10), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(At(*frame, -10, 10), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(At(*frame, 100, 0), (Color32{0, 0, 0, 255}));
}

// Opaque sprites are drawn without blending; what shows must be what blending would give,
// whatever makes a sprite less than opaque.
TEST_F(GlBackendTest, SpritesOverOthersShowAsBlendedWhetherOrNotTheyAreOpaque)
{
    struct Case
    {
        const char* what;
        engine::TextureFormat format;
        std::uint8_t alpha; // of every texel
        float tint;         // the sprite colour's alpha
        engine::BlendMode blend;
        bool clearedAfterUpload; // the texels turn clear after the first frame
        Color32 shows;
    };
    const Case cases[] = {
        {"opaque", engine::TextureFormat::RGBA32, 255, 1.0f, engine::BlendMode::Alpha, false, blue},
        {"opaque without alpha", engine::TextureFormat::RGB24, 255, 1.0f, engine::BlendMode::Alpha, false,
         blue},
        {"translucent texels",
         engine::TextureFormat::RGBA32,
         128,
         1.0f,
         engine::BlendMode::Alpha,
         false,
         {127, 0, 128, 255}},
        {"translucent tint",
         engine::TextureFormat::RGBA32,
         255,
         0.5f,
         engine::BlendMode::Alpha,
         false,
         {127, 0, 128, 255}},
        {"additive",
         engine::TextureFormat::RGBA32,
         255,
         1.0f,
         engine::BlendMode::Additive,
         false,
         {255, 0, 255, 255}},
        {"texels cleared after the upload", engine::TextureFormat::RGBA32, 255, 1.0f,
         engine::BlendMode::Alpha, true, red},
    };
    AddCamera({0, 0, 0, 1});
    Sprite(engine::Texture::Solid(4, 4, {1, 0, 0, 1}), {80, 80}, {0, 0, 10});
    for (const Case& c : cases)
    {
        // Texels of two blues: sampled, not drawn as one colour.
        auto texture = std::make_shared<engine::Texture>(40, 40, c.format);
        texture->filterMode = engine::FilterMode::Point;
        texture->Fill({0, 0, 1, c.alpha / 255.0f});
        texture->SetPixel32(39, 39, {0, 0, 254, c.alpha});
        texture->Apply();
        auto& top = Sprite(texture, {40, 40}, {0, 0, 0});
        top.drawMode = engine::SpriteDrawMode::Simple; // a sliced one leaves a clear middle out
        top.color = {1, 1, 1, c.tint};
        top.material = std::make_shared<engine::Material>();
        top.material->blend = c.blend;
        Frame();
        if (c.clearedAfterUpload)
        {
            texture->SetPixels32({0, 0, 40, 40}, std::vector<Color32>(1600, Color32{0, 0, 0, 0}));
            texture->Apply();
        }
        const Color32 seen = At(*Frame(), -10, 0);
        EXPECT_NEAR(seen.r, c.shows.r, 2) << c.what;
        EXPECT_NEAR(seen.g, c.shows.g, 2) << c.what;
        EXPECT_NEAR(seen.b, c.shows.b, 2) << c.what;
        top.GetObject().SetActive(false);
    }
}

TEST_F(GlBackendTest, SoftMaskKeepsItsMaskWhenItsTexturesReachTheDeviceInTheSameDraw)
{
    // Both textures are new: the draw uploads them, mask first. Uploading the sprite's texture
    // must not take the mask's place, or the sprite shows where the mask hides it.
    AddCamera({0, 0, 0, 1});
    auto& soft = Sprite(engine::Texture::Solid(4, 4, {1, 0, 0, 1}), {40, 40}, {0, 0, 0});
    soft.material = engine::Material::Create("SoftMask");
    soft.material->SetTexture("_MaskTex", engine::Texture::Solid(4, 4, {1, 1, 1, 0}));
    EXPECT_EQ(At(*Frame(), 0, 0), (Color32{0, 0, 0, 255})) << "the mask hides the whole sprite";
}

TEST_F(GlBackendTest, CameraDrawsIntoRenderTextureShownOnScreenAndReadBack)
{
    AddCamera({0, 0, 0, 1});
    auto target = std::make_shared<engine::RenderTexture>(16, 16);
    engine::Object& o = driver.world.CreateObject("OffscreenCamera");
    auto& camera = o.AddComponent<engine::Camera>();
    camera.backgroundColor = {0, 0, 1, 1};
    camera.cullingMask = 0; // draws nothing but its background
    o.AddComponent<engine::CameraTarget>().target = target;
    Sprite(target->ColorTexture(), {40, 40}, {0, 0, 0});
    EXPECT_EQ(At(*Frame(), 0, 0), (Color32{0, 0, 255, 255}));
    engine::Texture copy(16, 16);
    ASSERT_TRUE(renderer->ReadPixels(*target, copy, {0, 0, 16, 16}));
    EXPECT_EQ(copy.GetPixel32(8, 8), (Color32{0, 0, 255, 255}));
}
} // namespace

namespace
{

// Texts shown from their pictures look as drawn glyph by glyph: in the fixture's masked scroll
// view, turned, shadowed and outlined, half transparent, at fractions of a pixel and in a
// canvas, over sprites. Then a still frame is skipped and still reads back the same.
TEST_F(GlBackendTest, TextPicturesMatchTheGlyphsAndSkippedFramesReadTheSame)
{
    test::FixtureScene scene(driver.world);
    auto addText = [&](const char* utf8, engine::Vec3 at, float degrees, engine::Color color)
    {
        engine::Object& o = driver.world.CreateObject("text");
        o.SetLocalPosition(at);
        o.SetLocalEulerAngles({0, 0, degrees});
        auto& t = o.AddComponent<engine::Text>();
        t.SetText(utf8);
        t.settings.width = 140;
        t.settings.height = 30;
        t.settings.fontSize = 16;
        t.settings.color = color;
        return &t;
    };
    addText("Turned <b>bold</b> text", {90, -20, -2}, 25, {1, 1, 1, 1});
    engine::Text* effects = addText("Shadow and outline", {80, 60.37f, -2}, 0, {1, 0.8f, 0.2f, 1});
    effects->settings.shadow.enabled = true;
    effects->settings.outline.enabled = true;
    effects->settings.outline.color = {0, 0, 0, 0.7f};
    addText("Half see-through", {-60.5f, -45.25f, -2}, 0, {1, 1, 1, 0.5f});
    addText("In a canvas", {-100, 30, 1}, -10, {1, 0.5f, 0.5f, 1})
        ->GetObject()
        .AddComponent<engine::Canvas>()
        .overrideSorting = true;

    renderer->SetPictureCache(false);
    const auto glyphs = Frame();
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(renderer->Stats().pictures, 0);

    renderer->SetPictureCache(true);
    driver.Step(); // drawn glyph by glyph once more, then from pictures
    const auto pictures = Frame();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(renderer->Stats().pictures, 8) << "the fixture's four rows in view and the four texts";
    EXPECT_LE(WorstColourDifference(*glyphs, *pictures), 2)
        << "only the rounding of premultiplied colour may differ";

    driver.Steps(3);
    EXPECT_TRUE(renderer->Stats().skipped);
    const auto still = renderer->CaptureScreen();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->RawData().size(), pictures->RawData().size());
    EXPECT_TRUE(std::equal(still->RawData().begin(), still->RawData().end(), pictures->RawData().begin()))
        << "a skipped frame leaves the last one readable";

    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_TRUE(
        engine::ImageCodec::SavePng(*pictures, exe.parent_path() / "test-output" / "text_pictures.png"));
}

// A wide rim is each letter's outline grown by the rim's width: one even shade however far it
// reaches, with an outer edge the same distance from the letter all round a straight stem and a
// round bowl, at the screen's density and at a density above the largest glyph size (whose
// bitmaps are scaled, and the rim with them).
TEST_F(GlBackendTest, AWideRimIsOneEvenShadeAtItsWidthAllRoundTheLetters)
{
    struct Case
    {
        const char* what;
        float pixelsPerUnit; // 0: the camera's
    };
    const Case cases[] = {{"at the screen's density", 0.0f},
                          {"from glyphs of the largest size, scaled", 4.0f}};
    constexpr float rim = 10.0f;
    AddCamera({0, 0, 1, 1});
    engine::Object& o = driver.world.CreateObject("text");
    auto& t = o.AddComponent<engine::Text>();
    t.SetText("IO");
    t.settings.width = 300;
    t.settings.height = 230;
    t.settings.fontSize = 150;
    t.settings.alignment = engine::TextAlignment::MiddleCenter;
    t.settings.color = {1, 1, 1, 1};
    t.settings.outline.enabled = true;
    t.settings.outline.color = {0, 0, 0, 0.5f};
    t.settings.outline.distance = {rim, -rim};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        t.autoPixelsPerUnit = c.pixelsPerUnit <= 0.0f;
        if (!t.autoPixelsPerUnit) t.settings.pixelsPerUnit = c.pixelsPerUnit;
        const auto frame = Frame();
        ASSERT_NE(frame, nullptr);
        const int width = frame->Width();
        const int height = frame->Height();
        // White letters over a blue ground; the half-dark rim over blue leaves blue at 128.
        std::vector<engine::Vec2> letterEdge;
        for (int y = 1; y + 1 < height; ++y)
            for (int x = 1; x + 1 < width; ++x)
            {
                const auto letter = [&](int px, int py) { return frame->GetPixel32(px, py).r >= 128; };
                if (letter(x, y) &&
                    !(letter(x - 1, y) && letter(x + 1, y) && letter(x, y - 1) && letter(x, y + 1)))
                    letterEdge.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
        ASSERT_GT(letterEdge.size(), 300u);
        const auto fromLetter = [&](int x, int y)
        {
            float nearest = 1e9f;
            for (const engine::Vec2 e : letterEdge)
                nearest =
                    std::min(nearest, std::hypot(e.x - static_cast<float>(x), e.y - static_cast<float>(y)));
            return nearest;
        };
        float closest = 1e9f;
        float farthest = 0.0f;
        int uneven = 0;
        int band = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Color32 p = frame->GetPixel32(x, y);
                if (p.r >= 8) continue;
                const bool outerEdge = p.b >= 160 && p.b <= 224;
                if (!outerEdge && p.b > 224) continue;
                const float distance = fromLetter(x, y);
                if (outerEdge && distance > rim / 2.0f)
                {
                    closest = std::min(closest, distance);
                    farthest = std::max(farthest, distance);
                }
                if (distance >= 2.0f && distance <= rim - 2.0f)
                {
                    ++band;
                    if (std::abs(p.b - 128) > 8) ++uneven;
                }
            }
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        engine::ImageCodec::SavePng(*frame, exe.parent_path() / "test-output" /
                                                ("text_wide_rim_" + std::to_string(&c - cases) + ".png"));
        ASSERT_GT(band, 1000);
        EXPECT_EQ(uneven, 0) << "of " << band
                             << " pixels inside the rim, none darker where the letter's copies overlap";
        EXPECT_GE(closest, rim - 1.0f) << "the rim as wide as it is set";
        EXPECT_LE(farthest, rim + 1.5f) << "and no wider anywhere";
        EXPECT_LE(farthest - closest, 1.5f) << "its outer edge follows the letter without waves";
    }
}

// A sprite moving over the fixture scene redraws only where it was and is: each such frame
// reads the same as the whole screen drawn anew, and covers far fewer pixels.
TEST_F(GlBackendTest, AFrameRedrawsOnlyTheRegionThatChangedAndReadsAsAWholeRedraw)
{
    test::FixtureScene scene(driver.world);
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->Fill({1, 1, 1, 1});
    white->Apply();
    engine::SpriteRenderer& mover = Sprite(white, {16, 16}, {-40, 10, -3});
    mover.color = {1.0f, 0.5f, 0.0f, 1.0f};
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;

    struct Step
    {
        const char* what;
        engine::Vec3 to;
    };
    const Step steps[] = {
        {"over a row and its text", {0, 10, -3}},
        {"under the top mask", {0, 90, -3}},
        {"behind the bubble's canvas", {60, 10, -3}},
        {"back over the empty background", {-40, -90, -3}},
    };
    std::vector<std::shared_ptr<engine::Texture>> partial;
    driver.Steps(3);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        mover.GetObject().SetLocalPosition(step.to);
        partial.push_back(Frame());
        ASSERT_NE(partial.back(), nullptr);
        EXPECT_GT(renderer->Stats().redrawnPixels, 0);
        EXPECT_LT(renderer->Stats().redrawnPixels, whole / 4) << "only the sprite's two places are redrawn";
    }

    renderer->SetRedrawChangedRegion(false);
    mover.GetObject().SetLocalPosition({-40, 10, -3});
    driver.Step();
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].what);
        mover.GetObject().SetLocalPosition(steps[i].to);
        const auto full = Frame();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(renderer->Stats().redrawnPixels, whole);
        EXPECT_EQ(WorstColourDifference(*partial[i], *full), 0);
    }
}

// The same back end in a shown window, whose pixels are read from the X server: what a child
// sees, whichever way each frame reached the window.
class GlWindowTest : public GlBackendTest
{
protected:
    void SetUp() override
    {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        auto backend = engine::GlBackend::Create({test::FixtureScene::width, test::FixtureScene::height,
                                                  "test", engine::WindowOptions::Mode::Window});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 window on " << xvfb->Display();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(backend));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        library = SDL_LoadObject("libX11.so.6");
        if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !library)
            GTEST_SKIP() << "no X11 window to read";
        display = info.info.x11.display;
        xWindow = info.info.x11.window;
        getImage = reinterpret_cast<decltype(&XGetImage)>(SDL_LoadFunction(library, "XGetImage"));
        if (!getImage) GTEST_SKIP() << "no XGetImage";
    }
    void TearDown() override
    {
        if (library) SDL_UnloadObject(library);
    }

    // The window's pixel at a point of the fixture scene.
    Color32 Shown(float x, float y)
    {
        const engine::Vec2 p = test::FixtureScene::Pixel(x, y);
        XImage* image =
            getImage(display, xWindow, static_cast<int>(p.x),
                     test::FixtureScene::height - 1 - static_cast<int>(p.y), 1, 1, AllPlanes, ZPixmap);
        if (!image) return {};
        const unsigned long pixel = image->f.get_pixel(image, 0, 0);
        image->f.destroy_image(image);
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel), 255};
    }

    void* library = nullptr;
    Display* display = nullptr;
    unsigned long xWindow = 0;
    decltype(&XGetImage) getImage = nullptr;
};

// Small redraws go into the window by another way than large ones (straight from the frame read
// back, not through the window's back buffer): after each, small or large, the window shows
// what the frame holds, where the change was and where it left the screen alone.
TEST_F(GlWindowTest, TheWindowShowsEverySmallAndLargeRedraw)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->SetPixels32(std::vector<Color32>(4, {255, 255, 255, 255}));
    white->Apply();
    engine::SpriteRenderer& still = Sprite(white, {30, 30}, {-100, 60, 0});
    still.color = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::SpriteRenderer& big = Sprite(white, {200, 180}, {40, -20, 1});
    big.color = {0.0f, 0.5f, 0.0f, 1.0f};
    engine::SpriteRenderer& small = Sprite(white, {16, 16}, {0, 0, 0});
    driver.Steps(2);
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;

    struct Step
    {
        const char* what;
        engine::Vec3 at;
        engine::Color color;
        engine::Color bigColor;
        bool large;
    };
    const engine::Color olive{0.0f, 0.5f, 0.0f, 1.0f};
    const Step steps[] = {
        {"recoloured", {0, 0, 0}, {1, 0, 0, 1}, olive, false},
        {"recoloured again", {0, 0, 0}, {1, 1, 0, 1}, olive, false},
        {"moved", {-30, -30, 0}, {1, 1, 0, 1}, olive, false},
        {"under a large change", {-30, -30, 0}, {1, 1, 0, 1}, {0.5f, 0.0f, 0.5f, 1.0f}, true},
        {"moved back onto the large sprite", {0, 0, 0}, {1, 0, 1, 1}, {0.5f, 0.0f, 0.5f, 1.0f}, false},
    };
    engine::Vec3 was{0, 0, 0};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        small.GetObject().SetLocalPosition(step.at);
        small.color = step.color;
        big.color = step.bigColor;
        const auto frame = Frame();
        ASSERT_NE(frame, nullptr);
        if (step.large)
            EXPECT_GT(renderer->Stats().redrawnPixels, whole / 8);
        else
            EXPECT_LT(renderer->Stats().redrawnPixels, whole / 8);
        struct Point
        {
            const char* what;
            float x, y;
        };
        const Point probes[] = {{"the small sprite", step.at.x, step.at.y},
                                {"where it was", was.x + 7, was.y + 7},
                                {"the still sprite", -100, 60},
                                {"the large sprite", 100, -80},
                                {"the background", 140, 100}};
        for (const Point& p : probes)
            EXPECT_EQ(Shown(p.x, p.y), At(*frame, p.x, p.y)) << p.what;
        EXPECT_EQ(Shown(step.at.x, step.at.y), Color32::From(step.color)) << "the frame's own pixel";
        was = step.at;
    }
}

// A frame reaches the window without the screen being read: with the frame after it, which finds
// nothing changed and is skipped, or when the app waits for events between frames.
TEST_F(GlWindowTest, AFrameReachesTheWindowWithTheNextFrameOrAWaitForEvents)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->SetPixels32(std::vector<Color32>(4, {255, 255, 255, 255}));
    white->Apply();
    engine::SpriteRenderer& sprite = Sprite(white, {40, 40}, {0, 0, 0});
    sprite.color = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::SpriteRenderer& other = Sprite(white, {10, 10}, {-100, 60, 0});
    driver.Steps(2);

    enum class After
    {
        unchangedFrame,
        changedFrame,
        waitForEvents,
    };
    struct Case
    {
        const char* what;
        engine::Color color;
        After after;
    };
    const Case cases[] = {
        {"a frame with nothing changed", {1, 0, 0, 1}, After::unchangedFrame},
        {"a frame with another change", {0, 1, 0, 1}, After::changedFrame},
        {"a wait for events", {1, 1, 0, 1}, After::waitForEvents},
    };
    float otherX = -100.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sprite.color = c.color;
        driver.Step();
        ASSERT_FALSE(renderer->Stats().skipped);
        switch (c.after)
        {
        case After::unchangedFrame:
            driver.Step();
            EXPECT_TRUE(renderer->Stats().skipped);
            break;
        case After::changedFrame:
            otherX += 20.0f;
            other.GetObject().SetLocalPosition({otherX, 60, 0});
            driver.Step();
            EXPECT_FALSE(renderer->Stats().skipped);
            break;
        case After::waitForEvents:
            renderer->Backend().WaitForEvents(0.0);
            break;
        }
        EXPECT_EQ(Shown(0, 0), Color32::From(c.color));
    }
}

TEST_F(GlBackendTest, AMaskInSceneOrderHidesInARegionRedrawAsInAWholeOne)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->Fill({1, 1, 1, 1});
    white->Apply();
    // A green band in a group drawn after the scene, farther than a mask in scene order over
    // its right half; a red sprite in front moves across the mask.
    engine::SpriteRenderer& band = Sprite(white, {200, 40}, {0, 0, 5});
    band.color = {0, 1, 0, 1};
    auto& group = band.GetObject().AddComponent<engine::Canvas>();
    group.overrideSorting = true;
    group.sortingOrder = 1;
    engine::Object& m = driver.world.CreateObject("mask");
    m.SetLocalPosition({50, 0, 0});
    auto& mask = m.AddComponent<engine::DepthMask>();
    mask.size = {100, 60};
    mask.inSceneOrder = true;
    engine::SpriteRenderer& mover = Sprite(white, {16, 16}, {-40, 0, -3});
    mover.color = {1, 0, 0, 1};
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;
    const engine::Vec3 steps[] = {{40, 0, -3}, {70, 0, -3}, {-20, 0, -3}};

    std::vector<std::shared_ptr<engine::Texture>> partial;
    driver.Steps(3);
    for (const engine::Vec3& to : steps)
    {
        mover.GetObject().SetLocalPosition(to);
        partial.push_back(Frame());
        ASSERT_NE(partial.back(), nullptr);
        EXPECT_LT(renderer->Stats().redrawnPixels, whole / 4);
        EXPECT_EQ(At(*partial.back(), 20, 0), background) << "the band stays hidden";
        EXPECT_EQ(At(*partial.back(), -90, 0), green);
    }
    renderer->SetRedrawChangedRegion(false);
    mover.GetObject().SetLocalPosition({-40, 0, -3});
    driver.Step();
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        mover.GetObject().SetLocalPosition(steps[i]);
        const auto full = Frame();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(WorstColourDifference(*partial[i], *full), 0);
    }
}

// Kept builds that a frame leaves out unwritten (out of view, behind a mask) draw the frame a
// full build draws: a small sprite redrawn over each part of a scene whose sprites overlap
// across the view's edge, whose rows scroll under masks and whose text crosses the edge reads
// pixel for pixel as the whole frame built from nothing.
TEST_F(GlBackendTest, KeptBuildsLeftOutOfARegionRedrawDrawAsAFullBuild)
{
    test::FixtureScene scene(driver.world);
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->Fill({1, 1, 1, 1});
    white->Apply();
    // Overlapping sprites across the right edge, and one past it.
    Sprite(white, {40, 40}, {150, -20, -2}).color = {1, 0, 0, 1};
    Sprite(white, {30, 30}, {158, -30, -3}).color = {0, 0, 1, 1};
    Sprite(white, {30, 30}, {240, -30, -3}).color = {0, 1, 0, 1};
    // One wholly behind the top mask, one across its edge.
    Sprite(white, {20, 20}, {-60, 100, 5}).color = {1, 1, 0, 1};
    Sprite(white, {20, 20}, {-90, 60, 5}).color = {0, 1, 1, 1};
    // A text across the left edge.
    engine::Object& label = driver.world.CreateObject("edge text");
    label.SetLocalPosition({-160, -90, -2});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText(u"\u2588\u2588\u2588\u2588");
    text.settings.fontSize = 20;
    text.settings.color = {1, 0.5f, 0, 1};
    text.settings.alignment = engine::TextAlignment::MiddleCenter;
    engine::SpriteRenderer& pulse = Sprite(white, {12, 12}, {0, 0, -4});
    pulse.color = {1, 0, 1, 1};

    struct Step
    {
        const char* what;
        engine::Vec3 at;
    };
    const Step steps[] = {
        {"over the overlapping sprites at the edge", {152, -24, -4}},
        {"over the mask's edge", {-90, 62, -4}},
        {"over a row and its text", {0, 10, -4}},
        {"over the text at the edge", {-156, -90, -4}},
    };
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;
    std::vector<std::shared_ptr<engine::Texture>> partial;
    std::vector<int> culled;
    driver.Steps(3);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Two pixels on from where the last frame showed it: a small redraw.
        pulse.GetObject().SetLocalPosition(step.at);
        driver.Step();
        pulse.GetObject().SetLocalPosition(step.at + engine::Vec3(2, 0, 0));
        partial.push_back(Frame());
        ASSERT_NE(partial.back(), nullptr);
        EXPECT_LT(renderer->Stats().redrawnPixels, whole / 4);
        culled.push_back(renderer->Stats().culled);
        EXPECT_GE(culled.back(), 2) << "the sprite past the edge and the one behind the mask";
    }
    renderer->SetBuildCache(false);
    renderer->SetRedrawChangedRegion(false);
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].what);
        pulse.GetObject().SetLocalPosition(steps[i].at + engine::Vec3(2, 0, 0));
        const auto full = Frame();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(renderer->Stats().redrawnPixels, whole);
        EXPECT_EQ(renderer->Stats().culled, culled[i]);
        EXPECT_EQ(WorstColourDifference(*partial[i], *full), 0);
    }
}

// A render texture's depth buffer is made only once a pass with a mask draws into it: a mask
// that comes to a target drawn for frames without one hides what it covers at once, and again
// after it went and came back, as it does on the screen.
TEST_F(GlBackendTest, AMaskComingToATargetDrawnWithoutOneHidesWhatItCovers)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto target =
        std::make_shared<engine::RenderTexture>(test::FixtureScene::width, test::FixtureScene::height);
    engine::Object& o = driver.world.CreateObject("OffscreenCamera");
    o.SetLocalPosition({0, 0, -100});
    auto& offscreen = o.AddComponent<engine::Camera>();
    offscreen.orthographicSize = test::FixtureScene::height / 2.0f;
    offscreen.backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    o.AddComponent<engine::CameraTarget>().target = target;
    engine::SpriteRenderer& band = Sprite(engine::Texture::Solid(2, 2, {1, 1, 1, 1}), {200, 40}, {0, 0, 5});
    band.color = {0, 1, 0, 1};
    auto& group = band.GetObject().AddComponent<engine::Canvas>();
    group.overrideSorting = true;
    group.sortingOrder = 1;
    const auto addMask = [this]
    {
        engine::Object& m = driver.world.CreateObject("mask");
        m.SetLocalPosition({50, 0, 0});
        auto& mask = m.AddComponent<engine::DepthMask>();
        mask.size = {100, 60};
        mask.inSceneOrder = true;
        return &m;
    };
    // The masked and the open part of the band, on the screen and in the target.
    const auto shown = [&]
    {
        const auto frame = Frame();
        engine::Texture copy(test::FixtureScene::width, test::FixtureScene::height);
        EXPECT_TRUE(renderer->ReadPixels(*target, copy, {0, 0, copy.Width(), copy.Height()}));
        return std::vector<Color32>{At(*frame, 20, 0), At(*frame, -90, 0), At(copy, 20, 0), At(copy, -90, 0)};
    };
    const std::vector<Color32> open{green, green, green, green};
    const std::vector<Color32> masked{background, green, background, green};
    driver.Steps(2);
    EXPECT_EQ(shown(), open) << "no mask yet";
    engine::Object* mask = addMask();
    EXPECT_EQ(shown(), masked) << "hidden by the new mask";
    driver.world.DestroyImmediate(*mask);
    EXPECT_EQ(shown(), open) << "the mask went";
    mask = addMask();
    EXPECT_EQ(shown(), masked) << "the mask came back";
}

// Two small sprites moving at once at opposite sides redraw the rectangle holding both, and the
// frame tells that only their own places changed.
TEST_F(GlBackendTest, ChangesFarApartCountOnlyTheirOwnPixels)
{
    test::FixtureScene scene(driver.world);
    auto white = std::make_shared<engine::Texture>(2, 2);
    white->Fill({1, 1, 1, 1});
    white->Apply();
    engine::SpriteRenderer& left = Sprite(white, {12, 12}, {-140, 30, -3});
    engine::SpriteRenderer& right = Sprite(white, {12, 12}, {140, -30, -3});
    driver.Steps(3);
    for (const float shift : {2.0f, 5.0f, -3.0f})
    {
        left.GetObject().SetLocalPosition({-140.0f + shift, 30.0f, -3.0f});
        right.GetObject().SetLocalPosition({140.0f - shift, -30.0f, -3.0f});
        driver.Step();
        const engine::Renderer::FrameStats& stats = renderer->Stats();
        EXPECT_GT(stats.redrawnPixels, 280 * 60) << "the rectangle holding both";
        EXPECT_GT(stats.changedPixels, 0);
        EXPECT_LT(stats.changedPixels, 2 * 24 * 20) << "the two sprites' places alone";
    }
}

// A sprite pulsing wholly under the bubble, opaque and drawn after it, changes no pixel: those
// frames are neither drawn nor shown, and once the bubble goes its place reads as a whole redraw.
TEST_F(GlBackendTest, APulseUnderAnOpaquePlateIsNotDrawnAndShowsOnceThePlateGoes)
{
    test::FixtureScene scene(driver.world);
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;
    engine::SpriteRenderer& pulse =
        Sprite(engine::Texture::Solid(2, 2, {1, 1, 0, 1}), {16, 16}, {60, 10, -3});
    driver.Steps(3);
    const auto before = renderer->CaptureScreen();
    ASSERT_NE(before, nullptr);
    for (const float scale : {1.3f, 0.8f, 1.1f})
    {
        pulse.GetObject().SetLocalScale({scale, scale, 1});
        driver.Step();
        EXPECT_TRUE(renderer->Stats().skipped) << scale;
    }
    const auto still = renderer->CaptureScreen();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(WorstColourDifference(*before, *still), 0);

    scene.bubble->SetActive(false);
    const auto partial = Frame();
    ASSERT_NE(partial, nullptr);
    EXPECT_GT(renderer->Stats().redrawnPixels, 0);
    EXPECT_LT(renderer->Stats().redrawnPixels, whole / 4) << "only the bubble's place is redrawn";
    EXPECT_EQ(At(*partial, 60, 10), (Color32{255, 255, 0, 255}));

    renderer->SetRedrawChangedRegion(false);
    scene.bubble->SetActive(true);
    driver.Step();
    scene.bubble->SetActive(false);
    const auto full = Frame();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(renderer->Stats().redrawnPixels, whole);
    EXPECT_EQ(WorstColourDifference(*partial, *full), 0);
}

// A scroll view's mask that moves hides and shows the rows behind it only where it was and is:
// the rest of the screen is left as it was, and the frame reads as when drawn whole.
TEST_F(GlBackendTest, AMovedMaskRedrawsWhereItWasAndIsAndReadsAsAWholeRedraw)
{
    test::FixtureScene scene(driver.world);
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;
    const float heights[] = {70.0f, 40.0f, 90.0f};
    driver.Steps(3);
    std::vector<std::shared_ptr<engine::Texture>> partial;
    for (const float y : heights)
    {
        SCOPED_TRACE(y);
        scene.topMask->SetLocalPosition({0, y, 0});
        partial.push_back(Frame());
        ASSERT_NE(partial.back(), nullptr);
        EXPECT_GT(renderer->Stats().redrawnPixels, 0);
        EXPECT_LT(renderer->Stats().redrawnPixels, whole / 2) << "the bottom mask and its rows stay";
    }
    // The row at y 50 is hidden under the mask at 40 and shown under the one at 90.
    EXPECT_EQ(At(*partial[1], -100, 50), background);
    EXPECT_EQ(At(*partial[2], -100, 50), green);

    renderer->SetRedrawChangedRegion(false);
    scene.topMask->SetLocalPosition({0, 60, 0});
    driver.Step();
    for (std::size_t i = 0; i < std::size(heights); ++i)
    {
        SCOPED_TRACE(heights[i]);
        scene.topMask->SetLocalPosition({0, heights[i], 0});
        const auto full = Frame();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(renderer->Stats().redrawnPixels, whole);
        EXPECT_EQ(WorstColourDifference(*partial[i], *full), 0);
    }
}

// A texture given new pixels (a ring timer painting a few texels a frame) redraws the items
// drawing with it, wherever they stand, and leaves the rest of the screen as it was.
TEST_F(GlBackendTest, ATextureGivenNewPixelsRedrawsOnlyTheItemsDrawingWithIt)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto ring = std::make_shared<engine::Texture>(4, 4);
    ring->filterMode = engine::FilterMode::Point;
    ring->Fill({0, 0, 1, 1});
    ring->Apply();
    // Two sprites share the texture; a third, away from them, draws with another one.
    Sprite(ring, {12, 12}, {-40, -60, -3});
    Sprite(ring, {12, 12}, {-10, -30, -3});
    auto still = std::make_shared<engine::Texture>(2, 2);
    still->Fill({1, 1, 1, 1});
    still->Apply();
    Sprite(still, {12, 12}, {100, 80, -3});
    const long long whole = static_cast<long long>(test::FixtureScene::width) * test::FixtureScene::height;
    driver.Steps(3);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        Color32 shown;
    };
    const Step steps[] = {
        {"every texel new",
         [&] {
             ring->Fill({1, 0, 0, 1});
         },
         red},
        {"the middle texels new",
         [&]
         {
             for (const int t : {5, 6, 9, 10})
                 ring->SetPixel32(t % 4, t / 4, green);
         },
         green},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        ring->Apply();
        const auto frame = Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_GT(renderer->Stats().redrawnPixels, 0);
        EXPECT_LT(renderer->Stats().redrawnPixels, whole / 4) << "only the two rings are redrawn";
        EXPECT_EQ(At(*frame, -40, -60), step.shown);
        EXPECT_EQ(At(*frame, -10, -30), step.shown);
        EXPECT_EQ(At(*frame, 100, 80), (Color32{255, 255, 255, 255}));
    }

    // The same pixels as when the whole screen is drawn anew.
    const auto partial = Frame();
    renderer->SetRedrawChangedRegion(false);
    ring->SetPixel32(1, 1, green);
    ring->Apply();
    const auto full = Frame();
    ASSERT_NE(partial, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(renderer->Stats().redrawnPixels, whole);
    EXPECT_EQ(WorstColourDifference(*partial, *full), 0);
}

// A large picture given new texels in a band (a web page drawing a line of its text) redraws
// where the band shows, mirrored or not; a picture turned on its side redraws whole. Each frame
// reads as when the whole screen is drawn anew.
TEST_F(GlBackendTest, NewTexelsOfALargePictureRedrawOnlyWhereTheyShow)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto page = std::make_shared<engine::Texture>(64, 64);
    page->Fill({0, 0, 1, 1});
    page->Apply();
    engine::SpriteRenderer& sprite = Sprite(page, {200, 160}, {0, 0, -3});
    const long long spriteArea = 200 * 160;
    struct Case
    {
        const char* what;
        engine::Vec3 scale;
        float turn; // degrees about the view axis
        bool partial;
    };
    const Case cases[] = {
        {"upright", {1, 1, 1}, 0.0f, true},
        {"mirrored both ways", {-1, -1, 1}, 0.0f, true},
        {"on its side", {1, 1, 1}, 90.0f, false},
        {"tilted", {1, 1, 1}, 30.0f, false},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sprite.GetObject().SetLocalScale(c.scale);
        sprite.GetObject().SetLocalRotation(glm::angleAxis(glm::radians(c.turn), engine::Vec3(0, 0, 1)));
        renderer->SetRedrawChangedRegion(true);
        driver.Steps(2);
        // Rows 40 to 43, in a new colour each round.
        const Color32 ink = ++round % 2 ? red : green;
        for (int y = 40; y < 44; ++y)
            for (int x = 0; x < 64; ++x)
                page->SetPixel32(x, y, ink);
        page->Apply();
        const auto partial = Frame();
        ASSERT_NE(partial, nullptr);
        EXPECT_GT(renderer->Stats().redrawnPixels, 0);
        if (c.partial)
            EXPECT_LT(renderer->Stats().redrawnPixels, spriteArea / 4) << "a band of a sixteenth of the page";
        else
            EXPECT_GE(renderer->Stats().redrawnPixels, spriteArea) << "the whole picture";

        // The same texels again, drawn on a whole screen.
        renderer->SetRedrawChangedRegion(false);
        for (int x = 0; x < 64; ++x)
            page->SetPixel32(x, 40, ink);
        page->Apply();
        const auto full = Frame();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(WorstColourDifference(*partial, *full), 0);
    }
}

// A text shown from its picture and then changed: the frames after the change show the text as
// its glyphs draw it, whatever changed.
TEST_F(GlBackendTest, AChangedTextIsNotShownFromItsOldPicture)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    auto addText = [&](const char* utf8, engine::Vec3 at) -> engine::Text&
    {
        engine::Object& o = driver.world.CreateObject("text");
        o.SetLocalPosition(at);
        auto& t = o.AddComponent<engine::Text>();
        t.SetText(utf8);
        t.settings.width = 200;
        t.settings.height = 40;
        t.settings.fontSize = 20;
        t.settings.color = {1, 1, 1, 1};
        return t;
    };
    engine::Text* text = &addText("Noah built the ark", {0, 20, 0});
    addText("A text that stays", {0, -60, 0});

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"its string, in glyphs drawn before", [&] { text->SetText("Noah built the boat"); }},
        {"its string, with glyphs new to the atlas", [&] { text->SetText("Moses led the people"); }},
        {"its colour",
         [&] {
             text->settings.color = {1, 0.3f, 0.3f, 1};
         }},
        {"its size", [&] { text->settings.fontSize = 26; }},
        {"its place",
         [&] {
             text->GetObject().SetLocalPosition({-40, 35, 0});
         }},
        {"its material's colour",
         [&]
         {
             text->material = std::make_shared<engine::Material>();
             text->material->color = {0.4f, 1, 0.4f, 1};
         }},
        {"a new text in place of a destroyed one",
         [&]
         {
             driver.world.DestroyImmediate(text->GetObject());
             text = &addText("Jonah and the great fish", {0, 20, 0});
         }},
    };
    renderer->SetPictureCache(true);
    driver.Steps(3);
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        renderer->SetPictureCache(true);
        driver.Steps(3);
        ASSERT_EQ(renderer->Stats().pictures, 2) << "both texts stand as pictures before the change";
        change.apply();
        driver.Step(); // drawn glyph by glyph, as it changed
        const auto pictured = Frame();
        ASSERT_NE(pictured, nullptr);
        EXPECT_EQ(renderer->Stats().pictures, 2) << "from pictures again";
        renderer->SetPictureCache(false);
        const auto glyphs = Frame();
        ASSERT_NE(glyphs, nullptr);
        EXPECT_LE(WorstColourDifference(*glyphs, *pictured), 2) << "the picture shows the text as it is now";
    }
}

// A picturable drawable whose revision cannot be had: it throws, as a text with a broken font
// might while laying out, and draws a white square.
class RevisionThrows final : public engine::Cloneable<RevisionThrows, engine::Drawable>
{
public:
    void Build(engine::DrawBuilder& out) const override
    {
        out.SetState({});
        out.Rectangle({-20, -20}, {20, 20}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    }
    bool CachesPicture() const override { return true; }
    std::uint64_t GeometryRevision(float) const override { throw std::runtime_error("no layout"); }
};

TEST_F(GlBackendTest, ADrawableWhoseRevisionThrowsIsBuiltAndTheFrameGoesOn)
{
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    driver.world.CreateObject("square").AddComponent<RevisionThrows>();
    const auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(At(*frame, 0, 0), (Color32{255, 255, 255, 255}));
}

TEST_F(GlBackendTest, TexturesOfOneColourDrawAsTheirSampledColour)
{
    // Per format, a tinted sprite of one colour (drawn without sampling) beside one whose texture
    // differs in a corner texel only (sampled): their middles must match to the bit.
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    const engine::TextureFormat formats[] = {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32,
                                             engine::TextureFormat::RGB24, engine::TextureFormat::Alpha8};
    const Color32 colour{200, 100, 50, 180};
    for (int i = 0; i < 4; ++i)
    {
        const float y = 90.0f - 55.0f * static_cast<float>(i);
        for (const bool sampled : {false, true})
        {
            auto texture = std::make_shared<engine::Texture>(8, 8, formats[i]);
            texture->filterMode = engine::FilterMode::Point;
            for (int ty = 0; ty < 8; ++ty)
                for (int tx = 0; tx < 8; ++tx)
                    texture->SetPixel32(tx, ty, colour);
            if (sampled) texture->SetPixel32(0, 0, {10, 240, 130, 90});
            texture->Apply();
            Sprite(std::move(texture), {40, 40}, {sampled ? 60.0f : -60.0f, y, 0}).color = {0.8f, 0.6f, 0.4f,
                                                                                            0.7f};
        }
    }
    const auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE("format " + std::to_string(i));
        const float y = 90.0f - 55.0f * static_cast<float>(i);
        const Color32 plain = At(*frame, -60, y), sampled = At(*frame, 60, y);
        EXPECT_EQ(plain, sampled);
        EXPECT_NE(plain, background) << "the sprite is drawn";
    }
}

TEST_F(GlBackendTest, ACommandOfThousandsOfQuadsIsDrawnWholeAndInOrder)
{
    // 4,800 cells of 4 x 4 pixels in a checkerboard, one draw command of 28,800 indices that the
    // back end hands over in pieces with flushes between them, then one sprite above them all,
    // drawn alone the frame before: the device's buffers grow between the two frames.
    AddCamera({0.1f, 0.1f, 0.1f, 1.0f});
    const auto white = engine::Texture::Solid(2, 2, {1, 1, 1, 1});
    Sprite(white, {20, 20}, {0, 0, -1}).color = {1, 0, 0, 1};
    const auto alone = Frame();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(At(*alone, 0, 0), red);
    EXPECT_EQ(At(*alone, 30, 30), background);
    constexpr int columns = 80, rows = 60;
    auto cell = [](int c, int r) -> engine::Vec2 {
        return {-158.0f + 4.0f * static_cast<float>(c), -118.0f + 4.0f * static_cast<float>(r)};
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            Sprite(white, {4, 4}, {cell(c, r), 0}).color =
                (r + c) % 2 ? engine::Color{0, 1, 0, 1} : engine::Color{0, 0, 1, 1};
    const auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    int wrong = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const engine::Vec2 at = cell(c, r);
            if (std::abs(at.x) <= 10 && std::abs(at.y) <= 10) continue;
            if (At(*frame, at.x, at.y) != ((r + c) % 2 ? green : blue)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "cells missing or in the wrong colour";
    EXPECT_EQ(At(*frame, 0, 0), red) << "the sprite drawn after the cells covers them";
}

// An X server of its own that resets when its last client leaves, as Xvfb does without
// -noreset; DISPLAY names it while the object lives.
class ResettingXvfb final
{
public:
    ResettingXvfb()
    {
        if (const char* d = std::getenv("DISPLAY")) previous = d;
        pipe = popen("echo $$; exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null", "r");
        if (!pipe) return;
        int number = -1;
        if (std::fscanf(pipe, "%d %d", &pid, &number) == 2 && number >= 0)
            setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        else
            pid = -1;
    }
    ~ResettingXvfb()
    {
        if (pid > 0) kill(pid, SIGTERM);
        if (pipe) pclose(pipe);
        setenv("DISPLAY", previous.c_str(), 1);
    }
    ResettingXvfb(const ResettingXvfb&) = delete;
    ResettingXvfb& operator=(const ResettingXvfb&) = delete;

    bool Running() const { return pid > 0; }

private:
    std::string previous;
    FILE* pipe = nullptr;
    int pid = -1;
};

TEST(GlBackendDisplayTest, BackEndsOneAfterAnotherGetTheirWindowFromAResettingServer)
{
    ResettingXvfb server;
    if (!server.Running()) GTEST_SKIP() << "no Xvfb";
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE("back end " + std::to_string(i));
        auto backend = engine::GlBackend::Create({64, 64, "test", engine::WindowOptions::Mode::Hidden});
        ASSERT_NE(backend, nullptr);
        // Going, it closes the server's only connection: the server resets while the next one
        // is made, as between two benchmarks.
    }
}

} // namespace
