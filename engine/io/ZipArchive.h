#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine
{
class SyncBatch;

// Reads a ZIP archive held in memory or in a file (libzip). Failures are logged as warnings
// and reported as false or nullopt. An archive is used by one thread at a time.
class ZipArchive final
{
public:
    struct Entry
    {
        std::uint64_t index = 0;
        // UTF-8 (names not flagged as UTF-8 are converted from code page 437 unless they are
        // valid UTF-8 already), '/'-separated, exactly as stored: not checked for safety.
        std::string name;
        // Expanded and stored bytes as the archive declares them.
        std::uint64_t size = 0;
        std::uint64_t compressedSize = 0;
        // The name ends in '/'.
        bool isFolder = false;
        // A Unix symbolic link: the content is the link target.
        bool isLink = false;
    };

    struct Limits
    {
        std::uint64_t maxEntries = 20'000;
        std::uint64_t maxTotalBytes = 2ull << 30;
    };

    // Default cap on the expanded bytes ReadEntry keeps in memory.
    static constexpr std::uint64_t DefaultMaxReadBytes = 256ull << 20;

    // Nullptr when the bytes or the file are not a readable ZIP (zero bytes included). The archive keeps the
    // bytes; a file must stay in place while the archive is open.
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes);
    static std::unique_ptr<ZipArchive> OpenFile(const std::filesystem::path& file);
    // The entry count that the end-of-central-directory record (ZIP64 where it points to one)
    // of the bytes declares, read without reading any entry; nullopt when no such record is
    // found. Lets a caller refuse an archive of too many entries before opening it costs
    // memory per entry.
    static std::optional<std::uint64_t> DeclaredEntryCount(std::span<const std::uint8_t> bytes);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // In archive order.
    const std::vector<Entry>& Entries() const { return entries; }
    // Exact name match, or nullptr.
    const Entry* FindEntry(std::string_view name) const;

    // The expanded bytes, checked against the stored CRC and the declared size. Nullopt when
    // the entry is damaged, encrypted, or larger than `maxBytes`.
    std::optional<std::vector<std::uint8_t>> ReadEntry(std::uint64_t index,
                                                       std::uint64_t maxBytes = DefaultMaxReadBytes);
    // Streams one entry into `file` through AtomicFileWriter (never half-written). With a
    // batch the syncs are left to it (see SyncBatch); without, the file is durable on return.
    // On a failure a set `fileFailed` tells whether the file could not be written (true) or
    // the entry's data could not be read (false).
    bool ExtractEntry(std::uint64_t index, const std::filesystem::path& file, SyncBatch* batch = nullptr,
                      bool* fileFailed = nullptr);

    // Writes every entry below `targetFolder`, creating it. The whole archive is checked first
    // and rejected, with nothing written, when an entry name is unsafe (see
    // FileSystem::ResolveInside), an entry is a link, there are more than `limits.maxEntries`
    // entries, the declared sizes add up to more than `limits.maxTotalBytes`, or the file
    // system has less free space than that. An entry that expands beyond its declared size
    // fails the extraction. On a failure during writing (disk full, a file in the way of a
    // folder) returns false: entries written so far stay, each complete; none is half-written.
    // The written files and folders are synced once, at the end (also after a failure), and
    // true is returned only when that succeeded.
    bool ExtractAll(const std::filesystem::path& targetFolder, const Limits& limits);
    // With the default Limits.
    bool ExtractAll(const std::filesystem::path& targetFolder);

private:
    using Sink = std::function<bool(std::span<const std::uint8_t>)>;

    ZipArchive(zip* archive, std::vector<std::uint8_t> bytes);
    void LoadEntries();
    // Feeds the expanded bytes to `sink` block by block; false when reading or the sink fails.
    bool Stream(std::uint64_t index, const Sink& sink);

    zip* archive;
    // Backs an archive opened from memory.
    std::vector<std::uint8_t> memory;
    std::vector<Entry> entries;
};

} // namespace engine
