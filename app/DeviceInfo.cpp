/*
 * Answers device questions from the system, letting values preset in the shared state replace the
 * memory figures.
 */
#include "app/DeviceInfo.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"

#include <unistd.h>

namespace pelluvia
{

std::string DeviceInfo::DeviceUniqueIdentifier()
{
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        if (!engine::FileSystem::Exists(file)) continue;
        const auto id = engine::FileSystem::ReadText(file);
        // Hashing the two together gives each application its own identifier on one machine;
        // changing applicationIdentifier changes the result. The 32 characters kept are half of
        // the digest.
        if (id && !id->empty()) return engine::Hash::Sha256Hex(*id + applicationIdentifier).substr(0, 32);
    }
    return {};
}

int DeviceInfo::SystemMemorySize()
{
    if (systemMemoryMB >= 0) return systemMemoryMB;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 2097152 pages of 4096 bytes give 8192.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int DeviceInfo::GraphicsMemorySize()
{
    return graphicsMemoryMB >= 0 ? graphicsMemoryMB : 0;
}

void DeviceInfo::ResetForTests()
{
    state = DeviceInfoState{};
}

} // namespace pelluvia
