#include "games/TaskSnakeScript.h"

#include "app/LetterForms.h"
#include "content/TaskChooseAnswersResult.h"
#include "app/ColorUtils.h"
#include "scores/Scores.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextMarkup.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/ButtonS_UI.h"
#include "settings/Localization.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/SourceDir.h"
#include "engine/io/FileSystem.h"
#include "app/PelluviaController.h"
#include "tasks/framework/BestResult.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Cell = SnakeBoard::Cell;
using Direction = SnakeBoard::Direction;

// A snake game over the words "Sea" and "Fish" on a 7 x 7 board; the child's swipes and keys
// come through the engine's input.
class TaskSnakeTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        // The board places its letters and bombs at random: the same board every run.
        TaskUtils::rnd().seed(7);
        TaskUtils::state.random.seed(7);
        Settings::SetLevelOfDifficulty(1);
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "choose_answers", "data": {
            "title": "Help the snake", "view": "snake", "geometry_width": 7, "geometry_height": 7,
            "alphabet": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
            "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 10},
                      {"name": "work2", "height": 66}],
            "answers": [{"id": 1, "is_correct": true, "text": " Sea "},
                        {"id": 2, "is_correct": true, "text": "fish"}]}})"));
    }

    TaskSnakeScript& Open()
    {
        TaskSnakeScript& screen = Start<TaskSnakeScript>();
        EXPECT_TRUE(screen.IsTaskSet());
        return screen;
    }

    void Play(TaskSnakeScript& screen)
    {
        Tap(screen.StartButtonObject()->Position());
        Run(0.5);
        ASSERT_TRUE(screen.UserCanPlay());
    }

    // A stone with `letter` under the head, eaten in the next frame (random letters elsewhere
    // never stand in the way).
    void EatHere(TaskSnakeScript& screen, char16_t letter)
    {
        SnakeBoard& board = *screen.Board();
        const std::vector<Cell> free = board.gridEmptyIdx;
        board.gridEmptyIdx = {board.snake.headIdx};
        board.canDoBomb = false;
        board.UpdateGridContent(std::u16string(1, letter));
        board.gridEmptyIdx = free;
        driver.Step(frame);
        ASSERT_EQ(board.snake.eatenLetters.front(), letter);
        ASSERT_FALSE(board.CanEat());
    }

    // Runs until the head has made `steps` more steps (at most 10 s).
    void Steps(TaskSnakeScript& screen, int steps)
    {
        const int until = screen.Board()->snake.lifeLength + steps;
        for (int k = 0; k < 600 && screen.Board()->snake.lifeLength < until && screen.UserCanPlay(); ++k)
            driver.Step(frame);
    }

    void Key(engine::Key key)
    {
        driver.world.GetInput().InjectKey(key, true);
        driver.Step(frame);
        driver.world.GetInput().InjectKey(key, false);
        driver.Step(frame);
    }
};

TEST_F(TaskSnakeTest, TheBoardWaitsForPlay)
{
    TaskSnakeScript& screen = Open();
    const SnakeBoard& board = *screen.Board();
    EXPECT_EQ(board.Columns(), 8) << "the wide area takes a row into the columns";
    EXPECT_EQ(board.Rows(), 6);
    EXPECT_EQ(board.Words(), (std::vector<std::u16string>{u"SEA", u"FISH"})) << "upper-cased and trimmed";
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_EQ(board.snake.headIdx, (Cell{board.Columns() / 5, board.Rows() / 2}));
    int shown = 0;
    for (int x = 0; x < board.Columns(); ++x)
        for (int y = 0; y < board.Rows(); ++y)
            if (board.LetterAt({x, y}) != 0) ++shown;
    EXPECT_EQ(shown, 5) << "the word's first letter and four random ones";
    EXPECT_GE(board.GetNumberOfRequaredLetter(u'S'), 1);
    EXPECT_FLOAT_EQ(screen.Delay(), 1.1f);
    ASSERT_NE(screen.WordLabel(), nullptr);
    EXPECT_EQ(TextMarkup::RemoveTags(screen.WordLabel()->Text()), u"SEA") << "the word to look for shows";
    Run(5.0);
    EXPECT_EQ(board.snake.lifeLength, 0) << "no step before Play";
    EXPECT_FALSE(screen.UserCanPlay());
}

// While "Play" waits, the stones and the head stand in front of the veil that dims the board,
// and "Play" in front of them; once the veil has faded they lie behind the head again.
TEST_F(TaskSnakeTest, WhilePlayWaitsThePiecesStandBetweenTheVeilAndPlay)
{
    TaskSnakeScript& screen = Open();
    const engine::Object* veil = screen.GridObject()->Parent()->FindChild("buttonOverlay");
    ASSERT_NE(veil, nullptr);
    const float playZ = screen.StartButtonObject()->Position().z;
    int pieces = 0;
    for (const auto& child : screen.GridObject()->Children())
    {
        if (child->Name().rfind("item", 0) != 0 && child->Name() != "Head") continue;
        SCOPED_TRACE(child->Name());
        EXPECT_LT(child->Position().z, veil->Position().z) << "behind the veil";
        EXPECT_GT(child->Position().z, playZ + 0.5f) << "over Play";
        ++pieces;
    }
    EXPECT_GT(pieces, 1);
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    EXPECT_FALSE(veil->ActiveSelf());
    const float headZ = screen.HeadObject()->Position().z;
    for (const auto& child : screen.GridObject()->Children())
    {
        if (child->Name().rfind("item", 0) != 0) continue;
        EXPECT_GT(child->Position().z, headZ + 1.0f) << child->Name();
    }
}

// "Play" stands inside its button clear of the rounded edges at a size a child reads, in either
// language: the button grows wider for the longer word instead of shrinking it.
TEST_F(TaskSnakeTest, PlayFitsInsideItsButton)
{
    for (const char* language : {"en", "ru"})
    {
        SCOPED_TRACE(language);
        const auto languages = engine::FileSystem::ReadText(::test::SourceDir() / "resources" / "Preloaded" /
                                                            "languages_data.json");
        ASSERT_TRUE(languages && Localization::UpdateLangugesJson(*languages, false));
        ASSERT_TRUE(::test::LoadSampleAppTexts());
        Settings::SetLanguage(language);
        TaskSnakeScript& screen = Open();
        engine::Object* button = screen.StartButtonObject();
        ASSERT_NE(button, nullptr);
        IPelText* caption = button->GetComponent<ButtonS_UI>()->ButtonTextObj();
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->Text().empty());
        const float width = button->GetComponent<ButtonS_UI>()->Size().x;
        EXPECT_GE(width, 100.0f);
        EXPECT_LE(caption->PreferredWidth(), width - 1.5f * TaskSnakeScript::playCaptionMargin)
            << "clear of the rounded sides";
        // A pill, not a word filling its button: the body shows beside the word on either side
        // more than a letter's height.
        EXPECT_GT((width - caption->PreferredWidth()) / 2.0f, caption->GetFontSize())
            << "a pill round the word";
        EXPECT_LE(caption->RenderedHeight(), 100.0f);
        EXPECT_GE(caption->GetFontSize(), TaskSnakeScript::playCaptionFont - 0.5f)
            << "the word shrunk to fit a narrow button";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    Settings::SetLanguage("en");
}

// A snake that names no areas (or only its title) gives the board all but the record's strip:
// its stones grow past those of the general defaults' even halves, and the board stays inside
// the window above the bar.
TEST_F(TaskSnakeTest, ATaskWithoutAreasGivesTheBoardTheFreeHeight)
{
    const char* const cases[] = {R"("areas": [])", R"("areas": [{"name": "bubble", "height": 12}])"};
    for (const char* areas : cases)
    {
        SCOPED_TRACE(areas);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(R"({"id": 1, "type": "choose_answers", "data": {
            "title": "Snake", "view": "snake", "geometry_width": 20, "geometry_height": 3,
            "alphabet": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "answers": [{"id": 1, "text": "LOVE", "is_correct": true}], )") +
                                        areas + "}}"));
        TaskSnakeScript& screen = Open();
        ASSERT_NE(screen.Board(), nullptr);
        const engine::Object* button = screen.StartButtonObject();
        ASSERT_NE(button, nullptr);
        const engine::Object* area = button->Parent();
        const float boardHeight = area->GetComponent<engine::BoxCollider>()->size.y;
        EXPECT_GT(boardHeight, 0.45f * PelluviaController::ScreenHeight)
            << "the board area kept the even half";
        EXPECT_GE(area->Position().y - boardHeight / 2.0f, PelluviaController::NaviBarTopYPos() - 0.5f);
        // The record stands clear above the board's border and its grass, which reach up out
        // of the board's area: the word frame on the grass stays in sight.
        const BestResult* record = screen.Record();
        ASSERT_NE(record, nullptr);
        for (const char* part : {"border", "grass"})
        {
            SCOPED_TRACE(part);
            const engine::Object* shape = screen.GridObject()->FindChild(part);
            ASSERT_NE(shape, nullptr);
            const float top = shape->Position().y +
                              0.5f * shape->GetComponent<PelSprite>()->Size().y * shape->LossyScale().y;
            EXPECT_GE(record->GetObject().Position().y - record->Size().y / 2.0f, top - 0.5f);
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// On a tall window a board the lesson draws long and low (20 x 3) neither sits under a tall
// empty strip kept for the record nor keeps its stones a fingertip small: the record's strip is
// as high as on a wide window, and the board is laid out again in its area's shape.
TEST_F(TaskSnakeTest, OnATallWindowALongBoardGetsLargeStones)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "choose_answers", "data": {
        "title": "Snake", "view": "snake", "geometry_width": 20, "geometry_height": 3,
        "alphabet": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "answers": [{"id": 1, "text": "LOVE", "is_correct": true}]}})"));
    TaskSnakeScript& screen = Open();
    ASSERT_NE(screen.Board(), nullptr);
    const float c = std::abs(screen.CellWorld({1, 0}).x - screen.CellWorld({0, 0}).x);
    EXPECT_GE(c, 70.0f) << screen.Board()->Columns() << " x " << screen.Board()->Rows();
    const BestResult* record = screen.Record();
    ASSERT_NE(record, nullptr);
    const engine::Object* grass = screen.GridObject()->FindChild("grass");
    ASSERT_NE(grass, nullptr);
    const float recordFoot = record->GetObject().Position().y - record->Size().y / 2.0f;
    EXPECT_LE(recordFoot - grass->Position().y, 0.15f * PelluviaController::ScreenHeight)
        << "an empty band between the record and the board";
}

TEST_F(TaskSnakeTest, PlayStartsTheStepsAtTheDifficultysPace)
{
    Settings::SetLevelOfDifficulty(2);
    TaskSnakeScript& screen = Open();
    EXPECT_FLOAT_EQ(screen.Delay(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    EXPECT_FALSE(screen.StartButtonObject()->ActiveSelf()) << "the button is gone for this visit";
    const int before = screen.Board()->snake.lifeLength;
    Run(3.05);
    EXPECT_EQ(screen.Board()->snake.lifeLength - before, 3) << "one step a second";
    EXPECT_NE(screen.WordLabel()->Text().find(u"SEA"), std::u16string::npos) << "the word to collect";
}

TEST_F(TaskSnakeTest, PlayTakesTheNavigationBarOutOfItsDoneMode)
{
    TaskSnakeScript& screen = Open();
    engine::Object& bar = driver.world.CreateObject("bar");
    std::vector<bool> requests;
    TaskScreenEvents::naviBarDoneModeRequested.Subscribe(bar, [&requests](bool done)
                                                         { requests.push_back(done); });
    Run(1.0);
    EXPECT_TRUE(requests.empty()) << "nothing before Play";
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    EXPECT_EQ(requests, std::vector<bool>{false});
}

TEST_F(TaskSnakeTest, SwipesAndArrowKeysSteerButNeverReverse)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    Steps(screen, 1);
    const engine::Vec3 head = screen.HeadObject()->Position();
    // A swipe west would reverse: ignored.
    Drag(head, head + engine::Vec3{-150.0f, 0.0f, 0.0f});
    EXPECT_EQ(screen.Board()->snake.direction, Direction::E);
    // A short swipe does nothing.
    Drag(head, head + engine::Vec3{0.0f, 40.0f, 0.0f});
    EXPECT_EQ(screen.Board()->snake.direction, Direction::E);
    // A long swipe up turns north.
    Drag(head, head + engine::Vec3{0.0f, 150.0f, 0.0f});
    EXPECT_EQ(screen.Board()->snake.direction, Direction::N);
    Steps(screen, 1);
    EXPECT_EQ(screen.Board()->snake.prevDirection, Direction::N);
    // An arrow key turns and steps at once.
    const int steps = screen.Board()->snake.lifeLength;
    Key(engine::Key::RightArrow);
    driver.Step(frame);
    EXPECT_EQ(screen.Board()->snake.prevDirection, Direction::E);
    EXPECT_EQ(screen.Board()->snake.lifeLength, steps + 1);
}

TEST_F(TaskSnakeTest, EatenLettersEarnDiamondsAndGrowTheBody)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    for (char16_t letter : std::u16string(u"SEA"))
        ASSERT_NO_FATAL_FAILURE(EatHere(screen, letter));
    EXPECT_EQ(screen.DiamondsReward(), 1 + 1 + 4) << "the word's last letter earns its length + 1";
    EXPECT_EQ(screen.Board()->currentWordIdx, 1);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_NE(screen.WordLabel()->Text().find(u"FISH"), std::u16string::npos);
    // The body grows by one a step after eating, however many letters were eaten.
    Steps(screen, 1);
    EXPECT_EQ(screen.SegmentCount(), 1);
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'F'));
    Steps(screen, 1);
    EXPECT_EQ(screen.SegmentCount(), 2);
    EXPECT_EQ(screen.Board()->snake.bodyIdxs.size(), 2u);
}

// Letters are small (down to 18 units): each reads at 4.5:1 on what stands right behind it,
// its stone's colour, or the outline of its own it stands on.
TEST_F(TaskSnakeTest, EveryLetterReadsOnItsStoneTheBodyAndTheGrass)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'S'));
    Steps(screen, 1);
    ASSERT_EQ(screen.SegmentCount(), 1);
    const auto outlineRatio = [](const IPelText& text)
    {
        const auto* drawn = text.Object().GetComponent<engine::Text>();
        if (!drawn || !drawn->settings.outline.enabled) return 0.0f;
        return ColorUtils::ContrastRatio(text.Color(), drawn->settings.outline.color);
    };
    int stones = 0;
    for (const auto& child : screen.GridObject()->Children())
    {
        engine::Object* letterObj = child->FindChild("letter");
        const IPelText* letter = letterObj ? letterObj->GetComponent<IPelText>() : nullptr;
        if (!letter || letter->Text().empty()) continue;
        SCOPED_TRACE(child->Name());
        EXPECT_EQ(letter->FontStyle(), engine::FontStyle::Bold);
        if (child->Name() == "segment")
        {
            EXPECT_GE(outlineRatio(*letter), 4.5f);
            continue;
        }
        const PelSprite* stone = child->GetComponent<PelSprite>();
        ASSERT_NE(stone, nullptr);
        EXPECT_GE(ColorUtils::ContrastRatio(letter->Color(), stone->Color()), 4.5f);
        // While the stone grows in, the letter stands on an outline of the stone's colour.
        EXPECT_GE(outlineRatio(*letter), 4.5f);
        ++stones;
    }
    EXPECT_GT(stones, 0);
    // The word to collect may run past its frame onto the grass.
    ASSERT_NE(screen.WordLabel(), nullptr);
    EXPECT_GE(outlineRatio(*screen.WordLabel()), 4.5f);
    EXPECT_EQ(screen.WordLabel()->FontStyle(), engine::FontStyle::Bold);
}

// An Arabic word's letters stand alone on the stones and on the body, as the alphabet's stones
// show theirs, while the word to collect reads joined on its frame.
TEST_F(TaskSnakeTest, ArabicLettersStandAloneOnTheStonesAndTheBody)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "choose_answers", "data": {
        "title": "Snake", "view": "snake", "geometry_width": 7, "geometry_height": 7,
        "alphabet": "\u0645\u062D\u0628\u0629\u0644",
        "answers": [{"id": 1, "text": "\uFEE3\uFEA4\uFE92\uFE94", "is_correct": true}]}})"));
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    // The letters of the shown stones (named "item...") or of the body's segments.
    const auto shown = [&screen](bool segments)
    {
        std::u16string letters;
        for (const auto& child : screen.GridObject()->Children())
        {
            const bool segment = child->Name() == "segment";
            if (segment != segments || (!segment && child->LocalScale().x < 0.5f)) continue;
            engine::Object* letterObj = child->FindChild("letter");
            const IPelText* letter = letterObj ? letterObj->GetComponent<IPelText>() : nullptr;
            if (letter) letters += letter->Text();
        }
        return letters;
    };
    Run(1.0);
    const std::u16string stones = shown(false);
    ASSERT_FALSE(stones.empty());
    EXPECT_EQ(stones, LetterForms::Apart(stones)) << "every stone's letter stands alone";
    EXPECT_NE(stones.find(u'\uFEE1'), std::u16string::npos) << "the word's meem, isolated";
    // The alphabet's base meem takes the word's first letter; the word's own medial hah its next.
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'\u0645'));
    Steps(screen, 1);
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'\uFEA4'));
    EXPECT_EQ(screen.Board()->currentWord, u"\uFE92\uFE94");
    Steps(screen, 1);
    ASSERT_EQ(screen.SegmentCount(), 2);
    const std::u16string body = shown(true);
    EXPECT_NE(body.find(u'\uFEA1'), std::u16string::npos) << "the hah eaten from the word, isolated";
    EXPECT_EQ(body, LetterForms::Apart(body));
    const std::u16string label = screen.WordLabel()->Text();
    for (char16_t joined : std::u16string(u"\uFEE3\uFEA4\uFE92\uFE94"))
        EXPECT_NE(label.find(joined), std::u16string::npos) << "the word reads joined";
}

// The snake's dark head shows on the brown ground by a pale rim round its face (3:1, as a
// picture a child must find is seen).
TEST_F(TaskSnakeTest, TheHeadStandsOutOnTheGround)
{
    TaskSnakeScript& screen = Open();
    const engine::Object* head = screen.HeadObject();
    ASSERT_NE(head, nullptr);
    const engine::Object* rim = head->FindChild("rim");
    const engine::Object* face = head->FindChild("face");
    const engine::Object* ground = screen.GridObject()->FindChild("stones");
    ASSERT_TRUE(rim && face && ground);
    const PelSprite* rimSprite = rim->GetComponent<PelSprite>();
    const PelSprite* faceSprite = face->GetComponent<PelSprite>();
    ASSERT_TRUE(rimSprite && faceSprite);
    EXPECT_GE(ColorUtils::ContrastRatio(rimSprite->Color(), ground->GetComponent<PelSprite>()->Color()),
              3.0f);
    EXPECT_GT(rimSprite->Size().x, faceSprite->Size().x);
    EXPECT_GT(rimSprite->Size().y, faceSprite->Size().y);
    EXPECT_GT(rim->Position().z, face->Position().z) << "behind the face";
    EXPECT_LT(rim->Position().z, ground->Position().z) << "in front of the ground";
}

// The stones of the outer rows and columns stand on the ground with a margin, not on its edge
// against the border.
TEST_F(TaskSnakeTest, TheOuterStonesStandClearOfTheGroundsEdge)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NE(screen.Board(), nullptr);
    const engine::Object* ground = screen.GridObject()->FindChild("stones");
    ASSERT_NE(ground, nullptr);
    const engine::Vec2 half = ground->GetComponent<PelSprite>()->Size() / 2.0f;
    const int columns = screen.Board()->Columns();
    const int rows = screen.Board()->Rows();
    for (const int cell : {0, columns - 1, (rows - 1) * columns, rows * columns - 1})
    {
        SCOPED_TRACE(cell);
        const engine::Object* stone = screen.GridObject()->FindChild("item" + std::to_string(cell));
        ASSERT_NE(stone, nullptr);
        const float reach = stone->GetComponent<PelSprite>()->Size().x / 2.0f;
        EXPECT_GE(half.x - std::abs(stone->LocalPosition().x) - reach, 0.5f * PelluviaController::padding);
        EXPECT_GE(half.y - std::abs(stone->LocalPosition().y) - reach, 0.5f * PelluviaController::padding);
    }
}

// A letter placed after a meal grows in; the head may reach it before it has grown, and the
// eaten stone must not grow back under the snake's body.
TEST_F(TaskSnakeTest, AStoneEatenWhileItGrowsInStaysEaten)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    SnakeBoard& board = *screen.Board();
    const auto shownCells = [&board]
    {
        std::vector<Cell> cells;
        for (int y = 0; y < board.Rows(); ++y)
            for (int x = 0; x < board.Columns(); ++x)
                if (board.LetterAt({x, y}) != 0) cells.push_back({x, y});
        return cells;
    };
    const std::vector<Cell> before = shownCells();
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'S'));
    std::vector<Cell> grown;
    for (const Cell& cell : shownCells())
        if (std::find(before.begin(), before.end(), cell) == before.end()) grown.push_back(cell);
    ASSERT_GE(grown.size(), 1u) << "the meal places a new letter";
    const auto stoneOf = [&](Cell cell)
    { return screen.GridObject()->FindChild("item" + std::to_string(cell.y * board.Columns() + cell.x)); };
    engine::Object* eaten = stoneOf(grown.front());
    ASSERT_NE(eaten, nullptr);
    ASSERT_LT(eaten->LocalScale().x, 1.0f) << "the new stone is still growing in";
    board.snake.headIdx = grown.front();
    driver.Step(frame);
    ASSERT_FALSE(board.CanEat()) << "the head ate the growing stone";
    // Until the other new stones have grown in (or a while, when there is none).
    for (int k = 0; k < 120; ++k)
    {
        const bool growing = std::any_of(grown.begin() + 1, grown.end(),
                                         [&](Cell cell) { return stoneOf(cell)->LocalScale().x < 0.999f; });
        if (grown.size() > 1 && !growing) break;
        driver.Step(frame);
    }
    EXPECT_LT(eaten->LocalScale().x, 0.01f);
}

TEST_F(TaskSnakeTest, TheEndGrantsTheDiamondsOnceAndFinishesTheTask)
{
    const int total = Scores::currLangScores->CurrentLangTotalAdditionalScore();
    {
        TaskSnakeScript& screen = Open();
        ASSERT_NO_FATAL_FAILURE(Play(screen));
        ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'S'));
        ASSERT_EQ(screen.DiamondsReward(), 1);
        screen.StopPlay();
        EXPECT_FALSE(screen.UserCanPlay());
        Run(0.5);
        EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), total + 1);
        EXPECT_FALSE(IsDone(screen)) << "the task finishes 1.5 s later";
        Run(2.0);
        EXPECT_TRUE(IsDone(screen));
        Leave(screen);
    }
    auto* stored = Stored<TaskChooseAnswersResult>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->currentBestResult, 1);
    EXPECT_EQ(stored->status(), TaskResult::Status::Done);

    // A replay of the done task shows its diamonds but grants nothing more.
    TaskSnakeScript& again = Open();
    ASSERT_NO_FATAL_FAILURE(Play(again));
    ASSERT_NO_FATAL_FAILURE(EatHere(again, u'X'));
    again.StopPlay();
    Run(2.0);
    EXPECT_EQ(again.DiamondsReward(), 1);
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), total + 1);
}

// The game may end while the counter still counts the last letter's diamonds up: the record
// it then shows stays.
TEST_F(TaskSnakeTest, ANewRecordStaysOnTheCounterWhileTheLastCountRuns)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    for (char16_t letter : std::u16string(u"SEA"))
        ASSERT_NO_FATAL_FAILURE(EatHere(screen, letter));
    screen.StopPlay();
    Run(1.0);
    engine::Object* widget = driver.world.Find("BestResult");
    ASSERT_NE(widget, nullptr);
    const BestResult* counter = widget->GetComponent<BestResult>();
    ASSERT_TRUE(counter && counter->Counter());
    const std::u16string shown = counter->Counter()->Text();
    EXPECT_NE(shown.find(u"! 6"), std::u16string::npos) << "the record with the game's 6 diamonds";
}

// Beside the number the record's caption reads on one line where the window is wide enough,
// not broken at its spaces into a squeezed pair of short lines.
TEST_F(TaskSnakeTest, TheRecordsCaptionReadsOnOneLineWhereItFits)
{
    TaskSnakeScript& screen = Open();
    const BestResult* record = screen.Record();
    ASSERT_NE(record, nullptr);
    const IPelText* caption = record->BestResultHolder()->GetComponentInChildren<IPelText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text().find(u'\n'), std::u16string::npos) << engine::Utf::ToUtf8(caption->Text());
    EXPECT_NE(caption->Text().find(u": 0"), std::u16string::npos);
    EXPECT_LE(record->Size().x, PelluviaController::ScreenWidth - 4.0f * PelluviaController::padding);
}

// With a short "work" area the board's grass reaches up under the counter: the counter, and the
// record it shows at the end, stand in front of the grass and the word's frame.
TEST_F(TaskSnakeTest, TheRecordStandsInFrontOfTheGrass)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'S'));
    screen.StopPlay();
    Run(1.0);
    const engine::Object* widget = driver.world.Find("BestResult");
    const engine::Object* grass = driver.world.Find("grass");
    const engine::Object* wordFrame = driver.world.Find("wordBorder");
    ASSERT_TRUE(widget && grass && wordFrame);
    const float grassTop = grass->Position().y + 3.0f * PelluviaController::padding;
    const float counterFoot =
        widget->Position().y - BestResult::diamondSize.y * widget->LossyScale().y / 2.0f;
    ASSERT_LT(counterFoot, grassTop) << "they overlap";
    EXPECT_LT(widget->Position().z, grass->Position().z) << "nearer the camera";
    EXPECT_LT(widget->Position().z, wordFrame->Position().z);
}

TEST_F(TaskSnakeTest, LeavingBeforeAWordSavesViewedWithTheDiamondsSoFar)
{
    const int total = Scores::currLangScores->CurrentLangTotalAdditionalScore();
    {
        TaskSnakeScript& screen = Open();
        ASSERT_NO_FATAL_FAILURE(Play(screen));
        for (char16_t letter : std::u16string(u"SE"))
            ASSERT_NO_FATAL_FAILURE(EatHere(screen, letter));
        ASSERT_EQ(screen.DiamondsReward(), 2);
        Leave(screen);
    }
    auto* stored = Stored<TaskChooseAnswersResult>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->status(), TaskResult::Status::FullyViewed);
    EXPECT_EQ(stored->currentBestResult, 2);
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), total)
        << "the diamonds reach the total only when the game ends";
}

TEST_F(TaskSnakeTest, ABiteEndsTheGame)
{
    TaskSnakeScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Play(screen));
    // A letter on every cell of a small square: east, south, west, then north into the tail,
    // which stays because a letter was just eaten.
    ASSERT_EQ(screen.Board()->snake.headIdx, (Cell{1, 3}));
    const float turns[][2] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}};
    ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'A'));
    Steps(screen, 1);
    for (const auto& turn : turns)
    {
        ASSERT_NO_FATAL_FAILURE(EatHere(screen, u'B'));
        ASSERT_TRUE(screen.UpdateDirection(turn[0], turn[1], true));
        Steps(screen, 1);
    }
    EXPECT_EQ(screen.Board()->snake.headIdx, (Cell{1, 3}));
    EXPECT_FALSE(screen.UserCanPlay());
    EXPECT_TRUE(screen.IsEnded());
}

TEST_F(TaskSnakeTest, NoAnswersQuitsTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "choose_answers", "data": {
        "title": "Help the snake", "view": "snake", "alphabet": "AB", "answers": []}})"));
    TaskSnakeScript& screen = Start<TaskSnakeScript>();
    EXPECT_EQ(screen.Board(), nullptr);
    EXPECT_FALSE(screen.IsTaskSet());
}

} // namespace
} // namespace pelluvia::test
