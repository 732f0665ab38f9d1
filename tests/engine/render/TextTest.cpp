/*
 * Lays out short texts and checks the glyph quads they put into a draw list, with their atlas
 * page, colours and effects. The fixture's camera and screen height make one unit one pixel, which
 * decides how large glyph bitmaps are, so both are set before a label is laid out. Label makes a
 * text in a roomy box, and Build refills `list` and returns its vertex count, four for each glyph
 * quad.
 */
#include "engine/core/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// Texts on the system fonts, drawn headless: what reaches the draw list.
class TextTest : public ::testing::Test
{
protected:
    TextTest()
    {
        engine::Object& cam = driver.world.CreateObject("Camera");
        cam.SetLocalPosition({0, 0, -100});
        cam.AddComponent<engine::Camera>().orthographicSize = 360; // one unit per pixel at 720
        driver.world.GetScreen().height = 720;
    }

    engine::Text& Label(const char* utf8)
    {
        auto& t = driver.world.CreateObject("label").AddComponent<engine::Text>();
        t.SetText(utf8);
        t.settings.width = 400;
        t.settings.height = 100;
        t.settings.fontSize = 30;
        return t;
    }

    std::size_t Build(const engine::Text& t)
    {
        list.Clear();
        engine::DrawBuilder builder(list);
        t.Build(builder);
        return list.vertices.size();
    }

    test::FrameDriver driver;
    engine::DrawList list;
};

TEST_F(TextTest, GlyphQuadsUseTheAtlasPageAndTheTextColour)
{
    auto& t = Label("Hi!");
    t.SetColor({1, 0, 0, 0.5f});
    ASSERT_EQ(Build(t), 3u * 4u);
    ASSERT_FALSE(list.commands.empty());
    const engine::Texture* page = driver.world.GetSystem<engine::TextSystem>()->PageTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(list.commands[0].state.texture, page);
    EXPECT_EQ(page->Format(), engine::TextureFormat::Alpha8);
    EXPECT_TRUE(page->HasPendingUpload()) << "new glyphs wait for the next upload";
    // Half alpha is 127.5 of 255 and rounds to 128, while GetColor still gives the exact 0.5.
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{255, 0, 0, 128}));
    EXPECT_EQ(t.GetColor(), (engine::Color{1, 0, 0, 0.5f}));
}

TEST_F(TextTest, ShadowAndOutlineDrawTheGlyphsAgainBeneath)
{
    auto& t = Label("ab");
    const std::size_t plain = Build(t);
    t.settings.shadow.enabled = true;
    t.settings.shadow.color = {0, 0, 0, 1};
    EXPECT_EQ(Build(t), 2 * plain);
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{0, 0, 0, 255})) << "the shadow comes first";
    t.settings.outline.enabled = true;
    t.settings.outline.distance = {1, -1};
    // One shadow, four outline copies and the glyphs themselves make six times the plain count: 48
    // vertices for two letters.
    EXPECT_EQ(Build(t), 6 * plain) << "a thin rim: four diagonal copies";
    // A wide rim is each glyph grown by the rim's width, drawn once between the shadow and the
    // glyphs: a ring of copies added up their soft edges into a wavy, unevenly dark rim.
    t.settings.outline.color = {0, 0, 1, 1};
    t.settings.outline.distance = {3, -4};
    ASSERT_EQ(Build(t), 3 * plain);
    // The first `plain` vertices are the shadow's, so this index is the first of the rim.
    EXPECT_EQ(list.vertices[plain].color, (engine::Color32{0, 0, 255, 255})) << "the rim after the shadow";
    const engine::TextLayout& layout = t.Layout();
    ASSERT_EQ(layout.rims.size(), layout.glyphs.size());
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i)
    {
        // Rims run parallel to the glyphs, one each in the same order. Corner 0 is the lower left
        // and corner 2 the upper right, so the differences below all point outward. A distance of
        // (3, -4) gives 4, the larger size without its sign.
        const engine::TextLayout::Glyph& glyph = layout.glyphs[i];
        const engine::TextLayout::Glyph& rim = layout.rims[i];
        EXPECT_EQ(rim.character, glyph.character);
        // The larger of the two distances all round, within the bitmaps' pixel of rounding.
        EXPECT_NEAR(glyph.positions[0].x - rim.positions[0].x, 4.0f, 1.0f);
        EXPECT_NEAR(rim.positions[2].x - glyph.positions[2].x, 4.0f, 1.0f);
        EXPECT_NEAR(glyph.positions[0].y - rim.positions[0].y, 4.0f, 1.0f);
        EXPECT_NEAR(rim.positions[2].y - glyph.positions[2].y, 4.0f, 1.0f);
    }
    t.settings.outline.distance = {2, -2};
    Build(t);
    EXPECT_TRUE(t.Layout().rims.empty()) << "up to two units the four copies stay";
}

TEST_F(TextTest, EmptyTextOrNoRoomDrawsNothingAndClonesKeepTheText)
{
    auto& t = Label("");
    EXPECT_EQ(Build(t), 0u);
    t.SetText("tall");
    t.settings.height = 1; // truncated: no line fits
    EXPECT_EQ(Build(t), 0u);
    auto copy = t.Clone();
    // Text goes in as UTF-8 and is read back as UTF-16. The cast relies on Clone keeping the
    // component's type.
    EXPECT_EQ(static_cast<engine::Text&>(*copy).GetText(), u"tall");
}

TEST_F(TextTest, GlyphsRenderAtTheCamerasPixelDensity)
{
    auto& t = Label("x");
    EXPECT_EQ(t.Layout().glyphs.size(), 1u);
    // Taken as a copy, because the layout is asked for again once the scale has changed.
    const auto small = t.Layout().glyphs[0].uvs;
    t.GetObject().SetLocalScale({4, 4, 1}); // four pixels per unit on screen
    const auto big = t.Layout().glyphs[0].uvs;
    // Four times the density should make the bitmap about four times as wide; the factor of 3
    // leaves room for rounding to whole pixels.
    EXPECT_GT(big[2].x - big[0].x, 3.0f * (small[2].x - small[0].x)) << "a larger bitmap in the atlas";
}

} // namespace
