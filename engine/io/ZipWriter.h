#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace engine
{

// Builds a ZIP archive in memory, for test fixtures and small exports. Names are stored
// verbatim and flagged as UTF-8; they are not checked, so fixtures can hold hostile names.
// Failures are logged; Add* then return false and Finish nullopt.
class ZipWriter final
{
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // `compress` selects deflate, otherwise the bytes are stored as they are.
    bool AddFile(std::string_view name, std::span<const std::uint8_t> bytes, bool compress = true);
    bool AddFile(std::string_view name, std::string_view text, bool compress = true);
    // A trailing '/' is added when missing.
    bool AddFolder(std::string_view name);
    // A Unix symbolic link entry pointing at `target`.
    bool AddLink(std::string_view name, std::string_view target);

    // The archive's bytes. The writer is spent afterwards: further calls fail.
    std::optional<std::vector<std::uint8_t>> Finish();

private:
    // Index of the new entry, or -1.
    std::int64_t Add(std::string_view name, std::span<const std::uint8_t> bytes, bool compress);

    zip_source* buffer = nullptr;
    zip* archive = nullptr;
    // libzip reads the added bytes only when the archive is closed.
    std::vector<std::vector<std::uint8_t>> pending;
};

} // namespace engine
