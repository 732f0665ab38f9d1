#pragma once

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace engine
{

// Makes many written files durable together instead of one by one: writers record the files
// they renamed into place and the folders whose entries they changed, and Sync fsyncs each
// file, then each distinct folder, once. Until Sync returns true a machine crash may leave
// recorded files empty or missing (a process crash loses nothing). Destroying a batch that
// still holds paths syncs them, so files of an abandoned batch end up durable too. Failures
// are logged as warnings. Used by one thread at a time.
class SyncBatch final
{
public:
    SyncBatch() = default;
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;
    // Takes over what `other` recorded, leaving it empty.
    SyncBatch(SyncBatch&& other) noexcept;

    // A file whose content must reach the disk.
    void AddFile(const std::filesystem::path& file);
    // A folder whose entries changed.
    void AddFolder(const std::filesystem::path& folder);
    // std::filesystem::create_directories that also records the parent of every folder it
    // creates. Sets `error` (not logged) on failure, also when a file is in the way.
    void CreateFolders(const std::filesystem::path& folder, std::error_code& error);

    // Syncs everything recorded, then forgets it. False when any sync failed (the others are
    // still done), also when a recorded path is gone.
    bool Sync();
    bool IsEmpty() const { return files.empty() && folders.empty(); }

    // Immediate fsync of one file's content or one folder's entries. False when the path
    // cannot be opened or synced, logged as a warning when `logFailure`.
    static bool SyncFile(const std::filesystem::path& file, bool logFailure = true);
    static bool SyncFolder(const std::filesystem::path& folder, bool logFailure = true);
    // The folder whose entries name `path`: its parent, or "." for a bare name.
    static std::filesystem::path FolderOf(const std::filesystem::path& path);

private:
    std::vector<std::filesystem::path> files;
    std::set<std::filesystem::path> folders;
};

} // namespace engine
