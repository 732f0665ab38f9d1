/*
 * Drives a real ScrollingHandler with injected touches and wheel notches and checks where the
 * content goes and where it comes to rest. SetUp builds a view whose content object carries the
 * handler; a test then sets the geometry with Content, places the content with Rest and plays a
 * gesture through Touch. Touch and Frames both go through Frame, which runs the engine step before
 * ScrollController. Animated scrolls run as routines of the engine step, so driver.Steps alone can
 * advance them. Positions grow as the finger moves up, from 0 at the start of the content to
 * content height minus view height at its end.
 */
#include "ui/scrolling/ScrollingHandler.h"

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A vertical view 500 high and 600 wide whose top edge is at y 0, with the content object under
// it; without a main camera a touch's pixels are world units, so traces read as scroll units.
class ScrollingHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // The metrics are static and outlive the fixture, hence the reset before they are written
        // and the second one in TearDown. The screen is twice as high as the view, so a height
        // taken from the screen can be told from the view's own.
        PelluviaController::ScreenHeight = 1000.0f;
        PelluviaController::ScreenWidth = 600.0f;
        PelluviaController::padding = 12.5f;
        view = &driver.world.CreateObject("view");
        content = &driver.world.CreateObject("content", view);
        handler = &content->AddComponent<ScrollingHandler>();
        handler->InitScroll(false, content);
        // A content of 2000 in a view of 500 leaves a travel of 1500. Later tests rely on 0 and
        // 1500 being the two ends.
        Content(2000.0f);
        handler->isEnable = true;
        driver.Step();
    }
    void TearDown() override { ::test::ResetAppState(); }

    // Only the content's height and its stops vary; the view keeps its 500 by 600. With step left
    // at 0 there are no stops to snap to.
    void Content(float height, float firstStop = 0.0f, float step = 0.0f)
    {
        handler->UpdateScroll(height, 600.0f, 0.0f, 500.0f, 300.0f, 600.0f, firstStop, step);
    }

    engine::Input& Input() { return driver.world.GetInput(); }

    // One frame of the owner: the engine frame, then the handler's step.
    void Frame()
    {
        driver.Step();
        handler->ScrollController();
    }
    // A held touch without news reads as stationary, so that phase injects nothing.
    void Touch(engine::TouchPhase phase, float y)
    {
        if (phase != engine::TouchPhase::Stationary) Input().InjectTouch(1, phase, {300.0f, y});
        Frame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Puts the content at p with no motion left.
    void Rest(float p)
    {
        handler->SetPosition({0.0f, p});
        handler->scrollPosition.y = p;
    }
    // Reads the object's own position instead of the handler's scrollPosition, so the expectations
    // are about what is displayed.
    float P() const { return content->LocalPosition().y; }

    ::test::FrameDriver driver;
    engine::Object* view = nullptr;
    engine::Object* content = nullptr;
    ScrollingHandler* handler = nullptr;
};

TEST_F(ScrollingHandlerTest, ADeltaReachesTheContentOverThreeFrames)
{
    Touch(engine::TouchPhase::Began, -100.0f);
    Touch(engine::TouchPhase::Moved, -70.0f);
    EXPECT_NEAR(P(), 13.5f, 1e-4f);
    Touch(engine::TouchPhase::Stationary, -70.0f);
    EXPECT_NEAR(P(), 13.5f + 9.9f, 1e-4f);
    Touch(engine::TouchPhase::Stationary, -70.0f);
    EXPECT_NEAR(P(), 30.0f, 1e-4f);
    EXPECT_EQ(handler->lastDirection, 1);
}

TEST_F(ScrollingHandlerTest, ScrollingStartsAtSevenUnitsOfDrag)
{
    const struct Case
    {
        float drag;
        bool scrolling;
    } cases[] = {{6.5f, false}, {7.0f, true}, {-7.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drag);
        Rest(200.0f);
        handler->didScrolling = false;
        Touch(engine::TouchPhase::Began, -100.0f);
        Touch(engine::TouchPhase::Moved, -100.0f + c.drag);
        EXPECT_EQ(handler->didScrolling, c.scrolling);
        // Even the drag of 6.5 units moves the content; the threshold decides only whether it
        // counts as scrolling.
        EXPECT_NE(P(), 200.0f);
        Touch(engine::TouchPhase::Ended, -100.0f + c.drag);
        // Lets leftover motion die out before the next case puts the content back at 200.
        Frames(120);
    }
}

TEST_F(ScrollingHandlerTest, AFlingDecaysAndReleasesTheButtonsBelow)
{
    engine::Object& buttonObject = driver.world.CreateObject("button", content);
    ButtonS& button = buttonObject.AddComponent<ButtonS>();
    Rest(300.0f);
    Touch(engine::TouchPhase::Began, -300.0f);
    for (int i = 1; i <= 4; ++i)
        Touch(engine::TouchPhase::Moved, -300.0f + 10.0f * static_cast<float>(i));
    EXPECT_TRUE(handler->didScrolling);
    EXPECT_TRUE(button.IsPaused());
    Touch(engine::TouchPhase::Ended, -255.0f);
    const float flung = handler->scrollVelocity;
    EXPECT_GT(flung, 100.0f);
    Frame();
    EXPECT_NEAR(handler->scrollVelocity, flung * 0.955f, flung * 1e-4f);
    int frames = 0;
    // The cap turns a fling that never ends into a failed expectation instead of a hanging test.
    while (handler->didScrolling && frames < 600)
    {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(handler->didScrolling);
    EXPECT_FALSE(button.IsPaused());
    // Inertia ends once a frame moves at most 2 units.
    EXPECT_LE(handler->scrollVelocity * driver.world.GetTime().smoothDeltaTime, 2.0f / 0.955f);
    // The finger itself covered 45 units, four moves of 10 and a lift 5 farther on, so whatever
    // lies beyond 345 was added by the fling.
    EXPECT_GT(P(), 300.0f + 45.0f);
}

TEST_F(ScrollingHandlerTest, AFingerThatRestedBeforeLiftingGivesNoFling)
{
    // The lift itself counts as a move: after resting, at most one small move may come with it.
    const struct Case
    {
        const char* what;
        float drag;
        float moveBeforeLift;
        float lift;
        bool flings;
    } cases[] = {
        {"lifted where it rested", 20.0f, 0.0f, 0.0f, false},
        {"lifted with 5 units up", 20.0f, 0.0f, 5.0f, true},
        {"lifted with 5 units down counts as small", -20.0f, 0.0f, -5.0f, false},
        {"a small move and the lift are two", 20.0f, 3.0f, 0.0f, true},
    };
    // Direction matters in these rows: a lift 5 units up flings, while one 5 units down does not.
    // In the last row the lift stays in place, but together with the move of 3 units it makes two
    // moves, one more than a rested finger may have.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rest(800.0f);
        handler->scrollVelocity = 0.0f;
        float y = -300.0f;
        Touch(engine::TouchPhase::Began, y);
        for (int i = 0; i < 2; ++i)
            Touch(engine::TouchPhase::Moved, y += c.drag);
        Touch(engine::TouchPhase::Stationary, y);
        Touch(engine::TouchPhase::Stationary, y);
        // Two resting frames bring the velocity to zero, so any velocity seen after the lift comes
        // from the moves made since.
        EXPECT_EQ(handler->scrollVelocity, 0.0f);
        if (c.moveBeforeLift != 0.0f) Touch(engine::TouchPhase::Moved, y += c.moveBeforeLift);
        Touch(engine::TouchPhase::Ended, y + c.lift);
        EXPECT_EQ(handler->scrollVelocity != 0.0f, c.flings);
        Frames(200);
    }
}

// A content of 300 in a view of 500 has no overflow, so both ends of its travel coincide and 0 is
// the only resting place. Although it is at an edge all the time, neither the callback nor the
// fired flags may react.
TEST_F(ScrollingHandlerTest, ShortContentSpringsBackAndFiresNoEndEvent)
{
    Content(300.0f);
    EXPECT_EQ(handler->contentOverflowY, 0.0f);
    EXPECT_EQ(handler->contentAreaY_top(), handler->contentAreaY_bottom());
    int events = 0;
    handler->SubscribeOnScrollToEdges(*view, [&events](bool) { ++events; });
    Touch(engine::TouchPhase::Began, -300.0f);
    for (int i = 1; i <= 5; ++i)
        Touch(engine::TouchPhase::Moved, -300.0f - 12.0f * static_cast<float>(i));
    Touch(engine::TouchPhase::Ended, -360.0f);
    // The finger pulled 60 units down; the content must be clearly past its edge, or the return to
    // 0 would prove nothing.
    EXPECT_LT(P(), -20.0f);
    Frames(240);
    EXPECT_NEAR(P(), 0.0f, 1e-3f);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(handler->onScrollToTopFired || handler->onScrollToBottomFired ||
                 handler->onScrollToEdgesFired);
}

// The stop is the first stop plus a whole number of steps. From 120 that is (120 - 200) / 100 =
// -0.8, rounded to -1, which gives 100; from -250 it is -4.5, rounded to the even -4, which gives
// -200. The first stop is also the last one upwards: 260 goes back to 200 and not on to 300.
TEST_F(ScrollingHandlerTest, SnappingRestsOnTheNearestStopWithHalvesToEven)
{
    const struct Case
    {
        float rest;
        float stop;
    } cases[] = {
        {150.0f, 200.0f}, // -0.5 steps from the first stop: rounds to 0
        {50.0f, 0.0f},    // -1.5 steps: rounds to -2
        {120.0f, 100.0f}, {-130.0f, -100.0f}, {260.0f, 200.0f}, {-250.0f, -200.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rest);
        Content(2000.0f, 200.0f, 100.0f);
        Rest(c.rest);
        Frames(300);
        EXPECT_NEAR(P(), c.stop, 1e-2f);
    }
}

// After a wheel notch the content stays out of bounds for three frames without input and springs
// in the fourth, whereas after a lifted finger the spring is active in the very next frame. The
// 240 frames in between bring the content back to 0, so the drag starts from rest.
TEST_F(ScrollingHandlerTest, TheWheelSpringWaitsThreeQuietFramesADragSpringActsAtOnce)
{
    // A wheel notch toward the user at the start: 50 units past the near end.
    Input().InjectScroll({0.0f, 1.0f});
    Frame();
    EXPECT_TRUE(handler->didScrolling);
    for (int quiet = 1; quiet <= 3; ++quiet)
    {
        Frame();
        EXPECT_FALSE(handler->isSpringing) << quiet;
    }
    Frame();
    EXPECT_TRUE(handler->isSpringing);
    Frames(240);
    EXPECT_NEAR(P(), 0.0f, 1e-3f);

    Touch(engine::TouchPhase::Began, -200.0f);
    Touch(engine::TouchPhase::Moved, -230.0f);
    Touch(engine::TouchPhase::Ended, -230.0f);
    Frame();
    EXPECT_TRUE(handler->isSpringing);
}

// With a travel of 1500, 1490 is close enough to count as the bottom. The jump there from 0 skips
// the middle and the bottom events still fire, so having fired at the top does not hold them back.
// The return to 1490 fires again only because 1000 was visited first.
TEST_F(ScrollingHandlerTest, EndEventsFireOnceUntilTheMiddleIsReached)
{
    std::vector<std::string> events;
    handler->SubscribeOnScrollToTop(*view, [&events] { events.push_back("top"); });
    handler->SubscribeOnScrollToBottom(*view, [&events] { events.push_back("bottom"); });
    handler->SubscribeOnScrollToEdges(*view, [&events](bool isTop)
                                      { events.push_back(isTop ? "edge top" : "edge bottom"); });
    const struct Step
    {
        float p;
        std::vector<std::string> fired;
    } steps[] = {
        {0.0f, {"top", "edge top"}},
        {1490.0f, {"bottom", "edge bottom"}},
        {1495.0f, {}},
        {1400.0f, {}}, // not yet inside the middle band
        {1000.0f, {}}, // clears the flags
        {1490.0f, {"bottom", "edge bottom"}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.p);
        events.clear();
        Rest(step.p);
        Frame();
        EXPECT_EQ(events, step.fired);
    }
}

// A duration of 0 places the content at once and leaves no routine running. Both calls pass the
// callback, yet the final count is 1.
TEST_F(ScrollingHandlerTest, AnimatedScrollsStartAfterAFifthOfASecond)
{
    int done = 0;
    handler->AnimToPos({0.0f, 400.0f}, 0.0f, false, engine::Ease::Linear, [&done] { ++done; });
    EXPECT_EQ(P(), 400.0f);
    EXPECT_FALSE(handler->animToPosCo.IsRunning());

    handler->AnimToPos({0.0f, 800.0f}, 0.5f, true, engine::Ease::Linear, [&done] { ++done; });
    EXPECT_TRUE(handler->isAnimating());
    // Eleven steps of 0.017 s make 0.187 s, just short of the 0.2 s wait, so nothing has moved.
    // Fifty more reach about 1.04 s, well past the 0.7 s that wait and animation take together.
    driver.Steps(11, 0.017);
    EXPECT_EQ(P(), 400.0f);
    driver.Steps(50, 0.017);
    EXPECT_EQ(P(), 800.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(handler->animToPosCo.IsRunning());
}

TEST_F(ScrollingHandlerTest, ADragTakesOverFromAnAnimatedScroll)
{
    Rest(400.0f);
    handler->AnimToPos({0.0f, 1200.0f}, 1.0f);
    Frames(20);
    Touch(engine::TouchPhase::Began, -200.0f);
    Touch(engine::TouchPhase::Moved, -180.0f);
    EXPECT_FALSE(handler->animToPosCo.IsRunning());
    const float held = P();
    Touch(engine::TouchPhase::Stationary, -180.0f);
    Touch(engine::TouchPhase::Stationary, -180.0f);
    Touch(engine::TouchPhase::Stationary, -180.0f);
    // After the frame of the move, 0.55 of the 20 units is still owed, about 11. A bound of 20
    // leaves room for that but not for an animation that keeps pulling towards 1200.
    EXPECT_LT(P(), held + 20.0f);
}

// A zero view size falls back to the screen, 600 by 1000, and a zero content size to the view just
// found. Content and view are then equally high, which leaves no overflow, and the right edge lies
// at half the width.
TEST_F(ScrollingHandlerTest, ZeroSizesMeanTheScreenAndTheView)
{
    handler->UpdateScroll(0.0f, 0.0f, 10.0f, 0.0f, 50.0f, 0.0f);
    EXPECT_EQ(handler->viewHeight, 1000.0f);
    EXPECT_EQ(handler->viewWidth, 600.0f);
    EXPECT_EQ(handler->viewRightPosition, 300.0f);
    EXPECT_EQ(handler->ContentSize(), (engine::Vec2{600.0f, 1000.0f}));
    EXPECT_EQ(handler->contentOverflowY, 0.0f);
}

// An overflow of 10 units is too little to demonstrate. With enough content the view moves out by
// 0.9 of its height, 0.9 * 500 = 450, and comes back. From 1400 only 100 units remain below, so it
// goes up instead, to 1400 - 450 = 950.
TEST_F(ScrollingHandlerTest, TheDemonstrationNeedsAVerticalViewOfTallerContent)
{
    Content(510.0f);
    handler->DemonstrateScrolling();
    EXPECT_FALSE(handler->animToPosCo.IsRunning());
    Content(2000.0f);
    handler->DemonstrateScrolling();
    EXPECT_TRUE(handler->animToPosCo.IsRunning());
    // 0.2 s of waiting, then 0.24 s out: at 0.4 s it is still on its way.
    driver.Steps(24);
    EXPECT_LT(P(), 449.0f);
    EXPECT_GT(P(), 300.0f);
    driver.Steps(6);
    EXPECT_NEAR(P(), 450.0f, 1e-3f);
    driver.Steps(60);
    EXPECT_NEAR(P(), 0.0f, 1e-3f);
    // Near the bottom it steps back up by 0.9 view heights and returns.
    Rest(1400.0f);
    handler->DemonstrateScrolling();
    driver.Steps(30);
    EXPECT_NEAR(P(), 950.0f, 1e-3f);
    driver.Steps(60);
    EXPECT_NEAR(P(), 1400.0f, 1e-3f);
}

} // namespace
} // namespace pelluvia
