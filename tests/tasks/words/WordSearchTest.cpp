/*
 * Checks the word search and the hidden-text screens by driving them with simulated strokes, frame
 * by frame. The letter grid is first tested alone, fed raw pointer states; later tests start whole
 * screens, whose strokes pass through the same kind of grid and end in found words, typed blanks
 * and a stored result. A screen test opens a task, changes its model, areas or stored result if it
 * needs to, and then starts the screen, since those changes have to be in place by the start.
 * Colours, typing and scrolling take time, so tests let frames run before they read them.
 */
#include "tasks/words/TaskFindWordsScript.h"
#include "tasks/words/HiddenBoxDot.h"
#include "tasks/words/LetterMark.h"
#include "tasks/words/TaskRevealTextScript.h"

#include "content/LessonResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/tasks/TaskFindWords.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/DraggingHandler.h"
#include "ui/widgets/InputS.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/LetterZoom.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/words/WordsFixture.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Shared ground for the tests that start a whole screen. The helpers that change the model or the
// stored result act on the current task, so they belong between OpenWordTask and Start.
class WordSearchTest : public WordsTest
{
protected:
    // The tiles' colour tweens run to their end: one under way first, then the one to the colour
    // of the tile's marks now.
    void SettleColours() { Run(2.0 * LetterMark::tweenSeconds + 0.1); }

    // Turns cell numbers into points for Stroke. It asks the started screen's own grid, so a path
    // stays right whatever the window size, the areas or the number of rows.
    std::vector<engine::Vec3> Path(const TaskFindWordsScript& screen, const std::vector<int>& cells)
    {
        std::vector<engine::Vec3> path;
        for (int cell : cells)
            path.push_back(screen.LetterGrid().CellPosition(cell));
        return path;
    }

    // Task 5 turned into a long text of 5 rows x 40 columns: the middle row dotted.
    void LongPattern(bool vertical)
    {
        // A failed assertion here leaves this helper alone and not the test that called it, which
        // is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        auto* model = dynamic_cast<TaskFindWords*>(task);
        ASSERT_NE(model, nullptr);
        model->verticalScrolling = vertical;
        model->fieldRowNum = vertical ? 40 : 5;
        model->fieldColNum = vertical ? 5 : 40;
        model->matrix.assign(200, false);
        // Both shapes dot 40 of the 200 boxes along the long side. Upright, k x 5 + 2 is the third
        // of five columns (2, 7, ... 197); sideways, 80 + k is the third row of 40 (80 to 119).
        for (int k = 0; k < 40; ++k)
            model->matrix[static_cast<std::size_t>(vertical ? k * 5 + 2 : 80 + k)] = true;
    }

    // Task 3 as one row "AIB" whose only word is the "I" in its middle.
    void OneLetterWord()
    {
        OpenWordTask(3);
        auto* model = dynamic_cast<TaskFindWords*>(task);
        ASSERT_NE(model, nullptr);
        model->fieldRowNum = 1;
        model->fieldColNum = 3;
        model->letters = u"AIB";
        model->wordsDescription = u"[I] am the way";
        model->words.resize(1);
        model->words[0].word = u"I";
        // The model counts rows and columns from 1, while cells count from 0: row 1, column 2 is
        // cell 1, the "I" of "AIB".
        model->words[0].posRow = 1;
        model->words[0].posCol = 2;
    }

    // Puts a result in place as if the task had been played before, so the next Start restores it.
    // The text is passed on unchecked, which lets tests hand in damaged entries.
    void StoreSelections(const std::u16string& selections)
    {
        auto stored = std::make_unique<TaskFindWordsResult>(task->taskId);
        stored->lesson = lesson;
        stored->selections = selections;
        LessonResult::AddTaskResult(task, std::move(stored), true);
    }
};

// A grid of 5 x 5 letters A..Y (or `letters`) on an area of its own, driven frame by frame.
class LetterGridTest : public WordsTest
{
protected:
    // Builds the five-row grid under test. On 500 units a cell is far wider than the two units a
    // drag must cover before it counts, so each move to another tile takes effect at once.
    void Make(bool angled, std::u16string_view letters = u"ABCDEFGHIJKLMNOPQRSTUVWXY")
    {
        engine::Object& area = driver.world.CreateObject("area");
        ASSERT_TRUE(grid.Build(area, {500.0f, 500.0f}, 5, letters, {1, 1, 1, 1}, {0, 0, 0, 1}, angled));
    }
    // Pressed on the first tile, over the others in turn (a frame each), still held.
    void Hold(const std::vector<int>& cells)
    {
        // The three flags give the button's state for this frame: pressed now, held, and lifted
        // now. A press sets the first two, a drag the second alone and a release the third alone.
        grid.Track(grid.CellPosition(cells.front()), true, true, false);
        for (std::size_t i = 1; i < cells.size(); ++i)
            grid.Track(grid.CellPosition(cells[i]), false, true, false);
    }

    // Driven directly through Track, without a screen around it, so nothing here checks words or
    // clears a selection on release.
    FindWordsLetterGrid grid;
};

// Cells of the 5 x 5 grid: row x 5 + column.
TEST_F(LetterGridTest, AStraightDragTakesTheRunOrTheDiagonalByTheTileUnderTheFinger)
{
    // The line runs as many steps as the larger offset. It is a diagonal when the smaller offset
    // is at least half the larger, otherwise a row or column. From cell 0, cell 8 is 3 across and
    // 1 down, so the row wins; cell 13 is 3 across and 2 down, so the diagonal does, through 6 and
    // 12 to 18.
    Make(false);
    const struct Case
    {
        const char* what;
        std::vector<int> over; // pressed on the first, then over the others
        std::vector<int> selected;
    } cases[] = {
        {"along the row", {0, 3}, {0, 1, 2, 3}},
        {"to column 3, row 1: the row", {0, 8}, {0, 1, 2, 3}},
        {"to column 3, row 2: the diagonal as long as the larger offset", {0, 13}, {0, 6, 12, 18}},
        {"column offset 1 of 3: the column", {0, 16}, {0, 5, 10, 15}},
        {"a tie (2 of 4) goes to the diagonal, 4 long", {0, 22}, {0, 6, 12, 18, 24}},
        {"a tie (4 by 2) goes to the diagonal, 4 long", {0, 14}, {0, 6, 12, 18, 24}},
        {"upwards and leftwards from the far corner", {24, 4}, {24, 19, 14, 9, 4}},
        {"the diagonal stops at the edge", {3, 20}, {3, 7, 11, 15}},
        {"dragging back shortens the line to the tile under the finger", {0, 4, 1}, {0, 1}},
    };
    // From cell 3 to cell 20 the offsets are 4 down and 3 left, which asks for a diagonal of 4
    // steps. The fourth would leave the grid, so the line ends at cell 15 and the finger's own
    // tile is not on it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Hold(c.over);
        EXPECT_EQ(grid.Selection(), c.selected);
        // The release ends the stroke and Clear drops what it selected, so the next case starts
        // from an empty grid.
        grid.Track(grid.CellPosition(c.over.back()), false, false, true);
        grid.Clear();
    }
}

TEST_F(LetterGridTest, AnAngledDragRunsAlongRowsAndColumnsAndNeverShrinks)
{
    // One press is held through all the steps, so each row of the table builds on the selection
    // left by the one before and their order matters.
    Make(true);
    const struct Case
    {
        const char* what;
        int over;
        std::vector<int> selected;
    } steps[] = {
        {"a tile two along the row adds the run to it", 2, {0, 1, 2}},
        {"down the column from the last tile", 12, {0, 1, 2, 7, 12}},
        {"back over the path adds nothing", 7, {0, 1, 2, 7, 12}},
        {"back to the start adds nothing", 0, {0, 1, 2, 7, 12}},
        {"a diagonal target is ignored", 18, {0, 1, 2, 7, 12}},
        {"in line again with the last tile", 13, {0, 1, 2, 7, 12, 13}},
    };
    grid.Track(grid.CellPosition(0), true, true, false);
    for (const Case& c : steps)
    {
        SCOPED_TRACE(c.what);
        // A target counts when it shares a row or column with the last tile taken and is not on
        // the path already. After cell 12 (row 2, column 2), cell 18 is one down and one across
        // and is ignored, while cell 13 is next to it in the row and is added.
        grid.Track(grid.CellPosition(c.over), false, true, false);
        EXPECT_EQ(grid.Selection(), c.selected);
    }
    EXPECT_EQ(grid.SelectedText(), u"ABCHMN");
}

TEST_F(LetterGridTest, AHoleTakesNoTouchButAStraightRunCrossesIt)
{
    // The asterisk marks cell 2 as a hole.
    Make(false, u"AB*DEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_FALSE(grid.Tile(2)->ActiveSelf()) << "the hole shows no tile";
    grid.Track(grid.CellPosition(2), true, true, false);
    EXPECT_FALSE(grid.Selecting()) << "a press on the hole starts nothing";
    EXPECT_TRUE(grid.Selection().empty());
    // The finger is lifted although nothing was selected, so the next press begins a fresh stroke.
    grid.Track(grid.CellPosition(2), false, false, true);
    Hold({0, 2});
    EXPECT_EQ(grid.Selection(), std::vector<int>{0}) << "a finger over the hole reaches no tile";
    // The straight line is worked out again from the pressed cell to the one under the finger.
    // Reaching cell 3 therefore takes in cell 2 as well, and the text keeps the asterisk in the
    // hole's place.
    grid.Track(grid.CellPosition(3), false, true, false);
    EXPECT_EQ(grid.SelectedText(), u"AB*D");
}

TEST_F(LetterGridTest, AnApostropheJoinsTheLetterBeforeAndTheColumnsFollowTheCells)
{
    const struct Case
    {
        const char* what;
        std::u16string_view letters;
        int rows;
        int cols;
        int matrixRows;
        std::u16string_view letterSet;
        std::u16string_view found;
        std::u16string_view missing;
    } cases[] = {
        {"C and its apostrophe make one cell", u"ABC'DEF", 2, 3, 2, u"ABCDEF", u"CF", u"C'F"},
        {"10 cells on 3 rows: 4 columns, the padded row is not searched", u"ABCDEFGHIJ", 3, 4, 2,
         u"ABCDEFGHIJ  ", u"EFGH", u"IJ"},
    };
    // An apostrophe adds no cell: "ABC'DEF" has 7 characters but 6 cells, 3 on each of 2 rows. Ten
    // letters on 3 rows need 4 columns and are filled up with two spaces to 12 cells; 10 / 4 gives
    // 2 complete rows, so the search stops before "IJ" in the third.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Object& area = driver.world.CreateObject("area");
        FindWordsLetterGrid made;
        ASSERT_TRUE(made.Build(area, {300.0f, 300.0f}, c.rows, c.letters, {1, 1, 1, 1}, {0, 0, 0, 1}, true));
        EXPECT_EQ(made.Cols(), c.cols);
        EXPECT_EQ(made.MatrixRows(), c.matrixRows);
        EXPECT_EQ(made.Letters(), c.letterSet);
        // "CF" is found because C stands directly above F. With the apostrophe in it the same word
        // fails, since the searched letters hold none.
        EXPECT_FALSE(made.Search(c.found).empty());
        EXPECT_TRUE(made.Search(c.missing).empty());
    }
    // 26 characters still make 25 cells here, so the cell numbers after the apostrophe are those
    // of the plain alphabet and D stays at cell 3.
    Make(false, u"ABC'DEFGHIJKLMNOPQRSTUVWXY");
    // The bubble has to exist before the presses below, which are what fill it with a letter.
    LetterZoom::CreateGObj(grid.GridObject());
    EXPECT_EQ(WordTiles::Text(*grid.Tile(2)), u"C'");
    Hold({0, 3});
    EXPECT_EQ(grid.SelectedText(), u"ABCD") << "the text leaves the apostrophe out";
    Hold({2});
    EXPECT_EQ(LetterZoom::text(), u"C'") << "the bubble shows the tile as it is";
}

// The cells are 2 units wide, so the next tile lies within the threshold of the press.
TEST_F(LetterGridTest, TheSelectionFollowsTheFingerOnlyBeyondTwoUnitsFromThePress)
{
    engine::Object& area = driver.world.CreateObject("area");
    ASSERT_TRUE(
        grid.Build(area, {10.0f, 10.0f}, 5, u"ABCDEFGHIJKLMNOPQRSTUVWXY", {1, 1, 1, 1}, {0, 0, 0, 1}, false));
    // The threshold is measured from this fixed point, not from the finger's place in the frame
    // before.
    const engine::Vec3 pressed = grid.CellPosition(0);
    grid.Track(pressed, true, true, false);
    const struct Case
    {
        const char* what;
        float x; // from the press
        std::vector<int> selected;
    } steps[] = {
        {"1.9 units on, over the next tile: nothing yet", 1.9f, {0}},
        {"beyond 2 units", 2.1f, {0, 1}},
        {"two tiles on", 4.0f, {0, 1, 2}},
        {"back within 2 units of the press changes nothing", 0.5f, {0, 1, 2}},
    };
    for (const Case& c : steps)
    {
        SCOPED_TRACE(c.what);
        // At 1.9 units the finger is already over the second tile, whose near edge is 1 unit from
        // the press, yet nothing changes. The distance is tested in each frame, so coming back to
        // 0.5 neither extends nor shortens the line, unlike a drag back on large cells.
        grid.Track(pressed + engine::Vec3{c.x, 0.0f, 0.0f}, false, true, false);
        EXPECT_EQ(grid.Selection(), c.selected);
    }
}

// Colours: 1 plain, `one` with a mark, `one` darkened to 70 % with two or more.
TEST_F(LetterGridTest, EachSelectionMarksItsTilesUnderItsOwnIdAndTheColourTweensToTheirCount)
{
    Make(false);
    const engine::Color plain{1, 1, 1, 1};
    const engine::Color one{0.5f, 0.6f, 0.8f, 1.0f};
    // Each channel is 0.7 times that of `one`: 0.5 becomes 0.35, 0.6 becomes 0.42 and 0.8 becomes
    // 0.56, with alpha kept.
    const engine::Color two{0.35f, 0.42f, 0.56f, 1.0f};
    // A second colour with no alpha counts as unset, so tiles with two marks fall back to the
    // first colour darkened.
    grid.SetMarkColors(one, {0, 0, 0, 0});
    // A tile may carry no mark at all; that reads as an empty list, so tiles never touched and
    // tiles cleared compare alike.
    const auto ids = [&](int cell)
    { return grid.Mark(cell) ? grid.Mark(cell)->idMarkList : std::vector<int>{}; };
    const auto colour = [&](int cell) { return WordTiles::Color(*grid.Tile(cell)); };
    // Compares within a thousandth for each channel, as a tween need not land on the exact value;
    // alpha is left out.
    const auto near = [](const engine::Color& a, const engine::Color& b)
    { return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f; };

    Hold({0, 3});
    EXPECT_EQ(ids(2), std::vector<int>{0}) << "the pending selection uses the number of stored ones";
    // Half the tween's time must show a colour in between, which tells a gradual change from a
    // jump at either end.
    Run(LetterMark::tweenSeconds / 2.0);
    EXPECT_FALSE(near(colour(2), plain) || near(colour(2), one)) << "half way through the tween";
    Run(LetterMark::tweenSeconds);
    EXPECT_TRUE(near(colour(2), one));
    // Storing moves the pending selection into the list and empties it, but leaves its marks on
    // the tiles under id 0. The next drag then gets id 1.
    grid.StoreLastSelectionAsWord();
    ASSERT_EQ(grid.SelectedWordsNum(), 1);
    EXPECT_EQ(grid.SelectedWords()[0].word, u"ABCD");
    EXPECT_EQ(grid.SelectedWords()[0].cellIdxs, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(grid.Selection().empty());

    // Down the first column across the stored row: the shared tile holds both ids.
    Hold({0, 15});
    EXPECT_EQ(ids(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(ids(10), std::vector<int>{1});
    Run(LetterMark::tweenSeconds + 0.1);
    EXPECT_TRUE(near(colour(0), two));
    EXPECT_TRUE(near(colour(10), one));
    // The argument is the id of the pending selection, which equals the number of stored ones,
    // here 1. Marks with id 1 go from cells 0, 5, 10 and 15, and cell 0 keeps the id of the stored
    // row.
    grid.ClearLastSelection(grid.SelectedWordsNum());
    Run(LetterMark::tweenSeconds + 0.1);
    EXPECT_EQ(ids(0), std::vector<int>{0});
    EXPECT_TRUE(near(colour(0), one)) << "back to one selection";
    EXPECT_TRUE(near(colour(10), plain));

    // Blanks around a number are dropped, so " 10" and "11 " are read, while 99 lies beyond the
    // last cell, 24.
    grid.SetSelection(" 10, x,,11 ,99");
    EXPECT_EQ(grid.Selection(), (std::vector<int>{10, 11}))
        << "empty, non-numeric and off-grid entries skipped";
    grid.StoreLastSelectionAsWord();
    EXPECT_EQ(grid.SelectedWords()[1].word, u"KL");
    grid.ClearSelection(5);
    EXPECT_EQ(grid.SelectedWordsNum(), 2) << "an index off the list does nothing";
    // Cell 1 belonged to the stored row alone, so removing entry 0 leaves it without a mark and
    // its colour returns to plain.
    grid.ClearSelection(0);
    ASSERT_EQ(grid.SelectedWordsNum(), 1);
    EXPECT_TRUE(ids(1).empty());
    Run(LetterMark::tweenSeconds + 0.1);
    EXPECT_TRUE(near(colour(1), plain));
    // Selecting by word runs the grid's own search and makes the cells found the pending
    // selection; a word it can't find is answered with false.
    EXPECT_TRUE(grid.SelectWord(u"VWXY"));
    EXPECT_EQ(grid.Selection(), (std::vector<int>{21, 22, 23, 24}));
    EXPECT_FALSE(grid.SelectWord(u"ZZ"));
}

TEST_F(LetterGridTest, TheSearchTriesLeftRightUpThenDownFromTheFirstStartInRowOrder)
{
    // A (cell 1) reads AB both leftwards (cell 0) and downwards (cell 6).
    Make(true, u"BACDEFBHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(grid.Search(u"AB"), (std::vector<int>{1, 0}));
    // The search may turn at each letter and steps back from a dead end. From A in cell 1 it takes
    // B on the left (cell 0), finds no H beside it and returns; B below (cell 6) has H on its
    // right in cell 7.
    EXPECT_EQ(grid.Search(u"ABH"), (std::vector<int>{1, 6, 7})) << "the left turn fails and down is tried";
    EXPECT_TRUE(grid.Search(u"ZZ").empty());
}

// Task 3 (6 x 6, straight): NOAH along the top row, ARK down the last column, RAIN diagonally,
// DOVE backwards along the bottom row.
TEST_F(WordSearchTest, ADragThatSpellsAWordForwardsOrBackwardsFindsIt)
{
    // Cells here are row x 6 + column, so the last column is 5, 11, 17, 23 and so on.
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    ASSERT_EQ(screen.Words().size(), 4u);
    const struct Case
    {
        const char* what;
        std::vector<int> cells;
        int found; // the word found, -1 none
    } cases[] = {
        {"NOAH left to right", {0, 1, 2, 3}, 0},           {"a line that spells nothing", {6, 7, 8}, -1},
        {"ARK from its end (backwards)", {23, 17, 11}, 1}, {"RAIN diagonally", {6, 13, 20, 27}, 2},
        {"NOAH again changes nothing", {0, 1, 2, 3}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The flags are copied before each stroke because found words stay found. Comparing with
        // the copy also shows that a stroke changes no other word than the one expected.
        std::vector<bool> before;
        for (const auto& w : screen.Words())
            before.push_back(w.found);
        Stroke(Path(screen, c.cells));
        for (std::size_t w = 0; w < screen.Words().size(); ++w)
            EXPECT_EQ(screen.Words()[w].found, before[w] || static_cast<int>(w) == c.found) << w;
        EXPECT_TRUE(screen.LetterGrid().Selection().empty()) << "the selection is kept or cleared on release";
    }
    Run(2.0); // the typing of the words found
    ASSERT_NE(screen.Description(), nullptr);
    EXPECT_EQ(screen.Description()->BoxesText(0), u"NOAH");
    EXPECT_FALSE(IsDone(screen));
    // Emptied before the last word, so the count below covers the stroke that completes the task
    // and shows that completion is logged once.
    log.Clear();
    Stroke(Path(screen, {35, 34, 33, 32}));
    EXPECT_TRUE(IsDone(screen));
    EXPECT_EQ(log.Containing("CheckAllCorrect(): everything is correct, task is done.").size(), 1u);
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    // A straight selection is stored as its first and last cell, in the order the words were found
    // and in the direction they were dragged. ARK was drawn upwards from cell 23 to 11 and keeps
    // that order.
    EXPECT_EQ(stored->selections, std::u16string(u"0,3;23,11;6,27;35,32"));
    // Opened again, the found words show in their colour.
    TaskFindWordsScript& again = Start<TaskFindWordsScript>();
    // Cell 8 (row 1, column 2) lies in none of the four words, so it gives the colour of an
    // untouched tile.
    const engine::Color unfound = WordTiles::Color(*again.LetterGrid().Tile(8));
    for (int cell : {0, 3, 23, 11, 6, 27, 35, 32})
        EXPECT_NE(WordTiles::Color(*again.LetterGrid().Tile(cell)), unfound)
            << "a found word's cell " << cell;
}

TEST_F(WordSearchTest, ATileInAFoundWordAndInTheDragShowsTheColourOfTwoSelections)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    Stroke(Path(screen, {0, 1, 2, 3}));
    // The colour is read after the tween has ended, or the comparisons below would meet a value on
    // its way.
    SettleColours();
    const engine::Color found = WordTiles::Color(*grid.Tile(1));
    // Down the first column from NOAH's N, held.
    Press(grid.CellPosition(0));
    DragTo(grid.CellPosition(0), grid.CellPosition(12), 10.0f);
    ASSERT_EQ(grid.Selection(), (std::vector<int>{0, 6, 12}));
    SettleColours();
    const engine::Color twice = WordTiles::Color(*grid.Tile(0));
    EXPECT_NE(twice, found);
    EXPECT_NE(twice, WordTiles::Color(*grid.Tile(6))) << "a tile in the drag only";
    // The drag down the column spells no word, so the release takes its marks away while the mark
    // of NOAH stays on the shared tile.
    Release();
    SettleColours();
    EXPECT_EQ(WordTiles::Color(*grid.Tile(0)), found) << "the rejected drag leaves one selection";
}

TEST_F(WordSearchTest, TheHandsDemonstrationOverAnAngledWordFindsNothing)
{
    OpenWordTask(4);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    task->isShowHandHelper = true;
    ASSERT_TRUE(screen.AnimHelper());
    // The hand drags over the grid as a finger would, so a demonstration handled like a real
    // stroke would give its word away within these seconds.
    Run(6.0);
    for (const auto& word : screen.Words())
        EXPECT_FALSE(word.found) << "the hand only shows the word";
}

TEST_F(WordSearchTest, AnInterruptedDemonstrationLeavesNoSelection)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const engine::Color plain = WordTiles::Color(*grid.Tile(1));
    task->isShowHandHelper = true;
    ASSERT_TRUE(screen.AnimHelper());
    // Pressed on NOAH's first letter after 1.8 s, then dragging towards its last.
    for (int step = 0; step < 40 && grid.Selection().size() < 2; ++step)
        Run(0.1);
    // Waiting for a second tile, for at most 4 s in steps of 0.1, puts the interruption in the
    // middle of the drag without relying on the exact pace of the hand. If the hand never drags,
    // the test stops here.
    ASSERT_GE(grid.Selection().size(), 2u) << "the demonstration drags";
    // Nothing releases the hand's stroke after an interruption, so this call itself has to clear
    // the selection and its marks.
    screen.OnInterruptHelper();
    EXPECT_TRUE(grid.Selection().empty());
    SettleColours();
    EXPECT_EQ(WordTiles::Color(*grid.Tile(1)), plain);
}

TEST_F(WordSearchTest, TheLettersHintLightsTheFirstLettersOfTheWordsStillToFind)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    // With one word found and three open, the same hint can show both that ARK lights up and that
    // NOAH does not.
    Stroke(Path(screen, {0, 1, 2, 3}));
    const engine::Object& ark = *screen.LetterGrid().Tile(screen.Words()[1].cells.front());
    const engine::Object& noah = *screen.LetterGrid().Tile(0);
    const engine::Color letter = WordTiles::TextColor(ark);
    const engine::Color background = WordTiles::Color(ark);
    const auto work =
        std::find_if(task->areas.begin(), task->areas.end(),
                     [](const Task::Area& area) { return area.areaType == Task::AreaType::Work; });
    ASSERT_NE(work, task->areas.end());
    // The hint colour is the work area's own if it is set, and this orange otherwise; the test
    // follows the same rule and so holds for either kind of sample data.
    const engine::Color hint = WordTiles::Or(work->itemsFontEffectColor, ColorUtils::HexToColor("#F15A24FF"));
    screen.StartTaskHintsEffect();
    Run(0.05);
    EXPECT_EQ(WordTiles::TextColor(ark), letter) << "the letters light up after 0.1 s";
    // By now 1.25 s have passed, which covers the wait of 0.1 s and the second the letters take to
    // light.
    Run(1.2);
    EXPECT_TRUE(screen.IsFirstLettersShown());
    EXPECT_EQ(WordTiles::TextColor(ark), hint) << "ARK's first letter, in 1 s";
    EXPECT_EQ(WordTiles::Color(ark), background) << "the letter lights, not its tile";
    EXPECT_EQ(WordTiles::TextColor(noah), letter) << "a found word's first letter stays";
    // Bought again within the 5 s: the 5 s start again.
    Run(3.0);
    // This second start comes 4.25 s after the first. At the next check, 8.25 s after the first,
    // that hint alone would have ended and faded back, so a letter still lit shows that the time
    // was counted anew.
    screen.StartTaskHintsEffect();
    Run(4.0);
    EXPECT_EQ(WordTiles::TextColor(ark), hint);
    // Seven seconds after the second start, the 5 s shown and the second of fading are both over.
    Run(3.0);
    EXPECT_FALSE(screen.IsFirstLettersShown());
    const engine::Color back = WordTiles::TextColor(ark);
    EXPECT_NEAR(back.r + back.g + back.b, letter.r + letter.g + letter.b, 1e-3f) << "back in 1 s";
}

TEST_F(WordSearchTest, TheLettersHintOfADoneTaskOnlyRestoresTheLetterColours)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    // Strokes over the words' own cells solve the task without naming places in the grid.
    for (const auto& word : screen.Words())
        Stroke(Path(screen, word.cells));
    ASSERT_TRUE(IsDone(screen));
    const engine::Object& first = *screen.LetterGrid().Tile(screen.Words()[3].cells.front());
    // Taken after the task is done and before the hint, because this is the colour the letters
    // must return to.
    const engine::Color letter = WordTiles::TextColor(first);
    screen.StartTaskHintsEffect();
    Run(0.5);
    EXPECT_FALSE(screen.IsFirstLettersShown());
    Run(1.5);
    EXPECT_EQ(WordTiles::TextColor(first), letter);
}

// Tests the search for straight words by itself. Rows and columns passed here count from 0, unlike
// those in the model. The letters repeat so that several directions would fit, and the result
// tells which one is tried first.
TEST(WordSearchDirectionTest, AStraightWordTakesTheFirstDirectionInOrderFromItsPosition)
{
    // 4 x 4: row 0 ABAX, row 1 BBBX, row 2 ABAX, row 3 XXXX.
    const std::u16string letters = u"ABAXBBBXABAXXXXX";
    const struct Case
    {
        const char* what;
        int row, col;
        std::u16string word;
        std::vector<int> cells;
    } cases[] = {
        {"along the row: rising before falling columns", 0, 1, u"BA", {1, 2}},
        {"along the column: rising before the rising diagonal", 0, 1, u"BB", {1, 5}},
        {"along the column: rising before falling rows", 1, 0, u"BA", {4, 8}},
        {"falling row before the up-left diagonal", 2, 1, u"BB", {9, 5}},
        {"rising row falling column, the last direction", 0, 3, u"XB", {3, 6}},
        {"the first letter is not compared: its place is the position", 3, 0, u"QX", {12, 13}},
        {"nothing spells it", 3, 3, u"XB", {}},
        {"a word of one letter", 0, 0, u"A", {}},
        {"a position outside the grid", 4, 0, u"XX", {}},
    };
    // From row 0, column 1, "BB" fits downwards (cell 5) and on both falling diagonals (6 and 4),
    // and the column wins. "QX" from cell 12 succeeds on the X in 13, though 12 holds no Q. A
    // one-letter word has no direction, so it gets no cells and must be handled by the caller.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TaskFindWordsScript::CheckAllDirection(letters, 4, 4, c.row, c.col, c.word), c.cells);
    }
}

TEST_F(WordSearchTest, TheWorkAreaColoursTheTilesTheLettersAndTheHint)
{
    OpenWordTask(3);
    // The default areas are filled in first, so there is a work area to colour. Both steps come
    // before Start, as the screen takes its colours from there.
    task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
    const auto work =
        std::find_if(task->areas.begin(), task->areas.end(),
                     [](const Task::Area& area) { return area.areaType == Task::AreaType::Work; });
    ASSERT_NE(work, task->areas.end());
    const engine::Color one{0.2f, 0.3f, 0.4f, 1.0f};
    const engine::Color two{0.6f, 0.1f, 0.1f, 1.0f};
    const engine::Color font{0.1f, 0.5f, 0.1f, 1.0f};
    const engine::Color hint{0.9f, 0.9f, 0.1f, 1.0f};
    work->selectedItemsBgColor = one;
    // Despite its name, this field colours the tile of a letter in two selections, not the letter
    // itself.
    work->selectedItemsFontColor = two;
    work->fontColor = font;
    // A second letter colour that must lose: the tiles are expected to show fontColor when both
    // are set.
    work->itemsFontColor = {0.5f, 0.5f, 0.5f, 1.0f};
    work->itemsFontEffectColor = hint;
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    EXPECT_EQ(WordTiles::TextColor(*grid.Tile(8)), font);
    Stroke(Path(screen, {0, 1, 2, 3}));
    SettleColours();
    EXPECT_EQ(WordTiles::Color(*grid.Tile(1)), one);
    // A held drag over the found word's first tile gives that tile a second mark without finding
    // another word.
    Press(grid.CellPosition(0));
    DragTo(grid.CellPosition(0), grid.CellPosition(12), 10.0f);
    SettleColours();
    EXPECT_EQ(WordTiles::Color(*grid.Tile(0)), two) << "a tile in two selections";
    Release();
    screen.StartTaskHintsEffect();
    Run(1.5);
    // ARK is still to be found, so its first letter takes the area's hint colour in place of the
    // default orange.
    EXPECT_EQ(WordTiles::TextColor(*grid.Tile(screen.Words()[1].cells.front())), hint);
}

// The lesson's picture behind the grid shows only faintly, through a light plate half a padding
// beyond every tile; a drag over the plate still finds the word.
TEST_F(WordSearchTest, TheGridStandsOnALightPlateBeyondItsTiles)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const engine::Object* plate = screen.GetObject().FindDeep("GridPlate");
    ASSERT_NE(plate, nullptr);
    const PelSprite* sprite = plate->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_GE(sprite->Color().a, 0.5f);
    // The sprite's size is in its own units; its scale in the world turns it into the same units
    // as the tile positions, and half of it is the distance from the centre to an edge.
    const engine::Vec2 half = sprite->Size() * engine::Vec2{plate->LossyScale()} / 2.0f;
    const engine::Vec3 at = plate->Position();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const float p = PelluviaController::padding;
    for (int cell = 0; cell < grid.Rows() * grid.Cols(); ++cell)
        if (const engine::Object* tile = grid.Tile(cell))
        {
            const engine::Vec3 tileAt = tile->Position();
            // How far the plate must reach beyond a tile's centre: half a cell to the tile's edge
            // and half a padding more, less a little slack for rounding.
            const float reach = grid.CellSize() / 2.0f + p / 2.0f - 0.5f;
            EXPECT_LE(std::abs(tileAt.x - at.x), half.x - reach + 1.0f) << "cell " << cell;
            EXPECT_LE(std::abs(tileAt.y - at.y), half.y - reach + 1.0f) << "cell " << cell;
            // Smaller z is nearer to the viewer.
            EXPECT_LT(tileAt.z, at.z) << "the tile in front of its plate";
        }
    // The plate lies under the finger too, so this shows that it doesn't keep the stroke from the
    // grid.
    Stroke(Path(screen, {0, 1, 2, 3}));
    EXPECT_EQ(screen.LetterGrid().SelectedWords().size(), 1u);
}

TEST_F(WordSearchTest, StoredSelectionsAreRestoredInBothForms)
{
    const struct Case
    {
        int taskId;
        std::u16string selections;
        int found;
    } cases[] = {
        {3, u"0,3;23,11", 2},
        {3, u"0,3;garbage;99,100", 1},
        // JONAH: 0-2 along the top, turning down at 2 to 12 (5 x 5).
        {4, u"0-2-12", 1},
        {4, u"0-2-12;20-15-18", 2},
    };
    // A straight selection is written as "first,last". An angled one lists its ends and corners
    // with dashes: "0-2-12" runs along cells 0, 1, 2 and then down through 7 to 12. An entry that
    // is no number or lies off the 36 cells is passed over, and the others still count.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.selections));
        OpenWordTask(c.taskId);
        // Stored after the task is opened, because the result is filed under it, and before the
        // screen starts, because that is when it is restored.
        StoreSelections(c.selections);
        TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
        int found = 0;
        for (const auto& w : screen.Words())
            found += w.found ? 1 : 0;
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(screen.SelectedAnswCount(), c.found);
        Leave(screen);
    }
}

TEST_F(WordSearchTest, AWordTwiceInTheDescriptionFillsBothBlanksAndAMisplacedWordRefusesTheTask)
{
    OpenWordTask(3);
    auto* model = dynamic_cast<TaskFindWords*>(task);
    ASSERT_NE(model, nullptr);
    model->wordsDescription = u"[NOAH] and [ARK], [RAIN], [DOVE], and again [NOAH].";
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    // The repeated blank adds no word to find: the grid has four words, while the description
    // below has five blanks.
    ASSERT_EQ(screen.Words().size(), 4u);
    Stroke(Path(screen, {0, 1, 2, 3}));
    Run(2.0); // the typing of the word
    ASSERT_NE(screen.Description(), nullptr);
    ASSERT_EQ(screen.Description()->Words().size(), 5u);
    EXPECT_EQ(screen.Description()->BoxesText(0), u"NOAH");
    EXPECT_EQ(screen.Description()->BoxesText(4), u"NOAH") << "the second blank of the word";
    Leave(screen);

    OpenWordTask(3);
    // Opened again, so the pointer is fetched anew before the model is changed.
    model = dynamic_cast<TaskFindWords*>(task);
    model->words[1].posCol = 1; // ARK is not spelled from the first column
    // A word that its given position does not spell could not be solved, so the task is refused at
    // the start instead of being shown.
    TaskFindWordsScript& refused = Start<TaskFindWordsScript>();
    EXPECT_FALSE(refused.IsTaskSet());
}

// The angled stroke runs along rows and columns only: a word the grid spells on a diagonal is
// given, typed into its boxes from the start, and the others are found as ever.
TEST_F(WordSearchTest, AnAngledWordOnADiagonalIsGivenAndTheTaskEndsWithTheOthers)
{
    OpenWordTask(4);
    auto* model = dynamic_cast<TaskFindWords*>(task);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->view, TaskFindWords::View::FindWordsAngled);
    model->fieldRowNum = 4;
    model->fieldColNum = 4;
    model->letters = u"LOVEAZZJMZOZBYZZ";
    model->matrix.assign(16, true);
    model->wordsDescription = u"[LOVE], [JOY] and the [LAMB]";
    model->words.resize(3);
    const std::u16string words[] = {u"LOVE", u"JOY", u"LAMB"};
    // Counted from 1. JOY starts at row 2, column 4, which is cell 7, and runs down to the left
    // through 10 to 13. LOVE fills the top row and LAMB the first column, both from cell 0.
    const int places[][2] = {{1, 1}, {2, 4}, {1, 1}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        model->words[i].word = words[i];
        model->words[i].posRow = places[i][0];
        model->words[i].posCol = places[i][1];
    }
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet()) << "a diagonal word does not refuse the task";
    ASSERT_EQ(screen.Words().size(), 3u);
    // Found before any stroke, since no angled stroke could reach it.
    EXPECT_TRUE(screen.Words()[1].found);
    ASSERT_NE(screen.Description(), nullptr);
    EXPECT_EQ(screen.Description()->BoxesText(1), u"JOY");
    EXPECT_FALSE(IsDone(screen));
    SettleColours();
    // Cell 5 belongs to no word and gives the colour to compare with.
    const engine::Color unfound = WordTiles::Color(*screen.LetterGrid().Tile(5));
    for (int cell : {7, 10, 13})
        EXPECT_NE(WordTiles::Color(*screen.LetterGrid().Tile(cell)), unfound)
            << "the given word's tile " << cell;
    Stroke(Path(screen, {0, 1, 2, 3}));
    Stroke(Path(screen, {0, 4, 8, 12}));
    // Two strokes finish a task of three words, because the given one counts already.
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    // The stored text must leave out JOY: its diagonal has no form with corners, and the next
    // start works it out again from the model.
    EXPECT_EQ(stored->selections, std::u16string(u"0-3;0-12")) << "the given word is marked anew, not stored";
    // Cleared so that the check below sees messages of the second start alone, which must restore
    // both stored strokes without dropping one.
    log.Clear();
    TaskFindWordsScript& again = Start<TaskFindWordsScript>();
    EXPECT_TRUE(log.Containing("dropped").empty());
    for (const auto& word : again.Words())
        EXPECT_TRUE(word.found) << engine::Utf::ToUtf8(word.word);
    // A word the grid spells nowhere, on a diagonal or otherwise, still refuses the task.
    model->words[1].word = u"CAT";
    model->wordsDescription = u"[LOVE], [CAT] and the [LAMB]";
    // The exception made for diagonals asks that the grid does spell the word. CAT has no C to
    // start from, so this start must fail.
    EXPECT_FALSE(Start<TaskFindWordsScript>().IsTaskSet());
}

TEST_F(WordSearchTest, AOneLetterWordKeepsNoCellsAndATapOnItsLetterFindsIt)
{
    ASSERT_NO_FATAL_FAILURE(OneLetterWord());
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet()) << "a one-letter word does not refuse the task";
    ASSERT_EQ(screen.Words().size(), 1u);
    // The direction search gives no cells for a single letter, so the code that uses a word's
    // cells must allow for an empty list.
    EXPECT_TRUE(screen.Words()[0].cells.empty());
    log.Clear();
    screen.StartTaskHintsEffect();
    Run(0.5);
    // The hint has no first cell to light here; it logs the index of the word and goes on.
    EXPECT_EQ(log.Containing("!!! ShowWordsFirstLetters ------gridWords[i].cells = null  i = 0").size(), 1u);
    // A path of one cell is a tap: the selection holds a single tile, and its text is compared
    // like that of a longer drag.
    Stroke(Path(screen, {0}));
    EXPECT_FALSE(IsDone(screen)) << "A is no word";
    Stroke(Path(screen, {1}));
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    // First and last cell are the same, and the pair is still written out in full, so it is read
    // back like the other straight selections.
    EXPECT_EQ(stored->selections, std::u16string(u"1,1"));

    // A one-letter word whose letter stands on no tile could never be found: the task refuses.
    ASSERT_NO_FATAL_FAILURE(OneLetterWord());
    dynamic_cast<TaskFindWords*>(task)->letters = u"AOB";
    TaskFindWordsScript& refused = Start<TaskFindWordsScript>();
    EXPECT_FALSE(refused.IsTaskSet());
}

TEST_F(WordSearchTest, TheHandShowsTheTileOfAOneLetterWordAndTheAutomaticTestFindsIt)
{
    ASSERT_NO_FATAL_FAILURE(OneLetterWord());
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    // The word keeps no cells, so the hand has to get its tile from the letter itself.
    PlayByHand(screen);
    EXPECT_TRUE(IsDone(screen));
}

// Task 3 in Arabic: the description and the words arrive shaped, the grid holds base letters.
TEST_F(WordSearchTest, ShapedArabicWordsAreFoundInAGridOfBaseLettersShownAlone)
{
    OpenWordTask(3);
    auto* model = dynamic_cast<TaskFindWords*>(task);
    ASSERT_NE(model, nullptr);
    // Shaping replaces Arabic letters by the forms they take when joined, so a shaped word no
    // longer equals the base letters in the grid and has to be brought back to them for
    // comparison.
    const auto shaped = [](std::u16string_view text) { return TextUtils::PreprocessText(text, "ar"); };
    // Shepherd and sheep along rows 1 and 2, peace (with lam-alef) along row 3, light down column 6.
    model->letters = u"\u0631\u0627\u0639\u064A\u0628\u0646"
                     u"\u062E\u0631\u0648\u0641\u062A\u0648"
                     u"\u0633\u0644\u0627\u0645\u062B\u0631"
                     u"\u062C\u062D\u062F\u0630\u0632\u0634"
                     u"\u0635\u0636\u0637\u0638\u063A\u0642"
                     u"\u0643\u0647\u0628\u062A\u062C\u062F";
    const std::u16string words[] = {u"\u0631\u0627\u0639\u064A", u"\u062E\u0631\u0648\u0641",
                                    u"\u0633\u0644\u0627\u0645", u"\u0646\u0648\u0631"};
    // Counted from 1: the last word starts at row 1, column 6, which is cell 5, and goes down
    // through 11 to 17.
    const int places[][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 6}};
    ASSERT_EQ(model->words.size(), 4u);
    for (std::size_t w = 0; w < 4; ++w)
    {
        model->words[w].word = shaped(words[w]);
        model->words[w].posRow = places[w][0];
        model->words[w].posCol = places[w][1];
    }
    model->wordsDescription = shaped(u"[" + words[0] + u"] \u0648[" + words[1] + u"] \u0648[" + words[2] +
                                     u"] \u0648[" + words[3] + u"].");
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet()) << "every word is spelled in the grid";
    ASSERT_EQ(screen.Words().size(), 4u);
    EXPECT_EQ(screen.Words()[0].cells, (std::vector<int>{0, 1, 2, 3}));
    // Shaping joins lam and alef into one character, while the grid gives each a cell of its own.
    // The word must come apart again to cover cells 13 and 14, or it would be one letter short.
    EXPECT_EQ(screen.Words()[2].cells, (std::vector<int>{12, 13, 14, 15})) << "lam and alef in two cells";
    // Reh, alef and yeh each stand alone in their cells.
    EXPECT_EQ(WordTiles::Text(*screen.LetterGrid().Tile(0)), u"\uFEAD");
    // These are the isolated presentation forms. Neighbours on the grid are not joined, even where
    // they spell a word.
    EXPECT_EQ(WordTiles::Text(*screen.LetterGrid().Tile(1)), u"\uFE8D");
    EXPECT_EQ(WordTiles::Text(*screen.LetterGrid().Tile(3)), u"\uFEF1");
    // The second word is drawn against its reading direction, which counts just as it does in
    // other languages.
    const std::vector<std::vector<int>> strokes = {{0, 1, 2, 3}, {9, 8, 7, 6}, {12, 13, 14, 15}, {5, 11, 17}};
    for (const std::vector<int>& cells : strokes)
        Stroke(Path(screen, cells));
    for (const auto& w : screen.Words())
        EXPECT_TRUE(w.found);
    EXPECT_TRUE(IsDone(screen));
}

// Task 5: a 7 x 7 cross of 13 dotted boxes (the middle row and column).
TEST_F(WordSearchTest, TheRevealedTextAllowsMistakesByLevelAndIsCheckedAgainOnRelease)
{
    const struct Case
    {
        int level;
        int allowed;
    } cases[] = {{0, 3}, {2, 1}, {3, 0}, {5, 0}};
    // The allowance matches 3 less the level and does not fall below 0: level 2 leaves one
    // mistake, and levels 3 and 5 leave none.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Set before the task is opened and started, so the allowance of the new screen is worked
        // out from this level.
        Settings::SetLevelOfDifficulty(c.level);
        OpenWordTask(5);
        TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
        EXPECT_EQ(screen.AllowedMistakes(), c.allowed);
        Leave(screen);
    }
    Settings::SetLevelOfDifficulty(3);
    OpenWordTask(5);
    task->SetAnswerStarsCount(3);
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    // The column, with one undotted box beside it lit too: a mistake at level 3.
    Stroke({screen.Box(3)->Position(), screen.Box(45)->Position()});
    EXPECT_EQ(screen.SelectedAnswCount(), 0) << "a part of the text is no partial answer";
    Stroke({screen.Box(22)->Position(), screen.Box(23)->Position()});
    EXPECT_FALSE(screen.IsLit(23)) << "a mistake goes dark when the finger lifts";
    EXPECT_FALSE(IsDone(screen));
    // The row lights the last dotted boxes while a mistake is lit: solved only at the release.
    Press(screen.Box(43)->Position());
    PointAt(screen.Box(42)->Position());
    driver.Step(frame);
    // Boxes 14 to 20 are the whole dotted row. With the column lit earlier all 13 are now lit, and
    // just the mistakes made on the way in still hold the solution back.
    for (int box = 14; box <= 20; ++box)
    {
        PointAt(screen.Box(box)->Position());
        driver.Step(frame);
    }
    EXPECT_FALSE(IsDone(screen)) << "two mistakes lit";
    // The order at the release matters: the mistakes go dark first and the text is checked
    // afterwards. Without that second check the task would stay unsolved with the right boxes lit.
    Release();
    // The solved text is reported after its closing zoom, so some time has to pass.
    Run(1.6);
    EXPECT_TRUE(IsDone(screen)) << "checked again when the finger lifts";
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    // Bottom row first: the column's box, then ... the middle row lit.
    EXPECT_EQ(engine::Utf::ToUtf8(*stored->selections).substr(0, 7), "...x...");
    // Seven characters a row counted from the bottom: the dotted row is third from the top, so
    // four rows lie below it and it starts at 4 x 7 = 28.
    EXPECT_EQ(engine::Utf::ToUtf8(*stored->selections).substr(28, 7), "xxxxxxx");
}

// A finger on the hints panel, which lies over the grid, lights no box; the hand's simulated
// stroke does, and once the panel is gone the child's does too.
TEST_F(WordSearchTest, WhileTheHintsPanelShowsOnlyTheHandsInputLightsTheBoxes)
{
    OpenWordTask(5);
    task->pauseOnHintsPanel = false;
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    screen.OnChangeStateOfHintsPanel(DraggingHandler::StateOfShow::Shown);
    Stroke({screen.Box(3)->Position(), screen.Box(10)->Position()});
    EXPECT_FALSE(screen.IsLit(3)) << "the child's finger is on the panel";
    InputS::SetSimulationMode(true);
    InputS::SetMousePosition({screen.Box(3)->Position().x, screen.Box(3)->Position().y});
    // One frame with the button pressed and held, then one with it lifted, make a tap. The flags
    // are set by hand and so cleared by hand, or the next frame would see a second press or
    // release.
    InputS::SetMouseButtonDown(0, true);
    InputS::SetMouseButton(0, true);
    driver.Step(frame);
    InputS::SetMouseButtonDown(0, false);
    InputS::SetMouseButton(0, false);
    InputS::SetMouseButtonUp(0, true);
    driver.Step(frame);
    InputS::SetMouseButtonUp(0, false);
    // Simulation ends before the next stroke, so that one counts as the child's.
    InputS::SetSimulationMode(false);
    EXPECT_TRUE(screen.IsLit(3)) << "the hand's stroke reaches the grid";
    screen.OnChangeStateOfHintsPanel(DraggingHandler::StateOfShow::Hidden);
    Stroke({screen.Box(10)->Position(), screen.Box(17)->Position()});
    EXPECT_TRUE(screen.IsLit(10)) << "the panel is gone";
    Leave(screen);
}

TEST_F(WordSearchTest, ALongTextScrollsFromItsMinimapWhichMirrorsTheBoxesAndFramesTheView)
{
    for (const bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "vertical" : "sideways");
        OpenWordTask(5);
        // Reshapes the model after the task is opened and before the screen is built from it.
        ASSERT_NO_FATAL_FAILURE(LongPattern(vertical));
        TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_NE(screen.Map(), nullptr);
        ASSERT_NE(screen.MapFrame(), nullptr);
        ASSERT_GT(screen.MaxScroll(), 0.0f) << "the text is longer than its view";
        EXPECT_NEAR(screen.ScrollOffset(), 0.0f, 1e-3f) << "it starts at its beginning";
        const engine::Vec3 map = screen.Map()->Position();
        const engine::Vec3 frameAtStart = screen.MapFrame()->Position();
        // The far end of the minimap: the grid slides to its end in 0.3 s, the frame with it.
        const engine::Object* lastTwin = screen.MapBox(vertical ? 39 * 5 + 2 : 80 + 39);
        ASSERT_NE(lastTwin, nullptr);
        Tap(lastTwin->Position());
        Run(0.5);
        EXPECT_NEAR(screen.ScrollOffset(), screen.MaxScroll(), 1.0f);
        const engine::Vec3 frameAtEnd = screen.MapFrame()->Position();
        // Positions grow upwards, so moving on through an upright text lowers the frame, while a
        // sideways one moves it right.
        if (vertical)
            EXPECT_LT(frameAtEnd.y, frameAtStart.y);
        else
            EXPECT_GT(frameAtEnd.x, frameAtStart.x);
        // The middle of the minimap shows the middle of the text.
        Tap(map);
        Run(0.5);
        // The tolerance is a twentieth of the way, since the tapped centre of the map need not
        // fall exactly on the middle of the scroll range.
        EXPECT_NEAR(screen.ScrollOffset(), screen.MaxScroll() / 2.0f, screen.MaxScroll() * 0.05f);
        // The box checked is a dotted one near the middle of the text, where a tap passed on to
        // the boxes would land.
        EXPECT_FALSE(screen.IsLit(vertical ? 20 * 5 + 2 : 80 + 20))
            << "a touch on the minimap paints nothing";
        // A box painted in view lights its twin in the minimap.
        int shown = -1;
        // Looks for the first dotted box that can be touched: those scrolled out of view are not
        // active, so a fixed number would depend on the scroll position.
        for (int box = 0; box < 200 && shown < 0; ++box)
            if (screen.IsDotted(box) && screen.Box(box)->ActiveInHierarchy()) shown = box;
        ASSERT_GE(shown, 0);
        Press(screen.Box(shown)->Position());
        EXPECT_TRUE(screen.IsLit(shown));
        Release();
        EXPECT_EQ(WordTiles::Color(*screen.MapBox(shown)), WordTiles::Color(*screen.Box(shown)));
        Leave(screen);
    }
}

// A minimap beside a short grid stands with it in the middle of the area, its top level with the
// grid's; above a short grid it stands right over it: neither is left in a corner of the area.
TEST_F(WordSearchTest, TheMinimapAndAShortGridStandTogetherInTheMiddle)
{
    for (const bool vertical : {true, false})
    {
        SCOPED_TRACE(vertical ? "beside" : "above");
        OpenWordTask(5);
        auto* model = dynamic_cast<TaskFindWords*>(task);
        ASSERT_NE(model, nullptr);
        model->verticalScrolling = vertical;
        model->fieldRowNum = 3;
        model->fieldColNum = 6;
        // A grid of 3 x 6 with every second box dotted is short enough to fit, so the layout is
        // tested without scrolling.
        model->matrix.assign(18, false);
        for (int k = 0; k < 18; k += 2)
            model->matrix[static_cast<std::size_t>(k)] = true;
        TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_NE(screen.Map(), nullptr);
        ASSERT_EQ(screen.MaxScroll(), 0.0f) << "the grid shows whole";
        // The minimap's parent is the area in which the pair has to stand centred.
        const engine::Object& work = *screen.Map()->Parent();
        const engine::Vec2 area = TaskUtils::AreaSize(work);
        const engine::Vec2 gridAt{screen.Grid()->Position()};
        // The centres of the boxes under `holder` whose names start with `prefix`.
        const auto bounds = [](const engine::Object& holder, std::string_view prefix)
        {
            // The extremes start far out on the wrong side, so the first matching box replaces
            // both.
            engine::Vec2 low{1e9f}, high{-1e9f};
            for (const auto& child : holder.Children())
            {
                if (!child->Name().starts_with(prefix)) continue;
                const engine::Vec2 at{child->Position()};
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
            return std::pair{low, high};
        };
        const auto [mapLow, mapHigh] = bounds(*screen.Map(), "mapLetter_");
        const auto [gridLow, gridHigh] = bounds(*screen.Grid(), "gridLetter_");
        // Six columns have five steps between the first and the last centre, so a fifth of that
        // distance is one cell with its gap.
        const float cell = (gridHigh.x - gridLow.x) / 5.0f;
        const float mapCell = (mapHigh.x - mapLow.x) / 5.0f;
        const float p = PelluviaController::padding;
        if (vertical)
        {
            // Both margins are taken from the outermost box centres to the area's edges. Half a
            // cell is subtracted below, because the boxes reach that far beyond their centres and
            // the two grids differ in cell size.
            const float left = mapLow.x - (work.Position().x - area.x / 2.0f);
            const float right = work.Position().x + area.x / 2.0f - gridHigh.x;
            EXPECT_NEAR(left - mapCell / 2.0f, right - cell / 2.0f, 4.0f) << "the pair stands in the middle";
            EXPECT_NEAR(mapHigh.y + mapCell / 2.0f, gridHigh.y + cell / 2.0f, 2.0f) << "level tops";
            // The gap between the facing edges is kept to three paddings, so a pair pushed out to
            // opposite sides, whose margins would also match, fails here.
            EXPECT_LE(gridLow.x - cell / 2.0f - (mapHigh.x + mapCell / 2.0f), 3.0f * p) << "side by side";
        }
        else
        {
            EXPECT_NEAR((mapLow.x + mapHigh.x) / 2.0f, gridAt.x, 1.0f);
            EXPECT_LE(mapLow.y - mapCell / 2.0f - (gridHigh.y + cell / 2.0f), 3.0f * p)
                << "the minimap stands right over the grid";
        }
        Leave(screen);
    }
}

TEST_F(WordSearchTest, AQuickSwipeLightsEveryBoxOnItsLineAndTheSolvedTextZoomsOutWhole)
{
    Settings::SetLevelOfDifficulty(3);
    OpenWordTask(5);
    ASSERT_NO_FATAL_FAILURE(LongPattern(false));
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    // Five boxes apart in one frame.
    Press(screen.Box(80)->Position());
    PointAt(screen.Box(85)->Position());
    // The finger passes boxes 81 to 84 between two frames, so they are lit by following the line
    // from its last place to the new one.
    driver.Step(frame);
    for (int box = 80; box <= 85; ++box)
        EXPECT_TRUE(screen.IsLit(box)) << box;
    EXPECT_FALSE(screen.IsLit(60)) << "the row above stays dark";
    Release();
    // The rest of the row, scrolled into view piece by piece from the minimap.
    for (int box = 86; box < 120; ++box)
    {
        // A tap on the twin scrolls its box into view, and the wait of 0.4 s outlasts the slide of
        // 0.3 s. Tapped sooner, the box would still be moving away from the point taken.
        Tap(screen.MapBox(box)->Position());
        Run(0.4);
        Tap(screen.Box(box)->Position());
    }
    EXPECT_FALSE(IsDone(screen)) << "reported once the zoom has ended";
    // A stroke over the solved grid lights nothing: an undotted box in the middle of the view.
    int middle = 40;
    // Row 1 holds no dotted box. The one nearest the window's middle is taken, as it is sure to be
    // in view after the scrolling.
    for (int box = 40; box < 80; ++box)
        if (std::abs(screen.Box(box)->Position().x) < std::abs(screen.Box(middle)->Position().x))
            middle = box;
    Press(screen.Box(middle)->Position());
    EXPECT_FALSE(screen.IsLit(middle));
    Release();
    Run(1.5);
    EXPECT_TRUE(IsDone(screen));
    // The fade takes 2 s, the zoom 1 s.
    Run(0.7);
    EXPECT_LT(screen.Map()->LocalScale().x, 0.01f) << "the minimap is gone";
    EXPECT_FALSE(screen.IsLit(60));
    EXPECT_LT(WordTiles::Color(*screen.Box(60)).a, 0.05f) << "the undotted boxes faded away";
    EXPECT_FALSE(screen.Box(60)->ActiveSelf()) << "and went";
    EXPECT_TRUE(screen.Box(80)->ActiveSelf());
    // The full width of 40 columns, each a box and a gap of 5, at the scale that the zoom has
    // reached.
    const float width = 40.0f * (TaskRevealTextScript::boxSide + 5.0f) * screen.Grid()->LocalScale().x;
    EXPECT_LE(width, PelluviaController::ScreenWidth) << "the whole text stands on the screen";
    // The grid must have shrunk from its playing scale; a text that already fitted would pass the
    // width check without a zoom.
    EXPECT_LT(screen.Grid()->LocalScale().x, screen.GridScale());
    Leave(screen);
}

TEST_F(WordSearchTest, TheLetterBubbleFollowsTheFarEndOfTheSelectionAndHidesOnRelease)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    EXPECT_FALSE(LetterZoom::IsActive());
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const auto bubbleOver = [&](int cell)
    {
        SCOPED_TRACE("over cell " + std::to_string(cell));
        // The letter is looked up by cell number in the grid's letters, so the check holds for any
        // cell of the sample task.
        ASSERT_TRUE(LetterZoom::IsActive());
        EXPECT_EQ(LetterZoom::text(), std::u16string(1, grid.Letters()[static_cast<std::size_t>(cell)]));
        const engine::Vec3 tile = grid.Tile(cell)->Position();
        EXPECT_NEAR(LetterZoom::Position().x, tile.x, 1e-3f);
        // The bubble's lower edge is compared with the tile's centre, so this asks that it stands
        // higher and not that the whole tile is free.
        EXPECT_GT(LetterZoom::Position().y - LetterZoom::size().y / 2.0f, tile.y) << "above the tile";
        EXPECT_LT(LetterZoom::Position().z, tile.z) << "in front of the letters";
    };
    // The bottom row has room above it inside the grid's box.
    const int row = (grid.Rows() - 1) * grid.Cols();
    Press(grid.CellPosition(row));
    bubbleOver(row);
    PointAt(grid.CellPosition(row + 2));
    // PointAt just moves the pointer; the screen takes notice in the next frame, so one is stepped
    // before each check.
    driver.Step(frame);
    bubbleOver(row + 2);
    // Back towards the start: the line shortens and the bubble goes with its end.
    PointAt(grid.CellPosition(row + 1));
    driver.Step(frame);
    bubbleOver(row + 1);
    Release();
    EXPECT_FALSE(LetterZoom::IsActive());
}

// Over the top row the bubble rose above the grid onto the title: it stands beside the tile,
// towards the grid's middle, its top no higher than the grid's box.
TEST_F(WordSearchTest, OverTheTopRowTheLetterBubbleStandsBesideTheTileUnderTheTitle)
{
    OpenWordTask(3);
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    // The lower edge of the title's area: its centre less half its height.
    const float titleBottom = header->Position().y - TaskUtils::AreaSize(*header).y / 2.0f;
    // Both corners are needed, because the bubble must go right from the first and left from the
    // last.
    for (int cell : {0, grid.Cols() - 1})
    {
        SCOPED_TRACE("over cell " + std::to_string(cell));
        Press(grid.CellPosition(cell));
        ASSERT_TRUE(LetterZoom::IsActive());
        const engine::Vec3 tile = grid.Tile(cell)->Position();
        const engine::Vec3 bubble = LetterZoom::Position();
        const engine::Vec2 size = LetterZoom::size();
        EXPECT_LE(bubble.y + size.y / 2.0f, titleBottom) << "the title stays in sight";
        // The centres are at least half a tile and half a bubble apart, so the two do not overlap
        // sideways.
        EXPECT_GE(std::abs(bubble.x - tile.x), grid.CellSize() / 2.0f + size.x / 2.0f - 1e-3f)
            << "the tile under the finger stays in sight";
        EXPECT_LT(std::abs(bubble.x - grid.GridObject()->Position().x),
                  std::abs(tile.x - grid.GridObject()->Position().x))
            << "on the side of the grid's middle";
        Release();
    }
}

// On the default areas the description under the grid shows whole, without scrolling: a short
// one at its largest size, in a wide window as in a tall one, a long one as large as it can be
// while the grid keeps its cells large, and never smaller than its lines at their least size.
TEST_F(WordSearchTest, OnTheDefaultAreasTheDescriptionReadsLargeAndWhole)
{
    const char16_t* shortText = u"[NOAH] built the [ARK].";
    const char16_t* longText = u"[NOAH] built the [ARK]. The [RAIN] fell for forty days and forty nights on "
                               u"the land, and a [DOVE] came back with a leaf. Then God set a rainbow in "
                               u"the clouds as a sign of his promise to every living creature.";
    struct Case
    {
        float width;
        float height;
        const char16_t* text;
        bool largest;
    };
    for (const Case& c : {Case{1280.0f, 720.0f, shortText, true}, Case{720.0f, 1280.0f, shortText, true},
                          Case{1280.0f, 720.0f, longText, false}, Case{720.0f, 1280.0f, longText, false}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + "x" +
                     std::to_string(static_cast<int>(c.height)) + " " + engine::Utf::ToUtf8(c.text));
        // The window is resized before the task is opened, because the default areas and the
        // screen built on them depend on its shape. The aspect is the short side over the long
        // one, 720 / 1280 = 0.5625 for both windows.
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::safeAspect = std::min(c.width, c.height) / std::max(c.width, c.height);
        OpenWordTask(3);
        task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
        dynamic_cast<TaskFindWords*>(task)->wordsDescription = c.text;
        TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
        const TextWithMissingWords* description = screen.Description();
        ASSERT_NE(description, nullptr);
        ASSERT_NE(description->TextMesh(), nullptr);
        const float p = PelluviaController::padding;
        EXPECT_LE(description->TextMesh()->PreferredHeight() + p,
                  description->WindowTop() - description->WindowBottom() + 0.5f)
            << "the whole text shows in its window";
        // Measures the text at scale 1, the least size, at the width it can really use: the area
        // less 8 % of the window, or 102.4 units of 1280. The result is the height the description
        // may not fall below.
        const float least = TextWithMissingWords::TextHeight(
            driver.world.CreateObject("scratch"), c.text,
            description->AreaSize().x - PelluviaController::ScreenWidth * 8.0f / 100.0f, 1.0f);
        ASSERT_GT(least, 0.0f);
        EXPECT_GE(description->AreaSize().y, least + TaskFindWordsScript::descriptionMargin * p - 1.0f);
        if (c.largest)
        {
            EXPECT_FLOAT_EQ(description->Scale(), TextWithMissingWords::maxScale);
        }
        // The grid's cells stay as large as its width allows, or as the most of the room does.
        const engine::Vec2 work = TaskUtils::AreaSize(*screen.WorkArea());
        // The grid and the description share this height, so what one gains the other loses.
        const float joint = work.y + description->AreaSize().y;
        const FindWordsLetterGrid& grid = screen.LetterGrid();
        // Checked when the text at its least size stays under its greatest share. A longer text
        // has the first claim on the room, and no cell size is promised then.
        if (least + TaskFindWordsScript::descriptionMargin * p <
            TaskFindWordsScript::descriptionShareMax * joint)
        {
            // A cell is limited by the width over the columns or by the grid's sure share of the
            // height over the rows, whichever is smaller; 5 % and half a unit are left for margins
            // and rounding.
            EXPECT_GE(grid.CellSize(), 0.95f * std::min(work.x / static_cast<float>(grid.Cols()),
                                                        (1.0f - TaskFindWordsScript::descriptionShareMax) *
                                                            joint / static_cast<float>(grid.Rows())) -
                                           0.5f)
                << "the grid keeps most of the room";
        }
        Leave(screen);
    }
}

// Under the grid of the default areas the description's lines keep a reading measure on a wide
// window, in its middle, and take the area less its padding on a tall one.
TEST_F(WordSearchTest, OnAWideWindowTheDescriptionKeepsAReadingMeasure)
{
    const struct Case
    {
        float width, height;
        // The width expected within half a unit either way: a share of the window when it is wide,
        // and all but the 8 % of padding when it is tall, 720 x 0.92 = 662.4.
        float most;
    } cases[] = {{1280.0f, 720.0f, TaskFindWordsScript::descriptionMeasure * 1280.0f},
                 {720.0f, 1280.0f, 720.0f * 0.92f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)));
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::safeAspect = std::min(c.width, c.height) / std::max(c.width, c.height);
        OpenWordTask(3);
        task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
        dynamic_cast<TaskFindWords*>(task)->wordsDescription =
            u"[NOAH] built the [ARK] and the [RAIN] fell for forty days on the land. {Genesis 7:12}";
        TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
        const TextWithMissingWords* description = screen.Description();
        ASSERT_NE(description, nullptr);
        const IPelText* mesh = description->TextMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->TextContainerSize().x, c.most + 0.5f);
        EXPECT_GE(mesh->TextContainerSize().x, c.most - 0.5f);
        // The window's middle is at x = 0.
        EXPECT_NEAR(mesh->Object().Position().x, 0.0f, 0.5f) << "in the window's middle";
        Leave(screen);
    }
}

TEST_F(WordSearchTest, AFoundWordIsTypedIntoItsBoxesLetterByLetterAndCountsAtOnce)
{
    OpenWordTask(3);
    auto* model = dynamic_cast<TaskFindWords*>(task);
    ASSERT_NE(model, nullptr);
    // With neither first letters nor words shown, the blank starts as four dashes and each typed
    // letter can be seen to arrive.
    model->showFirstLetter = false;
    model->showWords = false;
    model->wordsDescription = u"[NOAH] and [ARK], [RAIN], [DOVE].";
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    const float step = TextWithMissingWords::typeStepSeconds;
    Stroke(Path(screen, {0, 1, 2, 3}));
    EXPECT_TRUE(screen.IsTyping());
    EXPECT_TRUE(screen.isAnswerAnimationPlaying);
    // Counting when the typing starts means that leaving the screen halfway through the animation
    // would not lose the word.
    EXPECT_EQ(screen.SelectedAnswCount(), 1) << "the answer counts when the typing starts";
    ASSERT_NE(screen.Description(), nullptr);
    EXPECT_EQ(screen.Description()->BoxesText(0), u"----");
    // After the first pause and one letter step: N and O are in.
    Run(step + 2.0f * step + step / 2.0f);
    EXPECT_EQ(screen.Description()->BoxesText(0), u"NO--");
    // The last two letters (2 steps each) and the closing pause; each wait ends on a frame.
    Run(7.5f * step);
    EXPECT_FALSE(screen.IsTyping());
    EXPECT_FALSE(screen.isAnswerAnimationPlaying);
    EXPECT_EQ(screen.Description()->BoxesText(0), u"NOAH");
    EXPECT_TRUE(screen.Description()->IsTyped(0));
    // A restored word stands typed in at once.
    Leave(screen);
    OpenWordTask(3);
    model = dynamic_cast<TaskFindWords*>(task);
    model->showFirstLetter = false;
    model->showWords = false;
    model->wordsDescription = u"[NOAH] and [ARK], [RAIN], [DOVE].";
    StoreSelections(u"0,3");
    // No stroke happened on this screen, so no typing may run: the word comes from the stored pair
    // "0,3".
    TaskFindWordsScript& restored = Start<TaskFindWordsScript>();
    EXPECT_FALSE(restored.IsTyping());
    ASSERT_NE(restored.Description(), nullptr);
    EXPECT_EQ(restored.Description()->BoxesText(0), u"NOAH");
    EXPECT_TRUE(restored.Description()->IsTyped(0));
    EXPECT_FALSE(restored.Description()->IsTyped(1));
}

// A description far taller than its window: the word found at its end is scrolled into view
// while it is typed, and once typed, with no missing word left in view, the first missing word
// is brought back.
TEST_F(WordSearchTest, TheDescriptionFollowsTheWordBeingTypedAndThenTheFirstWordStillMissing)
{
    OpenWordTask(3);
    auto* model = dynamic_cast<TaskFindWords*>(task);
    ASSERT_NE(model, nullptr);
    std::u16string text = u"[NOAH] built the [ARK]. The [RAIN] fell. ";
    // Thirty filler sentences push the last blank far below the window, so the first and the last
    // word can't be in view together.
    for (int i = 0; i < 30; ++i)
        text += u"The waters rose over the hills and the ark floated on. ";
    model->wordsDescription = text + u"Then a [DOVE] came back.";
    TaskFindWordsScript& screen = Start<TaskFindWordsScript>();
    TextWithMissingWords* description = screen.Description();
    ASSERT_NE(description, nullptr);
    ASSERT_NE(description->Scroller(), nullptr);
    const engine::Object* noah = description->WordHolder(0);
    const engine::Object* dove = description->WordHolder(3);
    ASSERT_TRUE(noah && dove);
    // A word counts as in view when its holder's centre lies between the window's edges.
    const auto inView = [&](const engine::Object* holder)
    {
        return holder->Position().y > description->WindowBottom() &&
               holder->Position().y < description->WindowTop();
    };
    ASSERT_TRUE(inView(noah));
    ASSERT_FALSE(inView(dove));
    Stroke(Path(screen, {35, 34, 33, 32}));
    // One second in, the four letters are still being typed and the text has to be at its end;
    // after two more the typing is over and it has to be back.
    Run(1.0);
    EXPECT_TRUE(screen.IsTyping());
    EXPECT_TRUE(inView(dove)) << "the word being typed";
    EXPECT_FALSE(inView(noah));
    Run(2.0);
    EXPECT_FALSE(screen.IsTyping());
    EXPECT_TRUE(description->IsTyped(3));
    // DOVE was found first, so NOAH, the first blank, is still missing and is the one to return
    // to.
    EXPECT_TRUE(inView(noah)) << "the first word still missing";
}

// Task 5 leaves its area colours unset.
TEST_F(WordSearchTest, UnsetColoursGiveDarkBoxesLitOrangeAndAMistakeFadesBackAfterAMoment)
{
    Settings::SetLevelOfDifficulty(3);
    OpenWordTask(5);
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Color dark = ColorUtils::HexToColor("#303030");
    const engine::Color orange = ColorUtils::HexToColor("#FF4500");
    // Adds up the differences of the three channels, so the limit covers all of them together.
    const auto near = [](const engine::Color& a, const engine::Color& b)
    { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f; };
    EXPECT_TRUE(near(WordTiles::Color(*screen.Box(0)), dark));
    ASSERT_NE(screen.Dot(3), nullptr);
    EXPECT_TRUE(near(screen.Dot(3)->DotColor(), orange)) << "the dots take the lit colour";
    Press(screen.Box(0)->Position());
    // Lighting takes effect in the frame of the press, in the box and in its twin, with no tween
    // to wait for.
    EXPECT_TRUE(near(WordTiles::Color(*screen.Box(0)), orange));
    EXPECT_TRUE(near(WordTiles::Color(*screen.MapBox(0)), orange));
    Release();
    // The state and the colour part here: the box no longer counts as lit from the release on,
    // while its colour stays for a moment.
    EXPECT_FALSE(screen.IsLit(0)) << "a mistake goes dark when the finger lifts";
    Run(0.6);
    EXPECT_TRUE(near(WordTiles::Color(*screen.Box(0)), orange)) << "it lingers lit for 0.8 s";
    // 2.1 s after the release, past the 0.8 s of lingering and the second of fading.
    Run(1.5);
    EXPECT_TRUE(near(WordTiles::Color(*screen.Box(0)), dark)) << "then fades within a second";
    EXPECT_TRUE(near(WordTiles::Color(*screen.MapBox(0)), dark));
}

// Task 5: a 7 x 7 cross of 13 dotted boxes (row 2 from the top and the middle column).
TEST_F(WordSearchTest, TheHandWalksOneGroupOfDottedBoxesDepthFirstFromTheBottomRow)
{
    OpenWordTask(5);
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const std::vector<int> path = screen.HandPath();
    ASSERT_GE(path.size(), 9u);
    // From the bottom of the column up to the row, left to the edge and back.
    EXPECT_EQ(std::vector<int>(path.begin(), path.begin() + 9),
              (std::vector<int>{45, 38, 31, 24, 17, 16, 15, 14, 15}));
    // Dotted boxes can appear more than once, as the walk comes back the way it went; the set
    // compares just which boxes are visited.
    std::set<int> covered(path.begin(), path.end());
    for (int box = 0; box < 49; ++box)
        EXPECT_EQ(covered.count(box) == 1, screen.IsDotted(box)) << box;
    for (std::size_t k = 1; k < path.size(); ++k)
    {
        // Box / 7 is the row and box % 7 the column. The larger of the two differences must be at
        // most 1, so the hand never jumps: after the left end, 14, it returns over 15 instead of
        // leaping to 18.
        const int a = path[k - 1], b = path[k];
        EXPECT_LE(std::max(std::abs(a / 7 - b / 7), std::abs(a % 7 - b % 7)), 1) << "one step at a time";
    }
    // A lit box leaves the path.
    Tap(screen.Box(45)->Position());
    // With 45 lit, the lowest dotted box still dark is the one above it, 38.
    EXPECT_EQ(screen.HandPath().front(), 38);
}

TEST_F(WordSearchTest, ARevealedTextWithoutATitleAreaIsNotBuilt)
{
    OpenWordTask(5);
    task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
    // The default areas are filled in and one is taken out, so the refusal has a single cause; the
    // check below makes sure that others remain.
    std::erase_if(task->areas, [](const Task::Area& area) { return area.name == "bubble"; });
    ASSERT_FALSE(task->areas.empty());
    log.Clear();
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(log.Mentions("Missing title/work areas"));
}

TEST(HiddenBoxDotTest, ADotShowsFullyAtFirstAndThenBlinksByItsAnimation)
{
    using Type = HiddenBoxDot::AnimationType;
    const engine::Vec2 size{80.0f, 80.0f};
    // The first 2 s every dot shows fully, whatever its animation.
    for (const Type type : {Type::Static, Type::Wave, Type::Random, Type::Snake})
        EXPECT_FLOAT_EQ(HiddenBoxDot::DotAlpha(type, 1.9f, 7.3, {160.0f, 80.0f}, size, 2, 0.0f, 0.02f), 1.0f);
    EXPECT_FLOAT_EQ(HiddenBoxDot::DotAlpha(Type::Static, 9.0f, 7.3, {0.0f, 0.0f}, size, 0, 0.3f, 0.02f),
                    1.0f);
    // The wave: sin(2 t + (x / w + y / h) x 0.5), clamped.
    const struct
    {
        double t;
        engine::Vec2 at;
        float alpha;
    } waves[] = {{0.25, {0.0f, 0.0f}, std::sin(0.5f)},
                 {0.25, {80.0f, 80.0f}, std::sin(1.5f)},
                 {2.0, {0.0f, 0.0f}, 0.0f}}; // sin(4) is below 0
    for (const auto& w : waves)
        EXPECT_NEAR(HiddenBoxDot::DotAlpha(Type::Wave, 3.0f, w.t, w.at, size, 0, 0.0f, 0.02f), w.alpha,
                    1e-4f);
    // The noise stays within 0..1 and changes along the grid.
    float low = 1.0f, high = 0.0f;
    // The noise has no fixed values to compare, so 200 samples over time and seven columns are
    // judged by their range alone.
    for (int k = 0; k < 200; ++k)
    {
        const float a = HiddenBoxDot::DotAlpha(
            Type::Random, 3.0f, 0.1 * k, {80.0f * static_cast<float>(k % 7), 0.0f}, size, 0, 0.0f, 0.02f);
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, high);
    // The snake: column 7 is lit while floor(t mod 5) is 2, eased by dt x (target - alpha) x 8.
    EXPECT_NEAR(HiddenBoxDot::DotAlpha(Type::Snake, 3.0f, 12.5, {}, size, 7, 0.5f, 0.05f),
                0.5f + 0.05f * 0.5f * 8.0f, 1e-5f);
    EXPECT_NEAR(HiddenBoxDot::DotAlpha(Type::Snake, 3.0f, 13.5, {}, size, 7, 0.5f, 0.05f),
                0.5f - 0.05f * 0.5f * 8.0f, 1e-5f);
}

// Task 5: a 7 x 7 cross of 13 dotted boxes.
TEST_F(WordSearchTest, RandomDotsFollowTheLevelAndAnimatedDotsBlinkWhiteAfterTheirStart)
{
    using Type = HiddenBoxDot::AnimationType;
    const struct
    {
        int level;
        Type shown;
    } levels[] = {{0, Type::Static}, {1, Type::Wave}, {2, Type::Snake}, {3, Type::Random}, {4, Type::Random}};
    for (const auto& c : levels)
    {
        SCOPED_TRACE(c.level);
        Settings::SetLevelOfDifficulty(c.level);
        OpenWordTask(5);
        // Random in the model stands for a choice by level, which the screen makes when it starts;
        // at levels 3 and 4 it stays Random.
        dynamic_cast<TaskFindWords*>(task)->animation = Type::Random;
        TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
        EXPECT_EQ(screen.DotAnimation(), c.shown);
        ASSERT_NE(screen.Dot(3), nullptr);
        EXPECT_EQ(screen.Dot(3)->Animation(), c.shown);
        Leave(screen);
    }
    Settings::SetLevelOfDifficulty(0);
    OpenWordTask(5);
    // An animation named outright is not replaced by the level: at level 0 Random became Static
    // above, while the wave still blinks here.
    dynamic_cast<TaskFindWords*>(task)->animation = Type::Wave;
    TaskRevealTextScript& screen = Start<TaskRevealTextScript>();
    // Only the boxes of the text carry a visible dot, half the box's size.
    ASSERT_TRUE(screen.IsDotted(3));
    ASSERT_FALSE(screen.IsDotted(0));
    const engine::Object* dot = screen.Dot(3)->Mark();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Name(), "mark");
    EXPECT_TRUE(dot->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(dot->LocalScale().x, HiddenBoxDot::DotScale);
    EXPECT_FALSE(screen.Dot(0)->Mark()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(screen.Dot(3)->DotColor().a, 1.0f);
    // After 2 s the wave makes the dots blink, each in white.
    float low = 1.0f, high = 0.0f;
    // Passes the first 2 s, in which the dots are fully visible and keep the lit colour.
    Run(2.1);
    for (int k = 0; k < 40; ++k)
    {
        // Forty steps of 0.05 s sample 2 s of the wave, 4 radians of its sine, so a dark and a
        // bright moment both fall among them.
        driver.Step(0.05);
        const engine::Color color = screen.Dot(3)->DotColor();
        EXPECT_EQ((engine::Vec3{color.r, color.g, color.b}), engine::Vec3(1.0f));
        // Ringed in the lit colour, which fades with it, so the white reads on a light box.
        const engine::Color ring = screen.Dot(3)->RimColor();
        EXPECT_NEAR(ring.r, 1.0f, 0.01f);
        EXPECT_NEAR(ring.g, 0x45 / 255.0f, 0.01f);
        // The ring shares the dot's alpha, so the two vanish together and no empty ring stays
        // behind.
        EXPECT_FLOAT_EQ(ring.a, color.a);
        low = std::min(low, color.a);
        high = std::max(high, color.a);
    }
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
    // The hints effect shows every dot fully again for 2 s.
    screen.StartTaskHintsEffect(0.0f);
    EXPECT_FLOAT_EQ(screen.Dot(3)->Time(), 0.0f);
    for (int k = 0; k < 20; ++k)
    {
        driver.Step(0.05);
        EXPECT_FLOAT_EQ(screen.Dot(3)->DotColor().a, 1.0f);
    }
    Leave(screen);
}

} // namespace
} // namespace pelluvia::test
