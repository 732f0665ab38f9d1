#pragma once

#include "app/SharedFlag.h"

#include <string>
#include <string_view>

namespace engine
{
class Preferences;
}

namespace pelluvia
{

// The values CoreSettings holds, with their values before Settings writes any.
struct CoreSettingsState
{
    // The preferences store Settings opened; nullptr while none is open. Not owned.
    engine::Preferences* store = nullptr;
    bool devApp = false;
    SharedFlag developerMode;
    bool autoTest = false;
    // Short code of the app language; the default language until Settings resolves one.
    std::string language = "en";
    // The culture name of the app language ("en-US"), set with the app texts; empty before.
    std::string cultureInfo;
};

// The values of the settings (settings/Settings) that the app core reads. Settings owns them:
// it writes each one here when it opens its store, loads or resolves the value, and whenever
// the value changes, so a reader here sees what Settings would answer. Static; main thread
// only, except developerMode, which the log writer also reads from its thread.
class CoreSettings final
{
public:
    CoreSettings() = delete;

    // Keys of the store that the app core reads or writes itself (Settings uses the same).
    // The developer flag that turns debug log lines on.
    static constexpr std::string_view debugLogsFlag = "EnableDebugLogs";
    // Epoch seconds UTC (32 bits) when the app last ran in the foreground.
    static constexpr std::string_view lastForegroundKey = "time-running-in-fg";

    static inline CoreSettingsState state;

    static inline engine::Preferences*& store = state.store;
    static inline bool& devApp = state.devApp;
    static inline SharedFlag& developerMode = state.developerMode;
    static inline bool& autoTest = state.autoTest;
    static inline std::string& language = state.language;

    // True when the developer flag `flag` is stored as exactly 1 (false without a store).
    static bool HasFlag(std::string_view flag);

    static void ResetForTests();
};

} // namespace pelluvia
