/*
 * Offers the app's folders and its file operations on top of std::filesystem and POSIX calls.
 * Failures come back as false or an empty optional, usually with a logged warning. Reads gather a
 * whole file in memory, while writes and copies go through AtomicFileWriter, which replaces the
 * target by a rename at Commit. IsLeftoverTemporary knows the names that writer gives its
 * temporaries, so FolderSize can leave them out and RemoveLeftoverTemporaries can delete them. The
 * data folder override is the state shared between calls, and it has its own mutex.
 */
#include "engine/io/FileSystem.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

// The folder set by SetDataFolder; empty means that none is set and DataFolder works one out. Hold
// the mutex for each access.
struct DataFolderOverride
{
    std::mutex mutex;
    fs::path folder;
};

// A function-local static is built on first use, thread-safely, so it also works when called
// during static initialisation.
DataFolderOverride& Override()
{
    static DataFolderOverride state;
    return state;
}

// Prefers HOME when it is absolute and otherwise asks the user database. Returns an empty path
// when neither gives an answer.
fs::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    // The entry's strings point into the local buffer, so the return above has to copy pw_dir into
    // a path before the function ends.
    return {};
}

// Keeps log lines readable when a rejected name carries control bytes.
std::string Printable(std::string_view text)
{
    // The comparison is made on unsigned char because UTF-8 bytes from 0x80 up may be negative as
    // char and would be replaced too.
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return out;
}

void Warn(std::string_view what, const fs::path& path, std::string_view detail)
{
    Log::Warning("FileSystem: " + std::string(what) + " " + path.string() + ": " + std::string(detail));
}

// Owns a descriptor and closes it on every return path. Copying is deleted, since two owners would
// close the same number twice. A negative value stands for a failed open and is not closed.
class FileDescriptor final
{
public:
    explicit FileDescriptor(int value) : fd(value) {}
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// Reads until end of file into any resizable container of bytes. An empty file gives an empty
// container; nullopt means failure, which has been logged.
template <typename Container>
std::optional<Container> ReadWhole(const fs::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
    {
        Warn("cannot open", file, std::strerror(errno));
        return std::nullopt;
    }
    struct stat info
    {
    };
    // Opening a folder read-only succeeds, so it is turned away here with a clearer message than
    // read would give. If fstat fails, info stays zeroed and the default capacity is used.
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        Warn("cannot read", file, "is a folder");
        return std::nullopt;
    }
    Container content;
    // The size is a hint only: the file may grow or shrink while it is read.
    std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096;
    // The spare byte lets end of file show without growing: a 100-byte file gets 101 bytes, the
    // first read fills 100 and the second finds room for one and returns 0.
    content.resize(capacity);
    std::size_t size = 0;
    while (true)
    {
        // Keeps the read length above zero. A zero-length read returns 0, which would be taken for
        // end of file and cut the content short.
        if (size == content.size()) content.resize(content.size() * 2);
        const ssize_t count = ::read(fd.Get(), content.data() + size, content.size() - size);
        if (count < 0)
        {
            // A signal interrupted the call before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            Warn("cannot read", file, std::strerror(errno));
            return std::nullopt;
        }
        if (count == 0) break;
        size += static_cast<std::size_t>(count);
    }
    content.resize(size);
    return content;
}

// Lists the direct children of one kind whose file name matches the pattern, sorted by path
// because directory order is unspecified. A missing folder gives nullopt without a warning; other
// errors are logged.
std::optional<std::vector<fs::path>> ListEntries(const fs::path& folder, std::string_view pattern,
                                                 bool folders)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
    {
        if (error != std::errc::no_such_file_or_directory) Warn("cannot list", folder, error.message());
        return std::nullopt;
    }
    std::vector<fs::path> found;
    for (; it != fs::directory_iterator(); it.increment(error))
    {
        // Kept apart from the iteration error, so an entry whose type cannot be read is skipped
        // and does not end the listing.
        std::error_code typeError;
        const bool wanted = folders ? it->is_directory(typeError) : it->is_regular_file(typeError);
        if (wanted && FileSystem::MatchesWildcard(it->path().filename().native(), pattern))
            found.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops normally and
    // the error shows only here. A partial list is dropped.
    if (error)
    {
        Warn("cannot list", folder, error.message());
        return std::nullopt;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Joins both parts and truncates to the system clock's resolution: 1 second and 500000000
// nanoseconds become 1.5 seconds after the epoch.
FileSystem::TimePoint ToTimePoint(std::int64_t seconds, std::uint32_t nanoseconds)
{
    using namespace std::chrono;
    return FileSystem::TimePoint(duration_cast<system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}
} // namespace

// Tries the override, then XDG_DATA_HOME, then the home folder, and last the temp folder. It only
// works out the path and does not create the data folder.
FileSystem::Path FileSystem::DataFolder()
{
    {
        auto& state = Override();
        // The inner block releases the lock before the environment and user database are
        // consulted.
        std::lock_guard lock(state.mutex);
        if (!state.folder.empty()) return state.folder;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "pelluvia";
    const fs::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / "pelluvia";
    Log::Warning("FileSystem: no home folder; keeping data in the temp folder");
    return TempFolder() / "data";
}

// Stores an absolute path, so a later change of working directory does not move the data. An empty
// folder removes the override, because it stays empty through normalisation.
void FileSystem::SetDataFolder(const Path& folder)
{
    std::error_code error;
    fs::path absolute = folder.empty() ? fs::path() : fs::absolute(folder, error);
    if (error) absolute = folder;
    auto& state = Override();
    std::lock_guard lock(state.mutex);
    state.folder = absolute.lexically_normal();
}

// Returns a folder per user id, so users sharing one temp directory get different names. It is
// created on each call if needed, open to its owner alone.
FileSystem::Path FileSystem::TempFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    const fs::path folder = base / ("pelluvia-" + std::to_string(::getuid()));
    // EEXIST is the normal result from the second call on. On other failures the path is still
    // returned after the warning.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        Warn("cannot create", folder, std::strerror(errno));
    return folder;
}

// Joins a relative path to folder after checking it segment by segment. It works on text alone, so
// the path need not exist. For example "a//b/./c" gives folder/a/b/c, while "a/../b" is rejected
// even though it would stay inside.
std::optional<FileSystem::Path> FileSystem::ResolveInside(const Path& folder, std::string_view relative)
{
    const auto reject = [&](std::string_view why) -> std::optional<Path>
    {
        Log::Warning("FileSystem: rejected path \"" + Printable(relative) + "\": " + std::string(why));
        return std::nullopt;
    };
    if (relative.find('\0') != std::string_view::npos) return reject("holds a NUL");
    if (relative.find('\\') != std::string_view::npos) return reject("holds a backslash");
    if (!relative.empty() && relative.front() == '/') return reject("absolute");
    if (relative.size() >= 2 && relative[1] == ':' &&
        ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return reject("drive letter");

    Path result = folder;
    bool namesSomething = false;
    std::size_t start = 0;
    // The bound includes size() so that an empty string or a trailing slash yields one last empty
    // segment, which is skipped. For "a/" the segments are "a" and "".
    while (start <= relative.size())
    {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view segment = relative.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return reject("leaves its folder");
        result /= segment;
        namesSomething = true;
    }
    // Reached by "", "." and "./", which would otherwise resolve to the folder itself.
    if (!namesSomething) return reject("names nothing");
    return result;
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(const Path& file)
{
    return ReadWhole<std::vector<std::uint8_t>>(file);
}

// Drops a leading UTF-8 byte order mark, so callers such as parsers see the text from its first
// real character.
std::optional<std::string> FileSystem::ReadText(const Path& file)
{
    auto text = ReadWhole<std::string>(file);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

// Stops at the first step that fails; the writer has then already logged it and removed its
// temporary. With a batch, syncing to disk is left to that batch.
bool FileSystem::WriteBytes(const Path& file, std::span<const std::uint8_t> bytes, SyncBatch* deferredSyncs)
{
    AtomicFileWriter writer(deferredSyncs);
    return writer.Open(file) && writer.Write(bytes) && writer.Commit();
}

bool FileSystem::WriteText(const Path& file, std::string_view text, SyncBatch* deferredSyncs)
{
    return WriteBytes(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                      deferredSyncs);
}

// Copies in blocks of 256 KiB, so memory use does not grow with the file. The source is opened
// first, so a missing one leaves the target and its folders untouched.
bool FileSystem::CopyFile(const Path& from, const Path& to)
{
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0)
    {
        Warn("cannot open", from, std::strerror(errno));
        return false;
    }
    AtomicFileWriter writer;
    if (!writer.Open(to)) return false;
    std::vector<std::uint8_t> block(256 * 1024);
    while (true)
    {
        const ssize_t count = ::read(source.Get(), block.data(), block.size());
        if (count < 0)
        {
            if (errno == EINTR) continue;
            Warn("cannot read", from, std::strerror(errno));
            // Returning without Commit lets the writer's destructor drop the temporary, so the
            // target keeps its old content.
            return false;
        }
        if (count == 0) break;
        if (!writer.Write(std::span(block.data(), static_cast<std::size_t>(count)))) return false;
    }
    return writer.Commit();
}

// The error_code overload makes a failed lookup, for instance a folder that may not be searched,
// come out as false and not as an exception. IsFile and IsFolder do the same.
bool FileSystem::Exists(const Path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystem::IsFile(const Path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool FileSystem::IsFolder(const Path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileSystem::CreateFolders(const Path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // The second test covers a path that already exists, where create_directories may report no
    // creation but the caller needs to know it is a folder.
    if (error || !fs::is_directory(folder, error))
    {
        Warn("cannot create folder", folder, error ? error.message() : "a file is in the way");
        return false;
    }
    return true;
}

// Succeeds when the file is already gone, so it can be repeated. Folders are refused, even empty
// ones, which fs::remove would delete.
bool FileSystem::DeleteFile(const Path& file)
{
    std::error_code error;
    // Looks at the link itself, not what it points to: a dangling link still counts as present,
    // and a link to a folder is removed as a link.
    const auto status = fs::symlink_status(file, error);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory)
    {
        Warn("cannot delete", file, "is a folder");
        return false;
    }
    // A false result without an error means the file vanished since the status check, which is
    // also success.
    if (!fs::remove(file, error) && error)
    {
        Warn("cannot delete", file, error.message());
        return false;
    }
    return true;
}

// Deletes a file or a whole tree; a missing path counts as success.
bool FileSystem::DeleteRecursive(const Path& path)
{
    // Normalising first exposes disguised forms: "a/.." becomes "." and "/x/.." becomes "/", and
    // both are refused. A path ending in ".." after this points above its start and is refused
    // too.
    const Path normal = path.lexically_normal();
    if (normal.empty() || normal == "." || normal == normal.root_path() || normal.filename() == "..")
    {
        Warn("refused to delete", path, "empty path or root");
        return false;
    }
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
    {
        Warn("cannot delete", path, error.message());
        return false;
    }
    return true;
}

// Empties the folder but keeps it. A folder that does not exist is already clear.
bool FileSystem::ClearFolder(const Path& folder)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
    {
        if (error == std::errc::no_such_file_or_directory) return true;
        Warn("cannot clear", folder, error.message());
        return false;
    }
    bool cleared = true;
    // DeleteRecursive stands on the left of the && so that it still runs for the remaining entries
    // after one has failed.
    for (const auto& entry : it)
        cleared = DeleteRecursive(entry.path()) && cleared;
    return cleared;
}

std::optional<std::vector<FileSystem::Path>> FileSystem::ListFiles(const Path& folder,
                                                                   std::string_view pattern)
{
    return ListEntries(folder, pattern, false);
}

std::optional<std::vector<FileSystem::Path>> FileSystem::ListFolders(const Path& folder,
                                                                     std::string_view pattern)
{
    return ListEntries(folder, pattern, true);
}

// Returns the regular files at every depth, sorted. Folders that deny access are skipped, whereas
// another error during the walk discards the list.
std::optional<std::vector<FileSystem::Path>> FileSystem::ListFilesRecursive(const Path& folder)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
    {
        if (error != std::errc::no_such_file_or_directory) Warn("cannot list", folder, error.message());
        return std::nullopt;
    }
    std::vector<Path> found;
    for (; it != fs::recursive_directory_iterator(); it.increment(error))
    {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) found.push_back(it->path());
    }
    if (error)
    {
        Warn("cannot list", folder, error.message());
        return std::nullopt;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Matches the whole name, with '*' for any run of characters, even none, and '?' for one UTF-8
// character. For "a.txt" and "*.txt", the star first takes nothing, '.' fails against 'a', the
// star then takes 'a', and the rest matches literally.
bool FileSystem::MatchesWildcard(std::string_view name, std::string_view pattern)
{
    const auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    // Greedy scan remembering the last '*': enough for '*'/'?' patterns, linear in practice.
    std::size_t n = 0, p = 0;
    std::size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '?')
        {
            ++p;
            ++n;
            // Skips the remaining bytes of a multi-byte character, so '?' matches a two-byte
            // letter as one.
            while (n < name.size() && isContinuation(name[n]))
                ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starPattern = p++;
            starName = n;
        }
        else if (p < pattern.size() && pattern[p] == name[n])
        {
            ++p;
            ++n;
        }
        else if (starPattern != std::string_view::npos)
        {
            // On a mismatch the latest star takes one more character and matching resumes just
            // after it. Earlier stars need no retry, since the latest can absorb whatever they
            // would have.
            p = starPattern + 1;
            ++starName;
            while (starName < name.size() && isContinuation(name[starName]))
                ++starName;
            n = starName;
        }
        else
            return false;
    }
    // The name is used up, so only stars, which can match nothing, may remain.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<std::uint64_t> FileSystem::FileSize(const Path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error)
    {
        Warn("no size for", file, error.message());
        return std::nullopt;
    }
    return size;
}

// Accepts names of the form ".<name>.tmp-" plus 16 lowercase hex digits, as AtomicFileWriter makes
// them. The shortest is 23 characters, such as ".a.tmp-0123456789abcdef", where suffix is 7 and
// the marker starts at 2.
bool FileSystem::IsLeftoverTemporary(const Path& file)
{
    static constexpr std::string_view marker = ".tmp-";
    static constexpr std::size_t digits = 16;
    const std::string name = file.filename().string();
    // This length check also keeps the subtractions below from wrapping around.
    if (name.size() < 1 + 1 + marker.size() + digits || name.front() != '.') return false;
    const std::size_t suffix = name.size() - digits;
    if (name.compare(suffix - marker.size(), marker.size(), marker) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(suffix), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Deletes matching files at every depth and returns how many went. The temporary of a writer still
// open matches as well, so call this while no write in the folder is under way.
std::uint64_t FileSystem::RemoveLeftoverTemporaries(const Path& folder)
{
    std::uint64_t removed = 0;
    // The list is complete before the first deletion, so the walk is not disturbed by it. A folder
    // that cannot be listed counts as empty.
    for (const Path& file : ListFilesRecursive(folder).value_or(std::vector<Path>{}))
    {
        if (!IsLeftoverTemporary(file)) continue;
        std::error_code error;
        if (fs::remove(file, error))
            ++removed;
        else if (error)
            Warn("cannot delete", file, error.message());
    }
    return removed;
}

// Adds up the sizes of regular files at every depth, leaving out symbolic links and leftover
// temporaries. Unlike the listings, it logs a warning for a missing folder.
std::optional<std::uint64_t> FileSystem::FolderSize(const Path& folder)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
    {
        Warn("no size for", folder, error.message());
        return std::nullopt;
    }
    std::uint64_t total = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(error))
    {
        std::error_code entryError;
        if (it->symlink_status(entryError).type() == fs::file_type::regular &&
            !IsLeftoverTemporary(it->path()))
        {
            const auto size = it->file_size(entryError);
            // A file deleted during the walk has no size any more and is left out without failing
            // the total.
            if (!entryError) total += size;
        }
    }
    if (error)
    {
        Warn("no size for", folder, error.message());
        return std::nullopt;
    }
    return total;
}

std::optional<FileSystem::TimePoint> FileSystem::LastWriteTime(const Path& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        Warn("no time for", path, std::strerror(errno));
        return std::nullopt;
    }
    return ToTimePoint(info.st_mtim.tv_sec, static_cast<std::uint32_t>(info.st_mtim.tv_nsec));
}

// Falls back to the last write time where the birth time is unavailable, so the result is not
// always a true creation time.
std::optional<FileSystem::TimePoint> FileSystem::CreationTime(const Path& path)
{
    struct statx info
    {
    };
    // A successful statx does not mean the birth time was filled in; the returned mask tells
    // whether the file system supplied it.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0 &&
        (info.stx_mask & STATX_BTIME))
        return ToTimePoint(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    return LastWriteTime(path);
}

// Also answers for a path yet to be created, by asking its nearest existing ancestor. The path is
// made absolute first so that the climb can reach the root, where has_relative_path turns false
// and ends it.
std::optional<std::uint64_t> FileSystem::FreeSpace(const Path& path)
{
    std::error_code error;
    fs::path existing = fs::absolute(path, error);
    while (!fs::exists(existing, error) && existing.has_relative_path())
        existing = existing.parent_path();
    const auto space = fs::space(existing, error);
    if (error)
    {
        Warn("no free space for", path, error.message());
        return std::nullopt;
    }
    // The space open to ordinary users, which can be less than the total free space when some is
    // reserved.
    return space.available;
}

} // namespace engine
