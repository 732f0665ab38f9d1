/*
 * Checks how a session key is turned into experiment groups and what an assignment sets off.
 * Features supplies pairs of experiment name and group list; SetABExperiments hashes the key,
 * picks a bucket for each experiment and builds the summary strings. SetABtestingExperiments
 * reaches the same result through a coroutine that waits for both the key and the experiments. The
 * NewNavEx experiment also decides the stored navigation style, which TrySetNavModeFromExp
 * applies. Results live in static members, so they carry over between cases unless reset or
 * replaced.
 */
#include "tests/app/ServicesFixture.h"

#include "app/AppConfig.h"
#include "home/HomeScene.h"
#include "home/HomeWiring.h"
#include "player/LessonScene.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"

namespace pelluvia::test
{
namespace
{

class ABTestingTest : public ServicesTest
{
protected:
    void Experiments(Features::Experiments experiments) { Features::tABexperiment = std::move(experiments); }
    // Gives a reference into the static list, so do not keep it past the next assignment. An
    // unknown name throws, which fails the test at once.
    const ABexperiment& Experiment(std::string_view name)
    {
        for (const ABexperiment& e : ABTesting::expirements)
            if (e.name == name) return e;
        throw std::runtime_error("no experiment");
    }
};

// Digits are added one by one, not read as one number: ff is 15 + 15 = 30, not 255. Upper and
// lower case count the same, and a single character that is no hexadecimal digit voids the whole
// hash.
TEST_F(ABTestingTest, TheKeyHashSumsHexadecimalDigits)
{
    EXPECT_EQ(ABTesting::KeyHash("0f"), 15);
    EXPECT_EQ(ABTesting::KeyHash("ff"), 30);
    EXPECT_EQ(ABTesting::KeyHash("A1b2"), 10 + 1 + 11 + 2);
    EXPECT_EQ(ABTesting::KeyHash("0g"), std::nullopt);
}

// The bucket is hash & (total - 1), where the total is the sum of the group weights. For 0f the
// hash is 15, so totals 2, 3 and 4 give 15 & 1 = 1, 15 & 2 = 2 and 15 & 3 = 3. Groups own buckets
// in list order: in a.1,b.2 group a has 0 and b has 1 and 2. A weight that is absent or not a
// number adds 0. With a total of 0 the mask is -1, the bucket stays 15 and no group is given.
TEST_F(ABTestingTest, BucketsFollowTheBitwiseRule)
{
    struct Case
    {
        const char* key;
        const char* groups;
        int total;
        int bucket;
        std::optional<std::string> exposure;
    };
    const Case cases[] = {
        {"0f", "ctrl.1,test.1", 2, 1, "test"},
        {"ff", "ctrl.1,test.1", 2, 0, "ctrl"},
        // A total that is not a power of two: only buckets 0 and 2 occur.
        {"0f", "a.1,b.2", 3, 2, "b"},
        {"01", "a.1,b.2", 3, 0, "a"},
        {"0f", "test.1,ctrl.3", 4, 3, "ctrl"},
        {"0f", "a.x,b.0", 0, 15, std::nullopt},
        {"0f", "solo", 0, 15, std::nullopt},
        // A key that is not hexadecimal lands in bucket 0, the first group.
        {"session-key!", "ctrl.1,test.1", 2, 0, "ctrl"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.groups);
        Experiments({{"exp", c.groups}});
        ABTesting::SetABExperiments(c.key);
        const ABexperiment& experiment = Experiment("exp");
        EXPECT_EQ(experiment.bucketsTotal, c.total);
        EXPECT_EQ(experiment.userBucketNum, c.bucket);
        EXPECT_EQ(experiment.exposure, c.exposure);
    }
}

// All are assigned from hash 15. The first and third both land in bucket 1 of 2, which is listed
// once, and the second in 15 & 3 = 3 of 4. The open experiment has only a free group, so neither
// 0/1 nor its name appears.
TEST_F(ABTestingTest, SummariesListEachTotalOnceAndSkipFreeGroups)
{
    Experiments({{"first", "ctrl.1,test.1"},
                 {"second", "a.1,b.1,c.1,d.1"},
                 {"third", "x.1,y.1"},
                 {"open", "free.1"}});
    ABTesting::SetABExperiments("0f");
    EXPECT_EQ(ABTesting::abExpBucket, "1/2, 3/4");
    EXPECT_EQ(ABTesting::abExpExposure, "first_test, second_d, third_y");
}

TEST_F(ABTestingTest, TheNavigationExperimentChoosesTheStoredStyle)
{
    struct Case
    {
        const char* key;
        const char* groups;
        bool currentNew;
        bool devSet;
        bool changed;
        bool storedNew;
        const char* newNav;
    };
    // The stored flag is written only when the group's style differs from the current one and the
    // dev-set flag is off. So row three leaves it false although the group is test, and row four
    // reports the group but changes nothing. A free group leads to the old style, with an empty
    // group name.
    const Case cases[] = {
        {"0f", "ctrl.1,test.1", false, false, true, true, "test"},
        {"ff", "ctrl.1,test.1", true, false, true, false, "ctrl"},
        {"0f", "ctrl.1,test.1", true, false, false, false, "test"},
        {"0f", "ctrl.1,test.1", false, true, false, false, "test"},
        {"00", "free.1,test.1", true, false, true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.groups + (c.devSet ? " dev-set" : ""));
        // Clears the changed mark of the row before, which rows three and four would otherwise
        // inherit.
        ABTesting::ResetForTests();
        Settings::SetFlag(Settings::NaviNewMode, false);
        Settings::SetFlag(Settings::NaviModeDevSetted, c.devSet);
        PelluviaController::IsNewNavi = c.currentNew;
        Experiments({{"NewNavEx", c.groups}});
        ABTesting::SetABExperiments(c.key);
        EXPECT_EQ(ABTesting::isNaviModeChanged, c.changed);
        EXPECT_EQ(Settings::HasFlag(Settings::NaviNewMode), c.storedNew);
        EXPECT_EQ(ABTesting::abExpNewNav, c.newNav);
    }
}

TEST_F(ABTestingTest, AForcedNewNavigationIgnoresTheExperiment)
{
    PelluviaController::isForceNewNav = true;
    PelluviaController::IsNewNavi = false;
    Experiments({{"NewNavEx", "ctrl.1,test.1"}, {"other", "a.1,b.1"}});
    ABTesting::SetABExperiments("0f");
    EXPECT_FALSE(ABTesting::isNaviModeChanged);
    EXPECT_EQ(ABTesting::abExpNewNav, "");
    // NewNavEx is left out of the summary too, while the other experiment is assigned as usual: 15
    // & 1 = 1, group b.
    EXPECT_EQ(ABTesting::abExpExposure, "other_b");
}

TEST_F(ABTestingTest, TheAssignmentWaitsForASessionKeyAndTheExperiments)
{
    ABTesting::SetABtestingExperiments();
    EXPECT_TRUE(ABTesting::SetABtestingExperimentsCo.IsRunning());
    driver.Steps(50);
    Experiments({{"exp", "ctrl.1,test.1"}});
    driver.Steps(50);
    EXPECT_TRUE(ABTesting::expirements.empty()) << "no session key yet";
    EXPECT_TRUE(ABTesting::SetABtestingExperimentsCo.IsRunning());
    Settings::SetSessionKey("");
    driver.Steps(2);
    EXPECT_TRUE(ABTesting::expirements.empty()) << "an empty key is no key";
    Settings::SetSessionKey("0f");
    driver.Steps(2);
    EXPECT_FALSE(ABTesting::SetABtestingExperimentsCo.IsRunning());
    ASSERT_EQ(ABTesting::expirements.size(), 1u);
    EXPECT_EQ(ABTesting::abExpExposure, "exp_test");
}

TEST_F(ABTestingTest, GroupsFollowTheSessionKeyAlone)
{
    Experiments({{"exp", "a.1,b.1"}, {"other", "x.1,y.3"}});
    const auto assign = [&](const char* key)
    {
        Settings::SetSessionKey(key);
        ABTesting::SetABtestingExperiments();
        driver.Steps(2);
        return ABTesting::abExpBucket + " | " + ABTesting::abExpExposure;
    };
    // The digits of 00a1 add up to 11: 11 & 1 = 1 picks b, and 11 & 3 = 3 falls to y, which owns
    // buckets 1 to 3.
    const std::string first = assign("00a1");
    EXPECT_EQ(first, "1/2, 3/4 | exp_b, other_y");
    // Nothing but the key decides: another run with the same key gives the same groups.
    ABTesting::ResetForTests();
    EXPECT_EQ(assign("00a1"), first);
    // Another account lands where its own key puts it.
    EXPECT_EQ(assign("00"), "0/2, 0/4 | exp_a, other_x");
}

// The check that finds both a key and the experiments assigns up to the 299th; the 300th ends the
// wait without an assignment.
TEST_F(ABTestingTest, TheAssignmentTakesReadinessUpToTheTwoHundredAndNinetyNinthCheck)
{
    // The call itself makes the first check and each step one more. After 297 steps the next check
    // is the 299th and still assigns; after 298 steps it is the 300th, which only ends the wait.
    for (const auto& [framesBefore, assigned] : {std::pair{297, true}, std::pair{298, false}})
    {
        SCOPED_TRACE(framesBefore);
        ABTesting::ResetForTests();
        Features::tABexperiment.reset();
        Settings::SetSessionKey(std::nullopt);
        ABTesting::SetABtestingExperiments();
        driver.Steps(framesBefore);
        ASSERT_TRUE(ABTesting::SetABtestingExperimentsCo.IsRunning());
        Settings::SetSessionKey("0f");
        Experiments({{"exp", "ctrl.1,test.1"}});
        driver.Steps(1);
        EXPECT_FALSE(ABTesting::SetABtestingExperimentsCo.IsRunning());
        EXPECT_EQ(!ABTesting::expirements.empty(), assigned);
    }
}

// An assignment puts the small busy spinner away.
TEST_F(ABTestingTest, AnAssignmentHidesTheBusySpinner)
{
    PelluviaController::ShowLoadingIndicatorSimple();
    ASSERT_NE(driver.world.Find("prefSimpleTimer"), nullptr);
    Experiments({{"exp", "ctrl.1,test.1"}});
    ABTesting::SetABExperiments("0f");
    driver.Steps(1);
    EXPECT_EQ(driver.world.Find("prefSimpleTimer"), nullptr);
}

TEST_F(ABTestingTest, TheAssignmentGivesUpAfterThreeHundredFrames)
{
    ABTesting::SetABtestingExperiments();
    driver.Steps(300);
    EXPECT_FALSE(ABTesting::SetABtestingExperimentsCo.IsRunning());
    Experiments({{"exp", "ctrl.1,test.1"}});
    driver.Steps(2);
    EXPECT_TRUE(ABTesting::expirements.empty());
    AppConfig::disableABtest = true;
    ABTesting::SetABtestingExperiments();
    // Checked with no step in between: a wait that had started would already be running here, so
    // the switch keeps it from starting at all.
    EXPECT_FALSE(ABTesting::SetABtestingExperimentsCo.IsRunning());
}

TEST_F(ABTestingTest, TheNavigationSwitchRebuildsHomeInTheStoredStyle)
{
    HomeWiring::Connect(*main);
    engine::Object& home = driver.world.CreateObject("Home");
    HomeScene::gameObject = &home;
    PelluviaController::IsNewNavi = false;
    Settings::SetFlag(Settings::NaviNewMode, false);
    ABTesting::TrySetNavModeFromExp();
    driver.Steps(10);
    Experiments({{"NewNavEx", "ctrl.1,test.1"}});
    ABTesting::SetABExperiments("0f");
    // Has to be checked before the next steps, because applying the style clears this mark.
    ASSERT_TRUE(ABTesting::isNaviModeChanged);
    driver.Steps(2);
    EXPECT_TRUE(PelluviaController::IsNewNavi);
    EXPECT_FALSE(ABTesting::isNaviModeChanged);
    EXPECT_FALSE(HomeScene::isGameObject());
    EXPECT_FALSE(ABTesting::SetNavModeFromExpCo.IsRunning());
}

TEST_F(ABTestingTest, AStyleChangeWaitsWhileALessonIsOpen)
{
    PelluviaController::IsNewNavi = false;
    Settings::SetFlag(Settings::NaviNewMode, true);
    PelluviaController::_LessonScene = &driver.world.CreateObject("LessonScene").AddComponent<LessonScene>();
    ABTesting::TrySetNavModeFromExp();
    driver.Steps(2);
    EXPECT_FALSE(PelluviaController::IsNewNavi);
    // The stored style stays pending while the lesson is open; once the reference is gone, a new
    // call applies it.
    PelluviaController::_LessonScene.Reset();
    ABTesting::TrySetNavModeFromExp();
    driver.Steps(2);
    EXPECT_TRUE(PelluviaController::IsNewNavi);
}

} // namespace
} // namespace pelluvia::test
