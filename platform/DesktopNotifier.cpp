/*
 * Loads libnotify at run time, sends notifications through it and turns the service's replies into
 * calls of the tap callback. Show goes through Ready, which loads the library and connects; Pump
 * only looks at what is already loaded. Replies are dispatched while Pump iterates the default
 * GLib main context, so taps and closes wait until it is called.
 */
#include "platform/DesktopNotifier.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <libnotify/notify.h>

#include <memory>
#include <optional>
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

// libnotify, loaded with the first notification: most runs show none.
struct NotifyLibrary
{
    engine::SharedLibrary file{"libnotify.so.4"};
    // decltype takes the signatures from the header without using the functions, so they need not
    // be linked.
    decltype(&::notify_init) notify_init = nullptr;
    decltype(&::notify_is_initted) notify_is_initted = nullptr;
    decltype(&::notify_notification_new) notify_notification_new = nullptr;
    decltype(&::notify_notification_add_action) notify_notification_add_action = nullptr;
    decltype(&::notify_notification_show) notify_notification_show = nullptr;
    decltype(&::notify_notification_close) notify_notification_close = nullptr;

    NotifyLibrary()
    {
        file.Bind(notify_init, "notify_init");
        file.Bind(notify_is_initted, "notify_is_initted");
        file.Bind(notify_notification_new, "notify_notification_new");
        file.Bind(notify_notification_add_action, "notify_notification_add_action");
        file.Bind(notify_notification_show, "notify_notification_show");
        file.Bind(notify_notification_close, "notify_notification_close");
    }
};

// The library, loaded by the first call with `load` (a missing one is logged once); nullptr while
// it is not loaded or when it is missing. Main thread only, as the notifier is.
const NotifyLibrary* Library(bool load)
{
    // Stays filled even when the file could not be loaded, so the load is tried and its failure
    // logged just once.
    static std::optional<NotifyLibrary> library;
    if (!library && load)
    {
        library.emplace();
        if (!library->file.Ok())
            engine::Log::Warning("DesktopNotifier: no desktop notifications: " + library->file.Error());
    }
    return library && library->file.Ok() ? &*library : nullptr;
}

void OnDefaultAction(NotifyNotification* notification, char*, gpointer data)
{
    // The tap runs before the close, while the TapAction that belongs to the notification is still
    // alive.
    if (auto* action = static_cast<TapAction*>(data); action && action->onTap) action->onTap();
    Library(false)->notify_notification_close(notification, nullptr);
}

void FreeAction(gpointer data)
{
    delete static_cast<TapAction*>(data);
}

void OnClosed(NotifyNotification* notification, gpointer)
{
    // Gives up the reference that Show got from notify_notification_new. When the last reference
    // goes, FreeAction deletes the TapAction.
    g_object_unref(notification);
}

bool Ready()
{
    const NotifyLibrary* library = Library(true);
    if (!library) return false;
    if (library->notify_is_initted()) return true;
    // A failed connection is not remembered, so the next Show tries again.
    if (library->notify_init(appName)) return true;
    engine::Log::Warning("DesktopNotifier: no desktop notification service.");
    return false;
}

} // namespace

bool DesktopNotifier::Show(std::string_view title, std::string_view body, std::function<void()> onTap)
{
    if (!Ready()) return false;
    const NotifyLibrary& notify = *Library(false);
    // A string_view need not end in a null character, so the C calls get copies that do.
    const std::string titleText(title);
    const std::string bodyText(body);
    NotifyNotification* notification =
        notify.notify_notification_new(titleText.c_str(), bodyText.c_str(), nullptr);
    // "default" is the action name a click on the notification itself reports. With FreeAction
    // passed along, the notification owns the TapAction from here on.
    notify.notify_notification_add_action(notification, "default", "Open",
                                          NOTIFY_ACTION_CALLBACK(OnDefaultAction),
                                          new TapAction{std::move(onTap)}, FreeAction);
    g_signal_connect(notification, "closed", G_CALLBACK(OnClosed), nullptr);
    GError* error = nullptr;
    if (!notify.notify_notification_show(notification, &error))
    {
        engine::Log::Warning(std::string("DesktopNotifier: cannot show a notification: ") +
                             (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        // A notification that was not shown gets no closed signal, so its reference is dropped
        // here instead of in OnClosed.
        g_object_unref(notification);
        return false;
    }
    return true;
}

void DesktopNotifier::Pump()
{
    const NotifyLibrary* library = Library(false);
    if (!library || !library->notify_is_initted()) return;
    // FALSE means do not wait: the loop ends once nothing is ready to dispatch.
    while (g_main_context_iteration(nullptr, FALSE))
    {
    }
}

} // namespace pelluvia
