/*
 * Both notices update their flags and end in RaiseStateChange, unless the focus change is an
 * expected one. That routine calls the static listeners first, then the virtual hooks. It stores
 * the event name and time last, so listeners and hooks still see the previous change in those
 * fields.
 */
#include "app/AppStateController.h"

#include "app/PlatformAPIs.h"
#include "platform/TimeUtils.h"

#include <algorithm>

namespace pelluvia
{

AppStateController::Listeners AppStateController::listeners;

int AppStateController::SubscribeOnAppStateChange(AppStateChangeCallback callback)
{
    const int subscription = listeners.nextSubscription++;
    listeners.callbacks.emplace_back(subscription, std::move(callback));
    return subscription;
}

void AppStateController::UnsubscribeOnAppStateChange(int subscription)
{
    std::erase_if(listeners.callbacks,
                  [subscription](const auto& entry) { return entry.first == subscription; });
}

void AppStateController::OnApplicationFocus(bool hasFocus)
{
    if (PlatformAPIs::isKnownFocusLoss())
    {
        isInKnownFocusLoss = !hasFocus;
        return;
    }
    // The regain may arrive when the bridge no longer reports an expected loss, so the flag set
    // earlier swallows this one notice.
    if (isInKnownFocusLoss && hasFocus)
    {
        isInKnownFocusLoss = false;
        return;
    }
    isAppInFocus = hasFocus;
    RaiseStateChange(!hasFocus, hasFocus ? "appForeground" : "appBackground", "appFocus");
}

void AppStateController::OnApplicationPause(bool pauseStatus)
{
    isInKnownFocusLoss = false;
    isAppInBackground = pauseStatus;
    RaiseStateChange(pauseStatus, pauseStatus ? "appBackground" : "appForeground", "appPause");
}

void AppStateController::RaiseStateChange(bool isBg, std::string_view eventName, std::string_view flavor)
{
    const auto now = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    // After appBackground at 10.0 s, another at 10.4 s is dropped before isAppPaused or any
    // listener is touched, while appForeground at 10.4 s passes.
    if (eventName == lastBackgroundEvent && now - lastTimeForModeToggle <= 1.0f) return;
    isAppPaused = isBg;
    // Listeners may subscribe or unsubscribe while they are called.
    const auto current = listeners.callbacks;
    for (const auto& [subscription, callback] : current)
        if (callback) callback(isBg);
    // The delta needs the old toggle time, which is replaced only below.
    OnApplicationStateChange(isBg, eventName, flavor, now - lastTimeForModeToggle);
    if (isBg)
        OnApplicationBackground();
    else
        OnApplicationForeground();
    lastBackgroundEvent = eventName;
    lastTimeForModeToggle = now;
}

void AppStateController::ResetForTests()
{
    listeners = Listeners{};
}

} // namespace pelluvia
