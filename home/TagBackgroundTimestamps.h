#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pelluvia
{

// The timestamps of the downloaded section background pictures, keyed by the whole file name
// of each picture (the part of its path after the last "/"): a JSON object of strings in
// "/lessons/lesson_tags/tslist.json" under the data folder. A list written by earlier versions
// as "/lessons/lesson_tags/tslist.csv" ("name,ts;" entries) is read once when the JSON file is
// missing; the next Save writes the map. A missing or unreadable file reads as an empty list.
class TagBackgroundTimestamps final
{
public:
    static constexpr std::string_view jsonPath = "/lessons/lesson_tags/tslist.json";
    static constexpr std::string_view legacyCsvPath = "/lessons/lesson_tags/tslist.csv";

    // Reads the stored list (the JSON map, else the old text list, else nothing).
    void Load();
    // Writes the map; false when it could not be written.
    bool Save() const;

    bool Empty() const { return entries.empty(); }
    bool Has(std::string_view fileName) const;
    // "" when absent.
    std::string Get(std::string_view fileName) const;
    void Set(std::string_view fileName, std::string_view ts);
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries; }

    // The file-name part of a path: the text after its last "/".
    static std::string FileName(std::string_view path);
    // Splits a section picture's URL at its last "?": the path before it and the timestamp
    // after it; without a "?" (or with one at the start) the whole URL and "".
    static void SplitUrl(std::string_view url, std::string& path, std::string& ts);
    // The entries of the old text list; entries without a "," are skipped.
    static std::map<std::string, std::string, std::less<>> ParseLegacy(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> entries;
};

} // namespace pelluvia
