#pragma once

#include "app/PelluviaController.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// Turns the engine's focus and pause notices into app-state changes: a static event that any
// component may listen to, raised with true when the app went to the background and false
// when it came back. Focus and pause usually report one change together, so the same change
// (by name) within 1 s of the last is dropped. A focus loss the platform bridge expects (the
// share sheet or native keyboard is up) is no change. Only the event and the notices are here;
// the root component derives from this class. Main thread only.
class AppStateController : public PelluviaController
{
public:
    using AppStateChangeCallback = std::function<void(bool isBackground)>;

    // Returns an id for unsubscribing; listeners are called in the order they subscribed.
    static int SubscribeOnAppStateChange(AppStateChangeCallback callback);
    static void UnsubscribeOnAppStateChange(int subscription);

    bool isAppInBackground = false;
    bool isAppInFocus = true;
    // Real seconds since start-up of the last change raised.
    float lastTimeForModeToggle = 0.0f;
    // "appBackground" or "appForeground"; "" before the first change.
    std::string lastBackgroundEvent;
    bool isAppPaused = false;
    bool isInKnownFocusLoss = false;

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

    // Hooks of a change, after the event; nothing in the base.
    virtual void OnApplicationForeground() {}
    virtual void OnApplicationBackground() {}
    // delta: seconds spent in the previous state.
    virtual void OnApplicationStateChange(bool isBgEvent, std::string_view eventName, std::string_view flavor,
                                          float delta)
    {
    }

    // Drops every listener (tests).
    static void ResetForTests();

private:
    void RaiseStateChange(bool isBg, std::string_view eventName, std::string_view flavor);

    struct Listeners
    {
        std::vector<std::pair<int, AppStateChangeCallback>> callbacks;
        int nextSubscription = 1;
    };
    static Listeners listeners;
};

} // namespace pelluvia
