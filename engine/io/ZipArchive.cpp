/*
 * Lists the entries of a ZIP archive once, when it is opened, and expands them on request. Both
 * open functions end in the constructor, where LoadEntries fills the entry list that later checks
 * rely on. ReadEntry and ExtractEntry pull their data through Stream, which holds each entry to
 * its listed size and passes blocks to a sink. ExtractAll first checks the whole list without
 * writing, then creates folders and extracts entries in list order, with one SyncBatch for all of
 * them.
 */
#include "engine/io/ZipArchive.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFileWriter.h"
#include "engine/io/FileSystem.h"
#include "engine/io/SyncBatch.h"

#include <zip.h>

#include <sys/stat.h>

namespace engine
{
namespace
{
void Warn(std::string_view what)
{
    Log::Warning("ZipArchive: " + std::string(what));
}

std::string ErrorText(zip_error_t& error)
{
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}
} // namespace

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes)
{
    // libzip reads zero bytes as an empty archive; for us that is a failed download.
    if (bytes.empty())
    {
        Warn("no archive in memory: zero bytes");
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with the vector, so the bytes have to live as long as
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr)
    {
        Warn("cannot read archive in memory: " + ErrorText(error));
        return nullptr;
    }
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (opened == nullptr)
    {
        // A successful open takes over the source; after a failed one it is still ours to free.
        zip_source_free(source);
        Warn("cannot read archive in memory: " + ErrorText(error));
        return nullptr;
    }
    zip_error_fini(&error);
    // Moving the vector keeps its buffer, which the source points into.
    return std::unique_ptr<ZipArchive>(new ZipArchive(opened, std::move(bytes)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& file)
{
    std::error_code sizeError;
    if (std::filesystem::file_size(file, sizeError) == 0 && !sizeError)
    {
        Warn("no archive in " + file.string() + ": zero bytes");
        return nullptr;
    }
    int code = 0;
    zip_t* opened = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (opened == nullptr)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        Warn("cannot read " + file.string() + ": " + ErrorText(error));
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(opened, {}));
}

std::optional<std::uint64_t> ZipArchive::DeclaredEntryCount(std::span<const std::uint8_t> bytes)
{
    // Goes from the highest byte down: bytes 02 01 with width 2 give 1, then 1 * 256 + 2 = 258.
    // The caller has to make sure that the range lies inside the span.
    const auto readLittleEndian = [&bytes](std::size_t at, int width)
    {
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
        return value;
    };
    const auto signatureAt = [&bytes](std::size_t at, std::uint8_t third, std::uint8_t fourth)
    { return bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third && bytes[at + 3] == fourth; };

    // The record is 22 bytes followed by a comment of at most 65,535 bytes; the last
    // signature wins, as for readers that scan from the end.
    constexpr std::size_t recordSize = 22;
    constexpr std::size_t maxComment = 0xFFFF;
    if (bytes.size() < recordSize) return std::nullopt;
    // For 100,000 bytes the search stops at 100,000 - 22 - 65,535 = 34,443; a short archive is
    // searched down to 0, as the subtraction would wrap.
    const std::size_t lowest =
        bytes.size() > recordSize + maxComment ? bytes.size() - recordSize - maxComment : 0;
    // The decrement happens in the test, so the first position is size - 22 and lowest itself is
    // still tried. With 30 bytes, positions 8 down to 0 are tried.
    for (std::size_t at = bytes.size() - recordSize + 1; at-- > lowest;)
    {
        if (!signatureAt(at, 5, 6)) continue;
        const std::uint64_t count = readLittleEndian(at + 10, 2);
        // A saturated count means the ZIP64 record, which its locator just before this one names.
        constexpr std::size_t locatorSize = 20;
        constexpr std::size_t zip64RecordSize = 56;
        if (count != 0xFFFF || at < locatorSize || !signatureAt(at - locatorSize, 6, 7)) return count;
        const std::uint64_t zip64At = readLittleEndian(at - locatorSize + 8, 8);
        // The size is tested first so that the subtraction cannot wrap, and the offset stands
        // alone because adding 56 to a huge 64-bit value could.
        if (bytes.size() < zip64RecordSize || zip64At > bytes.size() - zip64RecordSize ||
            !signatureAt(static_cast<std::size_t>(zip64At), 6, 6))
            return count;
        return readLittleEndian(static_cast<std::size_t>(zip64At) + 32, 8);
    }
    return std::nullopt;
}

ZipArchive::ZipArchive(zip* opened, std::vector<std::uint8_t> bytes)
    : archive(opened), memory(std::move(bytes))
{
    LoadEntries();
}

ZipArchive::~ZipArchive()
{
    // Closes without writing anything back. The memory member is destroyed after this body, so the
    // buffer outlives the source that reads it.
    zip_discard(archive);
}

// Keeps one list element per archive entry, so that entries[i].index equals i; Stream relies on
// this when it uses one number for both the list and libzip.
void ZipArchive::LoadEntries()
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    entries.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
        {
            // Kept with an empty name so that indices stay aligned and extraction rejects it.
            Warn("unreadable entry " + std::to_string(i) + ": " + zip_strerror(archive));
            Entry unreadable;
            unreadable.index = index;
            entries.push_back(std::move(unreadable));
            continue;
        }
        Entry entry;
        entry.index = index;
        entry.name = stat.name;
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        entry.isFolder = entry.name.ends_with('/');
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 shifts to
        // 0xA1FF, and its type bits 0xA000 mean a link. For other systems the bits are not read as
        // a mode.
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.isLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        entries.push_back(std::move(entry));
    }
}

// With duplicate names the first in archive order wins.
const ZipArchive::Entry* ZipArchive::FindEntry(std::string_view name) const
{
    for (const Entry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool ZipArchive::Stream(std::uint64_t index, const Sink& sink)
{
    if (index >= entries.size())
    {
        Warn("no entry " + std::to_string(index));
        return false;
    }
    const Entry& entry = entries[index];
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr)
    {
        Warn("cannot open \"" + entry.name + "\": " + zip_strerror(archive));
        return false;
    }
    std::vector<std::uint8_t> block(64 * 1024);
    // Raised before the sink is called, so excess bytes never reach it: with 100,000 declared,
    // blocks of 65,536 and 34,464 pass and one more byte fails.
    std::uint64_t total = 0;
    bool ok = true;
    while (ok)
    {
        // Reading goes on until 0 because libzip compares the CRC at the end of the data and
        // reports a mismatch as a negative count. An empty entry ends at once, without a call of
        // the sink.
        const zip_int64_t count = zip_fread(file, block.data(), block.size());
        if (count < 0)
        {
            Warn("cannot read \"" + entry.name + "\": " + zip_file_strerror(file));
            ok = false;
        }
        else if (count == 0)
            break;
        else if ((total += static_cast<std::uint64_t>(count)) > entry.size)
        {
            // The declared sizes are what the limits were checked against.
            Warn("\"" + entry.name + "\" expands beyond its declared size");
            ok = false;
        }
        else
            ok = sink(std::span(block.data(), static_cast<std::size_t>(count)));
    }
    zip_fclose(file);
    if (ok && total != entry.size)
    {
        Warn("\"" + entry.name + "\" is shorter than declared");
        ok = false;
    }
    return ok;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::ReadEntry(std::uint64_t index, std::uint64_t maxBytes)
{
    // Checked before the reserve below, so a large declared size cannot claim memory beyond
    // maxBytes. An index out of range passes on to Stream, which logs it.
    if (index < entries.size() && entries[index].size > maxBytes)
    {
        Warn("\"" + entries[index].name + "\" is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (index < entries.size()) bytes.reserve(static_cast<std::size_t>(entries[index].size));
    const bool read = Stream(index,
                             [&bytes](std::span<const std::uint8_t> block)
                             {
                                 bytes.insert(bytes.end(), block.begin(), block.end());
                                 return true;
                             });
    if (!read) return std::nullopt;
    return bytes;
}

bool ZipArchive::ExtractEntry(std::uint64_t index, const std::filesystem::path& file, SyncBatch* batch,
                              bool* fileFailed)
{
    AtomicFileWriter writer(batch);
    // Follows the latest writer step. If Stream fails by itself, the last step still succeeded and
    // fileFailed becomes false; if Write fails, the sink returns that false, which stops Stream
    // and sets fileFailed to true.
    bool written = true;
    const bool done =
        (written = writer.Open(file)) &&
        Stream(index, [&](std::span<const std::uint8_t> block) { return written = writer.Write(block); }) &&
        (written = writer.Commit());
    if (fileFailed) *fileFailed = !written;
    return done;
}

bool ZipArchive::ExtractAll(const std::filesystem::path& targetFolder)
{
    return ExtractAll(targetFolder, Limits{});
}

bool ZipArchive::ExtractAll(const std::filesystem::path& targetFolder, const Limits& limits)
{
    const auto reject = [&](const std::string& why)
    {
        Warn("rejected archive for " + targetFolder.string() + ": " + why);
        return false;
    };
    if (entries.size() > limits.maxEntries)
        return reject(std::to_string(entries.size()) + " entries, more than " +
                      std::to_string(limits.maxEntries));

    std::vector<std::filesystem::path> targets;
    targets.reserve(entries.size());
    std::uint64_t total = 0;
    for (const Entry& entry : entries)
    {
        if (entry.isLink) return reject("\"" + entry.name + "\" is a link");
        auto target = FileSystem::ResolveInside(targetFolder, entry.name);
        if (!target) return reject("unsafe entry name \"" + entry.name + "\"");
        // The running total never exceeds the limit, so the subtraction cannot wrap, while a sum
        // with a huge declared size could. With a limit of 100 and 70 used, an entry of 31 is
        // refused.
        if (entry.size > limits.maxTotalBytes - total)
            return reject("expands to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
        total += entry.size;
        targets.push_back(std::move(*target));
    }
    // An empty result skips this check; exactly enough space passes.
    if (const auto space = FileSystem::FreeSpace(targetFolder); space && *space < total)
        return reject("needs " + std::to_string(total) + " bytes, " + std::to_string(*space) + " free");

    // One sync for the whole archive instead of two per file; a failure still syncs what was
    // written, through the batch's destructor.
    SyncBatch batch;
    const auto createFolders = [&batch](const std::filesystem::path& folder)
    {
        std::error_code error;
        batch.CreateFolders(folder, error);
        if (error) Warn("cannot create folder " + folder.string() + ": " + error.message());
        return !error;
    };
    if (!createFolders(targetFolder)) return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const bool written = entries[i].isFolder ? createFolders(targets[i])
                                                 : ExtractEntry(entries[i].index, targets[i], &batch);
        if (!written)
        {
            Warn("extraction into " + targetFolder.string() + " stopped at \"" + entries[i].name + "\"");
            return false;
        }
    }
    // Syncing here rather than in the destructor lets the result reach the caller; it also empties
    // the batch, so the destructor has nothing left to do.
    return batch.Sync();
}

} // namespace engine
