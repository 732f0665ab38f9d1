/*
 * Checks when a crystal takes a tap, which score it then reports or adds to the diamonds, and how
 * blinking hides it unless it is paused. Each test gets its crystals from one helper, which sets
 * score 10 and index 3 and logs click events to a vector of the fixture. The tests then drive
 * visibility, taps and SetDone, and step frames where an effect needs time.
 */
#include "tasks/framework/CrystalScrt.h"

#include "scores/DiamondScorePanel.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/PelSprite.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class CrystalScrtTest : public FrameworkTest
{
protected:
    // The name goes to the sprite and decides whether a tap counts. The callback captures the
    // fixture, so all crystals of one test report into the same vector.
    CrystalScrt& Crystal(const char* name)
    {
        PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
            name, nullptr, {40, 40}, "Textures/diamond_100", true, false, engine::Vec4{0.0f}, false,
            engine::Anchor::MiddleCenter, false);
        CrystalScrt& crystal = sprite->GetObject().AddComponent<CrystalScrt>();
        crystal.SetCrystalScore(10);
        crystal.idx = 3;
        crystal.SubscribeOnCristalClick(
            [this](int score, float, int index) {
                reported.push_back({score, index});
            });
        return crystal;
    }

    std::vector<std::pair<int, int>> reported;
};

TEST_F(CrystalScrtTest, OnlyVisibleUntakenAlmazCrystalsTakeTaps)
{
    struct Case
    {
        const char* name;
        bool visible;
        bool darkened;
        bool expectTaken;
    };
    const Case cases[] = {{"pausealmaz", true, false, true},
                          {"pausealmaz", false, false, false},
                          {"spine_almaz", true, true, false},
                          {"Crystal", true, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the first row's report would still be counted in the later rows, which
        // expect none.
        reported.clear();
        CrystalScrt& crystal = Crystal(c.name);
        crystal.SetVisible(c.visible);
        if (c.darkened) crystal.SetVisibleDarkened(true);
        crystal.SetMouseDown();
        EXPECT_EQ(crystal.isDone(), c.expectTaken);
        EXPECT_EQ(reported.size(), c.expectTaken ? 1u : 0u);
        // A done crystal ignores further taps.
        crystal.SetMouseDown();
        EXPECT_EQ(reported.size(), c.expectTaken ? 1u : 0u);
    }
}

TEST_F(CrystalScrtTest, SetDoneReportsTheCrystalsScore)
{
    CrystalScrt& crystal = Crystal("pr_almaz");
    crystal.SetVisible(true);
    crystal.SetDone(5);
    ASSERT_EQ(reported.size(), 1u);
    // The event carries the 10 from SetCrystalScore, not the 5 passed to SetDone.
    EXPECT_EQ(reported[0], std::make_pair(10, 3));
    // Without the default effect a seek point stays tappable.
    CrystalScrt& seek = Crystal("pr_almaz");
    seek.isDefEffectOnClick = false;
    seek.SetVisible(true);
    seek.SetDone();
    seek.SetDone();
    EXPECT_FALSE(seek.isDone());
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(CrystalScrtTest, ATakenCrystalAddsItsItemScoreToTheDiamonds)
{
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    ASSERT_NE(diamonds, nullptr);
    const float before = diamonds->ActualScore();
    CrystalScrt& given = Crystal("pr_almaz");
    given.SetVisible(true);
    given.SetDone(5);
    CrystalScrt& own = Crystal("pausealmaz");
    own.SetVisible(true);
    own.SetDone();
    Run(1.0);
    // Here the argument counts: 5 for the first crystal, and the own 10 for the second, whose
    // SetDone has none.
    EXPECT_FLOAT_EQ(diamonds->ActualScore(), before + 5 + 10);
    DiamondScorePanel::DestroyInstance();
}

TEST_F(CrystalScrtTest, AnUntakenBlinkingCrystalVanishesAndPausingHoldsIt)
{
    CrystalScrt& crystal = Crystal("pausealmaz");
    crystal.blinking_delay = 1.0f;
    crystal.blinking_time = 2.0f;
    crystal.SetVisible(true);
    Run(1.5);
    crystal.SetPause(true);
    Run(5.0);
    // Five seconds outlast the 3.5 s that suffice below, so a visible crystal shows that the pause
    // stopped the countdown.
    EXPECT_TRUE(crystal.isVisible());
    crystal.SetPause(false);
    // 1 s of unpaused delay, then 4 steps of 0.5 s.
    Run(3.5);
    EXPECT_FALSE(crystal.isVisible());
}

TEST_F(CrystalScrtTest, BlinkingStartsWithTheHiddenHalf)
{
    CrystalScrt& crystal = Crystal("pausealmaz");
    crystal.blinking_delay = 1.0f;
    crystal.blinking_time = 2.0f;
    crystal.SetVisible(true);
    const PelSprite& sprite = *crystal.GetObject().GetComponent<PelSprite>();
    // Two waits of the delay, then steps of 0.5 s: hidden, shown, hidden, shown.
    Run(2.2);
    // Sampled 0.2 s after each change (2.2, 2.7 and 3.2 s), so a frame of rounding cannot flip the
    // result.
    EXPECT_FLOAT_EQ(sprite.Color().a, 0.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(sprite.Color().a, 1.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(sprite.Color().a, 0.0f);
}

} // namespace
} // namespace pelluvia::test
