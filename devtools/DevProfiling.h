#pragma once

#include "app/PlatformAPIs.h"

#include <cstdint>
#include <string>

namespace pelluvia
{

// The peaks and the last text of DevProfiling, as at start.
struct DevProfilingState
{
    // Highest used and app figures and lowest free figure since the last text (bytes).
    PlatformAPIs::MemoryStats oldStats{0, 0, 0};
    // Highest heap figure since the last text (bytes).
    std::int64_t oldGcRam = 0;
    std::string oldRamStr;
    // Foreground seconds (AppRoot's session) when the last text was made.
    float oldTime = 0.0f;
};

// Memory figures as short texts for the developer console, the low-memory warning and the
// developer settings screen, and the analytics event "MemStat". The device figures come from
// PlatformAPIs::GetMemoryStats; the heap figure is the allocator's bytes in use. Static only,
// main thread only.
class DevProfiling final
{
public:
    DevProfiling() = delete;

    static constexpr std::int64_t kMegabyte = 1048576;

    // Whole mebibytes (the fraction dropped) written with one decimal: 1572864 gives "1.0".
    static std::string toKb(std::int64_t value);
    // The allocator's bytes in use (the app's heap, without forcing anything).
    static std::int64_t HeapBytes();

    // "Mem Used/Free App/GC: " with the peaks seen since the last text, renewed at most every
    // 1.9 s of foreground time (the first call makes the first text).
    static std::string GetRamMaxMinShortString();
    // The same step with the given readings: device figures, heap bytes, foreground seconds.
    static std::string GetRamMaxMinShortString(const PlatformAPIs::MemoryStats& now, std::int64_t gcRam,
                                               float foregroundTime);
    // The current figures as byte counts / as toKb texts, ending in "\n".
    static std::string GetRamString();
    static std::string GetRamShortString();
    // The analytics event "MemStat" with the current figures and the last active lesson and task.
    static void SendMemStat();

    static const DevProfilingState& State() { return state; }
    static void ResetForTests() { state = DevProfilingState(); }

private:
    static inline DevProfilingState state;
};

} // namespace pelluvia
