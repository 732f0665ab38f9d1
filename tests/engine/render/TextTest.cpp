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
    EXPECT_EQ(Build(t), 6 * plain) << "a thin rim: four diagonal copies";
    // A wide rim is a closed round ring: copies all round at its width and between them at half
    // of it, none standing further out than the width (a diagonal copy at (3, -3) reached 4.2
    // and gave large digits a ragged rim), so its letters neither look doubled nor notched.
    t.settings.outline.distance = {3, -3};
    const std::size_t copies = Build(t) / plain;
    ASSERT_GE(copies, 2u + 16u);
    const std::size_t glyphs = copies - 1;
    const auto offsetOf = [this, plain, glyphs](std::size_t copy)
    {
        const engine::Vec3 a = list.vertices[copy * plain].position;
        const engine::Vec3 b = list.vertices[glyphs * plain].position;
        return engine::Vec2{a.x - b.x, a.y - b.y};
    };
    float farthest = 0.0f;
    bool right = false;
    bool half = false;
    for (std::size_t copy = 1; copy < glyphs; ++copy)
    {
        const engine::Vec2 o = offsetOf(copy);
        const float reach = std::sqrt(o.x * o.x + o.y * o.y);
        farthest = std::max(farthest, reach);
        right = right || (std::abs(o.x - 3.0f) < 1e-3f && std::abs(o.y) < 1e-3f);
        half = half || std::abs(reach - 1.5f) < 1e-3f;
    }
    EXPECT_LE(farthest, 3.0f + 1e-3f) << "no copy stands out past the rim's width";
    EXPECT_TRUE(right) << "the copy to the right";
    EXPECT_TRUE(half) << "copies at half the width";
}

TEST_F(TextTest, EmptyTextOrNoRoomDrawsNothingAndClonesKeepTheText)
{
    auto& t = Label("");
    EXPECT_EQ(Build(t), 0u);
    t.SetText("tall");
    t.settings.height = 1; // truncated: no line fits
    EXPECT_EQ(Build(t), 0u);
    auto copy = t.Clone();
    EXPECT_EQ(static_cast<engine::Text&>(*copy).GetText(), u"tall");
}

TEST_F(TextTest, GlyphsRenderAtTheCamerasPixelDensity)
{
    auto& t = Label("x");
    EXPECT_EQ(t.Layout().glyphs.size(), 1u);
    const auto small = t.Layout().glyphs[0].uvs;
    t.GetObject().SetLocalScale({4, 4, 1}); // four pixels per unit on screen
    const auto big = t.Layout().glyphs[0].uvs;
    EXPECT_GT(big[2].x - big[0].x, 3.0f * (small[2].x - small[0].x)) << "a larger bitmap in the atlas";
}

} // namespace
