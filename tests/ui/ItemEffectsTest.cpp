#include "ui/widgets/ItemAnim.h"

#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

std::string Hex(const engine::Color& color)
{
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return ColorUtils::ColorToHex({byte(color.r), byte(color.g), byte(color.b), byte(color.a)}, false);
}

class ItemEffectsTest : public ScreenWorldTest
{
protected:
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        ItemAnim::ResetForTests();
    }
    void TearDown() override
    {
        ItemAnim::ResetForTests();
        ScreenWorldTest::TearDown();
    }

    ItemAnim& Item()
    {
        engine::Object& object = World().CreateObject("item");
        return object.AddComponent<ItemAnim>();
    }
};

TEST_F(ItemEffectsTest, ZeroDurationOnlyPlacesTheItem)
{
    ItemAnim& item = Item();
    const engine::Handle<engine::Object> object = &item.GetObject();
    int ended = 0;
    ItemAnim::OnEndEffect(item, [&ended] { ++ended; });
    item.DoTweenEffect({30, 40, 0}, 3, 0.0f, false);
    driver.Steps(10);
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_EQ(object->LocalPosition(), engine::Vec3(30, 40, 0));
    EXPECT_EQ(ended, 0);
}

TEST_F(ItemEffectsTest, EveryEffectEndsAtItsPositionAndFiresTheEventOnce)
{
    for (int effect = 0; effect <= 6; ++effect)
    {
        SCOPED_TRACE(effect);
        ItemAnim& item = Item();
        int ended = 0;
        engine::Object& listener = World().CreateObject("listener");
        ItemAnim::OnEndEffect(listener.AddComponent<ItemAnim>(), [&ended] { ++ended; });
        item.DoTweenEffect({50, 20, 0}, effect, 0.5f);
        driver.Steps(90);
        EXPECT_EQ(ended, 1);
        EXPECT_NEAR(item.GetObject().LocalPosition().x, 50.0f, 0.5f);
        EXPECT_NEAR(item.GetObject().LocalPosition().y, 20.0f, 0.5f);
        EXPECT_NEAR(item.GetObject().LocalScale().x, 1.0f, 1e-3f);
    }
}

TEST_F(ItemEffectsTest, LeaveFormsDestroyTheItemAndEffectTwoMirrorsX)
{
    ItemAnim& item = Item();
    const engine::Handle<engine::Object> object = &item.GetObject();
    item.DoTweenEffect({100, 0, 0}, 2, 1.0f, false);
    driver.Steps(30);
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_LT(object->LocalPosition().x, 0.0f);
    driver.Steps(60);
    EXPECT_EQ(object.Get(), nullptr);

    ItemAnim& plain = Item();
    const engine::Handle<engine::Object> plainObject = &plain.GetObject();
    plain.DoTweenEffect({10, 0, 0}, 0, 0.2f, false);
    driver.Steps(30);
    EXPECT_EQ(plainObject.Get(), nullptr);
}

TEST_F(ItemEffectsTest, EffectTwoLeavesByShakingThenMovingThenShrinking)
{
    ItemAnim& item = Item();
    item.DoTweenEffect({100, 0, 0}, 2, 1.0f, false);
    // The shake ends at 0.3 s, the move starts at 0.2 s, the shrink at 0.4 s: 0.35 s, then 0.6 s.
    driver.Steps(21);
    EXPECT_NEAR(item.GetObject().LocalScale().x, 1.0f, 1e-3f);
    driver.Steps(15);
    EXPECT_LT(item.GetObject().LocalScale().x, 0.95f);
    EXPECT_LT(item.GetObject().LocalPosition().x, -0.5f);
}

TEST_F(ItemEffectsTest, ASecondEffectCompletesTheFirstAndALeaveEndsTheItem)
{
    ItemAnim& item = Item();
    const engine::Handle<engine::Object> object = &item.GetObject();
    item.DoTweenEffect({100, 0, 0}, 3, 1.0f, false);
    driver.Steps(5);
    item.DoTweenEffect({0, 0, 0}, 3, 1.0f, true);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ItemEffectsTest, StoppingKillsWithoutTheEndEvent)
{
    ItemAnim& item = Item();
    int ended = 0;
    ItemAnim::OnEndEffect(item, [&ended] { ++ended; });
    item.DoTweenEffect({100, 0, 0}, 1, 1.0f);
    driver.Steps(5);
    item.StopDoTweenEffect();
    driver.Steps(90);
    EXPECT_EQ(ended, 0);
}

TEST_F(ItemEffectsTest, YoYoComesBackAndReportsIt)
{
    ItemAnim& item = Item();
    item.DoEffectYoYo({40, 0, 0}, 0.25f);
    EXPECT_FALSE(item.IsYoYoComplete());
    driver.Steps(15);
    EXPECT_NEAR(item.GetObject().LocalPosition().x, 40.0f, 2.0f);
    driver.Steps(20);
    EXPECT_TRUE(item.IsYoYoComplete());
    EXPECT_NEAR(item.GetObject().LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(ItemEffectsTest, PalettesColourAndScoreTheItem)
{
    ItemAnim& item = Item();
    item.SetColorScore_8(3, 0, true);
    EXPECT_EQ(item.itemScore, 4);
    EXPECT_EQ(Hex(item.itemColor), "BD6E2AFF");
    EXPECT_EQ(item.idxColorDef, 3);
    item.SetColorScore_8(9);
    EXPECT_EQ(item.itemColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(item.itemScore, 4);
    EXPECT_EQ(Hex(ItemAnim::GetColorPalette8(7, 1)), "025C5CFF");
    EXPECT_EQ(Hex(item.SetColorPallete12(12)), "B6312CFF");
    EXPECT_EQ(Hex(item.SetColorPallete12(11)), "242122FF");
    EXPECT_EQ(Hex(item.SetColorScore8(9)), "00BBD7FF");
    EXPECT_EQ(item.itemScore, 9);
    EXPECT_EQ(Hex(item.SetColorScore8(7)), "B30206FF");
}

// A palette letter keeps its colour and gets a rim of that hue, much darker or much lighter:
// the lightest (teal, ochre) and the darkest (wine, navy) of both palettes read on it as large
// key letters do (3:1), on their pale key's wash and on a dark picture behind a narrow shape.
TEST_F(ItemEffectsTest, APaletteLetterReadsOnItsOwnOutline)
{
    for (int mode : {0, 1})
        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(i));
            ItemAnim& item = Item();
            IPelText* letter = UTextCreate::CreateUiTextGO(&item.GetObject(), "letterMesh", true);
            ASSERT_NE(letter, nullptr);
            letter->SetText(u"A");
            item.SetColorScore_8(i, mode);
            const auto* text = letter->Object().GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(letter->Color(), item.itemColor) << "the palette's colour stays";
            ASSERT_TRUE(text->settings.outline.enabled);
            EXPECT_GE(ColorUtils::ContrastRatio(item.itemColor, text->settings.outline.color), 3.0f);
        }
}

// The letter items' collection as the app ships it.
std::shared_ptr<engine::SpriteCollection> FrameCollection()
{
    const auto folder = ::test::SourceDir() / "resources" / "Collections";
    const auto json = engine::FileSystem::ReadText(folder / "FrameCollection.json");
    const auto bytes = engine::FileSystem::ReadBytes(folder / "FrameCollection.png");
    auto atlas = bytes ? engine::ImageCodec::Decode(*bytes) : nullptr;
    if (!json || !atlas) return nullptr;
    return engine::SpriteCollection::FromJson(*json, {atlas});
}

bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// On a key tile (a sliced sprite with a rim), every palette shape replaces the tile's picture
// whole: one picture of its own in the atlas, drawn without the tile's slices.
TEST_F(ItemEffectsTest, PaletteShapesReplaceAKeyTileAsPlainPictures)
{
    const auto collection = FrameCollection();
    ASSERT_TRUE(collection);
    const std::vector<std::string> names = collection->Names();
    const engine::Texture& atlas = *collection->Atlases().front();
    for (int mode : {0, 1})
        for (int i = 0; i < 8; ++i)
        {
            const std::string name = (mode == 0 ? "8primitiv_" : "diamond_") + std::to_string(i);
            SCOPED_TRACE(name);
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
            ItemAnim& item = Item();
            auto& tile = item.GetObject().AddComponent<engine::SlicedSprite>();
            tile.collection = collection;
            ASSERT_TRUE(tile.SetSprite(std::string_view("letterKey")));
            tile.border = engine::Vec4(40.0f / 128.0f);
            item.SetColorScore_8(i, mode);
            ASSERT_TRUE(tile.GetSprite());
            EXPECT_EQ(tile.GetSprite()->name, name);
            EXPECT_EQ(tile.border, engine::Vec4(0.0f));
            EXPECT_EQ(tile.GetSprite()->Border(), engine::Vec4(0.0f));
            const engine::Rect r = tile.GetSprite()->PixelRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, float(atlas.Width()));
            EXPECT_LE(r.y + r.height, float(atlas.Height()));
            // No other picture shares its pixels.
            for (const std::string& other : names)
                if (other != name)
                {
                    EXPECT_FALSE(Overlap(r, collection->Find(other)->PixelRect())) << other;
                }
        }
}

} // namespace
} // namespace pelluvia::test
