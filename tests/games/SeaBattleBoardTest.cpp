#include "games/SeaBattleBoard.h"

#include "app/TextUtils.h"
#include "ui/text/TextMarkup.h"

#include "engine/text/TextDirection.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The letter rows of a board as text: one string a row, "." for a blank filler cell.
std::vector<std::u16string> Rows(const SeaBattleBoard& board)
{
    std::vector<std::u16string> rows;
    for (const SeaBattleBoard::Tile& tile : board.Tiles())
    {
        if (!tile.isLetterTile) continue;
        if (tile.column == 1) rows.emplace_back();
        rows.back().push_back(tile.letter == 0 ? u'.' : tile.letter);
    }
    return rows;
}

SeaBattleBoard Board(std::u16string_view verse, int columns)
{
    return SeaBattleBoard(SeaBattleBoard::GridCharacters(verse), columns);
}

TEST(SeaBattleBoard, VerseStringsDropBracketsAndPunctuation)
{
    EXPECT_EQ(SeaBattleBoard::VerseString(u"[J]onah prayed."), u"JONAH PRAYED. ");
    EXPECT_EQ(SeaBattleBoard::GridCharacters(u"[J]onah prayed."), u"[J]ONAH PRAYED. ");
    EXPECT_EQ(SeaBattleBoard::VerseStringP(u"JONAH, PRAYED. "), u"JONAHPRAYED");
    EXPECT_EQ(SeaBattleBoard::WordLengthMax(u"GOD IS LOVE, ALWAYS. "), 6);
}

// An Arabic verse arrives shaped, its letters in their forms inside their words; each tile, and
// each hint and wheel letter taken from the tiles, shows its letter alone in its isolated form.
TEST(SeaBattleBoard, AnArabicLetterStandsAloneOnItsTile)
{
    const std::u16string verse = TextUtils::PreprocessText(
        u"\u0627\u0644\u0645\u062D\u0628\u0629 [\u062A\u062A\u0631\u0641\u0642].", "ar");
    const SeaBattleBoard board = Board(verse, 10);
    std::u16string letters;
    for (const SeaBattleBoard::Tile& tile : board.Tiles())
        if (tile.isLetterTile && tile.letter != 0 && tile.letter != u' ') letters.push_back(tile.letter);
    EXPECT_EQ(letters, u"\uFE8D\uFEDD\uFEE1\uFEA1\uFE8F\uFE93\uFE95\uFE95\uFEAD\uFED1\uFED5.");
    // One wheel letter for the two tehs, which stand initial and medial in their word.
    EXPECT_EQ(TextUtils::GetSortedNotDuplicateLetter(
                  SeaBattleBoard::VerseStringP(SeaBattleBoard::VerseString(verse))),
              u"\uFE8D\uFE8F\uFE93\uFE95\uFEA1\uFEAD\uFED1\uFED5\uFEDD\uFEE1");
    std::u16string hints;
    for (const SeaBattleBoard::LetterHelp& entry : board.HintEntries("<c=", "</c>"))
        hints += entry.sLetter;
    EXPECT_EQ(hints, u"\uFE8D\uFE8F\uFE93\uFEA1\uFEDD\uFEE1");
}

TEST(SeaBattleBoard, ExtraTilesAndColumnsFollowTheVerseLength)
{
    struct Case
    {
        int n;
        int extra;
    };
    for (const Case c : {Case{1, 0}, {20, 0}, {21, 2}, {30, 3}, {31, 6}, {50, 11}})
        EXPECT_EQ(SeaBattleBoard::ExtraTiles(c.n), c.extra) << c.n << " characters";
    // A word longer than the optimal count sets the columns; otherwise the optimal count does.
    EXPECT_EQ(SeaBattleBoard::ColumnCount(5, 7), 7);
    EXPECT_EQ(SeaBattleBoard::ColumnCount(7, 7), 7);
    EXPECT_EQ(SeaBattleBoard::ColumnCount(9, 7), 9);
}

TEST(SeaBattleBoard, WordsStayWholeAndNoRowStartsWithASpace)
{
    struct Case
    {
        std::u16string_view verse;
        int columns;
        std::vector<std::u16string> rows;
    };
    const Case cases[] = {
        // "PRAYED" does not fit behind "JONAH": the row is filled with blanks; the space after
        // "PRAYED" ends its row, so the next row starts with "TO" and not with the space.
        {u"[J]onah prayed to God.", 7, {u"JONAH. ", u"PRAYED ", u"TO GOD."}},
        // Each moved word leaves blanks before the space that ends its row.
        {u"God is love", 5, {u"GOD. ", u"IS.. ", u"LOVE "}},
        // A word longer than a row is split; the last row is filled up with blanks.
        {u"Hallelujah", 4, {u"HALL", u"ELUJ", u"AH ."}},
    };
    for (const Case& c : cases)
    {
        const SeaBattleBoard board = Board(c.verse, c.columns);
        EXPECT_EQ(Rows(board), c.rows) << std::string(c.verse.begin(), c.verse.end());
        EXPECT_EQ(board.LetterRows(), static_cast<int>(c.rows.size()));
        for (const std::u16string& row : Rows(board))
            EXPECT_NE(row.front(), u' ');
    }
}

TEST(SeaBattleBoard, TilesAreIndexedByRowAndColumnWithLabelsAroundThem)
{
    const SeaBattleBoard board = Board(u"God is love", 5);
    ASSERT_EQ(board.Tiles().size(), 4u * 6u) << "three letter rows and the column numbers, six tiles each";
    for (int index = 0; index < static_cast<int>(board.Tiles().size()); ++index)
    {
        const SeaBattleBoard::Tile& tile = board.Tiles()[static_cast<std::size_t>(index)];
        if (tile.isLetterTile)
        {
            EXPECT_EQ(board.Index(tile.row, tile.column), index);
        }
        // Row numbers, the corner and the column numbers never need a shot.
        if (tile.column == 0 || tile.row == 4)
        {
            EXPECT_EQ(tile.selItem, -1) << index;
        }
    }
    EXPECT_EQ(board.Tiles()[static_cast<std::size_t>(board.Index(3, 2))].letter, u'O');
}

TEST(SeaBattleBoard, OnlyLettersOutsideBracketsAreHidden)
{
    const SeaBattleBoard board = Board(u"[Jo]nah, pray!", 6);
    // J and O stand shown; N, A, H, P, R, A, Y are hidden; the comma, "!", spaces and blanks
    // are neither.
    EXPECT_EQ(board.HiddenCount(), 7);
    int shown = 0;
    for (const SeaBattleBoard::Tile& tile : board.Tiles())
    {
        if (tile.selItem == 1) ++shown;
        if (tile.letter == u',' || tile.letter == u'!' || tile.letter == u' ' ||
            (tile.isLetterTile && tile.letter == 0))
        {
            EXPECT_EQ(tile.selItem, -1);
        }
    }
    EXPECT_EQ(shown, 2);
}

TEST(SeaBattleBoard, HintEntriesAreSortedByLetterAndReadBack)
{
    const SeaBattleBoard board = Board(u"[C]ab", 3);
    const std::vector<SeaBattleBoard::LetterHelp> entries = board.HintEntries("<c=", "</c>");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text(), u"A(<c=#00ADEFFF>2</c>,<c=#EF4036FF>1</c>)");
    EXPECT_EQ(entries[1].sLetter, u"B");
    for (const SeaBattleBoard::LetterHelp& entry : entries)
    {
        const auto [column, row] = SeaBattleBoard::ParseEntry(entry.Text());
        EXPECT_EQ(board.Index(row, column), entry.tile);
    }
    EXPECT_EQ(SeaBattleBoard::ParseEntry(u"A(x"), (std::pair<int, int>{0, 0})) << "an unreadable entry";
    EXPECT_EQ(SeaBattleBoard::ParseEntry(u""), (std::pair<int, int>{0, 0}));
}

// Every Arabic label shows its letter right of "(column,row)" and a space apart, whichever
// direction the line it is laid in takes; the coordinates still read back.
TEST(SeaBattleBoard, AnArabicHintStandsItsLetterApartRightOfItsCoordinates)
{
    const SeaBattleBoard board =
        Board(TextUtils::PreprocessText(u"\u0648\u0623\u0627 \u0628\u0648\u0627", "ar"), 4);
    const std::vector<SeaBattleBoard::LetterHelp> entries = board.HintEntries("<c=", "</c>");
    ASSERT_FALSE(entries.empty());
    for (const SeaBattleBoard::LetterHelp& entry : entries)
    {
        const auto [column, row] = SeaBattleBoard::ParseEntry(entry.Text());
        EXPECT_EQ(board.Index(row, column), entry.tile);
        const std::u16string plain = TextMarkup::RemoveTags(entry.Text());
        const std::u16string expected =
            engine::Utf::ToUtf16(std::to_string(column) + "," + std::to_string(row)) + u"\u00A0" +
            entry.sLetter;
        for (const bool rightToLeft : {false, true})
        {
            // The brackets left out: a right-to-left run draws them mirrored.
            std::u16string shown;
            for (std::size_t i : engine::TextDirection::VisualOrder(plain, rightToLeft))
                if (plain[i] != u'(' && plain[i] != u')') shown.push_back(plain[i]);
            EXPECT_EQ(shown, expected) << "line right to left: " << rightToLeft;
        }
    }
}

TEST(SeaBattleBoard, HintEntriesFollowTheExchangeSort)
{
    // B A B A on tiles 1 to 4: each position takes every later lower letter in turn, so the
    // equal letters do not keep their grid order.
    const SeaBattleBoard board = Board(u"baba", 4);
    std::u16string order;
    std::vector<int> tiles;
    for (const SeaBattleBoard::LetterHelp& entry : board.HintEntries("", ""))
    {
        order += entry.sLetter;
        tiles.push_back(entry.tile);
    }
    EXPECT_EQ(order, u"AABB");
    EXPECT_EQ(tiles, (std::vector<int>{2, 4, 3, 1}));
}

TEST(SeaBattleBoard, TheNextHintEntrySkipsShownTilesRoundTheWheel)
{
    SeaBattleBoard board = Board(u"abcd", 4);
    const std::vector<SeaBattleBoard::LetterHelp> entries = board.HintEntries("", "");
    board.Show(entries[1].tile);
    EXPECT_EQ(SeaBattleBoard::NextHiddenEntry(board, entries, 0, 3), 2);
    EXPECT_EQ(SeaBattleBoard::NextHiddenEntry(board, entries, 0, 2), 2) << "the farthest entry within reach";
    EXPECT_EQ(SeaBattleBoard::NextHiddenEntry(board, entries, 3, 3), 0) << "round the wheel";
    EXPECT_EQ(SeaBattleBoard::NextHiddenEntry(board, entries, 0, 1), -1) << "searches only so far ahead";
}

TEST(SeaBattleBoard, TheAimMovesOnToTheNextHiddenTileThenSearchesBackwards)
{
    SeaBattleBoard board = Board(u"abc de", 3);
    // Row 1: A B C, row 2: D E and the space; tiles 1..3 and 5..6.
    EXPECT_EQ(board.NextAim(-1), 1);
    EXPECT_EQ(board.NextAim(3), 5) << "over the row number";
    board.Show(5);
    board.Show(6);
    EXPECT_EQ(board.NextAim(3), 3) << "nothing after it: the last hidden tile from the end";
    for (int tile : {1, 2, 3})
        board.Show(tile);
    EXPECT_EQ(board.NextAim(2), -1);
}

TEST(SeaBattleBoard, TheOpponentPicksFromAllRemainingTiles)
{
    SeaBattleBoard board = Board(u"abcd", 4);
    board.Show(1);
    board.Show(2);
    std::mt19937 random(7);
    std::set<int> picked;
    for (int k = 0; k < 200; ++k)
        picked.insert(board.OpponentPick(random));
    EXPECT_EQ(picked, (std::set<int>{3, 4})) << "both of the two hidden letters, never a shown one";
    board.Show(3);
    EXPECT_EQ(board.OpponentPick(random), 4);
    board.Show(4);
    EXPECT_EQ(board.OpponentPick(random), -1);
}

TEST(SeaBattleBoard, TheResultTextRestoresTheShownLetters)
{
    SeaBattleBoard board = Board(u"[G]od is love", 5);
    board.Show(board.Index(1, 2));
    board.Show(board.Index(3, 4));
    const std::u16string text = board.ResultText();
    EXPECT_EQ(text, u"GO___________E_");

    SeaBattleBoard reopened = Board(u"[G]od is love", 5);
    const std::vector<int> shown = reopened.Restore(text);
    EXPECT_EQ(shown, (std::vector<int>{board.Index(1, 2), board.Index(3, 4)})) << "G stands shown already";
    // A text shorter than the grid restores only the tiles it covers.
    EXPECT_EQ(reopened.Restore(text.substr(0, 3)), (std::vector<int>{board.Index(1, 2)}));
    EXPECT_TRUE(reopened.Restore(u"").empty());
}

} // namespace
} // namespace pelluvia::test
