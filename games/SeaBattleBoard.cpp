/*
 * Turns a verse into a grid of tiles and answers every question of play from it. The static text
 * functions prepare the characters and the column count, and the constructor lays out the tiles.
 * After that only selItem changes, and only through Show; hints, aim, opponent and stored result
 * all read it. Restore changes nothing itself: it returns indices for the caller to pass to Show.
 */
#include "games/SeaBattleBoard.h"

#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/TextUtils.h"
#include "ui/text/TextMarkup.h"

#include "engine/text/TextDirection.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

std::u16string SeaBattleBoard::GridCharacters(std::u16string_view verse)
{
    // Every tile, wheel letter and hint shows one letter alone.
    return LetterForms::Apart(EngineExtension::ToUpperS(verse)) + u" ";
}

std::u16string SeaBattleBoard::VerseString(std::u16string_view verse)
{
    std::u16string text = GridCharacters(verse);
    std::erase(text, u'[');
    std::erase(text, u']');
    return text;
}

std::u16string SeaBattleBoard::VerseStringP(std::u16string_view verseString)
{
    std::u16string out;
    for (char16_t c : verseString)
        if (!TextUtils::IsPunctuationMark(c) && c != u' ') out.push_back(c);
    return EngineExtension::ToUpperS(out);
}

// Punctuation and spaces both end a run, so "AB, CDE" gives 3.
int SeaBattleBoard::WordLengthMax(std::u16string_view verseString)
{
    int longest = 0;
    int run = 0;
    for (char16_t c : verseString)
    {
        if (TextUtils::IsPunctuationMark(c) || c == u' ')
            run = 0;
        else
            longest = std::max(longest, ++run);
    }
    return longest;
}

int SeaBattleBoard::ExtraTiles(int n)
{
    if (n <= 20) return 0;
    // The cast drops the fraction: 25 characters give 2 extra tiles, 31 give 6 (from 6.82).
    if (n <= 30) return static_cast<int>(0.1 * n);
    return static_cast<int>(0.22 * n);
}

int SeaBattleBoard::ColumnCount(int optimalColumns, int wordLengthMax)
{
    return optimalColumns > wordLengthMax ? optimalColumns : wordLengthMax;
}

std::pair<int, int> SeaBattleBoard::ParseEntry(std::u16string_view entry)
{
    const std::u16string plain = TextMarkup::RemoveTags(entry);
    const std::size_t open = plain.find(u'(');
    const std::size_t comma = plain.find(u',');
    const std::size_t end = plain.find(u')');
    // The first of each mark counts and they must stand in the order bracket, comma, bracket; a
    // comma before the bracket makes the entry unreadable.
    if (open == std::u16string::npos || comma == std::u16string::npos || end == std::u16string::npos ||
        comma < open + 1 || end < comma)
        return {0, 0};
    const auto number = [](std::u16string_view digits)
    {
        int value = 0;
        // Four digits at most keep value within 9999. A bad part turns to 0 alone, so "(3,x)"
        // gives (3, 0).
        if (digits.empty() || digits.size() > 4) return 0;
        for (char16_t d : digits)
        {
            if (d < u'0' || d > u'9') return 0;
            value = value * 10 + (d - u'0');
        }
        return value;
    };
    return {number(std::u16string_view(plain).substr(open + 1, comma - open - 1)),
            number(std::u16string_view(plain).substr(comma + 1, end - comma - 1))};
}

SeaBattleBoard::SeaBattleBoard(std::u16string_view gridCharacters, int columnCount_)
    : columnCount(std::max(1, columnCount_))
{
    // columnCount is at least 1 here, so the division below cannot be by zero. Six cells in 3
    // columns make 2 letter rows and, with the number row and column, 3 x 4 = 12 tiles.
    const std::vector<TaskUtils::GridLetter> rows = TaskUtils::LettersGridRows(gridCharacters, columnCount);
    letterRows = static_cast<int>(rows.size()) / columnCount;
    std::size_t next = 0;
    for (int r = 1; r <= letterRows + 1; ++r)
        for (int c = 0; c <= columnCount; ++c)
        {
            Tile tile;
            tile.row = r;
            tile.column = c;
            if (c > 0 && r <= letterRows)
            {
                // next moves on for letter tiles alone, which keeps the cells in step although
                // number tiles lie between them.
                const TaskUtils::GridLetter& cell = rows[next++];
                tile.isLetterTile = true;
                tile.letter = cell.letter;
                // An empty cell or punctuation mark keeps -1 and is no target; a cell with bracket
                // 1 starts out shown.
                if (cell.letter != 0 && !TextUtils::IsPunctuationMark(cell.letter))
                    tile.selItem = cell.bracket == 1 ? 1 : 0;
            }
            tiles.push_back(tile);
        }
}

bool SeaBattleBoard::IsHidden(int tile) const
{
    // The range test comes first, so a "none" result of -1 can be passed in and simply counts as
    // not hidden.
    return tile >= 0 && tile < static_cast<int>(tiles.size()) &&
           tiles[static_cast<std::size_t>(tile)].selItem == 0;
}

int SeaBattleBoard::HiddenCount() const
{
    return static_cast<int>(
        std::count_if(tiles.begin(), tiles.end(), [](const Tile& t) { return t.selItem == 0; }));
}

void SeaBattleBoard::Show(int tile)
{
    if (IsHidden(tile)) tiles[static_cast<std::size_t>(tile)].selItem = 1;
}

std::vector<SeaBattleBoard::LetterHelp> SeaBattleBoard::HintEntries(std::string_view openTag,
                                                                    std::string_view closeTag) const
{
    const std::u16string open = engine::Utf::ToUtf16(openTag);
    const std::u16string close = engine::Utf::ToUtf16(closeTag);
    std::vector<LetterHelp> entries;
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& tile = tiles[i];
        if (tile.selItem != 0) continue;
        LetterHelp entry;
        entry.sLetter = std::u16string(1, tile.letter);
        // An Arabic letter stands right of its coordinates a space apart: set against the
        // bracket, the tail of a waw curled under it and the label read as "letter after".
        entry.sPoint = (engine::TextDirection::IsRightToLeft(entry.sLetter) ? u"\u00A0(" : u"(") + open +
                       u"#00ADEFFF>" + engine::Utf::ToUtf16(std::to_string(tile.column)) + close + u"," +
                       open + u"#EF4036FF>" + engine::Utf::ToUtf16(std::to_string(tile.row)) + close + u")";
        entry.tile = static_cast<int>(i);
        entries.push_back(std::move(entry));
    }
    // Equal letters may change places: B1, B2, A becomes A, B2, B1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].sLetter.front() < entries[i].sLetter.front()) std::swap(entries[i], entries[j]);
    return entries;
}

int SeaBattleBoard::NextHiddenEntry(const SeaBattleBoard& board, const std::vector<LetterHelp>& entries,
                                    int selected, int ahead)
{
    const int n = static_cast<int>(entries.size());
    if (n == 0) return -1;
    for (int k = 1; k <= ahead && k <= n; ++k)
    {
        // The double remainder keeps the index in 0 to n - 1 even for a negative selected: with n
        // = 5, selected 4 leads to 0, and so does -1. At k = n the selected entry itself is tried.
        const int i = ((selected + k) % n + n) % n;
        if (board.IsHidden(entries[static_cast<std::size_t>(i)].tile)) return i;
    }
    return -1;
}

int SeaBattleBoard::NextAim(int iLetterSel) const
{
    const int n = static_cast<int>(tiles.size());
    // Any negative iLetterSel starts at tile 0. With tiles 2 and 5 hidden, 3 leads to 5, and so
    // does 6 through the backward search.
    for (int i = std::max(0, iLetterSel + 1); i < n; ++i)
        if (IsHidden(i)) return i;
    for (int i = n - 1; i >= 1; --i)
        if (IsHidden(i)) return i;
    return -1;
}

int SeaBattleBoard::OpponentPick(std::mt19937& random) const
{
    std::vector<int> hidden;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
        if (IsHidden(i)) hidden.push_back(i);
    // Must precede the distribution: with no hidden tile, size() - 1 would wrap round to a huge
    // bound.
    if (hidden.empty()) return -1;
    std::uniform_int_distribution<std::size_t> pick(0, hidden.size() - 1);
    return hidden[pick(random)];
}

std::u16string SeaBattleBoard::ResultText() const
{
    std::u16string text;
    for (const Tile& tile : tiles)
        if (tile.isLetterTile) text.push_back(tile.selItem == 1 ? tile.letter : u'_');
    return text;
}

std::vector<int> SeaBattleBoard::Restore(std::u16string_view text) const
{
    std::vector<int> shown;
    std::size_t k = 0;
    for (int i = 0; i < static_cast<int>(tiles.size()) && k < text.size(); ++i)
    {
        if (!tiles[static_cast<std::size_t>(i)].isLetterTile) continue;
        // k advances for shown and punctuation tiles too, matching ResultText's one character per
        // letter tile. The letter is not compared: "A_C" over hidden tiles 1, 2 and 3 returns 1
        // and 3.
        const char16_t c = text[k++];
        if (c != u'_' && IsHidden(i)) shown.push_back(i);
    }
    return shown;
}

} // namespace pelluvia
