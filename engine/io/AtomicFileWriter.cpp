#include "engine/io/AtomicFileWriter.h"

#include "engine/core/Log.h"
#include "engine/io/SyncBatch.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine
{
namespace
{
std::string TemporaryName(const std::filesystem::path& target)
{
    // Unique enough to avoid collisions between threads and processes; O_EXCL settles the rest.
    static std::atomic<std::uint64_t> counter{0};
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mix =
        ticks ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(mix));
    // Shortened so that a long target name plus the suffix stays within NAME_MAX (255 bytes).
    // FileSystem::IsLeftoverTemporary recognises this pattern: change both together.
    return "." + target.filename().string().substr(0, 200) + ".tmp-" + suffix;
}
} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open(const std::filesystem::path& file)
{
    Discard();
    target = file;
    if (!file.has_filename()) return Fail("no file name");

    const std::filesystem::path folder = SyncBatch::FolderOf(file);
    std::error_code error;
    if (batch != nullptr)
        batch->CreateFolders(folder, error);
    else
        std::filesystem::create_directories(folder, error);
    if (error) return Fail("cannot create folder: " + error.message());

    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt)
    {
        temporary = folder / TemporaryName(file);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
    {
        const int openError = errno;
        temporary.clear();
        return Fail(std::string("cannot create temporary: ") + std::strerror(openError));
    }
    return true;
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
        {
            if (errno == EINTR) continue;
            return Fail(std::string("write failed: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view text)
{
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFileWriter::Commit()
{
    if (fd < 0) return false;
    // Disk-full errors of delayed allocation surface at fsync or close, not at write.
    if (batch == nullptr && ::fsync(fd) != 0)
        return Fail(std::string("fsync failed: ") + std::strerror(errno));
    const int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0) return Fail(std::string("close failed: ") + std::strerror(errno));
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail(std::string("rename failed: ") + std::strerror(errno));
    temporary.clear();
    const std::filesystem::path folder = SyncBatch::FolderOf(target);
    if (batch != nullptr)
    {
        batch->AddFile(target);
        batch->AddFolder(folder);
        return true;
    }
    // The rename is durable only once the folder entry is on disk; the content already is,
    // so a failed folder sync is not reported.
    SyncBatch::SyncFolder(folder, false);
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd >= 0)
    {
        ::close(fd);
        fd = -1;
    }
    if (!temporary.empty())
    {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
}

bool AtomicFileWriter::Fail(std::string_view what)
{
    Log::Warning("AtomicFileWriter: " + target.string() + ": " + std::string(what));
    Discard();
    return false;
}

} // namespace engine
