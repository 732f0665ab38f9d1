/*
 * Checks how achievements load from the preferences, unlock, queue their popups and follow the
 * threshold rules, and how the popup lies on the screen. Most tests get the handler through
 * Handler(), which builds it on first use and keeps it in PelluviaController, so stored values
 * must be written before that call. Scores::RewardScores() shows the effect: a quiet unlock pays
 * at once, a popup pays when it leaves. The drawing tests share RestingPopupOverTitle, which must
 * run before DrawIndex because it sets the renderer. The rule tests replace the handler for each
 * case instead.
 */
#include "tests/scores/ScoresFixture.h"
#include "tests/support/app/TestScreen.h"

#include "app/AppCamera.h"
#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "content/tasks/Task.h"
#include "scores/AchievementsHandler.h"
#include "scores/AchievementsTable.h"
#include "scores/PlayGamesScript.h"
#include "ui/widgets/PelSprite.h"

#include "engine/io/Preferences.h"
#include "engine/render/Canvas.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Ids = AchievementsIds;

// Fixture with a 1280x720 screen, the same size as the camera that the drawing tests create, so
// positions can be compared with the screen's edges.
class AchievementsHandlerTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
    }

    // Returns the handler held by PelluviaController and creates it if there is none. Later calls
    // give the same object, so changing the store after the first call does not reload the table.
    AchievementsHandler& Handler()
    {
        if (!PelluviaController::achievementHandler)
            PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
        return *PelluviaController::achievementHandler;
    }
    // Advances in frames of 0.05 s, rounding a duration up to a whole frame. As 0.05 has no exact
    // binary form, the running sum can cost one frame more, so the tests keep their waits clear of
    // the exact moments.
    void StepSeconds(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.05)
            driver.Step(0.05);
    }
    // A task title's bubble where the popup comes to rest, sorting on a canvas of its own as the
    // real one does; null when the collection is missing.
    static PelSprite* TitleStandIn()
    {
        PelSprite* title = PelSprite::CreateSpriteFromCollection(
            "TaskTitle", nullptr, {900.0f, 120.0f}, "ButtonIconCollection", "circleR40", false, false, 0.5f,
            1.0f, engine::Anchor::MiddleCenter);
        if (!title) return nullptr;
        // Centred at y 300 with a height of 120, the bubble reaches from 240 to 360, the upper
        // edge of a 720 high screen, and so lies where the popup stops.
        title->GetObject().SetLocalPosition({0.0f, 300.0f, -10.0f});
        // With its own sorting the bubble does not simply follow its place in the object tree,
        // which is the situation the draw order tests are about.
        title->GetObject().AddComponent<engine::Canvas>().overrideSorting = true;
        return title;
    }
    // On the app's camera of a 1280x720 window, over a title stand-in: a popup unlocked and come to
    // rest (null, failing the test, when it did not show).
    const engine::Object* RestingPopupOverTitle()
    {
        // Camera and renderer are set up before any frame is stepped, since DrawIndex reads the
        // order of the last frame drawn.
        AppCamera::Create(driver.world, 1280, 720);
        renderer = &driver.world.GetOrAddSystem<engine::Renderer>();
        title = TitleStandIn();
        EXPECT_NE(title, nullptr);
        AchievementsHandler& handler = Handler();
        handler.UnlockAchievement(Ids::ShareApp, false);
        // One second is enough for the popup to arrive and well short of the 3 s after which it is
        // still on screen, so it is caught at rest.
        StepSeconds(1.0);
        // EXPECT is used because googletest's ASSERT macros return without a value and cannot
        // stand in a function that returns a pointer. Callers therefore check the result
        // themselves.
        EXPECT_TRUE(handler.PopupIsShown());
        EXPECT_NE(handler.Popup(), nullptr);
        return handler.Popup();
    }
    // Where the object is drawn in the last frame's order; -1 when it is not drawn.
    int DrawIndex(const engine::Object* of) const
    {
        const auto& order = renderer->DrawOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].drawable && &order[i].drawable->GetObject() == of) return static_cast<int>(i);
        return -1;
    }

    // Both pointers stay null until RestingPopupOverTitle sets them; the title can be null even
    // then, which is why its users assert it.
    engine::Renderer* renderer = nullptr;
    PelSprite* title = nullptr;
};

TEST_F(AchievementsHandlerTest, TheTableLoadsFromThePreferencesAndCountsTheRewardsOfUnlockedOnes)
{
    // The store is filled before Handler() is first called, because the table is read when the
    // handler is created.
    Store().SetFloat("rookie", 100.0f);
    Store().SetString("rookieUnlockDate", "03/04/2025 10:20:30");
    Store().SetFloat("expert", 150.0f); // counts as unlocked, written back as 100
    Store().SetString("expertUnlockDate", "not a date");
    Store().SetFloat("painter", 50.0f);

    AchievementsHandler& handler = Handler();

    ASSERT_EQ(handler.List().size(), 31u);
    EXPECT_EQ(handler.List().front().Id(), "hintUsed");
    EXPECT_TRUE(handler.IsUnlocked(Ids::Rookie));
    EXPECT_EQ(Achievement::FormatDate(handler.Find(Ids::Rookie)->UnlockDate()), "03/04/2025 10:20:30");
    EXPECT_TRUE(handler.IsUnlocked(Ids::Expert));
    EXPECT_TRUE(handler.Find(Ids::Expert)->UnlockDate()); // an unreadable date becomes now
    EXPECT_FALSE(handler.IsUnlocked(Ids::Painter));
    EXPECT_FLOAT_EQ(handler.Find(Ids::Painter)->Progress(), 50.0f);
    // Only Rookie and Expert pay, 30 together; Painter at 50 is still locked and adds nothing.
    EXPECT_EQ(Scores::RewardScores(), 10 + 20);
    EXPECT_FLOAT_EQ(Store().GetFloat("expert", 0.0f), 100.0f);
    // A locked achievement gets a date entry too, holding the earliest date instead of a real one.
    EXPECT_EQ(Store().GetString("painterUnlockDate"), "01/01/0001 00:00:00");
}

TEST_F(AchievementsHandlerTest, AQuietUnlockAddsTheRewardOnceAndIsStored)
{
    AchievementsHandler& handler = Handler();
    handler.UnlockAchievement(Ids::ShareApp, true);
    // The repeat must change nothing: the reward stays 20 instead of growing to 40.
    handler.UnlockAchievement(Ids::ShareApp, true);

    EXPECT_EQ(Scores::RewardScores(), 20);
    EXPECT_EQ(handler.QueuedPopups(), 0u);
    // ShareApp is stored under the key "goodFriend", so the preference key cannot be derived from
    // the enumerator's name.
    EXPECT_FLOAT_EQ(Store().GetFloat("goodFriend", 0.0f), 100.0f);
    EXPECT_TRUE(Achievement::ParseDate(Store().GetString("goodFriendUnlockDate")));
}

TEST_F(AchievementsHandlerTest, PopupsShowOneAfterAnotherAndAddTheirRewardWhenTheyLeave)
{
    AchievementsHandler& handler = Handler();
    handler.UnlockAchievement(Ids::ShareApp, false);
    handler.UnlockAchievement(Ids::Painter, false);
    // No frame has run yet, so both wait in the queue and neither has paid.
    EXPECT_EQ(handler.QueuedPopups(), 2u);
    EXPECT_EQ(Scores::RewardScores(), 0);

    driver.Step();
    EXPECT_TRUE(handler.PopupIsShown());
    // Showing a popup takes it off the queue, so QueuedPopups counts only those still waiting.
    EXPECT_EQ(handler.QueuedPopups(), 1u);
    ASSERT_NE(handler.Popup(), nullptr);
    EXPECT_EQ(handler.Popup()->Name(), "AchievementPopup");
    StepSeconds(3.0);
    EXPECT_EQ(Scores::RewardScores(), 0) << "still on screen";
    // At about 3.7 s the first popup has left and paid its 20. The second then takes its own turn
    // of the same length and adds 10, which makes 30.
    StepSeconds(0.7);
    EXPECT_EQ(Scores::RewardScores(), 20);
    StepSeconds(3.7);
    EXPECT_EQ(Scores::RewardScores(), 30);
    EXPECT_FALSE(handler.PopupIsShown());
}

// The popup slides in from the top over the task: it is drawn in front of the task's title,
// whose bubble sorts on a canvas of its own (a stand-in here, where the popup comes to rest).
TEST_F(AchievementsHandlerTest, ThePopupIsDrawnOverTheTasksTitle)
{
    const engine::Object* popup = RestingPopupOverTitle();
    ASSERT_TRUE(popup && title);
    const int titleAt = DrawIndex(&title->GetObject());
    const int popupAt = DrawIndex(popup);
    // An object that is not drawn has index -1, and any drawn popup would beat that. Requiring
    // both indices to be at least 0 keeps the comparison meaningful.
    ASSERT_GE(titleAt, 0);
    ASSERT_GE(popupAt, 0);
    EXPECT_GT(popupAt, titleAt) << "the popup is drawn under the task's title";
}

// At rest the popup covers no more than the top bar's band at the window's top, its icon and
// caption inside that band, so a task's title and work below the bar stay in sight.
TEST_F(AchievementsHandlerTest, TheRestingPopupCoversOnlyTheTopBarsBand)
{
    const engine::Object* popup = RestingPopupOverTitle();
    ASSERT_NE(popup, nullptr);
    // World y is 0 at the screen's centre and grows upwards, so the top edge lies at half the
    // height.
    const float top = PelluviaController::ScreenHeight / 2.0f;
    // The band is 0.9 of the bar's height but never less than minPopupBand, so a low bar does not
    // squeeze the popup.
    const float bandBottom =
        top - std::max(0.9f * PelluviaController::GetNaviBarHeight(), AchievementsHandler::minPopupBand);
    // 75 is the distance from the popup's centre to its lower edge; half a unit of tolerance is
    // allowed there.
    EXPECT_NEAR(popup->LocalPosition().y - 75.0f, bandBottom, 0.5f) << "its lower edge";
    for (const char* part : {"Icon", "Caption"})
    {
        const engine::Object* child = popup->FindChild(part);
        ASSERT_NE(child, nullptr) << part;
        // Each part must fit with 25 units on either side of its centre, both above the band's
        // lower edge and below the top of the screen.
        EXPECT_GT(child->Position().y - 25.0f, bandBottom) << part;
        EXPECT_LT(child->Position().y + 25.0f, top) << part;
    }
}

// The white popup lies on the white title bubble: a soft shadow below its lower edge, drawn
// over the title too, sets it apart.
TEST_F(AchievementsHandlerTest, TheRestingPopupCastsASoftShadowOnTheTitleBelowIt)
{
    const engine::Object* popup = RestingPopupOverTitle();
    ASSERT_TRUE(popup && title);
    const engine::Object* shadow = popup->FindChild("Shadow");
    ASSERT_NE(shadow, nullptr);
    const auto* quad = shadow->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(quad && quad->mesh);
    // The bounds are in the mesh's own coordinates, so the shadow's world y is added to obtain its
    // upper edge.
    const engine::Aabb& box = quad->mesh->GetBounds();
    // The shadow has to begin exactly where the rim ends, at the popup's centre minus 75 minus
    // popupRim. Changing the popup's height means changing the 75 in this test and in the band
    // test.
    EXPECT_NEAR(shadow->Position().y + box.max.y, popup->Position().y - 75.0f - AchievementsHandler::popupRim,
                0.01f)
        << "hanging from the lower edge of the popup's rim";
    EXPECT_LT(box.max.x - box.min.x, 0.7f * PelluviaController::ScreenWidth) << "inside its rounded corners";
    const int titleAt = DrawIndex(&title->GetObject());
    // Guards against the -1 of a title that is not drawn, which would let the next check pass
    // without proving anything.
    ASSERT_GE(titleAt, 0);
    EXPECT_GT(DrawIndex(shadow), titleAt) << "the shadow is drawn over the title";
}

// A tap on the popup makes it leave at once and adds its reward; a second one while it slides
// out does not hold it back.
TEST_F(AchievementsHandlerTest, ADismissedPopupLeavesAtOnceAndAddsItsReward)
{
    AchievementsHandler& handler = Handler();
    EXPECT_FALSE(handler.DismissPopup()) << "no popup";
    handler.UnlockAchievement(Ids::ShareApp, false);
    StepSeconds(1.0);
    ASSERT_TRUE(handler.PopupIsShown());
    // True means that this tap started the exit. The same call returns false with no popup and
    // also while one is already sliding out.
    EXPECT_TRUE(handler.DismissPopup());
    StepSeconds(0.1);
    EXPECT_FALSE(handler.DismissPopup()) << "already on its way out";
    // About 0.4 s after the tap the popup is gone, far sooner than the 3 s and more it stays by
    // itself. The reward is 20, so the second tap did not pay again.
    StepSeconds(0.3);
    EXPECT_FALSE(handler.PopupIsShown());
    EXPECT_EQ(handler.Popup(), nullptr);
    EXPECT_EQ(Scores::RewardScores(), 20);
}

TEST_F(AchievementsHandlerTest, NoPopupInMovieModeUntilItEnds)
{
    AchievementsHandler& handler = Handler();
    PelluviaController::IsMovieMode = true;
    handler.UnlockAchievement(Ids::ShareApp, false);
    // Longer than a popup's whole turn of about 3.7 s, so it was held back and not merely shown
    // and gone. It stays queued and appears in the first frame after the mode ends.
    StepSeconds(5.0);
    EXPECT_FALSE(handler.PopupIsShown());
    EXPECT_EQ(handler.QueuedPopups(), 1u);
    PelluviaController::IsMovieMode = false;
    driver.Step();
    EXPECT_TRUE(handler.PopupIsShown());
}

TEST_F(AchievementsHandlerTest, ProgressOnlyRisesAndAHundredOrMoreUnlocks)
{
    AchievementsHandler& handler = Handler();
    handler.SetAchievementProgress(Ids::SectionIntro, 50.0f, true);
    // 40 is below the 50 already reached and is ignored, in memory and in the store alike.
    handler.SetAchievementProgress(Ids::SectionIntro, 40.0f, true);
    EXPECT_FLOAT_EQ(handler.Find(Ids::SectionIntro)->Progress(), 50.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat("sectionIntro", 0.0f), 50.0f);

    // A value above 100 unlocks and is stored as 100, not as 120.
    handler.SetAchievementProgress(Ids::SectionIntro, 120.0f, true);
    EXPECT_TRUE(handler.IsUnlocked(Ids::SectionIntro));
    EXPECT_FLOAT_EQ(Store().GetFloat("sectionIntro", 0.0f), 100.0f);
    EXPECT_EQ(Scores::RewardScores(), 30);
}

TEST_F(AchievementsHandlerTest, ProgressOfExactlyAHundredUnlocksAndJustBelowDoesNot)
{
    AchievementsHandler& handler = Handler();
    // The limit is compared without rounding, so 99.9 leaves it locked and the 40 points are paid
    // only at 100.
    handler.SetAchievementProgress(Ids::Level1Done, 99.9f, true);
    EXPECT_FALSE(handler.IsUnlocked(Ids::Level1Done));
    handler.SetAchievementProgress(Ids::Level1Done, 100.0f, true);
    EXPECT_TRUE(handler.IsUnlocked(Ids::Level1Done));
    EXPECT_EQ(Scores::RewardScores(), 40);
    EXPECT_TRUE(Achievement::ParseDate(Store().GetString("completeLevel1UnlockDate")));
}

TEST_F(AchievementsHandlerTest, NothingUnlocksWithAchievementsSwitchedOff)
{
    // Set before the handler is created. The table still loads its 31 entries; only unlocking and
    // progress are blocked.
    AppConfig::EnableAchievements = false;
    AchievementsHandler& handler = Handler();
    handler.UnlockAchievement(Ids::ShareApp, true);
    handler.SetAchievementProgress(Ids::SectionIntro, 100.0f, true);
    EXPECT_FALSE(handler.IsUnlocked(Ids::ShareApp));
    EXPECT_FALSE(handler.IsUnlocked(Ids::SectionIntro));
    EXPECT_EQ(handler.List().size(), 31u);
}

// ---- the threshold rules: each counts on its exact value ----

struct RuleCase
{
    const char* rule;
    std::function<void(AchievementsHandler&)> act;
    std::vector<Ids> unlocked;
};

TEST_F(AchievementsHandlerTest, EachThresholdRuleUnlocksOnItsExactCount)
{
    // The handler argument goes unused here, because SetAchivements is static; the outcome is read
    // from the handler in PelluviaController.
    const auto tasksDone = [](int count)
    {
        return [count](AchievementsHandler&)
        {
            AppRoot::session.totalTasksDone = count;
            PlayGamesScript::SetAchivements();
        };
    };
    const auto typeDone = [](const char* type, int count)
    {
        return [type, count](AchievementsHandler& handler)
        {
            // The counter is set to the value that already includes the finished task: 5 stands
            // for the fifth story, and TaskDone judges that number.
            AppRoot::session.totalTaskTypeDone[type] = count;
            Task task;
            task.type = type;
            handler.TaskDone(task);
        };
    };
    const auto listened = [](bool story, int count, int total)
    {
        return [story, count, total](AchievementsHandler&)
        {
            // ListeningAchievement may give no id, and then nothing is earned. It gives at most
            // one per call, so 5 of 5 stories opens GoodListener and leaves StoryCollection
            // locked.
            if (const auto id = AchievementsHandler::ListeningAchievement(story, count, total))
                AchievementsHandler::Earn(*id);
        };
    };
    // Two kinds of rule meet here. Tasks done are cumulative, so 25 opens the achievements for 1
    // and 5 as well. Task types match the exact count only: 7 stories open nothing, 20 open
    // View10AnimCams without View3AnimCams, and 21 crosswords open nothing.
    const std::vector<RuleCase> cases = {
        {"tasks done: no task", tasksDone(0), {}},
        {"tasks done: one task", tasksDone(1), {Ids::PieceOfCake}},
        {"tasks done: five tasks", tasksDone(5), {Ids::PieceOfCake, Ids::Rookie}},
        {"tasks done: 25 tasks", tasksDone(25), {Ids::PieceOfCake, Ids::Rookie, Ids::Pro}},
        {"tasks done: 70 tasks", tasksDone(70), {Ids::PieceOfCake, Ids::Rookie, Ids::Pro, Ids::Expert}},
        {"task type: fourth story", typeDone("animated_story", 4), {}},
        {"task type: fifth story", typeDone("animated_story", 5), {Ids::View3AnimCams}},
        {"task type: a counter already past the threshold", typeDone("animated_story", 7), {}},
        {"task type: twentieth story", typeDone("animated_story", 20), {Ids::View10AnimCams}},
        {"task type: 19 crosswords", typeDone("crossword", 19), {}},
        {"task type: 20 crosswords", typeDone("crossword", 20), {Ids::CrosswordMaster}},
        {"task type: 21 crosswords", typeDone("crossword", 21), {}},
        {"task type: another type", typeDone("sort", 50), {}},
        {"listening: the first song", listened(false, 1, 8), {Ids::AnotherSong}},
        {"listening: two of eight songs", listened(false, 2, 8), {}},
        {"listening: five of eight songs", listened(false, 5, 8), {Ids::GoodMusicList}},
        {"listening: all eight songs", listened(false, 8, 8), {Ids::MusicLover}},
        {"listening: a list of exactly five", listened(true, 5, 5), {Ids::GoodListener}},
        {"listening: a list of one", listened(true, 1, 1), {Ids::AnotherStory}},
        {"listening: no list", listened(false, 3, 0), {}},
    };
    // StoryCollection appears in no row's expected list, so it must stay locked throughout; it is
    // watched to catch an unlock too many.
    const std::vector<Ids> watched = {Ids::PieceOfCake,     Ids::Rookie,        Ids::Pro,
                                      Ids::Expert,          Ids::View3AnimCams, Ids::View10AnimCams,
                                      Ids::CrosswordMaster, Ids::AnotherSong,   Ids::GoodMusicList,
                                      Ids::MusicLover,      Ids::AnotherStory,  Ids::GoodListener,
                                      Ids::StoryCollection};
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(c.rule);
        // The order matters: the new handler reads the store, so the store is emptied first.
        // Handler() would not do here, as it would return the previous case's handler with its
        // unlocks.
        ASSERT_TRUE(Store().DeleteAll());
        AppRoot::session = AppRoot::Session{};
        PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
        c.act(*PelluviaController::achievementHandler);
        for (const Ids id : watched)
            EXPECT_EQ(PelluviaController::achievementHandler->IsUnlocked(id),
                      std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end())
                << AchievementsHandler::KeyOf(id);
    }
}

TEST_F(AchievementsHandlerTest, DaysInARowUnlockOnlyTheirOwnDay)
{
    for (const auto& [days, expected] : std::vector<std::pair<int, std::vector<Ids>>>{
             {1, {}}, {2, {Ids::TwoInRow}}, {3, {Ids::ThreeInRow}}, {5, {}}, {7, {Ids::WeekInRow}}})
    {
        SCOPED_TRACE(days);
        ASSERT_TRUE(Store().DeleteAll());
        PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
        AppRoot::DaysInARowAppLaunched(); // today becomes the stored start day
        // Written after the launch call, so that the check below finds the count under test and
        // not the one the call left behind.
        Store().SetInt("app_start_days_in_raw", days);
        auto& bridge = driver.world.CreateObject("bridge").AddComponent<PlayGamesScript>();
        bridge.CheckDaysInARow();
        // All three are checked for each count, so day 3 must not open TwoInRow as well, and day
        // 5, which lies between two rules, must open none.
        for (const Ids id : {Ids::TwoInRow, Ids::ThreeInRow, Ids::WeekInRow})
            EXPECT_EQ(PelluviaController::achievementHandler->IsUnlocked(id),
                      std::find(expected.begin(), expected.end(), id) != expected.end());
    }
}

// The counter puts the number of achievements in place of "99" and then the unlocked count in
// place of "5"; a total that itself holds a 5 stays whole.
TEST(AchievementsTableCounterTest, ThePlaceholdersTakeTheTotalAndTheUnlockedCount)
{
    // The "99 / 5" row with 35 and 7 shows the hard case. Once the total is in, the text reads "35
    // / 5", and only the last 5 may change. Replacing the first 5 found would give "37 / 5".
    const struct
    {
        const char* pattern;
        int total;
        int unlocked;
        const char* text;
    } cases[] = {
        {"5 of 99", 31, 0, "0 of 31"},
        {"5 of 99", 31, 31, "31 of 31"},
        {"99 / 5", 35, 7, "35 / 7"},
        {"no placeholders", 31, 3, "no placeholders"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AchievementsTable::CounterText(c.pattern, c.total, c.unlocked), c.text) << c.pattern;
}

} // namespace
} // namespace pelluvia::test
