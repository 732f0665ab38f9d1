#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class SyncBatch;

// File helpers over std::filesystem and POSIX. Nothing here throws: failures are logged as
// warnings and reported as false or nullopt. Paths are UTF-8. Times are UTC, as
// std::chrono::system_clock time points with the file system's precision.
class FileSystem final
{
public:
    using Path = std::filesystem::path;
    using TimePoint = std::chrono::system_clock::time_point;

    FileSystem() = delete;

    // The app's persistent folder: "$XDG_DATA_HOME/pelluvia", else "~/.local/share/pelluvia",
    // unless SetDataFolder named another. Not created here.
    static Path DataFolder();
    // Overrides the data folder (made absolute against the current folder); an empty path
    // restores the default. Call at start-up, before anything reads DataFolder.
    static void SetDataFolder(const Path& folder);
    // A per-user scratch folder ("<system temp>/pelluvia-<uid>"), created (mode 0700) on first use.
    static Path TempFolder();

    // Joins `relative`, which comes from outside data (archives, servers), under `folder`,
    // dropping "." and empty segments. Returns nullopt and logs a warning when the text is
    // empty, names nothing, is absolute, starts with a drive letter, holds a backslash, a NUL
    // or a ".." segment. The check is lexical: links already inside `folder` are trusted.
    static std::optional<Path> ResolveInside(const Path& folder, std::string_view relative);

    // Whole-file reads. A missing file is a failure (logged); check Exists first when absence
    // is expected. ReadText strips a leading UTF-8 byte order mark and does not validate UTF-8.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const Path& file);
    static std::optional<std::string> ReadText(const Path& file);
    // Whole-file writes through AtomicFileWriter: creates parent folders and either replaces
    // the file completely or leaves it untouched. Text is written as given, without a BOM. The
    // file is durable on return, or, with `deferredSyncs`, once that batch has synced.
    static bool WriteBytes(const Path& file, std::span<const std::uint8_t> bytes,
                           SyncBatch* deferredSyncs = nullptr);
    static bool WriteText(const Path& file, std::string_view text, SyncBatch* deferredSyncs = nullptr);
    // Copies through AtomicFileWriter in blocks, so `to` is never half-written.
    static bool CopyFile(const Path& from, const Path& to);

    static bool Exists(const Path& path);
    static bool IsFile(const Path& path);
    static bool IsFolder(const Path& path);
    // True when the folder exists afterwards.
    static bool CreateFolders(const Path& folder);
    // True when no file is left at `file` (an absent file counts); false for a folder.
    static bool DeleteFile(const Path& file);
    // Deletes a file or a folder with everything below it; links are removed, not followed.
    // True when nothing is left. Refuses an empty path, ".", a path ending in ".." and a file system root.
    static bool DeleteRecursive(const Path& path);
    // Deletes everything inside `folder` and keeps the folder. True for an absent folder.
    static bool ClearFolder(const Path& folder);

    // Regular files (ListFiles) or folders (ListFolders) directly inside `folder` whose names
    // match `pattern` (see MatchesWildcard), as full paths sorted by name. Links are followed.
    // Nullopt when the folder is absent (not logged) or unreadable (logged).
    static std::optional<std::vector<Path>> ListFiles(const Path& folder, std::string_view pattern = "*");
    static std::optional<std::vector<Path>> ListFolders(const Path& folder, std::string_view pattern = "*");
    // Regular files anywhere below `folder`, sorted; linked folders are not entered.
    static std::optional<std::vector<Path>> ListFilesRecursive(const Path& folder);
    // Case-sensitive match of a whole name: '*' matches any run (also empty), '?' one UTF-8
    // character, everything else itself.
    static bool MatchesWildcard(std::string_view name, std::string_view pattern);

    // Bytes of a regular file.
    static std::optional<std::uint64_t> FileSize(const Path& file);
    // Bytes of all regular files below `folder` (links are neither followed nor counted, nor
    // are leftover temporaries).
    static std::optional<std::uint64_t> FolderSize(const Path& folder);
    // A temporary that an interrupted AtomicFileWriter left: ".NAME.tmp-" and 16 lowercase hex
    // digits. Only the file name is looked at.
    static bool IsLeftoverTemporary(const Path& file);
    // Deletes every leftover temporary below `folder` (links not followed); the number deleted.
    // Call it before anything writes there: a running writer's temporary looks the same. A file
    // that cannot be deleted is warned about and skipped.
    static std::uint64_t RemoveLeftoverTemporaries(const Path& folder);
    static std::optional<TimePoint> LastWriteTime(const Path& path);
    // The birth time where the file system records it, else the last-write time.
    static std::optional<TimePoint> CreationTime(const Path& path);
    // Bytes an unprivileged process may still write on the file system holding `path`; for a
    // path that does not exist yet, that of its nearest existing ancestor.
    static std::optional<std::uint64_t> FreeSpace(const Path& path);
};

} // namespace engine
