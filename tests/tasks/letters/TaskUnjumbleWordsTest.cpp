#include "tasks/letters/TaskUnjumbleWordsScript.h"

#include "app/PelluviaController.h"
#include "content/TaskUnjumbleResult.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordScript.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

#include "engine/render/SlicedSprite.h"

#include "ui/text/IPelText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// "In the beginning God made" with "In" fixed, then the reference.
constexpr const char* wordsTask = R"({"id": 1, "type": "unjumble", "points": 2, "data": {
    "title": "Put the words in order", "unjumble": "words",
    "text": "{In} the beginning God made <Gen 1:1>",
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}]}})";

using Words = std::vector<std::u16string>;

TEST(TaskUnjumbleWordsText, BracesFixWordsAndTheReferenceIsOneFixedTile)
{
    struct Case
    {
        std::u16string verse;
        std::u16string answer;
        Words words;
    };
    const Case cases[] = {
        {u"God made the world", u"God made the world", {u"God", u"made", u"the", u"world"}},
        {u"{In the} beginning God <Gen 1:1>",
         u"In the beginning God <Gen 1:1>",
         {u"^In", u"^the", u"beginning", u"God", u"^<Gen 1:1>"}},
        // A brace glued to the word before still parts them.
        {u"God{made} the world", u"God made the world", {u"God", u"^made", u"the", u"world"}},
        {u"Jesus wept <John 11:35>", u"Jesus wept <John 11:35>", {u"Jesus", u"wept", u"^<John 11:35>"}},
        // Only a reference after the first character becomes a fixed group; one in braces
        // already is one.
        {u"<John 11:35> Jesus wept", u"<John 11:35> Jesus wept", {u"<John", u"11:35>", u"Jesus", u"wept"}},
        {u"Jesus wept {<John 11:35>}", u"Jesus wept <John 11:35>", {u"Jesus", u"wept", u"^<John 11:35>"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TaskUnjumbleWordsScript::PreProcessVerse(c.verse), c.answer);
        EXPECT_EQ(TaskUnjumbleWordsScript::PreProcessWords(c.verse, false), c.words);
    }
    // Shuffled, every stretch stays between its fixed words.
    for (int round = 0; round < 20; ++round)
    {
        const Words mixed = TaskUnjumbleWordsScript::PreProcessWords(u"{A} b c d {E} f g", true);
        ASSERT_EQ(mixed.size(), 7u);
        EXPECT_EQ(mixed[0], u"^A");
        EXPECT_EQ(mixed[4], u"^E");
        EXPECT_TRUE(
            std::is_permutation(mixed.begin() + 1, mixed.begin() + 4, Words{u"b", u"c", u"d"}.begin()));
        EXPECT_NE(Words(mixed.begin() + 1, mixed.begin() + 4), (Words{u"b", u"c", u"d"}));
    }
}

class TaskUnjumbleWordsTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(wordsTask);
    }

    void StoreVerse(std::u16string verse)
    {
        auto stored = std::make_unique<TaskUnjumbleResult>(task->taskId, 1);
        stored->verse = std::move(verse);
        Store(std::move(stored));
    }

    // Drags the tile at display position `from` towards the tile at `to` as a child does: in small
    // steps until the tile's slot has opened at `to` (or the target is reached), then lets go.
    void Move(TaskUnjumbleWordsScript& screen, std::size_t from, std::size_t to)
    {
        engine::Object& tile = *screen.TileAt(from);
        const engine::Vec3 start = tile.Position();
        const engine::Vec3 end = screen.TileAt(to)->Position();
        Press(start);
        const engine::Vec3 d = end - start;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(d.x) / 4.0f)));
        for (int k = 1; k <= steps && screen.TileAt(to) != &tile; ++k)
        {
            PointAt(start + d * (static_cast<float>(k) / static_cast<float>(steps)));
            driver.Step(frame);
        }
        Release();
        Run(0.3);
    }
};

TEST_F(TaskUnjumbleWordsTest, TheTilesStartMixedWithTheFixedOnesInPlace)
{
    auto& screen = Start<TaskUnjumbleWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const Words shown = screen.Shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.front(), u"In");
    EXPECT_EQ(shown.back(), u"<Gen 1:1>");
    EXPECT_NE(shown, (Words{u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"}));
    EXPECT_TRUE(screen.TileAt(0)->GetComponent<WordScript>()->isMarkDef);
    EXPECT_EQ(screen.TileAt(0)->Name(), "lt_");
    EXPECT_FALSE(IsDone(screen));
    const engine::Object* reference = screen.TileAt(5);
    ASSERT_NE(reference, nullptr);
    const IPelText* label = reference->GetComponentInChildren<IPelText>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), u"Gen 1:1") << "the reference shows without its brackets";
}

// A task that names no areas (as another author writes it) gets both default work areas, and
// its few tiles stand in their middle rather than in a line along the upper area's left edge.
TEST_F(TaskUnjumbleWordsTest, ATaskWithoutAreasCentresItsTilesUnderTheTitle)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "Put the words in order",
        "unjumble": "words", "text": "The Lord is my shepherd"}})");
    auto& screen = Start<TaskUnjumbleWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.TileAt(0), nullptr);
    const engine::Object* area = screen.TileAt(0)->Parent();
    ASSERT_NE(area, nullptr);
    const auto* box = area->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float H = PelluviaController::ScreenHeight;
    EXPECT_GE(box->size.y, 0.55f * H) << "both default work areas";
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    for (std::size_t i = 0; i < screen.Shown().size(); ++i)
    {
        // The tiles' edges: words differ in width, and the shuffle may put any word at a row's end.
        const engine::Object& tile = *screen.TileAt(i);
        const engine::Vec3 at = tile.Position();
        const engine::Vec2 half = LetterTiles::FaceSize(tile) * tile.LossyScale().x / 2.0f;
        left = std::min(left, at.x - half.x);
        right = std::max(right, at.x + half.x);
        low = std::min(low, at.y - half.y);
        high = std::max(high, at.y + half.y);
    }
    const engine::Vec3 middle = area->Position() + box->center;
    EXPECT_NEAR((left + right) / 2.0f, middle.x, 0.03f * PelluviaController::ScreenWidth);
    EXPECT_NEAR((low + high) / 2.0f, middle.y, 0.05f * H);
}

// A short verse stands large in its area, in a wide window and in a tall one: its tiles, each
// on a rim that sets it off the sky, are over a quarter of the area high and stay inside it.
TEST_F(TaskUnjumbleWordsTest, AShortVerseStandsLargeOnRimmedTiles)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "Build the verse",
            "unjumble": "words", "text": "God is love"}})");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* area = screen.TileAt(0)->Parent();
        const auto* box = area->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Vec3 middle = area->Position() + box->center;
        for (std::size_t i = 0; i < screen.Shown().size(); ++i)
        {
            const engine::Object& tile = *screen.TileAt(i);
            const engine::Vec2 size = LetterTiles::FaceSize(tile) * tile.LossyScale().x;
            EXPECT_GE(size.y, 0.25f * box->size.y) << i;
            EXPECT_LE(std::abs(tile.Position().x - middle.x) + size.x / 2.0f, box->size.x / 2.0f) << i;
            const engine::Object* rim = tile.FindChild("faceSpr")->FindChild("rimSpr");
            ASSERT_NE(rim, nullptr) << i;
            const auto* rimSprite = rim->GetComponent<engine::SlicedSprite>();
            EXPECT_GT(rimSprite->dimensions.y, LetterTiles::FaceSize(tile).y)
                << "the rim shows round the face";
            EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the face";
        }
        // Neighbours in a row keep a gap between their rims.
        for (std::size_t i = 0; i + 1 < screen.Shown().size(); ++i)
        {
            const engine::Object& left = *screen.TileAt(i);
            const engine::Object& right = *screen.TileAt(i + 1);
            if (std::abs(left.Position().y - right.Position().y) > 1.0f) continue;
            const auto rimHalf = [](const engine::Object& tile)
            {
                const auto* rim =
                    tile.FindChild("faceSpr")->FindChild("rimSpr")->GetComponent<engine::SlicedSprite>();
                return rim->dimensions.x * tile.LossyScale().x / 2.0f;
            };
            EXPECT_GT(std::abs(right.Position().x - left.Position().x) - rimHalf(left) - rimHalf(right), 1.0f)
                << i;
        }
        Leave(screen);
    }
}

// A verse that would fill a row as wide as the window wraps instead: its tiles keep clear of
// the window's sides, in either script and on a phone's window too, and still stand in the middle.
TEST_F(TaskUnjumbleWordsTest, ALongVerseKeepsClearOfTheWindowsSides)
{
    const char* verses[] = {
        "{In} the beginning God made the world <Genesis 1:1>",
        "\u0641\u064A \u0627\u0644\u0628\u062F\u0621 \u062E\u0644\u0642 \u0627\u0644\u0644\u0647 "
        "\u0627\u0644\u0633\u0645\u0627\u0648\u0627\u062A \u0648\u0627\u0644\u0623\u0631\u0636 "
        "\u0643\u0644\u0647\u0627 \u0645\u0639\u0627",
    };
    // A phone's small window too, where the fit fills a row to its last units.
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{640.0f, 360.0f}})
        for (const char* verse : verses)
        {
            SCOPED_TRACE(std::string(verse) + " at " + std::to_string(window.x));
            ::test::TestScreen::UseMetrics(window);
            UseTask(
                std::string(
                    R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "Put the words in order",
            "unjumble": "words", "text": ")") +
                verse + R"(", "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 60,
            "items_alignment": "center,middle"}]}})");
            auto& screen = Start<TaskUnjumbleWordsScript>();
            ASSERT_TRUE(screen.IsTaskSet());
            float left = 1e9f, right = -1e9f;
            for (std::size_t i = 0; i < screen.Shown().size(); ++i)
            {
                const engine::Object& tile = *screen.TileAt(i);
                const float half = LetterTiles::FaceSize(tile).x * tile.LossyScale().x / 2.0f;
                left = std::min(left, tile.Position().x - half);
                right = std::max(right, tile.Position().x + half);
            }
            const float edge = PelluviaController::ScreenWidth / 2.0f;
            // More than the few paddings that read as touching on a phone.
            const float clear =
                std::max(2.5f * PelluviaController::padding, 0.03f * PelluviaController::ScreenWidth);
            EXPECT_GT(left, -edge + clear);
            EXPECT_LT(right, edge - clear);
            EXPECT_NEAR(left + right, 0.0f, 0.06f * PelluviaController::ScreenWidth);
            Leave(screen);
        }
}

// The pills of a verse never touch: neighbours in a row and the rows one under the other keep
// at least a quarter of a pill's height clear between their rims, in a wide, a tall and a
// phone's window and in either script's lengths of words.
TEST_F(TaskUnjumbleWordsTest, PillsKeepAQuarterOfTheirHeightClearOfEachOther)
{
    const char* verses[] = {
        "{In} the beginning God made the world <Genesis 1:1>",
        "{\u0412} \u043D\u0430\u0447\u0430\u043B\u0435 \u0411\u043E\u0433 "
        "\u0441\u043E\u0442\u0432\u043E\u0440\u0438\u043B \u043D\u0435\u0431\u043E \u0438 "
        "\u0437\u0435\u043C\u043B\u044E <\u0411\u044B\u0442\u0438\u0435 1:1>",
        "\u041D\u043E\u0439 \u043F\u043E\u0441\u0442\u0440\u043E\u0438\u043B "
        "\u0431\u043E\u043B\u044C\u0448\u043E\u0439 \u043A\u043E\u0432\u0447\u0435\u0433",
    };
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{640.0f, 360.0f}})
        for (const char* verse : verses)
        {
            SCOPED_TRACE(std::string(verse) + " at " + std::to_string(window.x));
            ::test::TestScreen::UseMetrics(window);
            UseTask(std::string(R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "t",
            "unjumble": "words", "text": ")") +
                    verse + R"(", "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 60,
            "items_alignment": "center,middle"}]}})");
            auto& screen = Start<TaskUnjumbleWordsScript>();
            ASSERT_TRUE(screen.IsTaskSet());
            struct Box
            {
                float left, right, low, high;
            };
            std::vector<Box> boxes;
            for (std::size_t i = 0; i < screen.Shown().size(); ++i)
            {
                const engine::Object& tile = *screen.TileAt(i);
                const auto* rim =
                    tile.FindChild("faceSpr")->FindChild("rimSpr")->GetComponent<engine::SlicedSprite>();
                const engine::Vec2 half = rim->dimensions * tile.LossyScale().x / 2.0f;
                const engine::Vec3 at = tile.Position();
                boxes.push_back({at.x - half.x, at.x + half.x, at.y - half.y, at.y + half.y});
            }
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                {
                    const Box& a = boxes[i];
                    const Box& b = boxes[j];
                    const float clear = 0.25f * std::min(a.high - a.low, b.high - b.low);
                    const float apartX = std::max(b.left - a.right, a.left - b.right);
                    const float apartY = std::max(b.low - a.high, a.low - b.high);
                    EXPECT_GE(std::max(apartX, apartY), clear - 0.5f) << i << " and " << j;
                }
            Leave(screen);
        }
}

// An Arabic verse reads from the right: its rows fill from the area's right edge, even where
// the area aligns its items left, the first word rightmost; a drag and the hand reorder it by
// that order.
TEST_F(TaskUnjumbleWordsTest, AnArabicVerseStandsAndReordersFromTheRight)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 1, "data": {"title": "رتب الكلمات",
        "unjumble": "words", "text": "{في} البدء خلق الله",
        "areas": [{"name": "bubble", "height": 14},
                  {"name": "work", "height": 70, "items_alignment": "left,top"}]}})");
    const Words right{u"في", u"البدء", u"خلق", u"الله"};
    const auto rowOrder = [](const TaskUnjumbleWordsScript& screen)
    {
        const engine::Object& area = *screen.TileAt(0)->Parent();
        const float areaRight = area.Position().x + area.GetComponent<engine::BoxCollider>()->size.x / 2.0f;
        const engine::Object& first = *screen.TileAt(0);
        const float firstRight =
            first.Position().x + LetterTiles::FaceSize(first).x * first.LossyScale().x / 2.0f;
        EXPECT_GT(firstRight, areaRight - 0.1f * PelluviaController::ScreenWidth)
            << "the row starts at the right";
        for (std::size_t i = 1; i < screen.Shown().size(); ++i)
            EXPECT_LT(screen.TileAt(i)->Position().x, screen.TileAt(i - 1)->Position().x)
                << "word " << i << " stands left of the word before it";
    };
    const struct
    {
        const char* name;
        std::u16string stored;
        std::size_t from;
        std::size_t to;
    } drags[] = {
        {"a word dragged back over two", u"{في} خلق الله البدء", 3, 1},
        {"a word dragged forward over two", u"{في} الله البدء خلق", 1, 3},
    };
    for (const auto& c : drags)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(c.stored);
        auto& screen = Start<TaskUnjumbleWordsScript>();
        rowOrder(screen);
        Move(screen, c.from, c.to);
        EXPECT_EQ(screen.Shown(), right);
        EXPECT_TRUE(IsDone(screen));
        rowOrder(screen);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    {
        SCOPED_TRACE("the hand");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(u"{في} الله خلق البدء");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        SolveByHand(screen, 40.0);
        EXPECT_EQ(screen.Shown(), right);
        EXPECT_TRUE(IsDone(screen));
    }
}

TEST_F(TaskUnjumbleWordsTest, AHeldTileRisesByMoreThanHalfItsHeight)
{
    auto& screen = Start<TaskUnjumbleWordsScript>();
    engine::Object& tile = *screen.TileAt(1);
    const engine::Object& face = *tile.FindChild("faceSpr");
    Press(tile.Position());
    Run(0.3);
    const float height = face.GetComponent<engine::SlicedSprite>()->dimensions.y;
    EXPECT_NEAR(face.LocalPosition().y, 0.6f * height, 1e-3f);
    Release();
    Run(0.3);
    EXPECT_NEAR(face.LocalPosition().y, 0.0f, 1e-3f);
}

// When the child interrupts the hand's demonstration, the tile it held is back in its slot at
// once and eases down from its held size in a few short steps.
TEST_F(TaskUnjumbleWordsTest, AnInterruptedDemonstrationEasesTheHeldTileBack)
{
    auto& screen = Start<TaskUnjumbleWordsScript>();
    engine::Object& tile = *screen.TileAt(1);
    const engine::Vec3 slot = tile.LocalPosition();
    Press(tile.Position());
    PointAt(tile.Position() + engine::Vec3{30.0f, 20.0f, 0.0f});
    Run(0.3);
    const float rest = screen.currentDefScale;
    const float held = tile.LocalScale().x;
    ASSERT_GT(held, 1.1f * rest) << "held, it is larger";
    screen.OnInterruptHelper();
    EXPECT_NEAR(tile.LocalPosition().x, slot.x, 1e-3f);
    EXPECT_NEAR(tile.LocalPosition().y, slot.y, 1e-3f);
    EXPECT_GT(tile.LocalScale().x, 1.1f * rest) << "no snap back to its size";
    Run(0.03);
    const float easing = tile.LocalScale().x;
    EXPECT_LT(easing, held);
    EXPECT_GT(easing, rest);
    Run(0.1);
    EXPECT_NEAR(tile.LocalScale().x, rest, 1e-4f);
    Release();
    Run(0.3);
    EXPECT_NEAR(tile.LocalScale().x, rest, 1e-4f) << "the finger's release no longer moves it";
}

TEST_F(TaskUnjumbleWordsTest, ALiftDuringAPauseLetsTheTileGo)
{
    auto& screen = Start<TaskUnjumbleWordsScript>();
    engine::Object& tile = *screen.TileAt(1);
    const engine::Vec3 slot = tile.LocalPosition();
    ExpectALiftDuringAPauseLetsGo(screen, tile);
    EXPECT_NEAR(tile.LocalPosition().x, slot.x, 1e-3f) << "back in its slot";
    EXPECT_NEAR(tile.LocalScale().x, screen.currentDefScale, 1e-4f);
}

TEST_F(TaskUnjumbleWordsTest, DraggingReordersWithinTheStretchAndTheRightVerseFinishes)
{
    struct Case
    {
        const char* name;
        std::u16string stored;
        std::size_t from;
        std::size_t to;
        Words after;
        bool done;
    };
    const Case cases[] = {
        {"a word dragged back over two",
         u"{In} beginning God the made {<Gen 1:1>}",
         3,
         1,
         {u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"},
         true},
        {"a word dragged forward",
         u"{In} beginning the God made {<Gen 1:1>}",
         1,
         2,
         {u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"},
         true},
        {"onto a fixed word: no change",
         u"{In} beginning the God made {<Gen 1:1>}",
         1,
         0,
         {u"In", u"beginning", u"the", u"God", u"made", u"<Gen 1:1>"},
         false},
        {"a fixed word picked up glides back",
         u"{In} beginning the God made {<Gen 1:1>}",
         0,
         2,
         {u"In", u"beginning", u"the", u"God", u"made", u"<Gen 1:1>"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(c.stored);
        auto& screen = Start<TaskUnjumbleWordsScript>();
        Move(screen, c.from, c.to);
        EXPECT_EQ(screen.Shown(), c.after);
        EXPECT_EQ(IsDone(screen), c.done);
        for (std::size_t i = 0; i < c.after.size(); ++i)
        {
            const engine::Object& tile = *screen.TileAt(i);
            EXPECT_NEAR(tile.LocalPosition().x, tile.GetComponent<ItemAnim>()->startPosition.x, 0.5f)
                << "every tile rests on its slot";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A fixed word does not stop the sideways rays, so a slot at either end of a stretch has a
// neighbour from the next stretch: the tile is placed beside its own stretch's neighbour, and
// both slots of each stretch take a drop, by a child and by the hand.
TEST_F(TaskUnjumbleWordsTest, EverySlotOfAStretchBesideAFixedWordTakesADrop)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::u16string stored;
        std::size_t from;
        std::size_t to;
        Words after;
    };
    const Case cases[] = {
        {"the first slot after the fixed word",
         "alpha {beta} gamma delta",
         u"alpha {beta} delta gamma",
         3,
         2,
         {u"alpha", u"beta", u"gamma", u"delta"}},
        {"the last slot before the fixed word",
         "alpha epsilon {beta} gamma",
         u"epsilon alpha {beta} gamma",
         0,
         1,
         {u"alpha", u"epsilon", u"beta", u"gamma"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(std::string(R"({"id": 1, "type": "unjumble", "points": 2, "data": {
            "title": "Put the words in order", "unjumble": "words", "text": ")") +
                c.text +
                R"(", "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}]}})");
        StoreVerse(c.stored);
        auto& screen = Start<TaskUnjumbleWordsScript>();
        Move(screen, c.from, c.to);
        EXPECT_EQ(screen.Shown(), c.after);
        EXPECT_TRUE(IsDone(screen));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& played = Start<TaskUnjumbleWordsScript>();
        SolveByHand(played, 40.0);
        EXPECT_EQ(played.Shown(), c.after) << "the hand reaches the slot too";
        EXPECT_TRUE(IsDone(played));
        driver.world.Destroy(played.GetObject());
        driver.Step(frame);
        Settings::SetAutoTest(false);
    }
}

// The held tile finds its neighbours with sideways rays from its centre and from a point ahead
// of it in the drag direction: a wide word dragged right takes the place after a short one as
// soon as its front passes that word's middle, while its centre is still short of that word.
TEST_F(TaskUnjumbleWordsTest, AWideWordMovesOnceItsFrontPassesTheNextWordsMiddle)
{
    StoreVerse(u"{In} beginning the God made {<Gen 1:1>}");
    auto& screen = Start<TaskUnjumbleWordsScript>();
    engine::Object& held = *screen.TileAt(1);
    const engine::Object& next = *screen.TileAt(2);
    const float scale = held.LossyScale().x;
    const float start = held.Position().x;
    const float nextLeftEdge = next.Position().x - 0.5f * LetterTiles::FaceSize(next).x * scale;
    const float reach = 0.45f * LetterTiles::FaceSize(held).x * 1.2f * scale;
    // Still short of the next word's face, but reaching past its middle.
    const float x = nextLeftEdge - 2.0f;
    ASSERT_GT(x + reach, next.Position().x + 2.0f * scale);
    ASSERT_GT(x - start, 30.0f);
    const engine::Vec3 from = held.Position();
    Press(from);
    Run(0.3);
    PointAt({start + 0.4f * (x - start), from.y, from.z});
    driver.Step(frame);
    EXPECT_EQ(screen.TileAt(1), &held) << "the centre's neighbours decide first: no change yet";
    PointAt({x, from.y, from.z});
    driver.Step(frame);
    EXPECT_EQ(screen.TileAt(2), &held) << "its front passed the middle of the next word";
    EXPECT_EQ(screen.Shown(), (Words{u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"}));
    Release();
    Run(0.3);
    EXPECT_NEAR(held.LocalPosition().x, held.GetComponent<ItemAnim>()->startPosition.x, 0.5f);
}

// A release that brings more words to their places than the release before stops the hint
// helper (the hint button's pulse ends); one that brings none does not.
TEST_F(TaskUnjumbleWordsTest, AReleaseWithMoreWordsInPlaceStopsTheHintHelper)
{
    struct Case
    {
        const char* name;
        std::size_t from;
        std::size_t to;
        bool stops;
    };
    const Case cases[] = {{"two more words in place", 1, 2, true}, {"onto a fixed word: none", 1, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(u"{In} beginning the made God {<Gen 1:1>}");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        engine::Object& probe = driver.world.CreateObject("HintButtonProbe");
        int stopped = 0;
        TaskScreenEvents::hintButtonPulseRequested.Subscribe(probe, [&](float seconds, int count)
                                                             { stopped += seconds == 0.0f && count == 0; });
        // A first release counts the words in place.
        Move(screen, 1, 0);
        stopped = 0;
        Move(screen, c.from, c.to);
        EXPECT_FALSE(IsDone(screen));
        EXPECT_EQ(stopped > 0, c.stops);
        driver.world.Destroy(probe);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleWordsTest, TheArrangementIsStoredWithItsFixedWordsAndComesBack)
{
    StoreVerse(u"{In} made God beginning the {<Gen 1:1>}");
    auto& screen = Start<TaskUnjumbleWordsScript>();
    Move(screen, 4, 1);
    Leave(screen);
    ASSERT_NE(Stored<TaskUnjumbleResult>(), nullptr);
    EXPECT_EQ(Stored<TaskUnjumbleResult>()->verse, u"{In} the made God beginning {<Gen 1:1>}");
    auto& again = Start<TaskUnjumbleWordsScript>();
    EXPECT_EQ(again.Shown(), (Words{u"In", u"the", u"made", u"God", u"beginning", u"<Gen 1:1>"}));
}

TEST_F(TaskUnjumbleWordsTest, AStoredRightVerseRestoresDoneAndAStaleOneIsDiscarded)
{
    {
        StoreVerse(u"{In} the beginning God made {<Gen 1:1>}");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    StoreVerse(u"{In} the end God rested");
    engine::LogCapture capture;
    auto& screen = Start<TaskUnjumbleWordsScript>();
    EXPECT_TRUE(capture.Mentions("no longer matches"));
    EXPECT_EQ(screen.Shown().size(), 6u);
}

TEST_F(TaskUnjumbleWordsTest, AnEmptyVerseOpensTheErrorScreenInstead)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "words", "text": " ",
        "areas": [{"name": "work", "height": 70}]}})");
    engine::LogCapture capture;
    auto& screen = Start<TaskUnjumbleWordsScript>();
    EXPECT_TRUE(capture.Mentions("No text!"));
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(screen.wordObjs.empty()) << "\"No text!\" is never played as a verse";
}

// A word dragged from the second row into a full first row pushes that row's last word down,
// and the rows below gain a row. Centred again at once, every row would move half a row up
// under the finger: the held tile would then lie between the rows and find the neighbours of
// the row it has just left, and the order would flip back and forth. The rows keep their top
// while the tile is held, also where the gained row reaches past the area's lower margin (the
// area fits three rows only centred), and settle to the middle once it is let go. The paths: the hand's in
// an accelerated automatic test (a frame halfway and one at the end) and a child's small steps.
TEST_F(TaskUnjumbleWordsTest, TheRowsStayUnderAHeldTileThatAddsARow)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {
        "title": "Put the words in order", "unjumble": "words",
        "text": "{For} God so loved the world that he gave his only begotten Son <John 3:16>",
        "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 42}]}})");
    for (const int steps : {2, 60})
    {
        SCOPED_TRACE(steps);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(u"{For} begotten world gave that loved so his God only the Son he {<John 3:16>}");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        engine::Object& first = *screen.TileAt(0);
        engine::Object& god = *screen.TileAt(8);
        const engine::Object& wrong = *screen.TileAt(1);
        const std::size_t count = screen.Shown().size();
        const auto rows = [&]
        {
            std::vector<float> ys;
            for (std::size_t i = 0; i < count; ++i)
                if (screen.TileAt(i) != &god) ys.push_back(std::round(screen.TileAt(i)->LocalPosition().y));
            std::sort(ys.begin(), ys.end());
            ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
            return ys.size();
        };
        ASSERT_EQ(rows(), 2u);
        ASSERT_LT(god.Position().y, first.Position().y) << "God waits on the second row";
        const float firstRow = first.LocalPosition().y;
        // As the hand aims: at the left part of the wider word in God's place.
        const engine::Vec3 from = god.Position();
        engine::Vec3 to = wrong.Position();
        to.x -= 0.45f * LetterTiles::FaceSize(wrong).x * wrong.LossyScale().x;
        Press(from);
        for (int k = 1; k <= steps; ++k)
        {
            PointAt(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
            driver.Step(frame);
            EXPECT_FLOAT_EQ(first.LocalPosition().y, firstRow) << "step " << k;
        }
        EXPECT_EQ(screen.TileAt(1), &god);
        EXPECT_EQ(rows(), 3u) << "the first row's last word moved down and a row was added";
        Release();
        Run(0.3);
        EXPECT_EQ(screen.TileAt(1), &god) << "God lands where the finger let go";
        const float lastRow = screen.TileAt(count - 1)->LocalPosition().y;
        EXPECT_NEAR(first.LocalPosition().y + lastRow, 0.0f, 0.5f)
            << "the rows are centred in the area again";
        EXPECT_NEAR(god.LocalPosition().y, first.LocalPosition().y, 0.5f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A hand hint that finds the same first wrong word a fourth time in a row rebuilds the tiles,
// their order kept, in an area wider and lower by two paddings; the fifth in one narrower and
// higher by four; later hints rebuild no more. A child's move that changes the first wrong word
// starts the count again.
TEST_F(TaskUnjumbleWordsTest, TheHandHintRebuildsTheTilesInAReshapedAreaAfterRepeatedStalls)
{
    const float p = PelluviaController::padding;
    const struct
    {
        const char* name;
        // Display positions (from, to) of a move before each hint; (0, 0) for none.
        std::vector<std::pair<std::size_t, std::size_t>> moves;
        // The area's growth in paddings (x, y) after each hint.
        std::vector<engine::Vec2> growth;
    } cases[] = {
        {"the same first wrong word each time",
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {{0, 0}, {0, 0}, {0, 0}, {2, -2}, {-2, 2}, {-2, 2}}},
        {"a move in between starts the count again",
         {{0, 0}, {0, 0}, {0, 0}, {2, 1}, {0, 0}, {0, 0}, {0, 0}},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, -2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(u"{In} beginning the made God {<Gen 1:1>}");
        auto& screen = Start<TaskUnjumbleWordsScript>();
        engine::Object& area = *screen.TileAt(0)->Parent();
        const engine::Vec3 start = area.GetComponent<engine::BoxCollider>()->size;
        const std::size_t children = area.ChildCount();
        for (std::size_t k = 0; k < c.moves.size(); ++k)
        {
            SCOPED_TRACE(k);
            if (c.moves[k].first != c.moves[k].second) Move(screen, c.moves[k].first, c.moves[k].second);
            const Words before = screen.Shown();
            EXPECT_TRUE(screen.AnimHelper());
            driver.Step(frame);
            const engine::Vec3 size = area.GetComponent<engine::BoxCollider>()->size;
            EXPECT_NEAR(size.x, start.x + c.growth[k].x * p, 1e-3f);
            EXPECT_NEAR(size.y, start.y + c.growth[k].y * p, 1e-3f);
            EXPECT_EQ(screen.Shown(), before) << "the tiles keep their order";
            EXPECT_EQ(area.ChildCount(), children) << "the old tiles are gone";
            EXPECT_EQ(screen.wordObjs.size(), 6u);
            for (std::size_t i = 0; i < before.size(); ++i)
            {
                const engine::Object& tile = *screen.TileAt(i);
                EXPECT_NEAR(tile.LocalPosition().x, tile.GetComponent<ItemAnim>()->startPosition.x, 0.5f);
                EXPECT_LE(std::abs(tile.LocalPosition().x) +
                              0.5f * LetterTiles::FaceSize(tile).x * tile.LocalScale().x,
                          size.x / 2.0f + 0.5f)
                    << "inside the area";
            }
        }
        // The rebuilt tiles still play: the right order finishes the task.
        const Words right{u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"};
        for (int round = 0; round < 4 && screen.Shown() != right; ++round)
        {
            const Words shown = screen.Shown();
            const auto wrong = std::mismatch(shown.begin(), shown.end(), right.begin()).first - shown.begin();
            const auto from =
                std::find(shown.begin() + wrong, shown.end(), right[static_cast<std::size_t>(wrong)]);
            Move(screen, static_cast<std::size_t>(from - shown.begin()), static_cast<std::size_t>(wrong));
        }
        EXPECT_EQ(screen.Shown(), right);
        EXPECT_TRUE(IsDone(screen));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleWordsTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<TaskUnjumbleWordsScript>();
    SolveByHand(screen, 40.0);
    EXPECT_EQ(screen.Shown(), (Words{u"In", u"the", u"beginning", u"God", u"made", u"<Gen 1:1>"}));
    EXPECT_TRUE(IsDone(screen));
}

// A verse of one movable word is in order from the start and done at its first release: the hand
// lifts the tile and lets it go, so the automatic test (and a child shown the hint) can finish.
TEST_F(TaskUnjumbleWordsTest, TheHandFinishesAVerseOfOneWordByLettingItGo)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {
        "title": "Put the words in order", "unjumble": "words", "view": "words", "text": "Jesus"}})");
    auto& screen = Start<TaskUnjumbleWordsScript>();
    ASSERT_EQ(screen.Shown(), (Words{u"Jesus"}));
    ASSERT_FALSE(IsDone(screen));
    SolveByHand(screen, 20.0);
    EXPECT_TRUE(IsDone(screen));
}

// A Russian verse on two rows at 1280x720, in every order of its movable words: the hand of the
// automatic test finishes each one. A tile lifted from the lower row towards its place passes
// where the slots of both rows reach; it must not swing between the rows' neighbours.
TEST_F(TaskUnjumbleWordsTest, TheHandFinishesAWideVerseInEveryOrder)
{
    ::test::TestScreen::UseMetrics(engine::Vec2{1280.0f, 720.0f});
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {
        "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 60, "items_alignment": "center,middle"}],
        "title": "Put the words in order", "unjumble": "words",
        "text": "{\u0412} \u043d\u0430\u0447\u0430\u043b\u0435 \u0411\u043e\u0433 \u0441\u043e\u0442\u0432\u043e\u0440\u0438\u043b \u043d\u0435\u0431\u043e \u0438 \u0437\u0435\u043c\u043b\u044e <\u0411\u044b\u0442\u0438\u0435 1:1>"}})");
    const Words right{u"\u043d\u0430\u0447\u0430\u043b\u0435",
                      u"\u0411\u043e\u0433",
                      u"\u0441\u043e\u0442\u0432\u043e\u0440\u0438\u043b",
                      u"\u043d\u0435\u0431\u043e",
                      u"\u0438",
                      u"\u0437\u0435\u043c\u043b\u044e"};
    Words order = right;
    std::sort(order.begin(), order.end());
    int failures = 0;
    do
    {
        std::u16string verse = u"{\u0412}";
        for (const std::u16string& word : order)
            verse += u" " + word;
        verse += u" {<\u0411\u044b\u0442\u0438\u0435 1:1>}";
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreVerse(verse);
        auto& screen = Start<TaskUnjumbleWordsScript>();
        SolveByHand(screen, 60.0);
        const bool done = screen.SelectedAnswCount() == 1;
        std::string shown;
        for (const std::u16string& word : screen.Shown())
            shown += engine::Utf::ToUtf8(word) + " ";
        EXPECT_TRUE(done) << engine::Utf::ToUtf8(verse) << " ends as " << shown;
        if (!done) ++failures;
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace pelluvia::test
