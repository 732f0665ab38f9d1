#pragma once

#include "tasks/toolkit/TaskUtils.h"

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// The rules of the sea battle without any object: the verse's strings, the grid's size, the
// tiles with their letters and states, the hint entries, the aim's next tile, the opponent's
// pick and the stored result's text. The screen (TaskSeaBattleScript) builds its tiles from the
// same rows (TaskUtils::LettersGridRows), so tile i here is tile i there: row r (1 at the top)
// and column c have the index (r - 1) x (columnCount + 1) + c, the first tile of a row is its
// row number and the last row holds the column numbers. Main thread only.
class SeaBattleBoard final
{
public:
    struct Tile
    {
        char16_t letter = 0;
        int row = 0;
        int column = 0;
        // 0 a letter still to be found, 1 a letter shown, -1 any other tile.
        int selItem = -1;
        // A tile of a letter row other than its row number (letters, spaces, punctuation, blanks).
        bool isLetterTile = false;
    };

    // One entry of the hint wheel: the letter and its coordinates as rich text, and its tile.
    struct LetterHelp
    {
        std::u16string sLetter;
        std::u16string sPoint;
        int tile = -1;
        std::u16string Text() const { return sLetter + sPoint; }
    };

    // The verse upper-cased by the app language's rules, each Arabic letter in its isolated form
    // (LetterForms::Apart), with a space appended, "[" and "]" taken out; and the grid's
    // characters, the same with the brackets kept.
    static std::u16string VerseString(std::u16string_view verse);
    static std::u16string GridCharacters(std::u16string_view verse);
    // verseString without punctuation marks and spaces.
    static std::u16string VerseStringP(std::u16string_view verseString);
    // The longest piece of verseString between punctuation marks (spaces included).
    static int WordLengthMax(std::u16string_view verseString);
    // The extra tiles for n characters: none up to 20, a tenth from 21 to 30, 22 % from 31 on.
    static int ExtraTiles(int n);
    // The optimal column count, or wordLengthMax when that is not smaller.
    static int ColumnCount(int optimalColumns, int wordLengthMax);
    // Column and row of a hint entry's text (colour tags ignored); (0, 0) when unreadable.
    static std::pair<int, int> ParseEntry(std::u16string_view entry);

    SeaBattleBoard(std::u16string_view gridCharacters, int columnCount);

    int ColumnCount() const { return columnCount; }
    int LetterRows() const { return letterRows; }
    const std::vector<Tile>& Tiles() const { return tiles; }
    int Index(int row, int column) const { return (row - 1) * (columnCount + 1) + column; }
    bool IsHidden(int tile) const;
    int HiddenCount() const;
    void Show(int tile);

    // The hint entries of the tiles hidden now (not punctuation), ordered by the letter's
    // character code with an exchange sort; tags from the text engine's colour tags.
    std::vector<LetterHelp> HintEntries(std::string_view openTag, std::string_view closeTag) const;
    // The entry after `selected` whose tile is still hidden, searching at most `ahead` entries
    // on round the wheel; -1 when there is none.
    static int NextHiddenEntry(const SeaBattleBoard& board, const std::vector<LetterHelp>& entries,
                               int selected, int ahead);

    // The aim's next tile after iLetterSel: the first hidden tile after it in grid order, else
    // the last hidden one searching backwards from the end (down to index 1); -1 when none.
    int NextAim(int iLetterSel) const;
    // The opponent's tile: one of all hidden tiles, drawn uniformly; -1 when none.
    int OpponentPick(std::mt19937& random) const;

    // One character per letter tile in grid order: the letter when shown, "_" otherwise.
    std::u16string ResultText() const;
    // The hidden tiles that a stored text shows (a text shorter than the grid covers fewer).
    std::vector<int> Restore(std::u16string_view text) const;

private:
    int columnCount;
    int letterRows = 0;
    std::vector<Tile> tiles;
};

} // namespace pelluvia
