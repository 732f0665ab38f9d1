/*
 * Keeps the lesson sizes in a plain vector that is searched from the front, and packs it to and
 * from fixed-size records. Each look-up narrows the lesson number first, so reading, setting and
 * removing agree on the key.
 */
#include "content/LessonSizes.h"

#include "app/Dbg.h"

#include <algorithm>

namespace pelluvia
{
namespace
{
// Two bytes of number and four of size; Encode and Decode both step by it.
constexpr std::size_t recordSize = 6;

std::vector<LessonSizes::Entry>::const_iterator Find(const std::vector<LessonSizes::Entry>& entries,
                                                     std::uint16_t key)
{
    return std::find_if(entries.begin(), entries.end(),
                        [key](const auto& entry) { return entry.first == key; });
}
} // namespace

std::optional<std::uint32_t> LessonSizes::Get(int lessonNumber) const
{
    // The same narrowing as in Set: 65537 becomes 1 and finds the entry of lesson 1.
    const auto it = Find(entries, static_cast<std::uint16_t>(lessonNumber));
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

void LessonSizes::Set(int lessonNumber, std::int64_t size)
{
    const auto key = static_cast<std::uint16_t>(lessonNumber);
    const auto value = static_cast<std::uint32_t>(size);
    const auto it = Find(entries, key);
    // A known lesson is overwritten in place and keeps its position among the encoded records.
    if (it == entries.end())
        entries.emplace_back(key, value);
    else
        entries[static_cast<std::size_t>(it - entries.begin())].second = value;
}

bool LessonSizes::Remove(int lessonNumber)
{
    const auto it = Find(entries, static_cast<std::uint16_t>(lessonNumber));
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

std::int64_t LessonSizes::Total() const
{
    // Summed in 64 bits, as two sizes near 4 GiB would already overflow 32.
    std::int64_t total = 0;
    for (const auto& entry : entries)
        total += entry.second;
    return total;
}

std::vector<std::uint8_t> LessonSizes::Encode() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(entries.size() * recordSize);
    for (const auto& [number, size] : entries)
    {
        // Low byte first: 300 (0x012C) is written as 0x2C, 0x01.
        bytes.push_back(static_cast<std::uint8_t>(number & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(number >> 8));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>((size >> shift) & 0xFF));
    }
    return bytes;
}

void LessonSizes::Decode(std::span<const std::uint8_t> bytes)
{
    entries.clear();
    std::size_t at = 0;
    // Stops before an incomplete record: 14 bytes give two records and leave at = 12, which the
    // check after the loop reports.
    for (; at + recordSize <= bytes.size(); at += recordSize)
    {
        const auto number = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        std::uint32_t size = 0;
        // Runs from the highest byte down, so bytes 00 10 00 00 give 4096.
        for (int i = 3; i >= 0; --i)
            size = (size << 8) | bytes[at + 2 + static_cast<std::size_t>(i)];
        if (Find(entries, number) != entries.end())
        {
            Dbg::Log("lessonSizes.byte file has wrong size: lesson #" + std::to_string(number) +
                     " is listed more than once");
            // The first record of a number wins.
            continue;
        }
        entries.emplace_back(number, size);
    }
    if (at < bytes.size())
        Dbg::Log("lessonSizes.byte file has wrong size: " + std::to_string(bytes.size()) +
                 " bytes is not a whole number of records");
}

} // namespace pelluvia
