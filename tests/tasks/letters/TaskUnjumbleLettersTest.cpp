#include "tasks/letters/TaskUnjumbleLettersScript.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TaskUnjumble.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/WordRowScript2.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Two lines: "CAT DOG" to sort, then "{BIG SUN}" given solved.
constexpr const char* lettersTask = R"({"id": 1, "type": "unjumble", "points": 2, "data": {
    "title": "Sort the letters", "unjumble": "letters", "text": "CAT DOG\n{BIG SUN}",
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}]}})";

using Info = TaskUnjumbleLettersScript::WordInfo;

TEST(TaskUnjumbleLettersWords, BracesGiveSolvedWordsAndTheRestAreWordsToSort)
{
    struct Case
    {
        std::vector<std::u16string> lines;
        std::vector<std::u16string> words;
        std::vector<bool> solved;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {{u"CAT DOG"}, {u"CAT", u"DOG"}, {false, false}, {0, 0}},
        {{u"{BIG SUN} MOON"}, {u"BIG SUN", u"MOON"}, {true, false}, {0, 0}},
        {{u"AB{CD}EF"}, {u"AB", u"CD", u"EF"}, {false, true, false}, {0, 0, 0}},
        // A brace left open carries over to the next line.
        {{u"ONE {TWO", u"THREE} FOUR"},
         {u"ONE", u"TWO", u"THREE", u"FOUR"},
         {false, true, true, false},
         {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Info> infos = TaskUnjumbleLettersScript::ReadWords(c.lines);
        ASSERT_EQ(infos.size(), c.words.size());
        for (std::size_t k = 0; k < infos.size(); ++k)
        {
            EXPECT_EQ(infos[k].word, c.words[k]);
            EXPECT_EQ(!infos[k].wordRes.has_value(), c.solved[k]) << k;
            EXPECT_EQ(infos[k].rowIdx, c.rows[k]) << k;
        }
    }
}

// Each line is one row while its tiles are big enough; a line too long for that wraps at its
// words into the rows that give the biggest tiles, and a new line always starts a new row.
TEST(TaskUnjumbleLettersWords, ALineTooLongForLegibleTilesWrapsAtItsWords)
{
    struct Case
    {
        const char* name;
        std::vector<std::u16string> lines;
        float width, height;
        std::vector<int> rows;
    };
    // Tiles of 100 at scale 1 with no spacing; legible from 50.
    const Case cases[] = {
        {"fits as it is", {u"LOVE {ONE} ANOTHER"}, 1800.0f, 1000.0f, {0, 0, 0}},
        {"too narrow: one word a row", {u"LOVE {ONE} ANOTHER"}, 600.0f, 1000.0f, {0, 1, 2}},
        {"low: short words share a row", {u"GO TO SEA AND SAIL FAR"}, 900.0f, 300.0f, {0, 0, 0, 1, 1, 2}},
        {"a new line starts a row", {u"GOOD IS", u"A"}, 300.0f, 1000.0f, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Info> infos = TaskUnjumbleLettersScript::ReadWords(c.lines);
        const auto layout = TaskUnjumbleLettersScript::LayOutRows(infos, c.lines.size(), c.width, c.height,
                                                                  100.0f, {0.0f, 0.0f}, 50.0f);
        EXPECT_EQ(layout.rowOfWord, c.rows);
        EXPECT_EQ(layout.rows, c.rows.back() + 1);
        EXPECT_GE(100.0f * layout.scale, 50.0f);
        EXPECT_LE(static_cast<float>(layout.columns) * 100.0f * layout.scale, c.width + 0.01f);
    }
}

TEST(TaskUnjumbleLettersWords, AShuffledWordDiffersUnlessItsLettersAreAllAlike)
{
    for (int round = 0; round < 30; ++round)
    {
        for (const std::u16string word : {u"AB", u"CAT", u"ELEPHANT", u"ОВЦА"})
        {
            const std::u16string mixed = TextUtils::Shuffle(word);
            EXPECT_NE(mixed, word);
            EXPECT_TRUE(std::is_permutation(mixed.begin(), mixed.end(), word.begin()));
        }
    }
    EXPECT_EQ(TextUtils::Shuffle(u"AAA"), u"AAA");
    EXPECT_EQ(TextUtils::Shuffle(u"A"), u"A");
}

class TaskUnjumbleLettersTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(lettersTask);
    }

    void StoreWords(std::vector<std::u16string> words)
    {
        auto stored = std::make_unique<TaskUnjumbleResult>(task->taskId, 0);
        stored->words = std::move(words);
        Store(std::move(stored));
    }

    // Writes a plain picture of `width` x `height` pixels under the data folder and gives it to
    // the task's picture `index`: read from the disk, it comes within the frame that asks.
    void GivePicture(std::size_t index, std::string path, int width, int height)
    {
        engine::Texture texture(width, height);
        texture.Fill(engine::Color{0.2f, 0.5f, 0.3f, 1.0f});
        const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(texture);
        WriteData(path, std::string(bytes.begin(), bytes.end()));
        dynamic_cast<TaskUnjumble*>(task)->fbImages.at(index).imagePath = std::move(path);
    }

    static engine::Object& TileAt(const WordRowScript2& row, int slot)
    {
        return *row.SortedLetters()[static_cast<std::size_t>(slot)];
    }
};

TEST_F(TaskUnjumbleLettersTest, RowsShowTheShuffledWordsAndTheBracedWordSolved)
{
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.wordObjs.size(), 3u);
    EXPECT_NE(screen.wordObjs[0]->Arrangement(), u"CAT");
    EXPECT_NE(screen.wordObjs[1]->Arrangement(), u"DOG");
    EXPECT_TRUE(screen.wordObjs[2]->isCorrect);
    EXPECT_EQ(screen.wordObjs[2]->Arrangement(), u"BIG SUN");
    for (const engine::Object* tile : screen.wordObjs[2]->letterObjects)
        EXPECT_EQ(tile->Name(), "lt_");
    EXPECT_LT(screen.wordObjs[2]->GetObject().Position().y, screen.wordObjs[0]->GetObject().Position().y)
        << "the second line stands below the first";
    // The words of a line stand a letter height apart, each with a letter spacing of margin
    // around its tiles, and the line is centred as a whole.
    const WordRowScript2& cat = *screen.wordObjs[0];
    const WordRowScript2& dog = *screen.wordObjs[1];
    const float sx = cat.stepLetter - screen.letterHeight;
    const float catEdge = TileAt(cat, 2).Position().x + screen.letterHeight / 2.0f;
    const float dogEdge = TileAt(dog, 0).Position().x - screen.letterHeight / 2.0f;
    EXPECT_NEAR(dogEdge - catEdge, screen.letterHeight + 2.0f * sx, 0.01f);
    EXPECT_NEAR(cat.GetObject().LocalPosition().x + dog.GetObject().LocalPosition().x, 0.0f, 0.01f);
    EXPECT_FALSE(IsDone(screen));
}

// An Arabic line reads from the right: its first word stands rightmost and each word's first
// letter at its row's right end; the stored and checked arrangement is in reading order.
TEST_F(TaskUnjumbleLettersTest, AnArabicLineAndItsWordsRunRightToLeft)
{
    // Light (to sort) and peace (given solved), on one line.
    const std::u16string light = u"\u0646\u0648\u0631";
    const std::u16string peace = u"\u0633\u0644\u0627\u0645";
    UseTask(R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "t", "unjumble": "letters",
        "text": ")" +
            engine::Utf::ToUtf8(light + u" {" + peace + u"}") + R"(",
        "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}]}})");
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ASSERT_EQ(screen.wordObjs.size(), 2u);
    const WordRowScript2& first = *screen.wordObjs[0];
    const WordRowScript2& second = *screen.wordObjs[1];
    EXPECT_GT(first.GetObject().Position().x, second.GetObject().Position().x)
        << "the first word on the right";
    EXPECT_EQ(second.Arrangement(), peace);
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_LT(TileAt(second, slot).Position().x, TileAt(second, slot - 1).Position().x) << slot;
    EXPECT_EQ(TileAt(second, 0).GetComponent<ItemAnim>()->text, std::u16string(1, peace[0]))
        << "the first letter stands rightmost";
    // Sorted by the child: the shuffled word comes right once its letters read from the right.
    for (int step = 0; step < 6 && !screen.wordObjs[0]->isCorrect; ++step)
    {
        engine::Vec3 from{0.0f};
        engine::Vec3 to{0.0f};
        ASSERT_TRUE(first.HintMove(from, to));
        Drag(from, to);
    }
    EXPECT_TRUE(first.isCorrect);
    EXPECT_EQ(first.Arrangement(), light);
    EXPECT_GT(TileAt(first, 0).Position().x, TileAt(first, 2).Position().x);
}

// A tall window: the second sample's one Arabic line of three words (the middle one given
// solved) is too long for one row of legible tiles. It wraps, first word on top and each row
// set from the right, and every tile stays inside the window.
TEST_F(TaskUnjumbleLettersTest, AnArabicLineTooLongForATallWindowWrapsIntoLegibleRows)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 16.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    const std::u16string love = u"\u0623\u062d\u0628\u0648\u0627";
    const std::u16string others = u"\u0628\u0639\u0636\u0643\u0645";
    const std::u16string eachOther = u"\u0628\u0639\u0636\u0627";
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "letters",
        "text": ")" +
            engine::Utf::ToUtf8(love + u" {" + others + u"} " + eachOther) + R"("}})");
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.wordObjs.size(), 3u);
    EXPECT_GE(screen.letterHeight, 0.075f * 720.0f) << "tiles a child can read and grab";
    for (std::size_t k = 1; k < screen.wordObjs.size(); ++k)
        EXPECT_LT(screen.wordObjs[k]->GetObject().Position().y,
                  screen.wordObjs[k - 1]->GetObject().Position().y)
            << "word " << k << " stands below the one before it";
    const WordRowScript2& given = *screen.wordObjs[1];
    EXPECT_EQ(given.Arrangement(), others);
    EXPECT_GT(TileAt(given, 0).Position().x, TileAt(given, 4).Position().x) << "read from the right";
    const float edge = PelluviaController::ScreenWidth / 2.0f;
    for (const WordRowScript2* row : screen.wordObjs)
        for (const engine::Object* tile : row->letterObjects)
        {
            EXPECT_LE(tile->Position().x + screen.letterHeight / 2.0f, edge);
            EXPECT_GE(tile->Position().x - screen.letterHeight / 2.0f, -edge);
        }
}

// A task without areas of its own: the rows take the whole screen under the title down to the
// navigation bar and stand in its middle, in a wide window and in a tall one, rather than in the
// upper part over a bare lower half.
TEST_F(TaskUnjumbleLettersTest, WithTheDefaultAreasTheRowsStandInTheMiddleOfTheFreeScreen)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "letters",
            "text": "LOVE {ONE} OTHER"}})");
        auto& screen = Start<TaskUnjumbleLettersScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* work = screen.WorkArea();
        ASSERT_NE(work, nullptr);
        const float half = engine::BoxCollider::SizeXY(work).y / 2.0f;
        const float floor = TaskAreasLayout::StretchFloorY();
        ASSERT_TRUE(std::isfinite(floor));
        EXPECT_NEAR(work->Position().y - half, floor, 0.5f) << "the rows' area reaches down to the bar";
        float top = -1e9f;
        float bottom = 1e9f;
        for (const WordRowScript2* row : screen.wordObjs)
            for (const engine::Object* tile : row->letterObjects)
            {
                top = std::max(top, tile->Position().y + screen.letterHeight / 2.0f);
                bottom = std::min(bottom, tile->Position().y - screen.letterHeight / 2.0f);
            }
        EXPECT_NEAR((top + bottom) / 2.0f, work->Position().y, 0.05f * window.y)
            << "the rows stand off the middle";
        Leave(screen);
    }
}

// A tall window: a given word that spans a space ("{GOD MADE}") no longer keeps its line from
// wrapping into legible rows: its parts stand in rows of their own, each whole in the window,
// and the given word is still stored whole.
TEST_F(TaskUnjumbleLettersTest, AGivenWordSpanningASpaceWrapsAtItInATallWindow)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 16.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "letters",
        "text": "LIGHT SUN\n{GOD MADE} TREES"}})");
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.wordObjs.size(), 4u);
    EXPECT_GE(screen.letterHeight, TaskUnjumbleLettersScript::minTileShare * 720.0f)
        << "tiles a child can read and grab";
    const WordRowScript2& given = *screen.wordObjs[2];
    EXPECT_TRUE(given.isCorrect);
    EXPECT_EQ(given.Arrangement(), u"GOD");
    const engine::Object* made = driver.world.Find("h_word_2_3");
    ASSERT_NE(made, nullptr) << "the given word's second part has a row of its own";
    EXPECT_LT(made->Position().y, given.GetObject().Position().y) << "below its first part";
    const float edge = PelluviaController::ScreenWidth / 2.0f;
    for (const auto& child : given.GetObject().Parent()->Children())
        if (const auto* row = child->GetComponent<WordRowScript2>())
            for (const engine::Object* tile : row->letterObjects)
            {
                EXPECT_LE(tile->Position().x + screen.letterHeight / 2.0f, edge);
                EXPECT_GE(tile->Position().x - screen.letterHeight / 2.0f, -edge);
            }
    Leave(screen);
    const auto* stored = Stored<TaskUnjumbleResult>();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->words.size(), 4u);
    EXPECT_EQ(stored->words[2], u"GOD MADE");
}

// A wide window: a line of the second sample fits one row only as a strip of small tiles
// across the width, its words told apart by gaps alone. It wraps at its words into rows of
// big tiles, first word on top, the rows inside the window, in either script.
TEST_F(TaskUnjumbleLettersTest, ALineOfSmallTilesAcrossAWideWindowWrapsIntoBiggerRows)
{
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::padding = 9.0f;
    PelluviaController::safeAspect = 1280.0f / 720.0f;
    const std::u16string jesusIsLord = u"\u064a\u0633\u0648\u0639 \u0647\u0648 \u0627\u0644\u0631\u0628";
    for (const std::u16string& text :
         {std::u16string(u"Love one {another}"), std::u16string(u"Jesus is Lord"), jesusIsLord})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(text));
        UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "letters",
            "view": "inline", "text": ")" +
                engine::Utf::ToUtf8(text) + R"("}})");
        auto& screen = Start<TaskUnjumbleLettersScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.wordObjs.size(), 3u);
        EXPECT_GE(screen.letterHeight, 0.13f * 720.0f) << "tiles an eighth of the window height at least";
        const float top = screen.wordObjs[0]->GetObject().Position().y;
        EXPECT_LT(screen.wordObjs[2]->GetObject().Position().y, top) << "the last word on a row below";
        const float edge = PelluviaController::ScreenWidth / 2.0f - 0.05f * PelluviaController::ScreenWidth;
        for (const WordRowScript2* row : screen.wordObjs)
            for (const engine::Object* tile : row->letterObjects)
            {
                EXPECT_LE(tile->Position().x + screen.letterHeight / 2.0f, edge);
                EXPECT_GE(tile->Position().x - screen.letterHeight / 2.0f, -edge);
            }
        // Gone unsaved, so the next line starts unplayed.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A letter shaped for its word stands alone on its tile: the medial nun of a shaped word shows
// as the isolated nun, and the tile still holds the unit the word is compared by.
TEST_F(TaskUnjumbleLettersTest, ATileShowsItsArabicLetterStandingAlone)
{
    engine::Object& parent = driver.world.CreateObject("row");
    const struct Case
    {
        std::u16string held;
        std::u16string shown;
    } cases[] = {
        {u"\uFEE8", u"\uFEE5"},
        {u"\u0646", u"\uFEE5"},
        {u"A", u"A"},
        {u"AB", u"AB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.held));
        engine::Object& tile =
            LetterTiles::Create(parent, "ltr0", c.held, {60.0f, 60.0f}, LetterTiles::Look{});
        EXPECT_EQ(tile.GetComponent<ItemAnim>()->text, c.held);
        ASSERT_NE(LetterTiles::Text(tile), nullptr);
        EXPECT_EQ(LetterTiles::Text(tile)->Text(), c.shown);
    }
}

TEST_F(TaskUnjumbleLettersTest, DraggingALetterShiftsTheOthersAndTheDropChecksTheWord)
{
    struct Case
    {
        const char* name;
        std::u16string start;
        int from;
        int to;
        std::u16string after;
        bool right;
    };
    const Case cases[] = {
        {"first over the third: the second and third move left", u"TCA", 0, 2, u"CAT", true},
        {"last to the front: the others move right", u"ATC", 2, 0, u"CAT", true},
        {"to a neighbour: one swap", u"ACT", 0, 1, u"CAT", true},
        {"a move that leaves the word wrong", u"CTA", 0, 1, u"TCA", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreWords({c.start, u"GOD", u"BIG SUN"});
        auto& screen = Start<TaskUnjumbleLettersScript>();
        WordRowScript2& row = *screen.wordObjs[0];
        ASSERT_EQ(row.Arrangement(), c.start);
        Drag(TileAt(row, c.from).Position(), TileAt(row, c.to).Position());
        EXPECT_EQ(row.Arrangement(), c.after);
        EXPECT_EQ(row.isCorrect, c.right);
        ASSERT_NE(Stored<TaskUnjumbleResult>(), nullptr);
        ASSERT_FALSE(Stored<TaskUnjumbleResult>()->words.empty());
        EXPECT_EQ(Stored<TaskUnjumbleResult>()->words[0], c.right ? c.after : c.start)
            << "a word that comes right is stored at once";
        Run(0.7);
        EXPECT_EQ(screen.SelectedAnswCount(), c.right ? 1 : 0);
        EXPECT_FALSE(IsDone(screen)) << "DOG is still wrong";
        for (const engine::Object* tile : row.letterObjects)
            EXPECT_EQ(tile->Name(), c.right ? "lt_" : "ltr0");
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A word that comes right sends one sweep of stars across the screen along its row, from
// x = -500 to 500 at 400 units a second; a row given solved has none.
TEST_F(TaskUnjumbleLettersTest, AWordThatComesRightSweepsStarsAlongItsRowOnce)
{
    StoreWords({u"ACT", u"GOD", u"BIG SUN"});
    auto& screen = Start<TaskUnjumbleLettersScript>();
    WordRowScript2& row = *screen.wordObjs[0];
    EXPECT_EQ(screen.wordObjs[2]->StarEmitter(), nullptr) << "no stars for a row given solved";
    EXPECT_EQ(row.StarEmitter(), nullptr);
    Drag(TileAt(row, 0).Position(), TileAt(row, 1).Position());
    ASSERT_EQ(row.Arrangement(), u"CAT");
    CustomParticles* stars = row.StarEmitter();
    ASSERT_NE(stars, nullptr);
    const engine::Object& emitter = stars->GetObject();
    EXPECT_EQ(emitter.Parent(), row.GetObject().Parent()->Parent()) << "the stars fly over the whole screen";
    Run(1.1);
    // 0.1 s of waiting, then about a second of the sweep.
    EXPECT_NEAR(emitter.Position().x, -500.0f + 400.0f * 1.0f, 20.0f);
    EXPECT_NEAR(emitter.Position().y, row.GetObject().Position().y, 0.5f);
    EXPECT_NEAR(emitter.Position().z, -450.0f, 0.5f);
    Run(2.0);
    if (CustomParticles* after = row.StarEmitter())
    {
        EXPECT_FLOAT_EQ(after->GetObject().Position().x, WordRowScript2::startStarX) << "back at the start";
    }
    // Checking the row again starts no second sweep.
    EXPECT_TRUE(row.CheckCorrect(true));
    Run(0.5);
    if (CustomParticles* again = row.StarEmitter())
    {
        EXPECT_FLOAT_EQ(again->GetObject().Position().x, WordRowScript2::startStarX);
    }
}

TEST_F(TaskUnjumbleLettersTest, ATileMovesOnlyWithinABandAroundItsRow)
{
    StoreWords({u"ACT", u"GOD", u"BIG SUN"});
    auto& screen = Start<TaskUnjumbleLettersScript>();
    engine::Object& tile = TileAt(*screen.wordObjs[0], 0);
    const engine::Vec3 from = tile.Position();
    Press(from);
    DragTo(from, {from.x, from.y - 400.0f, from.z});
    const float height = screen.letterHeight;
    EXPECT_NEAR(tile.Position().y, from.y - 2.0f / 3.0f * height + height / 2.0f, 1.0f);
    DragTo({from.x, from.y - 400.0f, from.z}, {from.x, from.y + 400.0f, from.z});
    EXPECT_NEAR(tile.Position().y, from.y + height / 2.0f, 1.0f);
    Release();
    EXPECT_EQ(tile.LocalPosition().x, tile.GetComponent<ItemAnim>()->startPosition.x);
}

TEST_F(TaskUnjumbleLettersTest, SolvingEveryWordFinishesTheTaskAndTheArrangementIsStored)
{
    StoreWords({u"ACT", u"GOD", u"BIG SUN"});
    auto& screen = Start<TaskUnjumbleLettersScript>();
    Drag(TileAt(*screen.wordObjs[0], 0).Position(), TileAt(*screen.wordObjs[0], 1).Position());
    Drag(TileAt(*screen.wordObjs[1], 0).Position(), TileAt(*screen.wordObjs[1], 2).Position());
    Run(0.7);
    EXPECT_EQ(screen.wordObjs[1]->Arrangement(), u"ODG");
    Drag(TileAt(*screen.wordObjs[1], 0).Position(), TileAt(*screen.wordObjs[1], 1).Position());
    Run(0.7);
    EXPECT_TRUE(IsDone(screen));
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    Leave(screen);
    const auto* stored = Stored<TaskUnjumbleResult>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->words, (std::vector<std::u16string>{u"CAT", u"DOG", u"BIG SUN"}));
}

TEST_F(TaskUnjumbleLettersTest, AStoredArrangementComesBackAndAStaleOneIsDiscarded)
{
    struct Case
    {
        const char* name;
        std::vector<std::u16string> stored;
        bool kept;
    };
    const Case cases[] = {
        {"the same letters", {u"TCA", u"DOG", u"BIG SUN"}, true},
        {"another word's letters", {u"XYZ", u"DOG", u"BIG SUN"}, false},
        {"fewer words", {u"TCA"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreWords(c.stored);
        engine::LogCapture capture;
        auto& screen = Start<TaskUnjumbleLettersScript>();
        EXPECT_EQ(capture.Mentions("no longer match"), !c.kept);
        if (c.kept)
        {
            EXPECT_EQ(screen.wordObjs[0]->Arrangement(), u"TCA");
            EXPECT_TRUE(screen.wordObjs[1]->isCorrect) << "a word stored right comes back solved";
            EXPECT_EQ(screen.SelectedAnswCount(), 1);
        }
        else
        {
            EXPECT_NE(screen.wordObjs[0]->Arrangement(), u"CAT");
            EXPECT_NE(screen.wordObjs[1]->Arrangement(), u"DOG");
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A line that needs the whole width (the sample's "God made the stars") keeps a padding from
// both window edges: no tile touches the edge or is cut by it.
TEST_F(TaskUnjumbleLettersTest, TheLongestLineKeepsAPaddingFromBothWindowEdges)
{
    auto* model = dynamic_cast<TaskUnjumble*>(task);
    ASSERT_NE(model, nullptr);
    model->text = u"{THE} LIGHT AND THE STARS AND THE SEA";
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const float edge = PelluviaController::ScreenWidth / 2.0f - PelluviaController::padding;
    float left = 1e9f;
    float right = -1e9f;
    for (const WordRowScript2* row : screen.wordObjs)
        for (const engine::Object* tile : row->letterObjects)
        {
            left = std::min(left, tile->Position().x - screen.letterHeight / 2.0f);
            right = std::max(right, tile->Position().x + screen.letterHeight / 2.0f);
        }
    EXPECT_LE(right, edge + 0.01f);
    EXPECT_GE(left, -edge - 0.01f);
    // A margin the eye sees: the end tiles stand clear of the window's edges.
    const float clear = PelluviaController::ScreenWidth / 2.0f - 0.05f * PelluviaController::ScreenWidth;
    EXPECT_LE(right, clear);
    EXPECT_GE(left, -clear);
    EXPECT_GT(right - left, edge) << "the line still fills most of the width";
}

TEST_F(TaskUnjumbleLettersTest, AnEmptyListedWordBecomesADashedRowAndIsReported)
{
    auto* model = dynamic_cast<TaskUnjumble*>(task);
    ASSERT_NE(model, nullptr);
    model->text.clear();
    model->words = {"God", ""};
    engine::LogCapture capture;
    auto& screen = Start<TaskUnjumbleLettersScript>();
    EXPECT_TRUE(capture.Mentions("word is empty!"));
    EXPECT_EQ(screen.lines, (std::vector<std::u16string>{u"God", u"----"}));
}

// The picture variant without a text puts the letters of its picture words in order, a word a
// row, and ends when they read right.
TEST_F(TaskUnjumbleLettersTest, PictureWordsWithoutATextAreTheRowsToSolve)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "images",
        "images": [{"word": "SUN", "image": {"raster": "sun.png"}}, {"word": "TREE", "image": {"raster": "tree.png"}},
                   {"word": "BOAT", "image": {"raster": "boat.png"}}]}})");
    for (std::size_t k = 0; k < 3; ++k)
        GivePicture(k, "/pictures/" + std::to_string(k) + ".png", 64, 64);
    auto& screen = Start<TaskUnjumbleLettersScript>();
    EXPECT_EQ(screen.lines, (std::vector<std::u16string>{u"SUN", u"TREE", u"BOAT"}));
    SolveByHand(screen, 40.0);
    EXPECT_EQ(screen.wordObjs[1]->Arrangement(), u"TREE");
    EXPECT_TRUE(IsDone(screen));
}

// The picture variant shows each pictured word's picture, whole, on a card about its row's
// height or larger: beside the row in a wide window, above it in a tall one, inside the window
// and clear of every tile. A word the task gives no picture has no card.
TEST_F(TaskUnjumbleLettersTest, EachPicturedWordShowsItsPictureOnACardClearOfTheTiles)
{
    const int heights[] = {96, 120};
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{640.0f, 360.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "Name the pictures",
            "unjumble": "images", "text": "SUN\nTREE\nBOAT", "images": [{"word": "SUN", "image": {"raster": "a.png"}},
            {"word": "TREE", "key": " baum ", "image": {"raster": "b.png"}}]}})");
        GivePicture(0, "/pictures/sun.png", 96, heights[0]);
        GivePicture(1, "/pictures/tree.png", 60, heights[1]);
        auto& screen = Start<TaskUnjumbleLettersScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.pictures.size(), 2u) << "one card per pictured word";
        const bool tall = window.y > window.x;
        for (std::size_t k = 0; k < screen.pictures.size(); ++k)
        {
            SCOPED_TRACE(k);
            const engine::Object& card = *screen.pictures[k];
            const auto* quad = card.GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_NE(quad, nullptr) << "the picture is drawn";
            ASSERT_NE(quad->material, nullptr);
            ASSERT_NE(quad->material->mainTexture, nullptr);
            EXPECT_EQ(quad->material->mainTexture->Height(), heights[k]);
            const engine::Vec2 size = LetterTiles::FaceSize(card) * card.LossyScale().x;
            EXPECT_GE(size.y, 0.95f * screen.letterHeight) << "about the row's height or more";
            const engine::Vec3 at = card.Position();
            EXPECT_LE(std::abs(at.x) + size.x / 2.0f, PelluviaController::ScreenWidth / 2.0f);
            EXPECT_LE(std::abs(at.y) + size.y / 2.0f, PelluviaController::ScreenHeight / 2.0f);
            for (const WordRowScript2* row : screen.wordObjs)
                for (const engine::Object* tile : row->SortedLetters())
                {
                    const float half = screen.letterHeight / 2.0f;
                    const engine::Vec3 t = tile->Position();
                    const bool apart = std::abs(t.x - at.x) >= half + size.x / 2.0f ||
                                       std::abs(t.y - at.y) >= half + size.y / 2.0f;
                    EXPECT_TRUE(apart) << "the card covers a tile";
                }
            // Its own row: beside it at the same height, or under it.
            const engine::Vec3 first = screen.wordObjs[k]->SortedLetters().front()->Position();
            if (tall)
                EXPECT_LT(first.y, at.y - size.y / 2.0f);
            else
            {
                EXPECT_NEAR(first.y, at.y, 1.0f);
                EXPECT_LT(at.x + size.x / 2.0f, first.x);
            }
        }
        Leave(screen);
    }
}

TEST_F(TaskUnjumbleLettersTest, ALiftDuringAPauseLetsTheTileGo)
{
    StoreWords({u"ACT", u"GOD", u"BIG SUN"});
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ExpectALiftDuringAPauseLetsGo(screen, TileAt(*screen.wordObjs[0], 0));
}

TEST_F(TaskUnjumbleLettersTest, ThePauseIsTheFrameworks)
{
    auto& screen = Start<TaskUnjumbleLettersScript>();
    ExpectFrameworkPause(screen);
}

TEST_F(TaskUnjumbleLettersTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<TaskUnjumbleLettersScript>();
    SolveByHand(screen, 30.0);
    EXPECT_EQ(screen.wordObjs[0]->Arrangement(), u"CAT");
    EXPECT_EQ(screen.wordObjs[1]->Arrangement(), u"DOG");
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test
