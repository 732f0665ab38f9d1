/*
 * Keeps one static push client: the setters store handlers, and the other calls change the shared
 * `state` and run them. Initialize settles the user id and announces the subscription. A push
 * enters through Receive, may be changed or dropped by the will-show handler, is put on the
 * desktop and listed by Show, and leaves the list through Tap, which hands it to the opened
 * handler. Permission prompts wait in a list until Pump answers them from PlatformSettings.
 */
#include "platform/PushClient.h"

#include "platform/DesktopNotifier.h"
#include "platform/PlatformSettings.h"

#include "engine/io/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

namespace pelluvia
{
namespace
{

std::filesystem::path PushIdFile()
{
    return engine::FileSystem::DataFolder() / std::string(PushClient::storeFileName);
}

// A random UUID (version 4) as lower-case text.
std::string NewUserId()
{
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& value : b)
        value = static_cast<unsigned char>(byte(device));
    // The high half of byte 6 becomes 4, the version, and the two top bits of byte 8 become 10,
    // the variant: 0xab turns into 0x4b in byte 6, and 0xff into 0xbf in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

std::optional<PushPermission> ConfiguredAnswer()
{
    const std::string& answer = PlatformSettings::Instance().pushPermission;
    if (answer == "denied") return PushPermission::Denied;
    if (answer == "not_determined") return PushPermission::NotDetermined;
    if (answer == "fail") return std::nullopt;
    // Text other than the three above counts as authorized, misspellings included.
    return PushPermission::Authorized;
}

} // namespace

void PushClient::SetLogLevel(engine::LogLevel logLevel, engine::LogLevel alertLevel)
{
    state.logLevel = logLevel;
    state.alertLevel = alertLevel;
}

void PushClient::SetNotificationWillShowHandler(
    std::function<std::optional<PushNotification>(PushNotification)> handler)
{
    state.willShow = std::move(handler);
}

void PushClient::SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler)
{
    state.opened = std::move(handler);
}

void PushClient::SetSubscriptionChangedHandler(
    std::function<void(const PushSubscriptionState& current, const PushSubscriptionState& previous)> handler)
{
    state.subscriptionChanged = std::move(handler);
}

void PushClient::Initialize(std::string_view appId)
{
    state.appId = appId;
    std::string userId;
    if (const auto text = engine::FileSystem::ReadText(PushIdFile()))
        if (const auto stored = engine::JsonUtil::Parse(*text); stored && stored->is_object())
            userId = engine::JsonUtil::GetString(*stored, "userId");
    // The id is empty when the file is missing, is not a JSON object or holds no userId. If the
    // write fails, the new id still serves this run.
    if (userId.empty())
    {
        userId = NewUserId();
        engine::Json stored = engine::Json::object();
        stored["userId"] = userId;
        if (!engine::FileSystem::WriteText(PushIdFile(), engine::JsonUtil::Dump(stored)))
            engine::Log::Warning("PushClient: cannot keep the push user id in " + PushIdFile().string());
    }
    // Copied before the overwrite, so that the handler can compare both states. It is called even
    // when nothing differs.
    const PushSubscriptionState previous = state.subscription;
    state.subscription = {userId, state.permission != PushPermission::Authorized};
    if (state.subscriptionChanged) state.subscriptionChanged(state.subscription, previous);
}

void PushClient::PromptForPushNotificationsWithUserResponse(
    std::function<void(std::optional<PushPermission>)> onAnswer)
{
    state.pendingPrompts.push_back(std::move(onAnswer));
}

std::string_view PushClient::PermissionName(PushPermission permission)
{
    switch (permission)
    {
    case PushPermission::NotDetermined:
        return "NotDetermined";
    case PushPermission::Denied:
        return "Denied";
    case PushPermission::Authorized:
        return "Authorized";
    case PushPermission::Provisional:
        return "Provisional";
    case PushPermission::Ephemeral:
        return "Ephemeral";
    }
    return "NotDetermined";
}

void PushClient::Receive(PushNotification notification, bool appInFront)
{
    // Gives local-1, local-2 and so on. The id must be set before Show, since Tap finds a push by
    // it.
    if (notification.notificationId.empty())
        notification.notificationId = "local-" + std::to_string(state.nextId++);
    if (appInFront && state.willShow)
    {
        std::optional<PushNotification> shown = state.willShow(std::move(notification));
        if (shown) Show(std::move(*shown));
        return;
    }
    Show(std::move(notification));
}

void PushClient::Show(PushNotification notification)
{
    const std::string id = notification.notificationId;
    auto onTap = [id] { Tap(id); };
    const bool onDesktop = state.display
                               ? state.display(notification, onTap)
                               : DesktopNotifier::Show(notification.title, notification.body, onTap);
    if (!onDesktop) engine::Log::Warning("PushClient: push " + id + " could not be shown on the desktop.");
    // Listed even when the desktop did not show it, so Tap with its id still works.
    state.shown.push_back(std::move(notification));
}

bool PushClient::Tap(std::string_view notificationId)
{
    auto found =
        std::find_if(state.shown.begin(), state.shown.end(),
                     [&](const PushNotification& shown) { return shown.notificationId == notificationId; });
    if (found == state.shown.end()) return false;
    // Taken out of the list before the handler runs, as the handler may call Receive and change
    // the vector. When two pushes share an id, the one shown first is taken.
    const PushNotification tapped = std::move(*found);
    state.shown.erase(found);
    if (state.opened) state.opened(tapped);
    return true;
}

void PushClient::Pump()
{
    if (!state.pendingPrompts.empty())
    {
        // Emptied first, so a prompt asked from within a callback waits for the next Pump instead
        // of changing the vector being walked.
        auto prompts = std::move(state.pendingPrompts);
        state.pendingPrompts.clear();
        const std::optional<PushPermission> answer = ConfiguredAnswer();
        if (answer && *answer != state.permission)
        {
            const PushSubscriptionState previous = state.subscription;
            state.permission = *answer;
            state.subscription.pushDisabled = state.permission != PushPermission::Authorized;
            // Before Initialize the new permission is stored without a call; Initialize then
            // derives pushDisabled from it. A failed prompt changes neither.
            if (IsInitialized() && state.subscriptionChanged)
                state.subscriptionChanged(state.subscription, previous);
        }
        for (auto& prompt : prompts)
            if (prompt) prompt(answer);
    }
    DesktopNotifier::Pump();
}

} // namespace pelluvia
