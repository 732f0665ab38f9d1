#pragma once

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// One push as the push service hands it over: its id, title, body text and additional data
// (a JSON object, null when none). "url" in the additional data is the link a tap opens.
struct PushNotification
{
    std::string notificationId;
    std::string title;
    std::string body;
    engine::Json additionalData;
};

// The push subscription of this device: the service's user id ("" until known) and whether
// push is switched off.
struct PushSubscriptionState
{
    std::string userId;
    bool pushDisabled = true;
};

enum class PushPermission
{
    NotDetermined,
    Denied,
    Authorized,
    Provisional,
    Ephemeral,
};

// The state of the default client.
struct PushClientState
{
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    engine::LogLevel alertLevel = engine::LogLevel::Error;
    std::function<std::optional<PushNotification>(PushNotification)> willShow;
    std::function<void(const PushNotification&)> opened;
    std::function<void(const PushSubscriptionState& current, const PushSubscriptionState& previous)>
        subscriptionChanged;
    std::string appId;
    bool requiresPrivacyConsent = true;
    PushPermission permission = PushPermission::NotDetermined;
    PushSubscriptionState subscription;
    std::vector<std::function<void(std::optional<PushPermission>)>> pendingPrompts;
    // Shown and not yet tapped or dismissed.
    std::vector<PushNotification> shown;
    // Shows one on the desktop and calls back on its tap; false when it could not be shown.
    std::function<bool(const PushNotification&, std::function<void()> onTap)> display;
    int nextId = 1;
};

// The desktop stand-in of the push-notification service client (its default instance). The
// permission answer is the platform settings' "pushPermission" ("authorized", "denied",
// "not_determined", or "fail" for a prompt that fails), given one Pump later, as a prompt is
// answered asynchronously. The device's user id is made at initialisation and kept in the data
// folder ("push-client.json"), so it stays the same over starts. Pushes arrive through Receive
// (from the development server or a test): with the app in front the will-show handler
// decides whether it shows; behind it shows at once. A shown push goes to the desktop's
// notification service (DesktopNotifier) unless `display` was replaced; its tap calls the
// opened handler. Main thread only.
class PushClient final
{
public:
    PushClient() = delete;

    static void SetLogLevel(engine::LogLevel logLevel, engine::LogLevel alertLevel);
    // The handler of a push arriving while the app is in front: it returns the push to show,
    // or nothing to keep it quiet.
    static void
    SetNotificationWillShowHandler(std::function<std::optional<PushNotification>(PushNotification)> handler);
    static void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler);
    static void SetSubscriptionChangedHandler(
        std::function<void(const PushSubscriptionState& current, const PushSubscriptionState& previous)>
            handler);
    // Starts the client for this app id (36-character UUID text): the user id is read or made,
    // and the subscription handler hears of it.
    static void Initialize(std::string_view appId);
    static bool IsInitialized() { return !state.appId.empty(); }
    // Asks the user once more; the answer (nullopt: the prompt failed) comes in a later Pump.
    static void
    PromptForPushNotificationsWithUserResponse(std::function<void(std::optional<PushPermission>)> onAnswer);
    static void SetRequiresUserPrivacyConsent(bool required) { state.requiresPrivacyConsent = required; }
    static bool RequiresUserPrivacyConsent() { return state.requiresPrivacyConsent; }
    static PushPermission Permission() { return state.permission; }
    static const PushSubscriptionState& Subscription() { return state.subscription; }
    static std::string_view PermissionName(PushPermission permission);

    // A push arrived; an empty id gets one of the client's own.
    static void Receive(PushNotification notification, bool appInFront);
    // A tap on a shown push (by id): it leaves the shown list and the opened handler runs.
    // False when no such push is shown.
    static bool Tap(std::string_view notificationId);
    static const std::vector<PushNotification>& Shown() { return state.shown; }
    // Answers the waiting prompts and lets the desktop notifier deliver taps. Once per frame.
    static void Pump();

    // Replaces how a shown push reaches the desktop (tests record instead).
    static void SetDisplay(std::function<bool(const PushNotification&, std::function<void()> onTap)> display)
    {
        state.display = std::move(display);
    }
    static void ResetForTests() { state = PushClientState(); }

    static constexpr std::string_view storeFileName = "push-client.json";

private:
    static inline PushClientState state;

    static void Show(PushNotification notification);
};

} // namespace pelluvia
