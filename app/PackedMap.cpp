/*
 * Stores small maps as text by scanning for "key==" at an entry boundary; Read and Write share
 * FindEntry, so both act on the same entry.
 */
#include "app/PackedMap.h"

namespace pelluvia
{
namespace
{
constexpr std::string_view entryEnd = ";;";
constexpr std::string_view keyEnd = "==";

std::optional<std::size_t> FindEntry(std::string_view text, std::string_view key)
{
    const std::string needle = std::string(key) + std::string(keyEnd);
    std::optional<std::size_t> found;
    // A match inside a longer key is skipped: in "a==1;;ba==2;;" the key "a" matches at 0 and 7,
    // but 7 follows ";b", so 0 stays. The scan runs on because the last valid match wins.
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        if (at == 0 ||
            (at >= entryEnd.size() && text.substr(at - entryEnd.size(), entryEnd.size()) == entryEnd))
            found = at;
    return found;
}
} // namespace

std::optional<std::string> PackedMap::Read(std::string_view text, std::string_view key)
{
    const auto at = FindEntry(text, key);
    if (!at) return std::nullopt;
    const std::size_t valueStart = *at + key.size() + keyEnd.size();
    // The value ends at the first ";;", so it must not contain one; an unterminated last entry
    // runs to the end of the text.
    const auto end = text.find(entryEnd, valueStart);
    return std::string(
        text.substr(valueStart, end == std::string_view::npos ? std::string_view::npos : end - valueStart));
}

std::string PackedMap::Write(std::string text, std::string_view key, std::string_view value)
{
    if (const auto at = FindEntry(text, key))
    {
        const auto end = text.find(entryEnd, *at);
        text.erase(*at, end == std::string::npos ? std::string::npos : end + entryEnd.size() - *at);
    }
    text.append(key).append(keyEnd).append(value).append(entryEnd);
    return text;
}

} // namespace pelluvia
