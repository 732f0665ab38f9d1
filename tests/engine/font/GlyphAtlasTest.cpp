#include "engine/font/GlyphAtlas.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine
{
namespace
{

std::vector<std::uint8_t> Filled(int width, int height, std::uint8_t value)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), value);
}

std::uint8_t PixelAt(const GlyphAtlas& atlas, int page, int x, int y)
{
    return atlas.PagePixels(page)[static_cast<std::size_t>(y * atlas.PageSize() + x)];
}

TEST(GlyphAtlasTest, PlacesBitmapsApartAndCopiesTheirRows)
{
    GlyphAtlas atlas(64, 4);
    // Rows bottom-up: the bottom row 1, the top row 2.
    const std::vector<std::uint8_t> twoRows = {1, 1, 1, 2, 2, 2};
    const std::optional<GlyphAtlas::Region> a = atlas.Add(3, 2, twoRows);
    const std::optional<GlyphAtlas::Region> b = atlas.Add(3, 2, twoRows);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, (GlyphAtlas::Region{0, 0, 0, 3, 2}));
    EXPECT_EQ(*b, (GlyphAtlas::Region{0, 3, 0, 3, 2}));
    EXPECT_EQ(PixelAt(atlas, 0, 4, 0), 1);
    EXPECT_EQ(PixelAt(atlas, 0, 4, 1), 2);

    // A much taller bitmap opens a shelf above instead of wasting the low one.
    const std::optional<GlyphAtlas::Region> tall = atlas.Add(2, 10, Filled(2, 10, 9));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 2);
    const std::optional<GlyphAtlas::Region> low = atlas.Add(2, 2, Filled(2, 2, 9));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->y, 0);
}

TEST(GlyphAtlasTest, TracksWhatTheRendererMustUpload)
{
    GlyphAtlas atlas(64, 4);
    const std::uint64_t start = atlas.Version();
    atlas.Add(4, 4, Filled(4, 4, 7));
    // A new page is dirty as a whole.
    EXPECT_EQ(atlas.DirtyRegion(0), (GlyphAtlas::Region{0, 0, 0, 64, 64}));
    EXPECT_GT(atlas.Version(), start);
    atlas.MarkClean(0);
    EXPECT_FALSE(atlas.DirtyRegion(0));

    atlas.Add(4, 4, Filled(4, 4, 7)); // x 4..8 on the first shelf
    atlas.Add(5, 6, Filled(5, 6, 7)); // a new shelf at y 4
    EXPECT_EQ(atlas.DirtyRegion(0), (GlyphAtlas::Region{0, 0, 0, 8, 10}));
    EXPECT_FALSE(atlas.DirtyRegion(5));
}

TEST(GlyphAtlasTest, OpensPagesUpToTheLimitThenRefuses)
{
    LogCapture log;
    GlyphAtlas atlas(16, 2);
    EXPECT_EQ(atlas.Add(16, 16, Filled(16, 16, 1))->page, 0);
    EXPECT_EQ(atlas.Add(16, 16, Filled(16, 16, 1))->page, 1);
    EXPECT_FALSE(atlas.Add(1, 1, Filled(1, 1, 1)));
    EXPECT_FALSE(atlas.Add(1, 1, Filled(1, 1, 1)));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(atlas.IsFull());
    EXPECT_FALSE(atlas.Add(17, 1, Filled(17, 1, 1))); // larger than a page
    EXPECT_FALSE(atlas.Add(2, 2, Filled(1, 1, 1)));   // pixels do not match the size

    const std::uint64_t generation = atlas.Generation();
    atlas.Clear();
    EXPECT_EQ(atlas.Generation(), generation + 1);
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_FALSE(atlas.IsFull());
    EXPECT_TRUE(atlas.Add(1, 1, Filled(1, 1, 1)));
}

} // namespace
} // namespace engine
