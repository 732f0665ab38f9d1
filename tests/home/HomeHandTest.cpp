#include "tests/home/IconWorld.h"

#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Input.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using pelluvia::HomeHand;

// The home screen over a catalogue of three downloaded lessons, on the fake clock; every display
// turn of the hand is recorded with its time and target.
class HomeHandTest : public test::IconWorld
{
protected:
    struct Turn
    {
        double time;
        int target;
    };

    void Build(int doneFirst = 0)
    {
        for (int number : {81, 82, 83})
        {
            auto lesson = Stub(number);
            lesson->SetWasDownloaded(true);
            // Pictures on the device: a picture fetched from the server is a running download.
            const std::filesystem::path file =
                DataFile(pelluvia::LessonIconController::GetIconPathForLesson(*lesson));
            std::filesystem::create_directories(file.parent_path());
            const auto png = test::Png8x8();
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            if (number - 80 <= doneFirst) Score(number, 3, true);
        }
        home = pelluvia::HomeScene::Instance();
        ASSERT_NE(home, nullptr);
        hand = home->GetObject().GetComponent<HomeHand>();
        ASSERT_NE(hand, nullptr);
        hand->AnimHelperInit();
    }

    // Runs `seconds` of frames, recording each display turn.
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int k = 0; k < frames; ++k)
        {
            const bool before = hand->HelperShown();
            driver->Step();
            if (!before && hand->HelperShown())
                turns.push_back({driver->world.GetTime().time, hand->LastTurnTarget()});
        }
    }

    pelluvia::HomeScene* home = nullptr;
    HomeHand* hand = nullptr;
    std::vector<Turn> turns;
};

TEST_F(HomeHandTest, EachDisplayWaitsLongerThanTheOneBefore)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    // The grid settles (its first frames scroll to the stored position, which counts as activity).
    Run(1.0);
    hand->AnimHelperInit();
    const double start = driver->world.GetTime().time;
    Run(110.0);
    ASSERT_GE(turns.size(), 6u);
    // Shown 4 s, hidden, then the next gap by rank: 7, 12, 17, 20, 20 s.
    const std::vector<double> gaps = {7.0, 12.0, 17.0, 20.0, 20.0};
    EXPECT_NEAR(turns[0].time - start, 4.0, 0.05) << "the first display after 4 idle seconds";
    for (std::size_t k = 0; k < gaps.size(); ++k)
    {
        SCOPED_TRACE("display " + std::to_string(k + 1));
        EXPECT_NEAR(turns[k + 1].time - (turns[k].time + HomeHand::shownTime), gaps[k], 0.05);
    }
    for (const Turn& turn : turns)
        EXPECT_EQ(turn.target, 0) << "the first lesson not done";
}

TEST_F(HomeHandTest, TheHandPointsAtTheFirstLessonNotDoneAndNoneWhenAllAreDone)
{
    ASSERT_NO_FATAL_FAILURE(Build(1));
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), 1);
    Score(82, 2, true);
    Score(83, 1, true);
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), -1);
    hand->AnimHelperInit();
    Run(30.0);
    EXPECT_TRUE(turns.empty());
}

TEST_F(HomeHandTest, ALessonNotDownloadedGetsNoHand)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    pelluvia::Lesson::GetLessonByNumber(81)->SetWasDownloaded(false);
    hand->AnimHelperInit();
    Run(20.0);
    EXPECT_TRUE(turns.empty());
}

TEST_F(HomeHandTest, ADownloadCountsAsActivityExceptOnAFreshInstall)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    auto lesson = Publish(test::LessonSpec{});
    server->Script(test::LessonSpec{}.ImagesZip(), Fault::HalfThenStall);
    Start(lesson);
    Run(10.0);
    EXPECT_TRUE(turns.empty()) << "a running download keeps the hand away";

    bool fresh = true;
    pelluvia::HomeRequests::freshInstallAsked.Subscribe(*root, [&fresh](bool& value) { value = fresh; });
    Run(1.0);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_LT(turns[0].time, 10.7) << "half a second of idleness on the first run";
    server->Release();
}

TEST_F(HomeHandTest, AKeyHeldDownKeepsTheHandAwayUntilItIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    Run(1.0);
    hand->AnimHelperInit();
    engine::Input& input = driver->world.GetInput();
    input.InjectKey(engine::Key::Space, true);
    Run(10.0);
    EXPECT_TRUE(turns.empty()) << "a held key is activity in every frame it is held";
    input.InjectKey(engine::Key::Space, false);
    const double released = driver->world.GetTime().time;
    Run(5.0);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0].time - released, 4.0, 0.1) << "idle counts from the release";
}

TEST_F(HomeHandTest, TheBubbleOfTheSelectorHoldsTheHandButTheTurnCounts)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::Instance();
    ASSERT_NE(selector, nullptr);
    selector->ShowInfoBubble(0, false);
    Run(5.0);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FALSE(pelluvia::HandHelper::IsInstance() && pelluvia::HandHelper::isAnimation());
}

// The developer panel sits above home and answers the screens' question about the scene: while
// it is pulled out the hand stays away, as it does for the selector's bubble.
TEST_F(HomeHandTest, APulledOutDeveloperPanelHoldsTheHandButTheTurnCounts)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    engine::Object& panel = driver->world.CreateObject("DevPanel");
    pelluvia::TaskScreenEvents::sceneAsked.Subscribe(panel, [](pelluvia::TaskScreenEvents::Scene& scene)
                                                     { scene.devPanelShown = true; });
    Run(5.0);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FALSE(pelluvia::HandHelper::IsInstance() && pelluvia::HandHelper::isAnimation());
}

TEST_F(HomeHandTest, ThePacingRestartsAtRankOneForTheSameLessonAfterAnInteraction)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    for (int k = 0; k < 600 && turns.empty(); ++k)
        Run(1.0 / 60.0);
    ASSERT_EQ(turns.size(), 1u);
    Run(HomeHand::shownTime + 0.1);
    EXPECT_FALSE(hand->HelperShown()) << "hidden 4 s after it showed";
    EXPECT_EQ(HomeHand::Pacing().helperShowDelaysMinIdx, 1);
    hand->AnimHelperInit();
    EXPECT_EQ(HomeHand::Pacing().helperShowDelaysIdx, 1)
        << "the same suggestion restarts at the minimum rank";
}

// A child with many diamonds is shown the store on the first, third and fifth idle turns only;
// the other turns, and every turn without enough diamonds or without an enabled store button,
// point at the lesson.
TEST_F(HomeHandTest, TheStoreTakesTheOddTurnsUpToTheFifthForAChildWithManyDiamonds)
{
    struct Case
    {
        int diamonds;
        bool shopEnabled;
        std::vector<int> targets;
    };
    const Case cases[] = {
        {250, true, {-1, 0, -1, 0, -1, 0, 0}},
        {200, true, {-1, 0, -1, 0, -1, 0, 0}},
        {199, true, {0, 0, 0, 0}},
        {250, false, {0, 0, 0, 0}},
    };
    ASSERT_NO_FATAL_FAILURE(Build());
    pelluvia::ButtonS_UI* shop = home->GetBottomBarButton(pelluvia::PelluviaController::ButtonTypes::Shop);
    ASSERT_NE(shop, nullptr);
    Run(1.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.diamonds) + (c.shopEnabled ? " enabled" : " disabled"));
        HomeHand::ResetForTests();
        pelluvia::Scores::currLangScores->SetCurrentLangTotalAdditionalScore(c.diamonds);
        shop->EnableButtonUI(c.shopEnabled);
        hand->AnimHelperInit();
        turns.clear();
        // A store display does not raise the rank: seven turns come after 4 s idle and gaps of 4, 7,
        // 7, 12, 12 and 17 s after each 4 s display; four lesson turns within 52 s.
        Run(c.targets.size() > 4 ? 95.0 : 60.0);
        std::vector<int> targets;
        for (const Turn& turn : turns)
            targets.push_back(turn.target);
        targets.resize(std::min(targets.size(), c.targets.size()));
        EXPECT_EQ(targets, c.targets);
    }
}

// The automatic test as the hand sees it: a referee that answers the hand's questions the way
// the test's lists say, recording what it was asked.
class HomeHandAutoTestTest : public HomeHandTest
{
protected:
    void SetUp() override
    {
        HomeHandTest::SetUp();
        pelluvia::Settings::SetAutoTest(true);
        engine::Object& test = driver->world.CreateObject("AutoTest");
        HomeHand::autoTestLessonMet.Subscribe(test,
                                              [this](int number, bool done, bool& mayTry)
                                              {
                                                  met[number] = done;
                                                  if (usedUp.count(number)) mayTry = false;
                                              });
        HomeHand::autoTestRetriesAsked.Subscribe(test,
                                                 [this](bool& value)
                                                 {
                                                     ++retriesAsked;
                                                     value = retries;
                                                 });
        HomeHand::autoTestLanguageChangeAsked.Subscribe(test,
                                                        [this](bool& value)
                                                        {
                                                            ++languageAsked;
                                                            value = changeLanguage;
                                                        });
    }

    void TearDown() override
    {
        pelluvia::Settings::SetAutoTest(false);
        HomeHandTest::TearDown();
    }

    std::map<int, bool> met;
    std::set<int> usedUp;
    bool retries = false;
    bool changeLanguage = false;
    int retriesAsked = 0;
    int languageAsked = 0;
};

// Done lessons are reported so the test forgets them, a lesson out of tries is passed over, and
// a synthetic one is never suggested.
TEST_F(HomeHandAutoTestTest, TheHandSuggestsTheFirstLessonTheTestMayStillTry)
{
    ASSERT_NO_FATAL_FAILURE(Build(1));
    usedUp.insert(82);
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), 2);
    EXPECT_EQ(met, (std::map<int, bool>{{81, true}, {82, false}, {83, false}}))
        << "every slot up to the suggestion is reported, with its done state";
    pelluvia::Lesson::GetLessonByNumber(83)->isSynthetic = true;
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), -1);
    usedUp.clear();
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), 1);
}

// A group's icon is suggested while its own lesson or a member may still be played, downloaded or
// not (the panel's icon downloads it), and passed over once none may.
TEST_F(HomeHandAutoTestTest, AGroupIconIsSuggestedWhileItsPanelHoldsALessonToPlay)
{
    ASSERT_NO_FATAL_FAILURE(Build(1));
    const auto group = pelluvia::Lesson::GetLessonByNumber(82);
    group->groupedLessons = std::vector<std::int32_t>{83};
    group->SetWasDownloaded(false);
    usedUp.insert(82);
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), 1) << "its member 83 is left";
    EXPECT_TRUE(met.count(83));
    usedUp.insert(83);
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), -1);
    usedUp.clear();
    pelluvia::Lesson::GetLessonByNumber(83)->isSynthetic = true;
    EXPECT_EQ(hand->suggestedLessonVisibleIdx(), 1) << "its own lesson";
    EXPECT_EQ(hand->LessonVisibleIdxForAnimHelper(), 1) << "not downloaded, and still pointed at";
}

// With no lesson left the hand waits while the test has retries, else it lets the test decide on
// the language and, on a switch, taps the user button.
TEST_F(HomeHandAutoTestTest, WithNoLessonLeftTheTestDecidesBetweenWaitingAndTheLanguageControl)
{
    const struct
    {
        bool retries;
        bool changeLanguage;
        bool languageAsked;
        bool userButtonTurn;
    } cases[] = {
        {true, true, false, false},
        {false, false, true, false},
        {false, true, true, true},
    };
    ASSERT_NO_FATAL_FAILURE(Build(3));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.retries) + std::to_string(c.changeLanguage));
        retries = c.retries;
        changeLanguage = c.changeLanguage;
        retriesAsked = languageAsked = 0;
        turns.clear();
        hand->AnimHelperInit();
        Run(6.0);
        EXPECT_GE(retriesAsked, 1);
        EXPECT_EQ(languageAsked >= 1, c.languageAsked);
        EXPECT_EQ(!turns.empty(), c.userButtonTurn);
        if (!turns.empty())
        {
            EXPECT_EQ(turns.front().target, -2) << "the user button";
        }
    }
}

// In the automatic test the hand's tap is real: it reaches the icon's button, as a finger would,
// and the icon acts on it (these stub lessons lack their files, so the tap starts the download).
TEST_F(HomeHandAutoTestTest, TheHandsRealTapReachesTheSuggestedIcon)
{
    ASSERT_NO_FATAL_FAILURE(Build(1));
    pelluvia::LessonIconController* icon = home->IconCtrls()[1].Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->lesson->number, 82);
    for (int k = 0; k < 20 * 60 && root->opened.empty() && !icon->IsBeingDownloaded(); ++k)
        driver->Step();
    EXPECT_TRUE(icon->IsBeingDownloaded() || root->opened == std::vector<int>{82})
        << "the tap opened lesson 82 or started its download";
    EXPECT_NE(HomeHand::Pacing().helperLastLessonId, -2) << "the hand pointed at it";
}

// A long catalogue on a window of each shape, the test's hand pointing at lessons far down it.
class HomeHandWindowTest : public HomeHandAutoTestTest,
                           public ::testing::WithParamInterface<std::pair<int, int>>
{
protected:
    void UseWindow()
    {
        using C = pelluvia::PelluviaController;
        const auto [width, height] = GetParam();
        C::ScreenWidth = static_cast<float>(width);
        C::ScreenHeight = static_cast<float>(height);
        C::ScreenHeightUnSafe = C::ScreenHeight;
        C::padding = C::ScreenHeight * 0.0125f;
        C::safeAspect = C::ScreenWidth / C::ScreenHeight;
        C::landscape = width > height;
        C::mainCamera->orthographicSize = C::ScreenHeight / 2.0f;
    }

    // What a tap at a world point reaches: the object of the nearest collider, or none.
    const engine::Object* TapAt(engine::Vec2 at)
    {
        engine::Ray ray;
        ray.origin = {at.x, at.y, -500.0f};
        const auto hit = driver->world.GetOrAddSystem<engine::Physics>().Raycast(
            ray, pelluvia::PelluviaController::RayDistance);
        return hit ? hit->object : nullptr;
    }

    static bool Within(const engine::Object* object, const engine::Object* root)
    {
        for (; object; object = object->Parent())
            if (object == root) return true;
        return false;
    }
};

// Every icon brought into view for the hand stands whole between the bars: a tap on its middle
// reaches its own button, and neither bar covers its upper or lower edge.
TEST_P(HomeHandWindowTest, EveryIconScrolledToStandsWholeBetweenTheBars)
{
    UseWindow();
    for (int number = 101; number <= 130; ++number)
        Stub(number);
    home = pelluvia::HomeScene::Instance();
    ASSERT_NE(home, nullptr);
    const int slots = static_cast<int>(home->IconCtrls().size());
    ASSERT_EQ(slots, 30);
    const float half = 0.45f * home->IconSizeValue();
    for (int order : {29, 0, 17, 28, 3, 24})
    {
        SCOPED_TRACE("slot " + std::to_string(order));
        home->ScrollToShowIconWhole(order, 0.23f);
        for (int k = 0; k < 60 && home->Scroller()->animToPosCo.IsRunning(); ++k)
            driver->Step();
        // The icons near the view take their buttons as the lazy loader reaches them.
        for (int k = 0; k < 30; ++k)
            driver->Step();
        EXPECT_FALSE(home->IconNeedsScrollToShowWhole(order));
        const pelluvia::LessonIconController* icon = home->IconCtrls()[static_cast<std::size_t>(order)].Get();
        ASSERT_NE(icon, nullptr);
        const pelluvia::ButtonS* button = icon->ButtonScrt();
        ASSERT_NE(button, nullptr);
        const engine::Vec3 at = button->GetObject().Position();
        EXPECT_EQ(TapAt({at.x, at.y}), &button->GetObject());
        for (float edge : {at.y + half, at.y - half})
        {
            const engine::Object* reached = TapAt({at.x, edge});
            EXPECT_FALSE(Within(reached, home->TopBar()) || Within(reached, home->BottomBar()))
                << "a bar covers the icon at y " << edge;
        }
    }
}

// The first lesson the test may still try stands a little under the bottom bar: the test's hand
// brings it out first, and its real tap opens it instead of landing on the bar.
TEST_P(HomeHandWindowTest, TheHandsTapOpensALessonHalfUnderTheBottomBar)
{
    UseWindow();
    for (int number = 101; number <= 130; ++number)
    {
        auto lesson = Stub(number);
        lesson->SetWasDownloaded(true);
        const std::filesystem::path file =
            DataFile(pelluvia::LessonIconController::GetIconPathForLesson(*lesson));
        std::filesystem::create_directories(file.parent_path());
        const auto png = test::Png8x8();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    home = pelluvia::HomeScene::Instance();
    ASSERT_NE(home, nullptr);
    driver->Step();
    // A slot below the view; the grid jumps so that its middle is a fifth of an icon under the
    // bottom bar's upper edge.
    const int slot = 24;
    const pelluvia::LessonIconController* icon = home->IconCtrls()[slot].Get();
    ASSERT_NE(icon, nullptr);
    const float edge = home->BottomBar()->Position().y;
    const float middle = icon->GetObject().Position().y;
    const float jump = home->Scroller()->Position().y + edge - middle - 0.2f * home->IconSizeValue();
    home->StoreScrollerPosition(jump);
    home->UpdateOrRestoreScrollerPosition(0.0f, false, false, false);
    driver->Step();
    for (int number = 101; number < 101 + slot; ++number)
        Score(number, 3, true);
    hand = home->GetObject().GetComponent<HomeHand>();
    ASSERT_NE(hand, nullptr);
    hand->AnimHelperInit();
    for (int k = 0; k < 40 * 60 && root->opened.empty() && !icon->IsBeingDownloaded(); ++k)
        driver->Step();
    EXPECT_TRUE(icon->IsBeingDownloaded() || root->opened == std::vector<int>{101 + slot})
        << "the tap opened lesson " << 101 + slot << " or started its download";
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeHandWindowTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

} // namespace
