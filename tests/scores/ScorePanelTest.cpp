#include "tests/scores/ScoresFixture.h"
#include "tests/support/app/TestScreen.h"

#include "app/ColorUtils.h"
#include "app/ProgressIndicator.h"
#include "content/Lesson.h"
#include "scores/AchievementsHandler.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "scores/TopBarHelper.h"
#include "shell/AppTemplates.h"
#include "tasks/toolkit/ToolkitWiring.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Templates.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
        ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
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
    // The toolkit builds the counters' icons from then on, as at start-up.
    void Wire() { ToolkitWiring::Connect(driver.world.CreateObject("Wiring")); }
    // The width of the icons' "canvas" box in skeleton units (scripts/art/characters.py).
    static constexpr float canvasWidth = 40.0f;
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

// A counting frame only widens while the number rises and only narrows while it falls, so it
// never flutters on the way; at the end it fits the number.
TEST_F(ScorePanelTest, TheFrameWidensOnlyWhileRisingAndNarrowsOnlyWhileFalling)
{
    StarScorePanel& stars = Stars();
    stars.SetBarShownPosition(360.0f);
    stars.SetScoreText(5, false);
    const float narrow = stars.FrameWidth();
    for (const int target : {1000, 5})
    {
        SCOPED_TRACE(target);
        const float before = stars.FrameWidth();
        stars.SetScoreText(target, true);
        float previous = before;
        for (int frame = 0; frame < 600 && stars.ScoreShownInScorePanel() != static_cast<float>(target);
             ++frame)
        {
            driver.Step(1.0 / 60.0);
            if (target > 5)
                EXPECT_GE(stars.FrameWidth(), previous);
            else
                EXPECT_LE(stars.FrameWidth(), previous);
            previous = stars.FrameWidth();
        }
        if (target > 5)
            EXPECT_GT(stars.FrameWidth(), narrow) << "widened for four digits";
        else
            EXPECT_LT(stars.FrameWidth(), before) << "narrowed for one digit";
    }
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

// The classic diamonds counter's treble clef is bright only from 200 diamonds on, and only once
// the music scene is on the device.
TEST_F(ScorePanelTest, TheTrebleClefLightsUpFromTwoHundredDiamondsWithTheMusicScene)
{
    struct Case
    {
        const char* what;
        bool musicScene;
        int diamonds;
        float shade;
    };
    const Case cases[] = {
        {"exactly 200 with the scene", true, 200, 1.0f},
        {"one short of 200", true, 199, 0.3f},
        {"many, but no scene", false, 5000, 0.3f},
    };
    auto music = std::make_shared<Lesson>();
    music->isSynthetic = true;
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    engine::Object* clef = diamonds.GetObject().FindChild("TrebleClef");
    ASSERT_NE(clef, nullptr);
    const auto* sprite = clef->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.musicScene)
            Lesson::catalogue.systemScene2LessonsMap[SystemLesson::MusicScene] = music;
        else
            Lesson::catalogue.systemScene2LessonsMap.erase(SystemLesson::MusicScene);
        diamonds.SetScoreText(c.diamonds, false);
        const engine::Color color = sprite->GetColor();
        EXPECT_FLOAT_EQ(color.r, c.shade);
        EXPECT_FLOAT_EQ(color.a, c.shade);
    }
}

// The older look's diamond counter: its treble clef stands a padding clear of the number, so it
// reads as an icon rather than a cut last character, and clear of the frame's rounded right end;
// the counters keep a padding from the window's sides, which their white frames hardly show on a
// pale picture.
TEST_F(ScorePanelTest, TheTrebleClefStandsClearOfTheNumberAndTheCountersClearOfTheWindowsSides)
{
    const float p = PelluviaController::padding;
    const float halfWidth = PelluviaController::ScreenWidth / 2.0f;
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    StarScorePanel& stars = Stars();
    engine::Object* clef = diamonds.GetObject().FindChild("TrebleClef");
    engine::Object* textObject = diamonds.GetObject().FindChild("Text");
    ASSERT_NE(clef, nullptr);
    ASSERT_NE(textObject, nullptr);
    const IPelText* text = textObject->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    for (const int score : {0, 275, 12345})
    {
        SCOPED_TRACE(score);
        diamonds.SetScoreText(score, false);
        stars.SetScoreText(score, false);
        const float numberRight = textObject->LocalPosition().x + text->TextContainerSize().x / 2.0f;
        const float clefLeft = clef->LocalPosition().x - 1.14f * p / 2.0f;
        EXPECT_GE(clefLeft - numberRight, p - 1e-3f);
        // Its top and bottom stay out of the frame's rounded corners: a padding and a half from
        // the frame's right end.
        const float clefRight = clef->LocalPosition().x + 1.14f * p / 2.0f;
        EXPECT_LE(clefRight, diamonds.Size().x / 2.0f - 1.5f * p + 1e-3f);
        EXPECT_LE(diamonds.RightSidePosX(), halfWidth - p + 1e-3f);
        EXPECT_GE(stars.LeftSidePosX(), p - halfWidth - 1e-3f);
    }
}

// On a pale title or picture the older look's white frames keep an edge: a rim that shows on
// white stands round each frame, as wide as it on every side as the number grows.
TEST_F(ScorePanelTest, TheOlderLooksFramesHaveARimThatShowsOnWhite)
{
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    StarScorePanel& stars = Stars();
    for (const int score : {0, 12345})
    {
        SCOPED_TRACE(score);
        diamonds.SetScoreText(score, false);
        stars.SetScoreText(score, false);
        for (ScorePanel* panel : {static_cast<ScorePanel*>(&diamonds), static_cast<ScorePanel*>(&stars)})
        {
            const engine::Object* rim = panel->GetObject().FindChild("FrameRim");
            ASSERT_NE(rim, nullptr);
            const auto* sprite = rim->GetComponent<engine::SlicedSprite>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the frame";
            const engine::Vec2 beyond = (sprite->Size() - panel->Size()) / 2.0f;
            EXPECT_GE(std::min(beyond.x, beyond.y), 0.25f * PelluviaController::padding);
            EXPECT_GE(ColorUtils::ContrastRatio(sprite->color, ColorUtils::white), 1.5f);
        }
    }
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

// Another language gets its row from its first star on.
TEST_F(ScorePanelTest, AnotherLanguageGetsItsRowFromOneStar)
{
    StarScorePanel& stars = Stars();
    for (const int ru : {0, 1})
    {
        SCOPED_TRACE(ru);
        Scores::LangScores("ru").SetCurrentLangTotalScore(ru);
        stars.SwitchScoreLangPanel(false, false);
        EXPECT_EQ(stars.LangRow("ru") != nullptr, ru > 0);
        stars.SwitchScoreLangPanel(true, false);
        driver.Steps(30);
    }
}

// The panel slides down by its height to open; a new stars total refreshes it and puts it back
// closed at once.
TEST_F(ScorePanelTest, TheLanguagePanelOpensDownwardsAndANewTotalClosesIt)
{
    StarScorePanel& stars = Stars();
    stars.SetScoreText(0, false);
    stars.SwitchScoreLangPanel(false, false);
    engine::Object* row = stars.LangRow("en");
    ASSERT_NE(row, nullptr);
    const float closedY = row->Position().y;
    ASSERT_GT(stars.HiddenPosY(), 0.0f);
    driver.Steps(30);
    ASSERT_TRUE(stars.IsShownScLgPanel());
    EXPECT_NEAR(row->Position().y, closedY - stars.HiddenPosY(), 1e-3f);
    stars.SetScoreText(7, false);
    EXPECT_FALSE(stars.IsShownScLgPanel());
    EXPECT_NEAR(row->Position().y, closedY, 1e-3f);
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

// A language row's flag stays in the row's half left of its number and inside the panel, on a
// narrow counter of a tall window too, where a flag at its own 3:2 reached past the panel's edge
// and showed as a strip beside the closed counter.
TEST_F(ScorePanelTest, ALanguageRowsFlagStaysInsideThePanel)
{
    const struct Case
    {
        float width, height;
        int score;
    } cases[] = {{1280.0f, 720.0f, 0}, {720.0f, 1280.0f, 0}, {720.0f, 1280.0f, 34}, {720.0f, 1280.0f, 12345}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.score));
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::padding = c.height * 0.5f * 0.025f;
        StarScorePanel::DestroyInstance();
        driver.Step(1.0 / 60.0);
        Scores::currLangScores->SetCurrentLangTotalScore(c.score);
        Scores::LangScores("ru").SetCurrentLangTotalScore(3);
        StarScorePanel& stars = Stars();
        stars.SetScoreText(c.score, false);
        stars.SwitchScoreLangPanel(false, false);
        const float half = 0.5f * stars.FrameWidth();
        for (const char* code : {"en", "ru"})
        {
            SCOPED_TRACE(code);
            engine::Object* row = stars.LangRow(code);
            ASSERT_NE(row, nullptr);
            const engine::Object* flag = row->FindChild("flag");
            ASSERT_NE(flag, nullptr);
            const PelSprite* sprite = flag->GetComponent<PelSprite>();
            ASSERT_NE(sprite, nullptr);
            const float x = flag->LocalPosition().x;
            EXPECT_GE(x - 0.5f * sprite->Size().x, -half);
            EXPECT_LE(x + 0.5f * sprite->Size().x, 0.0f) << "left of the number";
            EXPECT_NEAR(sprite->Size().x / sprite->Size().y, 1.5f, 1e-3f) << "in its own proportion";
        }
        stars.SwitchScoreLangPanel(true, false);
        driver.Steps(30);
    }
}

TEST_F(ScorePanelTest, TheIconIsBuiltOnceAtTheFirstRefreshThatCanHaveIt)
{
    StarScorePanel& stars = Stars();
    EXPECT_EQ(stars.ScoreAnimation(), nullptr) << "nobody builds skeletons yet";
    EXPECT_FLOAT_EQ(stars.AminSprWidth(), 3.0f * PelluviaController::padding) << "the room stays kept";

    Wire();
    stars.SetScoreText(7, false);
    engine::SkeletonAnimation* icon = stars.ScoreAnimation();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetObject().Parent(), &stars.GetObject());
    EXPECT_EQ(icon->GetObject().Name(), "star_score");

    stars.SetBarShownPosition(360.0f);
    stars.SetScoreText(40, true);
    driver.Steps(120);
    stars.SetScoreText(41, false);
    EXPECT_EQ(stars.ScoreAnimation(), icon);
    EXPECT_EQ(stars.GetObject().GetComponentsInChildren<engine::SkeletonAnimation>(true).size(), 1u);
    EXPECT_FALSE(log.Mentions("No spine file!"));
}

// Each style asks for its own skeletons and shows them at its own scale; the room kept for the
// icon is its canvas as shown.
TEST_F(ScorePanelTest, EachStyleShowsItsOwnIconsAtItsScale)
{
    struct Case
    {
        bool topBar;
        const char* folder;
        float scale;
    };
    engine::Object& recorder = driver.world.CreateObject("Recorder");
    std::vector<std::string> asked;
    ScorePanel::skeletonWanted.Subscribe(recorder, [&](std::string_view path, engine::Object&)
                                         { asked.emplace_back(path); });
    Wire();
    // 24 of the canvas's 40 units in either style.
    for (const Case c : {Case{false, "Spine/scores/", 0.6f}, Case{true, "Spine/scores_newNavi/", 0.6f}})
    {
        SCOPED_TRACE(c.folder);
        StarScorePanel::DestroyInstance();
        DiamondScorePanel::DestroyInstance();
        ScorePanel::isTopBar = c.topBar;
        asked.clear();
        std::vector<ScorePanel*> panels{StarScorePanel::Instance(), DiamondScorePanel::Instance()};
        EXPECT_EQ(asked, (std::vector<std::string>{std::string(c.folder) + "star_score",
                                                   std::string(c.folder) + "diamond_score"}));
        for (ScorePanel* panel : panels)
        {
            SCOPED_TRACE(panel->GetObject().Name());
            engine::SkeletonAnimation* icon = panel->ScoreAnimation();
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(panel->GetObject().GetComponentsInChildren<engine::SkeletonAnimation>(true).size(), 1u);
            EXPECT_FLOAT_EQ(icon->GetObject().LocalScale().x, c.scale);
            EXPECT_FLOAT_EQ(icon->GetObject().LocalScale().y, c.scale);
            EXPECT_NEAR(panel->AminSprWidth(), canvasWidth * c.scale, 1e-3f);
        }
    }
}

// From left to right: padding, icon, half a padding, number, (the treble clef), padding.
TEST_F(ScorePanelTest, TheIconStandsLeftOfTheNumberHalfAPaddingApart)
{
    Wire();
    const float p = PelluviaController::padding;
    std::vector<ScorePanel*> panels{&Stars(), DiamondScorePanel::Instance()};
    for (ScorePanel* panel : panels)
        for (const int score : {3, 12345})
        {
            SCOPED_TRACE(panel->GetObject().Name() + " " + std::to_string(score));
            panel->SetScoreText(score, false);
            engine::SkeletonAnimation* icon = panel->ScoreAnimation();
            ASSERT_NE(icon, nullptr);
            const float w = panel->FrameWidth();
            const float amin = panel->AminSprWidth();
            const engine::Vec3 at = icon->GetObject().LocalPosition();
            EXPECT_FLOAT_EQ(at.x, p - w / 2.0f + amin / 2.0f);
            EXPECT_FLOAT_EQ(at.y, 0.0f);
            EXPECT_FLOAT_EQ(at.z, -1.0f);
            engine::Object* textObject = panel->GetObject().FindChild("Text");
            ASSERT_NE(textObject, nullptr);
            const IPelText* text = textObject->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            const float textLeft = textObject->LocalPosition().x - text->TextContainerSize().x / 2.0f;
            EXPECT_NEAR(textLeft - (at.x + amin / 2.0f), 0.5f * p, 1e-3f);
            // The drawn box agrees with the room kept for it.
            const engine::Object* canvas = icon->GetObject().FindChild("canvas");
            ASSERT_NE(canvas, nullptr);
            const auto* area = canvas->GetComponent<engine::PolygonCollider2D>();
            ASSERT_NE(area, nullptr);
            const engine::Bounds box = area->Bounds();
            const float left = panel->GetObject().Position().x - w / 2.0f;
            EXPECT_NEAR(box.center.x - box.size.x / 2.0f, left + p, 1e-2f);
        }
}

TEST_F(ScorePanelTest, The1ScoreLoopPlaysWhileTheNumberCountsAndStopsAtTheTarget)
{
    Wire();
    StarScorePanel& stars = Stars();
    stars.SetBarShownPosition(360.0f);
    stars.SetScoreText(0, false);
    driver.Steps(2);
    engine::SkeletonAnimation* icon = stars.ScoreAnimation();
    ASSERT_NE(icon, nullptr);
    engine::AnimationState& state = *icon->GetState();
    EXPECT_EQ(state.GetCurrent(0), nullptr) << "at rest";

    stars.SetScoreText(200, true);
    driver.Step(1.0 / 60.0);
    const auto entry = state.GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetAnimation().name, "1_score");
    EXPECT_TRUE(entry->loop);
    int frames = 0;
    while (stars.ScoreShownInScorePanel() != 200.0f && frames++ < 600)
    {
        ASSERT_EQ(state.GetCurrent(0), entry)
            << "one loop, not restarted, at " << stars.ScoreShownInScorePanel();
        driver.Step(1.0 / 60.0);
    }
    EXPECT_GT(entry->trackTime, 2.0f * entry->animationEnd) << "it went round while counting";

    driver.Step(1.0 / 60.0);
    EXPECT_EQ(state.GetCurrent(0), nullptr) << "stopped at the target";
    driver.Step(1.0 / 60.0);
    const engine::Skeleton& skeleton = *icon->GetSkeleton();
    const int bone = skeleton.FindBone("icon");
    ASSERT_GE(bone, 0);
    EXPECT_FLOAT_EQ(skeleton.bones[static_cast<std::size_t>(bone)].scaleX, 1.0f) << "back in its setup pose";

    // A counter that is never shown counts without its animation.
    stars.SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
    stars.SetScoreText(300, true);
    driver.Steps(3);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

// The top bar of the new navigation style as the home screen shows it: both counters placed,
// the bar at its shown place.
class TopBarTest : public ScorePanelTest
{
protected:
    void SetUp() override
    {
        ScorePanelTest::SetUp();
        Wire();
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
        engine::SkeletonAnimation* icon = panel->ScoreAnimation();
        ASSERT_NE(icon, nullptr);
        const engine::Object* canvas = icon->GetObject().FindChild("canvas");
        ASSERT_NE(canvas, nullptr);
        const auto* area = canvas->GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(area, nullptr);
        const engine::Bounds box = area->Bounds();
        EXPECT_LE(box.center.y + box.size.y / 2.0f, h / 2.0f) << "the icon is cut by the screen edge";
        // A small label's least size: 11 px on a 640x360 phone.
        EXPECT_GE(box.size.y, 22.0f) << "the icon is too small to read";
    }
}

// In a task that lowers the bar's background and hides the bar fully, no band of the bar stays
// on the screen; when the bar comes down, for the reward (navigation mode) or for a new score,
// its counters stand on the bar's own background, not above an empty band of it.
TEST_F(TopBarTest, TheCountersStandOnTheBarsBackgroundWheneverTheBarIsDown)
{
    for (const bool reward : {true, false})
    {
        SCOPED_TRACE(reward ? "reward" : "new score");
        for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
            panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
        stars->SetFullHiddenMode(true);
        stars->SetBgFill(false);
        diamonds->HidePanel();
        stars->ForceHidePanel();
        driver.Steps(5);
        const engine::Object* bg = ScorePanel::shared.topbarBgObj.Get();
        ASSERT_NE(bg, nullptr);
        EXPECT_GE(bg->Position().y, PelluviaController::ScreenHeight / 2.0f)
            << "fully hidden, none of it shows";
        if (reward)
            stars->ShowPanel(true);
        else
            stars->UpdateScore();
        driver.Steps(30);
        // The background grows upwards from its y, one bar high.
        const float bottom = bg->Position().y;
        const float top = bottom + ScorePanel::shared.topbarHeight;
        for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        {
            SCOPED_TRACE(panel->GetObject().Name());
            const float y = panel->GetObject().Position().y;
            EXPECT_GT(y - panel->Size().y / 2.0f, bottom);
            EXPECT_LT(y, top);
        }
    }
}

// The page passes under the bar: a soft shadow hangs from the background's lower edge, darkest
// there and clear at its foot, wherever the bar is down or rests half hidden; a bar hidden
// fully leaves no shadow on the screen.
TEST_F(TopBarTest, TheBarCastsASoftShadowBelowItsEdgeUnlessHiddenFully)
{
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    ASSERT_NE(bar, nullptr);
    const engine::Object* shadow = bar->FindChild("BarShadow");
    ASSERT_NE(shadow, nullptr);
    const auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture && renderer->mesh);
    const engine::Texture& texture = *renderer->material->mainTexture;
    const int middle = texture.Width() / 2;
    EXPECT_GT(texture.GetPixel(middle, texture.Height() - 1).a, 0.15f) << "dark at the bar's edge";
    EXPECT_LT(texture.GetPixel(middle, 0).a, 0.01f) << "clear at its foot";
    EXPECT_LT(texture.GetPixel(0, texture.Height() - 1).a, 0.1f) << "fading out towards its ends";

    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    for (const bool fully : {false, true})
    {
        SCOPED_TRACE(fully ? "hidden fully" : "half hidden");
        stars->SetFullHiddenMode(fully);
        diamonds->HidePanel();
        stars->ForceHidePanel();
        driver.Steps(5);
        EXPECT_EQ(shadow->ActiveInHierarchy(), !fully);
        stars->UpdateScore();
        driver.Steps(30);
        ASSERT_GE(ScorePanel::shared.topbarVisiblePosY, 1.0f);
        EXPECT_TRUE(shadow->ActiveInHierarchy()) << "the bar is down";
        const engine::Object* bg = ScorePanel::shared.topbarBgObj.Get();
        ASSERT_NE(bg, nullptr);
        const engine::Aabb& box = renderer->mesh->GetBounds();
        EXPECT_NEAR(shadow->Position().y + box.max.y, bg->Position().y, 0.01f)
            << "hanging from the background's lower edge";
        EXPECT_GT(box.max.y - box.min.y, PelluviaController::padding / 2.0f);
    }
}

// Resting half hidden, only the bar's lower strip is on the screen: the counters in its upper
// half do not show as slivers cut by the window's top edge, and come back with the bar.
TEST_F(TopBarTest, TheCountersStayOutOfTheHalfHiddenBarsStrip)
{
    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    const auto numbersShown = [this]
    {
        const engine::Object* starText = stars->GetObject().FindChild("Text");
        const engine::Object* diamondText = diamonds->GetObject().FindChild("Text");
        EXPECT_TRUE(starText && diamondText);
        return starText && diamondText && starText->ActiveInHierarchy() && diamondText->ActiveInHierarchy();
    };
    EXPECT_TRUE(numbersShown()) << "the bar is shown";
    driver.Steps(120);
    stars->SetFullHiddenMode(false);
    stars->ForceHidePanel();
    driver.Steps(5);
    ASSERT_FLOAT_EQ(ScorePanel::shared.topbarObj->LocalPosition().y, ScorePanel::shared.yHalfHiddenPosition);
    EXPECT_FALSE(numbersShown()) << "resting half hidden";

    diamonds->AddAdditionalScore(3);
    driver.Steps(3);
    EXPECT_TRUE(numbersShown()) << "sliding down";
    driver.Steps(400);
    ASSERT_FLOAT_EQ(ScorePanel::shared.topbarObj->LocalPosition().y, ScorePanel::shared.yHalfHiddenPosition);
    EXPECT_FALSE(numbersShown()) << "back at rest";

    stars->SetFullHiddenMode(true);
    EXPECT_TRUE(numbersShown()) << "a bar hidden fully takes its counters out with it";
}

// A hidden bar leaves at the next frame, without waiting out the idle time first.
TEST_F(TopBarTest, HidingTheBarStartsAtTheNextFrame)
{
    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    ASSERT_NE(bar, nullptr);
    const float shownY = bar->LocalPosition().y;
    EXPECT_FLOAT_EQ(shownY, ScorePanel::shared.yShownPosition);
    diamonds->HidePanel();
    stars->HidePanel();
    driver.Step(1.0 / 60.0);
    EXPECT_GT(bar->LocalPosition().y, shownY) << "on its way up";
    driver.Steps(60);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, ScorePanel::shared.currentHiddenPosY);
}

// After a new score the bar comes down over the screen only until the counters have been idle
// a while: passing, while down as while sliding. Resting hidden, or held down by the reward or
// the home screen, it stays where it is.
TEST_F(TopBarTest, ANewScoreSendsTheBarPassingAndAHeldOrHiddenBarIsNot)
{
    EXPECT_FALSE(ScorePanel::TopBarPassing()) << "the home screen's bar, always shown";
    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    // Both counters idle, as when a task starts long after the last new score.
    driver.Steps(120);
    stars->SetFullHiddenMode(false);
    stars->ForceHidePanel();
    driver.Steps(5);
    EXPECT_FALSE(ScorePanel::TopBarPassing()) << "resting half hidden";

    diamonds->AddAdditionalScore(3);
    driver.Steps(3);
    EXPECT_TRUE(ScorePanel::TopBarPassing()) << "sliding down";
    driver.Steps(40);
    ASSERT_GE(ScorePanel::shared.topbarVisiblePosY, 1.0f);
    EXPECT_TRUE(ScorePanel::TopBarPassing()) << "down, to leave when idle";
    driver.Steps(300);
    EXPECT_FLOAT_EQ(ScorePanel::shared.topbarObj->LocalPosition().y, ScorePanel::shared.yHalfHiddenPosition);
    EXPECT_FALSE(ScorePanel::TopBarPassing()) << "back at rest";

    stars->ShowPanel(true);
    driver.Steps(3);
    EXPECT_TRUE(ScorePanel::TopBarPassing()) << "sliding down for the reward";
    driver.Steps(300);
    EXPECT_FALSE(ScorePanel::TopBarPassing()) << "held down for the reward";
}

// A press on the resting bar sends it away when it is shown and brings it back to stay when it
// rests half hidden; a press while it slides between the two changes nothing.
TEST_F(TopBarTest, APressOnTheRestingBarTurnsItAndOneWhileItSlidesIsIgnored)
{
    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
        panel->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    stars->SetFullHiddenMode(false);
    stars->UpdateScore();
    // Both counters idle, and the bar still down before its idle time runs out.
    driver.Steps(80);
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    ASSERT_NE(bar, nullptr);
    auto* helper = bar->GetComponent<TopBarHelper>();
    ASSERT_NE(helper, nullptr);
    const float shownY = ScorePanel::shared.yShownPosition;
    const float halfHiddenY = ScorePanel::shared.yHalfHiddenPosition;
    ASSERT_FLOAT_EQ(bar->LocalPosition().y, shownY);

    helper->OnMouseDown();
    driver.Step(1.0 / 60.0);
    EXPECT_GT(bar->LocalPosition().y, shownY) << "sent away at once";
    helper->OnMouseDown();
    driver.Steps(90);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, halfHiddenY) << "the press during the slide turned it back";

    helper->OnMouseDown();
    driver.Steps(90);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, shownY) << "brought down";
    driver.Steps(300);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, shownY) << "it stays once brought down by a press";
}

// In a lesson the bar's background is lowered and the numbers stand on the task's picture:
// each reads on its own light shadow, cast downwards so that it stays inside the window.
TEST_F(TopBarTest, TheNumbersReadOnAShadowCastDownwards)
{
    for (ScorePanel* panel : {static_cast<ScorePanel*>(stars), static_cast<ScorePanel*>(diamonds)})
    {
        SCOPED_TRACE(panel->GetObject().Name());
        const engine::Object* number = panel->GetObject().FindChild("Text");
        ASSERT_NE(number, nullptr);
        const auto* text = number->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const engine::TextEffect& shadow = text->settings.shadow;
        ASSERT_TRUE(shadow.enabled);
        EXPECT_GE(pelluvia::ColorUtils::ContrastRatio(text->settings.color, shadow.color), 4.5f);
        EXPECT_LE(shadow.distance.y, 0.0f) << "cast upwards, past the window's top edge";
        // Hairline digits of 14 px on a phone read as smudges.
        EXPECT_EQ(text->settings.fontStyle, engine::FontStyle::Bold);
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

// The language panel's mask stands behind the top bar's background at a portrait window's
// padding too: in front of it, it cut a notch of the page's colour out of the bar's corner.
TEST_F(TopBarTest, TheLanguagePanelsMaskLeavesTheBarWholeAtEveryPadding)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.y);
        StarScorePanel::DestroyInstance();
        DiamondScorePanel::DestroyInstance();
        driver.Step();
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        PelluviaController::padding = window.y * 0.5f * 0.025f;
        StarScorePanel* counter = StarScorePanel::Instance();
        DiamondScorePanel::Instance();
        counter->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
        counter->SetBarShownPosition(PelluviaController::ScreenHeight / 2.0f);
        Scores::SetRewardScores(10);
        counter->SetScoreText(5, false);
        driver.Steps(2);
        const engine::Object* maskObj = counter->GetObject().FindChild("ScLgPanelMask");
        const engine::Object* background = ScorePanel::shared.topbarBgObj.Get();
        ASSERT_NE(maskObj, nullptr);
        ASSERT_NE(background, nullptr);
        const auto* mask = maskObj->GetComponent<engine::DepthMask>();
        ASSERT_NE(mask, nullptr);
        const float surfaceZ = maskObj->Position().z - mask->depth;
        EXPECT_LT(background->Position().z, surfaceZ) << "the bar's background is in front of the mask";
        const engine::Object* row = counter->LangRow("Reward");
        ASSERT_NE(row, nullptr);
        EXPECT_GT(row->Position().z, surfaceZ) << "the closed panel's rows stay behind it";
    }
}

} // namespace
} // namespace pelluvia::test
