#include "tests/scores/ScoresFixture.h"
#include "tests/support/app/PixelShot.h"

#include "app/AppCamera.h"
#include "scores/AchievementsHandler.h"
#include "scores/AchievementsTable.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "settings/AppTextsFormat.h"
#include "settings/Localization.h"
#include "shell/AppTemplates.h"
#include "tasks/toolkit/ToolkitWiring.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/io/Preferences.h"
#include "engine/render/Color32.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"

#include <vector>

namespace pelluvia::test
{
namespace
{

using Ids = AchievementsIds;

// The score screens drawn at the desktop window's size on the app's camera.
class ScoresPixelTest : public ScoresTest
{
protected:
    // Opens a window of width x height pixels, the screen's metrics in scene units as the app
    // has them there.
    bool Open(::test::PixelShot& shot, int width = ::test::PixelShot::designWidth,
              int height = ::test::PixelShot::designHeight)
    {
        if (!shot.Open(width, height)) return false;
        PelluviaController::ScreenHeight = AppCamera::SceneHeight(width, height);
        PelluviaController::ScreenWidth =
            PelluviaController::ScreenHeight * static_cast<float>(width) / static_cast<float>(height);
        PelluviaController::landscape = width > height;
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        PelluviaController::padding = PelluviaController::ScreenHeight * 0.0125f;
        // The depths of the top bar (-600) and of messages (-905) lie behind a camera at -500:
        // the shot looks from where the layers' depths expect it, RayDistance (1010) away.
        shot.Camera().GetObject().SetLocalPosition({0.0f, 0.0f, -1000.0f});
        shot.Camera().farClip = PelluviaController::RayDistance;
        PelluviaController::mainCamera = &shot.Camera();
        PelluviaController::objectsTrf = &driver.world.CreateObject("Objects");
        // The counters' icons are built by the toolkit, as at start-up.
        ToolkitWiring::Connect(driver.world.CreateObject("Wiring"));
        Localization::translations = AppTextsFormat::Tables{
            {"en",
             {{"achevements_header", "Achievements"},
              {"achevements_counter", "5 of 99 unlocked"},
              {"achevements_goodFriend", "Good friend|You shared the app"},
              {"achevements_rookie", "Rookie|Five tasks done"},
              {"achevements_sectionIntro", "Introduction|Every lesson of the introduction"},
              {"achevements_hintUsed", "First hint|You bought a hint"},
              {"achevements_unlocked", "New achievement"},
              {"achevements_pieceOfCake", "Easy start|One task done"},
              {"achievements_received", "Received"}}}};
        return true;
    }
};

TEST_F(ScoresPixelTest, TheAchievementsTable)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    Store().SetFloat("goodFriend", 100.0f);
    Store().SetString("goodFriendUnlockDate", "05/06/2025 10:00:00");
    Store().SetFloat("rookie", 100.0f);
    Store().SetString("rookieUnlockDate", "01/02/2024 09:30:00");
    Store().SetFloat("sectionIntro", 40.0f);
    PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
    AchievementsHandler& handler = *PelluviaController::achievementHandler;

    handler.ShowAchievements();
    shot.Steps(40);

    ASSERT_TRUE(handler.IsShown());
    AchievementsTable& table = *handler.TableScreen();
    EXPECT_EQ(table.UnlockedCount(), 2);
    // Newest unlock first, then the started one, then the table order.
    const auto& list = handler.List();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].Id(), "goodFriend");
    EXPECT_EQ(list[1].Id(), "rookie");
    EXPECT_EQ(list[2].Id(), "sectionIntro");
    engine::Object* close = PelluviaController::objectsTrf->FindDeep("buttonBack");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetComponent<ButtonS_UI>(), nullptr);
    const engine::SpriteRenderer* icon = close->GetComponent<ButtonS_UI>()->IconSprite();
    ASSERT_NE(icon, nullptr) << "the close button shows its icon";
    EXPECT_EQ(icon->SpriteName(), "closeIcon");
    shot.Save("scores-achievements");
}

TEST_F(ScoresPixelTest, TheStarsPerLanguagePanel)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    InstallLanguages({"en", "ru", "de", "fr"}, {"en-us", "ru-ru", "de-de", "fr-fr"});
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "120"));
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("ru", "score-TotalScore.json"), "45"));
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("de", "score-TotalScore.json"), "7"));
    Scores::InitTotalScores(false, true);
    Scores::SetRewardScores(30);

    StarScorePanel& stars = *StarScorePanel::Instance();
    stars.SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
    stars.SetBarShownPosition(PelluviaController::ScreenHeight * 0.5f);
    stars.SetScoreText(Scores::TotalScores(), false);
    stars.SwitchScoreLangPanel(false, false);
    shot.Steps(40);

    EXPECT_TRUE(stars.IsShownScLgPanel());
    EXPECT_NE(stars.LangRow("Reward"), nullptr);
    EXPECT_NE(stars.LangRow("en"), nullptr);
    EXPECT_NE(stars.LangRow("ru"), nullptr);
    EXPECT_NE(stars.LangRow("de"), nullptr);
    EXPECT_EQ(stars.LangRow("fr"), nullptr) << "no stars there";
    EXPECT_EQ(stars.ShownText(), u"202");
    shot.Save("scores-stars-per-language");
}

// The classic counters at the top corners, the diamonds one with its treble clef: icon, number
// and clef side by side in each frame, the icons at rest.
TEST_F(ScoresPixelTest, TheClassicCounters)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    StarScorePanel& stars = *StarScorePanel::Instance();
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    for (ScorePanel* panel : {static_cast<ScorePanel*>(&stars), static_cast<ScorePanel*>(&diamonds)})
    {
        panel->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
        panel->SetBarShownPosition(PelluviaController::ScreenHeight * 0.5f);
    }
    stars.SetScoreText(1250, false);
    diamonds.SetScoreText(47, false);
    shot.Steps(10);
    ASSERT_NE(stars.ScoreAnimation(), nullptr);
    ASSERT_NE(diamonds.ScoreAnimation(), nullptr);
    shot.Save("scores-classic-counters");
}

// The new navigation's top bar with both counters, as the home screen shows it: the screen's
// top rows look the same with and without the counters, so no icon or number is cut by the
// screen edge.
TEST_F(ScoresPixelTest, TheTopBarKeepsTheCountersUnderTheScreenEdge)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    ScorePanel::isTopBar = true;
    StarScorePanel& stars = *StarScorePanel::Instance();
    DiamondScorePanel& diamonds = *DiamondScorePanel::Instance();
    for (ScorePanel* panel : {static_cast<ScorePanel*>(&stars), static_cast<ScorePanel*>(&diamonds)})
    {
        panel->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
        panel->SetBarShownPosition(PelluviaController::ScreenHeight * 0.5f);
    }
    stars.SetScoreText(120, false);
    diamonds.SetScoreText(47, false);
    stars.SetTopBarPosition(false);
    shot.Steps(10);
    shot.Save("scores-topbar");

    constexpr int rows = 2;
    const int width = ::test::PixelShot::designWidth;
    const int top = ::test::PixelShot::designHeight - 1;
    std::vector<engine::Color32> withCounters;
    for (int y = top; y > top - rows; --y)
        for (int x = 0; x < width; ++x)
            withCounters.push_back(shot.Pixel(x, y));
    stars.GetObject().SetActive(false);
    diamonds.GetObject().SetActive(false);
    shot.Steps(2);
    int covered = 0;
    std::size_t i = 0;
    for (int y = top; y > top - rows; --y)
        for (int x = 0; x < width; ++x)
            if (!(shot.Pixel(x, y) == withCounters[i++])) ++covered;
    EXPECT_EQ(covered, 0) << "pixels of the counters in the screen's top rows";
}

struct PopupWindow
{
    int width;
    int height;
};

class AchievementPopupPixelTest : public ScoresPixelTest, public ::testing::WithParamInterface<PopupWindow>
{
};

// The achievement popup come to rest at the window's top over a task's title, as a child sees it
// at each window size: the badge and its caption in the band it shows, the title below in sight.
TEST_P(AchievementPopupPixelTest, TheAchievementPopupOverATasksTitle)
{
    const PopupWindow window = GetParam();
    ::test::PixelShot shot(driver);
    if (!Open(shot, window.width, window.height)) GTEST_SKIP() << shot.SkipReason();
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    // The task's title bubble under the top bar, where the popup comes to rest.
    PelSprite* title = PelSprite::CreateSpriteFromCollection(
        "TaskTitle", PelluviaController::objectsTrf.Get(), {w - 20.0f, 110.0f}, "ButtonIconCollection",
        "circleR40", false, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter);
    ASSERT_NE(title, nullptr);
    // Its top edge a little above the popup's band, as the title's cloud lies at the window's top.
    title->GetObject().SetLocalPosition(
        {0.0f, h / 2 - AchievementsHandler::PopupBandHeight() + 30.0f - 55.0f, -10.0f});
    IPelText* titleText = UTextCreate::CreateUiTextGO(&title->GetObject(), "TitleText", true);
    ASSERT_NE(titleText, nullptr);
    titleText->SetTextContainerSize({w - 60.0f, 60.0f});
    titleText->FontSize(40.0f, 20.0f);
    titleText->SetColor({0.15f, 0.15f, 0.15f, 1.0f});
    titleText->SetText("Put the days in order");
    titleText->Object().SetLocalPosition({0.0f, -15.0f, -1.0f});

    PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
    AchievementsHandler& handler = *PelluviaController::achievementHandler;
    handler.UnlockAchievement(Ids::PieceOfCake, false);
    shot.Steps(60);

    ASSERT_TRUE(handler.PopupIsShown());
    const engine::Object* popup = handler.Popup();
    ASSERT_NE(popup, nullptr);
    const engine::Object* icon = popup->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(popup->FindChild("Caption"), nullptr);
    // A cream panel, not the white of the title it lies on, and a gold ring around the badge
    // where the band has room for it.
    const float bandMiddle = h / 2 - AchievementsHandler::PopupBandHeight() / 2;
    const engine::Color32 panel = shot.At({popup->Position().x + 0.3f * 0.7f * w, bandMiddle});
    EXPECT_GT(panel.r, 240);
    EXPECT_LT(panel.b, 235) << "cream, not white";
    ASSERT_EQ(popup->FindChild("IconRing") != nullptr, AchievementsHandler::PopupBadgeHasRing());
    if (AchievementsHandler::PopupBadgeHasRing())
    {
        const engine::Color32 ring =
            shot.At({icon->Position().x, icon->Position().y - 25.0f - AchievementsHandler::popupRim / 2});
        EXPECT_GT(ring.r, 200);
        EXPECT_LT(ring.b, 120) << "gold";
    }
    shot.Save("scores-achievement-popup-" + std::to_string(window.width) + "x" +
              std::to_string(window.height));
}

INSTANTIATE_TEST_SUITE_P(Windows, AchievementPopupPixelTest,
                         ::testing::Values(PopupWindow{1280, 720}, PopupWindow{720, 1280},
                                           PopupWindow{640, 360}, PopupWindow{2560, 1440}),
                         [](const ::testing::TestParamInfo<PopupWindow>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
} // namespace pelluvia::test
