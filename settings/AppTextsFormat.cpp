#include "settings/AppTextsFormat.h"

#include "app/Dbg.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

std::vector<std::string_view> AppTextsFormat::SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> AppTextsFormat::SplitCells(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

bool AppTextsFormat::IsHeader(std::string_view line)
{
    return engine::Utf::ToUtf16(line).size() > 10 && SplitCells(line).front() == headerKey;
}

bool AppTextsFormat::IsArrayKey(std::string_view key)
{
    return key == "InfoLessonsText" || key == "AboutLessonsText";
}

bool AppTextsFormat::Read(std::string_view text, Tables& translations, ArrayTables& arrays, Tags& tags,
                          std::string& error)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || !IsHeader(lines.front())) return false;
    const std::vector<std::string_view> header = SplitCells(lines.front());
    if (header.size() > maxColumns)
    {
        error = "the header has " + std::to_string(header.size()) + " columns, more than " +
                std::to_string(maxColumns);
        return false;
    }
    std::vector<std::string> languages(header.begin() + 1, header.end());
    for (const std::string& language : languages)
    {
        translations.try_emplace(language);
        arrays.try_emplace(language);
    }

    for (std::size_t row = 0; row < lines.size(); ++row)
    {
        const std::vector<std::string_view> cells = SplitCells(lines[row]);
        const std::string_view keyCell = cells.front();
        const std::size_t percent = keyCell.find('%');
        const std::string key(keyCell.substr(0, percent));
        if (key.empty() || key == "-") continue;
        if (cells.size() < header.size())
        {
            error = "line " + std::to_string(row + 1) + " has " + std::to_string(cells.size()) +
                    " cells where the header has " + std::to_string(header.size());
            return false;
        }
        if (IsArrayKey(key))
        {
            for (std::size_t i = 0; i < languages.size(); ++i)
                arrays[languages[i]][key].emplace_back(cells[i + 1]);
            continue;
        }
        if (percent != std::string_view::npos)
        {
            const std::string_view afterKey = keyCell.substr(percent + 1);
            tags.try_emplace(key, afterKey.substr(0, afterKey.find('%')));
        }
        bool duplicate = false;
        for (std::size_t i = 0; i < languages.size(); ++i)
            duplicate = !translations[languages[i]].try_emplace(key, cells[i + 1]).second || duplicate;
        if (duplicate) Dbg::LogDebug("duplicate key " + key + " in localization file!");
    }
    return true;
}

} // namespace pelluvia
