#include "tasks/toolkit/AreaDrag.h"
#include "tasks/toolkit/AreaHelper.h"
#include "tasks/toolkit/animInkpot.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/TiledSprite.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class SmallHandlersTest : public ScreenWorldTest
{
};

TEST_F(SmallHandlersTest, AreaHelperSizesTheHighlightAndSwitchesTheEffect)
{
    engine::Object& cell = World().CreateObject("cell");
    auto& sprite = cell.AddComponent<engine::SlicedSprite>();
    sprite.scale = {2.0f, 0.5f};
    auto& effect = cell.AddComponent<engine::MeshRenderer>();
    AreaHelper& helper = cell.AddComponent<AreaHelper>();
    helper.SetSize({100, 40});
    EXPECT_EQ(sprite.dimensions, engine::Vec2(50, 80));
    helper.SelectEffect(false);
    EXPECT_FALSE(effect.Enabled());
    helper.SelectEffect(true);
    EXPECT_TRUE(effect.Enabled());
}

TEST_F(SmallHandlersTest, InkpotFramesCountDownAndWrap)
{
    engine::Object& pot = World().CreateObject("inkpot");
    animInkpot& inkpot = pot.AddComponent<animInkpot>();
    inkpot.animStart();
    EXPECT_EQ(inkpot.inxSpr, 5);
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i)
    {
        inkpot.animNext();
        frames.push_back(inkpot.inxSpr);
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 3, 2, 1, 5, 4}));
    inkpot.animFrame(6);
    EXPECT_EQ(inkpot.inxSpr, 4);
    EXPECT_EQ(inkpot.iCount, 2);
}

TEST_F(SmallHandlersTest, ToolStripsSitBesideTheSelectedToolAndSpreadTheirButtons)
{
    engine::Object& selected = World().CreateObject("selected");
    selected.AddComponent<engine::TiledSprite>().dimensions = {80, 60};
    selected.SetPosition({-300, 0, 0});
    engine::Object& strip = World().CreateObject("strip");
    strip.AddComponent<engine::TiledSprite>().dimensions = {400, 60};
    strip.AddComponent<engine::BoxCollider>().size = {400, 60, 0};
    engine::Object& back = World().CreateObject("Backgrd", &strip);
    back.AddComponent<engine::TiledSprite>().dimensions = {400, 60};
    for (int i = 0; i < 3; ++i)
        World().CreateObject("color_" + std::to_string(i), &strip).AddComponent<engine::BoxCollider>().size =
            {100, 50, 0};
    AreaDrag& drag = strip.AddComponent<AreaDrag>();
    drag.Init(selected, true);
    // 1280 - 80 = 1200 wide; three buttons of 100 leave gaps of 225.
    EXPECT_EQ(back.GetComponent<engine::TiledSprite>()->dimensions.x, 1200.0f);
    EXPECT_EQ(strip.FindChild("color_0")->LocalPosition().x, -275.0f);
    EXPECT_EQ(strip.FindChild("color_1")->LocalPosition().x, -600.0f);
    EXPECT_EQ(strip.FindChild("color_2")->LocalPosition().x, -925.0f);
    EXPECT_EQ(strip.Position().x, -220.0f);
    EXPECT_FALSE(drag.isDrag());
}

} // namespace
} // namespace pelluvia::test
