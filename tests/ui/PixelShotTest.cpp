/*
 * Builds a picture, a panel and a text in one world, renders them and checks the frame by single
 * pixels before saving it. The checks rely on the objects' places and sizes, so moving or resizing
 * one means recomputing the sampled points.
 */
#include "tests/support/app/PixelShot.h"

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

using engine::Color32;

constexpr Color32 appBackground{252, 250, 242, 255}; // the main camera's clear colour

// The tolerance is inclusive and applies to each channel, alpha too: against 255 with 8, 247
// passes and 246 fails.
bool Near(Color32 a, Color32 b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// A picture of the app's own resources, a sliced panel of a collection and a text on the
// system fonts, drawn at the design size: the fixture's camera, resources and file output.
TEST(PixelShotTest, DrawsResourcesAndTextsUnderTheAppCameraAndSavesTheFrame)
{
    test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();

    engine::Object& splash = shot.World().CreateObject("splash");
    splash.SetLocalPosition({-320.0f, 0.0f, 0.0f});
    auto& picture = splash.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(engine::Sprite::Create(shot.LoadTexture("Textures/splash"), {0.5f, 0.5f}, 1.0f));
    picture.drawMode = engine::SpriteDrawMode::Sliced;
    // Spans x -560 to -80, clear of the panel, which starts at x 120.
    picture.size = {480.0f, 270.0f};

    const auto shapes = shot.LoadCollection("ButtonIconCollection");
    ASSERT_NE(shapes, nullptr);
    engine::Object& panel = shot.World().CreateObject("panel");
    panel.SetLocalPosition({320.0f, 0.0f, 0.0f});
    auto& body = panel.AddComponent<engine::SpriteRenderer>();
    const auto shape = shapes->Find("circleR40");
    ASSERT_NE(shape, nullptr);
    body.SetSprite(shape);
    body.drawMode = engine::SpriteDrawMode::Sliced;
    body.size = {400.0f, 200.0f};
    body.color = {0.0f, 0.0f, 1.0f, 1.0f};

    engine::Object& label = shot.World().CreateObject("label");
    // One unit nearer to the camera than the panel, so the letters are drawn over it.
    label.SetLocalPosition({320.0f, 0.0f, -1.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Hello");
    text.settings.width = 360.0f;
    text.settings.height = 160.0f;
    text.settings.fontSize = 90.0f;
    text.settings.alignment = engine::TextAlignment::MiddleCenter;
    text.settings.color = {1.0f, 1.0f, 1.0f, 1.0f};

    shot.Steps(2);

    EXPECT_EQ(shot.Pixel(5, 5), appBackground) << "outside everything";
    EXPECT_EQ(shot.Pixel(shot.designWidth - 5, shot.designHeight - 5), appBackground);
    EXPECT_NE(shot.At({-320.0f, 0.0f}), appBackground) << "the splash picture";
    EXPECT_EQ(shot.At({320.0f, 95.0f}), (Color32{0, 0, 255, 255})) << "panel edge, inside the corner radius";
    // 5 in from the panel's left edge (120) and top edge (100). A corner of radius r leaves this
    // point clear when (r - 5) * 1.414 > r, so from about 17 up; a square corner would be blue
    // here.
    EXPECT_EQ(shot.At({125.0f, 95.0f}), appBackground) << "the rounded corner is clear";

    // The glyphs: white pixels on the blue panel along the text's middle row.
    int white = 0, blue = 0;
    for (int x = 160; x <= 480; ++x)
    {
        const Color32 c = shot.At({static_cast<float>(x), 0.0f});
        // Blended pixels at the letters' edges may count as neither: white allows 8 per channel,
        // blue must match exactly.
        white += Near(c, {255, 255, 255, 255}, 8);
        blue += c == Color32{0, 0, 255, 255};
    }
    EXPECT_GT(white, 40) << "the text is drawn";
    EXPECT_GT(blue, 40) << "between and around the letters the panel shows";

    // The pixel checks above don't stop the test, so the frame is saved for a look even when they
    // fail.
    const auto file = shot.Save("pixel_shot_example");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

} // namespace
