/*
 * Keeps a map from picture file name to timestamp in memory and moves it to and from disk only on
 * request. Load replaces the map, Set changes it in memory only, and Save writes the whole map
 * out. The static helpers touch no object state: SplitUrl and FileName cut up text, and
 * ParseLegacy serves Load's fallback.
 */
#include "home/TagBackgroundTimestamps.h"

#include "app/Dbg.h"
#include "storage/Storage.h"

#include "engine/io/JsonUtil.h"

namespace pelluvia
{

void TagBackgroundTimestamps::Load()
{
    entries.clear();
    if (std::optional<std::string> text = Storage::ReadString(jsonPath))
    {
        std::optional<engine::Json> root = engine::JsonUtil::Parse(*text);
        if (root && root->is_object())
        {
            // A value that is not a string is dropped alone; the other entries still load.
            for (auto it = root->begin(); it != root->end(); ++it)
                if (it.value().is_string()) entries[it.key()] = it.value().get<std::string>();
            return;
        }
        // A JSON file that exists but does not parse ends the load here with an empty map; the old
        // list is not consulted.
        Dbg::LogWarning("Unreadable section picture timestamps, starting afresh");
        return;
    }
    if (std::optional<std::string> legacy = Storage::ReadString(legacyCsvPath))
        entries = ParseLegacy(*legacy);
}

bool TagBackgroundTimestamps::Save() const
{
    engine::Json root = engine::Json::object();
    for (const auto& [name, ts] : entries)
        root[name] = ts;
    return Storage::WriteString(jsonPath, engine::JsonUtil::Dump(root));
}

bool TagBackgroundTimestamps::Has(std::string_view fileName) const
{
    return entries.find(fileName) != entries.end();
}

std::string TagBackgroundTimestamps::Get(std::string_view fileName) const
{
    const auto it = entries.find(fileName);
    return it == entries.end() ? std::string() : it->second;
}

void TagBackgroundTimestamps::Set(std::string_view fileName, std::string_view ts)
{
    entries[std::string(fileName)] = std::string(ts);
}

std::string TagBackgroundTimestamps::FileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void TagBackgroundTimestamps::SplitUrl(std::string_view url, std::string& path, std::string& ts)
{
    const std::size_t q = url.find_last_of('?');
    // For "a.png?17" q is 5, which gives "a.png" and "17".
    if (q == std::string_view::npos || q == 0)
    {
        path = std::string(url);
        ts.clear();
        return;
    }
    path = std::string(url.substr(0, q));
    ts = std::string(url.substr(q + 1));
}

std::map<std::string, std::string, std::less<>> TagBackgroundTimestamps::ParseLegacy(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> parsed;
    std::size_t pos = 0;
    // With "a.png,5;b.png,7;" the first pass ends at 7, stores "a.png" with "5" and moves pos to
    // 8; the second moves it to 16, the size, and the loop ends. A last entry without ";" runs to
    // the end of the text.
    while (pos < text.size())
    {
        std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(pos, end - pos);
        const std::size_t comma = entry.find(',');
        // An entry with an empty name is skipped too, and emplace keeps the first of two entries
        // with the same name.
        if (comma != std::string_view::npos && comma > 0)
            parsed.emplace(std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1)));
        pos = end + 1;
    }
    return parsed;
}

} // namespace pelluvia
