#include "ui/drawing/SlicedSizing.h"

#include "tests/support/FrameDriver.h"

#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace pelluvia::test
{
namespace
{

using engine::Vec2;

// A sliced sprite asked for a corner draws it that high at its size, whatever its picture's
// pixels per unit; the corner it reports is the one it draws.
TEST(SlicedSizingTest, ACornerAskedForIsTheCornerDrawnAtAnyPixelsPerUnit)
{
    ::test::FrameDriver driver;
    for (const float ppu : std::array{1.0f, 2.5f})
    {
        SCOPED_TRACE(ppu);
        // 128 pixels high with borders of 44 of them, as a round-cornered plate.
        auto texture = std::make_shared<engine::Texture>(128, 128);
        auto& sprite = driver.world.CreateObject("plate").AddComponent<engine::SlicedSprite>();
        sprite.SetSprite(
            std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 128, 128}, Vec2(0.5f), ppu));
        sprite.border = engine::Vec4(44.0f / 128.0f);
        SlicedSizing::SetSizeWithCorner(sprite, {300.0f, 60.0f}, 16.0f);
        EXPECT_NEAR(sprite.Size().x, 300.0f, 1e-3f);
        EXPECT_NEAR(sprite.Size().y, 60.0f, 1e-3f);
        EXPECT_NEAR(SlicedSizing::Corner(sprite), 16.0f, 1e-3f);
    }
    engine::SlicedSprite& bare = driver.world.CreateObject("bare").AddComponent<engine::SlicedSprite>();
    EXPECT_EQ(SlicedSizing::Corner(bare), 0.0f) << "no picture, no corner";
}

} // namespace
} // namespace pelluvia::test
