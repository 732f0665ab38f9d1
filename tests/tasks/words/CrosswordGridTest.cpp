#include "tasks/words/CrosswordGrid.h"

#include "app/TextUtils.h"
#include "content/tasks/TaskCrossword.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

struct W
{
    std::u16string word;
    float col;
    float row;
    int number = 0;
    bool shown = false;
};

std::shared_ptr<TaskCrossword> Model(const std::vector<W>& across, const std::vector<W>& down)
{
    auto model = std::make_shared<TaskCrossword>();
    int id = 1;
    for (int pass = 0; pass < 2; ++pass)
        for (const W& w : pass == 0 ? across : down)
        {
            CwData data;
            data.id = id++;
            data.word = w.word;
            data.iCol = w.col;
            data.iRow = w.row;
            data.number = w.number;
            data.shown = w.shown;
            (pass == 0 ? model->hcwData : model->vcwData).push_back(data);
        }
    return model;
}

// ARK across from (1, 1), RAIN down from (2, 1) through its R, FISH across on row 3 through the
// I, SEA down from the S: the cells of a small crossword.
std::shared_ptr<TaskCrossword> Sample()
{
    return Model({{u"ARK", 1, 1, 1}, {u"FISH", 1, 3, 3}}, {{u"RAIN", 2, 1, 2}, {u"SEA", 3, 3, 4}});
}

TEST(CrosswordGridTest, TheGridIsSpannedByTheWordsOrRefused)
{
    const struct Case
    {
        const char* what;
        std::shared_ptr<TaskCrossword> model;
        bool built;
        int rows;
        int cols;
    } cases[] = {
        {"the sample", Sample(), true, 5, 4},
        {"no down words: one row", Model({{u"DOVE", 1, 1}}, {}), true, 1, 4},
        {"columns truncated toward zero", Model({{u"AB", 1.9f, 1}}, {}), true, 1, 2},
        {"an across word below the down words' rows", Model({{u"AB", 1, 1}, {u"CD", 1, 3}}, {{u"AX", 1, 1}}),
         false, 0, 0},
        {"a down word right of the across words' columns",
         Model({{u"AB", 1, 1}}, {{u"BC", 2, 1}, {u"DE", 4, 1}}), false, 0, 0},
        {"a word at column 0 (counted from 1)", Model({{u"ARK", 0, 1}}, {}), false, 0, 0},
        {"two words disagree on a shared letter", Model({{u"ARK", 1, 1}}, {{u"SEA", 2, 1}}), false, 0, 0},
        {"two across words on one cell", Model({{u"ARK", 1, 1}, {u"KIT", 3, 1}}, {}), false, 0, 0},
        {"a column far beyond any lesson", Model({{u"AB", 2e9f, 1}}, {}), false, 0, 0},
        {"a grid of 101 rows", Model({{u"A", 1, 1}}, {{u"AB", 1, 100}}), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CrosswordGrid grid;
        std::string error;
        EXPECT_EQ(grid.Build(*c.model, error), c.built);
        EXPECT_EQ(error.empty(), c.built) << error;
        EXPECT_EQ(grid.Rows(), c.rows);
        EXPECT_EQ(grid.Cols(), c.cols);
        if (!c.built)
        {
            EXPECT_TRUE(grid.Cells().empty()) << "nothing is written past the grid";
        }
    }
}

TEST(CrosswordGridTest, CrossingCellsKnowBothWordsAndTheNumbersFollowTheLabels)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Sample(), error));
    // Word indexes: ARK 0, FISH 1, RAIN 2, SEA 3.
    const CrosswordGrid::Cell& r = grid.At(1);
    EXPECT_EQ(r.letter, u'R');
    EXPECT_EQ(r.word, 0);
    EXPECT_EQ(r.place, 1);
    EXPECT_EQ(r.word2, 2);
    EXPECT_EQ(r.place2, 0);
    const CrosswordGrid::Cell& s = grid.At(2 * 4 + 2);
    EXPECT_EQ(s.word, 1);
    EXPECT_EQ(s.word2, 3);
    EXPECT_EQ(grid.At(3).word, -1) << "a cell no word crosses";
    std::vector<int> numbers;
    for (const CrosswordGrid::Number& n : grid.Numbers())
        numbers.push_back(n.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CrosswordGridTest, ATapSelectsTheWordTheRulesGive)
{
    const struct Case
    {
        const char* what;
        std::vector<int> solved;
        int cell;
        int selected;
        bool sameTap;
        int word;
    } cases[] = {
        {"the first letter of an across word", {}, 0, -1, false, 0},
        {"the first letter of the down word only", {}, 1, -1, false, 2},
        {"a crossing inside both words: the across one", {}, 2 * 4 + 1, -1, false, 1},
        {"the across word is solved: the down one", {1}, 2 * 4 + 1, -1, false, 2},
        {"the same tap again switches to the other word", {}, 2 * 4 + 1, 1, true, 2},
        {"a letter of one word only", {}, 4 * 4 + 2, -1, false, 3},
        {"an empty cell", {}, 3, -1, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CrosswordGrid grid;
        std::string error;
        ASSERT_TRUE(grid.Build(*Sample(), error));
        for (int w : c.solved)
            grid.SetWordCompleted(w);
        EXPECT_EQ(grid.WordForTap(c.cell, c.selected, c.sameTap), c.word);
    }
    // AB across and AC down both begin in cell 0: the across word first, the down one once the
    // across one is solved.
    CrosswordGrid both;
    std::string error;
    ASSERT_TRUE(both.Build(*Model({{u"AB", 1, 1}}, {{u"AC", 1, 1}}), error)) << error;
    EXPECT_EQ(both.WordForTap(0, -1, false), 0);
    both.SetWordCompleted(0);
    EXPECT_EQ(both.WordForTap(0, -1, false), 1);
}

TEST(CrosswordGridTest, EachKeyIsJudgedAtOnceAndPaysAsItShould)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Sample(), error));
    // ARK: a wrong letter stays and the cursor moves on.
    CrosswordGrid::Typed t = grid.Type(0, 0, u'X');
    EXPECT_TRUE(t.wrong);
    EXPECT_EQ(t.place, 1);
    EXPECT_EQ(grid.Entered(0), u"X  ");
    t = grid.Type(0, 1, u'R');
    EXPECT_TRUE(t.right);
    EXPECT_EQ(t.letterDiamonds, 1);
    // Backspace walks back to the wrong letter, skipping right ones, and clears it.
    t = grid.Type(0, 2, u'\b');
    EXPECT_EQ(t.place, 0);
    EXPECT_TRUE(t.erased);
    EXPECT_EQ(grid.Entered(0), u" R ");
    EXPECT_EQ(grid.Type(0, 0, u'A').letterDiamonds, 1);
    // The last letter earns no letter diamond, the word five.
    t = grid.Type(0, 2, u'K');
    EXPECT_EQ(t.letterDiamonds, 0);
    EXPECT_EQ(t.wordDiamonds, 5);
    EXPECT_EQ(t.completed, std::vector<int>{0});
    EXPECT_TRUE(grid.WordCorrect(0));
    // RAIN starts on ARK's right R: typing R there changes nothing and pays nothing.
    t = grid.Type(2, 0, u'R');
    EXPECT_FALSE(t.right);
    EXPECT_EQ(t.place, 1);
    // A letter the find button reveals is typed like a key.
    ASSERT_TRUE(grid.Revealable(grid.Words()[2].cells[1]));
    t = grid.Type(2, 1, u'A');
    EXPECT_TRUE(t.right);
    EXPECT_EQ(t.letterDiamonds, 1);
    EXPECT_FALSE(grid.Revealable(grid.Words()[2].cells[1])) << "already right";
    EXPECT_FALSE(grid.Revealable(-1));
}

TEST(CrosswordGridTest, ALockedLetterKeepsTheCursorAndCompletingACrossingWordPaysOnce)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Model({{u"AB", 1, 1}}, {{u"BC", 2, 1}}), error));
    grid.SetWordCompleted(0);
    grid.SetWordCompleted(1);
    const CrosswordGrid::Typed t = grid.Type(1, 0, u'B');
    EXPECT_EQ(t.place, 0) << "both words of the letter are right: the cursor stays";
    EXPECT_EQ(t.wordDiamonds, 0);
    EXPECT_TRUE(grid.Type(1, 0, u'\b').place == 0 && !grid.Type(1, 0, u'\b').erased);

    CrosswordGrid other;
    ASSERT_TRUE(other.Build(*Model({{u"AB", 1, 1}}, {{u"BC", 2, 1}}), error));
    other.Type(1, 1, u'C');
    const CrosswordGrid::Typed both = other.Type(0, 0, u'A');
    EXPECT_TRUE(both.completed.empty());
    const CrosswordGrid::Typed last = other.Type(0, 1, u'B');
    EXPECT_EQ(last.completed, (std::vector<int>{0, 1})) << "the crossing letter completes both words";
    EXPECT_EQ(last.wordDiamonds, 5) << "only the selected word pays";
}

TEST(CrosswordGridTest, TheNextWordIsTheNearestOrTheNextByNumber)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Sample(), error));
    EXPECT_EQ(grid.NextWord(0, false), 2) << "RAIN starts next to ARK";
    EXPECT_EQ(grid.NextWord(0, true), 2) << "number 2 follows number 1";
    grid.SetWordCompleted(2);
    EXPECT_EQ(grid.NextWord(3, true), 0) << "after the highest number the lowest unsolved";
    for (int w = 0; w < 4; ++w)
        grid.SetWordCompleted(w);
    EXPECT_EQ(grid.NextWord(0, false), -1);
    EXPECT_TRUE(grid.AllCorrect());
}

// At equal distance from the completed word's first cell the lower word index wins.
TEST(CrosswordGridTest, AtEqualDistanceTheLowerWordIndexIsNext)
{
    CrosswordGrid grid;
    std::string error;
    // AB starts at (3, 3); XY at (1, 1) and ZW at (5, 5) both lie the square root of 8 away.
    ASSERT_TRUE(grid.Build(*Model({{u"AB", 3, 3}, {u"XY", 1, 1}, {u"ZW", 5, 5}}, {{u"QRSTW", 6, 1}}), error))
        << error;
    EXPECT_EQ(grid.NextWord(0, false), 1);
    grid.SetWordCompleted(1);
    EXPECT_EQ(grid.NextWord(0, false), 2);
}

TEST(CrosswordGridTest, AStoredAnswerIsRestoredLetterByLetter)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Sample(), error));
    grid.Restore(1, u"FX H");
    EXPECT_EQ(grid.Entered(1), u"FX H");
    EXPECT_TRUE(grid.At(grid.Words()[1].cells[0]).right);
    EXPECT_FALSE(grid.At(grid.Words()[1].cells[1]).right);
    grid.Restore(0, u"ARK");
    EXPECT_TRUE(grid.WordCorrect(0));
    grid.Restore(7, u"ZZZ");
    grid.Restore(0, u"ARKLONGER");
    EXPECT_EQ(grid.Entered(0), u"ARK");
}

TEST(CrosswordGridTest, ShownWordsStartSolved)
{
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Model({{u"ARK", 1, 1, 0, true}}, {{u"RAIN", 2, 1}}), error));
    EXPECT_TRUE(grid.WordCorrect(0));
    EXPECT_EQ(grid.Entered(1), u"R   ");
}

// Arabic words reach the crossword shaped: each letter in the form its neighbours give it.
std::u16string Arabic(std::u16string_view word)
{
    return TextUtils::PreprocessText(word, "ar");
}

TEST(CrosswordGridTest, ShapedArabicWordsShareTheirLettersInBaseForm)
{
    // Sea across from (1, 1) ends in a final reh; Lord down from (3, 1) starts with an isolated one.
    const std::u16string sea = u"\u0628\u062D\u0631";
    const std::u16string lord = u"\u0631\u0628";
    ASSERT_NE(Arabic(sea).back(), Arabic(lord).front()) << "the shared reh must differ as shaped";
    CrosswordGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Build(*Model({{Arabic(sea), 1, 1}}, {{Arabic(lord), 3, 1}}), error)) << error;
    EXPECT_EQ(grid.Words()[0].text, sea);
    const CrosswordGrid::Cell& reh = grid.At(2);
    EXPECT_EQ(reh.letter, u'\u0631');
    EXPECT_EQ(reh.word, 0);
    EXPECT_EQ(reh.word2, 1);
    // A key gives the base letter, as the keyboard does.
    EXPECT_TRUE(grid.Type(1, 1, u'\u0628').right);
    EXPECT_TRUE(grid.Type(1, 0, u'\u0631').right);
    EXPECT_TRUE(grid.WordCorrect(1));

    // Peace holds the lam-alef ligature as shaped, whose two letters take a cell each.
    const std::u16string peace = u"\u0633\u0644\u0627\u0645";
    ASSERT_EQ(Arabic(peace).size(), 3u);
    CrosswordGrid row;
    ASSERT_TRUE(row.Build(*Model({{Arabic(peace), 1, 1}}, {}), error)) << error;
    EXPECT_EQ(row.Cols(), 4);
    EXPECT_EQ(row.Words()[0].text, peace);
}

} // namespace
} // namespace pelluvia
