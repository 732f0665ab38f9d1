/*
 * Connects the push client to the app: InitPushNotifications installs the handlers and starts the
 * client, the handlers pass on what arrives, and Update drives the client each frame. The
 * permission prompt is guarded by a flag kept in Settings, so it outlives a restart. The handlers
 * are static and use no member data, which means they don't depend on this component's lifetime.
 */
#include "engagement/OneSignalHelper.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "app/PlatformAPIs.h"
#include "settings/Settings.h"

#include "engine/core/Routine.h"

namespace pelluvia
{
namespace
{

// Gives the log a readable text for a push without data, whether its data is null or an empty
// object.
std::string DataText(const engine::Json& data)
{
    return data.is_null() || data.empty() ? std::string("no additional data") : engine::JsonUtil::Dump(data);
}

} // namespace

// The handlers are installed before Initialize, so the client already has them when it starts. The
// first wait puts Initialize half a second later; with isAutoPrompt the prompt follows 3 s after
// that.
engine::Routine OneSignalHelper::InitPushNotifications(bool isAutoPrompt)
{
    Dbg::Log("OneSignalHelper: push set-up for " + DeviceInfo::applicationIdentifier);
    PushClient::SetLogLevel(engine::LogLevel::Log, engine::LogLevel::Exception);
    PushClient::SetNotificationWillShowHandler(&OneSignalHelper::onNotificationWillShow);
    PushClient::SetNotificationOpenedHandler(&OneSignalHelper::onNotificationOpened);
    PushClient::SetSubscriptionChangedHandler(&OneSignalHelper::PushStateChanged);
    co_await engine::WaitSeconds(0.5f);
    PushClient::Initialize(Settings::DevApp() ? devAppId : productionAppId);
    if (!isAutoPrompt) co_return;
    co_await engine::WaitSeconds(3.0f);
    RegisterForPushNotificationsNow();
}

void OneSignalHelper::RegisterForPushNotificationsNow()
{
    // Both conditions must hold to skip the prompt: a user who was asked but whose permission is
    // not given now reaches the prompt call again.
    if (DidAskForPushNotificationPermission() && PlatformAPIs::isPushNotificationsPermissionGiven()) return;
    PushClient::PromptForPushNotificationsWithUserResponse(
        [](std::optional<PushPermission> answer)
        {
            if (!answer)
            {
                // The prompt failed: nothing is stored, so it may come again.
                Dbg::LogWarning("OneSignalHelper: the push permission prompt failed.");
                return;
            }
            if (*answer == PushPermission::Authorized)
            {
                Dbg::Log("OneSignalHelper: push notifications accepted.");
                // The consent requirement is lifted after an authorized answer and no other.
                PushClient::SetRequiresUserPrivacyConsent(false);
            }
            else
            {
                Dbg::Log("OneSignalHelper: push permission answer " +
                         std::string(PushClient::PermissionName(*answer)));
            }
            // Reached for each real answer, refusals included. A failed prompt returned earlier
            // and leaves the flag unset.
            SetAskedForPushNotificationsPermission();
        });
}

bool OneSignalHelper::DidAskForPushNotificationPermission()
{
    return Settings::GetInt(askedKey, 0) == 1;
}

void OneSignalHelper::SetAskedForPushNotificationsPermission()
{
    Settings::SetInt(askedKey, 1);
}

// The user id is stored on each change, also when push is disabled.
void OneSignalHelper::PushStateChanged(const PushSubscriptionState& current, const PushSubscriptionState&)
{
    Settings::SetOneSignalUserId(current.userId);
    Dbg::Log(std::string("OneSignalHelper: push ") + (current.pushDisabled ? "disabled" : "enabled") +
             ", user id " + current.userId);
}

// Reports the text to the app's event channel and returns the notification unchanged.
std::optional<PushNotification> OneSignalHelper::onNotificationWillShow(PushNotification notification)
{
    Dbg::Log("OneSignalHelper: push received: " + notification.body + "; " +
             DataText(notification.additionalData));
    AppRoot::SendEvent("pushReceived", {{"message", notification.body}});
    return notification;
}

void OneSignalHelper::onNotificationOpened(const PushNotification& result)
{
    // Only logged: a push's data does not steer the app.
    Dbg::Log("OneSignalHelper: push opened: " + result.body + "; " + DataText(result.additionalData));
}

void OneSignalHelper::Update()
{
    PushClient::Pump();
}

} // namespace pelluvia
