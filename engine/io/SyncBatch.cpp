/*
 * Collects the paths of written files and changed folders and flushes them to disk with fsync in
 * one pass. CreateFolders feeds the folder set, Sync empties both containers, and the destructor
 * runs Sync on whatever is left, where its result is lost.
 */
#include "engine/io/SyncBatch.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine
{
namespace
{
// fsync works on the inode, so a fresh descriptor flushes what an earlier, closed one wrote.
bool SyncPath(const std::filesystem::path& path, int flags, bool logFailure)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // errno is read before close, which could overwrite it.
    if (!synced && logFailure)
        Log::Warning("SyncBatch: cannot sync " + path.string() + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return synced;
}
} // namespace

bool SyncBatch::SyncFile(const std::filesystem::path& file, bool logFailure)
{
    return SyncPath(file, 0, logFailure);
}

bool SyncBatch::SyncFolder(const std::filesystem::path& folder, bool logFailure)
{
    return SyncPath(folder, O_DIRECTORY, logFailure);
}

std::filesystem::path SyncBatch::FolderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

SyncBatch::~SyncBatch()
{
    if (!IsEmpty()) Sync();
}

SyncBatch::SyncBatch(SyncBatch&& other) noexcept
    : files(std::move(other.files)), folders(std::move(other.folders))
{
    // A moved-from container has unspecified content; clearing it keeps the other destructor from
    // syncing these paths again.
    other.files.clear();
    other.folders.clear();
}

void SyncBatch::AddFile(const std::filesystem::path& file)
{
    files.push_back(file);
}

void SyncBatch::AddFolder(const std::filesystem::path& folder)
{
    folders.insert(folder);
}

void SyncBatch::CreateFolders(const std::filesystem::path& folder, std::error_code& error)
{
    std::vector<std::filesystem::path> missing;
    // Walks up to the first existing folder: for a/b/c with only a present, a/b/c and a/b are
    // missing, so a/b and a get recorded. A root is its own parent, so the break keeps the walk
    // finite.
    for (auto path = folder; !path.empty() && !std::filesystem::exists(path, error);
         path = path.parent_path())
    {
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (error) return;
    for (const auto& created : missing)
        AddFolder(FolderOf(created));
}

bool SyncBatch::Sync()
{
    bool synced = true;
    // The sync call stands left of &&, so it runs even after an earlier failure.
    for (const auto& file : files)
        synced = SyncFile(file) && synced;
    for (const auto& folder : folders)
        synced = SyncFolder(folder) && synced;
    files.clear();
    folders.clear();
    return synced;
}

} // namespace engine
