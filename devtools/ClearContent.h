#pragma once

#include "engine/core/Signal.h"

#include <string_view>

namespace pelluvia
{

// The flag of ClearContent, as at start.
struct ClearContentState
{
    // A clearing changed what the home screen shows; the developer settings screen refreshes
    // the home screen and clears it.
    bool isHomeSceneNeedRefresh = false;
};

// Wipes what the app has downloaded and the bookkeeping that refers to it, then puts the
// built-in lessons back, so that content starts over as on a fresh install. The child's scores
// and lesson results (the data folder's "/results") are kept unless `resetEverything`. It does
// not ask: its callers show their confirmation first. Main thread only; runs at once.
class ClearContent final
{
public:
    ClearContent() = delete;

    // The data folder's part that holds the child's scores and results.
    static constexpr std::string_view resultsFolder = "/results";

    // ---- asked of the layers above (each subscriber does its part; nothing without one) ----
    // The engine's cache of downloaded asset bundles is to be cleared; a subscriber sets the
    // flag false when that failed.
    static inline engine::Signal<bool&> assetCacheClearRequested;
    // Scheduled local notifications and the reminder and welcome times are cleared
    // (Main.InitNotifications).
    static inline engine::Signal<> notificationsResetRequested;
    // A catalogue refresh in progress is abandoned (Main.CancelUpdateLessonsJson for every
    // language).
    static inline engine::Signal<> catalogueUpdateCancelRequested;

    // Runs the clearing steps in order: downloads cancelled, background music forgotten, the
    // scores reset (only with resetEverything), the asset cache (a failure is logged and the
    // steps go on), the lesson catalogue and its size and timestamp records, the data folder's
    // files (all but resultsFolder unless resetEverything), text timestamps and alphabets, the
    // stored download records, notifications and catalogue refresh, the back list (one
    // Settings entry), the local log, the preloaded lessons unpacked again, the task views,
    // the sandbox mark.
    static void ClearAllAssets(bool resetEverything);

    static bool IsHomeSceneNeedRefresh() { return state.isHomeSceneNeedRefresh; }
    static void SetHomeSceneNeedRefresh(bool value) { state.isHomeSceneNeedRefresh = value; }
    static void ResetForTests() { state = ClearContentState(); }

private:
    static void ClearDataFolder(bool resetEverything);

    static inline ClearContentState state;
};

} // namespace pelluvia
