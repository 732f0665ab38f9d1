/*
 * Turns a tab-separated table of app texts into per-language maps: texts by key, arrays of lines
 * by key, and a tag per key. Read judges the first line, makes the language tables from it, then
 * walks the text by position and fills the tables row by row. Splitting yields views into the
 * caller's text, which must outlive them; a cell is copied when it enters a table. No state is
 * held here, so what one Read put into the caller's tables takes precedence in the next.
 */
#include "settings/AppTextsFormat.h"

#include "app/Dbg.h"

#include <algorithm>

namespace pelluvia
{

std::vector<std::string_view> AppTextsFormat::SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // `<=` admits a last empty line: "a\n" gives "a" and "", and an empty text gives one empty
    // line.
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

std::vector<std::string_view> AppTextsFormat::SplitCells(std::string_view line, std::size_t most)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    // Text past the last wanted tab is dropped: "k\ta\tb" with most 2 gives "k" and "a".
    while (cells.size() < most)
    {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
    return cells;
}

bool AppTextsFormat::IsHeader(std::string_view line)
{
    // More than ten characters (code points), counted without copying a line of any length.
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted; the loop stops at
    // eleven.
    for (std::size_t i = 0; i < line.size() && characters <= 10; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++characters;
    return characters > 10 && line.substr(0, line.find('\t')) == headerKey;
}

bool AppTextsFormat::IsArrayKey(std::string_view key)
{
    return key == "InfoLessonsText" || key == "AboutLessonsText";
}

bool AppTextsFormat::Read(std::string_view text, Tables& translations, ArrayTables& arrays, Tags& tags,
                          std::string& error)
{
    // The header is judged before any line or cell is split: a hostile width costs nothing.
    std::string_view first = text.substr(0, text.find('\n'));
    // A carriage return left in place would end up in the last language code, or in the key of a
    // one-cell header.
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (!IsHeader(first)) return false;
    if (const std::size_t columns =
            1 + static_cast<std::size_t>(std::count(first.begin(), first.end(), '\t'));
        columns > maxColumns)
    {
        error =
            "the header has " + std::to_string(columns) + " columns, more than " + std::to_string(maxColumns);
        return false;
    }
    const std::vector<std::string_view> header = SplitCells(first);
    std::vector<std::string> languages(header.begin() + 1, header.end());
    for (const std::string& language : languages)
    {
        translations.try_emplace(language);
        arrays.try_emplace(language);
    }

    // Line by line, each cut into the header's cells at most: no list grows with the text.
    std::size_t row = 0;
    for (std::size_t start = 0; start <= text.size(); ++row)
    {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // size + 1 ends the loop after a line without a line feed, since a start equal to size
        // still means one empty line to read.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> cells = SplitCells(line, header.size());
        const std::string_view keyCell = cells.front();
        // For "Title%b%x" the key is "Title" and the tag "b"; a second "%" ends the tag.
        const std::size_t percent = keyCell.find('%');
        const std::string key(keyCell.substr(0, percent));
        // Skipped before the cell count is checked, so blank lines and "-" rows may be short.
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
        // try_emplace stands left of || so that it runs for each language even after a duplicate
        // was found; the other way round, later languages would miss the text.
        for (std::size_t i = 0; i < languages.size(); ++i)
            duplicate = !translations[languages[i]].try_emplace(key, cells[i + 1]).second || duplicate;
        if (duplicate) Dbg::LogDebug("duplicate key " + key + " in localization file!");
    }
    return true;
}

} // namespace pelluvia
