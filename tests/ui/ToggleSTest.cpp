/*
 * Drives the toggle switch, the labelled check box and the double-click handler with a simulated
 * pointer, frame by frame, and checks state, knob position, colours, sounds and callbacks. The
 * widgets stand at the world's origin, so pointer positions can be read as offsets from the
 * widget's centre. Input and slides take effect as frames pass, which is why the tests step or
 * wait between acting and checking. The switch tests log callbacks into a list of strings, so that
 * their order and number are compared in one go.
 */
#include "ui/widgets/ToggleS.h"

#include "app/ColorUtils.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/widgets/DoubleClickHandler.h"
#include "ui/text/IPelText.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class ToggleSTest : public test::PointerFixture
{
protected:
    // Builds a switch of the default size whose callbacks write to `events`. They are attached
    // after Create, so nothing the creation itself might report is logged; its click does land in
    // `sounds`, and tests that count sounds afterwards clear them first.
    ToggleS* Make(ToggleS::States state)
    {
        // A zero size asks for the default, 80 by 40.
        ToggleS* toggle = ToggleS::Create(nullptr, engine::Vec3(0.0f), engine::Vec2(0.0f), state);
        toggle->SetId(4);
        toggle->OnToggling = [this](ToggleS::States) { events.push_back("toggling"); };
        toggle->OnTogglingId = [this](int id) { events.push_back("id" + std::to_string(id)); };
        driver.Step(frame);
        return toggle;
    }
    // Relative to the middle of the track. The ends lie at half of width minus height: +-20 for 80
    // by 40, +-80 for 200 by 40. Off is the negative end, On the positive.
    static float KnobX(const ToggleS& toggle) { return toggle.Knob()->LocalPosition().x; }

    std::vector<std::string> events;
};

TEST_F(ToggleSTest, TheDefaultSwitchIsEightyByForty)
{
    ToggleS* toggle = Make(ToggleS::States::Unknown);
    EXPECT_EQ(toggle->Size(), engine::Vec2(80.0f, 40.0f));
    EXPECT_FLOAT_EQ(toggle->ToggleWidth(), 40.0f);
    EXPECT_NEAR(toggle->Knob()->GetComponent<engine::SlicedSprite>()->Size().x, 34.4f, 1e-3f);
    EXPECT_FLOAT_EQ(KnobX(*toggle), 0.0f) << "Unknown keeps the knob in the middle";
    EXPECT_TRUE(sounds.empty());
    ToggleS* on = Make(ToggleS::States::On);
    EXPECT_FLOAT_EQ(KnobX(*on), 20.0f);
    // The Unknown switch above made no sound, so the one click comes from the switch built On.
    EXPECT_EQ(sounds.size(), 1u) << "a switch built On or Off clicks";
    EXPECT_TRUE(events.empty());
}

TEST_F(ToggleSTest, ATapOnTheKnobFlipsOffAndOnButNotUnknown)
{
    const struct Case
    {
        ToggleS::States from, to;
        // Where the knob stands in the `from` state; the tap has to hit it there.
        float knobX;
    } cases[] = {
        {ToggleS::States::Off, ToggleS::States::On, -20.0f},
        {ToggleS::States::On, ToggleS::States::Off, 20.0f},
        {ToggleS::States::Unknown, ToggleS::States::Unknown, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.from));
        ToggleS* toggle = Make(c.from);
        events.clear();
        // Make has already clicked for Off and On, and only the tap's own sound is to be counted.
        sounds.clear();
        Tap({c.knobX, 0.0f});
        Wait(0.1);
        EXPECT_EQ(toggle->State(), c.to);
        const bool changed = c.from != c.to;
        EXPECT_EQ(events,
                  changed ? (std::vector<std::string>{"toggling", "id4"}) : std::vector<std::string>{});
        EXPECT_EQ(sounds.size(), changed ? 1u : 0u);
        // Each switch is built at the same place, so one left alive would lie under the next
        // case's tap.
        driver.world.DestroyImmediate(toggle->GetObject());
    }
}

TEST_F(ToggleSTest, ATapOnTheFarEndOfTheTrackDoesNothing)
{
    ToggleS* toggle = ToggleS::Create(nullptr, engine::Vec3(0.0f), {200.0f, 40.0f}, ToggleS::States::Off);
    driver.Step(frame);
    // The track reaches to x = 100, so the tap is on it, but the knob of a switch that is Off
    // stands at -80. Only the knob takes taps.
    Tap({90.0f, 0.0f});
    Wait(0.1);
    EXPECT_EQ(toggle->State(), ToggleS::States::Off);
}

TEST_F(ToggleSTest, DraggingTheKnob)
{
    ToggleS* toggle = ToggleS::Create(nullptr, engine::Vec3(0.0f), {200.0f, 40.0f}, ToggleS::States::On);
    toggle->OnToggling = [this](ToggleS::States) { events.push_back("toggling"); };
    driver.Step(frame);
    // Travel 160: the ends at +-80; e = 80 - 12 = 68.
    Press({80.0f, 0.0f});
    // Still right of e = 68, so the release sends the knob back to 80 without a callback.
    MoveTo({75.0f, 0.0f});
    Release({75.0f, 0.0f});
    Wait(0.3);
    EXPECT_EQ(toggle->State(), ToggleS::States::On) << "released right of e: back to On";
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(KnobX(*toggle), 80.0f);

    Press({80.0f, 0.0f});
    MoveTo({0.0f, 0.0f});
    MoveTo({-100.0f, 0.0f});
    // The state changes during the drag, before any release. The knob stops at its end, -80,
    // although the pointer is at -100.
    EXPECT_EQ(toggle->State(), ToggleS::States::Off) << "beyond the Off end while still dragging";
    EXPECT_FLOAT_EQ(KnobX(*toggle), -80.0f);
    Release({-100.0f, 0.0f});
    Wait(0.3);
    EXPECT_EQ(toggle->State(), ToggleS::States::Off);
    // One entry: the release after the switch has already changed does not report it again.
    EXPECT_EQ(events, std::vector<std::string>{"toggling"});
}

// The pointing hand drags the knob to Off and is stopped before it lets go: the real pointer,
// far right and not pressed, takes over, and the knob stays where the hand left it.
TEST_F(ToggleSTest, AKnobLeftHeldByAnInterruptedSimulationIsLetGo)
{
    ToggleS* toggle = ToggleS::Create(nullptr, engine::Vec3(0.0f), {200.0f, 40.0f}, ToggleS::States::On);
    driver.Step(frame);
    // Parks the real pointer away from the switch before the simulation starts, since it is the
    // one that counts once the simulation is interrupted.
    driver.world.GetInput().InjectMouseMove(Screen({600.0f, 300.0f}));
    driver.Step(frame);
    InputS::SetSimulationMode(true);
    InputS::SetMousePosition({80.0f, 0.0f});
    InputS::SetMouseButtonDown(0, true);
    InputS::SetMouseButton(0, true);
    driver.Step(frame);
    // The press lasts one frame, while the button stays held through the moves below, which makes
    // them a drag.
    InputS::SetMouseButtonDown(0, false);
    for (const float x : {40.0f, 0.0f, -100.0f})
    {
        InputS::SetMousePosition({x, 0.0f});
        driver.Step(frame);
    }
    ASSERT_EQ(toggle->State(), ToggleS::States::Off);
    // The simulated button is never released, so the knob has to be let go without a release from
    // the hand.
    InputS::InterruptSim();
    Wait(0.5);
    EXPECT_FALSE(toggle->IsKnobGrabbed());
    EXPECT_EQ(toggle->State(), ToggleS::States::Off);
    EXPECT_FLOAT_EQ(KnobX(*toggle), -80.0f);
}

TEST_F(ToggleSTest, SetStateFromCodeSlidesAndCallsBackAfterTheSlide)
{
    ToggleS* toggle = Make(ToggleS::States::Off);
    events.clear();
    sounds.clear();
    bool called = false;
    // The negative duration leaves the length of the slide to the switch. Nothing is reported
    // after 0.2 s and everything by 0.35 s, with the caller's callback ahead of the two handlers.
    toggle->SetState(ToggleS::States::On, -1.0f, [&] { events.push_back("callback"); });
    Wait(0.2);
    EXPECT_TRUE(events.empty());
    Wait(0.15);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "toggling", "id4"}));
    events.clear();
    toggle->SetState(ToggleS::States::On, -1.0f, [&] { called = true; });
    Wait(0.4);
    EXPECT_FALSE(called) << "the same state does nothing";
    // The last argument silences the caller's callback as well as both handlers; the state, the
    // knob and the click still follow.
    toggle->SetState(
        ToggleS::States::Off, -1.0f, [&] { called = true; }, true);
    Wait(0.4);
    EXPECT_FALSE(called);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(KnobX(*toggle), -20.0f);
    // One click for the change to On and one for the change to Off; the repeated On in between
    // adds none.
    EXPECT_EQ(sounds.size(), 2u) << "the click plays with NoCallback too";
}

TEST_F(ToggleSTest, TheTrackTakesTheNewStatesColourWhileTheKnobSlides)
{
    ToggleS* toggle = Make(ToggleS::States::Off);
    const engine::Color off = toggle->StateColor();
    toggle->SetState(ToggleS::States::On, 0.3f);
    // Read before any frame has passed: StateColor already gives the colour of the new state,
    // while the track's sprite only gets there with the slide.
    const engine::Color on = toggle->StateColor();
    ASSERT_NE(off, on);
    const auto& track = *toggle->GetObject().FindChild("ToggleBG")->GetComponent<engine::SlicedSprite>();
    // Halfway through the 0.3 s slide, so colour and knob must both lie between their ends. The
    // next wait brings the total to 0.35 s, past the end.
    Wait(0.15);
    EXPECT_NE(track.color, off);
    EXPECT_NE(track.color, on);
    EXPECT_GT(KnobX(*toggle), -20.0f);
    EXPECT_LT(KnobX(*toggle), 20.0f);
    Wait(0.2);
    EXPECT_NEAR(track.color.r, on.r, 1e-4f);
    EXPECT_NEAR(track.color.g, on.g, 1e-4f);
    EXPECT_NEAR(track.color.b, on.b, 1e-4f);
    EXPECT_FLOAT_EQ(KnobX(*toggle), 20.0f);
}

TEST_F(ToggleSTest, DefineColorsKeepsTheUnknownColourForTransparentBlack)
{
    ToggleS* toggle = Make(ToggleS::States::Unknown);
    const engine::Color before = toggle->StateColor();
    // Only the Off and On colours are given, so the Unknown colour must stay as it was.
    toggle->DefineColors({1, 0, 0, 1}, {0, 1, 0, 1});
    EXPECT_EQ(toggle->StateColor(), before);
    // From Unknown, Toggle goes to On, unlike a tap on the knob, which leaves Unknown alone. No
    // frame is stepped before the checks.
    toggle->Toggle();
    EXPECT_EQ(toggle->StateColor(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"toggling", "id4"})) << "Toggle switches at once";
}

TEST_F(ToggleSTest, DefineColorsTakesOffOnUnknownAndKnobInThatOrder)
{
    ToggleS* toggle = Make(ToggleS::States::Off);
    // Four different colours, so that any two arguments swapped would show.
    const engine::Color off{1, 0, 0, 1}, on{0, 1, 0, 1}, unknown{0, 0, 1, 1}, knob{1, 1, 0, 1};
    toggle->DefineColors(off, on, unknown, knob);
    EXPECT_EQ(toggle->StateColor(), off);
    EXPECT_EQ(toggle->Knob()->GetComponent<engine::SlicedSprite>()->color, knob);
    toggle->SetState(ToggleS::States::On, 0.0f);
    EXPECT_EQ(toggle->StateColor(), on);
    toggle->SetState(ToggleS::States::Unknown, 0.0f);
    EXPECT_EQ(toggle->StateColor(), unknown);
}

// A knob let go after a drag: it switches once it has left its end by more than 0.3 x h,
// whichever end it started from.
TEST_F(ToggleSTest, AReleasedKnobSwitchesOnlyWhenDraggedPastTheMargin)
{
    // Travel 160: the ends at +-80; e = 80 - 12 = 68.
    const struct Case
    {
        ToggleS::States from;
        // The margin is 0.3 x 40 = 12. From Off, -72 is 8 away from the end and falls back, while
        // -64 is 16 away and switches; 72 and 64 mirror this from On.
        float releasedAt;
        ToggleS::States to;
    } cases[] = {
        {ToggleS::States::Off, -72.0f, ToggleS::States::Off},
        {ToggleS::States::Off, -64.0f, ToggleS::States::On},
        {ToggleS::States::Off, 0.0f, ToggleS::States::On},
        {ToggleS::States::On, 72.0f, ToggleS::States::On},
        {ToggleS::States::On, 64.0f, ToggleS::States::Off},
        {ToggleS::States::On, 0.0f, ToggleS::States::Off},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " released at " +
                     std::to_string(c.releasedAt));
        ToggleS* toggle = ToggleS::Create(nullptr, engine::Vec3(0.0f), {200.0f, 40.0f}, c.from);
        driver.Step(frame);
        // The press must land on the knob, which starts at the end of its state.
        const float end = c.from == ToggleS::States::On ? 80.0f : -80.0f;
        Press({end, 0.0f});
        MoveTo({c.releasedAt, 0.0f});
        Release({c.releasedAt, 0.0f});
        Wait(0.3);
        EXPECT_EQ(toggle->State(), c.to);
        // After the wait the knob rests at an end, not where it was released.
        EXPECT_FLOAT_EQ(KnobX(*toggle), c.to == ToggleS::States::On ? 80.0f : -80.0f);
        driver.world.DestroyImmediate(toggle->GetObject());
    }
}

class CheckBoxWithLabelTest : public test::PointerFixture
{
};

TEST_F(CheckBoxWithLabelTest, TheBoxSitsLeftAndOnlyItToggles)
{
    CheckBoxWithLabel* box = CheckBoxWithLabel::CreateObj("Music", nullptr, {600.0f, 45.0f}, "Music");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsCkecked());
    const auto* sprite = box->CheckBox()->GetComponent<engine::SlicedSprite>();
    EXPECT_NEAR(sprite->Size().x, 40.5f, 1e-3f);
    // The box is 0.9 x 45 = 40.5 wide; with a margin of 10 on either side the label gets 600 - 20
    // - 40.5 = 539.5.
    EXPECT_NEAR(box->Label()->TextContainerSize().x, 600.0f - 2.0f * 10.0f - 40.5f, 1e-3f);
    std::vector<std::pair<bool, std::string>> calls;
    box->SubscribeToToggleCheck([&calls](bool on, const std::string& flag) { calls.emplace_back(on, flag); },
                                "music");
    driver.Step(frame);
    // The box starts 10 right of the left edge at -300 and is 40.5 wide, so -270 is close to its
    // middle.
    Tap({-300.0f + 10.0f + 20.0f, 0.0f});
    driver.Step(frame);
    EXPECT_TRUE(box->IsCkecked());
    Tap({100.0f, 0.0f});
    driver.Step(frame);
    EXPECT_TRUE(box->IsCkecked()) << "the label does not toggle";
    box->Uncheck();
    EXPECT_EQ(calls, (std::vector<std::pair<bool, std::string>>{{true, "music"}, {false, "music"}}));
    bool last = true;
    box->SubscribeToToggleCheck([&last](bool on) { last = on; });
    // The box is already unchecked, yet Uncheck still calls the handler. The checks below rely on
    // this to see which handler is subscribed.
    box->Uncheck();
    EXPECT_FALSE(last);
    EXPECT_EQ(calls.size(), 2u) << "one handler at a time";
    box->SubscribeToToggleCheck([&calls](bool on, const std::string& flag) { calls.emplace_back(on, flag); },
                                "again");
    last = true;
    box->Uncheck();
    EXPECT_TRUE(last) << "the two-argument handler replaces the one-argument one";
    EXPECT_EQ(calls.back(), (std::pair<bool, std::string>{false, "again"}));
}

class DoubleClickHandlerTest : public test::PointerFixture
{
};

TEST_F(DoubleClickHandlerTest, TwoReleasesWithin400MillisecondsAreADoubleClick)
{
    engine::Object& object = driver.world.CreateObject("Target");
    object.AddComponent<engine::BoxCollider>().size = {100.0f, 100.0f, 0.0f};
    auto& handler = object.AddComponent<DoubleClickHandler>();
    driver.Step(frame);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(handler.SingleClick());
    Wait(0.1);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(handler.DoubleClicked());
    // Reading the double click uses it up, so a second read returns false.
    EXPECT_FALSE(handler.DoubleClicked());
    // Longer than the 400 ms limit; the pointer has not moved off the object since the last tap.
    Wait(0.5);
    EXPECT_FALSE(handler.SingleClick()) << "timed out while the pointer is over the object";
}

} // namespace
} // namespace pelluvia
