/*
 * Checks how ScrollingHelper turns a plain object into a scroll view: the measured content size,
 * the masks, the slider and the geometry it passes on to its ScrollingHandler. A test adds any
 * children first, then the component, and calls SetScrollController, which gathers the children
 * under a content object and measures them. Later changes go through UpdateContentSize and
 * UpdateViewSize, and the results are read back from the helper, its handler and the view object.
 * The view hangs from its origin, so local y runs from 0 at the top down to minus the view height.
 */
#include "ui/scrolling/ScrollingHelper.h"

#include "app/PelluviaController.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/DepthMask.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class ScrollingHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 1000.0f;
        PelluviaController::ScreenWidth = 600.0f;
        PelluviaController::padding = 12.5f;
        view = &driver.world.CreateObject("view");
    }
    void TearDown() override { ::test::ResetAppState(); }

    // A child with a box collider of size at local y.
    engine::Object& Child(float y, engine::Vec2 size)
    {
        engine::Object& child = driver.world.CreateObject("item", view);
        child.SetLocalPosition({0.0f, y, 0.0f});
        child.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
        return child;
    }

    ::test::FrameDriver driver;
    engine::Object* view = nullptr;
};

// The lowest measured edge is that of the second child, -900 - 200 / 2 = -1000. The first child's
// top lies at -50, but the height still counts from 0. Had the child at -5000 been measured, the
// content would be about five times as high.
TEST_F(ScrollingHelperTest, TheContentIsMeasuredFromItsChildren)
{
    Child(-100.0f, {200.0f, 100.0f});
    Child(-900.0f, {200.0f, 200.0f});
    Child(-5000.0f, {1.0f, 1.0f}); // a size of exactly (1, 1) is not measured
    ScrollingHelper& scroll = view->AddComponent<ScrollingHelper>();
    ScrollingHandler* handler =
        scroll.SetScrollController(DirectionMode::Vertical, {400.0f, 300.0f}, true, true, 20.0f);
    ASSERT_NE(handler, nullptr);
    // All children lie below the origin: from 0 down to the lowest edge (-1000), plus 20.
    EXPECT_FLOAT_EQ(scroll.ContentSize().y, 1020.0f);
    EXPECT_EQ(scroll.ContentTrfName(), "content");
    // The child left out of the measurement still moves under the content object with the other
    // two.
    EXPECT_EQ(scroll.ContentObject()->ChildCount(), 3u);
    ASSERT_NE(scroll.TopMask(), nullptr);
    ASSERT_NE(scroll.BottomMask(), nullptr);
    EXPECT_EQ(scroll.BottomMask()->GetObject().LocalPosition().y, -300.0f);
    EXPECT_NE(view->FindChild("viewProt3d"), nullptr);
}

TEST_F(ScrollingHelperTest, AViewWithoutMeasurableChildrenHasTheViewSize)
{
    ScrollingHelper& scroll = view->AddComponent<ScrollingHelper>();
    scroll.SetScrollController(DirectionMode::Vertical, {400.0f, 300.0f});
    EXPECT_EQ(scroll.ContentSize(), (engine::Vec2{400.0f, 300.0f}));
}

// The slider is 80 high, so the view must exceed 240, and the content must exceed 1.85 times the
// view. For a view of 300 that limit is 555, which rejects 500; for one of 400 it is 740, which
// rejects 740 itself and accepts 750.
TEST_F(ScrollingHelperTest, TheSliderShowsOnlyForLongContentInATallView)
{
    const struct Case
    {
        float viewHeight;
        float contentHeight;
        bool shown;
    } cases[] = {{300.0f, 1000.0f, true},
                 {300.0f, 500.0f, false},
                 {230.0f, 1000.0f, false},
                 // Both limits are strict: exactly three slider heights, or exactly 1.85 views.
                 {240.0f, 1000.0f, false},
                 {250.0f, 1000.0f, true},
                 {400.0f, 740.0f, false},
                 {400.0f, 750.0f, true}};
    for (const Case& c : cases)
    {
        // Packs both sizes into one number: a view of 300 with a content of 1000 reads 3001000.
        SCOPED_TRACE(c.viewHeight * 10000.0f + c.contentHeight);
        engine::Object& page = driver.world.CreateObject("page");
        ScrollingHelper& scroll = page.AddComponent<ScrollingHelper>();
        scroll.SetScrollController(DirectionMode::Vertical, {400.0f, c.viewHeight});
        scroll.UpdateContentSize({400.0f, c.contentHeight});
        driver.Step();
        // The slider shows only while scrolling, so the flag is set by hand; without it the rows
        // that expect a slider could not pass.
        scroll.Handler()->didScrolling = true;
        driver.Steps(30);
        EXPECT_EQ(scroll.SliderObject()->ActiveSelf(), c.shown);
        // Removes the page at once, so that the cases do not pile up in the same world.
        driver.world.DestroyImmediate(page);
    }
    engine::Object& strip = driver.world.CreateObject("strip");
    ScrollingHelper& horizontal = strip.AddComponent<ScrollingHelper>();
    horizontal.SetScrollController(DirectionMode::Horizontal, {400.0f, 300.0f});
    EXPECT_FALSE(horizontal.ShowSlider()) << "never for a horizontal view";
    EXPECT_EQ(horizontal.TopMask(), nullptr);
}

// A new view size drops the stops given earlier, so a caller that wants snapping has to pass them
// again through UpdateContentSize. The handler's width becomes the screen's 600, while the
// collider keeps the requested 400.
TEST_F(ScrollingHelperTest, ANewViewSizeResetsTheStopsAndTheWidth)
{
    Child(-100.0f, {200.0f, 100.0f});
    ScrollingHelper& scroll = view->AddComponent<ScrollingHelper>();
    scroll.SetScrollController(DirectionMode::Vertical, {400.0f, 300.0f});
    scroll.UpdateContentSize({400.0f, 2000.0f}, true, 50.0f, 10.0f);
    EXPECT_EQ(scroll.Handler()->StepOffset(), 10.0f);
    scroll.UpdateViewSize({400.0f, 500.0f});
    EXPECT_EQ(scroll.Handler()->StepOffset(), 0.0f);
    EXPECT_EQ(scroll.Handler()->FirstCenterOffset(), 0.0f);
    EXPECT_EQ(scroll.Handler()->viewWidth, 600.0f);
    // The origin is the top edge, so a view 500 high is raised by 250 to stay centred on its
    // parent. The collider's offset of -250 then makes it cover local y 0 to -500.
    EXPECT_EQ(view->LocalPosition().y, 250.0f);
    const auto* collider = view->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->size, (engine::Vec2{400.0f, 500.0f}));
    EXPECT_EQ(collider->offset.y, -250.0f);
    ASSERT_NE(scroll.BottomMask(), nullptr);
    EXPECT_EQ(scroll.BottomMask()->GetObject().LocalPosition().y, -500.0f)
        << "under a view hanging from its top";
}

// Without stops the right position is the view width minus half the content, 400 - 500 = -100,
// where the content's right end meets the view's. With a step it is half the view width, 200,
// whatever the content's width.
TEST_F(ScrollingHelperTest, AHorizontalViewEndsAtItsRightEdgeUnlessItSnaps)
{
    ScrollingHelper& scroll = view->AddComponent<ScrollingHelper>();
    scroll.SetScrollController(DirectionMode::Horizontal, {400.0f, 300.0f});
    const struct Case
    {
        float step;
        float right;
    } cases[] = {{0.0f, 400.0f - 1000.0f / 2.0f}, {10.0f, 400.0f / 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        scroll.UpdateContentSize({1000.0f, 300.0f}, true, 0.0f, c.step);
        EXPECT_FLOAT_EQ(scroll.Handler()->viewRightPosition, c.right);
    }
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

// The slider travels over the view's height, inset by 0.75 of its own height at each end: at the
// top of the content it stands at the upper end, at the bottom of the content at the lower one.
TEST_F(ScrollingHelperTest, TheSliderStandsAtTheTopForTheStartAndAtTheBottomForTheEnd)
{
    ScrollingHelper& scroll = view->AddComponent<ScrollingHelper>();
    scroll.SetScrollController(DirectionMode::Vertical, {400.0f, 300.0f});
    scroll.UpdateContentSize({400.0f, 1000.0f});
    // With a slider height of 80 the inset is 60, so the slider travels from -60 to -240: 180
    // units for the content's 1000 - 300 = 700. The sizes also satisfy both limits for showing a
    // slider.
    const float inset = 0.75f * 80.0f;
    driver.Steps(40);
    EXPECT_NEAR(scroll.SliderObject()->LocalPosition().y, -inset, 0.01f) << "start of the content";
    scroll.SetPosition({0.0f, 700.0f});
    driver.Steps(40);
    EXPECT_NEAR(scroll.SliderObject()->LocalPosition().y, -300.0f + inset, 0.01f) << "end of the content";
}

} // namespace
} // namespace pelluvia
