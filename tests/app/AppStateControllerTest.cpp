/*
 * Drives an application state controller with focus and pause notices on a fake clock and checks
 * which changes it raises. A recording subclass catches the changes, while the platform bridge's
 * static flag decides whether a focus loss counts as expected. The order within a step matters:
 * the clock moves first, then the notice arrives, and the gap between notices decides whether a
 * repeated change is dropped.
 */
#include "app/AppStateController.h"

#include "app/PlatformAPIs.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// Notes every state change the controller raises as "name/flavour".
class StateRecorder final : public AppStateController
{
public:
    // The base version is not called, yet the subscriber in the last test still hears the change,
    // so subscribers do not depend on this hook. The two unnamed arguments are not recorded.
    void OnApplicationStateChange(bool, std::string_view eventName, std::string_view flavor, float) override
    {
        changes.push_back(std::string(eventName) + "/" + std::string(flavor));
    }
    std::vector<std::string> changes;
};

class AppStateControllerTest : public test::AppTest
{
};

// Focus and pause notices, each after a wait of real seconds: the changes raised. The same
// change within 1 s of the last one is dropped; a focus loss the bridge expects is no change.
TEST_F(AppStateControllerTest, FocusAndPauseReportOneChangeUnlessTheyComeApart)
{
    enum class Notice
    {
        FocusLost,
        FocusBack,
        Paused,
        Resumed,
    };
    struct Step
    {
        double wait;
        Notice notice;
    };
    struct Scenario
    {
        const char* name;
        bool knownFocusLoss;
        std::vector<Step> steps;
        std::vector<std::string> changes;
    };
    // In the first scenario the focus loss at 5 s raises the background change and the pause at
    // 5.5 s is dropped as a repeat. The resume at 15.5 s raises the foreground change, and the
    // focus return at 16 s is dropped in turn. The next two rows fix the limit: a gap of exactly 1
    // s still drops the repeat, and a gap of 2 s reports it.
    const Scenario scenarios[] = {
        {"focus loss, then a pause within 1 s",
         false,
         {{5.0, Notice::FocusLost}, {0.5, Notice::Paused}, {10.0, Notice::Resumed}, {0.5, Notice::FocusBack}},
         {"appBackground/appFocus", "appForeground/appPause"}},
        {"a pause exactly 1 s after the focus loss",
         false,
         {{5.0, Notice::FocusLost}, {1.0, Notice::Paused}},
         {"appBackground/appFocus"}},
        {"a pause 2 s after the focus loss",
         false,
         {{5.0, Notice::FocusLost}, {2.0, Notice::Paused}},
         {"appBackground/appFocus", "appBackground/appPause"}},
        {"an expected focus loss and its return",
         true,
         {{5.0, Notice::FocusLost}, {3.0, Notice::FocusBack}},
         {}},
    };
    for (const Scenario& scenario : scenarios)
    {
        SCOPED_TRACE(scenario.name);
        // The flag holds for the whole scenario, so in the last row both the loss and the return
        // come while it is set.
        PlatformAPIs::SetisKnownFocusLoss(scenario.knownFocusLoss);
        engine::Object& object = driver.world.CreateObject(scenario.name);
        StateRecorder& recorder = object.AddComponent<StateRecorder>();
        for (const Step& step : scenario.steps)
        {
            driver.Step(step.wait);
            switch (step.notice)
            {
            case Notice::FocusLost:
                recorder.OnApplicationFocus(false);
                break;
            case Notice::FocusBack:
                recorder.OnApplicationFocus(true);
                break;
            case Notice::Paused:
                recorder.OnApplicationPause(true);
                break;
            case Notice::Resumed:
                recorder.OnApplicationPause(false);
                break;
            }
        }
        EXPECT_EQ(recorder.changes, scenario.changes);
        // This holds for the expected loss too, because its return clears the mark.
        EXPECT_FALSE(recorder.isInKnownFocusLoss);
        PlatformAPIs::SetisKnownFocusLoss(false);
        // The recorder is destroyed and a frame is run before the next scenario, which then begins
        // with a recorder of its own and an empty list.
        driver.world.Destroy(object);
        driver.Step();
    }
}

// While the bridge expects the focus loss the controller only marks it; the matching return
// clears the mark even after the bridge stopped expecting it.
TEST_F(AppStateControllerTest, AnExpectedFocusLossIsOnlyMarked)
{
    int listened = 0;
    const int subscription = AppStateController::SubscribeOnAppStateChange([&](bool) { ++listened; });
    StateRecorder& recorder = driver.world.CreateObject("Main").AddComponent<StateRecorder>();
    driver.Step(5.0);
    PlatformAPIs::SetisKnownFocusLoss(true);
    recorder.OnApplicationFocus(false);
    EXPECT_TRUE(recorder.isInKnownFocusLoss);
    // A marked loss leaves the app counted as in focus, so code that reads this flag sees no
    // interruption.
    EXPECT_TRUE(recorder.isAppInFocus);
    PlatformAPIs::SetisKnownFocusLoss(false);
    driver.Step(2.0);
    recorder.OnApplicationFocus(true);
    EXPECT_FALSE(recorder.isInKnownFocusLoss);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(listened, 0);

    // With the flag off, the same notice is an ordinary loss: one recorded change and one
    // subscriber call. The app then counts as paused although no pause notice came.
    driver.Step(2.0);
    recorder.OnApplicationFocus(false);
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"appBackground/appFocus"}));
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(recorder.isAppPaused);
    EXPECT_FALSE(recorder.isAppInFocus);
    // The subscriber refers to a local counter, so it has to be removed before the test returns.
    AppStateController::UnsubscribeOnAppStateChange(subscription);
}

} // namespace
} // namespace pelluvia
