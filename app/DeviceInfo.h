#pragma once

#include <cstdint>
#include <string>

#ifndef PELLUVIA_APP_ID
#define PELLUVIA_APP_ID "com.Pelluvia.Pelluvia"
#endif
#ifndef PELLUVIA_APP_VERSION
#define PELLUVIA_APP_VERSION "2.1.0"
#endif

namespace pelluvia
{

// The facts DeviceInfo holds, with their values before configuration or tests set any.
struct DeviceInfoState
{
    std::string applicationIdentifier = PELLUVIA_APP_ID;
    std::string applicationVersion = PELLUVIA_APP_VERSION;
    int systemMemoryMB = -1;
    int graphicsMemoryMB = -1;
};

// Facts about the application and the device that the engine does not report, read on this
// desktop from build settings (PELLUVIA_APP_ID, PELLUVIA_APP_VERSION) and the system. The
// fields may be set before start-up (configuration, tests).
class DeviceInfo final
{
public:
    DeviceInfo() = delete;

    static inline DeviceInfoState state;

    // A developer build's identifier contains "debug".
    static inline std::string& applicationIdentifier = state.applicationIdentifier;
    // major.minor.patch.
    static inline std::string& applicationVersion = state.applicationVersion;
    // Megabytes; negative means "read from the system".
    static inline int& systemMemoryMB = state.systemMemoryMB;
    static inline int& graphicsMemoryMB = state.graphicsMemoryMB;

    // A stable per-install identifier: a digest of the machine id and the application
    // identifier (the raw machine id never leaves the device). "" when none can be read.
    static std::string DeviceUniqueIdentifier();
    static int SystemMemorySize();
    // 0 when unknown.
    static int GraphicsMemorySize();

    static void ResetForTests();
};

} // namespace pelluvia
