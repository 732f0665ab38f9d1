/*
 * Presses a button in a small stepped world with a test pointer, then checks what its subscribers,
 * polled flags, sounds and transform show. The fixture places the button under a panel, and a
 * recording handler copies each click into vectors that the test reads afterwards. Many tests run
 * the path from press through waiting to release, while others call the button's mouse, pulse or
 * jump methods directly. Table tests that reuse one button clear the records and let the press
 * series run out between rows. The all-buttons-disabled flag and the input simulation are static,
 * so they do not belong to a single button.
 */
#include "ui/widgets/ButtonS.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/PointerFixture.h"

#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

class ButtonSTest : public test::PointerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use its world and frame.
        PointerFixture::SetUp();
        engine::Object& panel = driver.world.CreateObject("Panel");
        // Both names matter: the warning test looks for the path "Panel.Play" in the log.
        engine::Object& object = driver.world.CreateObject("Play", &panel);
        // Pointer presses in these tests start at (0, 0), so this box is what they have to hit.
        object.AddComponent<engine::BoxCollider>().size = {100.0f, 60.0f, 0.0f};
        button = &object.AddComponent<ButtonS>();
        driver.Step(frame);
    }

    // Subscribes a name handler that records the press flags it sees.
    void RecordClicks()
    {
        // Each call adds one more handler, so a test calls this once. The handler captures the
        // fixture and appends one entry to each vector per click.
        button->SubscribeOnButtonClick(
            *owner,
            [this](const std::string& name)
            {
                clicks.push_back(name);
                // The flags are copied during the callback because they are plain state of the
                // button, which a later press can change.
                seen.push_back({button->isLongPress, button->isVeryLongPress, button->isSuperLongPress});
            });
    }

    struct Flags
    {
        bool longPress, veryLong, superLong;
        friend bool operator==(const Flags&, const Flags&) = default;
    };

    ButtonS* button = nullptr;
    std::vector<std::string> clicks;
    std::vector<Flags> seen;
};

TEST_F(ButtonSTest, HoldTimeDecidesTheLongPressFlagsSeenByTheClickHandlers)
{
    // The flags add up with the hold time: 2.0 s sets the first, 4.0 s the first two, 10.0 s all
    // three. The long event goes with the first flag, so 0.5 s gives a plain click.
    const struct Case
    {
        double hold;
        Flags flags;
        bool longEvent;
    } cases[] = {
        {0.5, {false, false, false}, false},
        {2.0, {true, false, false}, true},
        {4.0, {true, true, false}, true},
        {10.0, {true, true, true}, true},
    };
    // Both handlers write to one list, which shows the order across the two kinds of event and not
    // just that each one came.
    std::vector<std::string> order;
    button->SubscribeOnButtonLongClick(*owner, [&order](const std::string&) { order.push_back("long"); });
    button->SubscribeOnButtonClick(*owner, [&order](const std::string&) { order.push_back("click"); });
    RecordClicks();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hold);
        // The handlers stay subscribed for the whole loop, so the records are emptied for each
        // row. Without this the size check below would fail from the second row on.
        order.clear();
        seen.clear();
        Press({0.0f, 0.0f});
        Wait(c.hold, 0.1);
        Release({0.0f, 0.0f});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.flags);
        EXPECT_EQ(order, c.longEvent ? (std::vector<std::string>{"long", "click"})
                                     : (std::vector<std::string>{"click"}));
        // The pause is longer than the 0.5 s of a press series, so the next row starts with a
        // fresh series.
        Wait(1.0);
    }
}

TEST_F(ButtonSTest, ExactlyOneClickKindIsDelivered)
{
    // The rows drop one handler kind at a time, from the top of the precedence down. With all
    // three subscribed only "name" arrives; without it "type" wins; the id handler is reached when
    // it is alone.
    const struct Case
    {
        bool name, type;
        const char* expected;
    } cases[] = {
        {true, true, "name"},
        {false, true, "type"},
        {false, false, "id7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // A new button per row keeps the subscriptions of one row out of the next.
        engine::Object& object = driver.world.CreateObject("Other", owner);
        auto& other = object.AddComponent<ButtonS>();
        // The id handler receives this value, which makes the expected text of the last row "id7".
        other.id = 7;
        std::vector<std::string> got;
        if (c.name)
            other.SubscribeOnButtonClick(*owner, [&got](const std::string&) { got.push_back("name"); });
        if (c.type)
            other.SubscribeOnButtonClick(*owner,
                                         [&got](const std::string&, ButtonTypes) { got.push_back("type"); });
        other.SubscribeOnButtonClick(*owner, [&got](int id) { got.push_back("id" + std::to_string(id)); });
        // The click is raised directly, without a press before it, since delivery alone is under
        // test.
        other.SetMouseUpAsButton();
        EXPECT_EQ(got, std::vector<std::string>{c.expected});
        // The handlers hold a reference to got, which ends with this iteration, so the button goes
        // before it does.
        driver.world.DestroyImmediate(object);
    }
}

TEST_F(ButtonSTest, QuickPressesMakeADoubleClickThatAThirdPressClears)
{
    std::vector<bool> doubles;
    // Reading the double-click state also clears it, so the handler is the one reader per click,
    // and the direct check after the second tap finds false.
    button->SubscribeOnButtonClick(*owner,
                                   [&](const std::string&) { doubles.push_back(button->IsDoubleClick()); });
    Tap({0.0f, 0.0f});
    Tap({0.0f, 0.0f});
    EXPECT_FALSE(button->IsDoubleClick()) << "read and cleared by the handler";
    Tap({0.0f, 0.0f});
    // The third press does not pair with the second: a double click uses up both of its presses.
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false}));
    Wait(1.0);
    Tap({0.0f, 0.0f});
    EXPECT_FALSE(doubles.back()) << "a press after the series' 0.5 s starts a new series";
}

TEST_F(ButtonSTest, AMovingFingerSwipesAndStartsANewSeries)
{
    std::vector<engine::Vec2> swipes;
    button->SubscribeOnSwipe(*owner, [&swipes](engine::Vec2 v) { swipes.push_back(v); });
    Tap({0.0f, 0.0f});
    // The count is taken on the press and survives the release, which lets the next press become
    // number 2.
    EXPECT_EQ(button->TapDownCount(), 1);
    Press({0.0f, 0.0f});
    EXPECT_EQ(button->TapDownCount(), 2);
    MoveTo({25.0f, 0.0f});
    Release({25.0f, 0.0f});
    ASSERT_EQ(swipes.size(), 1u);
    // The swipe value is the release position minus the press position, here 25 - 0.
    EXPECT_FLOAT_EQ(swipes[0].x, 25.0f);
    // The swipe also ends the series, so the count drops from 2 to 0 rather than staying for a
    // third press.
    EXPECT_EQ(button->TapDownCount(), 0);
    Press({0.0f, 0.0f});
    EXPECT_EQ(button->TapDownCount(), 1) << "the press after a swipe starts a new series";
    Release({0.0f, 0.0f});
    EXPECT_EQ(swipes.size(), 1u) << "19 pixels and less are no swipe";
}

TEST_F(ButtonSTest, AButtonThatMovedDuringThePressClicksButIsNotPolled)
{
    RecordClicks();
    Press({0.0f, 0.0f});
    // The button moves under a resting pointer. The distance of 6 is above the limit of 5, so the
    // polled result is lost while the subscribed handler still gets its click.
    button->GetObject().SetLocalPosition({6.0f, 0.0f, 0.0f});
    Release({0.0f, 0.0f});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(button->IsUpCheckOnce()) << "moved more than half a padding unit (5)";

    // Going back to 0 before the press makes the second move exactly 4, just inside the limit.
    // From 6 to 4 it would be a move of 2.
    button->GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Press({0.0f, 0.0f});
    button->GetObject().SetLocalPosition({4.0f, 0.0f, 0.0f});
    Release({0.0f, 0.0f});
    EXPECT_TRUE(button->IsUpCheckOnce());
    EXPECT_FALSE(button->IsUpCheckOnce()) << "read once";
}

TEST_F(ButtonSTest, ThePressGrowsTheButtonUnlessScalingIsOff)
{
    const struct Case
    {
        // The last row sets a factor of 1.2 together with the scaling switch, which shows that the
        // switch wins and the scale stays 1.0.
        bool notScale;
        float factor;
        float expected;
    } cases[] = {{false, 1.2f, 1.2f}, {false, 1.06f, 1.06f}, {true, 1.2f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        sounds.clear();
        button->SetNotScaleOnClick(c.notScale);
        button->SetOnClickScaleValue(c.factor);
        Press({0.0f, 0.0f});
        // The scale is animated, so the checks wait until the growth, and later the shrinking, has
        // ended.
        Wait(0.2);
        EXPECT_NEAR(button->GetObject().LocalScale().x, c.expected, 1e-4f);
        EXPECT_TRUE(button->IsDownCheckOnce());
        Release({0.0f, 0.0f});
        Wait(0.2);
        EXPECT_NEAR(button->GetObject().LocalScale().x, 1.0f, 1e-4f);
        // Both sounds are expected in every row, so turning the scaling off does not mute the
        // press.
        EXPECT_EQ(sounds, (std::vector<ClickSound>{ClickSound::ButtonClickDown, ClickSound::ButtonClickUp}));
        Wait(1.0);
    }
}

TEST_F(ButtonSTest, ThePressScaleIsClampedToOneAndOnePointTwo)
{
    // The first pair fixes the element type for the bare braces after it. 2.0 is cut to 1.2, 0.5
    // is raised to 1.0, and 1.1 lies in the range and is kept.
    for (const auto& [given, stored] : {std::pair{2.0f, 1.2f}, {0.5f, 1.0f}, {1.1f, 1.1f}})
    {
        button->SetOnClickScaleValue(given);
        EXPECT_FLOAT_EQ(button->OnClickScaleValue(), stored) << given;
    }
}

TEST_F(ButtonSTest, WhileLoadingATapOnlyShrinksBackWithTheUpClick)
{
    RecordClicks();
    // The loading state is set before the press, so the press neither grows the button nor plays
    // its down sound; the release still plays the up sound.
    loading = true;
    Press({0.0f, 0.0f});
    Wait(0.2);
    EXPECT_FLOAT_EQ(button->GetObject().LocalScale().x, 1.0f);
    Release({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(sounds, std::vector<ClickSound>{ClickSound::ButtonClickUp});
    EXPECT_FALSE(button->IsUpCheckOnce());
}

TEST_F(ButtonSTest, PausedAndDisabledButtonsRefuseTheirClicks)
{
    RecordClicks();
    button->SetIsPaused(true);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Count(ClickSound::ButtonClickUp), 0) << "a paused release is silent";
    button->SetIsPaused(false);

    // Pausing and resuming between press and release separates the two ways to learn of a click:
    // the poll reports nothing, but the handler is called.
    Press({0.0f, 0.0f});
    button->SetIsPaused(true);
    button->SetIsPaused(false);
    Release({0.0f, 0.0f});
    EXPECT_FALSE(button->IsUpCheckOnce()) << "pausing drops the pending press";
    EXPECT_EQ(clicks.size(), 1u);

    // Earlier taps left a click and sounds behind, and the checks for a disabled button need both
    // lists empty.
    clicks.clear();
    sounds.clear();
    button->SetEnabled(false);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(sounds.empty()) << "a disabled button ignores press and release";
}

TEST_F(ButtonSTest, AllButtonsDisabledRefusesClicksAndWarnsAfterThreeSeconds)
{
    RecordClicks();
    engine::LogCapture log;
    // With the time of -1 the flag is still on after the 3 s wait below, so the test ends it with
    // an explicit call.
    ButtonS::SetAllButtonsDisabled(true, -1.0f);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Count(ClickSound::ButtonClickDown), 1) << "the press still shows and sounds";
    Wait(3.0);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    // Two taps were refused, but the log holds one warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "allButtonsDisabled = true !!! even after 3 seconds"), 1);
    ButtonS::SetAllButtonsDisabled(false);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonSTest, TheDisabledFlagEndsByItselfEvenWhenItsSetterIsGone)
{
    RecordClicks();
    {
        engine::Object& bar = driver.world.CreateObject("Bar");
        // The time of 1.0 s is counted apart from any object: the bar is destroyed at once, the
        // tap at 0.5 s is still refused, and at 1.1 s the flag has ended.
        ButtonS::SetAllButtonsDisabled(true, 1.0f);
        driver.world.DestroyImmediate(bar);
    }
    Wait(0.5);
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    Wait(0.6);
    EXPECT_FALSE(ButtonS::AllButtonsDisabled());
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonSTest, APulseRunsOnceAndAFinishedOneNeedsAStop)
{
    button->DoPingPong(1.0f, 2, true);
    EXPECT_TRUE(button->pingpongStatusLast);
    // This call comes while the first pulse runs and is dropped. The upper bound on the scale
    // below tells the two strengths apart.
    button->DoPingPong(1.5f, -1, true);
    Wait(0.1);
    const float mid = button->GetObject().LocalScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 1.25f + 1e-4f) << "the second pulse did not replace the first";
    Wait(0.5);
    EXPECT_FALSE(button->pingpongStatusLast);
    EXPECT_FLOAT_EQ(button->GetObject().LocalScale().x, 1.0f);
    // The first pulse has ended by itself, yet a new one is ignored until StopPingPong has been
    // called.
    button->DoPingPong(1.0f, -1, true);
    Wait(0.1);
    EXPECT_FLOAT_EQ(button->GetObject().LocalScale().x, 1.0f) << "a finished pulse still holds its handle";
    button->StopPingPong();
    button->DoPingPong(1.0f, 0, true);
    Wait(0.1);
    EXPECT_GT(button->GetObject().LocalScale().x, 1.0f);
    button->StopPingPong();
    EXPECT_FLOAT_EQ(button->GetObject().LocalScale().x, 1.0f) << "the stop restores the rest scale";
}

// Parts stacked in depth inside a pulsed button keep their depths: the pulse is flat.
TEST_F(ButtonSTest, APulseLeavesTheDepthScaleAlone)
{
    engine::Object& object = button->GetObject();
    object.SetLocalScale({2.0f, 2.0f, 1.0f});
    // The rest scale has to match the object's own scale of 2, because the pulse swings from it
    // and returns to it.
    button->SetScaleDef(2.0f);
    button->DoPingPong(1.0f, 2, true);
    Wait(0.1);
    EXPECT_GT(object.LocalScale().y, 2.0f);
    EXPECT_FLOAT_EQ(object.LocalScale().z, 1.0f) << "while pulsing";
    Wait(0.6);
    EXPECT_EQ(object.LocalScale(), engine::Vec3(2.0f, 2.0f, 1.0f)) << "after the pulse";
}

TEST_F(ButtonSTest, FivePressesOfASeriesWarnOnceAndStillClick)
{
    RecordClicks();
    engine::LogCapture log;
    // Five taps without a wait stay in one series. The fifth triggers the warning and resets the
    // count, but its click is delivered like the others.
    for (int i = 0; i < 5; ++i)
        Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks.size(), 5u);
    EXPECT_EQ(
        log.Containing("Panel.Play flags status: IsEnabled=True isPaused=False LoadingProgressActive=False")
            .size(),
        1u);
    EXPECT_EQ(button->TapDownCount(), 0) << "the series goes on from zero";
}

TEST_F(ButtonSTest, AnOwnersUnsubscribeRemovesItsFirstHandlerOnly)
{
    std::vector<int> calls;
    button->SubscribeOnButtonClick(*owner, [&calls](const std::string&) { calls.push_back(1); });
    button->SubscribeOnButtonClick(*owner, [&calls](const std::string&) { calls.push_back(2); });
    button->SetMouseUpAsButton();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // One call removes one handler, the owner's oldest of that signature. The int call finds
    // nothing to remove and the null owner matches nobody, so handler 2 stays.
    button->UnSubscribeOnButtonClick<std::string>(owner);
    button->UnSubscribeOnButtonClick<int>(owner);
    button->UnSubscribeOnButtonClick<std::string>(nullptr);
    button->SetMouseUpAsButton();
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(ButtonSTest, ASimulatedTapReachesTheButtonLikeARealOne)
{
    RecordClicks();
    InputS::SetSimulationMode(true);
    InputS::SetMousePosition({0.0f, 0.0f});
    InputS::SetMouseButtonDown(0, true);
    button->SetMouseDown();
    InputS::SetMouseButtonDown(0, false);
    // The pointer moves before the release is reported, so the button sees 30 - 0 as its swipe.
    // The click that follows is delivered all the same.
    InputS::SetMousePosition({30.0f, 0.0f});
    button->SetMouseUp();
    EXPECT_FLOAT_EQ(button->SwipeValue().x, 30.0f) << "the press and release read the simulated pointer";
    button->SetMouseUpAsButton();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(InputS::IsSimulationMode());
}

TEST_F(ButtonSTest, AJumpRisesByItsStrengthAndComesBackAfterItsRounds)
{
    const struct Case
    {
        const char* what;
        float strength;
        int count;
        double duration;
    } cases[] = {{"one round, then the move back", 1.0f, 1, 0.3},
                 {"a stronger jump is slower", 2.0f, 1, 0.35},
                 {"two rounds come back by themselves", 1.0f, 2, 0.3}};
    engine::Object& object = button->GetObject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A start height of 10 shows that the jump is relative to where the button stands:
        // strength 1 peaks at 42, strength 2 at 74.
        object.SetLocalPosition({0.0f, 10.0f, 0.0f});
        button->DoJump(c.strength, c.count);
        Wait(c.duration);
        EXPECT_NEAR(object.LocalPosition().y, 10.0f + 32.0f * c.strength, 0.5f);
        // The way down takes as long as the way up, and 0.05 s is added so that the last step has
        // surely run.
        Wait(c.duration + 0.05);
        EXPECT_NEAR(object.LocalPosition().y, 10.0f, 1e-3f);
    }
}

TEST_F(ButtonSTest, AJumpOfCountZeroKeepsJumping)
{
    engine::Object& object = button->GetObject();
    button->DoJump(1.0f, 0);
    // After 30 s a jump with a finite small count would be over. The samples then cover 0.4 s, and
    // one of them has to be above 16, half the height of a jump of strength 1.
    Wait(30.0, 0.05);
    float highest = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        Wait(0.05);
        highest = std::max(highest, object.LocalPosition().y);
    }
    EXPECT_GT(highest, 16.0f);
}

} // namespace
} // namespace pelluvia
