#include "CountingBackend.h"

#include "engine/core/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenCamera.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// Texts under one camera at one unit per pixel, drawn by a back end that counts the passes
// into render textures (the pictures' drawing).
class PictureCacheTest : public ::testing::Test
{
protected:
    PictureCacheTest()
    {
        auto counting = std::make_unique<test::CountingBackend>();
        backend = counting.get();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(counting));
        // Every frame reaches the back end, so what each one draws can be seen.
        renderer->SetSkipUnchangedFrames(false);
        camera = &test::AddScreenCamera(driver.world);
    }

    engine::Text& Label(const char* utf8)
    {
        auto& t = driver.world.CreateObject("label").AddComponent<engine::Text>();
        t.SetText(utf8);
        t.settings.width = 200;
        t.settings.height = 40;
        t.settings.fontSize = 20;
        return t;
    }

    test::FrameDriver driver;
    test::CountingBackend* backend = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(PictureCacheTest, AStillTextIsPicturedOnceFromItsSecondFrameOn)
{
    Label("Hello");
    driver.Step();
    EXPECT_EQ(renderer->Stats().pictures, 0) << "the first frame draws the glyphs";
    const std::size_t glyphVertices = static_cast<std::size_t>(renderer->Stats().vertices);
    driver.Step();
    EXPECT_EQ(renderer->Stats().pictures, 1);
    EXPECT_EQ(backend->targetPasses, 1) << "the picture is drawn once";
    EXPECT_LT(static_cast<std::size_t>(renderer->Stats().vertices), glyphVertices);
    driver.Steps(10);
    EXPECT_EQ(renderer->Stats().pictures, 1);
    EXPECT_EQ(backend->targetPasses, 1) << "and shown from then on";
}

TEST_F(PictureCacheTest, AChangedTextIsDrawnDirectlyThenPicturedAnew)
{
    struct Change
    {
        const char* what;
        std::function<void(engine::Text&, engine::Camera&)> apply;
    };
    const Change changes[] = {
        {"text", [](engine::Text& t, engine::Camera&) { t.SetText("Changed"); }},
        {"colour",
         [](engine::Text& t, engine::Camera&) {
             t.SetColor({1, 0, 0, 1});
         }},
        {"font size", [](engine::Text& t, engine::Camera&) { t.settings.fontSize = 24; }},
        {"position",
         [](engine::Text& t, engine::Camera&) {
             t.GetObject().SetLocalPosition({0.5f, 0, 0});
         }},
        {"turn",
         [](engine::Text& t, engine::Camera&) {
             t.GetObject().SetLocalEulerAngles({0, 0, 30});
         }},
        {"camera",
         [](engine::Text&, engine::Camera& c) {
             c.GetObject().SetLocalPosition({4, 0, -100});
         }},
        {"camera zoom", [](engine::Text&, engine::Camera& c) { c.orthographicSize = 60; }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        engine::Text& text = Label("Hello");
        driver.Steps(2);
        ASSERT_EQ(renderer->Stats().pictures, 1);
        const int drawn = backend->targetPasses;
        change.apply(text, *camera);
        driver.Step();
        EXPECT_EQ(renderer->Stats().pictures, 0) << "drawn glyph by glyph the frame it changes";
        driver.Step();
        EXPECT_EQ(renderer->Stats().pictures, 1);
        EXPECT_EQ(backend->targetPasses, drawn + 1) << "its picture drawn anew";
        driver.world.DestroyImmediate(text.GetObject());
        camera->GetObject().SetLocalPosition({0, 0, -100});
        camera->orthographicSize = 120;
        driver.Step();
    }
}

// A window keeps its last frame and redraws only where something changed. A text that changes
// and settles between two frames shown (one frame in four) is pictured anew into its old part
// of the shared texture, shown by the same quads as before: its pixels must be redrawn all the
// same, or the window keeps its old look there.
TEST_F(PictureCacheTest, APictureDrawnAnewBetweenFramesShownIsRedrawnOnTheWindow)
{
    struct Change
    {
        const char* what;
        std::function<void(engine::Text&)> apply;
    };
    const Change changes[] = {
        {"fading in",
         [](engine::Text& t) {
             t.SetColor({1, 1, 1, 1});
         }},
        {"another colour",
         [](engine::Text& t) {
             t.SetColor({1, 0.5f, 0, 0.5f});
         }},
    };
    backend->keepsFrame = true;
    renderer->SetScreenDrawInterval(4);
    // A small sprite far from the text, moving, so that the frame's redraw is not the whole
    // window.
    engine::Object& mover = driver.world.CreateObject("mover");
    mover.AddComponent<engine::SpriteRenderer>().SetSprite(
        engine::Sprite::Create(engine::Texture::Solid(2, 2, {1, 1, 1, 1}), {0.5f, 0.5f}, 0.1f));
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        engine::Text& text = Label("Title");
        text.SetColor({1, 1, 1, 0.5f});
        mover.SetLocalPosition({130, 100, 0});
        driver.Steps(8);
        ASSERT_EQ(renderer->Stats().pictures, 1);
        const int shown = backend->shown;
        change.apply(text);
        mover.SetLocalPosition({131, 100, 0});
        driver.Step();
        ASSERT_TRUE(renderer->Stats().thinned) << "the change itself is not shown";
        driver.Step();
        ASSERT_EQ(backend->shown, shown + 1) << "the new picture is drawn and shown";
        const engine::RectInt& redraw = backend->redraw;
        EXPECT_LT(redraw.width * redraw.height, 320 * 240) << "only the changed parts";
        // The text's box spans pixels 60 to 260 across and 100 to 140 up the 320 x 240 window,
        // its letters at the box's upper left.
        const auto redrawn = [&redraw](int x, int y)
        { return redraw.x <= x && x < redraw.XMax() && redraw.y <= y && y < redraw.YMax(); };
        EXPECT_TRUE(redrawn(64, 130) && redrawn(100, 130))
            << "redrawn " << redraw.x << "," << redraw.y << " " << redraw.width << "x" << redraw.height;
        driver.world.DestroyImmediate(text.GetObject());
        driver.Steps(8);
    }
}

// The shared texture starts small; pictures that overflow it are drawn directly until it is
// emptied, larger, and all of them fit.
TEST_F(PictureCacheTest, AFullSharedTextureGrowsWhenItIsEmptied)
{
    driver.world.GetScreen().width = 1200;
    driver.world.GetScreen().height = 1400;
    camera->orthographicSize = 700;
    // Pictures of about 920 x 72 pixels, one a row: fourteen rows in the first texture, sixteen
    // labels.
    constexpr int labels = 16;
    for (int i = 0; i < labels; ++i)
    {
        engine::Text& t = Label("MMMMMMMMMM");
        t.settings.width = 1150;
        t.settings.height = 85;
        t.settings.fontSize = 100;
        t.settings.horizontalOverflow = engine::HorizontalOverflow::Overflow;
        t.settings.verticalOverflow = engine::VerticalOverflow::Overflow;
        t.GetObject().SetLocalPosition({0.0f, 650.0f - 85.0f * static_cast<float>(i), 0.0f});
    }
    driver.Steps(10);
    const int fitFirst = renderer->Stats().pictures;
    EXPECT_GT(fitFirst, 0);
    EXPECT_LT(fitFirst, labels) << "the pictures overflow the first texture";
    driver.Steps(70);
    EXPECT_EQ(renderer->Stats().pictures, labels);
}

// A long list scrolled past fills the shared texture with pictures of rows gone since: it is
// emptied and filled anew at its size, as the few pictures still in use fit in it.
TEST_F(PictureCacheTest, ASharedTextureFullOfPicturesGoneSinceDoesNotGrow)
{
    driver.world.GetScreen().width = 1200;
    driver.world.GetScreen().height = 1400;
    camera->orthographicSize = 700;
    // Pictures of about 920 x 72 pixels, fourteen of which fill the first texture; two shown at
    // a time, each replaced by a new one every few frames.
    engine::Text* shown[2] = {};
    for (int i = 0; i < 60; ++i)
    {
        engine::Text*& slot = shown[i % 2];
        if (slot) driver.world.DestroyImmediate(slot->GetObject());
        // A text of its own each time, so each is a new picture.
        const std::string text = std::string(i % 2 ? "MMMMMMMMM" : "WWWWWWWWW") + std::to_string(i % 10);
        slot = &Label(text.c_str());
        slot->settings.width = 1150;
        slot->settings.height = 85;
        slot->settings.fontSize = 100;
        slot->settings.horizontalOverflow = engine::HorizontalOverflow::Overflow;
        slot->settings.verticalOverflow = engine::VerticalOverflow::Overflow;
        slot->GetObject().SetLocalPosition({0.0f, 400.0f - 300.0f * static_cast<float>(i % 2), 0.0f});
        driver.Steps(4);
    }
    driver.Steps(70);
    EXPECT_EQ(renderer->Pictures().AtlasSide(), engine::PictureCache::firstAtlasSize);
    EXPECT_EQ(renderer->Stats().pictures, 2) << "both still shown from their pictures";
}

TEST_F(PictureCacheTest, OnlyPlainTextsFacingTheCameraArePictured)
{
    struct Case
    {
        const char* what;
        std::function<void(engine::Text&)> apply;
    };
    const Case cases[] = {
        {"another shader", [](engine::Text& t) { t.material = engine::Material::Create("Greyscale"); }},
        {"added light",
         [](engine::Text& t)
         {
             t.material = engine::Material::Create("Default");
             t.material->blend = engine::BlendMode::Additive;
         }},
        {"tilted away",
         [](engine::Text& t) {
             t.GetObject().SetLocalEulerAngles({0, 30, 0});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Text& text = Label("Hello");
        c.apply(text);
        driver.Steps(3);
        EXPECT_EQ(renderer->Stats().pictures, 0);
        EXPECT_GT(renderer->Stats().vertices, 4);
        driver.world.DestroyImmediate(text.GetObject());
    }
    renderer->SetPictureCache(false);
    Label("Hello");
    driver.Steps(3);
    EXPECT_EQ(renderer->Stats().pictures, 0) << "the old way, switched off";
}

} // namespace
