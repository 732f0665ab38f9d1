#include "platform/DesktopNotifier.h"

#include "engine/core/Log.h"

#include <libnotify/notify.h>

#include <memory>
#include <string>

namespace pelluvia
{
namespace
{

constexpr const char* appName = "Pelluvia";

// The tap action of one shown notification; freed when the notification is.
struct TapAction
{
    std::function<void()> onTap;
};

void OnDefaultAction(NotifyNotification* notification, char*, gpointer data)
{
    if (auto* action = static_cast<TapAction*>(data); action && action->onTap) action->onTap();
    notify_notification_close(notification, nullptr);
}

void FreeAction(gpointer data)
{
    delete static_cast<TapAction*>(data);
}

void OnClosed(NotifyNotification* notification, gpointer)
{
    g_object_unref(notification);
}

bool Ready()
{
    if (notify_is_initted()) return true;
    if (notify_init(appName)) return true;
    engine::Log::Warning("DesktopNotifier: no desktop notification service.");
    return false;
}

} // namespace

bool DesktopNotifier::Show(std::string_view title, std::string_view body, std::function<void()> onTap)
{
    if (!Ready()) return false;
    const std::string titleText(title);
    const std::string bodyText(body);
    NotifyNotification* notification = notify_notification_new(titleText.c_str(), bodyText.c_str(), nullptr);
    notify_notification_add_action(notification, "default", "Open", NOTIFY_ACTION_CALLBACK(OnDefaultAction),
                                   new TapAction{std::move(onTap)}, FreeAction);
    g_signal_connect(notification, "closed", G_CALLBACK(OnClosed), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error))
    {
        engine::Log::Warning(std::string("DesktopNotifier: cannot show a notification: ") +
                             (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        g_object_unref(notification);
        return false;
    }
    return true;
}

void DesktopNotifier::Pump()
{
    if (!notify_is_initted()) return;
    while (g_main_context_iteration(nullptr, FALSE))
    {
    }
}

} // namespace pelluvia
