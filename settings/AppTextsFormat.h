#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The app-texts file format: UTF-8 lines (CR LF or LF), cells separated by one TAB, nothing
// quoted. The header's first cell is "language_short_id" and each further cell a language
// short code; column i of a row is that language's text. A row's first cell is the key, or the
// key, "%" and a tag. Rows keyed "-" or "" are skipped; "InfoLessonsText" and
// "AboutLessonsText" rows append one line per language to that key's array; in every other
// row the first occurrence of a key in a language wins and the first tag met wins. The header
// itself is read as a row. A row with fewer cells than the header ends the read. A header of
// more than maxColumns cells is refused before any language table is made, so that a hostile
// file cannot make one table per cell.
class AppTextsFormat final
{
public:
    AppTextsFormat() = delete;

    using Table = std::map<std::string, std::string, std::less<>>;
    using Tables = std::map<std::string, Table, std::less<>>;
    using ArrayTable = std::map<std::string, std::vector<std::string>, std::less<>>;
    using ArrayTables = std::map<std::string, ArrayTable, std::less<>>;
    using Tags = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view headerKey = "language_short_id";
    // Columns of the header, the key column included.
    static constexpr std::size_t maxColumns = 64;

    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The cells of a line between its tabs, the first `most` of them.
    static std::vector<std::string_view> SplitCells(std::string_view line,
                                                    std::size_t most = std::string_view::npos);
    // Longer than 10 characters and its first cell exactly headerKey.
    static bool IsHeader(std::string_view line);
    static bool IsArrayKey(std::string_view key);

    // Reads `text` into the tables, adding empty tables for header languages that have none;
    // tables already present are filled further (their texts win). False when the header fails
    // (nothing read, `error` empty), is wider than maxColumns (nothing read, `error` says so)
    // or a row is short (`error` says which; earlier rows stay).
    static bool Read(std::string_view text, Tables& translations, ArrayTables& arrays, Tags& tags,
                     std::string& error);
};

} // namespace pelluvia
