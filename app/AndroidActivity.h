#pragma once

namespace pelluvia
{

class DesktopActivity;

// The app's running activity, as the platform hands it out. On this desktop it is the
// stand-in of platform/DesktopActivity.
class AndroidActivity final
{
public:
    AndroidActivity() = delete;

    // The running activity, or nullptr (with a warning) when the platform has none. Not owned.
    static DesktopActivity* activityObj();
};

} // namespace pelluvia
