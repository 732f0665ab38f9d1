/*
 * Checks the packing of pictures into atlas textures: the side chosen for a sprite collection, the
 * collection object itself, and the packer's placing, splitting and shrinking, along with the crop
 * and scale helpers. TexturePacker keeps its last layout in the static Atlasses and its spacing in
 * the static Padding. Tests read the layout there after Process, and the test that sets Padding by
 * hand puts it back to 0. A new collection can be found in the world until it is given to a
 * screen.
 */
#include "StorageFixture.h"

#include "settings/Settings.h"
#include "storage/SpriteCollectionUtils.h"
#include "storage/TexturePacker.h"
#include "storage/TextureUtils.h"

#include "engine/core/Object.h"

namespace
{

using pelluvia::SpriteCollectionUtils;
using pelluvia::TexturePacker;
using pelluvia::TextureUtils;

// The default is opaque red, so a red pixel in an atlas proves that an image was copied there.
std::shared_ptr<engine::Texture> Image(int w, int h, engine::Color color = {1, 0, 0, 1})
{
    auto texture = std::make_shared<engine::Texture>(w, h);
    texture->Fill(color);
    return texture;
}

class TexturePackerTest : public test::StorageFixture
{
};

TEST_F(TexturePackerTest, CollectionSideFollowsAreaAndLargestSide)
{
    // The side is a power of two that must satisfy both the total area and the longest image. Two
    // 100 x 100 images have 20000 pixels, more than the 16384 of a 128 square, so 256 is chosen.
    // The 3000 x 10 image has little area, but its length needs 4096. Filtering takes extra room,
    // so a 128 x 128 image no longer fits a side of 128.
    const struct
    {
        const char* name;
        std::vector<std::shared_ptr<engine::Texture>> images;
        bool filtering;
        int side;
    } cases[] = {
        {"two 100 x 100", {Image(100, 100), Image(100, 100)}, false, 256},
        {"two 100 x 100 filtered", {Image(100, 100), Image(100, 100)}, true, 256},
        {"one 128 x 128 filtered needs more than 128", {Image(128, 128)}, true, 256},
        {"one 3000 x 10", {Image(3000, 10)}, false, 4096},
        {"small", {Image(10, 10)}, false, 128},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpriteCollectionUtils::ChooseSide(c.images, c.filtering), c.side);
    }
}

TEST_F(TexturePackerTest, CollectionMakesOneNamedSpritePerImage)
{
    // One null image refuses the whole collection instead of leaving a gap in it.
    EXPECT_EQ(SpriteCollectionUtils::CreateCollection({Image(4, 4), nullptr}, {"a", "b"}, false, false),
              nullptr);
    engine::Object* root =
        SpriteCollectionUtils::CreateCollection({Image(100, 100), Image(3000, 10)}, {"a", "b"}, false, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SpriteCollectionUtils::FindCreatedCollection(), root);
    engine::Object& screen = driver->world.CreateObject("Screen");
    // Handing the collection over renames it after the screen and makes it the screen's child.
    // After that the lookup finds nothing, which leaves it free for the next collection.
    SpriteCollectionUtils::SetCreatedCollection(screen, "");
    EXPECT_EQ(root->Name(), "SpriteCollection-Screen");
    EXPECT_EQ(root->Parent(), &screen);
    EXPECT_EQ(SpriteCollectionUtils::FindCreatedCollection(), nullptr);
}

// Only a developer outside an automatic test run gets the log console for a set of pictures too
// large for one atlas; a set that fits raises nothing.
TEST_F(TexturePackerTest, AnAtlasTooLargeRaisesItsEventInDeveloperModeOnly)
{
    struct Case
    {
        bool developerMode;
        bool autoTest;
        int raised;
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "developer " << c.developerMode << " auto test " << c.autoTest);
        pelluvia::Settings::SetDeveloperMode(c.developerMode);
        pelluvia::Settings::SetAutoTest(c.autoTest);
        // Each row has its own listener, destroyed at the end of the pass. The handler refers to a
        // counter local to that pass, so the subscription must not outlive it.
        engine::Object& listener = driver->world.CreateObject("listener");
        int raised = 0;
        SpriteCollectionUtils::atlasTooLarge.Subscribe(listener, [&raised] { ++raised; });
        ASSERT_NE(SpriteCollectionUtils::CreateCollection({Image(10, 10)}, {"a"}, false, false), nullptr);
        // The oversized picture still yields a collection: the event is a notice and not a
        // failure. The small set comes first, so a count of one also shows that it raised nothing.
        ASSERT_NE(SpriteCollectionUtils::CreateCollection({Image(3000, 10)}, {"a"}, false, false), nullptr);
        EXPECT_EQ(raised, c.raised);
        driver->world.DestroyImmediate(listener);
    }
}

TEST_F(TexturePackerTest, GuillotineAtlasShrinksToTheSmallestHalving)
{
    std::vector<engine::Rect> regions;
    // Starting from 1024 the side is halved while everything still fits. Two 60 x 60 images cannot
    // share a 64 square, so it stops at 128.
    const auto atlas =
        TexturePacker::Process({Image(60, 60), Image(60, 60), Image(30, 30)}, 1024, 0, regions, false);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Width(), 128);
    ASSERT_EQ(TexturePacker::Atlasses.size(), 1u);
    int placed = 0;
    // Nodes without a texture are leftover space. The regions cover these too, so their number
    // equals the number of nodes and not the three images.
    for (const auto& node : TexturePacker::Atlasses[0].Nodes)
        if (node.Texture) ++placed;
    EXPECT_EQ(placed, 3);
    EXPECT_EQ(regions.size(), TexturePacker::Atlasses[0].Nodes.size());
    EXPECT_EQ(atlas->GetPixel32(1, 1), (engine::Color32{255, 0, 0, 255}));
}

TEST_F(TexturePackerTest, ImagesLargerThanTheSideAreScaledInsteadOfLoopingForever)
{
    std::vector<engine::Rect> regions;
    // An image 300 wide can never be placed in a side of 128, so waiting for a free node big
    // enough would never end; it has to be scaled down.
    const auto atlas = TexturePacker::Process({Image(300, 100), Image(50, 50)}, 128, 2, regions, false);
    ASSERT_NE(atlas, nullptr);
    EXPECT_LE(atlas->Width(), 128);
    // The images may be spread over several atlases, so the count runs through all of them.
    std::size_t placed = 0;
    for (const auto& a : TexturePacker::Atlasses)
        for (const auto& node : a.Nodes)
            if (node.Texture) ++placed;
    EXPECT_EQ(placed, 2u);
}

TEST_F(TexturePackerTest, SplitsAddTheRightNodeFirstAndSkipEmptyOnes)
{
    pelluvia::Node node;
    node.Bounds = {0, 0, 100, 50};
    std::deque<pelluvia::Node> free;
    // The split functions are called directly here, without Process, so the spacing they read has
    // to be set by hand.
    TexturePacker::Padding = 2;
    // The image takes the node's full height of 50, so nothing is left below it and only the right
    // node is added. That node starts at 40 + 2 = 42 and is 100 - 42 = 58 wide.
    TexturePacker::HorizontalSplit(node, 40, 50, free);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].Bounds.x, 42);
    EXPECT_EQ(free[0].Bounds.width, 58);
    EXPECT_EQ(free[0].SplitType, pelluvia::SplitType::Vertical);
    // A shorter image also leaves a bottom node of the node's whole width, after the right one.
    free.clear();
    TexturePacker::HorizontalSplit(node, 40, 20, free);
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0].Bounds, (engine::Rect{42, 0, 58, 20}));
    EXPECT_EQ(free[0].SplitType, pelluvia::SplitType::Vertical);
    EXPECT_EQ(free[1].Bounds, (engine::Rect{0, 22, 100, 28}));
    EXPECT_EQ(free[1].SplitType, pelluvia::SplitType::Horizontal);
    free.clear();
    // In a vertical split the bottom node is only as wide as the image, 40, where the horizontal
    // split gave it the full 100. The right node still comes first.
    TexturePacker::VerticalSplit(node, 40, 20, free);
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[1].Bounds.y, 22);
    EXPECT_EQ(free[1].Bounds.width, 40);
    TexturePacker::Padding = 0;
}

// Of images that fit a node equally well the earlier one in the list takes it.
TEST_F(TexturePackerTest, AnEqualFitGoesToTheEarlierImage)
{
    const auto red = Image(10, 10, {1, 0, 0, 1});
    const auto blue = Image(10, 10, {0, 0, 1, 1});
    pelluvia::Atlas atlas{64, 64, {}};
    // An empty result means that no image was left over. The two differ only in colour, so nothing
    // but their order in the list can decide between them.
    EXPECT_TRUE(TexturePacker::LayoutAtlas({red, blue}, atlas).empty());
    ASSERT_FALSE(atlas.Nodes.empty());
    EXPECT_EQ(atlas.Nodes[0].Texture, red);
}

// In debug mode the atlas starts black, so the space no region took shows; otherwise it stays clear.
TEST_F(TexturePackerTest, DebugModeShowsTheUnusedSpaceBlack)
{
    for (const bool debug : {true, false})
    {
        SCOPED_TRACE(debug);
        std::vector<engine::Rect> regions;
        const auto atlas = TexturePacker::Process({Image(10, 10)}, 64, 0, regions, debug);
        ASSERT_NE(atlas, nullptr);
        // The side shrinks from 64 to 16, the smallest halving that holds 10 pixels, so the corner
        // at (15, 15) lies outside the image.
        ASSERT_EQ(atlas->Width(), 16);
        EXPECT_EQ(atlas->GetPixel32(15, 15),
                  debug ? (engine::Color32{0, 0, 0, 255}) : (engine::Color32{0, 0, 0, 0}));
    }
}

TEST_F(TexturePackerTest, CentreCropKeepsTheTargetAspect)
{
    // The crop keeps the shorter side whole: a square cut from 400 x 200 is 200 x 200.
    auto wide = Image(400, 200);
    auto cropped = TextureUtils::CropTexture(*wide, {1.0f, 1.0f});
    EXPECT_EQ(cropped->Width(), 200);
    EXPECT_EQ(cropped->Height(), 200);
    auto tall = Image(200, 400);
    // A centred crop of 200 rows out of 400 skips (400 - 200) / 2 = 100 rows, so this mark must
    // land in row 0 of the result.
    tall->SetPixel(0, 100, {0, 1, 0, 1});
    cropped = TextureUtils::CropTexture(*tall, {1.0f, 1.0f});
    EXPECT_EQ(cropped->Height(), 200);
    EXPECT_EQ(cropped->GetPixel32(0, 0), (engine::Color32{0, 255, 0, 255}));
    // The earlier crop returned a new texture and left its source at 400 x 200, so half of it is
    // 200 x 100.
    const auto scaled = TextureUtils::ScaleTexture(*wide, 0.5f);
    EXPECT_EQ(scaled->Width(), 200);
    EXPECT_EQ(scaled->Height(), 100);
}

} // namespace
