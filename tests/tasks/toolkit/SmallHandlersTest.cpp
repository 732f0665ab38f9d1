/*
 * Tests small components that react to selection, animation steps and dragging. The first tests
 * call the methods directly and compare sizes, frame numbers and positions. The drag tests send
 * press, move and release through PointerFixture instead. There Init places the strip beside the
 * selected tool, a move of more than five pixels turns the press into a drag, and the release ends
 * it and brings a strip that is out of range back.
 */
#include "tasks/toolkit/AreaDrag.h"
#include "tasks/toolkit/AreaHelper.h"
#include "tasks/toolkit/animInkpot.h"

#include "tests/ui/PointerFixture.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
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
    // The size is divided by the sprite's scale so that the scaled result fills the cell: 100 / 2
    // = 50 and 40 / 0.5 = 80.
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
    // Counting down from 5, the index goes from 1 straight back to 5; 0 is never reached.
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
    // Called last, because the layout depends on the background, the buttons and their collider
    // widths being there already.
    drag.Init(selected, true);
    // 1280 - 80 = 1200 wide; three buttons of 100 leave gaps of 225.
    EXPECT_EQ(back.GetComponent<engine::TiledSprite>()->dimensions.x, 1200.0f);
    // The gap is (1200 - 3 * 100) / 4 = 225. Buttons run towards negative x: the first centre is
    // one gap and half a button away, 225 + 50, and each further one is 325 on.
    EXPECT_EQ(strip.FindChild("color_0")->LocalPosition().x, -275.0f);
    EXPECT_EQ(strip.FindChild("color_1")->LocalPosition().x, -600.0f);
    EXPECT_EQ(strip.FindChild("color_2")->LocalPosition().x, -925.0f);
    // The selected tool's x plus its full width: -300 + 80.
    EXPECT_EQ(strip.Position().x, -220.0f);
    EXPECT_FALSE(drag.isDrag());
}

// A strip 1200 wide beside a selected tool at x -300 (80 wide), in the right layout: it starts at
// x -220 and reaches past the screen's right edge (640); the pointer is one unit per pixel.
class ToolStripDragTest : public PointerFixture
{
protected:
    // Builds a new strip on each call, so a test can run several cases. The physics system is
    // fetched or added, which lets repeated calls share one.
    AreaDrag& Strip()
    {
        driver.world.GetOrAddSystem<engine::Physics>();
        engine::Object& selected = driver.world.CreateObject("selected");
        selected.AddComponent<engine::TiledSprite>().dimensions = {80, 60};
        selected.SetPosition({-300, 0, 0});
        engine::Object& strip = driver.world.CreateObject("strip");
        strip.AddComponent<engine::TiledSprite>().dimensions = {1200, 60};
        strip.AddComponent<engine::BoxCollider>().size = {400, 60, 1};
        AreaDrag& drag = strip.AddComponent<AreaDrag>();
        drag.Init(selected, false);
        return drag;
    }
    static float X(const AreaDrag& drag) { return drag.GetObject().Position().x; }
};

TEST_F(ToolStripDragTest, APressThatMovesFivePixelsOrLessStaysATap)
{
    AreaDrag& drag = Strip();
    ASSERT_NEAR(X(drag), -220.0f, 1e-3f);
    Press({-100, 0});
    // Exactly five pixels is still a tap; the sixth, below, starts the drag.
    MoveTo({-105, 0});
    EXPECT_FALSE(drag.isDrag());
    EXPECT_NEAR(X(drag), -220.0f, 1e-3f);
    MoveTo({-106, 0});
    EXPECT_TRUE(drag.isDrag());
    // The strip catches up the whole six pixels, not just the one beyond the limit, so it does not
    // lag behind the pointer.
    EXPECT_NEAR(X(drag), -226.0f, 1e-3f) << "the strip keeps the pointer where it was pressed";
    Release({-106, 0});
    EXPECT_FALSE(drag.isDrag());
}

TEST_F(ToolStripDragTest, ReleasedOutsideItsRangeTheStripSnapsBack)
{
    struct Case
    {
        const char* what;
        float pointerX;
        float afterMove;
        float afterSecondMove; // the pointer 100 further left
        float afterRelease;
    };
    // All cases press at x -100 with the strip at -220. Pointer 0 moves it by 100 to -120, right
    // of its start, so the next move is ignored and release puts it back at -220. Pointer -500
    // moves it by -400 to -620, where its right end is at 580, short of the screen edge at 640;
    // release sets it to -557.5, with the end at 642.5.
    const Case cases[] = {
        {"inside its range it follows and stays", -150, -270, -370, -370},
        // Out of range before a move, the strip no longer follows.
        {"right of the selected tool it returns beside it", 0, -120, -120, -220},
        {"with its right end on the screen it ends 2.5 past the edge", -500, -620, -620, 640 - 1200 + 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AreaDrag& drag = Strip();
        Press({-100, 0});
        MoveTo({c.pointerX, 0});
        EXPECT_NEAR(X(drag), c.afterMove, 1e-3f);
        MoveTo({c.pointerX - 100, 0});
        EXPECT_NEAR(X(drag), c.afterSecondMove, 1e-3f);
        Release({c.pointerX - 100, 0});
        EXPECT_NEAR(X(drag), c.afterRelease, 1e-3f);
        EXPECT_FALSE(drag.isDrag());
        // Removed at once, so the old strip cannot take the press meant for the next case's strip
        // at the same place.
        driver.world.DestroyImmediate(drag.GetObject());
    }
}

TEST_F(ToolStripDragTest, AFrozenStripIgnoresPressesAndReleases)
{
    AreaDrag& drag = Strip();
    drag.freeze = true;
    Press({-100, 0});
    MoveTo({-300, 0});
    EXPECT_FALSE(drag.isDrag());
    EXPECT_NEAR(X(drag), -220.0f, 1e-3f);
    // Ends the frozen press while the strip is still frozen, so the press after thawing starts
    // from a clean pointer state.
    Release({-300, 0});
    drag.freeze = false;
    Press({-100, 0});
    MoveTo({-150, 0});
    // Moved by -50 from -220: nothing of the 200 pixels travelled while frozen is added
    // afterwards.
    EXPECT_NEAR(X(drag), -270.0f, 1e-3f) << "thawed, a new press drags";
}

} // namespace
} // namespace pelluvia::test
