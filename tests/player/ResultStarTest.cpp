/*
 * Checks how the result star fills, scales and times its moves, then how the reward panel is set
 * up in each style. Both suites are aliases of one fixture, so the panel tests start from the same
 * lesson scene as the star tests. SetFill and ShowPanel begin something that takes time, so a test
 * lets simulated time pass with Run before it reads the outcome. The style flags and the colour
 * theme are shared state and are set before the widget that depends on them is created.
 */
#include "tests/player/RewardFixture.h"

#include "app/ColorUtils.h"
#include "player/ResultStar.h"
#include "ui/text/IPelText.h"

#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pelluvia::test
{
namespace
{

using ResultStarTest = RewardTest;

TEST_F(ResultStarTest, AFullStarWithoutPointsShowsNoNumber)
{
    ResultStar* star = ResultStar::Create(&lessonScene->GetObject(), 1.0f, 0);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetObject().Name(), "ResultStar");
    ASSERT_NE(star->BorderStar(), nullptr);
    ASSERT_NE(star->GrayStar(), nullptr);
    ASSERT_NE(star->GoldStar(), nullptr);
    EXPECT_FLOAT_EQ(star->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(star->FillHeight(), 270.0f - ResultStar::BorderWidth())
        << "a border-wide gap stays at the top";
    ASSERT_NE(star->PointsText(), nullptr);
    // Zero points switch the number's object off, but the text still exists, so SetScore can
    // switch it on later.
    EXPECT_FALSE(star->PointsText()->Object().ActiveSelf());
    star->SetScore(5);
    EXPECT_TRUE(star->PointsText()->Object().ActiveSelf());
    EXPECT_EQ(engine::Utf::ToUtf8(star->PointsText()->Text()), "5");
}

// The dark number sits where the gray and the gold bodies, the fill line and the flying stars
// meet; it stands on an outline of the rim's pale colour in either navigation style's theme.
TEST_F(ResultStarTest, ThePointsNumberStandsOnAPaleOutlineInEveryTheme)
{
    // IsNewNavi is static and outlives the test, so its value is kept here and put back, theme
    // included, after the loop.
    const bool wasNew = PelluviaController::IsNewNavi;
    for (const bool isNew : {true, false})
    {
        SCOPED_TRACE(isNew ? "new navigation" : "old navigation");
        PelluviaController::IsNewNavi = isNew;
        // Updated after the flag changes and before the star is created, so that the star and the
        // expected colour come from the same theme.
        ColorUtils::UpdateColorTheme();
        ResultStar* star = ResultStar::Create(nullptr, 0.5f, 7);
        ASSERT_NE(star, nullptr);
        ASSERT_NE(star->PointsText(), nullptr);
        const auto* text = star->PointsText()->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->settings.outline.enabled);
        EXPECT_EQ(text->settings.outline.color, ColorUtils::Theme(PelluviaColors::ResultStarBorder));
        EXPECT_GE(ColorUtils::ContrastRatio(star->PointsText()->Color(), text->settings.outline.color), 4.5f);
        // The outline is wide enough to read the number by: at least 2 units and a twelfth of its em.
        const float rim = std::min(std::abs(text->settings.outline.distance.x),
                                   std::abs(text->settings.outline.distance.y));
        // At font size 60 the twelfth is 5 and decides; at 24 or less the floor of 2 does.
        EXPECT_GE(rim, std::max(2.0f, text->settings.fontSize / 12.0f));
    }
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

TEST_F(ResultStarTest, FillClampsAndAnEmptyStarKeepsABorderStrip)
{
    ResultStar* star = ResultStar::Create(nullptr, -0.5f, 0);
    EXPECT_FLOAT_EQ(star->Fill(), 0.0f);
    EXPECT_FLOAT_EQ(star->FillHeight(), ResultStar::BorderWidth());
    star->SetFill(3.0f);
    // The clamped value is reached by a move: even the full 270 units at 150 a second would take
    // 1.8 s, well within these 3 s.
    Run(3.0);
    EXPECT_FLOAT_EQ(star->Fill(), 1.0f);
}

TEST_F(ResultStarTest, SizeScalesTheStarSquare)
{
    ResultStar* star = ResultStar::Create(nullptr, 1.0f, 2);
    // The 40 has no effect: both axes scale by 100 / 270, about 0.37, so the star stays square.
    star->SetSize({100.0f, 40.0f});
    EXPECT_FLOAT_EQ(star->GetObject().LocalScale().x, 100.0f / 270.0f);
    EXPECT_FLOAT_EQ(star->GetObject().LocalScale().y, 100.0f / 270.0f);
    EXPECT_FLOAT_EQ(star->Size().y, 100.0f);
}

TEST_F(ResultStarTest, AFillMovesAtOneHundredFiftyUnitsASecondRisingOrFalling)
{
    struct Row
    {
        float from;
        float to;
    };
    const Row rows[] = {{0.2f, 0.8f}, {0.8f, 0.2f}, {1.0f, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
        ResultStar* star = ResultStar::Create(nullptr, row.from, 0);
        const float h = star->Size().y;
        // The bottom strip and the top gap are never travelled, hence the two borders taken off.
        // From 0.2 to 0.8 is 0.6 of the rest, so less than 0.6 * 270 / 150 = 1.08 s.
        const float expected = std::fabs(row.to - row.from) * (h - 2.0f * ResultStar::BorderWidth()) / 150.0f;
        EXPECT_NEAR(star->FillDuration(row.from, row.to), expected, 1e-4f);
        // A falling fill has a negative difference, which must not turn into a negative duration.
        EXPECT_GT(star->FillDuration(row.from, row.to), 0.0f);
        star->SetFill(row.to);
        EXPECT_TRUE(star->IsFilling());
        Run(0.5 * expected);
        // Half way through it is still on its way, rising or falling.
        const float lo = std::min(row.from, row.to);
        const float hi = std::max(row.from, row.to);
        EXPECT_GT(star->Fill(), lo + 0.05f);
        EXPECT_LT(star->Fill(), hi - 0.05f);
        // The extra 0.1 s lets the last frame of the move land before the end value is read.
        Run(0.5 * expected + 0.1);
        EXPECT_NEAR(star->Fill(), row.to, 1e-4f);
        EXPECT_FALSE(star->IsFilling());
    }
}

TEST_F(ResultStarTest, DestroyingTheStarStopsItsFill)
{
    ResultStar* star = ResultStar::Create(nullptr, 0.0f, 0);
    star->SetFill(1.0f);
    driver.world.Destroy(star->GetObject());
    // Runs past the longest possible fill, so a fill step that still reached for the destroyed
    // star would get its chance to run here.
    Run(3.0);
    SUCCEED();
}

// The reward panel of the old style.
using RewardPanelTest = RewardTest;

TEST_F(RewardPanelTest, DefaultsDimInTheOldStyleAndStayClearInTheNew)
{
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        Style(isNew);
        RewardPanel* panel = RewardPanel::Instance();
        panel->CreatePanelObj(&lessonScene->GetObject(), true, {0.0f, 0.0f}, true, false,
                              {0.0f, 0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(panel->Size().x, 1280.0f + 9.0f);
        EXPECT_FLOAT_EQ(panel->Size().y, 0.45f * 720.0f);
        // The arguments are the same in both passes, so the overlay follows from the style alone.
        EXPECT_EQ(panel->isOverlay, !isNew);
        EXPECT_GT(panel->GetObject().LocalPosition().y, 360.0f) << "parked above the top edge";
        EXPECT_NE(panel->RewardObj(), nullptr);
        EXPECT_NE(panel->RewardSpriteScript(), nullptr);
        RewardPanel::DestroyInstance();
        // Gives the destruction time to finish before the next pass asks for a new instance.
        driver.Steps(2, frame);
    }
}

TEST_F(RewardPanelTest, OnlyScoreStarsPreparesNoCharacterAndPlaysNothing)
{
    Style(false);
    RewardPanel* panel = RewardPanel::Instance();
    // Unlike the test above, the second and fourth arguments are off and the fifth is on; this
    // leaves the panel without a reward object or keys.
    panel->CreatePanelObj(&lessonScene->GetObject(), false, {0.0f, 0.0f}, false, true,
                          {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(panel->RewardObj(), nullptr);
    EXPECT_TRUE(panel->Keys().empty());
    panel->ShowPanel(0.5f);
    Run(2.0);
    EXPECT_EQ(panel->PlayedCount(), 0);
}

TEST_F(RewardPanelTest, ASecondPanelDestroysItself)
{
    RewardPanel* first = RewardPanel::Instance();
    engine::Object& extra = driver.world.CreateObject("RewardPanel");
    extra.AddComponent<RewardPanel>();
    // The duplicate is marked as soon as AddComponent returns, before any step has run.
    EXPECT_TRUE(extra.IsBeingDestroyed());
    driver.Steps(1, frame);
    EXPECT_EQ(RewardPanel::Instance(), first);
}

} // namespace
} // namespace pelluvia::test
