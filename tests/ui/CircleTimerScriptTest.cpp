/*
 * Drives the circular countdown, its canvas variant, the spinner and the download fill through
 * worlds built for each test. A ring timer that a test builds itself gets SetShowMode before any
 * progress or countdown call; the others come ready from AttachTimer or
 * SimpleTimer::CreateInstance. Ring pictures are judged by sampling pixels at chosen angles and
 * radii, countdowns by letting time run and counting end callbacks. Those callbacks are subscribed
 * for the fixture's owner object and write to locals of the test.
 */
#include "ui/widgets/CircleTimerScript.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScriptUI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/SimpleTimer.h"
#include "ui/widgets/TimerScript.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace pelluvia
{
namespace
{

class CircleTimerScriptTest : public test::PointerFixture
{
protected:
    // The collider is in place before the script is added, and SetShowMode has run before the ring
    // is handed out, so a test can call UpdateProgress or SetCircleTimer on it at once. Two calls
    // in one test give two separate timers in the same world.
    CircleTimerScript& Ring()
    {
        engine::Object& object = driver.world.CreateObject("Ring");
        object.AddComponent<engine::BoxCollider>().size = {64.0f, 64.0f, 0.0f};
        auto& ring = object.AddComponent<CircleTimerScript>();
        ring.SetShowMode(false, false);
        return ring;
    }

    // Whether the ring pixel at `angle` degrees (counter-clockwise from +x) and radius 100 is set.
    static bool Painted(const CircleTimerScript& ring, float angle)
    {
        const float rad = angle * 3.14159265f / 180.0f;
        // The ring's centre is pixel (128, 128) of a 256 x 256 buffer and y grows upwards: 90
        // degrees lands near (128, 228), index 228 * 256 + 128. Radius 100 keeps both coordinates
        // between about 28 and 228, so the index stays inside the buffer.
        const int x = static_cast<int>(100.0f * std::cos(rad) + 128.0f);
        const int y = static_cast<int>(100.0f * std::sin(rad) + 128.0f);
        return ring.DrawBuffer()[static_cast<std::size_t>(y * 256 + x)].a == 0xFF;
    }
};

TEST_F(CircleTimerScriptTest, AProgressRingGrowsClockwiseFromTheTop)
{
    CircleTimerScript& ring = Ring();
    // The samples at 85, 5, -95 and 175 degrees lie 5, 85, 185 and 275 degrees clockwise from the
    // top. At 3.6 degrees per percent, 50 percent ends at 180 and misses the third sample, 20 ends
    // at 72 and misses the second, and 75 ends at 270 and misses the fourth. Below zero the ring
    // is empty, above 100 it is full.
    const struct Case
    {
        float progress;
        bool top, right, bottom, left;
    } cases[] = {
        {50.0f, true, true, false, false}, {20.0f, true, false, false, false},
        {75.0f, true, true, true, false},  {-1.0f, false, false, false, false},
        {150.0f, true, true, true, true},
    };
    // One ring serves all cases in turn, so the order matters: going from 50 down to 20, and from
    // 75 to -1, shows that pixels painted earlier are erased again.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.progress);
        ring.UpdateProgress(c.progress);
        EXPECT_EQ(Painted(ring, 85.0f), c.top);
        EXPECT_EQ(Painted(ring, 5.0f), c.right);
        EXPECT_EQ(Painted(ring, -95.0f), c.bottom);
        EXPECT_EQ(Painted(ring, 175.0f), c.left);
    }
    EXPECT_EQ(ring.RingColor(), ColorUtils::HexToColor("e06934ff")) << "a transparent colour becomes orange";
}

TEST_F(CircleTimerScriptTest, TheTextureFormPaintsStraightIntoATexture)
{
    CircleTimerScript& ring = Ring();
    engine::Texture texture(256, 256);
    // The second argument multiplies the first: 45 times 2 is an arc of 90 degrees from the top.
    // Its end is exclusive, so the pixel exactly at +x stays clear. The radii 93 and 112 enclose
    // the sampled radius of 100.
    EXPECT_TRUE(ring.DrawCircle(texture, 45.0f, 2.0f, 93.0f, 112.0f, {1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(texture.GetPixel(128, 228).a, 1.0f) << "the top is painted";
    EXPECT_FLOAT_EQ(texture.GetPixel(228, 128).a, 0.0f) << "90 degrees, not doubled, stop short of +x";
    EXPECT_FALSE(ring.DrawCircle(texture, 45.0f, 2.0f, 93.0f, 112.0f, {1.0f, 0.0f, 0.0f, 1.0f}))
        << "the same angle draws nothing";
}

TEST_F(CircleTimerScriptTest, TheRingEdgeIsSoftInside)
{
    CircleTimerScript& ring = Ring();
    ring.UpdateProgress(100.0f);
    const auto& buffer = ring.DrawBuffer();
    // Reads along the row through the centre, to the right, so r is the radius itself: 128 - 35 is
    // 93, the innermost painted pixel, and 128 - 16 is 112, the first one past the band. The
    // softening covers two pixels, 93 and 94.
    const auto at = [&buffer](int r) { return buffer[static_cast<std::size_t>(128 * 256 + 128 + r)].a; };
    EXPECT_EQ(at(128 - 35), 0x66);
    EXPECT_EQ(at(128 - 34), 0xD8);
    EXPECT_EQ(at(128 - 20), 0xFF);
    EXPECT_EQ(at(128 - 16), 0x00) << "the outer radius is not painted";
}

TEST_F(CircleTimerScriptTest, ACountdownDisablesItsButtonAndEndsOnce)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(nullptr, engine::Vec3(0.0f), ButtonTypes::Forward);
    CircleTimerScript* timer = button->AttachTimer();
    int ends = 0;
    timer->OnEndTimer(*owner, [&ends] { ++ends; });
    button->SetWithTimer(10);
    EXPECT_TRUE(button->IsTimerRun());
    EXPECT_FALSE(button->Enabled()) << "disabled while the ring shows";
    Wait(5.0, 0.05);
    // Half of the 10 seconds is half of 360 degrees. The tolerance of 2 absorbs the 0.05 second
    // steps and the rounding to a whole angle.
    EXPECT_NEAR(timer->AngleStartLast(), 180, 2);
    timer->SetTimPaused(true);
    const int frozen = timer->AngleStartLast();
    Wait(2.0, 0.05);
    EXPECT_EQ(timer->AngleStartLast(), frozen) << "pausing freezes the ring";
    timer->SetTimPaused(false);
    // The pause does not count, so 5.0 + 5.2 seconds have run, just past the 10. The extra 0.2
    // keeps the end from depending on the rounding of the last step.
    Wait(5.2, 0.05);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsTimerRun());
    EXPECT_TRUE(button->Enabled());
    Wait(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timer->EndSubscriberCount(), 0u) << "one-shot";
}

// A countdown's first moments draw only a speck of its ring: the faint full track under it shows
// the ring the speck begins, for exactly as long as the countdown holds the button.
TEST_F(CircleTimerScriptTest, ACountdownsTrackShowsTheWholeRingWhileItCounts)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(nullptr, engine::Vec3(0.0f), ButtonTypes::Forward);
    CircleTimerScript* timer = button->AttachTimer();
    // A count of -1 readies the ring without starting a countdown, which is why the track made
    // next is still inactive when it is checked below.
    timer->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
    timer->ShowCountdownTrack({1.0f, 0.5f, 0.0f, 0.3f});
    engine::Object* track = timer->TrackQuad();
    ASSERT_NE(track, nullptr);
    const auto* renderer = track->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->GetSprite() && renderer->GetSprite()->GetTexture());
    const engine::Texture& ring = *renderer->GetSprite()->GetTexture();
    // The countdown's band (radii 98 to 112 of 128) all round, nothing inside or outside it.
    for (const float angle : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 315.0f})
    {
        SCOPED_TRACE(angle);
        const float rad = angle * 3.14159265f / 180.0f;
        const auto alphaAt = [&](float r)
        {
            return ring
                .GetPixel32(static_cast<int>(r * std::cos(rad) + 128.0f),
                            static_cast<int>(r * std::sin(rad) + 128.0f))
                .a;
        };
        EXPECT_EQ(alphaAt(105.0f), 0xFF);
        EXPECT_EQ(alphaAt(90.0f), 0);
        EXPECT_EQ(alphaAt(120.0f), 0);
    }
    // The band's pixels are fully opaque; the faintness comes from the renderer's colour alone, so
    // the alpha passed to ShowCountdownTrack must not be baked into the texture as well.
    EXPECT_FLOAT_EQ(renderer->color.a, 0.3f);
    EXPECT_LT(track->LocalPosition().z, 0.0f) << "before the button's face";
    // A smaller z is nearer the viewer, so the order from the front is filling ring, track, button
    // face. With the track in front, it would cover the progress.
    EXPECT_GT(track->LocalPosition().z, timer->RingQuad()->LocalPosition().z) << "behind the filling ring";

    EXPECT_FALSE(track->ActiveSelf()) << "an only enabled ring shows no track";
    button->SetWithTimer(2);
    EXPECT_TRUE(track->ActiveSelf());
    Wait(2.5, 0.05);
    EXPECT_FALSE(timer->IsTimerRun());
    EXPECT_FALSE(track->ActiveSelf()) << "the track goes with the ended countdown";
    button->SetWithTimer(2);
    EXPECT_TRUE(track->ActiveSelf());
    // Breaks off the second countdown before its 2 seconds are over: a cancelled countdown has to
    // hide the track just as an ended one does.
    timer->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
    EXPECT_FALSE(track->ActiveSelf());
}

TEST_F(CircleTimerScriptTest, EachTimerEndsOnlyItsOwnSubscribers)
{
    CircleTimerScript& cooldown = Ring();
    CircleTimerScript& forward = Ring();
    int cooldownEnds = 0;
    int forwardEnds = 0;
    cooldown.OnEndTimer(*owner, [&] { ++cooldownEnds; });
    forward.OnEndTimer(*owner, [&] { ++forwardEnds; });
    // Both callbacks share one owner, so ends must be told apart by timer and not by subscriber.
    // At 2.5 seconds just the 2 second timer is over; at 4.5 the other one is too.
    cooldown.SetCircleTimer(2);
    forward.SetCircleTimer(4);
    Wait(2.5, 0.05);
    EXPECT_EQ(cooldownEnds, 1);
    EXPECT_EQ(forwardEnds, 0) << "the first timer's end leaves the other's subscribers";
    Wait(2.0, 0.05);
    EXPECT_EQ(forwardEnds, 1);
}

// A timer that already ran a countdown draws its next one from the top again, as a new one does.
TEST_F(CircleTimerScriptTest, ATimerUsedAgainDrawsTheSameRingAsANewOne)
{
    CircleTimerScript& used = Ring();
    used.SetCircleTimer(2);
    Wait(2.5, 0.05);
    ASSERT_FALSE(used.IsTimerRun());
    CircleTimerScript& fresh = Ring();
    used.SetCircleTimer(4);
    fresh.SetCircleTimer(4);
    // One second into four is far enough for a visible arc. An angle left over from the first
    // countdown would make the used ring skip pixels the fresh one paints, so the whole buffers
    // are compared as well as the angles.
    Wait(1.0, 0.05);
    EXPECT_EQ(used.AngleStartLast(), fresh.AngleStartLast());
    EXPECT_TRUE(used.DrawBuffer() == fresh.DrawBuffer()) << "the same arc, from the top";
}

// With a background "timerFon", a showing ring dims it and stands in front of it; a hidden ring
// goes behind it and the background is whole again.
TEST_F(CircleTimerScriptTest, AShowingRingDimsTheBackgroundAndStandsBeforeIt)
{
    engine::Object& object = driver.world.CreateObject("Cooldown");
    object.AddComponent<engine::SlicedSprite>().dimensions = {80.0f, 80.0f};
    auto& fon = driver.world.CreateObject("timerFon", &object).AddComponent<engine::SlicedSprite>();
    auto& timer = object.AddComponent<CircleTimerScript>();
    timer.SetShowMode(false, true);
    ASSERT_NE(timer.RingQuad(), nullptr);
    const struct Case
    {
        bool show;
        float alpha;
        float z;
    } cases[] = {{true, 0.4f, 0.5f}, {false, 1.0f, 1.5f}};
    // Showing comes first, so the hidden case proves that the alpha is brought back from 0.4 to 1
    // and not merely left as it was.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.show);
        timer.setVisibleCircle(c.show);
        EXPECT_FLOAT_EQ(fon.color.a, c.alpha);
        EXPECT_FLOAT_EQ(timer.RingQuad()->LocalPosition().z, c.z);
    }
}

TEST_F(CircleTimerScriptTest, NegativeAndZeroCountdowns)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(nullptr, engine::Vec3(0.0f), ButtonTypes::Forward);
    engine::Object& child = driver.world.CreateObject("Timer", &button->GetObject());
    child.AddComponent<engine::BoxCollider>().size = {64.0f, 64.0f, 0.0f};
    auto& timer = child.AddComponent<CircleTimerScript>();
    timer.SetShowMode(false, false);
    int ends = 0;
    timer.OnEndTimer(*owner, [&ends] { ++ends; });
    timer.SetCircleTimer(-1);
    EXPECT_FALSE(timer.IsTimerRun());
    EXPECT_TRUE(button->Enabled());
    // A count of zero ends inside the call itself: no time passes before the callback is checked.
    // The true asks for the pulse, which lasts until the -1 below clears it.
    timer.SetCircleTimer(0, true);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(button->pingpongStatusLast) << "the parent button pulses endlessly";
    timer.SetCircleTimer(-1);
    EXPECT_FALSE(button->pingpongStatusLast);
}

TEST_F(CircleTimerScriptTest, TheTimeTextAcceptsAnyNumberOfMinutes)
{
    // Minutes are not capped at two digits: 125:30 is 125 * 60 + 30 = 7530 seconds. Text that is
    // not a time gives 0. FormatTime pads both parts to two digits but keeps a third digit of the
    // minutes.
    const struct Case
    {
        const char* text;
        float seconds;
    } cases[] = {
        {"05:07", 307.0f}, {"99:59", 5999.0f}, {"100:00", 6000.0f}, {"125:30", 7530.0f}, {"x", 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CircleTimerScript::ParseTime(c.text), c.seconds) << c.text;
    EXPECT_EQ(CircleTimerScript::FormatTime(125, 30), "125:30");
    EXPECT_EQ(CircleTimerScript::FormatTime(0, 5), "00:05");
}

TEST_F(CircleTimerScriptTest, APeriscopeCountsDownInTextAndSwingsWithoutEnding)
{
    engine::Object& object = driver.world.CreateObject("Periscope");
    object.AddComponent<engine::BoxCollider>().size = {64.0f, 64.0f, 0.0f};
    auto& timer = object.AddComponent<CircleTimerScript>();
    timer.SetShowMode(true, true);
    ASSERT_NE(timer.TextMesh(), nullptr);
    int ends = 0;
    timer.OnEndTimer(*owner, [&ends] { ++ends; });
    timer.SetStartTime(20, 3.0f);
    EXPECT_EQ(timer.TimeText(), "00:20");
    timer.timStart();
    float lowest = 0.0f;
    float highest = 0.0f;
    // 360 steps of 0.05 seconds make 18, which leaves about 2 of the 20 seconds: under the red
    // threshold of 3 passed to SetStartTime. The swing's extremes are gathered on the way, as a
    // single sample at the end could miss them.
    for (int i = 0; i < 360; ++i)
    {
        driver.Step(0.05);
        lowest = std::min(lowest, timer.PeriscopeAngle());
        highest = std::max(highest, timer.PeriscopeAngle());
        if (timer.GetCurrentTime() > 3.0f)
        {
            EXPECT_NE(timer.TextMesh()->Color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << timer.TimeText();
        }
    }
    EXPECT_EQ(timer.TextMesh()->Color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "red at the threshold";
    EXPECT_EQ(ends, 0) << "a periscope never ends by itself";
    EXPECT_LE(highest, 41.5f);
    EXPECT_GE(lowest, -41.5f);
    EXPECT_GT(highest, 39.0f);
}

// The time text stands over any picture: dark red on a dark outline, sized by the timer's frame.
TEST_F(CircleTimerScriptTest, TheTimeTextIsOutlinedInTheDefaultBlack)
{
    engine::Object& object = driver.world.CreateObject("Cooldown");
    object.AddComponent<engine::SlicedSprite>().dimensions = {80.0f, 40.0f};
    auto& timer = object.AddComponent<CircleTimerScript>();
    timer.SetShowMode(true, true);
    ASSERT_NE(timer.TextMesh(), nullptr);
    EXPECT_EQ(timer.TextMesh()->Object().Name(), "letterMesh");
    const auto* text = timer.TextMesh()->Object().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->settings.outline.enabled);
    EXPECT_EQ(text->settings.outline.color, AppConstants::defaultBlackColor);
}

TEST_F(CircleTimerScriptTest, TheSpinnerDrawsFromItsSecondStepWithoutJumps)
{
    engine::Object* spinner = SimpleTimer::CreateInstance(nullptr);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->Name(), "prefSimpleTimer");
    auto* ring = spinner->GetComponent<CircleTimerScript>();
    auto* timer = spinner->GetComponent<SimpleTimer>();
    EXPECT_FLOAT_EQ(spinner->LocalPosition().z, PelluviaController::messagePosZ - 10.0f);
    // FixedUpdate is called by hand, here and in the loop, so that the test sees the ring after
    // every single step of the spinner.
    spinner->GetComponent<SimpleTimer>()->FixedUpdate();
    EXPECT_EQ(ring->AngleStartLast(), 0) << "the first value equals the initial progress";
    EXPECT_TRUE(ring->IsSector() == false);
    int previous = 0;
    for (int i = 0; i < 101; ++i)
    {
        timer->FixedUpdate();
        const int head = ring->AngleStartLast();
        // Each step turns the head back by at most 8 degrees, also across the phase change.
        const int turn = ((head - previous) % 360 + 360) % 360;
        // The head runs backwards, and the modulo brings that into 0 to 359: from 348 to 340 the
        // difference is -8, which becomes 352, and from 4 to 356 it is 352 directly. A jump
        // forwards, or back by more than 8, falls between 1 and 351 and fails.
        EXPECT_TRUE(turn == 0 || turn >= 352) << "step " << i << ": " << previous << " to " << head;
        previous = head;
    }
    EXPECT_TRUE(ring->IsSector());
}

TEST_F(CircleTimerScriptTest, TheCanvasVariantRedrawsEveryChangeAndEndsWithTheSpriteItIsGiven)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(nullptr, engine::Vec3(0.0f), ButtonTypes::Play);
    engine::Object& object = driver.world.CreateObject("TimerUI", &button->GetObject());
    auto& timer = object.AddComponent<CircleTimerScriptUI>();
    timer.SetShowMode(false, false);
    EXPECT_TRUE(Painted(timer, 85.0f) == false);
    timer.UpdateProgress(25.0f);
    EXPECT_TRUE(Painted(timer, 85.0f));
    // 25 percent gives 90, which is doubled to an arc of 180 degrees. The sample at -85 lies 175
    // degrees clockwise from the top and is just inside it, the one at 175 lies 275 degrees round
    // and is outside.
    EXPECT_TRUE(Painted(timer, -85.0f)) << "3.6 per percent: a quarter draws half the circle";
    EXPECT_FALSE(Painted(timer, 175.0f));
    timer.UpdateProgress(10.0f);
    EXPECT_FALSE(Painted(timer, -85.0f)) << "every change starts again from the top";
    // Here the canvas variant differs from the plain ring, which paints a full circle for 150
    // percent.
    timer.UpdateProgress(140.0f);
    EXPECT_FALSE(Painted(timer, 85.0f)) << "out of range draws nothing";

    int ends = 0;
    timer.OnEndTimer(*owner, [&ends] { ++ends; });
    timer.SetCircleTimer(2, false, "pauseIcon");
    Wait(2.5, 0.05);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(button->SpriteName(), "pauseIcon");
}

class TimerScriptTest : public test::PointerFixture
{
protected:
    // Makes a timer and sets timerIsUsed before the first UpdateProgress, whose result depends on
    // it. TimerScript has a Fill of its own, without arguments, which reads the filled share.
    TimerScript& Fill(bool used)
    {
        auto& timer = driver.world.CreateObject("Download").AddComponent<TimerScript>();
        timer.timerIsUsed = used;
        return timer;
    }
};

TEST_F(TimerScriptTest, APercentageOutsideTheRangeEmptiesAndStops)
{
    TimerScript& timer = Fill(true);
    timer.UpdateProgress(30.0f);
    EXPECT_FLOAT_EQ(timer.Fill(), 1.0f) << "the first call starts the decrease from full";
    // From the second differing percentage on, the fill is what remains: 1 - 0.40 = 0.6. The 30
    // before it did not show as 0.7, because with timerIsUsed the first call just starts the
    // decrease.
    timer.UpdateProgress(40.0f);
    EXPECT_FLOAT_EQ(timer.Fill(), 0.6f);
    timer.UpdateProgress(-1.0f);
    EXPECT_FLOAT_EQ(timer.Fill(), 0.0f);
    Wait(1.0);
    EXPECT_FLOAT_EQ(timer.Fill(), 0.0f) << "stopped";
    timer.UpdateProgress(std::nanf(""));
    EXPECT_FALSE(timer.IsShown());
}

TEST_F(TimerScriptTest, TheSelfRunningDecreaseNeverPassesFivePercent)
{
    TimerScript& timer = Fill(true);
    timer.UpdateProgress(50.0f);
    // Repeating a percentage must not count as the second update, or the fill would jump to 0.5
    // and cut the running decrease short.
    timer.UpdateProgress(50.0f);
    EXPECT_FLOAT_EQ(timer.Fill(), 1.0f) << "the same percentage changes nothing";
    Wait(1.0);
    EXPECT_LT(timer.Fill(), 1.0f);
    for (int i = 0; i < 200; ++i)
        driver.Step(1.0);
    EXPECT_GE(timer.Fill(), 0.04f);

    TimerScript& plain = Fill(false);
    // With timerIsUsed off even the first call sets the fill directly, 1 - 0.30 = 0.7, and the
    // second of waiting leaves it there.
    plain.UpdateProgress(30.0f);
    Wait(1.0);
    EXPECT_FLOAT_EQ(plain.Fill(), 0.7f) << "without the decrease the fill follows the percentage only";
}

} // namespace
} // namespace pelluvia
