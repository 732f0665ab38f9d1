/*
 * Builds a ZIP in a libzip memory source. File and link entries pass through Add, which copies the
 * caller's bytes and registers a source over the copy; Finish closes the archive, and only then
 * are the entries compressed and written. A non-null archive means entries can still be added: it
 * stays null when construction fails and becomes null for good in Finish. The buffer outlives the
 * archive, because Finish reads the result from it after the close.
 */
#include "engine/io/ZipWriter.h"

#include "engine/core/Log.h"

#include <zip.h>

#include <string>

#include <sys/stat.h>

namespace engine
{
namespace
{
void Warn(std::string_view what, std::string_view name, zip_t* archive)
{
    Log::Warning("ZipWriter: " + std::string(what) + " \"" + std::string(name) +
                 "\": " + (archive != nullptr ? zip_strerror(archive) : "writer is spent"));
}
} // namespace

ZipWriter::ZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer != nullptr)
    {
        // One reference for the archive, one kept so the written bytes can be read back.
        zip_source_keep(buffer);
        archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        // zip_open_from_source takes over a reference only on success, so a failure gives back the
        // extra one here; the other waits for the destructor.
        if (archive == nullptr) zip_source_free(buffer);
    }
    if (archive == nullptr)
        Log::Error(std::string("ZipWriter: cannot start an archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
}

ZipWriter::~ZipWriter()
{
    // Discarding drops the archive's own reference to the buffer along with its unwritten entries.
    // pending is destroyed after this body, so the copied bytes outlive the sources that point at
    // them.
    if (archive != nullptr) zip_discard(archive);
    if (buffer != nullptr) zip_source_free(buffer);
}

std::int64_t ZipWriter::Add(std::string_view name, std::span<const std::uint8_t> bytes, bool compress)
{
    if (archive == nullptr)
    {
        Warn("cannot add", name, archive);
        return -1;
    }
    pending.emplace_back(bytes.begin(), bytes.end());
    const auto& stored = pending.back();
    // Growing pending moves the inner vectors but not their heap blocks, so pointers given to
    // libzip earlier stay valid. The final 0 keeps libzip from freeing the data.
    zip_source_t* source = zip_source_buffer(archive, stored.data(), stored.size(), 0);
    const std::string nameText(name);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(archive, nameText.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
    {
        // libzip owns the source only once zip_file_add succeeds.
        if (source != nullptr) zip_source_free(source);
        Warn("cannot add", name, archive);
        return -1;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    return index;
}

bool ZipWriter::AddFile(std::string_view name, std::span<const std::uint8_t> bytes, bool compress)
{
    return Add(name, bytes, compress) >= 0;
}

bool ZipWriter::AddFile(std::string_view name, std::string_view text, bool compress)
{
    return Add(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), compress) >=
           0;
}

bool ZipWriter::AddFolder(std::string_view name)
{
    if (archive == nullptr)
    {
        Warn("cannot add", name, archive);
        return false;
    }
    const std::string nameText(name);
    if (zip_dir_add(archive, nameText.c_str(), ZIP_FL_ENC_UTF_8) < 0)
    {
        Warn("cannot add folder", name, archive);
        return false;
    }
    return true;
}

bool ZipWriter::AddLink(std::string_view name, std::string_view target)
{
    const std::int64_t index =
        Add(name, std::span(reinterpret_cast<const std::uint8_t*>(target.data()), target.size()), false);
    if (index < 0) return false;
    // Unix attributes sit in the upper 16 bits: the mode 0120777 is 0xA1FF, stored as 0xA1FF0000.
    const zip_uint32_t mode = S_IFLNK | 0777;
    if (zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         mode << 16) != 0)
    {
        Warn("cannot mark as link", name, archive);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ZipWriter::Finish()
{
    if (archive == nullptr)
    {
        Warn("cannot finish", "", archive);
        return std::nullopt;
    }
    const bool empty = zip_get_num_entries(archive, 0) == 0;
    zip_t* closing = archive;
    // Cleared before closing, so the writer is spent whatever the outcome and the destructor
    // cannot discard the same archive again.
    archive = nullptr;
    if (zip_close(closing) != 0)
    {
        Warn("cannot finish", "", closing);
        // A failed zip_close leaves the archive allocated; its error text must be read before this
        // frees it.
        zip_discard(closing);
        return std::nullopt;
    }
    pending.clear();
    // libzip writes nothing for an archive without entries; the format has a fixed form for it.
    if (empty)
    {
        // An end of central directory record alone: the signature, then zero counts, sizes and
        // comment length.
        std::vector<std::uint8_t> endRecord(22, 0);
        endRecord[0] = 'P';
        endRecord[1] = 'K';
        endRecord[2] = 5;
        endRecord[3] = 6;
        return endRecord;
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer) == 0)
    {
        if (zip_source_seek(buffer, 0, SEEK_END) == 0)
        {
            const zip_int64_t size = zip_source_tell(buffer);
            if (size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0)
            {
                bytes.resize(static_cast<std::size_t>(size));
                // A short read empties the result, which the check below reports as a failure.
                if (zip_source_read(buffer, bytes.data(), bytes.size()) != size) bytes.clear();
            }
        }
        zip_source_close(buffer);
    }
    if (bytes.empty())
    {
        Log::Warning(std::string("ZipWriter: cannot read the finished archive: ") +
                     zip_error_strerror(zip_source_error(buffer)));
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
