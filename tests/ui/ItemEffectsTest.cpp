#include "ui/ItemAnim.h"

#include "app/ColorUtils.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace pelluvia::test
