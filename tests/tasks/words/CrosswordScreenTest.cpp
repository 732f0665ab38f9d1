#include "tasks/words/TaskCrosswordScript.h"

#include "content/LessonResult.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/TaskCrosswordResult.h"
#include "content/tasks/TaskCrossword.h"
#include "platform/AnalyticsClient.h"
#include "scores/Scores.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/CrosswordKeys.h"
#include "tasks/words/CrosswordLetters.h"
#include "tasks/words/WordTiles.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/words/WordsFixture.h"

#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Text.h"

#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/PelSprite.h"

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

// The sample crosswords: task 1 on the on-screen keyboard (ARK, FISH across, RAIN, SEA down;
// КИТ, ЗНАК, ИОНА, АМИНЬ in Russian), task 2 on the system keyboard (DOVE, OLIVE).
class CrosswordScreenTest : public WordsTest
{
protected:
    TaskCrosswordScript& Open(int taskId, const std::string& language = "en")
    {
        OpenWordTask(taskId, language);
        return Start<TaskCrosswordScript>();
    }

    engine::Vec3 CellOf(const TaskCrosswordScript& screen, int word, int place)
    {
        return screen
            .LetterObj(
                screen.Grid().Words()[static_cast<std::size_t>(word)].cells[static_cast<std::size_t>(place)])
            ->Position();
    }

    engine::Object* Key(const TaskCrosswordScript& screen, std::u16string_view letter)
    {
        for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
            if (key && CrosswordKeys::KeyLetter(*key) == letter) return key;
        return nullptr;
    }

    // The world centre of a word's tiles and its length along its line, one tile included.
    struct Extent
    {
        engine::Vec3 centre;
        float length;
    };
    Extent WordExtent(const TaskCrosswordScript& screen, int word)
    {
        const int n = static_cast<int>(screen.Grid().Words()[static_cast<std::size_t>(word)].cells.size());
        const engine::Vec3 a = CellOf(screen, word, 0);
        const engine::Vec3 b = CellOf(screen, word, n - 1);
        const float span = std::hypot(a.x - b.x, a.y - b.y);
        return {(a + b) / 2.0f, span + span / static_cast<float>(n - 1)};
    }

    // One word of a crossword's model, where it begins in the grid (column, row).
    static CwData Word(int id, int number, std::u16string text, float col, float row)
    {
        CwData data;
        data.id = id;
        data.number = number;
        data.word = std::move(text);
        data.iCol = col;
        data.iRow = row;
        return data;
    }

    static void SetLanguageDiamonds(int diamonds)
    {
        Scores::LangScores(Settings::Language()).SetCurrentLangTotalAdditionalScore(diamonds);
        Scores::currLangScores = &Scores::LangScores(Settings::Language());
    }
};

// Task 1 types on the on-screen keyboard, task 2 on the system one.
TEST_F(CrosswordScreenTest, TheStartReportsWhichKeyboardTheCrosswordUses)
{
    for (const int taskId : {1, 2})
    {
        SCOPED_TRACE(taskId);
        AnalyticsClient::Instance().ResetForTests();
        OpenWordTask(taskId);
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        std::vector<int> custom;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == "TaskCrossword")
                for (const auto& [key, value] : event.properties)
                    if (key == "CustomKeyboard") custom.push_back(std::get<int>(value));
        EXPECT_EQ(custom, std::vector<int>{taskId == 1 ? 1 : 0});
        Leave(screen);
    }
}

TEST_F(CrosswordScreenTest, ATapSelectsAWordAndShowsItsClue)
{
    TaskCrosswordScript& screen = Open(1);
    EXPECT_EQ(screen.SelectedWord(), -1);
    Tap(CellOf(screen, 2, 1)); // RAIN's A: a letter of RAIN only
    EXPECT_EQ(screen.SelectedWord(), 2);
    EXPECT_EQ(screen.CursorPlace(), 1);
    EXPECT_EQ(screen.ClueShown(), u"Water from the sky");
    // The grid settles in the typing layout before the next tap.
    Run(TaskCrosswordScript::moveDuration + 0.1);
    Tap(CellOf(screen, 0, 0));
    EXPECT_EQ(screen.SelectedWord(), 0);
    EXPECT_EQ(screen.ClueShown(), u"Noah's big boat");
}

// A clue's Bible reference ("{...}") reaches the Bible panel, which then marks the task's Bible
// hint of that reference; a clue without one takes the reference of the task's sub-title.
TEST_F(CrosswordScreenTest, TheCluesBibleReferenceReachesTheBiblePanel)
{
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    auto* model = dynamic_cast<TaskCrossword*>(Task::CurrentTask());
    ASSERT_NE(model, nullptr);
    model->vcwData[0].description = u"Water from the sky {Genesis 7:12}";
    model->subtitle = u"{Jonah 1:17}";
    HintsPanel::HintProp rain;
    rain.name = HintsPanel::HintButtonName::BibleHint;
    rain.text = u"Rain fell on the earth {Genesis 7:12}";
    rain.bibleReference = u"Genesis 7:12";
    HintsPanel::HintProp fish = rain;
    fish.text = u"A great fish swallowed Jonah {Jonah 1:17}";
    fish.bibleReference = u"Jonah 1:17";
    model->hintsProp = {rain, fish};
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    // The screen's start builds the lesson's Bible panel when the lesson has one; else it is
    // built here.
    if (!BibleHintPanel::IsInstance())
        BibleHintPanel::Instance()->CreateObj(taskObject, 0.0f, 300.0f, engine::Color{1, 1, 1, 1},
                                              BibleHintPanel::None, 100.0f);
    BibleHintPanel* panel = BibleHintPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->currTask = model;
    Tap(CellOf(screen, 2, 1)); // RAIN
    ASSERT_EQ(screen.SelectedWord(), 2);
    EXPECT_EQ(panel->TextForHighlight(), u"Rain fell on the earth");
    Run(TaskCrosswordScript::moveDuration + 0.1);
    Tap(CellOf(screen, 0, 0)); // ARK: its clue has no reference
    ASSERT_EQ(screen.SelectedWord(), 0);
    EXPECT_EQ(panel->TextForHighlight(), u"A great fish swallowed Jonah");
    BibleHintPanel::DestroyInstance();
}

// A work area without an items background gets the rotating tiles in the default colours,
// which turn to their back faces (the right letter) in 1 s when the crossword is finished and
// at once when a finished result is restored; an area with one gets simple tiles in its own
// colours, without defaults, that do not turn.
TEST_F(CrosswordScreenTest, TheTilesComeFromTheWorkAreaAndRotatingTilesTurnAtTheEnd)
{
    const auto solve = [&](TaskCrosswordScript& screen)
    {
        for (int w = 0; w < static_cast<int>(screen.Grid().Words().size()); ++w)
        {
            if (screen.Grid().WordCorrect(w)) continue;
            const CrosswordGrid::Word& word = screen.Grid().Words()[static_cast<std::size_t>(w)];
            screen.TapCell(word.cells.front(), w);
            for (char16_t c : word.text)
                screen.TypeKey(c);
            Run(1.2);
        }
    };
    const auto turnX = [](const engine::Object& letter) { return letter.LocalEulerAngles().x; };
    {
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        const int first = screen.Grid().Words()[0].cells.front();
        engine::Object* letter = screen.LetterObj(first);
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(WordTiles::Color(*letter), (engine::Color{0.9f, 0.7f, 0.9f, 1.0f}));
        engine::Object* back = letter->FindChild("letterSprC");
        ASSERT_NE(back, nullptr) << "a rotating tile has a back face";
        EXPECT_EQ(WordTiles::Text(*back), u"A");
        solve(screen);
        ASSERT_TRUE(IsDone(screen));
        Run(1.2);
        EXPECT_NEAR(std::remainder(turnX(*letter), 360.0f), -90.0f, 0.5f);
        Leave(screen);
    }
    {
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
        auto stored = std::make_unique<TaskCrosswordResult>(task->taskId);
        stored->lesson = lesson;
        stored->AddWord(0, u"ARK");
        stored->AddWord(1, u"FISH");
        stored->AddWord(2, u"RAIN");
        stored->AddWord(3, u"SEA");
        LessonResult::AddTaskResult(task, std::move(stored), true);
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        EXPECT_NEAR(std::remainder(turnX(*screen.LetterObj(screen.Grid().Words()[0].cells.front())), 360.0f),
                    -90.0f, 0.5f)
            << "a restored finished crossword shows its tiles turned at once";
        Leave(screen);
    }
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    for (Task::Area& area : task->areas)
        if (area.name == "work")
        {
            area.itemsBgColor = {1.0f, 0.97f, 0.88f, 1.0f};
            area.itemsFontColor = {0.3f, 0.2f, 0.18f, 1.0f};
            area.selectedItemsBgColor = {0.0f, 0.0f, 0.0f, 0.0f};
            area.selectedItemsFontColor = {0.18f, 0.49f, 0.2f, 1.0f};
        }
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    engine::Object* letter = screen.LetterObj(screen.Grid().Words()[0].cells.front());
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(WordTiles::Color(*letter), (engine::Color{1.0f, 0.97f, 0.88f, 1.0f}));
    EXPECT_EQ(letter->FindChild("letterSprC"), nullptr);
    screen.TapCell(screen.Grid().Words()[1].cells.front(), 1);
    EXPECT_EQ(WordTiles::Color(*screen.LetterObj(screen.Grid().Words()[1].cells[1])),
              (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}))
        << "the area's clear selected colour has no default";
    solve(screen);
    ASSERT_TRUE(IsDone(screen));
    Run(1.2);
    EXPECT_NEAR(turnX(*letter), 0.0f, 0.01f) << "simple tiles do not turn";
}

// A lesson's cream cells on its cream picture were barely visible: every cell of the area's own
// colour stands on a larger rim of that colour's deep shade, drawn behind it.
TEST_F(CrosswordScreenTest, CellsOfTheLessonsOwnColourStandOnADeepRim)
{
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    const engine::Color cream{1.0f, 0.97f, 0.88f, 1.0f};
    for (Task::Area& area : task->areas)
        if (area.name == "work") area.itemsBgColor = cream;
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    int cells = 0;
    for (int at = 0; at < static_cast<int>(screen.Grid().Cells().size()); ++at)
    {
        engine::Object* letter = screen.LetterObj(at);
        if (!letter) continue;
        ++cells;
        SCOPED_TRACE("cell " + std::to_string(at));
        const engine::Object* rim = letter->FindChild("cellRim");
        ASSERT_NE(rim, nullptr);
        const auto* rimSprite = rim->GetComponent<PelSprite>();
        const auto* cellSprite = letter->GetComponent<PelSprite>();
        ASSERT_TRUE(rimSprite && cellSprite);
        EXPECT_GT(rimSprite->Size().x, cellSprite->Size().x);
        EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the cell";
        EXPECT_GE(ColorUtils::ContrastRatio(rimSprite->Color(), cream), 2.5f);
    }
    EXPECT_GT(cells, 0);
}

// Before any tap the grid shows its empty cells and the words' numbers: every cell, of the
// default pink or of a lesson's colour as pale as its picture, stands on a rim that reads on its
// colour at 3:1 and at least 3 units wide, and a number's font is two fifths of its cell.
TEST_F(CrosswordScreenTest, OnFirstLookEveryCellStandsOnAClearRimAndTheNumbersAreLarge)
{
    const struct Case
    {
        const char* name;
        engine::Color itemsBg;
    } cases[] = {{"default tiles", {0.0f, 0.0f, 0.0f, 0.0f}}, {"cream tiles", {1.0f, 0.97f, 0.88f, 1.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
        for (Task::Area& area : task->areas)
            if (area.name == "work")
            {
                area.itemsBgColor = c.itemsBg;
                area.itemsFontColor = {0.3f, 0.2f, 0.18f, 1.0f};
            }
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        int cells = 0;
        int numbers = 0;
        for (int at = 0; at < static_cast<int>(screen.Grid().Cells().size()); ++at)
        {
            engine::Object* letter = screen.LetterObj(at);
            if (!letter) continue;
            ++cells;
            SCOPED_TRACE("cell " + std::to_string(at));
            const engine::Object* rim = letter->FindChild("cellRim");
            ASSERT_NE(rim, nullptr);
            const auto* rimSprite = rim->GetComponent<PelSprite>();
            const auto* cellSprite = letter->GetComponent<PelSprite>();
            ASSERT_TRUE(rimSprite && cellSprite);
            const float scale = letter->LossyScale().x;
            EXPECT_GE((rimSprite->Size().x - cellSprite->Size().x) / 2.0f * scale, 3.0f);
            EXPECT_GE(ColorUtils::ContrastRatio(rimSprite->Color(), cellSprite->Color()), 3.0f);
            for (const auto& child : letter->Children())
                if (child->Name() == "numLetterMesh")
                    if (const IPelText* label = child->GetComponent<IPelText>())
                    {
                        ++numbers;
                        // The text's own scale carries its size: the letter's scale draws it.
                        EXPECT_GE(label->GetFontSize() * letter->LossyScale().y,
                                  0.4f * cellSprite->Size().y * scale)
                            << label->GetFontSize();
                    }
        }
        EXPECT_GT(cells, 0);
        EXPECT_GE(numbers, 4);
        Leave(screen);
    }
}

// A word's number stands in its tile's upper corner and the tile's letter below it: the widest
// letters and the tallest Arabic ones, typed or shown right, keep a gap from the numbers, two of
// them on a tile where two words begin too, and a letter's tail stays on its tile.
TEST_F(CrosswordScreenTest, ATilesLetterKeepsClearOfItsNumbers)
{
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    // The ink of a text as a world rectangle (x0, y0, x1, y1).
    const auto ink = [](IPelText& label)
    {
        const TextBox box = label.GetPhraseBoundsFromVertex(0, static_cast<int>(label.Text().size()) - 1);
        const engine::Vec3 low = label.Object().TransformPoint(box.center - box.size / 2.0f);
        const engine::Vec3 high = label.Object().TransformPoint(box.center + box.size / 2.0f);
        return engine::Vec4{std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                            std::max(low.y, high.y)};
    };
    int numbered = 0;
    for (int at = 0; at < static_cast<int>(screen.Grid().Cells().size()); ++at)
    {
        engine::Object* letter = screen.LetterObj(at);
        if (!letter) continue;
        std::vector<IPelText*> numbers;
        for (const auto& child : letter->Children())
            if (child->Name() == "numLetterMesh") numbers.push_back(child->GetComponent<IPelText>());
        if (numbers.empty()) continue;
        ++numbered;
        // A thin gap of the tile's colour, so that an Arabic letter's dot does not touch a digit.
        const float side = letter->GetComponent<PelSprite>()->Size().y * letter->LossyScale().y;
        const float clear = 0.04f * side;
        for (const char16_t* wide : {u"W", u"M", u"\u041C", u"\u0416", u"\u0428", u"\uFEAF", u"\uFEC1",
                                     u"\uFEDD", u"\uFED9", u"\uFEF1", u"\uFE9D"})
        {
            SCOPED_TRACE("cell " + std::to_string(at) + " letter " + engine::Utf::ToUtf8(wide));
            WordTiles::SetText(*letter, wide);
            IPelText* shown = letter->FindChild("letterT")->GetComponent<IPelText>();
            const engine::Vec4 a = ink(*shown);
            EXPECT_GE(a.y, letter->Position().y - side / 2.0f) << "a letter's tail stays on its tile";
            for (IPelText* number : numbers)
            {
                const engine::Vec4 b = ink(*number);
                const float gap = std::max({b.x - a.z, a.x - b.z, b.y - a.w, a.y - b.w});
                EXPECT_GE(gap, clear) << "letter " << a.x << ".." << a.z << " x " << a.y << ".." << a.w
                                      << ", number " << b.x << ".." << b.z << " x " << b.y << ".." << b.w;
            }
        }
    }
    EXPECT_GE(numbered, 4);
    Leave(screen);
}

// Where an across word (2, SUN) and a down word (1, SEAS) begin in one tile, its two numbers
// stand out in its two upper corners, the across one on the left, with a clear gap between
// them, so that they read as two numbers and not as one "21".
TEST_F(CrosswordScreenTest, TwoNumbersOfOneTileStandApartInItsUpperCorners)
{
    OpenWordTask(2);
    auto* model = dynamic_cast<TaskCrossword*>(task);
    ASSERT_NE(model, nullptr);
    model->hcwData = {Word(11, 2, u"SUN", 1, 1)};
    model->vcwData = {Word(13, 1, u"SEAS", 1, 1)};
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    engine::Object* letter = screen.LetterObj(0);
    ASSERT_NE(letter, nullptr);
    const auto* tile = letter->GetComponent<PelSprite>();
    ASSERT_NE(tile, nullptr);
    const float side = tile->Size().x * letter->LossyScale().x;
    const float centre = letter->Position().x;
    std::vector<std::pair<std::string, engine::Vec4>> numbers;
    for (const auto& child : letter->Children())
        if (child->Name() == "numLetterMesh")
        {
            IPelText& label = *child->GetComponent<IPelText>();
            const TextBox box = label.GetPhraseBoundsFromVertex(0, static_cast<int>(label.Text().size()) - 1);
            const engine::Vec3 low = child->TransformPoint(box.center - box.size / 2.0f);
            const engine::Vec3 high = child->TransformPoint(box.center + box.size / 2.0f);
            numbers.emplace_back(engine::Utf::ToUtf8(label.Text()),
                                 engine::Vec4{std::min(low.x, high.x), std::min(low.y, high.y),
                                              std::max(low.x, high.x), std::max(low.y, high.y)});
        }
    ASSERT_EQ(numbers.size(), 2u);
    std::sort(numbers.begin(), numbers.end(),
              [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
    EXPECT_EQ(numbers[0].first, "2") << "the across number on the left";
    EXPECT_EQ(numbers[1].first, "1") << "the down number on the right";
    const engine::Vec4 left = numbers[0].second, right = numbers[1].second;
    EXPECT_GE(right.x - left.z, 0.45f * side) << "gap " << right.x - left.z << " on a tile of " << side;
    EXPECT_GE(left.x, centre - side / 2.0f) << "inside the tile";
    EXPECT_LE(right.z, centre + side / 2.0f) << "inside the tile";
    Leave(screen);
}

// Every number stands on a round plate of its own in a top corner of its tile, in digits of a
// readable size that read on the plate: an across number in the corner where its word begins (the
// left one, the right one for right-to-left words), a down number that begins on an across word's
// letter in the other corner, and the two plates of a tile where two words begin keep apart.
TEST_F(CrosswordScreenTest, EveryNumberStandsOnItsOwnPlateInTheCornerOfItsWord)
{
    const struct Case
    {
        const char* name;
        std::vector<CwData> across, down;
        // Per number, +1 for the tile's right corner, -1 for its left one.
        std::vector<std::pair<std::string, int>> sides;
    } cases[] = {
        {"left to right",
         {Word(11, 2, u"SUN", 1, 1)},
         {Word(13, 1, u"SEAS", 1, 1), Word(14, 3, u"NET", 3, 1)},
         {{"2", -1}, {"1", 1}, {"3", 1}}},
        {"right to left",
         {Word(1, 1, u"\u062E\u0628\u0632", 1, 1)},
         {Word(3, 3, u"\u062E\u0631\u0641\u0627\u0646", 1, 1), Word(4, 2, u"\u0632\u064A\u062A", 3, 1)},
         {{"1", 1}, {"3", -1}, {"2", -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(2));
        auto* model = dynamic_cast<TaskCrossword*>(task);
        ASSERT_NE(model, nullptr);
        model->hcwData = c.across;
        model->vcwData = c.down;
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        std::vector<std::pair<std::string, int>> sides;
        for (int at = 0; at < static_cast<int>(screen.Grid().Cells().size()); ++at)
        {
            engine::Object* letter = screen.LetterObj(at);
            if (!letter) continue;
            const float side = letter->GetComponent<PelSprite>()->Size().x * letter->LossyScale().x;
            std::vector<engine::Vec4> plates;
            for (const auto& child : letter->Children())
            {
                if (child->Name() != "numLetterMesh") continue;
                const IPelText& label = *child->GetComponent<IPelText>();
                const std::string digits = engine::Utf::ToUtf8(label.Text());
                SCOPED_TRACE("number " + digits);
                EXPECT_GE(label.GetFontSize() * letter->LossyScale().y, 22.0f) << "digits of a readable size";
                const engine::Object* plate = nullptr;
                for (const auto& other : letter->Children())
                    if (other->Name() == "numPlate" &&
                        std::abs(other->LocalPosition().x - child->LocalPosition().x) < 1e-3f &&
                        std::abs(other->LocalPosition().y - child->LocalPosition().y) < 1e-3f)
                        plate = other.get();
                ASSERT_NE(plate, nullptr) << "a plate under the digits";
                const auto* sprite = plate->GetComponent<PelSprite>();
                EXPECT_GE(ColorUtils::ContrastRatio(label.Color(), sprite->Color()), 4.5f);
                // Where the plate's round edge comes close to the digits, their own rim carries them.
                const auto* glyphs = child->GetComponent<engine::Text>();
                ASSERT_NE(glyphs, nullptr);
                const engine::TextEffect& rim = glyphs->settings.outline;
                EXPECT_TRUE(rim.enabled);
                EXPECT_GE(std::min(std::abs(rim.distance.x), std::abs(rim.distance.y)),
                          std::max(2.0f, glyphs->settings.fontSize / 12.0f));
                EXPECT_GE(ColorUtils::ContrastRatio(label.Color(), rim.color), 4.5f);
                EXPECT_LT(plate->Position().z, letter->Position().z) << "the plate lies over the tile";
                EXPECT_GT(plate->Position().z, child->Position().z) << "the digits lie over the plate";
                const engine::Vec2 size = sprite->Size() * letter->LossyScale().x;
                const engine::Vec3 at3 = plate->Position();
                plates.push_back({at3.x - size.x / 2.0f, at3.y - size.y / 2.0f, at3.x + size.x / 2.0f,
                                  at3.y + size.y / 2.0f});
                EXPECT_GT(at3.y, letter->Position().y + side / 4.0f) << "in the tile's top";
                sides.emplace_back(digits, at3.x > letter->Position().x ? 1 : -1);
            }
            if (plates.size() == 2)
            {
                EXPECT_GE(std::max(plates[0].x, plates[1].x) - std::min(plates[0].z, plates[1].z),
                          0.1f * side)
                    << "two plates of one tile keep apart";
            }
        }
        std::sort(sides.begin(), sides.end());
        std::vector<std::pair<std::string, int>> expected = c.sides;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sides, expected);
        Leave(screen);
    }
}

// Arabic words run right to left: the first column stands rightmost, so an across word reads from
// its first letter leftwards into the down words that share its letters, the grid stays centred,
// a tap finds the cell under it and the zoom centres the word.
TEST_F(CrosswordScreenTest, ARightToLeftGridMirrorsItsColumns)
{
    OpenWordTask(2);
    auto* model = dynamic_cast<TaskCrossword*>(task);
    ASSERT_NE(model, nullptr);
    model->hcwData = {Word(1, 1, u"\u062E\u0628\u0632", 1, 1)};
    model->vcwData = {Word(3, 3, u"\u062E\u0631\u0641\u0627\u0646", 1, 1),
                      Word(4, 2, u"\u0632\u064A\u062A", 3, 1)};
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    ASSERT_TRUE(screen.Grid().RightToLeft());
    const engine::Object& work = *screen.Work();
    EXPECT_GT(CellOf(screen, 0, 0).x, CellOf(screen, 0, 1).x)
        << "the across word's second letter stands left of its first";
    EXPECT_NEAR(CellOf(screen, 1, 0).x, CellOf(screen, 0, 0).x, 1e-3f)
        << "the long down word leaves the first";
    EXPECT_NEAR(CellOf(screen, 2, 0).x, CellOf(screen, 0, 2).x, 1e-3f) << "the short one leaves the last";
    float low = 1e9f, high = -1e9f;
    for (int c = 0; c < static_cast<int>(screen.Grid().Cells().size()); ++c)
        if (const engine::Object* letter = screen.LetterObj(c))
        {
            low = std::min(low, letter->Position().x);
            high = std::max(high, letter->Position().x);
        }
    EXPECT_NEAR((low + high) / 2.0f, work.Position().x, 0.5f);
    // The short down word's last letter belongs to it alone.
    Tap(CellOf(screen, 2, 2));
    Run(0.5);
    EXPECT_EQ(screen.SelectedWord(), 2);
    Tap(work.Position() + engine::Vec3{-TaskUtils::AreaSize(work).x * 0.45f, 0.0f, 0.0f});
    Run(0.5);
    Tap(CellOf(screen, 0, 1));
    Run(0.5);
    ASSERT_EQ(screen.SelectedWord(), 0);
    EXPECT_NEAR(WordExtent(screen, 0).centre.x, work.Position().x, 0.5f);
    Leave(screen);
}

// In a wide and in a tall window the grid stands large in the middle of the room between the
// title and the navigation bar while the keyboard waits, its tiles as large as that room allows
// up to a finger-sized cap; once a word is selected it still shows whole in the work area above
// the clue and the shown keyboard.
TEST_F(CrosswordScreenTest, TheGridFillsTheRoomAndStaysInsideItWithTheKeyboardShown)
{
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{960.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" +
                     std::to_string(static_cast<int>(window.y)));
        ::test::TestScreen::UseMetrics(window);
        for (const int taskId : {1, 2})
        {
            SCOPED_TRACE(taskId == 1 ? "on-screen keys" : "system keyboard");
            TaskCrosswordScript& screen = Open(taskId);
            const engine::Object* title = screen.HeaderArea();
            const engine::Object* work = screen.Work();
            ASSERT_TRUE(title && work);
            const float roomHigh = title->Position().y - TaskUtils::AreaSize(*title).y / 2.0f;
            const float roomLow = PelluviaController::NaviBarTopYPos();
            struct Box
            {
                float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f, tile = 0.0f;
            };
            const auto tiles = [&screen]
            {
                Box box;
                for (int cell = 0; cell < static_cast<int>(screen.Grid().Cells().size()); ++cell)
                    if (const engine::Object* letter = screen.LetterObj(cell))
                    {
                        const float half =
                            letter->GetComponent<PelSprite>()->Size().x * letter->LossyScale().x / 2.0f;
                        const engine::Vec3 at = letter->Position();
                        box = {std::min(box.left, at.x - half), std::max(box.right, at.x + half),
                               std::min(box.low, at.y - half), std::max(box.high, at.y + half), 2.0f * half};
                    }
                return box;
            };
            const Box before = tiles();
            const float width = before.right - before.left;
            const float height = before.high - before.low;
            const bool capped = before.tile >= CrosswordLetters::maxCell * CrosswordLetters::tileShare - 0.5f;
            EXPECT_TRUE(capped || height >= 0.8f * (roomHigh - roomLow) || width >= 0.8f * window.x)
                << "tiles of " << before.tile << " in a grid of " << width << " x " << height;
            EXPECT_LE(before.tile, CrosswordLetters::maxCell);
            EXPECT_NEAR((before.low + before.high) / 2.0f, (roomLow + roomHigh) / 2.0f, 1.0f)
                << "in the middle";
            EXPECT_NEAR((before.left + before.right) / 2.0f, work->Position().x, 1.0f);
            // Breathing room: half a small label's size from the title and from the bar.
            EXPECT_GE(before.low - roomLow, 30.0f) << "clear of the bar";
            EXPECT_GE(roomHigh - before.high, 30.0f) << "clear of the title";
            if (taskId == 2)
            {
                Leave(screen);
                continue;
            }

            Tap(CellOf(screen, 0, 0));
            Run(TaskCrosswordScript::moveDuration + 0.1);
            ASSERT_TRUE(screen.KeyboardObject() && screen.KeyboardObject()->ActiveSelf());
            const Box typing = tiles();
            const float workHalf = TaskUtils::AreaSize(*work).y / 2.0f;
            const float panelHigh =
                screen.DescriptionPanel()->Position().y + 3.5f * PelluviaController::padding;
            EXPECT_GE(typing.low, work->Position().y - workHalf - 0.5f);
            EXPECT_GE(typing.low, panelHigh - 0.5f) << "above the clue and the keyboard";
            EXPECT_LE(typing.high, work->Position().y + workHalf + 0.5f);
            EXPECT_GE(typing.left, -window.x / 2.0f);
            EXPECT_LE(typing.right, window.x / 2.0f);
            for (int cell = 0; cell < static_cast<int>(screen.Grid().Cells().size()); ++cell)
                if (const engine::Object* letter = screen.LetterObj(cell))
                {
                    EXPECT_TRUE(letter->ActiveSelf()) << "the whole grid shows, cell " << cell;
                }
            Leave(screen);
        }
    }
}

TEST_F(CrosswordScreenTest, AWideGridKeepsClearOfTheScreensSides)
{
    for (const engine::Vec2 window : {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{1280.0f, 720.0f}})
    {
        ::test::TestScreen::UseMetrics(window);
        const float p = PelluviaController::padding;
        for (const int cols : {6, 8, 12})
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide, " + std::to_string(cols) +
                         " columns");
            const float cell = CrosswordLetters::FitCell({window.x, window.y}, 1, cols);
            // The outer rims reach half a tile and a rim beyond the outer cells' centres.
            const float reach = CrosswordLetters::tileShare / 2.0f + CrosswordLetters::rimShare;
            const float grid = (static_cast<float>(cols) - 1.0f + 2.0f * reach) * cell;
            EXPECT_GE((window.x - grid) / 2.0f, 2.0f * p) << "cells of " << cell;
        }
    }
}

TEST_F(CrosswordScreenTest, TheChildTypesOnBothKeyboardsInEnglishAndRussian)
{
    const struct Case
    {
        int taskId;
        const char* language;
        bool onScreen;
    } cases[] = {{1, "en", true}, {1, "ru", true}, {2, "en", false}, {2, "ru", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + (c.onScreen ? " on-screen keys" : " system keyboard"));
        TaskCrosswordScript& screen = Open(c.taskId, c.language);
        ASSERT_EQ(screen.IsCustomKeyboard(), c.onScreen);
        ASSERT_EQ(screen.KeyboardObject() != nullptr, c.onScreen);
        // A copy: the stored word is checked after the screen is gone.
        const CrosswordGrid::Word first = screen.Grid().Words()[0];
        Tap(CellOf(screen, 0, 0));
        // The on-screen keyboard slides in with the typing layout.
        Run(TaskCrosswordScript::moveDuration + 0.1);
        for (char16_t letter : first.text)
        {
            if (c.onScreen)
            {
                engine::Object* key = Key(screen, std::u16string(1, letter));
                ASSERT_NE(key, nullptr);
                Tap(key->Position());
            }
            else
                Type(std::u16string(1, letter));
        }
        EXPECT_TRUE(screen.Grid().WordCorrect(0));
        EXPECT_EQ(screen.LetterObj(first.cells[0])->Name(), "lt_");
        // One diamond per right letter but the last, five for the word.
        EXPECT_EQ(screen.TaskAdditionalScore(), static_cast<int>(first.text.size()) - 1 + 5);
        Run(1.0);
        EXPECT_GE(screen.SelectedWord(), 0) << "the next word is selected";
        EXPECT_NE(screen.SelectedWord(), 0);
        Leave(screen);
        const auto* stored = dynamic_cast<const TaskCrosswordResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(stored->GetWord(0), nullptr);
        EXPECT_EQ(stored->GetWord(0)->word, first.text);
    }
}

// The typing layout: a selection slides the title out above the screen and the description
// panel (and the on-screen keyboard, onto the navigation bar) in, the work area shrinking to the
// room left with nothing overlapping; a tap on the work area beside the letters brings it all back.
TEST_F(CrosswordScreenTest, ASelectionBringsTheTypingLayoutAndATapBesideTheLettersTakesItBack)
{
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float naviTop = PelluviaController::NaviBarTopYPos();
    struct Rect
    {
        float low, high;
    };
    const auto span = [](const engine::Object& object)
    {
        const float y = object.Position().y;
        const float half = TaskUtils::AreaSize(object).y / 2.0f;
        return Rect{y - half, y + half};
    };
    for (const bool onScreen : {true, false})
    {
        SCOPED_TRACE(onScreen ? "on-screen keys" : "system keyboard");
        TaskCrosswordScript& screen = Open(onScreen ? 1 : 2);
        engine::Object* title = screen.HeaderArea();
        engine::Object* work = screen.Work();
        engine::Object* panel = screen.DescriptionPanel();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(panel, nullptr);
        const float titleY = title->Position().y;
        const Rect workDef = span(*work);
        EXPECT_FALSE(panel->ActiveSelf()) << "no clue before a selection";
        engine::Object* keyboard = screen.KeyboardObject();
        if (onScreen)
        {
            ASSERT_NE(keyboard, nullptr);
            EXPECT_LT(keyboard->Position().y, -h / 2.0f) << "the keyboard waits below the screen";
            EXPECT_FALSE(keyboard->ActiveSelf());
            EXPECT_LE(workDef.high, span(*title).low + 0.01f);
            EXPECT_NEAR(workDef.low, naviTop, 0.01f) << "while the keyboard waits the area reaches the bar";
        }

        Tap(CellOf(screen, 0, 0));
        Run(TaskCrosswordScript::moveDuration + 0.1);
        EXPECT_TRUE(screen.IsZoomed());
        EXPECT_GE(span(*title).low, h / 2.0f) << "the title is out of view above";
        ASSERT_TRUE(panel->ActiveSelf());
        const float panelLow = panel->Position().y - 3.5f * p;
        const float panelHigh = panel->Position().y + 3.5f * p;
        const Rect workTop = span(*work);
        // On the on-screen keyboard the work area rests on the panel; above the system keyboard
        // one padding unit lies between them.
        EXPECT_NEAR(workTop.low, panelHigh + (onScreen ? 0.0f : p), 0.01f);
        if (onScreen)
        {
            const float keybTop =
                keyboard->Position().y + h * TaskCrosswordScript::landscapeKeyboardShare / 2.0f;
            EXPECT_NEAR(keyboard->Position().y - h * TaskCrosswordScript::landscapeKeyboardShare / 2.0f,
                        naviTop, 0.01f)
                << "the keyboard rests on the navigation bar";
            EXPECT_NEAR(panelLow, keybTop, 0.01f) << "the panel rests on the keyboard";
            EXPECT_NEAR(workTop.high, workDef.high, 0.01f)
                << "the work area's upper edge at the title's former lower edge";
        }
        else
        {
            EXPECT_NEAR(workTop.high, h / 2.0f, 0.01f) << "no top bar: the work area reaches the top";
            EXPECT_GE(panelLow, naviTop - p - 0.01f) << "the panel stays on the navigation bar's edge";
        }
        for (int cell : screen.Grid().Words()[0].cells)
            EXPECT_TRUE(screen.LetterObj(cell)->ActiveSelf()) << "the selected word shows whole";

        // A tap on the work area away from every letter.
        engine::Vec3 beside{work->Position().x - TaskUtils::AreaSize(*work).x / 2.0f + p, workTop.low + p,
                            0.0f};
        Tap(beside);
        Run(TaskCrosswordScript::moveDuration + 0.1);
        EXPECT_FALSE(screen.IsZoomed());
        EXPECT_NEAR(title->Position().y, titleY, 0.01f);
        EXPECT_FALSE(panel->ActiveSelf()) << "the panel is put away once out of view";
        EXPECT_NEAR(span(*work).low, workDef.low, 0.01f);
        EXPECT_NEAR(span(*work).high, workDef.high, 0.01f);
        if (onScreen)
        {
            EXPECT_LT(keyboard->Position().y, -h / 2.0f);
            EXPECT_FALSE(keyboard->ActiveSelf()) << "its keys are put away with it";
        }
        Leave(screen);
    }
}

TEST_F(CrosswordScreenTest, SeveralCharactersOfOneFrameAreTypedOneByOne)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"dove"); // lower case, one frame
    EXPECT_TRUE(screen.Grid().WordCorrect(0));
    EXPECT_EQ(screen.Grid().Entered(0), u"DOVE");
}

TEST_F(CrosswordScreenTest, AWrongLetterStaysUntilBackspaceAndEarnsNothing)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"X");
    EXPECT_EQ(screen.Grid().Entered(0), u"X   ");
    EXPECT_EQ(WordTiles::Text(*screen.LetterObj(screen.Grid().Words()[0].cells[0])), u"X");
    EXPECT_EQ(screen.CursorPlace(), 1);
    Type(u"\b");
    EXPECT_EQ(screen.Grid().Entered(0), u"    ");
    EXPECT_EQ(screen.CursorPlace(), 0);
    EXPECT_EQ(screen.TaskAdditionalScore(), 0);
}

// With the system keyboard the revealed letter arrives as a key and earns its +1; with the
// on-screen keyboard the hand presses its key, so the letter earns none.
TEST_F(CrosswordScreenTest, TheFindButtonIsOfferedOnlyWhenTheDiamondsCanPayAndItsLetterIsTypedLikeAKey)
{
    const struct Case
    {
        int taskId;
        int diamonds;
        bool offered;
        int score;
    } cases[] = {{2, 4, false, 0}, {2, 5, true, 1 - 5}, {1, 2, false, 0}, {1, 3, true, -3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("task " + std::to_string(c.taskId) + " with " + std::to_string(c.diamonds) +
                     " diamonds");
        TaskCrosswordScript& screen = Open(c.taskId);
        SetLanguageDiamonds(c.diamonds);
        Tap(CellOf(screen, 0, 0));
        Run(TaskCrosswordScript::moveDuration + 0.1);
        EXPECT_EQ(screen.FindOffered(), c.offered);
        Tap(screen.FindButton()->Position());
        Run(2.0);
        EXPECT_EQ(screen.Grid().At(screen.Grid().Words()[0].cells[0]).right, c.offered);
        EXPECT_EQ(screen.TaskAdditionalScore(), c.score);
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

// On the on-screen keyboard the find button sends the hand from the button to the letter's key:
// the letter is typed only when the hand presses that key, and the 3 diamonds are paid as it does.
TEST_F(CrosswordScreenTest, OnTheOnScreenKeyboardTheHandPressesTheFoundLettersKey)
{
    TaskCrosswordScript& screen = Open(1);
    SetLanguageDiamonds(100);
    const CrosswordGrid::Word& first = screen.Grid().Words()[0];
    Tap(CellOf(screen, 0, 0));
    Run(TaskCrosswordScript::moveDuration + 0.1);
    engine::Object* key = Key(screen, std::u16string(1, first.text[0]));
    ASSERT_NE(key, nullptr);
    Tap(screen.FindButton()->Position());
    Run(0.3);
    EXPECT_FALSE(screen.Grid().At(first.cells[0]).right) << "the hand is still on its way";
    EXPECT_EQ(screen.TaskAdditionalScore(), 0);
    ASSERT_TRUE(HandHelper::IsInstance());
    bool typed = false;
    for (int step = 0; step < 120 && !typed; ++step)
    {
        Run(1.0 / 60.0);
        typed = screen.Grid().At(first.cells[0]).right;
    }
    ASSERT_TRUE(typed);
    const engine::Vec3 finger = HandHelper::Instance()->GetFingerPointPos();
    const engine::Vec2 keySize = TaskUtils::AreaSize(*key);
    EXPECT_NEAR(finger.x, key->Position().x, keySize.x);
    EXPECT_NEAR(finger.y, key->Position().y, keySize.y);
    Run(0.5);
    EXPECT_EQ(screen.TaskAdditionalScore(), -TaskCrosswordScript::findPriceOnScreenKeyboard);
    EXPECT_EQ(screen.CursorPlace(), 1) << "the pressed key moved the cursor on";
}

// A find use refuses the next one for 1 s (system keyboard) or about 2.1 s (on-screen keyboard).
TEST_F(CrosswordScreenTest, AQuickSecondTapOnTheFindButtonPaysNothing)
{
    const struct Case
    {
        int taskId;
        int score;
        double lock;
    } cases[] = {{2, 1 - 5, TaskCrosswordScript::findLockSystemKeyboard},
                 {1, -3, TaskCrosswordScript::findLockOnScreenKeyboard}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("task " + std::to_string(c.taskId));
        TaskCrosswordScript& screen = Open(c.taskId);
        SetLanguageDiamonds(100);
        Tap(CellOf(screen, 0, 0));
        Run(TaskCrosswordScript::moveDuration + 0.1);
        Tap(screen.FindButton()->Position());
        Run(0.8);
        const int once = screen.TaskAdditionalScore();
        EXPECT_EQ(once, c.score);
        Tap(screen.FindButton()->Position());
        Run(c.lock - 0.9);
        EXPECT_EQ(screen.TaskAdditionalScore(), once) << "the second tap came during the lock";
        Run(0.3);
        Tap(screen.FindButton()->Position());
        Run(0.8);
        EXPECT_EQ(screen.TaskAdditionalScore(), once + c.score) << "after the lock it pays again";
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

// DOVE is right and OLIVE, down from its O, is not: DOVE's D belongs to right words only. A key
// there changes nothing but moves on to OLIVE, as a completed word does, paying nothing.
TEST_F(CrosswordScreenTest, AKeyOnALetterWhoseWordsAreAllRightMovesToTheNextUnfinishedWord)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"DOVE");
    Run(1.5);
    ASSERT_TRUE(screen.Grid().WordCorrect(0));
    ASSERT_TRUE(screen.TapCell(screen.Grid().Words()[0].cells[0]));
    ASSERT_EQ(screen.SelectedWord(), 0);
    const int before = screen.TaskAdditionalScore();
    Type(u"X");
    Run(1.5);
    EXPECT_EQ(screen.SelectedWord(), 1);
    EXPECT_EQ(screen.Grid().Entered(0), u"DOVE") << "a right letter never changes";
    EXPECT_EQ(screen.TaskAdditionalScore(), before);
}

// By number SEAS (1, down) comes first, though it begins on the first letter of SUN (2,
// across), which a child's tap there would select: the hand's tap selects the word it shows.
TEST_F(CrosswordScreenTest, TheHandSelectsTheWordItShowsAlsoWhereAnotherBeginsInTheSameCell)
{
    OpenWordTask(2);
    auto* model = dynamic_cast<TaskCrossword*>(task);
    ASSERT_NE(model, nullptr);
    model->hcwData = {Word(11, 2, u"SUN", 1, 1), Word(12, 5, u"STAR", 3, 3)};
    model->vcwData = {Word(13, 1, u"SEAS", 1, 1), Word(14, 3, u"NEST", 3, 1)};
    model->followNsequenceNumber = true;
    model->isZoomMode = true;
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    PlayByHand(screen, 60);
    EXPECT_TRUE(IsDone(screen));
}

// The hand shows how a word is typed and then takes its letters back, so that the child types
// them: the word is not left done for the child, whether the demonstration runs to its end or
// the child interrupts it half way.
TEST_F(CrosswordScreenTest, TheHandsDemonstrationLeavesTheWordToTheChild)
{
    for (const bool interrupted : {false, true})
    {
        SCOPED_TRACE(interrupted);
        TaskCrosswordScript& screen = Open(1);
        task->isShowHandHelper = true;
        ASSERT_TRUE(screen.AnimHelper());
        const auto typed = [&screen](int word)
        {
            const std::u16string entered = screen.Grid().Entered(word);
            return std::count_if(entered.begin(), entered.end(), [](char16_t c) { return c != u' '; });
        };
        int word = -1;
        for (int step = 0; step < 200 && word < 0; ++step)
        {
            Run(0.05);
            for (int w = 0; w < static_cast<int>(screen.Grid().Words().size()); ++w)
                if (typed(w) >= 2) word = w;
        }
        ASSERT_GE(word, 0) << "the hand types";
        if (interrupted) screen.OnSimulationInterrupt();
        Run(6.0);
        EXPECT_FALSE(screen.Grid().WordCorrect(word));
        EXPECT_EQ(typed(word), 0) << "its letters are taken back";
        Leave(screen);
    }
}

// The letters of the keyboard's rows that are no keys still read at a child's smallest text
// size (14 at a height of 720), as the keys do.
TEST_F(CrosswordScreenTest, TheKeyboardsRowLabelsAreReadable)
{
    TaskCrosswordScript& screen = Open(1);
    ASSERT_NE(screen.KeyboardObject(), nullptr);
    int labels = 0;
    for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
    {
        const IPelText* text = key ? key->GetComponentInChildren<IPelText>(true) : nullptr;
        if (!text || text->Text() == u"\b") continue;
        const float em = text->GetFontSize() * text->Object().LossyScale().y;
        EXPECT_GE(em, 14.0f) << engine::Utf::ToUtf8(text->Text());
        const auto* box = key->GetComponent<engine::BoxCollider>();
        if (!box || box->Enabled()) continue;
        ++labels;
        // A label stands on the scene, whatever its colour: its own outline is what it reads on.
        const engine::Text* glyphs = text->Object().GetComponent<engine::Text>();
        ASSERT_NE(glyphs, nullptr);
        ASSERT_TRUE(glyphs->settings.outline.enabled) << engine::Utf::ToUtf8(text->Text());
        EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), glyphs->settings.outline.color), 4.5f)
            << engine::Utf::ToUtf8(text->Text());
    }
    EXPECT_GT(labels, 0) << "the rows show letters that are no keys";
}

// The keyboard shows the rows of the lesson's language, the words' letters among them in their
// places: no letter of the words is left over at the end of the rows.
TEST_F(CrosswordScreenTest, TheKeyboardShowsTheRowsOfTheLessonsLanguage)
{
    const struct Case
    {
        const char* language;
        std::u16string_view layout;
    } cases[] = {{"en", u"QWERTYUIOPASDFGHJKLZXCVBNM"}, {"ru", u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        TaskCrosswordScript& screen = Open(1, c.language);
        ASSERT_NE(screen.KeyboardObject(), nullptr);
        std::u16string shown;
        for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
            if (const std::u16string letter = key ? CrosswordKeys::KeyLetter(*key) : u""; letter != u"\b")
                shown += letter;
        EXPECT_EQ(engine::Utf::ToUtf8(shown), engine::Utf::ToUtf8(c.layout));
        for (const CrosswordGrid::Word& word : screen.Grid().Words())
            for (char16_t letter : word.text)
                EXPECT_NE(Key(screen, std::u16string(1, letter)), nullptr) << engine::Utf::ToUtf8(word.text);
        Leave(screen);
    }
}

// The keys of the word's letters are big enough for a child's finger (44 units at a height of
// 720, a row apart) and their letters read on them at 4.5:1, in both languages.
TEST_F(CrosswordScreenTest, TheKeysAreFingerSizedAndTheirLettersRead)
{
    for (const char* language : {"en", "ru"})
    {
        SCOPED_TRACE(language);
        TaskCrosswordScript& screen = Open(1, language);
        ASSERT_NE(screen.KeyboardObject(), nullptr);
        const auto check = [&](const char* when)
        {
            SCOPED_TRACE(when);
            int keys = 0;
            for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
            {
                const auto* box = key ? key->GetComponent<engine::BoxCollider>() : nullptr;
                const IPelText* text = key ? key->GetComponentInChildren<IPelText>(true) : nullptr;
                if (!box || !box->Enabled() || !text) continue;
                ++keys;
                const std::string letter = engine::Utf::ToUtf8(text->Text());
                EXPECT_GE(box->size.y * key->LossyScale().y, 44.0f) << letter;
                const auto* sprite = key->GetComponent<PelSprite>();
                ASSERT_NE(sprite, nullptr);
                EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), sprite->Color()), 4.5f) << letter;
            }
            EXPECT_GE(keys, 8) << "a key for each letter of the words";
        };
        check("at rest");
        // Every key pressed once, the keyboard shown on a selected word.
        Tap(CellOf(screen, 0, 0));
        Run(0.5);
        for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
            if (const auto* box = key ? key->GetComponent<engine::BoxCollider>() : nullptr;
                box && box->Enabled())
            {
                Tap(key->Position());
                Run(0.7);
            }
        check("after the presses");
        Leave(screen);
    }
}

// A key's enlarged letter shows only while the key is held: after a tap, also one pressed and
// released within a frame and one that completes its word, nothing stays over the clue.
TEST_F(CrosswordScreenTest, AKeysPreviewLeavesWithTheFinger)
{
    for (const bool oneFrame : {false, true})
    {
        SCOPED_TRACE(oneFrame ? "pressed and released in one frame" : "released a frame later");
        TaskCrosswordScript& screen = Open(1);
        Tap(CellOf(screen, 0, 0));
        Run(TaskCrosswordScript::moveDuration + 0.1);
        const std::u16string word = screen.Grid().Words()[0].text;
        for (std::size_t k = 0; k < word.size(); ++k)
        {
            engine::Object* key = Key(screen, std::u16string(1, word[k]));
            ASSERT_NE(key, nullptr);
            if (oneFrame)
            {
                PointAt(key->Position());
                driver.world.GetInput().InjectMouseButton(0, true);
                driver.world.GetInput().InjectMouseButton(0, false);
                driver.Step(frame);
            }
            else
            {
                Press(key->Position());
                EXPECT_TRUE(LetterZoom::IsActive()) << "while the key is held";
                Release();
            }
            EXPECT_FALSE(LetterZoom::IsActive()) << k;
            Run(0.1);
            EXPECT_FALSE(LetterZoom::IsActive()) << k;
        }
        EXPECT_TRUE(screen.Grid().WordCorrect(0)) << "every key was typed";
        Run(1.5);
        EXPECT_FALSE(LetterZoom::IsActive());
        Leave(screen);
    }
}

// A lesson whose right colour is as dark as its letters (a deep green under dark brown): the
// letters and the number's plate of a right word turn to whichever of black or white reads on it.
TEST_F(CrosswordScreenTest, ARightWordsLettersReadOnADarkRightColour)
{
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    const engine::Color green{0.18f, 0.49f, 0.2f, 1.0f};
    for (Task::Area& area : task->areas)
        if (area.name == "work")
        {
            area.itemsBgColor = {1.0f, 0.97f, 0.88f, 1.0f};
            area.itemsFontColor = {0.31f, 0.2f, 0.18f, 1.0f};
            area.selectedItemsBgColor = {0.7f, 0.9f, 0.99f, 1.0f};
            area.selectedItemsFontColor = green;
        }
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    const CrosswordGrid::Word& first = screen.Grid().Words()[0];
    screen.TapCell(first.cells.front(), 0);
    for (char16_t c : first.text)
        screen.TypeKey(c);
    Run(1.2);
    ASSERT_TRUE(screen.Grid().WordCorrect(0));
    for (int cell : first.cells)
    {
        SCOPED_TRACE(cell);
        engine::Object* letter = screen.LetterObj(cell);
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(WordTiles::Color(*letter), green);
        EXPECT_GE(ColorUtils::ContrastRatio(WordTiles::TextColor(*letter), green), 4.5f);
        // The number reads on its plate, and the plate on the tile.
        const engine::Object* plate = letter->FindChild("numPlate");
        for (const auto& child : letter->Children())
        {
            if (child->Name() == "numLetterMesh")
            {
                ASSERT_NE(plate, nullptr);
                const engine::Color ground = plate->GetComponent<PelSprite>()->Color();
                EXPECT_GE(ColorUtils::ContrastRatio(child->GetComponent<IPelText>()->Color(), ground), 4.5f);
                EXPECT_GE(ColorUtils::ContrastRatio(ground, green), 4.5f);
            }
        }
    }
}

// A word's number takes the letters' colour, which its tile's right colour may nearly match: it
// reads on its own rim on the tile in every colour the tile takes.
TEST_F(CrosswordScreenTest, AWordsNumberReadsOnItsTileInEveryColour)
{
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(1));
    for (Task::Area& area : task->areas)
        if (area.name == "work")
        {
            area.itemsBgColor = {1.0f, 0.97f, 0.88f, 1.0f};
            area.itemsFontColor = {0.3f, 0.2f, 0.18f, 1.0f};
            area.selectedItemsBgColor = {0.6f, 0.8f, 0.99f, 1.0f};
            area.selectedItemsFontColor = {0.18f, 0.49f, 0.2f, 1.0f};
        }
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    const auto numbersRead = [&](const char* when)
    {
        SCOPED_TRACE(when);
        int numbers = 0;
        for (int w = 0; w < static_cast<int>(screen.Grid().Words().size()); ++w)
        {
            const engine::Object* letter =
                screen.LetterObj(screen.Grid().Words()[static_cast<std::size_t>(w)].cells.front());
            ASSERT_NE(letter, nullptr);
            for (const auto& child : letter->Children())
            {
                if (child->Name() != "numLetterMesh") continue;
                ++numbers;
                const auto* glyphs = child->GetComponent<engine::Text>();
                ASSERT_NE(glyphs, nullptr);
                ASSERT_TRUE(glyphs->settings.outline.enabled);
                EXPECT_GE(ColorUtils::ContrastRatio(glyphs->settings.color, glyphs->settings.outline.color),
                          4.5f);
            }
        }
        EXPECT_GE(numbers, 4);
    };
    numbersRead("at rest");
    const CrosswordGrid::Word& first = screen.Grid().Words()[0];
    screen.TapCell(first.cells.front(), 0);
    for (char16_t c : first.text)
        screen.TypeKey(c);
    Run(1.2);
    ASSERT_TRUE(screen.Grid().WordCorrect(0));
    numbersRead("the first word right");
}

// The hint's letters fade in over 0.5 s after half a second, stay 5 s and fade out over 1 s.
TEST_F(CrosswordScreenTest, TheLettersHintFadesItsLettersInAndOut)
{
    TaskCrosswordScript& screen = Open(2);
    engine::Object& first = *screen.LetterObj(screen.Grid().Words()[0].cells[0]);
    screen.StartTaskHintsEffect();
    Run(0.75);
    EXPECT_EQ(WordTiles::Text(first), u"D");
    const float rising = WordTiles::TextColor(first).a;
    EXPECT_GT(rising, 0.05f);
    EXPECT_LT(rising, 0.95f);
    Run(0.5);
    EXPECT_NEAR(WordTiles::TextColor(first).a, 1.0f, 0.02f);
    Run(4.75);
    const float falling = WordTiles::TextColor(first).a;
    EXPECT_GT(falling, 0.05f);
    EXPECT_LT(falling, 0.95f);
    Run(1.0);
    EXPECT_NE(WordTiles::Text(first), u"D") << "the cell shows what the child typed: nothing";
    EXPECT_EQ(screen.Grid().Entered(0), u"    ");
}

TEST_F(CrosswordScreenTest, TheLettersHintShowsTheFirstLettersForFiveSeconds)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"DOVE");
    Run(1.0);
    screen.StartTaskHintsEffect();
    Run(1.0);
    EXPECT_TRUE(screen.IsFirstLettersShown());
    const int oliveFirst = screen.Grid().Words()[1].cells[0];
    EXPECT_EQ(WordTiles::Text(*screen.LetterObj(oliveFirst)), u"O") << "shared with DOVE, already right";
    Run(5.0);
    EXPECT_FALSE(screen.IsFirstLettersShown());
    EXPECT_EQ(screen.Grid().Entered(1), u"O    ") << "the hint typed nothing";
}

TEST_F(CrosswordScreenTest, ARestoredWordShowsItsLettersAndAWordOutsideTheGridRefusesTheTask)
{
    {
        OpenWordTask(1);
        auto stored = std::make_unique<TaskCrosswordResult>(task->taskId);
        stored->lesson = lesson;
        stored->AddWord(0, u"ARK");
        stored->AddWord(2, u"RX  ");
        LessonResult::AddTaskResult(task, std::move(stored), true);
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        EXPECT_TRUE(screen.Grid().WordCorrect(0));
        EXPECT_EQ(screen.Grid().Entered(2), u"RX  ");
        EXPECT_EQ(screen.LetterObj(screen.Grid().Words()[0].cells[2])->Name(), "lt_");
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        Leave(screen);
    }
    OpenWordTask(1);
    auto* model = dynamic_cast<TaskCrossword*>(task);
    ASSERT_NE(model, nullptr);
    model->hcwData[0].iRow = 9; // ARK below the five rows the down words span
    engine::LogCapture capture;
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(capture.Mentions("runs outside the grid"));
}

TEST_F(CrosswordScreenTest, TheZoomBringsTheSelectedWordToTheMiddleAndATapBesideTheLettersResetsIt)
{
    const struct Case
    {
        int taskId;
        bool zoomMode;
        bool zooms;
    } cases[] = {{2, false, true}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("task " + std::to_string(c.taskId) + (c.zoomMode ? " in zoom mode" : ""));
        OpenWordTask(c.taskId);
        dynamic_cast<TaskCrossword&>(*task).isZoomMode = c.zoomMode;
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        const engine::Object& work = *screen.Work();
        const engine::Vec2 workSize = TaskUtils::AreaSize(work);
        const Extent before = WordExtent(screen, 0);
        Tap(CellOf(screen, 0, 0));
        Run(0.5);
        EXPECT_TRUE(screen.IsZoomed());
        const Extent zoomed = WordExtent(screen, 0);
        if (c.zooms)
        {
            EXPECT_NEAR(zoomed.centre.x, work.Position().x, 0.5f);
            EXPECT_NEAR(zoomed.centre.y, work.Position().y, 0.5f);
            const float scale = zoomed.length / before.length;
            // As large as the area allows along the word, at most 2.5 times.
            EXPECT_LE(scale, TaskCrosswordScript::maxZoom + 1e-3f);
            EXPECT_LE(zoomed.length, workSize.x * 0.95f + 0.5f);
            if (scale < TaskCrosswordScript::maxZoom - 1e-3f)
            {
                EXPECT_NEAR(zoomed.length, workSize.x * 0.95f, 0.5f);
            }
            EXPECT_GT(scale, 1.0f);
            // Tiles that the zoom pushed out of the work area are not shown.
            for (int cell = 0; cell < static_cast<int>(screen.Grid().Cells().size()); ++cell)
            {
                const engine::Object* letter = screen.LetterObj(cell);
                if (!letter || !letter->ActiveSelf()) continue;
                EXPECT_LE(std::abs(letter->Position().x - work.Position().x), workSize.x / 2.0f);
                EXPECT_LE(std::abs(letter->Position().y - work.Position().y), workSize.y / 2.0f);
            }
        }
        else
        {
            // The on-screen keyboard keeps the grid in the middle, no larger, and shows it whole
            // in the smaller area.
            EXPECT_LE(zoomed.length, before.length + 1e-3f);
            EXPECT_NEAR(zoomed.centre.x - work.Position().x,
                        (before.centre.x - work.Position().x) * zoomed.length / before.length, 0.01f);
            for (int cell = 0; cell < static_cast<int>(screen.Grid().Cells().size()); ++cell)
                if (const engine::Object* letter = screen.LetterObj(cell))
                {
                    EXPECT_TRUE(letter->ActiveSelf()) << cell;
                    EXPECT_LE(std::abs(letter->Position().y - work.Position().y),
                              TaskUtils::AreaSize(work).y / 2.0f)
                        << cell;
                }
        }
        // Beside the letters, inside the work area.
        Tap(work.Position() + engine::Vec3{-workSize.x * 0.45f, -workSize.y * 0.2f, 0.0f});
        Run(0.5);
        EXPECT_FALSE(screen.IsZoomed());
        EXPECT_EQ(screen.SelectedWord(), -1);
        const Extent reset = WordExtent(screen, 0);
        EXPECT_NEAR(reset.centre.x, before.centre.x, 1e-3f);
        EXPECT_NEAR(reset.centre.y, before.centre.y, 1e-3f);
        EXPECT_NEAR(reset.length, before.length, 1e-3f);
        for (int cell = 0; cell < static_cast<int>(screen.Grid().Cells().size()); ++cell)
        {
            if (const engine::Object* letter = screen.LetterObj(cell))
            {
                EXPECT_TRUE(letter->ActiveSelf()) << "every tile shows again, cell " << cell;
            }
        }
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

TEST_F(CrosswordScreenTest, TheCursorBlinksAndTheBlinkFollowsIt)
{
    TaskCrosswordScript& screen = Open(2);
    const CrosswordGrid::Word& dove = screen.Grid().Words()[0];
    const engine::Object& first = *screen.LetterObj(dove.cells[0]);
    const engine::Object& second = *screen.LetterObj(dove.cells[1]);
    Tap(CellOf(screen, 0, 0));
    EXPECT_EQ(screen.BlinkingCell(), dove.cells[0]);
    // The tile goes towards cyan and comes back to the selected colour.
    Run(CrosswordLetters::blinkSeconds);
    const engine::Color atCyan = WordTiles::Color(first);
    Run(CrosswordLetters::blinkSeconds);
    const engine::Color back = WordTiles::Color(first);
    EXPECT_LT(atCyan.r, back.r - 0.2f);
    EXPECT_GT(atCyan.g, back.g);
    Type(u"D");
    EXPECT_EQ(screen.BlinkingCell(), dove.cells[1]);
    const engine::Color right = WordTiles::Color(first);
    Run(CrosswordLetters::blinkSeconds);
    EXPECT_EQ(WordTiles::Color(first), right) << "the old cursor tile is still";
    const engine::Color secondBefore = WordTiles::Color(second);
    Run(CrosswordLetters::blinkSeconds);
    EXPECT_NE(WordTiles::Color(second), secondBefore) << "the new cursor tile blinks";
    Type(u"OVE");
    EXPECT_EQ(screen.BlinkingCell(), -1) << "a right word has no cursor";
    Run(0.1);
    for (int cell : dove.cells)
        EXPECT_EQ(WordTiles::Color(*screen.LetterObj(cell)), right);
}

TEST_F(CrosswordScreenTest, AWordTheChildCompletesSendsUpStarsForAMoment)
{
    TaskCrosswordScript& screen = Open(2);
    EXPECT_EQ(screen.StarEmitter(), nullptr);
    Tap(CellOf(screen, 0, 0));
    Type(u"DOV");
    EXPECT_EQ(screen.StarEmitter(), nullptr) << "no stars before the word is right";
    Type(u"E");
    Run(0.1);
    CustomParticles* stars = screen.StarEmitter();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(stars->Emitter(), nullptr);
    EXPECT_TRUE(stars->Emitter()->IsEmitting());
    EXPECT_LT(stars->GetObject().Position().z,
              screen.LetterObj(screen.Grid().Words()[0].cells[3])->Position().z)
        << "over the letters";
    Run(TaskCrosswordScript::starsSeconds);
    EXPECT_FALSE(stars->Emitter()->IsEmitting());
}

} // namespace
} // namespace pelluvia::test
