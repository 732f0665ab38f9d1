/*
 * Builds sprite renderers into an in-memory draw list and checks the quads that come out: their
 * count, edges, texture coordinates and colours. A test gets its renderer from Add, which hands it
 * the shared 80 x 40 sprite, sets some fields and calls Build. Build empties the list first, so
 * Xs, Us and Nearest read the latest build alone.
 */
#include "engine/core/Log.h"
#include "engine/render/ClippedSprite.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledSprite.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

using engine::Vec2;

// Builds renderers into a draw list and reads the quads back.
class SpriteGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEchoToStderr(false);
        // An opaque 80 x 40 pixel sprite at 1 pixel per unit.
        auto texture = std::make_shared<engine::Texture>(80, 40);
        texture->Fill({1, 1, 1, 1});
        // The centre pivot puts the sprite at x -40..40, and SpriteRenderer slices by these 10
        // pixel borders; expected numbers in the tests below rest on both.
        sprite = std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 80, 40}, Vec2(0.5f, 0.5f), 1.0f,
                                                  engine::Vec4(10, 10, 10, 10));
        collection = std::make_shared<engine::SpriteCollection>("c");
        sprite->name = "panel";
        collection->Add(sprite);
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    // The collection has to be set before SetSprite, which looks the name up in it. The world owns
    // the component; the caller only borrows it.
    template <class T>
    T& Add()
    {
        auto& r = driver.world.CreateObject("s").AddComponent<T>();
        r.collection = collection;
        r.SetSprite("panel");
        return r;
    }

    void Build(const engine::Drawable& d)
    {
        list.Clear();
        engine::DrawBuilder builder(list);
        builder.BeginItem(false);
        d.Build(builder);
    }

    // Neighbouring quads repeat their common corners, and the set folds these together: the 36
    // vertices of nine pieces leave four values. Floats are matched exactly, so shared edges must
    // be equal, not merely close.
    std::set<float> Xs() const
    {
        std::set<float> xs;
        for (const auto& v : list.vertices)
            xs.insert(v.position.x);
        return xs;
    }
    std::set<float> Us() const
    {
        std::set<float> us;
        for (const auto& v : list.vertices)
            us.insert(v.uv.x);
        return us;
    }
    // Needs a non-empty list, since the result of min_element is dereferenced. The pointer is into
    // `list` and ends with the next Build.
    const engine::DrawVertex* Nearest(Vec2 p) const
    {
        return &*std::min_element(
            list.vertices.begin(), list.vertices.end(),
            [p](const auto& a, const auto& b)
            { return glm::length(Vec2(a.position) - p) < glm::length(Vec2(b.position) - p); });
    }

    test::FrameDriver driver;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::SpriteCollection> collection;
    engine::DrawList list;
};

TEST_F(SpriteGeometryTest, SlicedSpriteKeepsBordersAtTheirSizeAndStretchesTheMiddle)
{
    auto& s = Add<engine::SlicedSprite>();
    s.dimensions = {200, 100};
    s.border = {0.25f, 0.25f, 0.25f, 0.25f}; // 20 and 10 units of the 80 x 40 sprite
    s.anchor = engine::Anchor::LowerLeft;
    Build(s);
    EXPECT_EQ(list.vertices.size(), 9u * 4u);
    EXPECT_EQ(Xs(), (std::set<float>{0, 20, 180, 200}));
    EXPECT_EQ(Us(), (std::set<float>{0, 0.25f, 0.75f, 1}));
    s.scale = {2, 2};
    Build(s);
    EXPECT_EQ(Xs(), (std::set<float>{0, 40, 360, 400})) << "scale grows size and borders";
}

// A frame whose middle is clear: its middle piece draws nothing and is left out, unless a texel
// that sampling it can reach has alpha or the material draws clear texels.
TEST_F(SpriteGeometryTest, SlicedSpriteLeavesOutAMiddleThatShowsNothing)
{
    // Middle texels: x 20..59, y 10..29 of the 80 x 40 picture; bilinear sampling of the
    // middle piece reaches x 19..60, y 9..30.
    struct Case
    {
        const char* what;
        int inkX, inkY; // an opaque texel, or -1 for none
        engine::ShaderKind shader;
        engine::BlendMode blend;
        std::size_t pieces;
    };
    // At the middle's left edge a sample lies at texel position 20, halfway between the centres of
    // texels 19 and 20, so bilinear filtering weighs both equally. That is why ink at (19, 30)
    // counts and ink at (18, 31) does not.
    const Case cases[] = {
        {"clear middle", -1, -1, engine::ShaderKind::Default, engine::BlendMode::Alpha, 8},
        {"ink in the middle", 40, 20, engine::ShaderKind::Default, engine::BlendMode::Alpha, 9},
        {"ink half a texel beyond the middle", 19, 30, engine::ShaderKind::Default, engine::BlendMode::Alpha,
         9},
        {"ink out of the middle's reach", 18, 31, engine::ShaderKind::Default, engine::BlendMode::Alpha, 8},
        {"additive", -1, -1, engine::ShaderKind::Default, engine::BlendMode::Additive, 8},
        {"premultiplied colour adds at alpha 0", -1, -1, engine::ShaderKind::Default,
         engine::BlendMode::Premultiplied, 9},
        {"a depth mask writes where it covers", -1, -1, engine::ShaderKind::DepthMask,
         engine::BlendMode::Alpha, 9},
    };
    for (const Case& c : cases)
    {
        auto texture = std::make_shared<engine::Texture>(80, 40);
        texture->Fill({0.2f, 0.4f, 0.6f, 0.0f}); // clear, with colour
        // The frame's ink leaves x 10..69 and y 5..34 clear, more than the middle can reach, so
        // the case's own texel decides.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                if (x < 10 || x >= 70 || y < 5 || y >= 35) texture->SetPixel32(x, y, {90, 60, 30, 255});
        if (c.inkX >= 0) texture->SetPixel32(c.inkX, c.inkY, {255, 255, 255, 255});
        texture->Apply();
        auto& s = Add<engine::SlicedSprite>();
        s.SetSprite(
            std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 80, 40}, Vec2(0.5f, 0.5f), 1.0f));
        s.dimensions = {200, 100};
        s.border = {0.25f, 0.25f, 0.25f, 0.25f};
        s.material = std::make_shared<engine::Material>(c.shader);
        s.material->blend = c.blend;
        Build(s);
        EXPECT_EQ(list.vertices.size(), c.pieces * 4u) << c.what;
    }
}

TEST_F(SpriteGeometryTest, SlicedSpriteDrawsItsMiddleAgainOnceItsPixelsShow)
{
    auto texture = std::make_shared<engine::Texture>(80, 40);
    texture->Apply();
    auto& s = Add<engine::SlicedSprite>();
    s.SetSprite(
        std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 80, 40}, Vec2(0.5f, 0.5f), 1.0f));
    s.dimensions = {200, 100};
    s.border = {0.25f, 0.25f, 0.25f, 0.25f};
    Build(s);
    // The picture is wholly clear, yet the eight outer pieces are drawn: leaving out applies to
    // the middle alone.
    ASSERT_EQ(list.vertices.size(), 8u * 4u);
    texture->SetPixel32(40, 20, {0, 0, 0, 1});
    texture->Apply();
    Build(s);
    EXPECT_EQ(list.vertices.size(), 9u * 4u) << "a pixel written after the first build shows";
}

TEST_F(SpriteGeometryTest, SlicedSpriteAnchorsAndShrinksOversizedBorders)
{
    auto& s = Add<engine::SlicedSprite>();
    s.dimensions = {20, 20};
    s.border = {0.5f, 0.5f, 0.5f, 0.5f}; // 40 + 40 units wide on a 20 unit sprite
    s.anchor = engine::Anchor::UpperRight;
    Build(s);
    // The two borders ask for 80 units where there are 20, so each shrinks from 40 to 10 and the
    // middle column has no width left. The anchor puts the right edge at 0.
    EXPECT_EQ(Xs(), (std::set<float>{-20, -10, 0})) << "borders meet in the middle";
    EXPECT_EQ(s.LocalRect().YMax(), 0.0f);
}

TEST_F(SpriteGeometryTest, FlipsMirrorThePictureInsideItsRectangle)
{
    auto& s = Add<engine::SlicedSprite>();
    s.dimensions = {80, 40};
    s.anchor = engine::Anchor::LowerLeft;
    Build(s);
    EXPECT_EQ(Nearest({0, 0})->uv, Vec2(0, 0));
    s.flipX = true;
    Build(s);
    EXPECT_EQ(Nearest({0, 0})->uv, Vec2(1, 0));
    EXPECT_EQ(Nearest({0, 0})->position, engine::Vec3(0, 0, 0)) << "the rectangle stays";
    s.flipY = true;
    Build(s);
    EXPECT_EQ(Nearest({0, 0})->uv, Vec2(1, 1));
}

// 200 units hold 2.5 pictures of 80: two whole tiles and one cut at 200, whose 40 units end at u =
// 40 / 80 = 0.5. The height is that of one picture, so there is one row.
TEST_F(SpriteGeometryTest, TiledSpriteRepeatsAndCutsTheLastTiles)
{
    auto& s = Add<engine::TiledSprite>();
    s.dimensions = {200, 40};
    s.anchor = engine::Anchor::LowerLeft;
    Build(s);
    EXPECT_EQ(list.vertices.size(), 3u * 4u);
    EXPECT_EQ(Xs(), (std::set<float>{0, 80, 160, 200}));
    EXPECT_EQ(Us(), (std::set<float>{0, 0.5f, 1})) << "the last tile shows half the picture";
}

// The clip rectangle is in fractions of the sprite: a quarter of 80 units from the left edge at
// -40 ends at -20. The picture is cut, not squeezed, so u ends at 0.25 too.
TEST_F(SpriteGeometryTest, ClippedSpriteShowsOnlyItsClipRectangle)
{
    auto& s = Add<engine::ClippedSprite>();
    s.clipRect = {0, 0, 0.25f, 1};
    Build(s);
    EXPECT_EQ(Xs(), (std::set<float>{-40, -20}));
    EXPECT_EQ(Us(), (std::set<float>{0, 0.25f}));
    s.clipRect = {0, 0, 0, 1};
    Build(s);
    EXPECT_TRUE(list.vertices.empty());
}

// The borders come from the sprite's own 10 pixels, not from a field of the renderer: -100 + 10 =
// -90. A borderScale of 0.4 makes them 4 units wide, hence -96.
TEST_F(SpriteGeometryTest, SlicedSpriteRendererScalesOnlyItsBorders)
{
    auto& s = Add<engine::SpriteRenderer>();
    s.drawMode = engine::SpriteDrawMode::Sliced;
    s.size = {200, 100};
    Build(s);
    EXPECT_EQ(Xs(), (std::set<float>{-100, -90, 90, 100}));
    s.borderScale = 0.4f;
    Build(s);
    EXPECT_EQ(Xs(), (std::set<float>{-100, -96, 96, 100})) << "the rectangle keeps its size";
}

TEST_F(SpriteGeometryTest, SpriteRendererPlacesBySpritePivotAndTintsWithItsMaterial)
{
    auto& s = Add<engine::SpriteRenderer>();
    s.SetSprite(
        std::make_shared<engine::Sprite>(sprite->GetTexture(), engine::Rect{0, 0, 80, 40}, Vec2(0, 1), 2.0f));
    s.color = {1, 0.5f, 1, 1};
    s.material = std::make_shared<engine::Material>();
    s.material->color = {0.5f, 1, 1, 1};
    Build(s);
    // 80 x 40 pixels at 2 per unit are 40 x 20 units; the pivot at the upper left puts them at x
    // 0..40 and y -20..0.
    EXPECT_EQ(Xs(), (std::set<float>{0, 40}));
    EXPECT_EQ(list.vertices[0].position.y, -20.0f);
    // Renderer and material colours multiply per channel: red 1 x 0.5 and green 0.5 x 1 both give
    // 127.5, rounded to 128.
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{128, 128, 255, 255}));
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].state.texture, sprite->GetTexture().get());
}

TEST_F(SpriteGeometryTest, MissingSpritesDrawNothingAndUnknownNamesKeepTheSprite)
{
    auto& s = Add<engine::SlicedSprite>();
    EXPECT_FALSE(s.SetSprite("nope"));
    EXPECT_FALSE(s.SetSprite(7));
    EXPECT_EQ(s.SpriteName(), "panel");
    EXPECT_EQ(s.SpriteIndex(), 0);
    // A failed lookup keeps the old sprite, but an empty pointer is taken as given and removes it.
    s.SetSprite(std::shared_ptr<engine::Sprite>());
    Build(s);
    EXPECT_TRUE(list.vertices.empty());
}

} // namespace
