#include "tests/scores/ScoresFixture.h"

#include "app/ProgressIndicator.h"
#include "scores/AchievementsHandler.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "shell/AppTemplates.h"
#include "ui/PelSprite.h"

#include "engine/render/DepthMask.h"
#include "engine/resources/Templates.h"

#include <cmath>
#include <string>

namespace pelluvia::test
{
namespace
{

using Ids = AchievementsIds;

// The counters headless: no pictures, the counting and showing rules on the fake clock.
class ScorePanelTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::objectsTrf = &driver.world.CreateObject("Objects");
        Scores::InitTotalScores(false, true);
    }

    StarScorePanel& Stars()
    {
        StarScorePanel& stars = *StarScorePanel::Instance();
        stars.SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
        return stars;
    }
    static std::u16string Whole(float value)
    {
        const std::string text = std::to_string(static_cast<long long>(std::trunc(value)));
        return std::u16string(text.begin(), text.end());
    }
};

TEST_F(ScorePanelTest, ACountFromZeroToAThousandEasesInThreeSpeedsAndSnaps)
{
    StarScorePanel& stars = Stars();
    stars.SetBarShownPosition(360.0f);
    stars.SetScoreText(1000, true);

    driver.Step(1.0 / 60.0); // the first frame only starts the clock
    float previous = stars.ScoreShownInScorePanel();
    bool sawSlow = false;
    for (int frame = 0; frame < 600 && stars.ScoreShownInScorePanel() != 1000.0f; ++frame)
    {
        driver.Step(1.0 / 60.0);
        const float shown = stars.ScoreShownInScorePanel();
        const float gapBefore = 1000.0f - previous;
        const float step = shown - previous;
        if (shown != 1000.0f && gapBefore > 0.63f && gapBefore <= 20.0f)
        {
            EXPECT_NEAR(step, gapBefore * (1.0f / 60.0f) * 0.7f * 3.0f, 1e-3f);
            sawSlow = true;
        }
        else if (shown != 1000.0f)
        {
            EXPECT_NEAR(step, gapBefore * (1.0f / 60.0f) * 0.7f * 7.0f, 1e-2f) << gapBefore;
        }
        EXPECT_EQ(stars.ShownText(), Whole(shown));
        previous = shown;
    }
    EXPECT_TRUE(sawSlow);
    EXPECT_EQ(stars.ScoreShownInScorePanel(), 1000.0f);
    EXPECT_EQ(stars.ShownText(), u"1000");
}

TEST_F(ScorePanelTest, WithoutAnimationTheNumberJumps)
{
    StarScorePanel& stars = Stars();
    stars.SetScoreText(250, false);
    EXPECT_EQ(stars.ScoreShownInScorePanel(), 250.0f);
    EXPECT_EQ(stars.ShownText(), u"250");
    stars.SetScoreText(-5, false);
    EXPECT_EQ(stars.ShownText(), u"0");
}

TEST_F(ScorePanelTest, NothingCountsBeforeTheCounterIsPlacedOrWhileNeverVisible)
{
    StarScorePanel& stars = Stars();
    stars.SetScoreText(100, true);
    driver.Steps(30);
    EXPECT_EQ(stars.ScoreShownInScorePanel(), 0.0f) << "not placed yet";

    stars.SetBarShownPosition(360.0f);
    stars.SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
    driver.Steps(2);
    const float frozen = stars.ScoreShownInScorePanel();
    driver.Steps(30);
    EXPECT_EQ(stars.ScoreShownInScorePanel(), frozen) << "a counter staying never visible does no work";

    stars.SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
    EXPECT_EQ(stars.ScoreShownInScorePanel(), 100.0f);
}

TEST_F(ScorePanelTest, AClassicCounterSlidesInOnChangeAndOutWhenIdle)
{
    StarScorePanel& stars = Stars();
    stars.SetBarShownPosition(360.0f);
    const float hiddenY = stars.GetObject().LocalPosition().y;
    stars.AddAdditionalScore(5);
    driver.Steps(30);
    const float shownY = stars.GetObject().LocalPosition().y;
    EXPECT_LT(shownY, hiddenY);
    driver.Steps(60 * 4);
    EXPECT_GT(stars.GetObject().LocalPosition().y, shownY) << "slid out again after idling";
}

TEST_F(ScorePanelTest, UpdateScoreBringsTheCounterBackToTheStore)
{
    StarScorePanel& stars = Stars();
    Scores::currLangScores->SetCurrentLangTotalScore(40);
    Scores::SetRewardScores(5);
    stars.AddAdditionalScore(3);
    EXPECT_EQ(stars.ActualScore(), 3.0f);
    stars.UpdateScore();
    EXPECT_EQ(stars.ActualScore(), 45.0f);

    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(12);
    diamonds.UpdateScore();
    EXPECT_EQ(diamonds.ActualScore(), 12.0f);
}

TEST_F(ScorePanelTest, TheCountAchievementsAreAskedForOncePerRun)
{
    PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
    AchievementsHandler& handler = *PelluviaController::achievementHandler;
    StarScorePanel& stars = Stars();
    Scores::currLangScores->SetCurrentLangTotalScore(499);
    stars.AddAdditionalScore(1);
    EXPECT_FALSE(handler.IsUnlocked(Ids::Stars500));
    Scores::currLangScores->SetCurrentLangTotalScore(500);
    stars.AddAdditionalScore(1);
    EXPECT_TRUE(handler.IsUnlocked(Ids::Stars500));
    EXPECT_TRUE(StarScorePanel::state.achievementUnlocked);

    // The diamonds rule reads the counter's target, not the store.
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    diamonds.AddAdditionalScore(2999);
    EXPECT_FALSE(handler.IsUnlocked(Ids::Diamonds3000));
    diamonds.AddAdditionalScore(1);
    EXPECT_TRUE(handler.IsUnlocked(Ids::Diamonds3000));
}

TEST_F(ScorePanelTest, TheStarsPanelHoldsTheRewardAndTheCurrentLanguageEvenAtZero)
{
    StarScorePanel& stars = Stars();
    stars.SetScoreText(0, false);
    EXPECT_EQ(stars.LangRow("Reward"), nullptr) << "no reward points";
    EXPECT_NE(stars.LangRow("en"), nullptr);
    EXPECT_EQ(stars.LangRow("ru"), nullptr);

    Scores::SetRewardScores(10);
    stars.SwitchScoreLangPanel(false, true);
    EXPECT_NE(stars.LangRow("Reward"), nullptr);
    driver.Steps(30);
    EXPECT_TRUE(stars.IsShownScLgPanel());
    driver.Steps(60 * 3);
    EXPECT_FALSE(stars.IsShownScLgPanel()) << "auto-hidden 2.5 s after opening";
}

TEST_F(ScorePanelTest, ALanguageRowShowsItsFlagInTheFlagsOwnProportion)
{
    StarScorePanel& stars = Stars();
    stars.SetScoreText(0, false);
    engine::Object* row = stars.LangRow("en");
    ASSERT_NE(row, nullptr);
    engine::Object* flag = row->FindChild("flag");
    ASSERT_NE(flag, nullptr);
    const PelSprite* sprite = flag->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    const float p = PelluviaController::padding;
    // The packed flags are 192 by 128 pixels.
    EXPECT_FLOAT_EQ(sprite->Size().y, 2.0f * p);
    EXPECT_FLOAT_EQ(sprite->Size().x, 3.0f * p);
}

// The top bar of the new navigation style as the home screen shows it: both counters placed,
// the bar at its shown place.
class TopBarTest : public ScorePanelTest
{
protected:
    void SetUp() override
    {
        ScorePanelTest::SetUp();
        // The lesson progress bar's template.
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        ScorePanel::isTopBar = true;
        stars = StarScorePanel::Instance();
        diamonds = DiamondScorePanel::Instance();
        for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        {
            panel->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
            panel->SetBarShownPosition(PelluviaController::ScreenHeight / 2.0f);
        }
        stars->SetTopBarPosition(false);
        driver.Steps(5);
    }

    StarScorePanel* stars = nullptr;
    DiamondScorePanel* diamonds = nullptr;
};

TEST_F(TopBarTest, TheCountersStandUnderTheScreenEdgeLevelWithTheLessonProgressBar)
{
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    ASSERT_NE(bar, nullptr);
    const float base = ScorePanel::shared.topbarHightBase;
    // The bar's background grows upwards from its y: the band it covers ends at the screen edge.
    const float barY = bar->Position().y;
    EXPECT_FLOAT_EQ(barY, h / 2.0f - base + 0.1f * p);
    ASSERT_TRUE(ScorePanel::shared.lessonProgressInd);
    const float progressY = ScorePanel::shared.lessonProgressInd->GetObject().Position().y;

    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
    {
        SCOPED_TRACE(panel->GetObject().Name());
        const float y = panel->GetObject().Position().y;
        EXPECT_NEAR(y, progressY, 0.1f * p) << "one row with the lesson progress bar";
        EXPECT_GT(y - panel->Size().y / 2.0f, barY) << "inside the bar";
        engine::Object* icon = panel->GetObject().FindChild("scoreIcon");
        ASSERT_NE(icon, nullptr);
        const PelSprite* sprite = icon->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_LE(icon->Position().y + sprite->Size().y / 2.0f, h / 2.0f)
            << "the icon is cut by the screen edge";
    }
}

// The closed language panel waits above the stars counter, where the screen's top edge is
// only a few units away: its mask must hide it there.
TEST_F(TopBarTest, TheClosedLanguagePanelStaysBehindItsMask)
{
    Scores::SetRewardScores(10);
    stars->SetScoreText(5, false);
    engine::Object* panel = stars->GetObject().FindChild("panelBgr");
    engine::Object* maskObj = stars->GetObject().FindChild("ScLgPanelMask");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(maskObj, nullptr);
    const auto* mask = maskObj->GetComponent<engine::DepthMask>();
    ASSERT_NE(mask, nullptr);
    const float surfaceZ = maskObj->Position().z - mask->depth;
    const float maskBottom = maskObj->Position().y;
    for (const char* key : {"Reward", "en"})
    {
        SCOPED_TRACE(key);
        const engine::Object* row = stars->LangRow(key);
        ASSERT_NE(row, nullptr);
        const engine::Vec3 at = row->Position();
        EXPECT_GT(at.z, surfaceZ) << "behind the mask's surface";
        // The row's picture is two padding units high.
        EXPECT_GE(at.y - PelluviaController::padding, maskBottom - 0.01f) << "within the mask's rectangle";
        EXPECT_LE(at.y + PelluviaController::padding, maskBottom + mask->size.y);
    }
    EXPECT_GT(panel->Position().z, surfaceZ);
}

} // namespace
} // namespace pelluvia::test
