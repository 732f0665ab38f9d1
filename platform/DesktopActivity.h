#pragma once

#include "platform/SoftKeyboard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The desktop stand-in of the app's running activity: its launching intent, its soft-keyboard
// plug-in (field "keyb"), memory figures and "move task to back". Absent when the platform
// settings say so, which exercises the callers' failure paths. Main thread only.
class DesktopActivity final
{
public:
    // The activity, created on first use; nullptr when PlatformSettings says there is none.
    static DesktopActivity* Current();
    static void ResetForTests();

    // The intent the activity was started with, or the newest one (NewIntent).
    std::string intentAction = "android.intent.action.MAIN";
    std::string intentData;

    // The plug-in field; nullptr when PlatformSettings has no keyboard plug-in.
    SoftKeyboard* keyb();

    struct MemoryInfo
    {
        std::int64_t availMem = 0;
        std::int64_t totalMem = 0;
    };
    // The activity manager's figures; nullopt when the system gives none.
    std::optional<MemoryInfo> GetMemoryInfo() const;

    // Leaving for the home screen: on a desktop the window closes, so the world is asked to
    // quit (the app's quit hooks run). The result is always true.
    bool moveTaskToBack(bool nonRoot);
    int movedToBackCount = 0;

    // A view intent that arrives while the app runs (developer tools and tests): becomes the
    // activity's intent and is forwarded as the platform message "OnNewIntent" to
    // "PlatformAPIs" in the next frame, with a text that holds the action and the data.
    void NewIntent(std::string_view action, std::string_view data);

private:
    std::unique_ptr<SoftKeyboard> keyboard;
};

} // namespace pelluvia
