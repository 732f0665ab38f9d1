/*
 * Pins down how TaskUtils wraps verses and lays out letter tiles, areas, drag strips and screen
 * pictures. A typical test builds a template with Tile and an area object, makes one layout call
 * and compares the names, positions, scales and ItemAnim fields of what comes back. Local y grows
 * upwards, so later rows have smaller y, and cell indices run row by row from the top left. Where
 * an area's size is not passed as an argument it comes from the area's BoxCollider, which
 * therefore has to be added before the call.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreenWorldTest.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Anchor.h"
#include "engine/render/Text.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TiledSprite.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelluvia::test
{
namespace
{

using A = TaskUtils::Anchor;

// The shift is plain arithmetic on an anchor and a size, so this test needs no world and no
// fixture.
TEST(TaskUtilsAnchorShiftTest, EdgeAnchoredAreasShiftPositionsByHalfTheirHeight)
{
    struct Case
    {
        A anchor;
        engine::Vec2 shift;
    };
    // An area 60 high shifts by 30: down when anchored at its upper centre, up at its lower
    // centre. Left and right anchors give no shift, even in the upper and lower corners.
    const Case cases[] = {{A::MiddleCenter, {0, 0}}, {A::UpperCenter, {0, -30}}, {A::LowerCenter, {0, 30}},
                          {A::UpperLeft, {0, 0}},    {A::LowerRight, {0, 0}},    {A::MiddleLeft, {0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_EQ(TaskUtils::ParentAnchorShift(static_cast<int>(c.anchor), {200, 60}), c.shift);
    }
}

class TaskUtilsLayoutTest : public ScreenWorldTest
{
protected:
    // A letter tile template: a sliced sprite of 100 x 100 with a collider, no text.
    engine::Object& Tile()
    {
        // Every call makes a new template, so a test that changes one, for example its border, has
        // to keep the reference.
        engine::Object& tile = World().CreateObject("tile");
        tile.AddComponent<engine::SlicedSprite>().dimensions = {100, 100};
        tile.AddComponent<engine::BoxCollider>().size = {100, 100, 0};
        return tile;
    }
};

TEST_F(TaskUtilsLayoutTest, VersesWrapWithoutSplittingWords)
{
    // The capture must exist before the call whose message it is to hold.
    engine::LogCapture log;
    // A column count of 0 gives no value at all rather than an empty string, so callers have to
    // test the optional before reading it.
    EXPECT_FALSE(
        TaskUtils::GetFormatLettersString({10, 10}, {0, 0, 100, 100}, u"AB CD", 0, {0, 0}, 1).has_value());
    EXPECT_TRUE(log.Mentions("columCount = 0! , not create letters!"));

    // Rows of four: "AB CDE" would split CDE; it moves to the next row.
    const auto wrapped =
        TaskUtils::GetFormatLettersString({10, 10}, {0, 0, 400, 400}, u"AB CDE", 4, {1, 1}, 1);
    ASSERT_TRUE(wrapped.has_value());
    // Unwrapped, the rows would be "AB C" and "DE". An extra space fills the fourth cell, so the
    // first row is "AB" with two spaces and CDE starts the second row whole.
    EXPECT_EQ(*wrapped, u"AB  CDE");
    EXPECT_EQ(*TaskUtils::GetFormatLettersString({10, 10}, {0, 0, 400, 400}, u"AB CD ", 4, {1, 1}, 1),
              u"AB  CD");
    // A verse that fits its rows is returned as it is, trailing spaces dropped.
    EXPECT_EQ(*TaskUtils::GetFormatLettersString({10, 10}, {0, 0, 400, 400}, u"AB CD ", 5, {1, 1}, 1),
              u"AB CD");
}

TEST_F(TaskUtilsLayoutTest, AWordLongerThanARowEndsTheWrapAtTheLastCell)
{
    // "BCDEFG" never fits a row of three: it is pushed on at every row end until the walk
    // reaches the last of the 2n laid-out cells.
    const auto wrapped =
        TaskUtils::GetFormatLettersString({10, 10}, {0, 0, 400, 400}, u"A BCDEFG", 3, {1, 1}, 1);
    ASSERT_TRUE(wrapped.has_value());
    // The word is six letters long, so finding it at size - 6 means that it stayed in one piece
    // and closes the text. How much padding comes before it is left open.
    EXPECT_EQ(wrapped->find(u"BCDEFG"), wrapped->size() - 6);
    EXPECT_EQ(wrapped->front(), u'A');
}

TEST_F(TaskUtilsLayoutTest, SeaBattleBoardKeepsItsRowsAndLabels)
{
    engine::Object& area = World().CreateObject("area");
    engine::Vec2 gridSize{0.0f};
    // Five letter columns and one label column make rows of six, so cell i stands in row i / 6 and
    // column i % 6, with column 0 holding the label.
    const std::vector<engine::Object*> cells =
        TaskUtils::CreateLettersGrid(Tile(), "cell", area, {2000, 2000}, u"ABC DEFG", 5, {0, 0}, {0, 0},
                                     -50.0f, 1.0f, 0.0f, gridSize, false);
    // Two letter rows of five and the row of column numbers, each after its label column.
    ASSERT_EQ(cells.size(), 18u);
    const auto shown = [&](std::size_t i)
    { return cells[i]->GetComponentInChildren<IPelText>(true)->Text(); };
    // After "ABC" and the space only one cell of the first row is left, too little for DEFG, so
    // the word moves to the second row. The first row keeps two cells without a letter and the
    // second keeps one at its end.
    const std::u16string expected[] = {u"1", u"A", u"B", u"C", u"",  u" ", u"2", u"D", u"E",
                                       u"F", u"G", u"",  u"",  u"1", u"2", u"3", u"4", u"5"};
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(i), expected[i]);
    }
    EXPECT_EQ(cells[0]->Name(), "cell_000");
    // The tags are texts and count from 1, with the labels left out: the first letter, in cell 1,
    // carries "1" and "1".
    EXPECT_EQ(cells[1]->GetComponent<ItemAnim>()->tag1, "1");
    EXPECT_EQ(cells[1]->GetComponent<ItemAnim>()->tag2, "1");
    // A cell without a letter is marked by a selItem of -1, the same mark the word search grid
    // uses.
    EXPECT_EQ(cells[4]->GetComponent<ItemAnim>()->selItem(), -1);
    // The row and column numbers read on the pale tiles through their rims.
    for (std::size_t i : {std::size_t{0}, std::size_t{6}, std::size_t{13}, std::size_t{17}})
    {
        SCOPED_TRACE(i);
        const auto* number = cells[i]->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(number, nullptr);
        // The rim is what the digit's colour is measured against, so it has to be enabled before
        // its colour means anything. Cells 0 and 6 are row labels, 13 and 17 the first and last
        // column numbers.
        ASSERT_TRUE(number->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(number->GetColor(), number->settings.outline.color), 4.5f);
    }
}

TEST_F(TaskUtilsLayoutTest, SeaBattleBoardFitsLikeTheGridLayout)
{
    engine::Object& area = World().CreateObject("area");
    struct Case
    {
        engine::Vec2 areaSize;
        float mScale;
    };
    // A roomy area never grows the cells past their size, whatever mScale says; a tight one
    // shrinks them until the edges and gaps of gridOffset fit too.
    for (const Case c : {Case{{2000, 2000}, 0.0f}, Case{{2000, 2000}, 0.5f}, Case{{650, 1000}, 1.0f}})
    {
        SCOPED_TRACE(c.areaSize.x);
        engine::Vec2 gridSize{0.0f};
        const std::vector<engine::Object*> cells =
            TaskUtils::CreateLettersGrid(Tile(), "", area, c.areaSize, u"ABC DEFG", 5, {10, 10}, {0, 0}, 0.0f,
                                         c.mScale, 0.0f, gridSize, false);
        ASSERT_EQ(cells.size(), 18u);
        // The cells share one scale, so the first cell's stands for the whole board in the sums
        // below.
        const float s = cells[0]->LocalScale().x;
        EXPECT_LE(s, 1.0f);
        // In the tight case six cells of 100, five gaps of 10 and two edges of 10 need 670 units
        // but only 650 are there, so the scale may be at most 650 / 670, about 0.97. The height
        // needs 340 of 1000 and does not limit it.
        if (c.areaSize.x > 1000.0f)
            EXPECT_EQ(s, 1.0f);
        else
            EXPECT_LE((600.0f + 5.0f * 10.0f + 2.0f * 10.0f) * s, c.areaSize.x);
        // gridSize counts the cells only; neighbours stand a cell and a gap apart.
        EXPECT_FLOAT_EQ(gridSize.x, 600.0f * s);
        // Three rows of 100: the row of column numbers counts like a letter row.
        EXPECT_FLOAT_EQ(gridSize.y, 300.0f * s);
        EXPECT_NEAR(cells[1]->LocalPosition().x - cells[0]->LocalPosition().x, 110.0f * s, 1e-3f);
        // Cell 6 starts the second row, so it lies one cell and one gap, 110 scaled units, below
        // cell 0.
        EXPECT_NEAR(cells[0]->LocalPosition().y - cells[6]->LocalPosition().y, 110.0f * s, 1e-3f);
        // The board is centred on the area.
        EXPECT_NEAR(cells[0]->LocalPosition().x + cells[5]->LocalPosition().x, 0.0f, 1e-3f);
        // Cell 5 ends the first row and cell 12 starts the last one. Opposite ends that add up to
        // 0 mean that the board's middle is the area's origin.
        EXPECT_NEAR(cells[0]->LocalPosition().y + cells[12]->LocalPosition().y, 0.0f, 1e-3f);
        // The cells are removed at once, so the next case lays its board into an area that holds
        // none from this one.
        for (engine::Object* cell : cells)
            World().DestroyImmediate(*cell);
    }
}

TEST_F(TaskUtilsLayoutTest, WordSearchGridFillsWholeRowsAndLeavesTheRestEmpty)
{
    engine::Object& area = World().CreateObject("area");
    // The grid call takes no size, so this collider is what tells it how much room there is.
    area.AddComponent<engine::BoxCollider>().size = {420, 420, 0};
    engine::Object& tile = Tile();
    // A border equal on all four sides lets the checks below show which sides the grid clears.
    tile.GetComponent<engine::SlicedSprite>()->border = engine::Vec4(0.1f);
    std::vector<std::u16string> letters;
    for (char16_t c = u'A'; c < u'A' + 10; ++c)
        letters.push_back(std::u16string(1, c));
    // Ten letters in rows of four need three rows, and the last row is completed, which makes 12
    // cells.
    const std::vector<engine::Object*> cells = TaskUtils::CreateSimpleLettersGrid(
        tile, "ws", area, letters, 4, {0, 0}, {0, 0}, -3.0f, 1.0f, 0.0f, {0, 0, 0, 0});
    ASSERT_EQ(cells.size(), 12u);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ItemAnim* anim = cells[i]->GetComponent<ItemAnim>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->itemId, static_cast<int>(i));
        // The coordinate is column first, then row, both from 0: cell 6 is at (2, 1).
        EXPECT_EQ(anim->itemCoord, engine::Vec2(static_cast<float>(i % 4), static_cast<float>(i / 4)));
        const IPelText* text = cells[i]->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(text, nullptr);
        // Cells 10 and 11 exist only to complete the row. They have an empty text, a selItem of -1
        // and a disabled collider, so code that walks the grid must not take every cell for a
        // letter.
        const bool filled = i < letters.size();
        EXPECT_EQ(text->Text(), filled ? letters[i] : std::u16string());
        EXPECT_EQ(anim->selItem(), filled ? 0 : -1);
        EXPECT_EQ(cells[i]->GetComponent<engine::BoxCollider>()->Enabled(), filled);
        EXPECT_EQ(cells[i]->Parent(), &area);
        EXPECT_EQ(cells[i]->LocalPosition().z, -3.0f);
    }
    EXPECT_EQ(cells[0]->Name(), "ws_000");
    EXPECT_EQ(cells[0]->GetComponentInChildren<IPelText>(true)->Color(),
              engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    // Borders (left, bottom, right, top) vanish on the grid's outside only.
    EXPECT_EQ(cells[0]->GetComponent<engine::SlicedSprite>()->border, engine::Vec4(0.0f, 0.1f, 0.1f, 0.0f));
    // Cell 5 is in column 1 of row 1, with neighbours on all four sides, so it keeps its whole
    // border.
    EXPECT_EQ(cells[5]->GetComponent<engine::SlicedSprite>()->border, engine::Vec4(0.1f));
    // Cell 11 is the lower right corner, so its right and bottom borders go.
    EXPECT_EQ(cells[11]->GetComponent<engine::SlicedSprite>()->border, engine::Vec4(0.1f, 0.0f, 0.0f, 0.1f));
    EXPECT_FLOAT_EQ(cells[0]->LocalScale().x, 1.0f);
    // Four cells of 100 span 400 and fit into 420 unscaled, so the first centre is at -200 + 50 =
    // -150. Three rows span 300, which puts the first row's centre at 150 - 50 = 100.
    EXPECT_NEAR(cells[0]->LocalPosition().x, -150.0f, 1e-3f);
    EXPECT_NEAR(cells[0]->LocalPosition().y, 100.0f, 1e-3f);
}

TEST_F(TaskUtilsLayoutTest, WordSearchGridMakesRoomForATitleOnlyWhenItCannotFit)
{
    engine::Object& area = World().CreateObject("area");
    area.AddComponent<engine::BoxCollider>().size = {420, 420, 0};
    // Twelve letters in rows of four make three full rows, 300 units high in an area of 420.
    const std::vector<std::u16string> letters(12, u"X");
    struct Case
    {
        float topHeight;
        bool shrinks;
    };
    // 120 units are free in height: a title of 100 fits into them, one of 200 does not.
    for (const Case c : {Case{0.0f, false}, Case{100.0f, false}, Case{200.0f, true}})
    {
        SCOPED_TRACE(c.topHeight);
        const std::vector<engine::Object*> cells = TaskUtils::CreateSimpleLettersGrid(
            Tile(), "", area, letters, 4, {0, 0}, {0, 0}, 0.0f, 1.0f, c.topHeight, {0, 0, 0, 1});
        ASSERT_EQ(cells.size(), 12u);
        const float s = cells[0]->LocalScale().x;
        // A title of 200 leaves 220 units for 300 units of rows, so the scale has to drop to 220 /
        // 300, about 0.73, or less. The other titles must leave it at exactly 1.
        if (c.shrinks)
            EXPECT_LE(300.0f * s, 420.0f - c.topHeight);
        else
            EXPECT_FLOAT_EQ(s, 1.0f);
        for (engine::Object* cell : cells)
            World().DestroyImmediate(*cell);
    }
}

TEST_F(TaskUtilsLayoutTest, VerseLettersNumberTheirWordsAndSkipParentheses)
{
    engine::Object& view = World().CreateObject("view");
    // One verse with what its tiles should hold: shown, marks and punctuation each have one entry
    // per tile, not per character of the verse.
    struct Case
    {
        std::u16string verse;
        std::u16string shown;
        std::vector<int> marks;
        std::vector<bool> punctuation;
    };
    // Marks number the words from 0, with -1 for a space. Dropped parentheses get no tile, so "a
    // (b) c" has seven characters but five tiles. A comma takes the mark of the word it touches:
    // in "ab, cd" it ends word 0 and counts as punctuation, while in "a (,b)" it opens word 1 and
    // does not.
    const Case cases[] = {
        {u"a (b) c", u"A B C", {0, -1, 1, -1, 2}, {false, false, false, false, false}},
        {u"ab, cd", u"AB, CD", {0, 0, 0, -1, 1, 1}, {false, false, true, false, false, false}},
        {u"a (,b)", u"A ,B", {0, -1, 1, 1}, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.verse));
        const std::vector<engine::Object*> tiles =
            TaskUtils::CreateLettersFitToWidth(Tile(), view, {1000, 400}, c.verse, {5, 5}, {10, 10}, 1.0f);
        ASSERT_EQ(tiles.size(), c.shown.size());
        for (std::size_t i = 0; i < tiles.size(); ++i)
        {
            SCOPED_TRACE(i);
            const ItemAnim* anim = tiles[i]->GetComponent<ItemAnim>();
            // The tile holds the capital letter although the verses are written in small ones.
            EXPECT_EQ(anim->text, std::u16string(1, c.shown[i]));
            EXPECT_EQ(anim->itemId, static_cast<int>(i));
            EXPECT_EQ(anim->idMark, c.marks[i]);
            EXPECT_EQ(anim->isPunctuation, c.punctuation[i]);
            EXPECT_EQ(tiles[i]->Name(), "letterObj_" + std::to_string(i));
            EXPECT_EQ(tiles[i]->Parent(), &view);
            EXPECT_EQ(tiles[i]->LocalPosition().z, -1.0f);
            // A space still gets a tile, which keeps the indices in step with the text, but its
            // collider is off.
            EXPECT_EQ(tiles[i]->GetComponent<engine::BoxCollider>()->Enabled(), c.shown[i] != u' ');
        }
        for (engine::Object* tile : tiles)
            World().DestroyImmediate(*tile);
    }
}

TEST_F(TaskUtilsLayoutTest, VerseLettersShrinkUntilTheWidestWordFits)
{
    engine::Object& view = World().CreateObject("view");
    // Six letters of 100 with gaps of 5 % of a cell in a view 400 wide less 2 x 10 padding.
    const std::vector<engine::Object*> tiles =
        TaskUtils::CreateLettersFitToWidth(Tile(), view, {400, 400}, u"ABCDEF GH", {5, 5}, {10, 10}, 1.0f);
    ASSERT_EQ(tiles.size(), 9u);
    // The view leaves 400 - 20 = 380 units. Seven gaps of 5 are taken off, one more than there are
    // letters in the word, and the remaining 345 are shared by 600 units of letters, giving 0.575.
    const float expected = (400.0f - 20.0f - 5.0f * 7.0f) / 600.0f;
    EXPECT_NEAR(tiles[0]->LocalScale().x, expected, 1e-4f);
    // Only x and y shrink; the depth scale stays 1.
    EXPECT_EQ(tiles[0]->LocalScale().z, 1.0f);
    // The second word goes to a line of its own below the first.
    EXPECT_LT(tiles[7]->LocalPosition().y, tiles[0]->LocalPosition().y);
    // The laid-out position is stored in the tile itself, so it can still be found after the tile
    // has been moved.
    EXPECT_EQ(tiles[0]->GetComponent<ItemAnim>()->startPosition, tiles[0]->LocalPosition());
    // A roomy view keeps the scale factor.
    const std::vector<engine::Object*> small =
        TaskUtils::CreateLettersFitToWidth(Tile(), view, {4000, 400}, u"AB", {5, 5}, {10, 10}, 0.5f);
    // Two letters would have room to grow in a view of 4000, but the factor passed in is the upper
    // limit, so the tiles stay at 0.5.
    EXPECT_FLOAT_EQ(small[0]->LocalScale().x, 0.5f);
}

TEST_F(TaskUtilsLayoutTest, LetterTilesShowTheirOwnLettersDashesIncluded)
{
    engine::Object& area = World().CreateObject("area");
    const std::u16string verse = u"A-B C\u2014";
    const std::vector<engine::Object*> tiles =
        TaskUtils::CreateLettersToArea(Tile(), "key", area, {-300, -100, 600, 200}, verse, false, 3, {5, 5},
                                       -5.0f, true, false, 1.0f, false, -1, 0, true);
    // One tile for each character, the space and both dashes included, so tile i belongs to
    // verse[i] and no wrapping spaces are added.
    ASSERT_EQ(tiles.size(), verse.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        SCOPED_TRACE(i);
        const IPelText* label = tiles[i]->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), std::u16string(1, verse[i]));
        const ItemAnim* anim = tiles[i]->GetComponent<ItemAnim>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->itemId, static_cast<int>(i));
        EXPECT_EQ(tiles[i]->Parent(), &area);
        EXPECT_EQ(tiles[i]->LocalPosition().z, -5.0f);
    }
    EXPECT_EQ(tiles[0]->Name(), "key_000");
    // The space tile is hidden and catches no taps.
    EXPECT_FALSE(tiles[3]->GetComponent<engine::BoxCollider>()->Enabled());
    // Palette colours follow the letter order: tile 2 takes colour 2.
    EXPECT_EQ(tiles[2]->GetComponent<ItemAnim>()->itemScore, 5);
    // An empty area rectangle together with a count of 0 gives an empty list, not tiles of some
    // degenerate size.
    EXPECT_TRUE(
        TaskUtils::CreateLettersToArea(Tile(), "", area, {}, u"AB", false, 0, {}, 0, false, false, 1, false)
            .empty());
}

// A key's Arabic letter stands in the middle of its key, by what it covers: centred by the font's
// line box its bowl or tail hung below the key (waw, meem, ain).
TEST_F(TaskUtilsLayoutTest, AnArabicLetterStandsInTheMiddleOfItsKey)
{
    engine::Object& area = World().CreateObject("area");
    const std::u16string letters = u"\u0648\u0645\u0639";
    const std::vector<engine::Object*> keys =
        TaskUtils::CreateLettersToArea(Tile(), "key", area, {-300, -100, 600, 200}, letters, false, 3, {5, 5},
                                       -5.0f, false, false, 1.0f, false);
    ASSERT_EQ(keys.size(), letters.size());
    for (const engine::Object* key : keys)
    {
        const IPelText* label = key->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(static_cast<int>(label->Text().front()));
        // The span covers the drawn part of the letter, not the line box of the font. It is
        // optional, so it has to be tested before its ends are read.
        const auto ink = IPelText::InkSpan(*label);
        ASSERT_TRUE(ink.has_value());
        // The middle of the drawn part may be off the key's centre by 3 units at most, on a key
        // template 100 high.
        EXPECT_NEAR(0.5f * (ink->first + ink->second), 0.0f, 3.0f);
    }
}

TEST_F(TaskUtilsLayoutTest, LetterFontSizesFollowTheClampedScale)
{
    engine::Object& area = World().CreateObject("area");
    struct Case
    {
        float fontScale;
        float size;
    };
    // At a factor of 1 the size is 60. A factor of 5 would give 300 but stops at 180, three times
    // the base, and 0.05 would give 3 but stops at 6, a tenth of it.
    for (const Case c : {Case{5.0f, 180.0f}, Case{0.05f, 6.0f}, Case{1.0f, 60.0f}})
    {
        SCOPED_TRACE(c.fontScale);
        const auto tiles =
            TaskUtils::CreateLettersToArea(Tile(), "", area, {-300, -100, 600, 200}, u"A", false, 1, {5, 5},
                                           0, false, false, c.fontScale, false);
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0]->GetComponentInChildren<IPelText>(true)->GetFontSize(), c.size);
    }
}

TEST_F(TaskUtilsLayoutTest, GridsFitTheAreaAndShiftForTheParentAnchor)
{
    std::vector<engine::Vec2> centred;
    // The last argument is the parent's anchor as a number; this call supplies the unshifted
    // positions that the second one is compared with.
    const float scale = TaskUtils::SetGridFitInArea({{50, 50}}, engine::Vec2(400, 200), 4, 2, 2, centred,
                                                    {0, 0}, {0, 0}, 4, false, false, nullptr, 4);
    ASSERT_EQ(centred.size(), 4u);
    EXPECT_GT(scale, 0.0f);
    std::vector<engine::Vec2> lowered;
    TaskUtils::SetGridFitInArea({{50, 50}}, engine::Vec2(400, 200), 4, 2, 2, lowered, {0, 0}, {0, 0}, 4,
                                false, false, nullptr, static_cast<int>(A::LowerCenter));
    // The area is 200 high, so anchoring it at its lower centre moves every position up by half of
    // that, 100.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lowered[i], centred[i] + engine::Vec2(0, 100));

    engine::LogCapture log;
    std::vector<engine::Vec2> none;
    // The cast picks the overload that takes the area as an object. A null area is reported in the
    // log and the call returns.
    TaskUtils::SetGridFitInArea({{50, 50}}, static_cast<engine::Object*>(nullptr), 1, 1, 1, none, {}, {});
    EXPECT_TRUE(log.Mentions("SetObjsInArea: areaParent = null!  Need set areaParent!"));
}

TEST_F(TaskUtilsLayoutTest, ObjectsLaidIntoAnEdgeAnchoredAreaShiftForItsAnchor)
{
    // Lays two fresh objects into a fresh area, so the two runs differ in nothing but the anchor.
    const auto layOut = [&](A anchor)
    {
        engine::Object& area = World().CreateObject("area");
        area.AddComponent<engine::BoxCollider>().size = {400, 200, 0};
        // The value is cast straight from one anchor enumeration to the other, so both have to
        // number their anchors alike.
        area.AddComponent<engine::SlicedSprite>().anchor = static_cast<engine::Anchor>(anchor);
        std::vector<engine::Object*> objs{&World().CreateObject("a"), &World().CreateObject("b")};
        // The room comes from the area's collider and the anchor from its sprite, so both
        // components are in place before this call.
        TaskUtils::SetObjsInArea(objs, "key", {{50, 50}, {50, 50}}, &area, {5, 5}, {5, 5});
        return std::vector<engine::Vec3>{objs[0]->LocalPosition(), objs[1]->LocalPosition()};
    };
    const std::vector<engine::Vec3> centred = layOut(A::MiddleCenter);
    const std::vector<engine::Vec3> hanging = layOut(A::UpperCenter);
    for (std::size_t i = 0; i < centred.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Half of the 200 units of height, downwards, because an area hung from its upper centre
        // lies wholly below its origin.
        EXPECT_EQ(hanging[i], centred[i] + engine::Vec3(0, -100, 0));
        EXPECT_EQ(centred[i].z, -5.0f);
    }
}

TEST_F(TaskUtilsLayoutTest, AreasPlaceTheirTopEdgeAndCentre)
{
    engine::Object& parent = World().CreateObject("screen");
    engine::Object* area =
        TaskUtils::CreateArea(Tile(), "answers", &parent, 100.0f, {200.0f, 40.0f}, {1, 0, 0, 1});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Name(), "answers");
    EXPECT_NEAR(area->LocalPosition().x, -1.0f, 1e-4f);
    // The height argument is the top edge: 100 less half of the 40 units gives a centre at 80.
    EXPECT_NEAR(area->LocalPosition().y, 80.0f, 1e-4f);
    EXPECT_NEAR(area->LocalPosition().z, -2.0f, 1e-4f);
    EXPECT_NEAR(area->GetComponent<engine::SlicedSprite>()->dimensions.x, 200.0f, 1e-3f);
    EXPECT_EQ(area->GetComponent<ItemAnim>()->startPosition, area->LocalPosition());

    engine::Rect rect;
    engine::Object* ui = TaskUtils::CreateAreaUI("ui", &parent, 50.0f, 10.0f, 20.0f, rect, -3.0f);
    // 10 % of 720 high, 20 % of 1280 wide, top edge at 50.
    EXPECT_EQ(ui->LocalPosition(), engine::Vec3(0, 14, -3));
    // The rectangle holds the left and the top edge, x = -256 / 2 = -128 and y = 50, whereas the
    // object stands at its centre, 50 - 72 / 2 = 14.
    EXPECT_EQ(rect, (engine::Rect{-128, 50, 256, 72}));
    EXPECT_EQ(ui->GetComponent<engine::BoxCollider>()->size, engine::Vec3(256, 72, 0));
}

TEST_F(TaskUtilsLayoutTest, AnAreasCollidersCoverItsSpriteWhateverTheTemplatesBox)
{
    // Every template carries a box of its own size (100 x 100, depth 0.5); the area is 200 x 40
    // with its top edge at 100, so its origin is at (-1, 80).
    enum class Face
    {
        Sliced,
        Tiled,
        Plain,
    };
    // One template and the point where the finished collider's centre should lie in the world.
    struct Case
    {
        const char* name;
        Face face;
        engine::Anchor anchor;
        engine::Vec3 templateScale;
        bool box2d;
        engine::Vec2 worldCentre;
    };
    // The area's origin stays at (-1, 80) and the anchor decides to which side the 200 x 40 box
    // extends. From the upper left it reaches right and down, with its centre at (-1 + 100, 80 -
    // 20) = (99, 60); from the lower edge it reaches up, to 80 + 20 = 100. The scale of 2 and 4 on
    // one template must not show in the result.
    const Case cases[] = {
        {"sliced, centred", Face::Sliced, engine::Anchor::MiddleCenter, {1, 1, 1}, false, {-1, 80}},
        {"sliced from its upper left corner",
         Face::Sliced,
         engine::Anchor::UpperLeft,
         {1, 1, 1},
         false,
         {99, 60}},
        {"sliced on a scaled template",
         Face::Sliced,
         engine::Anchor::MiddleCenter,
         {2, 4, 1},
         false,
         {-1, 80}},
        {"tiled from its lower edge", Face::Tiled, engine::Anchor::LowerCenter, {1, 1, 1}, false, {-1, 100}},
        {"a plain picture scaled, pivot lower left",
         Face::Plain,
         engine::Anchor::LowerLeft,
         {1, 1, 1},
         false,
         {99, 100}},
        {"a 2D box", Face::Sliced, engine::Anchor::MiddleCenter, {1, 1, 1}, true, {-1, 80}},
    };
    engine::Object& parent = World().CreateObject("screen");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Object& cell = World().CreateObject("cell");
        cell.SetLocalScale(c.templateScale);
        switch (c.face)
        {
        case Face::Sliced:
            cell.AddComponent<engine::SlicedSprite>().anchor = c.anchor;
            break;
        case Face::Tiled:
            cell.AddComponent<engine::TiledSprite>().anchor = c.anchor;
            break;
        case Face::Plain:
            // The picture is 50 x 20 units, so reaching 200 x 40 takes a stretch of 4 across and 2
            // upwards, and the collider has to come out right under it.
            cell.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::Create(
                std::make_shared<engine::Texture>(50, 20), engine::AnchorPivot(c.anchor), 1.0f));
            break;
        }
        if (c.box2d)
            cell.AddComponent<engine::BoxCollider2D>().size = {100, 100};
        else
            cell.AddComponent<engine::BoxCollider>().size = {100, 100, 0.5f};

        engine::Object* area =
            TaskUtils::CreateArea(cell, "area", &parent, 100.0f, {200.0f, 40.0f}, {1, 1, 1, 1});
        ASSERT_NE(area, nullptr);
        // World bounds are compared rather than the collider's own size, because they also take in
        // the object's scale and the collider's offset.
        const engine::Bounds bounds = c.box2d ? area->GetComponent<engine::BoxCollider2D>()->Bounds()
                                              : area->GetComponent<engine::BoxCollider>()->Bounds();
        EXPECT_NEAR(bounds.size.x, 200.0f, 1e-3f);
        EXPECT_NEAR(bounds.size.y, 40.0f, 1e-3f);
        EXPECT_NEAR(bounds.center.x, c.worldCentre.x, 1e-3f);
        EXPECT_NEAR(bounds.center.y, c.worldCentre.y, 1e-3f);
        // Only the 3D box has a depth, so the 2D case skips this check.
        if (const auto* box = area->GetComponent<engine::BoxCollider>())
        {
            EXPECT_NEAR(box->size.z, 0.5f, 1e-6f) << "depth kept";
        }
        World().Destroy(cell);
    }
}

TEST_F(TaskUtilsLayoutTest, DragStripTakesTheRowAndRemembersItsPositionsInReverse)
{
    engine::Object& bar = World().CreateObject("bar");
    std::vector<engine::Object*> tools;
    for (int i = 0; i < 3; ++i)
    {
        engine::Object& tool = World().CreateObject("tool", &bar);
        tool.AddComponent<engine::BoxCollider>().size = {40, 30, 1};
        // The tools stand 50 apart and are 40 wide, which leaves gaps of 10. Their middle is at x
        // = 50, where the strip is expected too.
        tool.SetLocalPosition({50.0f * static_cast<float>(i), 20, -1});
        tools.push_back(&tool);
    }
    engine::Object& strip = Tile();
    // The strip now has both kinds of box: the 3D one from Tile and this 2D one, whose offset is
    // checked below.
    strip.AddComponent<engine::BoxCollider2D>();

    engine::Rect rect;
    engine::Object* area = TaskUtils::CreateDragArea(strip, "dragArea", 10.0f, rect, {1, 1, 1, 0}, tools, 2);
    ASSERT_NE(area, nullptr);
    // Two extra slots of 50 ahead of three tools: L = 100 + 150 - 10.
    EXPECT_EQ(area->Name(), "dragArea");
    EXPECT_EQ(area->Parent(), &bar);
    EXPECT_EQ(area->GetComponent<engine::SlicedSprite>()->dimensions, engine::Vec2(240, 30));
    // The offset is half the height of 30, downwards, so the box hangs below the strip's origin.
    EXPECT_EQ(area->GetComponent<engine::BoxCollider2D>()->offset, engine::Vec2(0, -15));
    EXPECT_EQ(rect, (engine::Rect{-120, 0, 240, 30}));
    EXPECT_EQ(area->LocalPosition(), engine::Vec3(50, 5, 1));
    // The last tool comes first. The x values are measured from the strip's middle, 100 - 50 = 50
    // for that tool, while y is still the 20 the tools had under the bar.
    const std::vector<engine::Vec2> expected = {{50, 20}, {0, 20}, {-50, 20}};
    EXPECT_EQ(area->GetComponent<ItemAnim>()->itemsDragPos, expected);
    for (engine::Object* tool : tools)
        EXPECT_EQ(tool->Parent(), area);
    // The tool stood at (100, 20, -1) under the bar. Less the strip's position (50, 5, 1) that is
    // (50, 15, -2), so it has a new parent but has not moved on the screen.
    EXPECT_EQ(tools[2]->LocalPosition(), engine::Vec3(50, 15, -2)) << "world positions are kept";
}

TEST_F(TaskUtilsLayoutTest, ScreenPicturesCoverWithoutDistortion)
{
    // The screen size is static state that the picture is fitted to, so it is set before the first
    // call.
    PelluviaController::ScreenWidth = 100.0f;
    PelluviaController::ScreenHeight = 200.0f;
    engine::Object* middle = TaskUtils::CreateSpriteInScreen(nullptr, engine::Texture::Solid(1000, 500, {}),
                                                             static_cast<int>(A::MiddleCenter));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->Name(), "taskSprite");
    // The picture is twice as wide as high. Covering 200 units of height takes a width of 400, far
    // beyond the screen's 100, and each side is one unit larger still.
    EXPECT_EQ(middle->GetComponent<engine::BoxCollider>()->size, engine::Vec3(401, 201, 0));
    EXPECT_EQ(middle->LocalPosition(), engine::Vec3(-1, 0, 0));
    // Lower centre: the height at full width is 50, so k = 4 and the bottom edge sits on the screen's.
    engine::Object* lower = TaskUtils::CreateSpriteInScreen(nullptr, engine::Texture::Solid(1000, 500, {}));
    EXPECT_EQ(lower->GetComponent<engine::BoxCollider>()->size, engine::Vec3(401, 201, 0));
    // With a height of 201 the lower edge is at 0.5 - 100.5 = -100, which is the bottom of a
    // screen 200 high centred on 0.
    EXPECT_NEAR(lower->LocalPosition().y, 0.5f, 1e-4f);
}

} // namespace
} // namespace pelluvia::test
