#include "app/AppCamera.h"
#include "tasks/words/TaskCrosswordScript.h"
#include "tasks/words/TaskFindWordsScript.h"
#include "tasks/words/TaskMarkWordsColorizeScript.h"
#include "tasks/words/TaskMarkWordsScript.h"
#include "tasks/framework/BestResult.h"
#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"
#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"
#include "tasks/words/TaskMemorizeKeyVerseScript.h"
#include "ui/text/IPelText.h"
#include "tasks/words/TaskRevealTextScript.h"

#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskMarkWords.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "tests/tasks/words/WordsFixture.h"

#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace pelluvia::test
{
namespace
{

// Each word screen of the sample lesson, in English and Russian, partly played so that its
// states show: the shots are build/test-output/words-<name>-<language>.png.
class WordsPixelTest : public WordsTest
{
protected:
    // A window of width x height pixels, its scene's shorter side 720 units as in the app.
    bool OpenShot(::test::PixelShot& shot, int width = ::test::PixelShot::designWidth,
                  int height = ::test::PixelShot::designHeight)
    {
        if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
        if (!shot.Open(width, height)) return false;
        PelluviaController::mainCamera = &shot.Camera();
        PelluviaController::ScreenHeight = AppCamera::SceneHeight(width, height);
        PelluviaController::ScreenWidth =
            PelluviaController::ScreenHeight * static_cast<float>(width) / static_cast<float>(height);
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        ColorUtils::UpdateColorTheme();
        ::test::LoadSampleAppTexts();
        return true;
    }

    template <class Screen>
    Screen& StartIn(::test::PixelShot& shot)
    {
        engine::Object& obj = driver.world.CreateObject("WordTask", taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(60);
        screen.RunTaskSafe();
        shot.Steps(30);
        return screen;
    }

    // Each language: the task opened, the screen started, `play` run, `settle` frames later
    // the picture saved.
    template <class Screen>
    void Shoot(int taskId, const std::string& name, const std::function<void(Screen&)>& play = {},
               const std::function<void()>& prepare = {}, int settle = 40)
    {
        for (const char* language : {"en", "ru"})
        {
            SCOPED_TRACE(language);
            ::test::PixelShot shot(driver);
            if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
            ASSERT_NO_FATAL_FAILURE(OpenWordTask(taskId, language));
            if (prepare) prepare();
            Screen& screen = StartIn<Screen>(shot);
            ASSERT_TRUE(screen.IsTaskSet());
            if (play) play(screen);
            shot.Steps(settle);
            EXPECT_FALSE(shot.Save("words-" + name + "-" + language).empty());
            driver.world.Destroy(screen.GetObject());
            // A shot may be taken with the finger still down.
            driver.world.GetInput().InjectMouseButton(0, false);
            shot.Steps(2);
        }
    }
};

TEST_F(WordsPixelTest, Crossword)
{
    Shoot<TaskCrosswordScript>(1, "crossword",
                               [this](TaskCrosswordScript& screen)
                               {
                                   // The first word selected and half typed, one letter wrong.
                                   const auto& first = screen.Grid().Words()[0];
                                   Tap(screen.LetterObj(first.cells[0])->Position());
                                   Type(std::u16string(1, first.text[0]) + u"Q");
                               });
}

TEST_F(WordsPixelTest, CrosswordOnTheSystemKeyboard)
{
    Shoot<TaskCrosswordScript>(2, "crossword-system",
                               [this](TaskCrosswordScript& screen)
                               {
                                   const auto& first = screen.Grid().Words()[0];
                                   Tap(screen.LetterObj(first.cells[0])->Position());
                                   Type(first.text);
                                   Run(1.0);
                               });
}

TEST_F(WordsPixelTest, CrosswordZoomedOnTheSelectedWord)
{
    Shoot<TaskCrosswordScript>(2, "crossword-zoom",
                               [this](TaskCrosswordScript& screen)
                               {
                                   const auto& first = screen.Grid().Words()[0];
                                   Tap(screen.LetterObj(first.cells[0])->Position());
                                   Type(std::u16string(1, first.text[0]));
                               });
}

// A word search's grid fills more than a third of the screen's height instead of a small
// block over an empty lower half: Noah's, which gives a tall work area, and the word lesson's,
// which give no areas (the defaults), straight and angled.
TEST_F(WordsPixelTest, WordSearchGridsFillTheirArea)
{
    struct Case
    {
        int lesson;
        int taskId;
        const char* shotName;
    };
    for (const Case c : {Case{102, 4, "words-find-noah-en"}, Case{110, 3, "words-find-defaults-en"},
                         Case{110, 4, "words-find-angled-defaults-en"}})
    {
        SCOPED_TRACE(c.shotName);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(c.taskId, "en", c.lesson));
        auto& screen = StartIn<TaskFindWordsScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        shot.Steps(20);
        const int rows = dynamic_cast<TaskFindWords*>(task)->fieldRowNum;
        EXPECT_GT(screen.LetterGrid().CellSize() * static_cast<float>(rows),
                  PelluviaController::ScreenHeight / 3.0f);
        EXPECT_FALSE(shot.Save(c.shotName).empty());
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

TEST_F(WordsPixelTest, WordSearch)
{
    Shoot<TaskFindWordsScript>(3, "find",
                               [this](TaskFindWordsScript& screen)
                               {
                                   std::vector<engine::Vec3> path;
                                   for (int cell : screen.Words()[0].cells)
                                       path.push_back(screen.LetterGrid().CellPosition(cell));
                                   Stroke(path);
                               });
}

TEST_F(WordsPixelTest, AngledWordSearch)
{
    Shoot<TaskFindWordsScript>(4, "find-angled",
                               [this](TaskFindWordsScript& screen)
                               {
                                   std::vector<engine::Vec3> path;
                                   for (int cell : screen.Words()[1].cells)
                                       path.push_back(screen.LetterGrid().CellPosition(cell));
                                   Stroke(path);
                               });
}

TEST_F(WordsPixelTest, RevealText)
{
    Shoot<TaskRevealTextScript>(5, "reveal",
                                [this](TaskRevealTextScript& screen)
                                {
                                    // The middle row painted.
                                    Stroke({screen.Box(14)->Position(), screen.Box(20)->Position()});
                                });
}

// The page stays light under the grid of an area without colours: the boxes are a faint veil
// over it, each dot of the text a clear orange on its box. The minimap above shows the same
// figure, dot for dot, in both window shapes.
TEST_F(WordsPixelTest, TheRevealedTextsBoxesAreLightAndItsMinimapShowsTheGridsDots)
{
    const auto luma = [](engine::Color32 p) { return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b; };
    const auto orange = [](engine::Color32 p) { return p.r > 200 && p.r > p.g + 90 && p.r > p.b + 120; };
    for (const engine::Vec2 size : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        const std::string name = "words-reveal-first-look-" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(name);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, static_cast<int>(size.x), static_cast<int>(size.y)))
            GTEST_SKIP() << shot.SkipReason();
        Settings::SetLevelOfDifficulty(0);
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(5));
        auto& screen = StartIn<TaskRevealTextScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        shot.Steps(20);
        EXPECT_FALSE(shot.Save(name).empty());
        // A cross: box 3 (top row, middle column) is dotted, box 0 (top left) is not.
        ASSERT_TRUE(screen.IsDotted(3));
        ASSERT_FALSE(screen.IsDotted(0));
        const auto centre = [](const engine::Object* box)
        {
            const engine::Vec3 at = box->Position();
            return engine::Vec2{at.x, at.y};
        };
        // Off the dot, inside its box: a quarter box from the centre, on the diagonal.
        const float off = TaskRevealTextScript::boxSide * 0.3f * screen.Grid()->LocalScale().x;
        const engine::Color32 plain = shot.At(centre(screen.Box(0)));
        const engine::Color32 dottedRim = shot.At(centre(screen.Box(3)) + engine::Vec2{off, off});
        EXPECT_GT(luma(plain), 120.0f) << "an unlit box is light, not near black";
        EXPECT_GT(luma(dottedRim), 120.0f);
        EXPECT_TRUE(orange(shot.At(centre(screen.Box(3))))) << "the dot reads orange on its box";
        for (int box = 0; box < 49; ++box)
        {
            SCOPED_TRACE(box);
            ASSERT_NE(screen.MapBox(box), nullptr);
            EXPECT_EQ(orange(shot.At(centre(screen.MapBox(box)))), screen.IsDotted(box))
                << "the minimap shows the grid's figure";
        }
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

// A task without areas: the minimap takes a low strip under the title and the grid the room
// below it down to the bar, so the boxes and their dots are large enough to paint with a finger
// (they were a third of their size in the general defaults' strip, above an empty band).
TEST_F(WordsPixelTest, WithoutAreasTheRevealGridTakesTheRoomDownToTheBar)
{
    for (const engine::Vec2 size : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        const std::string name = "words-reveal-grid-" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(name);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, static_cast<int>(size.x), static_cast<int>(size.y)))
            GTEST_SKIP() << shot.SkipReason();
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(5));
        ASSERT_TRUE(task->areas.empty()) << "the sample task sets no areas";
        auto& screen = StartIn<TaskRevealTextScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        EXPECT_FALSE(shot.Save(name).empty());
        const float H = PelluviaController::ScreenHeight;
        const float shorter = std::min(H, PelluviaController::ScreenWidth);
        const float side = TaskRevealTextScript::boxSide * screen.Grid()->LocalScale().x;
        EXPECT_GE(side, 0.06f * shorter) << "a box is at least 6 % of the shorter side";
        // The 7 x 7 grid: its top row under the minimap, its bottom row above the bar.
        const float half = side / 2.0f;
        const float gridTop = screen.Box(0)->Position().y + half;
        const float gridBottom = screen.Box(48)->Position().y - half;
        const float mapBottom = screen.Map()->Position().y - TaskUtils::AreaSize(*screen.Map()).y / 2.0f;
        EXPECT_LT(gridTop, mapBottom);
        // The minimap's frame, a padding round it, stays inside its strip under the title.
        ASSERT_NE(screen.Work(), nullptr);
        const float workTop = screen.Work()->Position().y + TaskUtils::AreaSize(*screen.Work()).y / 2.0f;
        EXPECT_LE(screen.Map()->Position().y + TaskUtils::AreaSize(*screen.Map()).y / 2.0f +
                      PelluviaController::padding,
                  workTop);
        EXPECT_GT(gridBottom, -H / 2.0f + PelluviaController::NaviBarHeight());
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

// On a tall window the key phrase's grid stands in the middle of its play area, with room
// above it: a found letter's "+1" rises from the seam over its tile at most into that room, and
// fades out under the verse board.
TEST_F(WordsPixelTest, OnATallWindowTheKeyPhrasesDiamondsFadeUnderTheVerseBoard)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, 720, 1280)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenWordTask(11));
    auto& screen = StartIn<TaskMemorizeKeyVersePhraseScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    ASSERT_GT(grid.Rows(), 0);
    const float tilesTop = grid.CellPosition(0).y + grid.CellSize() / 2.0f;
    const engine::Object* play = screen.Work2();
    ASSERT_NE(play, nullptr);
    const float playTop = play->Position().y + TaskUtils::AreaSize(*play).y / 2.0f;
    ASSERT_GT(playTop, tilesTop + grid.CellSize()) << "the play area reaches well above the grid";
    std::vector<engine::Vec3> points;
    for (int tile : screen.PlacedCells(0))
        points.push_back(grid.CellPosition(tile));
    ASSERT_FALSE(points.empty());
    Stroke(points);
    engine::Object* parent = screen.GetObject().Parent();
    ASSERT_NE(parent, nullptr);
    // Every flight lasts 2.5 s.
    const std::vector<Fly> flies = WatchFlies(*parent, 160);
    ASSERT_FALSE(flies.empty()) << "the letters found fly their diamonds";
    for (const Fly& fly : flies)
        EXPECT_LE(fly.Top(), playTop + 0.5f);
    EXPECT_FALSE(shot.Save("words-key-phrase-720x1280").empty());
}

// The dots of a wave mid-blink: some bright, some faded, in white.
TEST_F(WordsPixelTest, RevealTextDotsBlinking)
{
    Shoot<TaskRevealTextScript>(
        5, "reveal-wave", [this](TaskRevealTextScript&) { Run(2.7); },
        [this] { dynamic_cast<TaskFindWords*>(task)->animation = HiddenBoxController::AnimationType::Wave; });
}

// "GOD IS LOVE" twice in box letters, 7 rows: longer than its view, so it scrolls.
void SetLongText(Task* task, bool vertical)
{
    static const char* const font[] = {
        "G###O###D##.I#S###L#..O###V#.#E###", "G#..O#.#D#.#I#S#..L#..O#.#V#.#E#..",
        "G#.#O#.#D#.#I#S###L#..O#.#V#.#E###", "G#.#O#.#D#.#I#S..#L#..O#.#V#.#E#..",
        "G###O###D##.I#S###L###O###V.#.E###"};
    const std::string text = "GOD IS LOVE  GOD IS LOVE";
    std::vector<std::string> lines(7, ".");
    for (const char letter : text)
    {
        for (int r = 0; r < 5; ++r)
        {
            const std::string row = font[r];
            std::string cells = letter == ' ' ? ".." : "";
            if (letter != ' ')
            {
                const std::size_t at = row.find(letter) + 1;
                const std::size_t end = row.find_first_not_of("#.", at);
                cells = row.substr(at, end - at) + "..";
            }
            lines[static_cast<std::size_t>(r + 1)] += cells;
        }
        const std::size_t width = lines[1].size();
        for (std::size_t r : {0u, 6u})
            lines[r].resize(width, '.');
    }
    auto* model = dynamic_cast<TaskFindWords*>(task);
    if (!model) return;
    const int length = static_cast<int>(lines[1].size());
    model->verticalScrolling = vertical;
    model->fieldRowNum = vertical ? length : 7;
    model->fieldColNum = vertical ? 7 : length;
    model->matrix.assign(static_cast<std::size_t>(7 * length), false);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < length; ++c)
        {
            // Upright in the vertical form: the text runs down, each letter turned.
            const bool dot = lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
            const int box = vertical ? c * 7 + (6 - r) : r * length + c;
            model->matrix[static_cast<std::size_t>(box)] = dot;
        }
}

TEST_F(WordsPixelTest, RevealALongTextScrolledFromItsMinimap)
{
    for (const bool vertical : {false, true})
        Shoot<TaskRevealTextScript>(
            5, vertical ? "reveal-long-vertical" : "reveal-long",
            [this](TaskRevealTextScript& screen)
            {
                // Half of the text painted, then the minimap touched at two thirds.
                for (int box = 0; box < static_cast<int>(screen.Selections().size()) / 2; ++box)
                    if (screen.IsDotted(box) && screen.Box(box)->ActiveInHierarchy())
                        Tap(screen.Box(box)->Position());
                const engine::Vec3 map = screen.Map()->Position();
                const engine::Vec2 size = TaskUtils::AreaSize(*screen.Map());
                Tap(screen.VerticalScrolling() ? map - engine::Vec3{0.0f, size.y / 6.0f, 0.0f}
                                               : map + engine::Vec3{size.x / 6.0f, 0.0f, 0.0f});
            },
            [this, vertical] { SetLongText(task, vertical); });
}

TEST_F(WordsPixelTest, MarkWords)
{
    Shoot<TaskMarkWordsScript>(6, "mark",
                               [this](TaskMarkWordsScript& screen)
                               {
                                   for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                                       if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                                       {
                                           Tap(screen.PieceObj(i)->Position());
                                           break;
                                       }
                               });
}

TEST_F(WordsPixelTest, MarkWordsWithAStrokeOfThePen)
{
    // A green paint chosen and a stroke held over the first answer: its mark and the ink trail.
    Shoot<TaskMarkWordsScript>(
        6, "mark-stroke",
        [this](TaskMarkWordsScript& screen)
        {
            DrawPanel* menu = screen.DrawMenu();
            if (!menu || menu->paintBtns.size() < 4) return;
            Tap(menu->paintBtns[3]->Position());
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                {
                    const engine::Vec3 at = screen.PieceObj(i)->Position();
                    Press(at - engine::Vec3{160.0f, 0.0f, 0.0f});
                    for (float x = -140.0f; x <= 60.0f; x += 20.0f)
                    {
                        PointAt(at + engine::Vec3{x, 0.0f, 0.0f});
                        driver.Step(frame);
                    }
                    break;
                }
        },
        {}, 1);
}

TEST_F(WordsPixelTest, MarkWordsCountedOnTheWheel)
{
    Shoot<TaskMarkWordsScript>(
        6, "mark-wheel",
        [this](TaskMarkWordsScript& screen)
        {
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                    Tap(screen.PieceObj(i)->Position());
        },
        [this] { dynamic_cast<TaskMarkWords*>(task)->mode = "ask"; });
}

TEST_F(WordsPixelTest, MarkWordsInColours)
{
    Shoot<TaskMarkWordsColorizeScript>(
        7, "mark-colour",
        [this](TaskMarkWordsColorizeScript& screen)
        {
            if (DrawPanel* menu = screen.DrawMenu(); menu && menu->paintBtns.size() > 4)
                Tap(menu->paintBtns[4]->Position());
            int painted = 0;
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()) && painted < 3; ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                {
                    Tap(screen.PieceObj(i)->Position());
                    ++painted;
                }
        });
}
// The sample verse of the task is Russian.
bool Cyrillic(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x400 && c < 0x500; });
}

// A long verse with its reference in a scrollable area, scrolled part way, with marks made: the
// faint white marks of the words still to mark and the reference under the verse.
TEST_F(WordsPixelTest, MarkWordsOfALongVerseScrolledWithItsReference)
{
    Shoot<TaskMarkWordsScript>(
        6, "mark-scroll",
        [this](TaskMarkWordsScript& screen)
        {
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == -1)
                    Tap(screen.PieceObj(i)->Position());
            // After the demonstration scroll, half a view down.
            Run(1.0);
            if (ScrollingHelper* view = screen.Scroller())
                view->SetPosition(view->Position() + engine::Vec2{0.0f, view->ViewSize().y / 2.0f});
        },
        [this]
        {
            auto* model = dynamic_cast<TaskMarkWords*>(task);
            std::u16string verse;
            const bool ru = Cyrillic(model->verse);
            for (int k = 0; k < 4; ++k)
                verse += ru ? u"И сказал Бог: да будет [свет]. И стал {мрак}.\n"
                            : u"And God said, Let there be [light]: and there was {dark}.\n";
            model->verse = verse;
            model->verseNum = ru ? u"<i>Бытие 1:3</i>" : u"<i>Genesis 1:3</i>";
            if (task->areas.empty())
                task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
            for (Task::Area& area : task->areas)
                if (area.name == "work") area.isScrollable = true;
            task->fontSizeFromHeight = 7;
        });
}

// A strike-out task: the child's strikes in the text colour, the words left over highlighted.
TEST_F(WordsPixelTest, MarkWordsStruckOut)
{
    Shoot<TaskMarkWordsScript>(
        6, "mark-strike",
        [this](TaskMarkWordsScript& screen)
        {
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                    Tap(screen.PieceObj(i)->Position());
        },
        [this] { dynamic_cast<TaskMarkWords*>(task)->strikeOut = true; });
}

// The colour view of a verse taller than its area, with its reference at the panel's foot.
TEST_F(WordsPixelTest, MarkWordsInColoursOfATallVerse)
{
    Shoot<TaskMarkWordsColorizeScript>(
        7, "mark-colour-tall",
        [this](TaskMarkWordsColorizeScript& screen)
        {
            int painted = 0;
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()) && painted < 4; ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1)
                {
                    Tap(screen.PieceObj(i)->Position());
                    ++painted;
                }
        },
        [this]
        {
            auto* model = dynamic_cast<TaskMarkWords*>(task);
            std::u16string verse;
            const bool ru = Cyrillic(model->verse);
            for (int k = 0; k < 3; ++k)
                verse += ru ? u"Будем [любить] друг [друга], потому что любовь от Бога. "
                            : u"Let us [love] one [another], for love is of God. ";
            model->verse = verse;
            model->verseNum = ru ? u"<i>1 Иоанна 4:7</i>" : u"<i>1 John 4:7</i>";
            if (task->areas.empty())
                task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
            for (Task::Area& area : task->areas)
                if (area.name == "work") area.isScrollable = true;
            task->fontSizeFromHeight = 9;
        });
}

TEST_F(WordsPixelTest, MemorisingOnTheColouredKeyboard)
{
    // The first letter typed: the counter shows its gain under the title.
    Shoot<TaskMemorizeKeyVerseScript>(8, "memorize",
                                      [this](TaskMemorizeKeyVerseScript& screen)
                                      {
                                          Run(2.0);
                                          const TextByLetters* board = screen.Board();
                                          if (!board || board->missingLetters.empty()) return;
                                          if (engine::Object* key =
                                                  screen.KeyFor(std::u16string(1, board->missingLetters[0])))
                                              Tap(key->Position());
                                          Run(0.5);
                                      });
}

// The verse games of sample lessons 102 and 110 show their verse with only the letters to find
// hidden, three each, and their best result reads at the widget's own best-result size though the
// counter rests scaled down.
TEST_F(WordsPixelTest, TheVerseShowsAllButItsLettersToFind)
{
    struct Case
    {
        int lesson;
        int taskId;
        const char* language;
        // As the board keeps them, in capitals.
        std::u16string letters;
    };
    const Case cases[] = {
        {102, 9, "en", u"RWD"}, {102, 9, "ru", u"РДК"}, {110, 8, "en", u"DLV"}, {110, 8, "ru", u"ГЛВ"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lesson) + " " + c.language);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        ASSERT_NO_FATAL_FAILURE(OpenWordTask(c.taskId, c.language, c.lesson));
        auto& screen = StartIn<TaskMemorizeKeyVerseScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        shot.Steps(40);
        EXPECT_FALSE(
            shot.Save("words-memorize-verse-" + std::to_string(c.lesson) + "-" + c.language).empty());
        ASSERT_NE(screen.Board(), nullptr);
        EXPECT_EQ(screen.Board()->missingLetters, c.letters);
        EXPECT_EQ(task->AnswerStarsCount(), 3) << "only the letters to find are hidden";
        BestResult* counter = screen.CounterWidget();
        ASSERT_NE(counter, nullptr);
        const IPelText* best = counter->BestResultHolder()->GetComponentInChildren<IPelText>();
        ASSERT_NE(best, nullptr);
        EXPECT_GE(best->GetFontSize() * counter->GetObject().LossyScale().y, BestResult::brFontSize - 0.5f);
        // The counter lives under the objects' root, apart from the screen.
        driver.world.Destroy(counter->GetObject());
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

TEST_F(WordsPixelTest, MemorisingByDirections)
{
    Shoot<TaskMemorizeKeyVerseArrowScript>(9, "memorize-arrows",
                                           [this](TaskMemorizeKeyVerseArrowScript& screen)
                                           {
                                               std::vector<engine::Vec3> path;
                                               for (int cell : screen.WordCells(0))
                                                   path.push_back(screen.LetterGrid().CellPosition(cell));
                                               Stroke(path);
                                           });
}

// Mid-stroke: the magnifier over the traced verse letter.
TEST_F(WordsPixelTest, MemorisingByDirectionsWithTheMagnifier)
{
    Shoot<TaskMemorizeKeyVerseArrowScript>(
        9, "memorize-arrows-magnifier",
        [this](TaskMemorizeKeyVerseArrowScript& screen)
        {
            const std::vector<int> cells = screen.WordCells(0);
            Press(screen.LetterGrid().CellPosition(cells[0]));
            DragTo(screen.LetterGrid().CellPosition(cells[0]), screen.LetterGrid().CellPosition(cells[1]),
                   10.0f);
        },
        {}, 2);
}

TEST_F(WordsPixelTest, MemorisingInTheLetterGrid)
{
    Shoot<TaskMemorizeKeyVersePhraseScript>(10, "memorize-grid");
}

// The first word traced: copies of its tiles half way to the verse.
TEST_F(WordsPixelTest, MemorisingInTheLetterGridWhileTheLettersFly)
{
    Shoot<TaskMemorizeKeyVersePhraseScript>(
        10, "memorize-grid-flying",
        [this](TaskMemorizeKeyVersePhraseScript& screen)
        {
            std::vector<engine::Vec3> path;
            for (int cell : screen.PlacedCells(0))
                path.push_back(screen.LetterGrid().CellPosition(cell));
            Stroke(path);
            Run(TaskMemorizeKeyVersePhraseScript::flySeconds / 2.0);
        },
        {}, 2);
}

// Two letters that spell no word: the current word blinked and stays yellow, the stars on its
// way along its tiles.
TEST_F(WordsPixelTest, MemorisingInTheLetterGridAfterAMiss)
{
    Shoot<TaskMemorizeKeyVersePhraseScript>(
        10, "memorize-grid-miss",
        [this](TaskMemorizeKeyVersePhraseScript& screen)
        {
            const std::vector<int> cells = screen.PlacedCells(0);
            Stroke({screen.LetterGrid().CellPosition(cells[0]), screen.LetterGrid().CellPosition(cells[1])});
            Run(0.9);
        },
        {}, 2);
}

TEST_F(WordsPixelTest, KeyPhrase)
{
    Shoot<TaskMemorizeKeyVersePhraseScript>(11, "key-phrase");
}

} // namespace
} // namespace pelluvia::test
