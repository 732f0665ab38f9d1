#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pelluvia
{

// Bytes of each downloaded lesson's media on disk, by lesson number, and the binary form of
// the sizes file: 6-byte records (number as an unsigned 16-bit and bytes as an unsigned 32-bit
// integer, both little-endian), no header, in the table's insertion order. Numbers and sizes
// keep only their low 16 and 32 bits, and the table is shared by all languages; the format is
// kept as earlier releases wrote it, so a number above 65535 or a lesson above 4 GiB reads back
// wrapped.
class LessonSizes final
{
public:
    using Entry = std::pair<std::uint16_t, std::uint32_t>;

    std::optional<std::uint32_t> Get(int lessonNumber) const;
    // Sets or adds (at the end) the entry.
    void Set(int lessonNumber, std::int64_t size);
    // True when there was an entry.
    bool Remove(int lessonNumber);
    void Clear() { entries.clear(); }
    const std::vector<Entry>& Entries() const { return entries; }
    std::int64_t Total() const;

    std::vector<std::uint8_t> Encode() const;
    // Replaces the table by the records of `bytes`. A repeated number, or a trailing piece
    // shorter than a record, is logged; the readable records are kept.
    void Decode(std::span<const std::uint8_t> bytes);

private:
    std::vector<Entry> entries;
};

} // namespace pelluvia
