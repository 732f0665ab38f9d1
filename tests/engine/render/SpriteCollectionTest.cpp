/*
 * Checks how rectangles are packed into one atlas and how sprite collections are made from
 * separate textures, from a JSON description or by adding sprites one at a time. The packer tests
 * look only at the layout, while the build test follows pixels through to the finished atlas. Bad
 * input has to come back as an empty result or a null collection, never as an exception.
 */
#include "engine/core/Log.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/SpriteCollection.h"

#include <gtest/gtest.h>

namespace
{

using engine::AtlasPacker;
using engine::RectInt;
using engine::SpriteCollection;
using engine::Texture;

// The echo setting is static and so shared by all tests in the program: it is switched off because
// refused input is expected here, and must be switched on again afterwards.
class SpriteCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

TEST_F(SpriteCollectionTest, PackerKeepsInputOrderWithoutOverlapInsideTheLimit)
{
    const std::vector<RectInt> sizes{{0, 0, 30, 10}, {0, 0, 20, 40}, {0, 0, 30, 30}, {0, 0, 5, 5}};
    // A limit of 64 pixels a side and a padding of 2. The sizes fit without shrinking, so the
    // scale has to stay exactly 1.
    const auto layout = AtlasPacker::Pack(sizes, 64, 2);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->scale, 1.0f);
    ASSERT_EQ(layout->rects.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        EXPECT_EQ(layout->rects[i].width, sizes[i].width);
        EXPECT_LE(layout->rects[i].XMax(), 64);
        EXPECT_LE(layout->rects[i].YMax(), 64);
        // Looks at each pair once, against the rectangles placed earlier.
        for (std::size_t j = 0; j < i; ++j)
        {
            const RectInt a = layout->rects[i], b = layout->rects[j];
            // Grown by 2 and then taken in by 1, the other rectangle is tested with a margin of
            // one pixel on each side. With b covering 10 to 30, a neighbour may start at 31 but
            // not at 30.
            const RectInt padded{b.x - 2, b.y - 2, b.width + 4, b.height + 4};
            EXPECT_TRUE(
                a.Intersect({padded.x + 1, padded.y + 1, padded.width - 2, padded.height - 2}).Empty())
                << i << " overlaps " << j;
        }
    }
}

// Two squares of 100 need 200 pixels in one direction, more than 128, so both shrink by one common
// scale and keep equal widths. A rectangle of zero width makes the whole call fail.
TEST_F(SpriteCollectionTest, PackerShrinksWhatDoesNotFitAndRefusesBadSizes)
{
    const std::vector<RectInt> big{{0, 0, 100, 100}, {0, 0, 100, 100}};
    const auto layout = AtlasPacker::Pack(big, 128, 0);
    ASSERT_TRUE(layout);
    EXPECT_LT(layout->scale, 1.0f);
    EXPECT_LE(layout->width, 128);
    EXPECT_EQ(layout->rects[0].width, layout->rects[1].width);
    EXPECT_FALSE(AtlasPacker::Pack(std::vector<RectInt>{{0, 0, 0, 4}}, 128, 0));
}

TEST_F(SpriteCollectionTest, BuiltCollectionFindsSpritesByNameAndIndexWithTheirPixels)
{
    auto sheet = std::make_shared<Texture>(8, 4);
    // Only the right half is painted blue, so a cut from the wrong half would show in the pixel
    // check below.
    sheet->SetPixels32({4, 0, 4, 4}, std::vector<engine::Color32>(16, engine::Color32{0, 0, 255, 255}));
    const std::vector<SpriteCollection::Entry> entries{
        {"red", Texture::Solid(8, 4, {1, 0, 0, 1}), {}, {0.5f, 0.5f}, {2, 2, 2, 2}},
        {"blue", sheet, {4, 0, 4, 4}, {0, 1}, {}}, // the right half of a sheet
    };
    const auto collection = SpriteCollection::Build("Icons", entries);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->Count(), 2);
    EXPECT_EQ(collection->IndexOf("blue"), 1);
    EXPECT_FALSE(collection->Has("green"));
    // One past the last index gives null, not a failure.
    EXPECT_EQ(collection->Get(2), nullptr);
    const auto red = collection->Find("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Size(), engine::Vec2(0.08f, 0.04f)) << "100 pixels per unit";
    EXPECT_EQ(red->Border(), engine::Vec4(2, 2, 2, 2));
    const engine::Rect r = red->PixelRect();
    // Sprites may land anywhere in the atlas, so the pixel is looked up relative to the sprite's
    // own rectangle.
    EXPECT_EQ(red->GetTexture()->GetPixel32(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1),
              (engine::Color32{255, 0, 0, 255}));
    const auto blue = collection->Find("blue");
    EXPECT_EQ(blue->Pivot(), engine::Vec2(0, 1));
    EXPECT_EQ(blue->PixelRect().width, 4.0f);
    const engine::Rect b = blue->PixelRect();
    EXPECT_EQ(blue->GetTexture()->GetPixel32(static_cast<int>(b.x), static_cast<int>(b.y)),
              (engine::Color32{0, 0, 255, 255}));
}

// The panel uses the collection's 1 pixel per unit, so 32 x 16 pixels are as many units. The dot's
// own value of 8 overrides it: 8 / 8 = 1 unit. Its left edge at 32 of 64 pixels gives a texture
// coordinate of 0.5.
TEST_F(SpriteCollectionTest, JsonDescriptionCutsRegionsFromAtlases)
{
    auto atlas = std::make_shared<Texture>(64, 64);
    const auto collection = SpriteCollection::FromJson(R"({"name": "Frames", "pixelsPerUnit": 1,
        "sprites": [{"name": "panel", "rect": [0, 0, 32, 16], "border": [4, 4, 4, 4]},
                    {"name": "dot", "rect": [32, 32, 8, 8], "pivot": [0, 0], "pixelsPerUnit": 8}]})",
                                                       {atlas});
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->name, "Frames");
    EXPECT_EQ(collection->Find("panel")->Size(), engine::Vec2(32, 16));
    EXPECT_EQ(collection->Find("dot")->Size(), engine::Vec2(1, 1));
    EXPECT_EQ(collection->Find("dot")->UvRect().x, 0.5f);

    // In turn: no JSON at all, sprites that are no list, a rectangle of three numbers, an atlas
    // index past the single atlas given, and a sprite without a name. One bad sprite refuses the
    // whole collection.
    const char* broken[] = {
        "not json",
        R"({"sprites": 3})",
        R"({"sprites": [{"name": "x", "rect": [0, 0, 1]}]})",
        R"({"sprites": [{"name": "x", "rect": [0, 0, 1, 1], "atlas": 1}]})",
        R"({"sprites": [{"rect": [0, 0, 1, 1]}]})",
    };
    for (const char* json : broken)
    {
        SCOPED_TRACE(json);
        EXPECT_EQ(SpriteCollection::FromJson(json, {atlas}), nullptr);
    }
}

TEST_F(SpriteCollectionTest, WrongTypedKeysAreReadLenientlyOrRefusedWithoutThrowing)
{
    auto atlas = std::make_shared<Texture>(64, 64);
    // Optional numbers and the collection's name read by the lenient rules.
    const struct
    {
        const char* json;
        const char* name;
        engine::Vec2 size;
    } lenient[] = {
        {R"({"name": 7, "pixelsPerUnit": "2", "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "atlas": "0"}]})",
         "7",
         {2, 2}},
        {R"({"pixelsPerUnit": [1], "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "pixelsPerUnit": "4"}]})",
         "",
         {1, 1}},
        {R"({"name": null, "pixelsPerUnit": {}, "sprites": [{"name": "a", "rect": [0, 0, 4, 4]}]})",
         "",
         {0.04f, 0.04f}},
    };
    for (const auto& c : lenient)
    {
        SCOPED_TRACE(c.json);
        std::shared_ptr<SpriteCollection> collection;
        ASSERT_NO_THROW(collection = SpriteCollection::FromJson(c.json, {atlas}));
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->name, c.name);
        ASSERT_NE(collection->Find("a"), nullptr);
        EXPECT_EQ(collection->Find("a")->Size(), c.size);
    }

    // What a sprite cannot be drawn without is refused.
    const char* refused[] = {
        "[1, 2]",
        R"({"sprites": {"a": 1}})",
        R"({"sprites": [5]})",
        R"({"sprites": [{"name": ["a"], "rect": [0, 0, 1, 1]}]})",
        R"({"sprites": [{"name": "a", "rect": "0 0 1 1"}]})",
        R"({"sprites": [{"name": "a", "rect": [0, "0", 1, 1]}]})",
        R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "pivot": {"x": 0}}]})",
        R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "border": 4}]})",
    };
    for (const char* json : refused)
    {
        SCOPED_TRACE(json);
        std::shared_ptr<SpriteCollection> collection;
        // Starts out null, so the separate no-throw check is what tells a refusal from an
        // exception.
        ASSERT_NO_THROW(collection = SpriteCollection::FromJson(json, {atlas}));
        EXPECT_EQ(collection, nullptr);
    }
}

// Add returns the sprite's index. The second "a" takes over index 0 and b stays at 1, so indices
// handed out earlier still fit their names.
TEST_F(SpriteCollectionTest, AddingASpriteOfTheSameNameReplacesItInPlace)
{
    SpriteCollection collection("c");
    auto texture = Texture::Solid(1, 1, {1, 1, 1, 1});
    auto a = engine::Sprite::Create(texture);
    a->name = "a";
    auto b = engine::Sprite::Create(texture);
    b->name = "b";
    // A different object with the same name, so comparing pointers below shows which of the two is
    // kept.
    auto a2 = engine::Sprite::Create(texture, {0, 0});
    a2->name = "a";
    EXPECT_EQ(collection.Add(a), 0);
    EXPECT_EQ(collection.Add(b), 1);
    EXPECT_EQ(collection.Add(a2), 0);
    EXPECT_EQ(collection.Get(0), a2);
    EXPECT_EQ(collection.Names(), (std::vector<std::string>{"a", "b"}));
}

} // namespace
