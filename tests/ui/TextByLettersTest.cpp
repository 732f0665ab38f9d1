#include "ui/widgets/TextByLetters.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/ClickSounds.h"

#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

constexpr float boardPad = 9.0f;

// A board on the test font over a parent of 800 x 300 scene units, with distinct colours so
// the cell states can be read from the backgrounds.
class TextByLettersTest : public ::test::TextTestWorld
{
protected:
    TextByLettersTest()
    {
        ::test::ResetAppState();
        PelluviaController::padding = boardPad;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        parent = &driver.world.CreateObject("area");
        owner = &driver.world.CreateObject("owner");
        colors.textPhCorrectHex = correct;
        colors.textPhIncorrectHex = blank;
        colors.verseHighlightedColor = cursor;
        colors.bubbleColor = {1.0f, 1.0f, 1.0f, 1.0f};
        ClickSounds::playRequested.Subscribe(*owner, [this](ClickSound sound) { sounds.push_back(sound); });
    }
    ~TextByLettersTest() override { ::test::ResetAppState(); }

    TextByLetters& Make(std::u16string_view verse, int view = TextByLetters::viewDefault,
                        std::u16string_view missing = u"", std::u16string_view remaining = u"",
                        std::u16string_view earlier = u"", engine::Vec2 size = {800.0f, 300.0f},
                        bool scrollable = false)
    {
        TextByLetters* made =
            TextByLetters::CreateInstance(parent, verse, scrollable, size, {boardPad, boardPad}, 4, colors,
                                          missing, remaining, view, nullptr, engine::Vec3(0.0f));
        EXPECT_NE(made, nullptr);
        made->InitLettersObjs({}, false, {3.0f, 5.0f}, 1.0f, false);
        made->resultChars = std::u16string(earlier);
        made->SubscribeOnCheckAllCorrect(*owner,
                                         [this](bool all, bool load, int unmarked) {
                                             checks.push_back({all, load, unmarked});
                                         });
        made->PreProcessingLetterObjects();
        return *made;
    }

    static MKVLetterScript& Cell(const TextByLetters& board, int i)
    {
        return *board.verseLettersObjs.at(i).Get()->GetComponent<MKVLetterScript>();
    }
    // Per cell: '.' given, '?' to type, ' ' never typed.
    static std::string Given(const TextByLetters& board)
    {
        std::string map;
        for (int i = 0; i < static_cast<int>(board.verseLettersObjs.size()); ++i)
        {
            const MKVLetterScript& cell = Cell(board, i);
            map += cell.idMark == -1 ? ' ' : cell.isSelected ? '.' : '?';
        }
        return map;
    }
    // Per cell: '.' given or answered, '?' to type, ' ' never typed.
    static std::string Typeable(const TextByLetters& board)
    {
        std::string map;
        for (int i = 0; i < static_cast<int>(board.verseLettersObjs.size()); ++i)
        {
            const MKVLetterScript& cell = Cell(board, i);
            map += cell.idMark == -1 ? ' ' : cell.isMarked ? '.' : '?';
        }
        return map;
    }
    static std::u16string Shown(const TextByLetters& board, int i)
    {
        engine::Object* text = board.verseLettersObjs.at(i).Get()->FindChild("letterText");
        return text->GetComponent<IPelText>()->Text();
    }

    struct Check
    {
        bool all;
        bool load;
        int unmarked;
        friend bool operator==(const Check&, const Check&) = default;
    };

    const engine::Color correct{0.0f, 1.0f, 0.0f, 1.0f};
    const engine::Color blank{0.5f, 0.5f, 0.5f, 1.0f};
    const engine::Color cursor{1.0f, 0.0f, 1.0f, 1.0f};
    TextByLetters::VColors colors;
    engine::Object* parent = nullptr;
    engine::Object* owner = nullptr;
    std::vector<Check> checks;
    std::vector<ClickSound> sounds;
};

TEST_F(TextByLettersTest, TheVerseIsPreparedForTheBoard)
{
    const struct Case
    {
        const char* what;
        std::u16string verse;
        int view;
        std::u16string prepared;
        std::u16string missingLetters;
    } cases[] = {
        {"upper case, every distinct letter missing", u"Love one", 0, u"LOVE ONE", u"LOVEN"},
        {"an apostrophe inside a word", u"don\u2019t", 0, u"DON\u02BCT", u"DON\u02BCT"},
        {"an apostrophe before a space stays", u"dogs\u2019 toys", 0, u"DOGS\u2019 TOYS", u"DOGSTY"},
        // The hyphen and the line feed are no punctuation marks, so they count as letters.
        {"a soft hyphen breaks after a hyphen in the default view", u"ab\u00ADcd", 0, u"AB\u2010\nCD",
         u"AB\u2010\nCD"},
        {"a soft hyphen disappears in another view", u"ab\u00ADcd", 1, u"ABCD", u""},
        {"angle brackets become guillemets", u"a<b>", 0, u"A\u2039B\u203A", u"AB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextByLetters* board =
            TextByLetters::CreateInstance(parent, c.verse, false, {800.0f, 300.0f}, {boardPad, boardPad}, 4,
                                          colors, u"", u"", c.view, nullptr, engine::Vec3(0.0f));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->VerseFormattedStr(), c.prepared);
        EXPECT_EQ(board->missingLetters, c.missingLetters);
    }
}

// A letter flies to the key showing it, the highest scored of equal keys (the first of equal
// scores); keys whose text starts with a space are no target, and a letter without a key has none.
TEST_F(TextByLettersTest, ALetterFliesToItsHighestScoredKey)
{
    const struct Key
    {
        const char16_t* text;
        int score;
        engine::Vec3 at;
    } keys[] = {
        {u"A", 2, {10.0f, 0.0f, 0.0f}},  {u"A", 5, {20.0f, 0.0f, 0.0f}}, {u"A", 5, {30.0f, 0.0f, 0.0f}},
        {u" B", 9, {40.0f, 0.0f, 0.0f}}, {u"B", 1, {50.0f, 0.0f, 0.0f}},
    };
    std::vector<engine::Object*> keyObjects;
    for (const Key& key : keys)
    {
        engine::Object& object = driver.world.CreateObject("key");
        object.SetPosition(key.at);
        object.AddComponent<ItemAnim>().itemScore = key.score;
        IPelText* text = UTextCreate::CreateUiTextGO(&object, "text", false);
        ASSERT_NE(text, nullptr);
        text->SetText(key.text);
        keyObjects.push_back(&object);
    }
    TextByLetters* board = TextByLetters::CreateInstance(
        parent, u"ABC", false, {800.0f, 300.0f}, {boardPad, boardPad}, 4, colors, u"", u"",
        TextByLetters::viewDefault, nullptr, engine::Vec3(0.0f));
    ASSERT_NE(board, nullptr);
    board->InitLettersObjs(keyObjects, true, {3.0f, 5.0f}, 1.0f, false);
    ASSERT_EQ(board->verseLettersObjs.size(), 3u);
    EXPECT_EQ(Cell(*board, 0).targetPosition, engine::Vec3(20.0f, 0.0f, -50.0f));
    EXPECT_EQ(Cell(*board, 1).targetPosition, engine::Vec3(50.0f, 0.0f, -50.0f));
    EXPECT_EQ(Cell(*board, 2).targetPosition, engine::Vec3(0.0f));
}

// A verse of a right-to-left script runs from the right on every row: its first letter stands
// rightmost, and a number inside keeps its digits left to right. A row that wraps starts again
// at the right.
TEST_F(TextByLettersTest, ARightToLeftVerseRunsFromTheRightAndKeepsItsNumbers)
{
    // Light 12 peace, on a board narrow enough to wrap the last word.
    const std::u16string verse = u"\u0646\u0648\u0631 12 \u0633\u0644\u0627\u0645";
    const auto x = [](const TextByLetters& board, int i)
    { return board.verseLettersObjs.at(i).Get()->LocalPosition().x; };
    const auto y = [](const TextByLetters& board, int i)
    { return board.verseLettersObjs.at(i).Get()->LocalPosition().y; };
    TextByLetters& wide = Make(verse);
    ASSERT_EQ(wide.verseLettersObjs.size(), verse.size());
    EXPECT_GT(x(wide, 0), x(wide, 1));
    EXPECT_GT(x(wide, 1), x(wide, 2));
    EXPECT_GT(x(wide, 2), x(wide, 4)) << "the number stands left of the first word";
    EXPECT_LT(x(wide, 4), x(wide, 5)) << "the digits read left to right";
    EXPECT_GT(x(wide, 4), x(wide, 7)) << "the last word stands left of the number";
    EXPECT_GT(x(wide, 7), x(wide, 10));
    EXPECT_NEAR(x(wide, 0), -x(wide, 10), 1.0f) << "the row is centred";

    TextByLetters& narrow = Make(verse, TextByLetters::viewDefault, u"", u"", u"", {330.0f, 300.0f});
    ASSERT_LT(y(narrow, 10), y(narrow, 0)) << "the last word wraps";
    EXPECT_GT(x(narrow, 7), x(narrow, 10));
    EXPECT_GT(x(narrow, 7), 0.0f) << "the wrapped row starts at its right";
}

// Every row of a wrapped verse stands in the board's middle, the rows that end before a wrapped
// word as well as the last: the space after a row's last word is no part of its width.
TEST_F(TextByLettersTest, EachWrappedRowIsCentred)
{
    const std::u16string verses[] = {u"GOD KEEPS HIS PROMISES",
                                     u"\u0646\u0648\u0631 \u0633\u0644\u0627\u0645 \u0645\u062d\u0628\u0629"};
    for (const std::u16string& verse : verses)
    {
        TextByLetters& board = Make(verse, TextByLetters::viewDefault, u"", u"", u"", {330.0f, 300.0f});
        ASSERT_EQ(board.verseLettersObjs.size(), verse.size());
        // Per row (by its y) the leftmost and rightmost letter cell.
        std::vector<std::pair<float, std::pair<float, float>>> rows;
        for (std::size_t i = 0; i < verse.size(); ++i)
        {
            if (verse[i] == u' ') continue;
            const engine::Vec3 at = board.verseLettersObjs.at(i).Get()->LocalPosition();
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& r) { return std::abs(r.first - at.y) < 1.0f; });
            if (row == rows.end())
                rows.push_back({at.y, {at.x, at.x}});
            else
                row->second = {std::min(row->second.first, at.x), std::max(row->second.second, at.x)};
        }
        ASSERT_GE(rows.size(), 2u) << "the verse wraps";
        for (const auto& [y, ends] : rows)
            EXPECT_NEAR(ends.first, -ends.second, 1.0f) << "the row at y " << y << " is centred";
    }
}

TEST_F(TextByLettersTest, AWordInBracketsIsTheOnlyOneTyped)
{
    TextByLetters& board = Make(u"LOVE (ONE) ANOTHER");
    ASSERT_EQ(board.missingWords.size(), 1u);
    EXPECT_EQ(board.missingWords[0].word, u"ONE");
    EXPECT_EQ(board.missingWords[0].beginIdx, 5);
    EXPECT_EQ(board.missingWords[0].endIdx, 7);
    EXPECT_EQ(board.missingLetters, u"ONE");
    EXPECT_EQ(Typeable(board), ".... ??? .......");
    EXPECT_EQ(board.currentLetterIndex, 5);
}

TEST_F(TextByLettersTest, TheLettersToTypeFollowTheTaskLettersAndTheView)
{
    const struct Case
    {
        const char* what;
        int view;
        std::u16string missing;
        std::u16string remaining;
        std::string given;
    } cases[] = {
        {"default view: every letter, punctuation given", 0, u"", u"", "??. ???."},
        // Every letter is missing, and what the remaining letters lack (the marks) is typed too.
        {"default view with remaining letters", 0, u"", u"aeiou", "??? ????"},
        {"other view: all but the remaining letters", 1, u"", u"aeiou", "?.? ?.??"},
        {"the task's missing letters", 0, u"o", u"", ".?. .?.."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextByLetters& board = Make(u"GO, NOW!", c.view, c.missing, c.remaining);
        EXPECT_EQ(Given(board), c.given);
        EXPECT_EQ(board.currentLetterIndex, static_cast<int>(c.given.find('?')));
    }
}

// A mark's tile stands at least half as wide as a letter's, so that the stop ending a verse
// reads as a tile of the board and not as a sliver beside it.
TEST_F(TextByLettersTest, AMarksTileIsAtLeastHalfAsWideAsALetters)
{
    const std::u16string verse = u"GOD IS LOVE, AMEN. AND SO\u2026";
    TextByLetters& board = Make(verse);
    ASSERT_EQ(board.verseLettersObjs.size(), verse.size());
    const auto width = [&board](std::size_t i)
    {
        const engine::Object* cell = board.verseLettersObjs.at(i).Get();
        return cell->GetComponent<PelSprite>()->Size().x * cell->LocalScale().x;
    };
    const float letter = width(0);
    ASSERT_GT(letter, 0.0f);
    for (std::size_t i = 0; i < verse.size(); ++i)
    {
        if (!TextUtils::IsPunctuationMark(verse[i])) continue;
        SCOPED_TRACE(i);
        EXPECT_GE(width(i), 0.5f * letter - 0.01f);
    }
}

// An Arabic verse arrives shaped, each letter in the form its place in its word gives it; a cell
// shows its letter alone, in its isolated form, and the task's letters, shaped as a word of
// their own, hide the verse's letters wherever those stand in their words.
TEST_F(TextByLettersTest, AnArabicLetterStandsAloneInItsCell)
{
    const std::u16string verse =
        TextUtils::PreprocessText(u"\u0628\u0643\u0649 \u064A\u0633\u0648\u0639.", "ar");
    // Kaf medial and ain final in the verse; shaped apart, kaf initial and ain final.
    const std::u16string missing = TextUtils::PreprocessText(u"\u0643\u0639", "ar");
    TextByLetters& board = Make(verse, TextByLetters::viewDefault, missing);
    const std::u16string alone = u"\uFE8F\uFED9\uFEEF \uFEF1\uFEB1\uFEED\uFEC9.";
    ASSERT_EQ(board.verseLettersObjs.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(board, static_cast<int>(i)).text, alone.substr(i, 1));
        if (alone[i] != u' ')
        {
            EXPECT_EQ(Shown(board, static_cast<int>(i)), alone.substr(i, 1));
        }
    }
    EXPECT_EQ(Given(board), ".?. ...?.");

    // An answer saved in the verse's joined forms still reads as right.
    checks.clear();
    std::u16string earlier = verse;
    std::erase(earlier, u' ');
    Make(verse, TextByLetters::viewDefault, missing, u"", earlier);
    ASSERT_FALSE(checks.empty());
    EXPECT_TRUE(checks.back().all);
}

TEST_F(TextByLettersTest, ATallBoardShrinksItsCellsUntilItFitsUnlessItScrolls)
{
    const std::u16string verse =
        u"IN THE BEGINNING WAS THE WORD AND THE WORD WAS WITH GOD AND THE WORD WAS GOD";
    TextByLetters& shrunk = Make(verse, 0, u"", u"", u"", {500.0f, 200.0f});
    const float shrunkScale = shrunk.verseLettersObjs.front().Get()->LocalScale().x;
    const float lastY = shrunk.verseLettersObjs.back().Get()->LocalPosition().y;
    const float firstY = shrunk.verseLettersObjs.front().Get()->LocalPosition().y;
    EXPECT_LT(shrunkScale, 1.0f);
    EXPECT_LE(shrunk.letterHeight + (firstY - lastY) + boardPad, 200.0f);

    TextByLetters& scrolling = Make(verse, 0, u"", u"", u"", {500.0f, 200.0f}, true);
    EXPECT_GT(scrolling.verseLettersObjs.front().Get()->LocalScale().x, shrunkScale) << "one pass only";
    EXPECT_TRUE(scrolling.isScrollable);
    ASSERT_TRUE(scrolling.scroller);
    // The last row lies below the band: bringing its cell into view moves the content up.
    driver.Steps(60);
    engine::Object& content = scrolling.scroller->GetObject();
    const float before = content.LocalPosition().y;
    scrolling.ScrollToLetterVerse(*scrolling.verseLettersObjs.back().Get());
    driver.Steps(40);
    EXPECT_GT(content.LocalPosition().y, before);

    TextByLetters& roomy = Make(u"GOD IS LOVE", 0, u"", u"", u"", {800.0f, 300.0f}, true);
    EXPECT_FALSE(roomy.isScrollable) << "a board that fits does not scroll";
    EXPECT_FALSE(roomy.scroller);
    const engine::Vec3 at = roomy.verseLettersObjs.back().Get()->Position();
    roomy.ScrollToLetterVerse(*roomy.verseLettersObjs.back().Get());
    driver.Steps(30);
    EXPECT_EQ(roomy.verseLettersObjs.back().Get()->Position(), at) << "without a scroller nothing moves";
}

// The highlighted cursor cell of a blinking board starts in the highlight colour and then
// blinks towards the blank colour; a board without blinking keeps the highlight.
TEST_F(TextByLettersTest, ABlinkingCursorStartsHighlightedAndBlinksTowardsTheBlankColour)
{
    for (const bool blink : {true, false})
    {
        SCOPED_TRACE(blink ? "blinking" : "steady");
        TextByLetters* board = TextByLetters::CreateInstance(
            parent, u"GOD", false, {800.0f, 300.0f}, {boardPad, boardPad}, 4, colors, u"", u"",
            TextByLetters::viewDefault, nullptr, engine::Vec3(0.0f));
        ASSERT_NE(board, nullptr);
        board->InitLettersObjs({}, false, {3.0f, 5.0f}, 1.0f, blink);
        board->PreProcessingLetterObjects();
        engine::Object& cell = *board->verseLettersObjs.at(0).Get();
        board->SetLetterBgColor(cell);
        const PelSprite& sprite = *cell.GetComponent<PelSprite>();
        EXPECT_EQ(sprite.Color(), cursor);
        EXPECT_EQ(Cell(*board, 0).tweener.IsActive(), blink);
        driver.Steps(9);
        EXPECT_EQ(sprite.Color() != cursor, blink) << "on its way to the blank colour";
    }
}

TEST_F(TextByLettersTest, AnEarlierAnswerIsRestored)
{
    const struct Case
    {
        const char* what;
        std::u16string earlier;
        std::string typeable;
        int cursor;
        std::u16string result;
        Check check;
    } cases[] = {
        {"nothing answered", u"", "?? ????", 0, u"______", {false, true, 6}},
        {"one wrong letter", u"GXSAYS", ".? ....", 1, u"GXSAYS", {false, true, 1}},
        {"a complete answer", u"GOSAYS", ".. ....", -1, u"GOSAYS", {true, true, 0}},
        // Counted from the end while preparing and from the start in the check, as the board
        // always did: the last cells show the short answer's letters as wrong ones.
        {"a shorter answer", u"GO", ".. ????", 0, u"GO____", {false, true, 4}},
        // The cursor goes to the first cell when that one holds a wrong letter too, not to the
        // wrong one nearer the end.
        {"wrong letters in the first and the last cell",
         u"XOSAYZ",
         "?. ...?",
         0,
         u"XOSAYZ",
         {false, true, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        checks.clear();
        TextByLetters& board = Make(u"GO SAYS", 0, u"", u"", c.earlier);
        EXPECT_EQ(Typeable(board), c.typeable);
        EXPECT_EQ(board.currentLetterIndex, c.cursor);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0], c.check);
        EXPECT_EQ(board.CreateResultStr(), c.result);
    }
}

TEST_F(TextByLettersTest, OneResultUnitPerVisibleCell)
{
    TextByLetters& board = Make(u"A B, C");
    EXPECT_EQ(board.CreateResultStr(), u"____") << "spaces are not cells of the answer";
}

TEST_F(TextByLettersTest, TheNextCellSearchWrapsAround)
{
    TextByLetters& board = Make(u"AB CD");
    Cell(board, 1).isMarked = true;
    const struct Case
    {
        int from;
        int step;
        int next;
    } cases[] = {
        {-1, 1, 0}, {0, 1, 3},  {3, 1, 4},  {4, 1, 0},  {4, -1, 3},
        {3, -1, 0}, {0, -1, 4}, {2, 2, -1}, {0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.from << " step " << c.step);
        EXPECT_EQ(board.GetNextLetterIdx(c.from, c.step), c.next);
    }
    for (int i : {0, 3, 4})
        Cell(board, i).isMarked = true;
    EXPECT_EQ(board.GetNextLetterIdx(2, 1), -1);
    Cell(board, 3).isMarked = false;
    EXPECT_EQ(board.GetNextLetterIdx(3, 1), 3) << "the search may return the start itself";
}

TEST_F(TextByLettersTest, AWrongLetterStaysTypeableAndTheCursorWrapsBackToIt)
{
    TextByLetters& board = Make(u"AB");
    std::vector<bool> success;
    board.SubscribeOnSetLetter(*owner, [&success](bool right) { success.push_back(right); });
    board.EnableCursor(true);
    board.OnMouseUpButton(u"X", 0);
    EXPECT_EQ(success, std::vector<bool>{false});
    EXPECT_EQ(sounds, std::vector<ClickSound>{ClickSound::Failure});
    EXPECT_EQ(Shown(board, 0), u"X");
    EXPECT_EQ(board.verseLettersObjs[0].Get()->GetComponent<PelSprite>()->Color(), blank);
    EXPECT_EQ(board.currentLetterIndex, 1);
    board.OnMouseUpButton(u"B", 1);
    EXPECT_EQ(board.currentLetterIndex, 0) << "wrapped back to the wrong cell";
    EXPECT_EQ(board.CreateResultStr(), u"XB");
    board.OnMouseUpButton(u"A", 0);
    EXPECT_EQ(board.currentLetterIndex, -1);
    EXPECT_EQ(checks.back(), (Check{true, false, 0}));
}

TEST_F(TextByLettersTest, BackspaceClearsTheNearestEarlierWrongOrEmptyCell)
{
    TextByLetters& board = Make(u"ABCD");
    board.EnableCursor(true);
    board.OnMouseUpButton(u"X", 0);
    board.OnMouseUpButton(u"B", 0);
    EXPECT_EQ(board.currentLetterIndex, 2);
    board.OnMouseUpBackSpBtn();
    EXPECT_EQ(board.currentLetterIndex, 0) << "B was right and is skipped";
    EXPECT_EQ(Shown(board, 0), u"");
    EXPECT_FALSE(Cell(board, 0).chosen);
    board.OnMouseUpBackSpBtn();
    EXPECT_EQ(board.currentLetterIndex, 3) << "no earlier cell: the last typeable one";
}

TEST_F(TextByLettersTest, ARightLetterAfterPunctuationCompletesTheWordLater)
{
    // Fourteen letters and a comma given: the cursor is past 12 when the next word starts.
    TextByLetters& board = Make(u"ABCDEFGHIJKLMN,OPQ. RS", 0, u"", u"", u"ABCDEFGHIJKLMN,______");
    ASSERT_EQ(board.currentLetterIndex, 15);
    std::vector<char16_t> effects;
    board.SubscribeOnSetLetterEffect(*owner, [&effects](char16_t c) { effects.push_back(c); });
    board.EnableCursor(true);
    board.OnMouseUpButton(u"O", 0);
    EXPECT_TRUE(board.isAutoMarkWordInProgress());
    driver.Steps(10, 0.19);
    EXPECT_TRUE(effects.empty()) << "two seconds first";
    driver.Steps(4, 0.25);
    EXPECT_EQ(effects, std::vector<char16_t>{u'P'});
    driver.Steps(4, 0.25);
    EXPECT_EQ(effects, (std::vector<char16_t>{u'P', u'Q'}));
    driver.Steps(10, 0.25);
    EXPECT_FALSE(board.isAutoMarkWordInProgress()) << "it ends at the full stop";
    EXPECT_EQ(board.currentLetterIndex, 20);
}

TEST_F(TextByLettersTest, AKeyPressStopsTheWordCompletion)
{
    TextByLetters& board = Make(u"ABCDEFGHIJKLMN,OPQ.", 0, u"", u"", u"ABCDEFGHIJKLMN,____");
    board.EnableCursor(true);
    board.OnMouseUpButton(u"O", 0);
    ASSERT_TRUE(board.isAutoMarkWordInProgress());
    board.OnMouseDownBtn();
    EXPECT_FALSE(board.isAutoMarkWordInProgress());
    driver.Steps(30, 0.2);
    EXPECT_EQ(board.CreateResultStr(), u"ABCDEFGHIJKLMN,O___");
}

TEST_F(TextByLettersTest, OutsideTheDefaultViewTheOwnerMarksTheCells)
{
    std::vector<int> marked;
    TextByLetters* board =
        TextByLetters::CreateInstance(parent, u"AB", false, {800.0f, 300.0f}, {boardPad, boardPad}, 4, colors,
                                      u"", u"A", TextByLetters::viewSeabattle, nullptr, engine::Vec3(0.0f));
    board->InitLettersObjs({}, false, {3.0f, 5.0f}, 1.0f, false);
    board->SubscribeOnMarkLetterAsCorrect(*owner,
                                          [&marked](engine::Object& cell, const engine::Color&, bool) {
                                              marked.push_back(cell.GetComponent<MKVLetterScript>()->itemId);
                                          });
    board->PreProcessingLetterObjects();
    EXPECT_EQ(marked, std::vector<int>{0});
    EXPECT_FALSE(Cell(*board, 0).isMarked) << "the board leaves the marking to its owner";
}

TEST_F(TextByLettersTest, APausedOpeningHoldsEveryPositionForAFrame)
{
    // Six cells, none flying: running, the opening takes its waits and no time for the cells.
    const auto framesToEnd = [this](bool paused)
    {
        TextByLetters& board = Make(u"ABCDEF");
        board.SetPause(paused);
        const engine::RoutineHandle opening = board.StartRoutine(board.AnimLettersToColor());
        int frames = 0;
        while (opening.IsRunning() && frames < 100)
        {
            driver.Step(0.02);
            ++frames;
        }
        return frames;
    };
    const int running = framesToEnd(false);
    EXPECT_EQ(framesToEnd(true), running + 6) << "one frame for each of the six positions";
}

} // namespace
} // namespace pelluvia
