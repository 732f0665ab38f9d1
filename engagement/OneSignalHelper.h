#pragma once

#include "app/PelluviaController.h"
#include "platform/PushClient.h"

#include "engine/core/Routine.h"

#include <optional>
#include <string_view>

namespace pelluvia
{

// Connects the app to the push-notification service client: set-up with the app id of the
// build type, the handlers of received, opened and subscription-change notifications, the
// operating system's permission asked at most once ("asked_for_push_notifications_permission"
// is 1 once the prompt was answered), the push user id stored (Settings::OneSignalUserId) and
// received pushes reported as "pushReceived". A tapped push is only logged. One component on the root object
// for the app's lifetime; it also runs the client's per-frame step. Times in seconds. Main thread only.
class OneSignalHelper final : public PelluviaController
{
public:
    static constexpr std::string_view askedKey = "asked_for_push_notifications_permission";
    // The push service's app ids of the developer and the production builds.
    static constexpr std::string_view devAppId = "5b0e6c52-3d1f-4a8e-9c7d-2f64a1b8e930";
    static constexpr std::string_view productionAppId = "a41d9f07-8c2e-4b63-b5f1-7e90c3d2a614";

    // Set-up; with isAutoPrompt (developer builds) the permission is asked 3 s later.
    engine::Routine InitPushNotifications(bool isAutoPrompt);
    // Asks the permission unless it was asked before and is given; returns at once.
    void RegisterForPushNotificationsNow();
    static bool DidAskForPushNotificationPermission();
    static void SetAskedForPushNotificationsPermission();

    // The client's handlers.
    static void PushStateChanged(const PushSubscriptionState& current, const PushSubscriptionState& previous);
    static std::optional<PushNotification> onNotificationWillShow(PushNotification notification);
    static void onNotificationOpened(const PushNotification& result);

    void Update() override;
};

} // namespace pelluvia
