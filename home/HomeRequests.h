#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <string_view>

namespace pelluvia
{

// What the home screen's widgets ask of the app shell above them; the shell subscribes at
// start-up. Main thread only. Without a subscriber a request does nothing and a query keeps the
// value the caller put in.
class HomeRequests final
{
public:
    HomeRequests() = delete;

    // Clear the engine's cache of downloaded bundles (a forced update of a lesson); a
    // subscriber sets the flag to false when the clearing failed.
    static inline engine::Signal<bool&> bundleCacheClearRequested;
    // Start the catalogue refresh of the current language (missingOldJson, force, jumpTs).
    static inline engine::Signal<bool, bool, std::uint64_t> catalogueRefreshWanted;
    // Forget where to resume (stored last lesson and task, pending jumps): a lesson is about
    // to open from an icon.
    static inline engine::Signal<> lastLessonIdReset;
    // Send the analytics event "engagementResponse" (request, response, param) with the
    // engagement counters.
    static inline engine::Signal<std::string_view, std::string_view, std::string_view> engagementResponded;
    // The laboratory scene leaves its donation mode (before it opens from a lesson dialog).
    static inline engine::Signal<> labDonationModeCleared;
    // Whether the catalogue was fetched from the server in this run.
    static inline engine::Signal<bool&> catalogueUpdatedAsked;
    // The server's catalogue of the language (its short code) was fetched and is the one in
    // use (applied, or found the same as the stored one).
    static inline engine::Signal<std::string_view> catalogueFetched;
    // Whether this is the first run after installation.
    static inline engine::Signal<bool&> freshInstallAsked;
    // The first run's hand display timed out: the first-run state ends.
    static inline engine::Signal<> freshInstallEnded;
    // Log the low-memory warning of a screen (its name) with the memory figures and send it.
    static inline engine::Signal<std::string_view> lowMemoryLogRequested;
};

} // namespace pelluvia
