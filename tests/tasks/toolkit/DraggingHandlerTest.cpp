/*
 * Exercises the sliding, dragging and waiting behaviour of DraggingHandler through a
 * DraggablePanel. The fixture places one vertical panel at its hidden position, with a named grip
 * as its child, and records the states it reports. Drags are played frame by frame: simulated
 * button flags are set, DragController gets the pointer, and the world then steps so that slides
 * can advance. A pull beyond a limit decides the new state, while a smaller one only follows the
 * finger and is undone on release. A step lasts a sixtieth of a second, which is how the step
 * counts relate to the slide times.
 */
#include "tasks/toolkit/DraggingHandler.h"

#include "tasks/toolkit/DraggablePanel.h"
#include "tests/ui/ScreenWorldTest.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

using ShowState = DraggingHandler::StateOfShow;

// A vertical panel "Panel" that hides above (y 100) and shows below (y 0), with a 2D collider
// named "PanelGrip" that starts drags, and the states it reported.
class DraggingHandlerTest : public ScreenWorldTest
{
protected:
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // In simulation mode the button state comes from the values set in Frame and not from a
        // real mouse.
        InputS::SetSimulationMode(true);
        panelObject = &World().CreateObject("Panel");
        // The panel starts where a hidden panel rests, so the first pull in a test goes down,
        // towards y 0.
        panelObject->SetLocalPosition(hidden);
        engine::Object& grip = World().CreateObject("PanelGrip", panelObject);
        grip.AddComponent<engine::BoxCollider2D>().size = {200.0f, 40.0f};
        handler = &panelObject->AddComponent<DraggablePanel>();
        // The shown position comes first and the hidden one second. Swapping them would turn round
        // the direction in which a pull opens the panel.
        handler->SetDragProperties(shown, hidden, DirectionMode::Vertical);
        handler->SetDragTransfNames("PanelGrip");
        handler->SubscribeOnChangeStatePanelEvent(*handler, [this](ShowState s) { states.push_back(s); });
    }

    // One frame with the pointer at world y, the button pressed, held or released.
    bool Frame(float y, bool down = false, bool up = false)
    {
        // Both flags are written on every frame, so a press or release lasts one frame unless it
        // is asked for again. With both false the pointer is merely moving, or holding a drag
        // already begun.
        InputS::SetMouseButtonDown(0, down);
        InputS::SetMouseButtonUp(0, up);
        // The controller sees the pointer before the world advances, so a slide it starts can
        // already move in the same frame. Its result tells whether a drag is under way.
        const bool dragging = handler->DragController({0.0f, y, 0.0f});
        driver.Step();
        return dragging;
    }

    float Y() const { return panelObject->LocalPosition().y; }

    const engine::Vec3 shown{0.0f, 0.0f, 0.0f};
    const engine::Vec3 hidden{0.0f, 100.0f, 0.0f};
    engine::Object* panelObject = nullptr;
    DraggablePanel* handler = nullptr;
    // Filled by the subscription in SetUp and not cleared between phases, so the expected lists
    // cover everything since the test began.
    std::vector<ShowState> states;
};

TEST_F(DraggingHandlerTest, ConfigurationDefaultsToHalfThePaddingAndPositiveSigns)
{
    // One limit for each of the four sides, 4.5 by default.
    EXPECT_EQ(handler->Constraints(), engine::Vec4(4.5f));
    EXPECT_EQ(handler->DrSign(), engine::Vec2(1.0f, 1.0f));
    // Explicit limits are taken by magnitude, so {-1, 2, -3, 4} becomes 1, 2, 3, 4. The y sign
    // turns negative because the hidden position, -50, now lies below the shown one; x does not
    // differ and keeps +1.
    handler->SetDragProperties({0, 0, 0}, {0, -50, 0}, DirectionMode::Both, 0.0f, 0.0f, {-1, 2, -3, 4});
    EXPECT_EQ(handler->Constraints(), engine::Vec4(1, 2, 3, 4));
    EXPECT_EQ(handler->DrSign(), engine::Vec2(1.0f, -1.0f));
    // A single distance fills all four limits.
    handler->SetDragProperties(shown, hidden, DirectionMode::Vertical, 7.0f);
    EXPECT_EQ(handler->Constraints(), engine::Vec4(7.0f));
}

TEST_F(DraggingHandlerTest, SlidesReportEveryStateAndAShownPanelIgnoresShow)
{
    handler->ShowPanel(0.5f);
    EXPECT_EQ(handler->State(), ShowState::Showing);
    // A slide of 0.5 seconds takes 30 steps; 40 leave room for it to finish and report its final
    // state.
    driver.Steps(40);
    EXPECT_TRUE(handler->IsPanelShown());
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_EQ(states, (std::vector<ShowState>{ShowState::Showing, ShowState::Shown}));
    handler->ShowPanel(0.5f);
    driver.Steps(5);
    // Still two states: showing a panel that is already shown reports nothing and starts no slide.
    EXPECT_EQ(states.size(), 2u);

    // Hiding, then turned round half way: the hide never completes.
    handler->HidePanel(0.5f);
    driver.Steps(15);
    EXPECT_EQ(handler->State(), ShowState::Hiding);
    handler->ShowPanel(0.5f);
    driver.Steps(40);
    // There is no Hidden between Hiding and the second Showing. The new slide replaces the running
    // one, so the abandoned hide must not report its end later.
    EXPECT_EQ(states, (std::vector<ShowState>{ShowState::Showing, ShowState::Shown, ShowState::Hiding,
                                              ShowState::Showing, ShowState::Shown}));
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(DraggingHandlerTest, ShowThenHideFiresFourStatesAndEndsHidden)
{
    // The second argument makes the panel hide again by itself once it is shown. Sixty steps, one
    // second, cover both 0.2 second slides.
    handler->AnimToShowPanel(0.2f, true);
    driver.Steps(60);
    EXPECT_EQ(states, (std::vector<ShowState>{ShowState::Showing, ShowState::Shown, ShowState::Hiding,
                                              ShowState::Hidden}));
    EXPECT_TRUE(handler->IsPanelHidden());
    EXPECT_FLOAT_EQ(Y(), 100.0f);
}

TEST_F(DraggingHandlerTest, HideCanRestInAnotherState)
{
    handler->SetPanelShown(true);
    // The last argument replaces Hidden as the state the slide ends in. Neither IsPanelShown nor
    // IsPanelHidden holds then, so code that treats one as the opposite of the other would
    // misjudge the panel.
    handler->AnimToHidePanel(0.2f, ShowState::ChildShown);
    driver.Steps(30);
    EXPECT_EQ(handler->State(), ShowState::ChildShown);
    EXPECT_FALSE(handler->IsPanelShown());
    EXPECT_FALSE(handler->IsPanelHidden());
}

TEST_F(DraggingHandlerTest, PullingPastTheBottomLimitOpensAndPushingPastTheTopCloses)
{
    Frame(100.0f, true);
    // Within the limit the panel follows the finger.
    EXPECT_TRUE(Frame(97.0f));
    EXPECT_FLOAT_EQ(Y(), 97.0f);
    // Ten units down exceeds the limit of 4.5, so the panel decides to open while the button is
    // still held.
    EXPECT_TRUE(Frame(90.0f));
    EXPECT_EQ(handler->State(), ShowState::Showing);
    // Releasing after the decision does not cancel it; the panel slides on to its shown position.
    Frame(90.0f, false, true);
    driver.Steps(40);
    EXPECT_TRUE(handler->IsPanelShown());
    EXPECT_FLOAT_EQ(Y(), 0.0f);

    // The same in reverse: a shown panel is pushed up, towards y 100, and ten units again pass the
    // limit.
    Frame(0.0f, true);
    Frame(10.0f);
    EXPECT_EQ(handler->State(), ShowState::Hiding);
    Frame(10.0f, false, true);
    driver.Steps(40);
    EXPECT_TRUE(handler->IsPanelHidden());
    EXPECT_FLOAT_EQ(Y(), 100.0f);
}

TEST_F(DraggingHandlerTest, AMoveOfExactlyALimitStillFollowsTheFinger)
{
    // Both limits are half the padding: 4.5 units.
    Frame(100.0f, true);
    // The move is 100 - 95.5 = 4.5, equal to the limit, and decides nothing. At 95.4 it is 4.6 and
    // the panel starts to open, so the comparison is strict.
    Frame(95.5f);
    EXPECT_EQ(handler->State(), ShowState::Hidden);
    EXPECT_FLOAT_EQ(Y(), 95.5f);
    Frame(95.4f);
    EXPECT_EQ(handler->State(), ShowState::Showing);
    // The drag is released and the slide completed so that the second half starts from a panel at
    // rest at y 0.
    Frame(95.4f, false, true);
    driver.Steps(40);
    ASSERT_TRUE(handler->IsPanelShown());

    Frame(0.0f, true);
    // The upper limit is just as strict: 4.5 still follows the finger and 4.6 starts the hide.
    Frame(4.5f);
    EXPECT_EQ(handler->State(), ShowState::Shown);
    EXPECT_FLOAT_EQ(Y(), 4.5f);
    Frame(4.6f);
    EXPECT_EQ(handler->State(), ShowState::Hiding);
}

TEST_F(DraggingHandlerTest, AnUndecidedPullSlidesBackOnRelease)
{
    Frame(100.0f, true);
    Frame(97.0f);
    EXPECT_FLOAT_EQ(Y(), 97.0f);
    // The release frame already reports that no drag is under way, although the panel still has to
    // slide back.
    EXPECT_FALSE(Frame(97.0f, false, true));
    driver.Steps(25);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    EXPECT_TRUE(handler->IsPanelHidden());
    // The accumulated shift has to be cleared, or the next drag would begin with the leftover of
    // this one.
    EXPECT_EQ(handler->MouseDragShift(), engine::Vec2(0.0f, 0.0f));
    // Following the finger and sliding back are not state changes: the panel stayed Hidden
    // throughout, so subscribers hear nothing.
    EXPECT_TRUE(states.empty());
}

TEST_F(DraggingHandlerTest, SwitchingTheControllerOffReleasesTheDrag)
{
    Frame(100.0f, true);
    Frame(97.0f);
    // Switched off in the middle of a drag. The next call lets go and ignores the new pointer
    // position, and the panel slides back to y 100 as if it had been released.
    handler->enableDragController = false;
    EXPECT_FALSE(Frame(95.0f));
    driver.Steps(25);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    // Ignored while off.
    EXPECT_FALSE(Frame(100.0f, true));
    EXPECT_FALSE(Frame(50.0f));
    EXPECT_TRUE(handler->IsPanelHidden());
}

TEST_F(DraggingHandlerTest, PressesCountOnCollidersWhoseNameIsInsideTheNames)
{
    struct Case
    {
        const char* names;
        bool starts;
    };
    int began = 0;
    handler->SubscribeOnDragBeganEvent(*handler, [&began] { ++began; });
    // The test is whether the collider's name occurs inside the names string. "PanelGrip" is found
    // in "Bar;PanelGripX", so no exact entry is needed, but the shorter "Grip" does not contain
    // it.
    for (const Case c : {Case{"PanelGrip", true}, Case{"Bar;PanelGripX", true}, Case{"Grip", false},
                         Case{"Other;Bar", false}})
    {
        SCOPED_TRACE(c.names);
        handler->SetDragTransfNames(c.names);
        began = 0;
        Frame(100.0f, true);
        EXPECT_EQ(began, c.starts ? 1 : 0);
        // Ends the drag and gives the panel time to settle, so one row cannot affect the next.
        Frame(100.0f, false, true);
        driver.Steps(25);
    }
    // The second list counts too.
    handler->SetDragTransfNames("Nothing");
    Frame(100.0f);
    InputS::SetMouseButtonDown(0, true);
    // Called directly because Frame passes no name lists. The grip is named only in the third
    // argument, and the pull of ten units below opens the panel only if this press was accepted.
    handler->DragController({0.0f, 100.0f, 0.0f}, "", "Strip;PanelGrip");
    InputS::SetMouseButtonDown(0, false);
    Frame(90.0f);
    EXPECT_EQ(handler->State(), ShowState::Showing);
}

TEST_F(DraggingHandlerTest, WaitingRoutinesEndAtTheirState)
{
    handler->SetPanelShown(true);
    bool ended = false;
    // The panel and the flag are passed as parameters, not captured, so the coroutine does not
    // rely on the closure object. Both are held by reference and must outlive the routine.
    auto wait = [](DraggablePanel& panel, bool& done) -> engine::Routine
    {
        co_await panel.ShowPanelIe(0.5f);
        done = true;
    };
    handler->StartRoutine(wait(*handler, ended));
    // The panel is already shown, so the wait ends at once, before a single step, and no state is
    // reported.
    EXPECT_TRUE(ended);
    EXPECT_TRUE(states.empty());

    bool hid = false;
    auto hide = [](DraggablePanel& panel, bool& done) -> engine::Routine
    {
        co_await panel.HidePanelIe(0.3f);
        done = true;
    };
    handler->StartRoutine(hide(*handler, hid));
    // Ten steps are about 0.17 of the 0.3 seconds, so the routine is still waiting. Twenty more
    // take it past the end.
    driver.Steps(10);
    EXPECT_FALSE(hid);
    driver.Steps(20);
    EXPECT_TRUE(hid);
}

TEST_F(DraggingHandlerTest, TheLastPanelInitialisedSetsThePanelHeight)
{
    engine::Object& first = World().CreateObject("first");
    first.AddComponent<DraggablePanel>().CreateBaseObj({300, 120}, {1, 1, 1, 1}, nullptr, 0.5f, "First");
    engine::Object& second = World().CreateObject("second");
    DraggablePanel& last = second.AddComponent<DraggablePanel>();
    last.CreateBaseObj({200, 80}, {1, 1, 1, 1}, nullptr, 0.0f, "", true, true, 7);
    // The height is static, shared by the panels: the 120 set by the first is replaced by the 80
    // of the second.
    EXPECT_EQ(DraggablePanel::panelHeight, 80.0f);
    ASSERT_NE(last.Collider2d(), nullptr);
    // An empty name falls back to "DraggablePanel" before the suffix is added, while the first
    // panel's name gives "FirstProt2d".
    EXPECT_EQ(last.Collider2d()->GetObject().Name(), "DraggablePanelProt2d");
    // Half the height of 80 below the panel's origin.
    EXPECT_EQ(last.Collider2d()->GetObject().LocalPosition(), engine::Vec3(0, -40, 0));
    EXPECT_EQ(last.Size(), engine::Vec2(200, 80));
    EXPECT_NE(first.FindChild("FirstProt2d"), nullptr);
}

} // namespace
} // namespace pelluvia::test
