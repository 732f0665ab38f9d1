#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

// Shows a notification through the desktop's notification service (libnotify over the session
// bus), with the app's name as the sender. A click on it ("default" action) calls onTap during
// a later Pump. libnotify is loaded with the first notification; without it, or without a
// notification service (no session bus, no daemon), Show logs it and returns false. Main thread
// only.
class DesktopNotifier final
{
public:
    DesktopNotifier() = delete;

    static bool Show(std::string_view title, std::string_view body, std::function<void()> onTap);
    // Delivers what the notification service sent (clicks, closes) without blocking.
    static void Pump();
};

} // namespace pelluvia
