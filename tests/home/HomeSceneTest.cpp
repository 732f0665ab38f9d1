/*
 * Drives the home screen as a player would meet it: a test writes a lesson catalogue, builds the
 * screen through the fixture, steps frames and then reads slots, scroll positions, dialogs or
 * recorded requests. Settings, feature flags, config switches and a catalogue have to be in place
 * before the call that builds the screen, because the build reads them. Much of the state is
 * static (AppConfig, Features, Localization, HomeScene::state), so it outlives a screen, and
 * several tests set it back at their end. What the screen asks of others is observed by
 * subscribing to its events. Values that change over frames are checked after stepping or polling
 * with RunUntil.
 */
#include "tests/home/HomeSceneFixture.h"
#include "home/DifficultySelector.h"

#include "scores/GamesService.h"
#include "tests/support/app/WithPlainHomeGrid.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "home/HomeRequests.h"
#include "home/TagBackgroundTimestamps.h"
#include "player/LessonScene.h"
#include "scores/GamesService.h"
#include "scores/ScorePanel.h"
#include "settings/AppTextsFormat.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/text/UiText.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using pelluvia::HomeScene;
using Entry = test::HomeSceneFixture::Entry;
using Section = test::HomeSceneFixture::Section;

// Takes the test's suffix from the case's own name field, so a parameter struct needs a member
// called name. Google Test accepts letters, digits and underscores there and demands names that
// are unique within a suite, which is why the case names are written without spaces.
template <class C>
std::string SceneCaseName(const ::testing::TestParamInfo<C>& c)
{
    return c.param.name;
}

// Lessons 1-10 at every level, 12 only at level 0, 13 only at level 2, 20 at no level the
// selector offers, 30 unpublished (coming soon); lesson 1 is listed twice.
std::vector<Section> Sections()
{
    // The fields are the section's key, its lesson numbers, its picture and its background tiling.
    // Number 99 in "middle" has no entry, so it must vanish from the grid. "soon" stands third
    // here, yet the expected grids show it last, because its one lesson is unpublished.
    return {{"intro", {1, 2, 3, 4, 12, 13}, "", 0.0f},
            {"hidden", {20}, "", 0.0f},
            {"soon", {30}, "", 0.0f},
            {"middle", {5, 1, 99}, "", 3.0f},
            {"end", {6, 7, 8, 9, 10}, "", 0.0f}};
}

// The fields are the lesson number, whether it is published, and the level tags. An empty tag list
// puts the lesson on all three levels tested here.
std::vector<Entry> Entries()
{
    std::vector<Entry> entries;
    for (int n = 1; n <= 10; ++n)
        entries.push_back({n, true, {}});
    // These carry a tag and so drop out on other levels: 12 appears in the Level0 grid alone, 13
    // in the Level2 grid alone, and 20 in none, which leaves section "hidden" empty and without a
    // title.
    entries.push_back({12, true, {"level-0"}});
    entries.push_back({13, true, {"level-2"}});
    entries.push_back({20, true, {"level-5"}});
    entries.push_back({30, false, {}});
    return entries;
}

// One level with the grid it must produce. The numbers are in slot order across all sections, so a
// lesson listed in two sections appears twice, and the titles are in the order the bands are
// displayed.
struct GridCase
{
    std::string name;
    int level;
    std::vector<int> numbers;
    std::vector<std::string> bandTitles;
};

class HomeGridTest : public test::HomeSceneFixture, public ::testing::WithParamInterface<GridCase>
{
};

// Collects the visible text of the section bands in display order. Empty band slots are skipped,
// and a band without a title text contributes its object name, so a missing title shows up in the
// comparison as a wrong string and not as a crash.
std::vector<std::string> BandTitles(const HomeScene& home)
{
    std::vector<std::string> titles;
    for (const auto& band : home.GroupBands())
    {
        if (!band) continue;
        // The title may sit deeper than a direct child of the band, hence the deep search.
        engine::Object* title = band->GetObject().FindDeep("title");
        const pelluvia::UiText* text = title ? title->GetComponent<pelluvia::UiText>() : nullptr;
        titles.push_back(text ? engine::Utf::ToUtf8(text->Text()) : band->GetObject().Name());
    }
    return titles;
}

TEST_P(HomeGridTest, SectionsInDisplayOrderWithTheLessonsOfTheLevel)
{
    // The level is set and the catalogue written before Home(), because the build filters the
    // lessons by the level in force at that moment.
    const GridCase& c = GetParam();
    pelluvia::Settings::SetLevelOfDifficulty(c.level);
    WriteCatalogue(Catalogue(Sections(), Entries()));
    HomeScene& home = Home();
    ASSERT_TRUE(home.IsLoaded());
    EXPECT_EQ(Numbers(home), c.numbers);
    EXPECT_EQ(BandTitles(home), c.bandTitles);
    // Every icon on screen is registered for taps, in its own slot.
    for (std::size_t i = 0; i < home.IconCtrls().size(); ++i)
        if (home.IconCtrls()[i])
        {
            // Slots may be empty, so the index stored in the icon is compared with its place in
            // the array and not with a running count of icons.
            EXPECT_EQ(home.IconCtrls()[i]->visualIdx, static_cast<int>(i));
        }
    // The list rows follow the grid, with the section titles.
    ASSERT_EQ(home.LessonsTitles().size(), c.numbers.size() - 1) << "the unpublished lesson has no row";
    // Rows carry the translated section title, not the key "intro". The row count above is one
    // below the icon count: at level 0 there are 13 icons, and lesson 30 has no row, leaving 12.
    EXPECT_EQ(home.LessonsTitles().front().groupTitle, "Title intro");
}

// Level 0 traced: "intro" gives 1, 2, 3, 4, 12 and loses 13; "hidden" loses 20 and disappears;
// "middle" gives 5 and 1 and loses 99; "end" gives 6 to 10; "soon" follows with 30. That makes 13
// icons under four titles.
INSTANTIATE_TEST_SUITE_P(
    Levels, HomeGridTest,
    ::testing::Values(GridCase{"Level0",
                               0,
                               {1, 2, 3, 4, 12, 5, 1, 6, 7, 8, 9, 10, 30},
                               {"Title intro", "Title middle", "Title end", "Title soon"}},
                      GridCase{"Level1",
                               1,
                               {1, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10, 30},
                               {"Title intro", "Title middle", "Title end", "Title soon"}},
                      GridCase{"Level2",
                               2,
                               {1, 2, 3, 4, 13, 5, 1, 6, 7, 8, 9, 10, 30},
                               {"Title intro", "Title middle", "Title end", "Title soon"}}),
    SceneCaseName<GridCase>);

// Shared by the cases that need no parameters. The wrapper around the fixture supplies the plain
// grid, in which PlainGrid(n) yields n lessons; several tests below rely on slot i then holding
// lesson i + 1.
class HomeSceneTest : public test::WithPlainHomeGrid<test::HomeSceneFixture>
{
protected:
    // The grid in plain rows, one lesson after another, for the scrolling cases.
    std::vector<std::pair<std::string, pelluvia::AnalyticsClient::Properties>> events;
    void RecordEvents()
    {
        pelluvia::AppRoot::eventSending.Subscribe(*pelluvia::PelluviaController::mainScript,
                                                  [this](pelluvia::AnalyticsClient::Properties& p)
                                                  { events.emplace_back("", p); });
    }
};

// "middle" sets a tiling of 3 and "end" gives 0, which stands for no value of its own, so "end"
// must come out as 3. Four bands are expected from five sections, because "hidden" has no lesson
// to show.
TEST_F(HomeSceneTest, ATiledBackgroundCarriesToTheNextSection)
{
    WriteCatalogue(Catalogue(Sections(), Entries()));
    const HomeScene& home = Home();
    ASSERT_FALSE(pelluvia::Lesson::catalogue.tagsProp->empty());
    // "end" names no tiling: it keeps the one of the section before it in the catalogue.
    const pelluvia::Lesson::TagProp* end =
        pelluvia::HomeGridLayout::FindTag(&*pelluvia::Lesson::catalogue.tagsProp, "end");
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->bgTexTiling, 3.0f);
    EXPECT_EQ(home.GroupBands().size(), 4u);
}

// The shared top bar of the new navigation outlives the screen: a rebuilt screen finds the
// developer offline mode's mark already there, and takes it away once the mode is off.
TEST_F(HomeSceneTest, TheOfflineMarkStandsOnceInTheMiddleOfTheSharedTopBar)
{
    // Both switches are set before the screen is built: the first makes the screen use the shared
    // bar, the second makes the build add the mark to it.
    pelluvia::ScorePanel::isTopBar = true;
    pelluvia::Settings::SetIsOffline(true);
    WriteCatalogue(Catalogue(Sections(), Entries()));
    engine::Object* bar = Home().TopBar();
    ASSERT_EQ(bar, pelluvia::ScorePanel::shared.topbarObj.Get());
    // Counts the children with that name where a plain lookup would stop at the first one, so a
    // second mark added by a rebuild would show as 2.
    const auto marks = [bar]
    {
        int count = 0;
        for (const auto& child : bar->Children())
            if (child->Name() == "Offline") ++count;
        return count;
    };
    ASSERT_EQ(marks(), 1);
    // The bar's origin is at its bottom edge, so half the bar's base height is its vertical
    // middle.
    EXPECT_FLOAT_EQ(bar->FindChild("Offline")->LocalPosition().y,
                    pelluvia::ScorePanel::shared.topbarHightBase / 2.0f)
        << "the bar grows upwards from its origin";

    // The rebuild meets a bar that still holds the mark from the first screen; the count has to
    // stay at 1 and not grow with each screen.
    HomeScene::RecreateInstance();
    driver->Step();
    EXPECT_EQ(marks(), 1);

    // The setting changes while the old mark is still on the bar. Only the next build takes it
    // away, so the screen is recreated before counting.
    pelluvia::Settings::SetIsOffline(false);
    HomeScene::RecreateInstance();
    driver->Step();
    EXPECT_EQ(marks(), 0);
}

// Covers the static entry points with no screen present, then the two positions of an existing
// one: z 0 when shown and z 700 when hidden.
TEST_F(HomeSceneTest, HidingWithoutAScreenCreatesNothing)
{
    // With no screen the state counts as hidden. The hide call that follows must leave it at that:
    // building a screen merely to hide it would be caught by the two null checks.
    EXPECT_TRUE(HomeScene::IsHidden());
    HomeScene::HideScene(true);
    EXPECT_EQ(HomeScene::InstanceOrNull(), nullptr);
    EXPECT_EQ(HomeScene::isGameObject(), nullptr);

    WriteCatalogue(Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}}));
    HomeScene& home = Home();
    EXPECT_FALSE(HomeScene::IsHidden());
    EXPECT_FLOAT_EQ(home.GetObject().LocalPosition().z, 0.0f);
    HomeScene::HideScene(true);
    EXPECT_TRUE(HomeScene::IsHidden());
    EXPECT_FLOAT_EQ(home.GetObject().LocalPosition().z, 700.0f);

    // The hidden state survives the screen: one built later starts hidden.
    HomeScene::DestroyInstance();
    // A frame passes between destroying the screen and asking for a new one, so the old object is
    // dealt with before Instance() builds the next.
    driver->Step();
    HomeScene* rebuilt = HomeScene::Instance();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(HomeScene::IsHidden());
    EXPECT_FLOAT_EQ(rebuilt->GetObject().LocalPosition().z, 700.0f);
    // Showing moves the rebuilt screen back from z 700 to 0, which proves that the remembered
    // hidden state can still be undone.
    HomeScene::HideScene(false);
    EXPECT_FLOAT_EQ(rebuilt->GetObject().LocalPosition().z, 0.0f);
}

// One layout of the bottom bar: the grouping switch and the flavor go in, and the button types
// expected from left to right on the bar and in the group's panel come out. An empty panel list
// means that no button is grouped.
struct BarCase
{
    std::string name;
    bool grouped;
    pelluvia::AppConfig::Flavor flavor;
    std::vector<pelluvia::ButtonTypes> bar;
    std::vector<pelluvia::ButtonTypes> panel;
};

class HomeBottomBarTest : public test::HomeSceneFixture, public ::testing::WithParamInterface<BarCase>
{
};

// Checks the order of the buttons and their geometry for one layout. The geometry is stated
// relative to the outer buttons, so the same assertions hold for bars of three, five and seven
// buttons.
TEST_P(HomeBottomBarTest, ButtonsEvenlySpacedAndSymmetric)
{
    const BarCase& c = GetParam();
    // The switches are read while the bar is built, so they are set before Home().
    pelluvia::AppConfig::EnableHomeNaviGroupBtns = c.grouped;
    pelluvia::AppConfig::flavor = c.flavor;
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    std::vector<pelluvia::ButtonTypes> bar;
    std::vector<float> xs;
    for (const auto& b : home.BottomBarButtons())
    {
        bar.push_back(b->ButtonType());
        xs.push_back(b->GetObject().LocalPosition().x);
    }
    EXPECT_EQ(bar, c.bar);
    std::vector<pelluvia::ButtonTypes> panel;
    for (const auto& b : home.GroupedButtons())
        panel.push_back(b->ButtonType());
    EXPECT_EQ(panel, c.panel);
    ASSERT_GE(xs.size(), 2u);
    // A button is 5 paddings of 16 wide, that is 80. The first centre lies half a button plus one
    // padding in from the left edge of a 720 wide screen: 40 + 16 - 360 = -304. The last must
    // mirror it at 304.
    const float b = 5.0f * 16.0f;
    EXPECT_FLOAT_EQ(xs.front(), b / 2.0f + 16.0f - 360.0f);
    EXPECT_NEAR(xs.back(), -xs.front(), 0.01f);
    // Compares the later gaps with the first one. With five buttons between -304 and 304 a gap is
    // 608 / 4 = 152, with three it is 304. The bound i + 1 keeps the last access inside the array.
    for (std::size_t i = 1; i + 1 < xs.size(); ++i)
        EXPECT_NEAR(xs[i + 1] - xs[i], xs[1] - xs[0], 0.01f);
    // These switches are static and would carry over to the tests that run later in the same
    // process, so they are set to grouped buttons and the Pelluvia flavor again.
    pelluvia::AppConfig::EnableHomeNaviGroupBtns = true;
    pelluvia::AppConfig::flavor = pelluvia::AppConfig::Flavor::Pelluvia;
}

// In a landscape window the outer buttons stand as far in from the window's edges as the lesson
// navigation bar's, not a padding from them.
TEST_F(HomeSceneTest, TheBottomBarsOuterButtonsKeepTheLessonBarsMarginInALandscapeWindow)
{
    using C = pelluvia::PelluviaController;
    // Describes a 1280 by 720 window by hand, since the controller's metrics are plain static
    // values. They have to agree with one another: the safe aspect is height over width, and the
    // camera's orthographic size is half the height, 360.
    C::ScreenWidth = 1280.0f;
    C::ScreenHeight = 720.0f;
    C::ScreenHeightUnSafe = 720.0f;
    C::padding = 9.0f;
    C::safeAspect = 720.0f / 1280.0f;
    C::landscape = true;
    C::mainCamera.Get()->orthographicSize = 360.0f;
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    const auto& buttons = home.BottomBarButtons();
    ASSERT_GE(buttons.size(), 2u);
    // Half a button's width at this padding: 0.5 * 5 * 9 = 22.5. Subtracting it from a centre
    // gives the button's outer edge.
    const float half = 0.5f * 5.0f * C::padding;
    const float margin = C::NaviBarButtonEdgeMargin();
    // Guards the meaning of the next two checks: the margin must be clearly more than the single
    // padding used in portrait, here above 36 units where one padding is 9.
    EXPECT_GT(margin, 4.0f * C::padding);
    // The window spans -640 to 640, so the left button's outer edge has to lie at margin - 640 and
    // the right one's at 640 - margin. Edges are compared, not centres.
    EXPECT_NEAR(buttons.front()->GetObject().LocalPosition().x - half, margin - 640.0f, 0.01f);
    EXPECT_NEAR(buttons.back()->GetObject().LocalPosition().x + half, 640.0f - margin, 0.01f);
}

using T = pelluvia::ButtonTypes;
// The three layouts differ in two ways. The Tovenka flavor adds Gift and Heart to the plain bar of
// five. Grouping leaves Achievement and Shop on the bar next to the group button and moves Info,
// UserBoy and Settings into the panel.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HomeBottomBarTest,
    ::testing::Values(BarCase{"PlainPartnerEdition",
                              false,
                              pelluvia::AppConfig::Flavor::Tovenka,
                              {T::Info, T::Shop, T::Gift, T::Achievement, T::UserBoy, T::Heart, T::Settings},
                              {}},
                      BarCase{"PlainProduct",
                              false,
                              pelluvia::AppConfig::Flavor::Pelluvia,
                              {T::Info, T::Shop, T::Achievement, T::UserBoy, T::Settings},
                              {}},
                      BarCase{"Grouped",
                              true,
                              pelluvia::AppConfig::Flavor::Pelluvia,
                              {T::Achievement, T::Shop, T::GroupV},
                              {T::Info, T::UserBoy, T::Settings}}),
    SceneCaseName<BarCase>);

// Calls the bar's handler directly, so no pointer input is involved. The hidden flag flips within
// the call, while the panel's position follows over the next frames.
TEST_F(HomeSceneTest, TheGroupButtonTogglesItsPanelAndOtherButtonsCloseIt)
{
    pelluvia::AppConfig::EnableHomeNaviGroupBtns = true;
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    ASSERT_NE(home.GroupButtonsPanel(), nullptr);
    EXPECT_TRUE(home.GroupHidden());
    home.OnBottomBarButton("GroupV", T::GroupV);
    EXPECT_FALSE(home.GroupHidden());
    // Gives the panel time to slide before its height is read. A positive y means it has come out
    // above the bar, a negative one that it is back below.
    driver->Steps(30);
    EXPECT_GT(home.GroupButtonsPanel()->LocalPosition().y, 0.0f) << "risen above the bar";
    home.OnBottomBarButton("GroupV", T::GroupV);
    EXPECT_TRUE(home.GroupHidden());
    home.OnBottomBarButton("GroupV", T::GroupV);
    // Any type other than the group button is meant to close an open panel; Bible stands for them
    // here although it is on none of the layouts tested above.
    home.OnBottomBarButton("Bible", T::Bible);
    EXPECT_TRUE(home.GroupHidden());
    driver->Steps(30);
    EXPECT_LT(home.GroupButtonsPanel()->LocalPosition().y, 0.0f);
}

// Both buttons raise the same event and differ only in its argument: true for Heart, the donation,
// and false for Gift. The order in the vector therefore proves which press caused which request.
TEST_F(HomeSceneTest, TheDonateAndGiftButtonsAskForTheirScreenOnly)
{
    std::vector<bool> asked;
    HomeScene::donateOrGiftRequested.Subscribe(*pelluvia::PelluviaController::mainScript,
                                               [&asked](bool donate) { asked.push_back(donate); });
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    home.OnBottomBarButton("Heart", T::Heart);
    home.OnBottomBarButton("Gift", T::Gift);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

// Where the machine has a games service, the sign-in question comes when the child is older
// than the server's threshold (0 unless the server says otherwise), until it has been answered.
// A desktop without one (the app's own case) never asks.
TEST_F(HomeSceneTest, TheSignInQuestionAsksAChildOlderThanTheThreshold)
{
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    // A threshold of -1 means that the server sends no value, in which case the default of 0
    // applies. The answered field is the stored setting, with 0 for a question still open.
    struct Row
    {
        bool service;
        const char* age;
        int threshold;
        int answered;
        bool asked;
    };
    // The comparison is strict: age 9 against the default 0 asks, 9 against 9 does not, and 10
    // against 9 does. The last two rows would pass the age test and are held back by an earlier
    // answer and by the missing service.
    const Row rows[] = {{true, "9", -1, 0, true},
                        {true, "9", 9, 0, false},
                        {true, "10", 9, 0, true},
                        {true, "9", -1, 1, false},
                        {false, "9", -1, 0, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.service ? "a service" : "no service") + ", age " + row.age +
                     ", threshold " + std::to_string(row.threshold) + ", answered " +
                     std::to_string(row.answered));
        pelluvia::GamesService::state.available = row.service;
        pelluvia::Settings::SetUserAgeString(row.age);
        // Clears what an earlier row left behind. Without this the fourth row would still see the
        // third row's 9 in place of the default and would pass for the wrong reason.
        pelluvia::Features::numbers.erase("googleLoginThresholdAge");
        if (row.threshold >= 0) pelluvia::Features::numbers["googleLoginThresholdAge"] = row.threshold;
        pelluvia::Settings::SetInt("UserHasAskedAboutGoogleSignIn", row.answered);
        // Removes a dialog left by the row before, so that isShown() below speaks for this row
        // alone.
        pelluvia::DialogM::Destroy();
        // The question belongs to the moment the screen comes into view. The screen is already
        // shown here, so it is hidden first to make the next call a real change.
        HomeScene::HideScene(true);
        HomeScene::HideScene(false);
        EXPECT_EQ(pelluvia::DialogM::isShown(), row.asked);
    }
}

// ---- scrolling ----

TEST_F(HomeSceneTest, ScrollingToAFarIconMovesAndANearOneDoesNot)
{
    // Sixty lessons are far more than a view holds, so slot 50 starts out of sight while slot 0 is
    // in view.
    HomeScene& home = PlainGrid(60);
    ASSERT_NE(home.Scroller(), nullptr);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(0));
    EXPECT_FALSE(home.AnimHelperIsIconVisible(50));
    // The return value tells whether a scroll was started. The first call returns true; the same
    // call after the 60 frames returns false, because the icon is already in view and there is
    // nothing to do.
    ASSERT_TRUE(home.AnimHelperScrollTo(50, true));
    driver->Steps(60);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(50));
    EXPECT_FALSE(home.AnimHelperIsIconVisible(0));
    EXPECT_FALSE(home.AnimHelperScrollTo(50, true));
    float dir = 0.0f;
    // This overload also reports where a hidden icon lies. Negative means that it is above the
    // view and the grid has to scroll back.
    EXPECT_FALSE(home.AnimHelperIsIconVisible(0, dir));
    EXPECT_LT(dir, 0.0f) << "above the view";
}

// A card's name is not drawn while it lies across a bar's edge: at a scroll that leaves a row of
// cards half under the top bar, their names do not show as half lines under the bar's level
// selector. The grid is scrolled so that one card's name lies across the top bar's edge, across
// the bottom bar's, in the middle, and wholly under the top bar, which covers it.
TEST_F(HomeSceneTest, ACardsNameIsNotDrawnAcrossABarsEdge)
{
    HomeScene& home = PlainGrid(60);
    ASSERT_NE(home.Scroller(), nullptr);
    pelluvia::ScrollingHandler& scroller = *home.Scroller();
    const auto nameOf = [&home](std::size_t slot)
    { return home.IconCtrls()[slot] ? home.IconCtrls()[slot]->LessonNameText() : nullptr; };
    // A slot some rows down, so that it can be brought to both bars by scrolling without running
    // into the start of the grid.
    const std::size_t slot = 10;
    // Scrolls, lets two frames pass so that positions and visibility catch up, and returns the
    // world height of the card's name. A missing name gives 0, which the null check after the
    // calibration turns into a clear failure.
    const auto scrollTo = [&](float position)
    {
        scroller.SetPosition({0.0f, position});
        driver->Steps(2);
        pelluvia::IPelText* name = nameOf(slot);
        return name ? name->Object().Position().y : 0.0f;
    };
    // World units the name moves per scroll unit.
    const float from = 300.0f;
    // Measures the relation between scroll and world units instead of assuming it: two scrolls 100
    // apart give the slope k, and a target y is then reached at from + (y - y0) / k. With k = 0.5
    // and y0 = 10, for example, a target of 60 needs a scroll of 400.
    const float y0 = scrollTo(from);
    const float k = (scrollTo(from + 100.0f) - y0) / 100.0f;
    ASSERT_NE(nameOf(slot), nullptr);
    // A larger scroll position moves the cards up. The check also keeps the division below from
    // running on zero.
    ASSERT_GT(k, 0.0f);
    const engine::Rect room = home.BetweenBars();
    struct Case
    {
        const char* where;
        float nameY;
        bool shown;
    };
    // The text is dropped only where an edge would cut through it. Twenty units above the top edge
    // it is wholly behind the bar, which covers it, so it may stay visible there.
    const Case cases[] = {
        {"across the top bar's edge", room.YMax(), false},
        {"across the bottom bar's edge", room.y, false},
        {"in the middle", room.y + 0.5f * room.height, true},
        {"wholly under the top bar", room.YMax() + 20.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        const float y = scrollTo(from + (c.nameY - y0) / k);
        // Confirms that the name really arrived where the case wants it. If the scroll were
        // limited on the way, the visibility check below would be about some other place.
        EXPECT_NEAR(y, c.nameY, 1.0f);
        EXPECT_EQ(nameOf(slot)->Visible(), c.shown);
    }
}

// A section's title is not drawn while its plate lies across a bar's edge: scrolled to a lesson,
// the next section's title no longer stands cut in half by the bottom bar. The grid is scrolled
// so that the second section's plate lies across the bottom bar's edge, in the middle, and
// across the top bar's edge.
TEST_F(HomeSceneTest, ASectionsTitleIsNotDrawnAcrossABarsEdge)
{
    // Two sections of twelve lessons are built by hand, because the second section's title is
    // needed with enough rows above and below it to reach both bars.
    std::vector<Entry> entries;
    std::vector<int> first;
    std::vector<int> second;
    for (int n = 1; n <= 24; ++n)
    {
        entries.push_back({n, true, {}});
        (n <= 12 ? first : second).push_back(n);
    }
    const std::string json = Catalogue({{"a", first, "", 0.0f}, {"b", second, "", 0.0f}}, entries);
    WriteCatalogue(json);
    WriteIconPictures(json);
    HomeScene& home = Home();
    ASSERT_NE(home.Scroller(), nullptr);
    ASSERT_GE(home.GroupBands().size(), 2u);
    // Band 1 belongs to section "b". Its title object holds the plate, and the two play different
    // parts here: the plate's position is measured, the title object is what gets switched off.
    engine::Object* title = home.GroupBands()[1]->GetObject().FindChild("GroupName");
    ASSERT_NE(title, nullptr);
    const engine::Object* plate = title->FindDeep("GroupTitlePlate");
    ASSERT_NE(plate, nullptr);
    pelluvia::ScrollingHandler& scroller = *home.Scroller();
    // Reads the plate's height even when the title above it is inactive, so the position can still
    // be followed after the title has been hidden.
    const auto scrollTo = [&](float position)
    {
        scroller.SetPosition({0.0f, position});
        driver->Steps(2);
        return plate->Position().y;
    };
    // The same two-point calibration as for the card names: scrolls at 300 and 400 give the units
    // moved per scroll unit, and the loop solves for the scroll that puts the plate on the wanted
    // height.
    const float from = 300.0f;
    const float y0 = scrollTo(from);
    const float k = (scrollTo(from + 100.0f) - y0) / 100.0f;
    ASSERT_GT(k, 0.0f);
    const engine::Rect room = home.BetweenBars();
    struct Case
    {
        const char* where;
        float plateY;
        bool shown;
    };
    const Case cases[] = {
        {"across the bottom bar's edge", room.y, false},
        {"in the middle", room.y + 0.5f * room.height, true},
        {"across the top bar's edge", room.YMax(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        EXPECT_NEAR(scrollTo(from + (c.plateY - y0) / k), c.plateY, 1.0f);
        // Checks the title's own active flag, so hiding a parent would not be mistaken for hiding
        // the title.
        EXPECT_EQ(title->ActiveSelf(), c.shown);
    }
}

// The wheel and a drag scroll the grid with the pointer over an icon, not only between icons;
// a drag that went further than a tap's slop taps nothing, while a tap in place still does.
TEST_F(HomeSceneTest, TheWheelAndADragOverAnIconScrollTheGridAndTheDragTapsNothing)
{
    HomeScene& home = PlainGrid(60);
    // Icons get their buttons from the lazy loader, so it has to finish before an icon with a
    // button can be looked for.
    ASSERT_TRUE(RunUntil([&home] { return home.LazyLoader().Done(); }));
    const engine::Camera& camera = *pelluvia::PelluviaController::mainCamera.Get();
    // Input is injected in window pixels while icons live in world space, so the camera's
    // projection converts between them. The result is good for the current scroll position only
    // and has to be computed again after the grid moves.
    const auto pixelOf = [&camera](const pelluvia::LessonIconController& icon)
    { return engine::Vec2(camera.WorldToScreenPoint(icon.GetObject().Position())); };
    // The first icon with its button whose centre the window shows, with room below it for the
    // drag (the window is smaller than the fixture's screen).
    const auto iconInWindow = [&]() -> pelluvia::LessonIconController*
    {
        // Takes the first match in slot order. The 200 pixels kept free at top and bottom leave
        // room for the drag of 150 pixels; with no match the caller gets null and asserts on it.
        for (const auto& candidate : home.IconCtrls())
            if (candidate && candidate->ButtonScrt())
                if (const engine::Vec2 p = pixelOf(*candidate); camera.PixelRect().Contains(p) &&
                                                                p.y > 200.0f &&
                                                                p.y < camera.PixelRect().height - 200.0f)
                    return candidate.Get();
        return nullptr;
    };
    engine::Input& input = driver->world.GetInput();
    pelluvia::LessonIconController* icon = iconInWindow();
    ASSERT_NE(icon, nullptr);
    int presses = 0;
    // Counts presses on the way down, which tells a drag that started on the icon from one that
    // started beside it.
    icon->ButtonScrt()->SubscribeOnDown(*root, [&presses](const std::string&) { ++presses; });
    // The pointer is placed over the icon, with two frames for the hover to register, so the wheel
    // events that follow are tested with an icon beneath them.
    input.InjectMouseMove(pixelOf(*icon));
    driver->Steps(2);

    const float start = home.Scroller()->Position().y;
    // One notch is injected per frame, so three separate wheel events reach the grid. A negative y
    // scrolls towards later lessons, which makes the position grow.
    for (int notch = 0; notch < 3; ++notch)
    {
        input.InjectScroll({0.0f, -1.0f});
        driver->Step();
    }
    driver->Steps(30);
    const float wheeled = home.Scroller()->Position().y;
    EXPECT_GT(wheeled, start + 100.0f) << "three wheel notches over an icon";

    // The wheel has moved the icon, so its pixel is computed afresh; the old one could lie over
    // another card or a gap.
    engine::Vec2 at = pixelOf(*icon);
    input.InjectMouseMove(at);
    input.InjectMouseButton(0, true);
    driver->Step();
    EXPECT_EQ(presses, 1) << "the drag begins on the icon";
    // Ten moves of 15 pixels with a frame after each make a drag of 150 pixels upwards, far beyond
    // a tap's slop. Moving in steps lets the scroller see a continuous drag instead of one jump.
    for (int i = 0; i < 10; ++i)
    {
        at.y += 15.0f;
        input.InjectMouseMove(at);
        driver->Step();
    }
    input.InjectMouseButton(0, false);
    driver->Steps(30);
    EXPECT_GT(home.Scroller()->Position().y, wheeled + 100.0f) << "a drag that began on an icon";
    EXPECT_FALSE(icon->IsBeingDownloaded()) << "the drag did not tap the icon";

    // Once the grid stands still, a tap in place on an icon in view starts its download.
    ASSERT_TRUE(RunUntil([&home] { return !home.IsScrolling(); }));
    // The earlier icon may have left the window after the wheel and the drag, so a new one is
    // picked from those now in view.
    pelluvia::LessonIconController* tapped = iconInWindow();
    ASSERT_NE(tapped, nullptr);
    // Move, press and release are given a frame apiece, since they are to be seen as separate
    // events. The pointer stays in place between press and release, which is what makes this a
    // tap.
    input.InjectMouseMove(pixelOf(*tapped));
    driver->Step();
    input.InjectMouseButton(0, true);
    driver->Step();
    input.InjectMouseButton(0, false);
    driver->Step();
    EXPECT_TRUE(tapped->IsBeingDownloaded());
}

// The position passes through two steps: hiding writes it to the settings, and the rebuild reads
// it from there. Both are compared with the place the scroll ended at.
TEST_F(HomeSceneTest, TheScrollPositionIsRememberedAcrossARebuild)
{
    HomeScene& home = PlainGrid(60);
    home.ScrollToLessonIconByLessId(40, false);
    driver->Steps(60);
    const float position = home.Scroller()->Position().y;
    EXPECT_GT(position, 0.0f);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(home.GetIconIdxByLess(40)));

    // Hiding stores it; a level change rebuilds the grid at the stored place.
    HomeScene::HideScene(true);
    EXPECT_NEAR(pelluvia::Settings::LessonIconScrollPosY(), position, 0.5f);
    // Hiding also stores the number of icons, 60 for this grid.
    EXPECT_EQ(pelluvia::Settings::GetInt("icons_active", 0), 60);
    HomeScene::HideScene(false);
    // Rebuilds the icons as a change of level does. Without the stored position the new grid would
    // stand at its start.
    home.RefreshIconsUponLevelChanged();
    driver->Steps(2);
    EXPECT_NEAR(home.Scroller()->Position().y, position, 0.5f);
}

// A negative stored value means that there is no position to restore. The call must then work one
// out from the icon's height passed to it, store it and apply it to the scroller.
TEST_F(HomeSceneTest, ANegativeStoredPositionIsReplacedByTheIconsOwn)
{
    HomeScene& home = PlainGrid(60);
    pelluvia::Settings::SetLessonIconScrollPosY(-1.0f);
    // Slot 30 lies well down the grid, so the position derived from it differs clearly from the
    // start.
    const float y = home.IconCtrls()[30]->GetObject().LocalPosition().y;
    home.UpdateOrRestoreScrollerPosition(y, false, false, false);
    EXPECT_FLOAT_EQ(pelluvia::Settings::LessonIconScrollPosY(), home.IconToScrollPosition(y));
    EXPECT_FLOAT_EQ(home.Scroller()->Position().y, home.IconToScrollPosition(y));
}

TEST_F(HomeSceneTest, ComingBackFromALessonScrollsToIt)
{
    // The lesson just left is noted before the screen exists, because the build picks it up and
    // scrolls to it.
    HomeScene::state.lessonNumberLast = 45;
    HomeScene& home = PlainGrid(60);
    driver->Steps(3);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(home.GetIconIdxByLess(45)));
    // The request is used up by the build: the number returns to 0, so a later build does not
    // scroll again, and 45 moves on to lessonNumberLast1.
    EXPECT_EQ(HomeScene::state.lessonNumberLast, 0);
    EXPECT_EQ(HomeScene::state.lessonNumberLast1, 45);
}

// Icons more than a view height away are switched off and come back before they are seen; the
// download jobs still find them.
TEST_F(HomeSceneTest, FarIconsAreSwitchedOffUntilTheyComeNear)
{
    // A grid of 120 is needed here, so that slot 110 is certain to lie more than a view height
    // from the top.
    HomeScene& home = PlainGrid(120);
    const auto active = [&home](int slot)
    { return home.IconCtrls()[static_cast<std::size_t>(slot)]->GetObject().ActiveSelf(); };
    EXPECT_TRUE(active(0));
    EXPECT_FALSE(active(110));
    // Slot 110 is inactive at this point, yet the lookup by lesson must still return its
    // controller, since a download has to report to it.
    EXPECT_EQ(HomeScene::GetLessonIconControllers(*home.IconCtrls()[110]->lesson).size(), 1u);
    ASSERT_TRUE(home.AnimHelperScrollTo(110, true));
    driver->Steps(60);
    ASSERT_TRUE(home.AnimHelperIsIconVisible(110));
    // After the scroll, activity is demanded of the visible icons only. Those just outside the
    // view may be in either state, so they are left unchecked, and slot 0 is tested on its own as
    // a far one.
    for (int slot = 0; slot < 120; ++slot)
    {
        if (home.AnimHelperIsIconVisible(slot))
        {
            EXPECT_TRUE(active(slot)) << "visible icon " << slot;
        }
    }
    EXPECT_FALSE(active(0));
}

TEST_F(HomeSceneTest, OnlyIconsNearTheViewHoldPicturesAfterAScroll)
{
    HomeScene& home = PlainGrid(120);
    ASSERT_TRUE(RunUntil([&home] { return home.LazyLoader().Done(); }));
    ASSERT_TRUE(home.AnimHelperScrollTo(110, true));
    driver->Steps(60);
    // Both conditions are polled together, because finished pictures can let the loader continue
    // and the loader can start more pictures.
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    int start = 0;
    int end = 0;
    home.GetVisibleIconsIdxs(start, end);
    for (int i = 0; i < static_cast<int>(home.IconCtrls().size()); ++i)
    {
        const auto& icon = home.IconCtrls()[static_cast<std::size_t>(i)];
        // Seven slots on either side of the visible range may keep their pictures. With slots 40
        // to 51 in view, 33 to 58 count as near, and a loaded picture at 32 or 59 fails the test.
        const bool near = i >= start - 7 && i <= end + 7;
        if (!near)
        {
            EXPECT_FALSE(icon->loadingStarted) << "icon " << i << " far from " << start << ".." << end;
        }
    }
    // The loop above would also pass if nothing had loaded at all, so one icon that is in view
    // must have its picture started.
    EXPECT_TRUE(home.IconCtrls()[static_cast<std::size_t>(end)]->loadingStarted);
}

TEST_F(HomeSceneTest, AJumpToAFarIconLoadsTheIconsThen)
{
    // The automatic test jumps to the lesson it opens next: the icons there must get their
    // buttons although no scrolling frame passed.
    HomeScene& home = PlainGrid(120);
    // Waits until the loading around the top is over. The next check then shows that the far icon
    // is unloaded by rule and not merely because its turn had not come.
    ASSERT_TRUE(RunUntil([&home] { return home.LazyLoader().Done(); }));
    const int far = home.GetIconIdxByLess(home.IconCtrls()[110]->lesson->number);
    ASSERT_FALSE(home.IconCtrls()[static_cast<std::size_t>(far)]->loadingStarted);
    // With false the grid jumps without an animation, so the loading cannot depend on the frames
    // of a moving scroll.
    home.ScrollToLessonIconByLessId(home.IconCtrls()[110]->lesson->number, false);
    driver->Steps(2);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(far));
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    int start = 0;
    int end = 0;
    home.GetVisibleIconsIdxs(start, end);
    for (int i = start; i <= end; ++i)
        EXPECT_TRUE(home.IconCtrls()[static_cast<std::size_t>(i)]->loadingStarted) << "visible icon " << i;
}

TEST_F(HomeSceneTest, ALowMemoryNotificationUnloadsEveryFarPictureInOnePass)
{
    // The flag is set before the grid is built and keeps unloading off, so all 60 pictures load.
    // This gives the low-memory call something to remove.
    pelluvia::Features::flags["disableUnloadIcons"] = "";
    HomeScene& home = PlainGrid(60);
    ASSERT_FALSE(home.UnloadIcons());
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    for (const auto& icon : home.IconCtrls())
        ASSERT_TRUE(icon->loadingStarted) << "without unloading every picture loads";
    // Turns unloading on in spite of the flag and clears the far pictures within the call; no
    // frame is stepped before the checks.
    home.OnLowMemory();
    EXPECT_TRUE(home.UnloadIcons());
    int start = 0;
    int end = 0;
    home.GetVisibleIconsIdxs(start, end);
    // Demands equality in both directions: icons up to end + 7 keep their pictures and those
    // beyond lose them. There is no lower bound, since the grid stands at the top and no icon lies
    // far above the view.
    for (int i = 0; i < static_cast<int>(home.IconCtrls().size()); ++i)
        EXPECT_EQ(home.IconCtrls()[static_cast<std::size_t>(i)]->loadingStarted, i <= end + 7)
            << "icon " << i;
}

// Coming home routes a voice-over left by another screen back to the voice mixer group.
TEST_F(HomeSceneTest, ShowingTheScreenRoutesTheVoiceOverToTheVoiceGroup)
{
    namespace C = pelluvia;
    HomeScene& home = PlainGrid(4);
    (void)home;
    // The audio objects are made after the screen, so the first showing has not touched them and
    // the hide and show below are what does the routing.
    engine::Object& audio = driver->world.CreateObject("AudioControl");
    C::AudioSoundControl& sound = audio.AddComponent<C::AudioSoundControl>();
    C::PelluviaController::soundControl = sound;
    ASSERT_TRUE(sound.voiceGroup);
    C::AudioControlBase& voice = audio.AddComponent<C::AudioControlBase>();
    auto source = std::make_shared<C::StreamingAudioSourceInterop>("", audio, true);
    // Starts in the Music group, a value that differs from the expected one, so the test cannot
    // pass without the screen changing it.
    source->SetOutputGroup(engine::AudioGroup::Music);
    voice.SetAudioSource(source);
    C::PelluviaController::voiceOverAudio = voice;
    HomeScene::HideScene(true);
    HomeScene::HideScene(false);
    EXPECT_EQ(source->outputGroup(), *sound.voiceGroup);
}

// The low-memory warning names the home screen, and only while it is shown.
TEST_F(HomeSceneTest, ALowMemoryNotificationIsLoggedOnlyWhileTheScreenShows)
{
    HomeScene& home = PlainGrid(4);
    std::vector<std::string> logged;
    pelluvia::HomeRequests::lowMemoryLogRequested.Subscribe(*pelluvia::PelluviaController::mainScript,
                                                            [&logged](std::string_view scene)
                                                            { logged.emplace_back(scene); });
    // A shown screen sends one request with its name. The hidden one must send none but still
    // switch to unloading, which is why UnloadIcons() is checked after the second call.
    home.OnLowMemory();
    EXPECT_EQ(logged, std::vector<std::string>{"HOMESCENE"});
    HomeScene::HideScene(true);
    home.OnLowMemory();
    EXPECT_EQ(logged.size(), 1u) << "hidden: the pictures go, no warning";
    EXPECT_TRUE(home.UnloadIcons());
}

// Rows count from zero and match the grid's slots here, so row 30 is lesson 31. The pick is passed
// back as that index, not as a lesson number.
TEST_F(HomeSceneTest, APickInTheLessonsListScrollsToItsIconAndFramesIt)
{
    HomeScene& home = PlainGrid(40);
    std::vector<HomeScene::LessonInfo> rows;
    HomeScene::lessonsListRequested.Subscribe(*pelluvia::PelluviaController::mainScript,
                                              [&rows](const std::vector<HomeScene::LessonInfo>& r)
                                              { rows = r; });
    home.OnClickBtnFindLesson();
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows[30].idx, 30);
    EXPECT_EQ(rows[30].title, "Lesson 31");
    EXPECT_EQ(rows[30].groupTitle, "Title all");

    const auto& icons = home.IconCtrls();
    // A copy of the colour, taken before the pick changes it, so that the restored frame can be
    // compared with it afterwards.
    const engine::Color before = icons[30]->IconFrameColor();
    home.OnLessonsListPick(30);
    driver->Steps(40);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(30));
    EXPECT_EQ(icons[30]->IconFrameColor(), pelluvia::ColorUtils::HexToColor("#F7F722"));
    // A second pick moves the mark: slot 2 becomes the selected one and slot 30 must return to its
    // earlier colour. Without that, frames would stay marked one after another.
    home.OnLessonsListPick(2);
    EXPECT_EQ(icons[30]->IconFrameColor(), before) << "the first pick's frame gets its colour back";
    EXPECT_EQ(home.SelectedIconIdx(), 2);
}

// ---- catalogue refresh ----

struct RefreshCase
{
    std::string name;
    bool isOnlyInHome;
    // 0: no home screen, 1: shown, 2: hidden.
    int home;
    // 0: no lesson scene, 1: a system lesson's, 2: a regular lesson's.
    int lessonScene;
    // The language the waiting catalogue was downloaded for. It is compared with the language in
    // use when the catalogue is about to be applied.
    std::string language;
    bool applied;
};

class HomeRefreshTest : public test::HomeSceneFixture, public ::testing::WithParamInterface<RefreshCase>
{
};

// Sets up one combination of home screen and lesson scene, stores a newer catalogue and asks for
// it to be applied. Lesson 3 exists only in the newer one, so finding it is the proof that the
// catalogue was taken over.
TEST_P(HomeRefreshTest, AWaitingCatalogueIsAppliedOnlyWhereAllowed)
{
    const RefreshCase& c = GetParam();
    WriteCatalogue(Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}}));
    if (c.home > 0) Home();
    if (c.home == 2) HomeScene::HideScene(true);
    // Without a home screen nothing has read the written catalogue, so the lessons are loaded
    // directly. All cases then start from lessons 1 and 2.
    if (c.home == 0)
    {
        ASSERT_TRUE(pelluvia::Lesson::InitializeLessonsFromJson(
            Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}}), true));
    }
    const bool regular = c.lessonScene == 2;
    if (c.lessonScene > 0)
        pelluvia::PelluviaController::_LessonScene =
            &driver->world.CreateObject("LessonScene").AddComponent<pelluvia::LessonScene>();
    // Home does not know the kind of lesson itself; it asks through this event, and the subscriber
    // answers by writing to the reference.
    HomeScene::regularLessonOpenAsked.Subscribe(*pelluvia::PelluviaController::mainScript,
                                                [regular](bool& v) { v = regular; });

    const std::string refreshed =
        Catalogue({{"all", {1, 2, 3}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}, {3, true, {}}});
    HomeScene::StoreNewLessonsJson(refreshed, c.language);
    EXPECT_EQ(HomeScene::MaybeRefreshLessons(c.isOnlyInHome), c.applied);
    EXPECT_EQ(pelluvia::Lesson::GetLessonByNumber(3) != nullptr, c.applied);
    // An applied catalogue is cleared from the waiting state so that it is not applied again, and
    // an existing grid has been rebuilt from it. A refused one must stay stored for a later
    // attempt.
    if (c.applied)
    {
        EXPECT_TRUE(HomeScene::state.newLessonsJsonString.empty());
        if (HomeScene* home = HomeScene::InstanceOrNull())
        {
            EXPECT_EQ(Numbers(*home), (std::vector<int>{1, 2, 3}));
        }
    }
    else
    {
        EXPECT_FALSE(HomeScene::state.newLessonsJsonString.empty()) << "kept for later";
    }
    // The pointer is static while the component belongs to this test's world, so it is cleared
    // before the world goes.
    pelluvia::PelluviaController::_LessonScene.Reset();
}

// A shown home applies at once, even with a regular lesson scene present. A hidden one waits for a
// regular lesson if isOnlyInHome is true, but not if it is false or the lesson is a system one. A
// catalogue in another language is refused even with isOnlyInHome false.
INSTANTIATE_TEST_SUITE_P(
    Decisions, HomeRefreshTest,
    ::testing::Values(RefreshCase{"ShownHomeAtOnce", true, 1, 2, "en", true},
                      RefreshCase{"DuringARegularLessonItWaits", true, 2, 2, "en", false},
                      RefreshCase{"TheHomeLoaderAppliesIt", false, 2, 2, "en", true},
                      RefreshCase{"ASystemLessonDoesNotHoldItBack", true, 2, 1, "en", true},
                      RefreshCase{"NoLessonSceneNoHome", true, 0, 0, "en", true},
                      RefreshCase{"ThePreviousLanguagesIsNotApplied", false, 1, 0, "de", false}),
    SceneCaseName<RefreshCase>);

// Every grid build asks the server for a fresher catalogue, except the one that applies a
// catalogue just downloaded.
TEST_F(HomeSceneTest, OnlyTheBuildOfAFreshDownloadAsksForNoFurtherRefresh)
{
    const std::string first = Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}});
    WriteCatalogue(first);
    HomeScene& home = Home();
    // The vector gains one element per request, and the element tells whether the refresh was
    // forced.
    ASSERT_EQ(refreshes.size(), 1u) << "the first build asks";

    HomeScene::StoreNewLessonsJson(
        Catalogue({{"all", {1, 2, 3}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}, {3, true, {}}}), "en");
    ASSERT_TRUE(HomeScene::MaybeRefreshLessons(false));
    ASSERT_EQ(Numbers(home), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(refreshes.size(), 1u) << "the downloaded catalogue's build asks for none";

    // Building directly from a catalogue string is an ordinary build, so it asks again. This shows
    // that the silence of the build before was for that one build and did not stick.
    ASSERT_TRUE(home.InitLessonsAndIcons(first, true, nullptr));
    EXPECT_EQ(refreshes, (std::vector<bool>{false, false})) << "the next build asks again, unforced";
}

TEST_F(HomeSceneTest, ARefreshThatAddsLessonsScrollsOnceToTheFirstNewOne)
{
    // Scrolling to new lessons happens only with this feature present, so it is switched on before
    // anything is built.
    pelluvia::Features::flags["scrollToNewLesson"] = "";
    HomeScene& home = PlainGrid(40);
    // Records the 40 lessons as known. The refresh is measured against this list, and without it
    // there would be no telling which lessons are new.
    HomeScene::InitLessonsIdxForScroll();
    ASSERT_EQ(HomeScene::state.lessonsIdxForScroll.size(), 40u);
    std::vector<Entry> entries;
    std::vector<int> ids;
    for (int n = 1; n <= 40; ++n)
    {
        entries.push_back({n, true, {}});
        ids.push_back(n);
    }
    // 101 and 102 come last in the section, far from the starting view, so 101 can be visible only
    // through a scroll.
    entries.push_back({101, true, {}});
    entries.push_back({102, true, {}});
    ids.push_back(101);
    ids.push_back(102);
    HomeScene::StoreNewLessonsJson(Catalogue({{"all", ids, "", 0.0f}}, entries), "en");
    ASSERT_TRUE(HomeScene::MaybeRefreshLessons(false));
    // Leaves ample frames for the rebuild and the animated scroll to end before visibility is
    // read.
    driver->Steps(200);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(home.GetIconIdxByLess(101)));
    // The two new lessons have joined the known ones, 40 + 2, so the next refresh does not treat
    // them as new again.
    EXPECT_EQ(HomeScene::state.lessonsIdxForScroll.size(), 42u);

    // A refresh that removes lessons refills the known list without scrolling.
    HomeScene::StoreNewLessonsJson(Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}}),
                                   "en");
    ASSERT_TRUE(HomeScene::MaybeRefreshLessons(false));
    EXPECT_EQ(HomeScene::state.lessonsIdxForScroll, (std::vector<int>{1, 2}));
}

// A catalogue that can be read but lists nothing counts as success: the call returns true, the
// lessons are emptied and a message explains why the screen is bare.
TEST_F(HomeSceneTest, AnEmptyCatalogueWhenForcedSaysSoInTheAppsLanguage)
{
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    // The text is installed after the screen was built, so it is looked up when the message is
    // shown. It replaces the whole table and is reset at the end, since the translations are
    // static.
    pelluvia::Localization::translations = pelluvia::AppTextsFormat::Tables{
        {"en", {{"NoLessonsInThisLanguage", "No lessons here yet, please pick another language"}}}};
    EXPECT_TRUE(home.InitLessonsAndIcons(Catalogue({}, {}), true, nullptr));
    driver->Steps(5);
    EXPECT_EQ(pelluvia::Lesson::Count(), 0);
    EXPECT_EQ(pelluvia::MessageBox::LastShown().hint, "No lessons here yet, please pick another language");
    EXPECT_EQ(pelluvia::MessageBox::LastShown().title, "");
    pelluvia::Localization::translations.reset();
}

// The language's texts that arrive after the screen was shown reach the level selector's
// header when the catalogue is rebuilt, as they reach the catalogue's own texts.
TEST_F(HomeSceneTest, TextsArrivingLaterReachTheLevelHeaderWithTheRebuiltCatalogue)
{
    const std::string catalogue = Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}});
    WriteCatalogue(catalogue);
    HomeScene& home = Home();
    // The selector was made together with the screen, before the texts below exist, so its header
    // starts with something other than "Stage".
    pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::Instance();
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(selector->HeaderTxt(), nullptr);
    pelluvia::Localization::translations =
        pelluvia::AppTextsFormat::Tables{{"en", {{"Level", "Stage"}, {"OpenLessonsList", "Every lesson"}}}};
    // The same catalogue is passed again on purpose: the lessons do not change, and the new texts
    // alone must be enough to renew the header.
    EXPECT_TRUE(home.InitLessonsAndIcons(catalogue, true, nullptr));
    driver->Steps(5);
    EXPECT_EQ(engine::Utf::ToUtf8(selector->HeaderTxt()->Text()), "Stage");
    pelluvia::Localization::translations.reset();
}

TEST_F(HomeSceneTest, AnUnreadableCatalogueOpensTheConsoleForDevelopersOutsideTheAutomaticTest)
{
    WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
    HomeScene& home = Home();
    int consoles = 0;
    // The subscription is tied to the home screen itself and counts the requests for the console.
    HomeScene::developerConsoleRequested.Subscribe(home, [&consoles] { ++consoles; });
    struct Case
    {
        bool developer;
        bool autoTest;
        int consoles;
    };
    // Only a developer outside the automatic test gets the console. The call itself fails with
    // false in all three cases, so the return value does not depend on the modes.
    for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}})
    {
        SCOPED_TRACE(std::to_string(c.developer) + std::to_string(c.autoTest));
        pelluvia::Settings::SetDeveloperMode(c.developer);
        pelluvia::Settings::SetAutoTest(c.autoTest);
        // The counter is shared by the cases, so it starts again from zero for each.
        consoles = 0;
        EXPECT_FALSE(home.InitLessonsAndIcons("{ not a catalogue", true, nullptr));
        EXPECT_EQ(consoles, c.consoles);
    }
    // Both modes are settings that go beyond this screen, so they are switched off again for the
    // tests that follow.
    pelluvia::Settings::SetDeveloperMode(false);
    pelluvia::Settings::SetAutoTest(false);
}

// ---- update prompt ----

class HomeUpdatePromptTest : public test::HomeSceneFixture
{
protected:
    // The subscription is made before Home(), so events sent while the screen is being built are
    // recorded as well.
    void SetUp() override
    {
        test::HomeSceneFixture::SetUp();
        pelluvia::AppRoot::eventSending.Subscribe(*pelluvia::PelluviaController::mainScript,
                                                  [this](pelluvia::AnalyticsClient::Properties& p)
                                                  { sent.push_back(p); });
        WriteCatalogue(Catalogue({{"all", {1}, "", 0.0f}}, {{1, true, {}}}));
        Home();
    }

    std::string Shown() const
    {
        return pelluvia::DialogM::isShown() ? pelluvia::DialogM::Shown().description : "";
    }

    // Answers the dialog by button id and steps two frames for the consequences. Id 0 means cancel
    // in the optional prompt and update in the mandatory one, where it is the sole button.
    void Press(int id)
    {
        pelluvia::DialogM::ButtonPressed(id);
        driver->Steps(2);
    }

    // Looks for a text property and returns an empty string if the key is missing or holds another
    // type. An expected "false" therefore demands the string, not a boolean.
    static std::string Prop(const pelluvia::AnalyticsClient::Properties& p, const std::string& key)
    {
        for (const auto& [k, v] : p)
            if (k == key)
                if (const auto* s = std::get_if<std::string>(&v)) return *s;
        return "";
    }

    // The properties of the last "updateShown" event (the one carrying "mustUpdate").
    pelluvia::AnalyticsClient::Properties LastUpdateShown() const
    {
        // Walks backwards, so the newest event wins when several prompts were answered. No match
        // gives an empty set, and Prop() then returns an empty string.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            for (const auto& [k, v] : *it)
                if (k == "mustUpdate") return *it;
        return {};
    }

    std::vector<pelluvia::AnalyticsClient::Properties> sent;
};

TEST_F(HomeUpdatePromptTest, TheOptionalPromptShowsOncePerRunUnlessALessonAsks)
{
    // Far above the version being tested, so an update is on offer. Only the current version is
    // raised, not the one that must be installed, which keeps the prompt optional.
    pelluvia::Features::currentVersionString = "99.0.0";
    HomeScene::TestForAppUpdate("");
    // Asked twice before a frame has passed, as two callers might do; the prompt that results is
    // still answered with a single press.
    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    ASSERT_TRUE(pelluvia::DialogM::isShown());
    EXPECT_EQ(pelluvia::DialogM::Buttons().size(), 2u) << "cancel and update";
    Press(0);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage);
    EXPECT_EQ(Prop(LastUpdateShown(), "mustUpdate"), "false");
    EXPECT_EQ(Prop(LastUpdateShown(), "goingToUpdate"), "false");

    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage) << "the standard prompt once per run";
    // A text from a lesson gets past the once-per-run rule, because the user has just tried
    // something that cannot go on without the update.
    HomeScene::TestForAppUpdate("This lesson needs a newer app");
    driver->Steps(2);
    EXPECT_TRUE(HomeScene::state.showUpdateMessage);
}

// The mandatory prompt has only the update button; like the optional one, the standard prompt
// shows once a run, and a return home does not ask again by itself.
TEST_F(HomeUpdatePromptTest, TheMandatoryPromptOffersOnlyTheUpdateOncePerRun)
{
    // Raises the version that must be installed, which turns the prompt into the mandatory one.
    // The optional version is not touched.
    pelluvia::Features::mustUpdateVersionString = "99.0.0";
    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    ASSERT_TRUE(HomeScene::state.showUpdateMessage);
    EXPECT_EQ(pelluvia::DialogM::Buttons().size(), 1u) << "no way around it";
    Press(0);
    EXPECT_EQ(Prop(LastUpdateShown(), "mustUpdate"), "true");
    EXPECT_EQ(Prop(LastUpdateShown(), "goingToUpdate"), "true");
    EXPECT_FALSE(HomeScene::state.showUpdateMessage);

    // Hides and shows the screen, as a visit to another one would, to prove that coming back is
    // not itself a reason to ask.
    HomeScene::HideScene(true);
    driver->Steps(2);
    HomeScene::HideScene(false);
    driver->Steps(2);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage) << "a return home asks nothing";
    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage) << "the standard prompt once per run";
    // The lesson's own text brings the prompt back, and it must still be the mandatory form with
    // one button.
    HomeScene::TestForAppUpdate("This lesson needs a newer app");
    driver->Steps(2);
    EXPECT_TRUE(HomeScene::state.showUpdateMessage);
    EXPECT_EQ(pelluvia::DialogM::Buttons().size(), 1u);
}

TEST_F(HomeUpdatePromptTest, NoPromptWithoutANewerVersionOrWithTheCheckOff)
{
    // No newer version has been set here, so nothing may be shown. The second half sets one but
    // switches the check off, which shows that the switch alone is enough.
    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage);
    pelluvia::Features::currentVersionString = "99.0.0";
    pelluvia::AppConfig::isCheckForUpdateVersion = false;
    HomeScene::TestForAppUpdate("");
    driver->Steps(2);
    EXPECT_FALSE(HomeScene::state.showUpdateMessage);
    // The switch is static and would silence the prompt in later tests, so it is turned on again.
    pelluvia::AppConfig::isCheckForUpdateVersion = true;
}

// ---- section pictures ----

class HomeSectionPicturesTest : public test::HomeSceneFixture
{
protected:
    // The section with the picture comes first, so its band is the front one that FirstBand()
    // returns. What follows the question mark in the address is the picture's timestamp.
    std::string CatalogueWithPicture(const std::string& url)
    {
        return Catalogue({{"kids", {1, 2}, url, 2.0f}, {"more", {3}, "", 0.0f}},
                         {{1, true, {}}, {2, true, {}}, {3, true, {}}});
    }

    // Returns null when the screen has no bands, so a test can assert on it before reading the
    // colour.
    const pelluvia::PelSprite* FirstBand(const HomeScene& home) const
    {
        return home.GroupBands().empty() ? nullptr : home.GroupBands().front().Get();
    }
};

TEST_F(HomeSectionPicturesTest, APictureIsFetchedOnceAndAgainOnlyWhenItsTimestampChanges)
{
    // Kept without a timestamp, because the server's files and counts are looked up by the bare
    // path while the catalogue adds "?111" or "?222".
    const std::string path = "/lessons/lesson_tags/kids.png";
    server->SetFile(path, test::Png8x8(0.8f));
    WriteCatalogue(CatalogueWithPicture(path + "?111"));
    HomeScene& home = Home();
    // The list of timestamps is written once the picture has arrived, so its appearance marks the
    // end of the download.
    ASSERT_TRUE(
        RunUntil([&] { return pelluvia::Storage::FileExists(pelluvia::TagBackgroundTimestamps::jsonPath); }));
    EXPECT_EQ(server->Count(path), 1);
    pelluvia::TagBackgroundTimestamps list;
    list.Load();
    // The list is keyed by file name without the folders, and the value is the part after the
    // question mark.
    EXPECT_EQ(list.Get("kids.png"), "111");
    ASSERT_NE(FirstBand(home), nullptr);
    // White leaves a sprite's picture unchanged, while the plain band is tinted. The colour thus
    // tells whether the picture is in use.
    EXPECT_EQ(FirstBand(home)->Color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f))
        << "the picture shows in its colours";

    // The next build takes the picture from the disk.
    home.RecreateIcons(false);
    // Thirty frames give an unwanted request time to reach the server; the count must still be 1
    // after them.
    driver->Steps(30);
    EXPECT_EQ(server->Count(path), 1);

    // A new timestamp downloads it afresh and stores the new one.
    HomeScene::DestroyInstance();
    driver->Step();
    WriteCatalogue(CatalogueWithPicture(path + "?222"));
    // Loads the changed catalogue into the lessons explicitly, since those of the first one are
    // still in memory after the screen is gone.
    ASSERT_TRUE(pelluvia::Lesson::InitializeLessonsFromJson(CatalogueWithPicture(path + "?222"), true));
    Home();
    ASSERT_TRUE(RunUntil([&] { return server->Count(path) == 2; }));
    // The server counts a request before the client has stored its result, so the list is read
    // from the disk again on each poll until the new timestamp is there.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            pelluvia::TagBackgroundTimestamps stored;
            stored.Load();
            return stored.Get("kids.png") == "222";
        }));
}

// The picture's path climbs two folders up. Neither the data folder nor its parent may receive the
// file, and the band has to carry on with its plain colour.
TEST_F(HomeSectionPicturesTest, APictureOutsideTheDataFolderIsRefused)
{
    WriteCatalogue(CatalogueWithPicture("/../../escape.png?5"));
    HomeScene& home = Home();
    driver->Steps(30);
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.png"));
    ASSERT_NE(FirstBand(home), nullptr);
    EXPECT_NE(FirstBand(home)->Color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f))
        << "the band keeps its plain colour";
}

// The texts of the strips over the catalogue (the level selector's header and numbers, the
// lessons-list strip's caption) and a section's subtitle are drawn large enough to read on a
// phone, whose window shows a scene unit as half a pixel.
TEST_F(HomeSceneTest, TheTopStripsAndSectionSubtitleReadOnAPhone)
{
    std::string catalogue = Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}});
    // The fixture's catalogue helper takes no subtitle, so the finished JSON is parsed, the key is
    // added to the first section and the text is written out again.
    engine::Json doc = engine::Json::parse(catalogue);
    doc["tags"][0]["subtitle_key"] = "all_subtitle";
    catalogue = engine::JsonUtil::Dump(doc);
    // Installed before the screen is built, because the subtitle key has to find its text during
    // the build.
    pelluvia::Localization::translations = pelluvia::AppTextsFormat::Tables{
        {"en", {{"Level", "Level"}, {"OpenLessonsList", "All lessons"}, {"all_subtitle", "Stories of old"}}}};
    WriteCatalogue(catalogue);
    HomeScene& home = Home();
    driver->Steps(5);
    const pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::Instance();
    ASSERT_NE(selector, nullptr);
    // The em as drawn, in scene units (a text's object may be scaled to sharpen its glyphs).
    const auto fontOf = [](const engine::Object* object)
    {
        // A missing object or text yields 0, which falls below the least size in all four cases,
        // so a renamed object fails the test instead of being skipped.
        engine::Text* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
        if (!text) return 0.0f;
        const engine::Object& drawn = text->GetObject();
        // Carries a vector as long as the font size through the object's transform; subtracting
        // the transformed origin leaves the scale and drops the position. A font of 56 on an
        // object scaled by 0.5 comes out as 28.
        const engine::Vec3 up = drawn.TransformPoint({0.0f, text->Layout().fontSize, 0.0f}) -
                                drawn.TransformPoint({0.0f, 0.0f, 0.0f});
        return std::hypot(up.x, up.y);
    };
    engine::Object* homeRoot = &home.GetObject();
    struct Case
    {
        const char* what;
        float size;
        float least;
    };
    // At half a pixel per unit the limits are 14 pixels for the level texts, 20 for the caption
    // and 13 for the subtitle.
    const Case cases[] = {
        {"level header", fontOf(selector->GetObject().FindDeep("Title")), 28.0f},
        {"level number", fontOf(selector->GetObject().FindDeep("LevelLabel_0")), 28.0f},
        {"lessons list caption", fontOf(homeRoot->FindDeep("btnOpenLessonsList")), 40.0f},
        {"section subtitle", fontOf(homeRoot->FindDeep("subTitle")), 26.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_GE(c.size, c.least);
    }
    // The tables are static, so they are dropped again to keep these texts out of other tests.
    pelluvia::Localization::translations.reset();
}

} // namespace
