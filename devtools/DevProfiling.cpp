/*
 * Formats memory readings as text and sends them as an event. The current-value methods read and
 * format at once, whereas GetRamMaxMinShortString folds each reading into shared extremes and
 * renews its text from them after a time, so its result depends on how often it is called.
 */
#include "devtools/DevProfiling.h"

#include "app/AppRoot.h"

#include <algorithm>
#include <malloc.h>

namespace pelluvia
{
namespace
{
constexpr float renewSeconds = 1.9f;

// asKb chooses between toKb texts and plain byte counts for the four figures alike.
std::string Summary(const PlatformAPIs::MemoryStats& stats, std::int64_t gcRam, bool asKb)
{
    const auto figure = [asKb](std::int64_t value)
    { return asKb ? DevProfiling::toKb(value) : std::to_string(value); };
    return "Mem Used/Free App/GC: " + figure(stats.usedRam) + "/" + figure(stats.freeRam) + " " +
           figure(stats.appRam) + "/" + figure(gcRam);
}
} // namespace

std::string DevProfiling::toKb(std::int64_t value)
{
    return std::to_string(value / kMegabyte) + ".0";
}

std::int64_t DevProfiling::HeapBytes()
{
    return static_cast<std::int64_t>(::mallinfo2().uordblks);
}

std::string DevProfiling::GetRamMaxMinShortString()
{
    return GetRamMaxMinShortString(PlatformAPIs::GetMemoryStats(), HeapBytes(),
                                   AppRoot::session.totalTimeSpentInForeground);
}

std::string DevProfiling::GetRamMaxMinShortString(const PlatformAPIs::MemoryStats& now, std::int64_t gcRam,
                                                  float foregroundTime)
{
    state.oldGcRam = std::max(state.oldGcRam, gcRam);
    state.oldStats.appRam = std::max(state.oldStats.appRam, now.appRam);
    state.oldStats.usedRam = std::max(state.oldStats.usedRam, now.usedRam);
    // A stored value below 1 means no reading yet, both at start (0) and after a reset (-1);
    // without that test the minimum would stay there.
    if (now.freeRam < state.oldStats.freeRam || state.oldStats.freeRam < 1)
        state.oldStats.freeRam = now.freeRam;
    // With the last text made at 8.5 s, a call at 10.0 s returns it again, and one at 10.5 s makes
    // a new one.
    if (foregroundTime - state.oldTime > renewSeconds)
    {
        // Written before the reset, so the text includes the reading just folded in, and the next
        // span starts empty.
        state.oldRamStr = Summary(state.oldStats, state.oldGcRam, true);
        state.oldStats = PlatformAPIs::MemoryStats{0, -1, 0};
        state.oldGcRam = 0;
        state.oldTime = foregroundTime;
    }
    return state.oldRamStr;
}

std::string DevProfiling::GetRamString()
{
    return Summary(PlatformAPIs::GetMemoryStats(), HeapBytes(), false) + "\n";
}

std::string DevProfiling::GetRamShortString()
{
    return Summary(PlatformAPIs::GetMemoryStats(), HeapBytes(), true) + "\n";
}

void DevProfiling::SendMemStat()
{
    // One snapshot serves the three device figures, so they belong to the same moment.
    const PlatformAPIs::MemoryStats stats = PlatformAPIs::GetMemoryStats();
    AppRoot::SendEvent("MemStat", {{"usedRam", toKb(stats.usedRam)},
                                   {"freeRam", toKb(stats.freeRam)},
                                   {"appRam", toKb(stats.appRam)},
                                   {"gcRam", toKb(HeapBytes())},
                                   {"lessonId", AppRoot::session.lastActiveLesson},
                                   {"taskId", AppRoot::session.lastActiveTask}});
}

} // namespace pelluvia
