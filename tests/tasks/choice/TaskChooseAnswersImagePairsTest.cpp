/*
 * Deals memory games of paired cards from generated lesson JSON, plays them by tapping card
 * centres, and checks the clock, the score, the stored result and the layout. A test sets whatever
 * the deal depends on first (window, level, language, lesson result), then hands over the JSON and
 * starts the screen, which lays its cards out at that moment. Time passes as the test runs frames,
 * so the waits between taps also come off the game's clock. Level, lesson result, feature strings
 * and app flavor are static state that outlives a screen, so loops over cases set again what they
 * need and destroy the old screen before the next one starts.
 */
#include "tasks/choice/TaskChooseAnswersImagePairsScript.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/BestResult.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// `count` answers with ids from 1, each with a text "Word <id>" in text mode, without texts
// (picture mode) otherwise.
std::string PairsJson(int count, bool texts)
{
    // Each answer is marked correct, since in this game an answer is something to be paired and
    // not a right or wrong choice. For count 2 with texts the list reads {"id": 1, ..., "text":
    // "Word 1"},{"id": 2, ..., "text": "Word 2"}.
    std::string answers;
    for (int id = 1; id <= count; ++id)
    {
        // The comma goes before every answer but the first, so the list has no trailing comma,
        // which JSON forbids. A count of 0 would give an empty list.
        answers +=
            (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "is_correct": true)";
        if (texts) answers += R"(, "text": "Word )" + std::to_string(id) + "\"";
        answers += "}";
    }
    return R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "Find the pairs", )"
           R"("view": "image_pairs", "choice": "multiple", "answers": [)" +
           answers + "]}}";
}

// The game of `PairsJson` laid out in the screen areas given, as percentages of the screen height.
std::string PairsJsonInAreas(int count, int bubble, int work)
{
    // The areas are spliced in just before the "title" key, which is the first one in "data", so
    // the inserted text has to end with a comma. The search includes the quotes and so finds the
    // key itself, not the word inside a longer name.
    std::string json = PairsJson(count, true);
    const std::string areas = R"("areas": [{"name": "bubble", "height": )" + std::to_string(bubble) +
                              R"(}, {"name": "work", "height": )" + std::to_string(work) + "}], ";
    json.insert(json.find(R"("title")"), areas);
    return json;
}

// The game at difficulty level 0 on the framework fixture's screen; cards are tapped through the
// engine's pointer as a child taps them.
class TaskChooseAnswersImagePairsTest : public ChoiceViewTest
{
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs first and the level is set after it. Tests that need
        // another level set it again before they start a game, because the number of cards is
        // fixed by the deal.
        ChoiceViewTest::SetUp();
        Settings::SetLevelOfDifficulty(0);
    }

    // The screen belongs to the world, not to the caller: the reference is good until the test
    // destroys the screen's object or leaves it.
    TaskChooseAnswersImagePairsScript& StartGame(int count, bool texts)
    {
        UseTask(PairsJson(count, texts));
        return Start<TaskChooseAnswersImagePairsScript>();
    }

    // Past the memorising time: the cards are face down and the clock runs.
    TaskChooseAnswersImagePairsScript& StartPlaying(int count, bool texts)
    {
        // The memorising countdown goes from 5 to 1 in five seconds, so after this run the clock
        // has barely started. The check is an EXPECT because a fatal gtest assertion can't be used
        // in a function that returns a value.
        TaskChooseAnswersImagePairsScript& screen = StartGame(count, texts);
        Run(5.0);
        EXPECT_TRUE(screen.userCanPlay);
        return screen;
    }

    // Presses at the card's centre and lets go, then runs `settle` seconds so that the turn can
    // finish. That time comes off the game's clock as well. A settle of 0 puts the next tap in
    // while this card is still turning.
    void TapCard(const TaskChooseAnswersImagePairsScript& screen, int idx, double settle = 0.4)
    {
        Press(screen.answerObjects[idx]->Position());
        Release();
        Run(settle);
    }

    // Card positions of each answer id.
    static std::map<int, std::vector<int>> Pairs(const TaskChooseAnswersImagePairsScript& screen)
    {
        // Both cards of an answer carry the same idMark, whatever place they were dealt to. The
        // map is sorted by id and holds indices into answerObjects, in ascending order, so
        // pairs.begin() is the lowest id dealt and the moves of a test don't depend on the
        // shuffle.
        std::map<int, std::vector<int>> pairs;
        for (std::size_t i = 0; i < screen.answerObjects.size(); ++i)
            pairs[screen.answerObjects[i]->GetComponent<ItemAnim>()->idMark].push_back(static_cast<int>(i));
        return pairs;
    }

    // Expects two indices. With the default settle of 0.4 s a tap, finding a pair takes about 0.8
    // s of play time, which the time checks below allow for.
    void FindPair(const TaskChooseAnswersImagePairsScript& screen, const std::vector<int>& pair)
    {
        TapCard(screen, pair[0]);
        TapCard(screen, pair[1]);
    }

    // The limits leave a gap on purpose: a card within 60 degrees of facing one way counts as up
    // or down (the cosine of 60 degrees is 0.5), and a card in the middle of its turn is neither.
    // A check made too early therefore fails for both.
    static bool FaceUp(const engine::Object& card) { return card.Forward().z > 0.5f; }
    static bool FaceDown(const engine::Object& card) { return card.Forward().z < -0.5f; }

    // The counter is one text with several uses: the memorising seconds, the clock with its
    // multiplier, and the reward at the end. What this returns depends on the phase the game is
    // in.
    static std::string CounterText(const TaskChooseAnswersImagePairsScript& screen)
    {
        return engine::Utf::ToUtf8(screen.bestResult->Counter()->Text());
    }

    // The best-result line of the round counter.
    static std::string BestShown(const TaskChooseAnswersImagePairsScript& screen)
    {
        // A missing holder or text gives an empty string, so a comparison with BestText fails with
        // a readable message instead of a null dereference.
        const engine::Object* holder = screen.bestResult->BestResultHolder();
        const IPelText* text = holder ? holder->GetComponentInChildren<IPelText>() : nullptr;
        return text ? engine::Utf::ToUtf8(text->Text()) : std::string();
    }

    // Builds the line expected from BestShown out of the same translation the game uses, so it
    // holds in whatever language is set. Underscores in the translated text become spaces; a value
    // of 30 ends the line with ": 30".
    static std::string BestText(int value)
    {
        std::string title = Localization::Translate("BestResult");
        std::replace(title.begin(), title.end(), '_', ' ');
        return title + ": " + std::to_string(value);
    }
};

// The counter stands just above the work area where that leaves it under the bubble's title; a
// low bubble right over the work area would put it over the title, so it moves: into the gap
// over the cards, beside them or under them, whichever the window leaves room for, clear of the
// title and the cards and inside the window.
TEST_F(TaskChooseAnswersImagePairsTest, TheCounterKeepsClearOfTheTitleAndTheCards)
{
    // Heights of 0 stand for a lesson that names no areas. `moves` tells whether the counter has
    // to leave its usual place above the board.
    const struct Case
    {
        const char* what;
        int bubble, work;
        engine::Vec2 window;
        bool moves;
    } cases[] = {
        {"a tall bubble", 40, 60, {1280.0f, 720.0f}, false},
        {"a low bubble", 12, 88, {1280.0f, 720.0f}, true},
        {"a title without the answers", 14, 74, {1280.0f, 720.0f}, true},
        {"the default areas in portrait", 0, 0, {720.0f, 1280.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::test::TestScreen::UseMetrics(c.window);
        // The cases with areas have four answers; the default-areas case has six.
        std::string json = c.bubble > 0 ? PairsJsonInAreas(4, c.bubble, c.work) : PairsJson(6, true);
        // The work height of 74 occurs in one case alone and picks it out for the extra key. The
        // key goes in before "title", after the areas already inserted there.
        if (c.work == 74) json.insert(json.find(R"("title")"), R"("answers_in_title": false, )");
        UseTask(json);
        TaskChooseAnswersImagePairsScript& screen = Start<TaskChooseAnswersImagePairsScript>();
        // Six seconds is past the memorising time, so the counter is measured while it shows the
        // clock.
        Run(6.0);
        ASSERT_NE(screen.bestResult, nullptr);
        const engine::Object& widget = screen.bestResult->GetObject();
        const engine::Vec3 at = widget.Position();
        // Size() is in the widget's own units; its scale in the world turns it into the units of
        // the card and panel bounds compared below.
        const engine::Vec2 half = 0.5f * screen.bestResult->Size() * std::abs(widget.LossyScale().x);
        // The name ends in a space, and the lookup needs it: without the space the area wouldn't
        // match.
        const engine::Object* bubbleArea = screen.GetObject().FindDeep("bubbleArea ");
        ASSERT_NE(bubbleArea, nullptr);
        const auto* bubble = bubbleArea->GetComponentInChildren<BubbleUI_Script>();
        ASSERT_NE(bubble, nullptr);
        IPelText* title = bubble->TitleTextMesh();
        ASSERT_NE(title, nullptr);
        // The lower edge of the title's text: half its preferred height below its position, with
        // the height brought to world units by the parent's scale.
        const float titleFoot =
            title->Object().Position().y -
            0.5f * title->PreferredHeight() * std::abs(title->Object().Parent()->LossyScale().y);
        EXPECT_LE(at.y + half.y, titleFoot + 1e-3f) << "under the title";
        // The lower edge of the bubble's collider. The counter may be on either side of this line
        // but may not straddle it.
        const float panelEdge = bubbleArea->GetComponent<engine::BoxCollider>()->Bounds().Min().y;
        EXPECT_TRUE(at.y - half.y >= panelEdge || at.y + half.y <= panelEdge)
            << "wholly inside the title's panel or wholly below it, not across its edge";
        for (const engine::Object* card : screen.answerObjects)
        {
            const engine::Bounds box = card->GetComponent<engine::BoxCollider>()->Bounds();
            // Two upright boxes are apart as soon as one of the four sides separates them, so a
            // single true term is enough.
            const bool apart = at.x + half.x <= box.Min().x || at.x - half.x >= box.Max().x ||
                               at.y + half.y <= box.Min().y || at.y - half.y >= box.Max().y;
            EXPECT_TRUE(apart) << "clear of every card";
            // A gap is negative on an axis where the boxes overlap. A counter straight above a
            // card may have gapX -50 and gapY 20; the larger, 20, is the real distance, and that
            // is the one held against two paddings.
            const float gapX = std::max(box.Min().x - (at.x + half.x), (at.x - half.x) - box.Max().x);
            const float gapY = std::max(box.Min().y - (at.y + half.y), (at.y - half.y) - box.Max().y);
            EXPECT_GE(std::max(gapX, gapY), 2.0f * PelluviaController::padding - 1e-3f)
                << "a clear margin from the cards, not squeezed against them";
        }
        EXPECT_LE(std::abs(at.x) + half.x, 0.5f * c.window.x) << "inside the window";
        // Its place is over the board the cards stand on, wherever they gathered in the area.
        const engine::Object* board = screen.GetObject().FindDeep("Board");
        ASSERT_NE(board, nullptr);
        // The sprite's size is in the board's own units. One scale serves both axes, which takes
        // the board to be scaled evenly.
        const engine::Vec2 boardHalf =
            0.5f * board->GetComponent<engine::SpriteRenderer>()->size * std::abs(board->LossyScale().y);
        const float boardTop = board->Position().y + boardHalf.y;
        const engine::Vec3 boardAt = board->Position();
        // The four signed distances to the board's sides, of which the largest is the clearance.
        // It is negative when the counter overlaps the board, so overlap fails here too.
        EXPECT_GE(
            std::max({boardAt.x - boardHalf.x - (at.x + half.x), (at.x - half.x) - (boardAt.x + boardHalf.x),
                      boardAt.y - boardHalf.y - (at.y + half.y),
                      (at.y - half.y) - (boardAt.y + boardHalf.y)}),
            1.5f * PelluviaController::padding)
            << "a clear margin from the board round the cards, not against its edge";
        // The usual place, in the parent's coordinates: centred, 32 units and two paddings above
        // the board's top edge. The parent's height is taken off because boardTop is a world
        // position while LocalPosition() is not.
        const engine::Vec3 place{
            0.0f, boardTop - widget.Parent()->Position().y + 32.0f + 2.0f * PelluviaController::padding,
            0.0f};
        // One unit of slack absorbs rounding in the layout, so a counter that is off by less still
        // counts as in its place.
        EXPECT_EQ(glm::length(widget.LocalPosition() - place) > 1.0f, c.moves)
            << "left its place above the board";
        // The next case builds its screen in the same world, and FindDeep and the taps should meet
        // the new one alone.
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A lesson without areas gets the default ones: the cards take both work areas, as tall as the
// work area of a lesson that names one, instead of a small grid in the upper one.
TEST_F(TaskChooseAnswersImagePairsTest, WithTheDefaultAreasTheCardsTakeBothWorkAreas)
{
    // Word cards and picture cards are both tried, since the area rule must not depend on what is
    // on the cards.
    for (const bool texts : {true, false})
    {
        SCOPED_TRACE(texts ? "words" : "pictures");
        TaskChooseAnswersImagePairsScript& screen = StartGame(6, texts);
        ASSERT_FALSE(screen.answerObjects.empty());
        // Starting values beyond any card, so the first card replaces both and the loop ends with
        // the outer edges of the whole grid.
        float top = -1e9f;
        float bottom = 1e9f;
        for (const engine::Object* card : screen.answerObjects)
        {
            const engine::Bounds box = card->GetComponent<engine::BoxCollider>()->Bounds();
            top = std::max(top, box.Max().y);
            bottom = std::min(bottom, box.Min().y);
        }
        // World y is 0 in the middle of the screen, so the bottom edge is at -SH / 2 and the
        // navigation bar is measured up from there.
        const float SH = PelluviaController::ScreenHeight;
        EXPECT_GT(top - bottom, 0.35f * SH) << "the cards span " << bottom << " .. " << top;
        EXPECT_GT(bottom, -SH / 2.0f + PelluviaController::NaviBarHeight()) << "above the navigation bar";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// The word cards of a game, in a landscape, a portrait and a small phone window: the grid keeps
// a margin from the window's sides, every word keeps a margin inside its card, and the words of
// one game stand in one size.
TEST_F(TaskChooseAnswersImagePairsTest, TheCardsKeepClearOfTheWindowSidesAndTheWordsOfTheirCards)
{
    // Words of different lengths, from three letters to six, so that fitting each one on its own
    // would give different letter sizes.
    const std::vector<std::string> words{"Солнце", "Дерево", "Голубь", "Луна", "Рыба", "Кит"};
    std::string answers;
    for (std::size_t i = 0; i < words.size(); ++i)
        answers += (i > 0 ? "," : "") + std::string(R"({"id": )") + std::to_string(i + 1) +
                   R"(, "is_correct": true, "text": ")" + words[i] + "\"}";
    const std::string json =
        R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "Найди пары", )"
        R"("view": "image_pairs", "choice": "multiple", "answers": [)" +
        answers + "]}}";
    // Level 2 deals up to eight pairs, so all six words come out as twelve cards. The fixture's
    // level 0 would deal four of them.
    Settings::SetLevelOfDifficulty(2);
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{640.0f, 360.0f}})
    {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        ::test::TestScreen::UseMetrics(window);
        UseTask(json);
        TaskChooseAnswersImagePairsScript& screen = Start<TaskChooseAnswersImagePairsScript>();
        ASSERT_EQ(screen.answerObjects.size(), 2 * words.size());
        const float p = PelluviaController::padding;
        const float halfW = PelluviaController::ScreenWidth / 2.0f;
        // Collects the letter size of each word card for the comparison after the loop.
        std::vector<float> sizes;
        for (const engine::Object* card : screen.answerObjects)
        {
            const engine::Bounds box = card->GetComponent<engine::BoxCollider>()->Bounds();
            EXPECT_GE(box.Min().x, -halfW + 2.0f * p - 1e-3f) << "a margin from the left side";
            EXPECT_LE(box.Max().x, halfW - 2.0f * p + 1e-3f) << "a margin from the right side";
            const engine::Object* holder = card->FindChild("AnswerCaption");
            // One card of a pair carries the word and the other has no caption, so cards without
            // one are passed over.
            if (!holder) continue;
            IPelText* caption = holder->GetComponent<IPelText>();
            ASSERT_NE(caption, nullptr);
            // The caption's measurements are in the card's own units, while the collider bounds
            // are in world units. The scale brings them together.
            const float units = std::abs(card->LossyScale().x);
            const engine::Vec2 inside = box.Max() - box.Min();
            // The margin is a share of the card's shorter side and counts twice along each axis,
            // once for each edge.
            const float margin = TaskChooseAnswersImagePairsScript::cardInset * std::min(inside.x, inside.y);
            EXPECT_LE(caption->PreferredWidth() * units, inside.x - 2.0f * margin)
                << engine::Utf::ToUtf8(caption->Text()) << " keeps a margin inside its card";
            EXPECT_LE(caption->PreferredHeight() * units, inside.y - 2.0f * margin);
            sizes.push_back(caption->FontSizeUsedForBestFit());
        }
        // The cards stand on one board, a margin round them all, inside the window.
        const engine::Object* board = screen.GetObject().FindDeep("Board");
        ASSERT_NE(board, nullptr);
        const auto* plate = board->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(plate, nullptr);
        // The plate's half size in world units, from the sprite's size and the board's scale.
        const engine::Vec2 half = 0.5f * plate->size * std::abs(board->LossyScale().x);
        const engine::Vec3 at = board->Position();
        EXPECT_LE(at.x + half.x, halfW) << "the board inside the window";
        for (const engine::Object* card : screen.answerObjects)
        {
            const engine::Bounds box = card->GetComponent<engine::BoxCollider>()->Bounds();
            EXPECT_LE(at.x - half.x, box.Min().x - p);
            EXPECT_GE(at.x + half.x, box.Max().x + p);
            EXPECT_LE(at.y - half.y, box.Min().y - p);
            EXPECT_GE(at.y + half.y, box.Max().y + p);
            // A greater z lies farther from the viewer. A board at the same depth or nearer could
            // cover the cards.
            EXPECT_GT(at.z, card->Position().z) << "behind the cards";
        }
        // Must come before the next step: on an empty list minmax_element returns end iterators,
        // which may not be dereferenced.
        ASSERT_FALSE(sizes.empty());
        const auto [small, large] = std::minmax_element(sizes.begin(), sizes.end());
        EXPECT_NEAR(*small, *large, 0.5f) << "the words of one game stand in one size";
        // 28 units of a window whose shorter side is 720: 14 pixels on a phone's 640 x 360.
        EXPECT_GE(*small * 720.0f / std::min(window.x, window.y), 28.0f) << "large enough to read on a phone";
        // Rows stand a padding or so apart, not a card's height.
        std::vector<float> rows;
        // Gathers the distinct rows: a card whose centre lies within one unit of a known row
        // belongs to it, so small rounding differences don't make extra rows.
        for (const engine::Object* card : screen.answerObjects)
        {
            const float y = card->GetComponent<engine::BoxCollider>()->Bounds().center.y;
            if (std::none_of(rows.begin(), rows.end(), [y](float row) { return std::abs(row - y) < 1.0f; }))
                rows.push_back(y);
        }
        // The rows are found in dealing order. Sorted upwards, neighbours differ by one row step,
        // and that step less a card's height is the empty space between them.
        std::sort(rows.begin(), rows.end());
        // Read from the first card and used for all rows, so it rests on the cards being of one
        // height.
        const float cardHeight =
            screen.answerObjects.front()->GetComponent<engine::BoxCollider>()->Bounds().size.y;
        for (std::size_t r = 1; r < rows.size(); ++r)
            EXPECT_LE(rows[r] - rows[r - 1] - cardHeight, 2.0f * p + 1e-3f) << "between rows";
        // A portrait window's twelve cards stand in three columns, not four narrow ones.
        if (window.y > window.x)
        {
            EXPECT_GE(screen.answerObjects.front()->GetComponent<engine::BoxCollider>()->Bounds().size.x,
                      0.22f * PelluviaController::ScreenWidth);
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// The counter counts the memorising seconds down, then the play time: a bare number over the
// scene did not read as time, so it stands on a plate with an hourglass beside it, clear of the
// cards and inside the window, in a wide and a tall window; the hourglass goes once the game is
// won and the counter shows the reward.
TEST_F(TaskChooseAnswersImagePairsTest, TheCountdownStandsOnAPlateWithAnHourglassWhileTheTimeRuns)
{
    // The window has to be set before the screen starts, since the layout is made for the window
    // it finds.
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        ::test::TestScreen::UseMetrics(window);
        // The game is won at the end of each pass, and a done game is not played again, so each
        // window starts with a fresh lesson result.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseTask(PairsJsonInAreas(6, 14, 62));
        TaskChooseAnswersImagePairsScript& screen = Start<TaskChooseAnswersImagePairsScript>();
        ASSERT_NE(screen.bestResult, nullptr);
        const engine::Object& widget = screen.bestResult->GetObject();
        const engine::Object* icon = widget.FindChild("timerIcon");
        ASSERT_NE(icon, nullptr);
        const engine::Object* plate = widget.FindChild("timerPlate");
        ASSERT_NE(plate, nullptr);
        // The waits add up: the first look is after 1 s, still memorising, and the second after 6
        // s, with the clock running. The plate and the hourglass must be there in both.
        for (const double wait : {1.0, 5.0})
        {
            Run(wait);
            SCOPED_TRACE(screen.userCanPlay ? "playing" : "memorising");
            ASSERT_TRUE(icon->ActiveInHierarchy()) << "with the hourglass";
            ASSERT_TRUE(plate->ActiveInHierarchy()) << "on a plate";
            // Plate, icon and counter sizes are all in the widget's units, so one scale converts
            // the three.
            const float scale = std::abs(widget.LossyScale().x);
            const float half = 0.5f * TaskChooseAnswersImagePairsScript::timerIconSize * scale;
            const engine::Vec3 at = icon->Position();
            const engine::Vec2 plateHalf = 0.5f * plate->GetComponent<engine::SpriteRenderer>()->size * scale;
            // From left to right the plate's edge, the counter, the hourglass and the plate's
            // other edge must come in that order. These checks go through it side by side; the
            // 0.01 allows for a plate that starts exactly at the counter.
            EXPECT_LE(plate->Position().x - plateHalf.x,
                      widget.Position().x - 0.5f * screen.bestResult->Size().x * scale + 0.01f)
                << "the plate takes the counter";
            EXPECT_GE(plate->Position().x + plateHalf.x, at.x + half) << "and the hourglass";
            EXPECT_GT(plate->Position().z, icon->Position().z) << "behind them";
            EXPECT_GE(at.x - half, widget.Position().x + 0.5f * screen.bestResult->Size().x * scale)
                << "beside the plate";
            EXPECT_LE(plate->Position().x + plateHalf.x, 0.5f * window.x) << "inside the window";
            for (const engine::Object* card : screen.answerObjects)
            {
                const engine::Bounds box = card->GetComponent<engine::BoxCollider>()->Bounds();
                const engine::Vec3 c = plate->Position();
                // The whole plate is tested here, not just the number, as the plate with the
                // hourglass is wider than the counter.
                EXPECT_TRUE(c.x + plateHalf.x <= box.Min().x || c.x - plateHalf.x >= box.Max().x ||
                            c.y + plateHalf.y <= box.Min().y || c.y - plateHalf.y >= box.Max().y)
                    << "clear of every card";
            }
        }
        // Finds the pairs one after another without a miss, which ends the game with a win while
        // time is left.
        for (const auto& [id, pair] : Pairs(screen))
            FindPair(screen, pair);
        EXPECT_TRUE(screen.userWin);
        Run(0.5);
        EXPECT_FALSE(icon->ActiveInHierarchy()) << "no hourglass over the reward";
        EXPECT_FALSE(plate->ActiveInHierarchy());
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The lesson's words, in its longest language, read on their cards in a wide and a tall window:
// at least 28 scene units (14 px on a phone's 360-pixel side), inside the card.
TEST_F(TaskChooseAnswersImagePairsTest, TheWordsReadOnTheirCards)
{
    // There must be at least as many words here as answers in the JSON below, because the loop
    // indexes this array by answer.
    const char* const words[] = {"Солнце", "Луна", "Дерево", "Рыба", "Голубь", "Кит"};
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        ::test::TestScreen::UseMetrics(window);
        UseTask(PairsJsonInAreas(6, 14, 62));
        // The words replace the generated "Word <id>" texts after the task is parsed and before
        // the screen starts; once the cards are built a change here would come too late.
        for (std::size_t i = 0; i < choose->answers.size(); ++i)
            choose->answers[i].text = engine::Utf::ToUtf16(words[i]);
        TaskChooseAnswersImagePairsScript& screen = Start<TaskChooseAnswersImagePairsScript>();
        // Counts the captions checked. Without the count, a game that showed no words at all would
        // pass, since cards without a caption are skipped.
        int captions = 0;
        for (const engine::Object* card : screen.answerObjects)
        {
            const engine::Object* word = card->FindChild("AnswerCaption");
            if (!word) continue;
            ++captions;
            IPelText* text = word->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            const float units = std::abs(card->LossyScale().x);
            EXPECT_GE(text->FontSizeUsedForBestFit() * units, 28.0f) << engine::Utf::ToUtf8(text->Text());
            // The collider's own size, not its bounds, so it is in the same units as
            // PreferredWidth and neither side needs the scale.
            const float cardWidth = card->GetComponent<engine::BoxCollider>()->size.x;
            EXPECT_LE(text->PreferredWidth(), cardWidth)
                << engine::Utf::ToUtf8(text->Text()) << " inside its card";
        }
        EXPECT_EQ(captions, static_cast<int>(screen.answerObjects.size() / 2)) << "one word card a pair";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The clock stands over the lesson's pale scene: without a colour of the lesson's it reads
// there, and a colour the lesson names is kept.
TEST_F(TaskChooseAnswersImagePairsTest, TheClockReadsOnThePaleScene)
{
    // The background against which the contrast is measured; the test doesn't read the scene's own
    // colour.
    const engine::Color paleSky{0.89f, 0.945f, 0.965f, 1.0f};
    TaskChooseAnswersImagePairsScript& screen = StartGame(4, true);
    ASSERT_NE(screen.bestResult, nullptr);
    ASSERT_NE(screen.bestResult->Counter(), nullptr);
    EXPECT_GE(ColorUtils::ContrastRatio(screen.bestResult->Counter()->Color(), paleSky), 4.5f);
    driver.world.Destroy(screen.GetObject());
    Run(0.1);
    std::string json = PairsJsonInAreas(4, 14, 70);
    const std::string work = R"("name": "work")";
    // Replaces the area's name with itself plus a colour, which puts the new key inside the work
    // area's object and leaves its height as it was.
    json.replace(json.find(work), work.size(), work + R"(, "items_font_color": "200,30,30,255")");
    UseTask(json);
    TaskChooseAnswersImagePairsScript& named = Start<TaskChooseAnswersImagePairsScript>();
    ASSERT_NE(named.bestResult, nullptr);
    // The lesson writes channels from 0 to 255 and the engine keeps them from 0 to 1, so a red of
    // 200 is expected as about 0.784.
    EXPECT_NEAR(named.bestResult->Counter()->Color().r, 200.0f / 255.0f, 0.01f) << "the lesson's colour";
}

TEST_F(TaskChooseAnswersImagePairsTest, ThePlayTimeFollowsLevelCardsModeAndServerScale)
{
    // `answers` is what the lesson offers and `cards` is what the game deals, two for an answer.
    // `scale` is the server's string, or null when the server sends none.
    struct Case
    {
        const char* name;
        int level;
        int answers;
        bool texts;
        const char* scale;
        std::size_t cards;
        float playTime;
    };
    // Lessons that offer more answers than the level takes are cut down: 7 answers at level 0
    // still give 8 cards, and 12 answers at level 3 give 20. Words get 1.75 times the time of
    // pictures, 25 * 1.75 = 43.75. A scale of 0.5 turns 25 s into 13 s, not 12.5, so it isn't a
    // plain factor on the final time.
    const Case cases[] = {
        {"level 0, pictures", 0, 7, false, nullptr, 8, 25.0f},
        {"level 0, texts", 0, 4, true, nullptr, 8, 43.75f},
        {"level 1", 1, 7, false, nullptr, 12, 31.0f},
        {"level 2", 2, 12, false, nullptr, 16, 33.0f},
        {"level 3", 3, 12, false, nullptr, 20, 41.0f},
        {"the server halves it", 0, 4, false, "0.5", 8, 13.0f},
        {"an unreadable scale counts as 1", 0, 4, false, "fast", 8, 25.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        Settings::SetLevelOfDifficulty(c.level);
        // Removed first, so that a scale set by one case doesn't reach the next one that has none.
        Features::strings.erase("imagePairsPlayTimeScale");
        if (c.scale) Features::strings["imagePairsPlayTimeScale"] = c.scale;
        TaskChooseAnswersImagePairsScript& screen = StartGame(c.answers, c.texts);
        ASSERT_EQ(screen.answerObjects.size(), c.cards);
        // One star for a pair, not for a card: 8 cards give 4.
        EXPECT_EQ(task->AnswerStarsCount(), static_cast<int>(c.cards / 2));
        EXPECT_EQ(screen.textMode, c.texts);
        // Read straight after the start, so the full time must still be there.
        EXPECT_NEAR(screen.playTime, c.playTime, 0.001f) << "the clock waits for the memorising time";
        // Checks the deal itself: an id on one card or on three would leave a game that can't be
        // finished.
        for (const auto& [id, pair] : Pairs(screen))
            EXPECT_EQ(pair.size(), 2u) << "answer " << id << " lies on two cards";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The other edition takes eight answers at every level.
TEST_F(TaskChooseAnswersImagePairsTest, TheOtherEditionTakesEightAnswersAtEveryLevel)
{
    // The flavor is global, so it is kept here and put back after the loop. The checks inside are
    // EXPECTs, which carry on after a failure, so a wrong card count doesn't skip the restoring
    // line.
    const AppFlavor before = AppConfig::flavor;
    AppConfig::flavor = AppFlavor::Tovenka;
    for (const int level : {0, 1, 3})
    {
        SCOPED_TRACE(level);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        Settings::SetLevelOfDifficulty(level);
        TaskChooseAnswersImagePairsScript& screen = StartGame(12, false);
        // Eight pairs at levels 0, 1 and 3, where the usual edition deals 4, 6 and 10.
        EXPECT_EQ(screen.answerObjects.size(), 16u);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    AppConfig::flavor = before;
}

TEST_F(TaskChooseAnswersImagePairsTest, CardsShowForFiveSecondsThenTheClockRuns)
{
    TaskChooseAnswersImagePairsScript& screen = StartGame(4, false);
    ASSERT_NE(screen.bestResult, nullptr);
    for (const engine::Object* card : screen.answerObjects)
        ASSERT_NE(card->FindChild("CardBack"), nullptr);
    // Tapped right after the start with no settling time, so the tap falls well inside the
    // memorising phase.
    TapCard(screen, 0, 0.0);
    EXPECT_FALSE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isMarked) << "no taps while memorising";
    std::vector<std::string> shown;
    // At most 300 frames, the five seconds of the countdown. The loop also ends when play begins,
    // and the assertion after it tells the two endings apart.
    for (int f = 0; f < 5 * 60 && !screen.userCanPlay; ++f)
    {
        for (const engine::Object* card : screen.answerObjects)
            ASSERT_TRUE(FaceUp(*card));
        // A text is noted when it differs from the last one noted, so the list holds the changes
        // and not a line for each frame. A number that came back or was left out would show.
        if (shown.empty() || shown.back() != CounterText(screen)) shown.push_back(CounterText(screen));
        driver.Step(frame);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_TRUE(screen.userCanPlay);
    Run(0.05);
    // The clock shows whole seconds, rounded down: 25 s less the 0.05 s just run is 24.95 s, shown
    // as 0:24.
    EXPECT_EQ(CounterText(screen), "0:24");
    EXPECT_EQ(screen.bestResult->Flags(), BestResult::ShowCounter) << "no run yet: no multiplier";
    // The cards start to turn when play begins, so they are checked after time for the turn.
    Run(0.6);
    for (const engine::Object* card : screen.answerObjects)
        EXPECT_TRUE(FaceDown(*card));
}

// In Arabic the countdown and the clock show Arabic-Indic digits, as the lesson's own texts do.
TEST_F(TaskChooseAnswersImagePairsTest, TheCountdownAndClockUseTheLanguagesDigits)
{
    // The wrapper stops the test if the language can't be set up, instead of going on to compare
    // digits of another language.
    ASSERT_NO_FATAL_FAILURE(::test::UseArabic());
    TaskChooseAnswersImagePairsScript& screen = StartGame(4, false);
    ASSERT_NE(screen.bestResult, nullptr);
    std::vector<std::string> shown;
    for (int f = 0; f < 5 * 60 && !screen.userCanPlay; ++f)
    {
        if (shown.empty() || shown.back() != CounterText(screen)) shown.push_back(CounterText(screen));
        driver.Step(frame);
    }
    // The escapes are the Arabic-Indic digits five down to one, the same sequence the previous
    // test expects in Latin digits.
    EXPECT_EQ(shown, (std::vector<std::string>{"\u0665", "\u0664", "\u0663", "\u0662", "\u0661"}));
    Run(0.05);
    // The same moment as 0:24 there, with the digits replaced and the colon kept.
    EXPECT_EQ(CounterText(screen), "\u0660:\u0662\u0664");
    // The language is a shared setting, so it goes back to English for whatever runs next.
    Settings::SetLanguage("en");
}

// The clock runs at three quarters of its speed over its last 4 s once at most 4 cards, less the
// pairs found, are left; a bigger game keeps its speed to the end.
TEST_F(TaskChooseAnswersImagePairsTest, TheLastSecondsSlowDownInASmallGame)
{
    // `answers` counts pairs, so 2 answers make the four cards of a small game.
    struct Case
    {
        const char* name;
        int answers;
        bool slowed;
    };
    const Case cases[] = {{"four cards", 2, true}, {"eight cards", 4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        TaskChooseAnswersImagePairsScript& screen = StartPlaying(c.answers, false);
        // 4 s of the clock take 5.33 s when slowed.
        Run(screen.playTime - 4.0f + 4.5f);
        // The run goes 4.5 s past the point where 4 s are left. Slowed, the clock has used 4.5 *
        // 0.75 = 3.375 s and has 0.625 s to go; at full speed it ended half a second earlier.
        EXPECT_EQ(screen.userCanPlay, c.slowed);
        EXPECT_FLOAT_EQ(screen.timeScaler, c.slowed ? 0.75f : 1.0f);
        // One more second uses 0.75 s even of a slowed clock, more than the 0.625 s it had left.
        Run(1.0);
        EXPECT_FALSE(screen.userCanPlay) << "the time ran out";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersImagePairsTest, TheRewardIsTheSecondsLeftTimesTheRunBeforeTheLastPair)
{
    // The last letter of `moves` is the winning pair, played separately after the loop.
    // `multiplierBeforeLast` is the factor expected in the reward, not always the value of
    // screen.multiplier: with texts that stays 0 and the seconds count once.
    struct Case
    {
        const char* name;
        bool texts;
        // 'P' a pair found, 'M' two cards of different answers.
        std::string moves;
        int multiplierBeforeLast;
        int reward;
    };
    // The last pair is found with 10.3 s left.
    const Case cases[] = {
        {"pictures, no miss", false, "PPPP", 3, 30},
        // A miss needs two unmatched answers, so a run of one pair at least comes before the last.
        {"pictures, a miss resets the run", false, "PPMPP", 1, 10},
        {"texts count once", true, "PPPP", 1, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        TaskChooseAnswersImagePairsScript& screen = StartPlaying(4, c.texts);
        const auto pairs = Pairs(screen);
        // Points to the next answer not yet found, in order of id.
        auto next = pairs.begin();
        // Stops one short of the end, so the last pair is left for the timed taps below.
        for (std::size_t m = 0; m + 1 < c.moves.size(); ++m)
        {
            if (c.moves[m] == 'M')
            {
                // A miss takes one card each from the next two answers, so two of them must still
                // be unfound. In PPMPP the miss comes after two of the four pairs, when that is
                // just true.
                const int a = next->second[0];
                const int b = std::next(next)->second[0];
                TapCard(screen, a);
                TapCard(screen, b);
                // Extra time on top of the second tap's settling, for the two cards to turn back
                // face down.
                Run(0.4);
                EXPECT_FALSE(screen.answerObjects[a]->GetComponent<ItemAnim>()->isMarked);
                EXPECT_TRUE(FaceDown(*screen.answerObjects[a]));
                EXPECT_TRUE(FaceDown(*screen.answerObjects[b]));
                EXPECT_EQ(screen.multiplier, 0);
                // `next` stays where it is: the missed answer is still to be found by the
                // following P.
                continue;
            }
            // The bonus is measured net of play: finding the pair costs about 0.8 s, so 3.5 s
            // added leaves roughly 2.7 s, hence a limit of 2.5.
            const float before = screen.playTime;
            FindPair(screen, next->second);
            EXPECT_TRUE(FaceUp(*screen.answerObjects[next->second[1]]));
            if (c.texts)
            {
                EXPECT_GT(screen.playTime, before + 2.5f) << "a pair adds 3.5 s in text mode";
            }
            ++next;
        }
        EXPECT_EQ(screen.multiplier, c.texts ? 0 : c.multiplierBeforeLast);
        if (c.multiplierBeforeLast >= 1 && !c.texts)
        {
            // The multiplier follows the clock after a space. The clock's digits depend on how
            // long the moves took, so just the part from the first space on is compared, such as "
            // X3".
            EXPECT_EQ(CounterText(screen).substr(CounterText(screen).find(' ')),
                      " X" + std::to_string(c.multiplierBeforeLast));
        }
        // The first card of the last pair is opened before the clock is set, so its turn costs
        // none of the time that counts.
        TapCard(screen, next->second[0]);
        // Sets the clock to a known value. The second tap takes 0.4 s, so between 10.7 and 10.3 s
        // are left at the win, 10 whole seconds either way. Three pairs in a row then give 10 * 3
        // = 30, and the run broken by a miss gives 10 * 1.
        screen.playTime = 10.7f;
        TapCard(screen, next->second[1]);
        EXPECT_TRUE(screen.userWin);
        EXPECT_FALSE(screen.userCanPlay);
        EXPECT_EQ(screen.reward, c.reward);
        EXPECT_FALSE(screen.isCorrectAllAnswers) << "reported when the count ends";
        // The counter counts up to the reward first, and the task reports success when that has
        // ended.
        Run(2.5);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        // Counts answers, not cards: the four pairs of an eight-card game.
        EXPECT_EQ(screen.SelectedAnswCount(), 4);
        EXPECT_EQ(screen.bestResult->Flags(), BestResult::CounterDefault | BestResult::ShowBestResult)
            << "a first win shows no record";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersImagePairsTest, AWinIsComparedWithTheBestResult)
{
    // `best` is the result stored from before, 0 for none. `multiplier` is forced to get the
    // reward wanted, and `bestShown` is the number expected in the best-result line.
    struct Case
    {
        const char* name;
        int best;
        int multiplier;
        bool record;
        int bestShown;
    };
    // The rewards are 10 times the multiplier: 20 with no best before, 40 against 30, and 20
    // against 30. After a record the best-result line still holds the old 30, while the counter
    // carries the new 40.
    const Case cases[] = {
        {"no best yet: the reward is the best", 0, 2, false, 20},
        {"a new record", 30, 4, true, 30},
        {"below the best", 30, 2, false, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first number is the id of the task, the same 1 that PairsJson writes; under another
        // id the game would find no best result.
        const std::vector<LessonResult::BestResult> best{{1, c.best}};
        LessonResult::CreateNewLessonResult(12, c.best > 0 ? &best : nullptr, nullptr, u"");
        TaskChooseAnswersImagePairsScript& screen = StartPlaying(2, false);
        const auto pairs = Pairs(screen);
        FindPair(screen, pairs.begin()->second);
        // Set after the first pair, since finding a pair changes the multiplier itself, and before
        // the last one, which uses it for the reward.
        screen.multiplier = c.multiplier;
        TapCard(screen, std::next(pairs.begin())->second[0]);
        screen.playTime = 10.7f;
        TapCard(screen, std::next(pairs.begin())->second[1]);
        // Fatal, because the lines compared below make sense for this reward alone.
        ASSERT_EQ(screen.reward, 10 * c.multiplier);
        Run(2.5);
        EXPECT_EQ(BestShown(screen), BestText(c.bestShown));
        const engine::Object& widget = screen.bestResult->GetObject();
        if (c.record)
        {
            // A record puts a longer text in the counter, with the translated word before the
            // number, and the widget stands at 0.65 of its size.
            EXPECT_FLOAT_EQ(widget.LocalScale().x, 0.65f);
            EXPECT_EQ(CounterText(screen),
                      Localization::Translate("newrecord") + "! " + std::to_string(screen.reward));
            // The best-result line is not switched on after a record, though its text is filled
            // in, as the check before the branch reads it in all three cases.
            EXPECT_EQ(screen.bestResult->Flags(), BestResult::CounterDefault);
        }
        else
        {
            EXPECT_FLOAT_EQ(widget.LocalScale().x, 1.0f);
            EXPECT_EQ(CounterText(screen), std::to_string(screen.reward)) << "counted up to the reward";
            EXPECT_EQ(screen.bestResult->Flags(), BestResult::CounterDefault | BestResult::ShowBestResult);
        }
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersImagePairsTest, AGameLostOnTimeIsSavedNotDoneWithNothingScored)
{
    {
        // The block ends the use of the first screen and its references before the stored result
        // is read and a second game starts.
        TaskChooseAnswersImagePairsScript& screen = StartPlaying(4, false);
        const auto pairs = Pairs(screen);
        FindPair(screen, pairs.begin()->second);
        FindPair(screen, std::next(pairs.begin())->second);
        ASSERT_EQ(screen.multiplier, 2);
        // Nearly out of time, so the next run ends the game with two of the four pairs found.
        screen.playTime = 0.1f;
        Run(1.0);
        EXPECT_FALSE(screen.userCanPlay);
        EXPECT_FALSE(screen.userWin);
        // Exactly zero: the clock stops there and doesn't go below, though the run was much longer
        // than the 0.1 s left.
        EXPECT_EQ(screen.playTime, 0.0f);
        EXPECT_EQ(screen.multiplier, 0);
        // Compares the clock's four characters and leaves out whatever may follow them.
        EXPECT_EQ(CounterText(screen).substr(0, 4), "0:00");
        for (const engine::Object* card : screen.answerObjects)
            EXPECT_TRUE(FaceUp(*card)) << "the unmatched cards are shown";
        EXPECT_EQ(screen.currStatus, TaskResult::Status::Opened);
        EXPECT_FALSE(screen.isCorrectAllAnswers);
        // Taps after the end change nothing.
        const auto unmatched = std::next(pairs.begin(), 2)->second;
        TapCard(screen, unmatched[0]);
        EXPECT_FALSE(screen.answerObjects[unmatched[0]]->GetComponent<ItemAnim>()->isMarked);
        EXPECT_EQ(screen.reward, 0);
        // Leaving the screen comes before the checks on Stored(), which look at what the lesson
        // kept of the game.
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(Stored()->status(), TaskResult::Status::Opened);
    EXPECT_EQ(Stored()->currentBestResult, 0);
    EXPECT_FALSE(scene->Has("saveTaskScore")) << "no star points for a lost game";

    // The stored status is Opened and not Done, so the same task deals a playable game again.
    TaskChooseAnswersImagePairsScript& again = StartPlaying(4, false);
    EXPECT_TRUE(again.userCanPlay) << "a lost game can be played again";
}

TEST_F(TaskChooseAnswersImagePairsTest, OnlyTwoCardsTurnAtATime)
{
    TaskChooseAnswersImagePairsScript& screen = StartPlaying(4, false);
    const auto pairs = Pairs(screen);
    // Level 0 deals four pairs and the lesson has four answers, so ids 1 to 3 are sure to be on
    // the table and at() finds them.
    const int a = pairs.at(1)[0];
    const int b = pairs.at(2)[0];
    const int c = pairs.at(3)[0];
    // No settling between the four taps, so the third card and the second tap on the first card
    // come while the first two are still being turned.
    TapCard(screen, a, 0.0);
    TapCard(screen, b, 0.0);
    TapCard(screen, c, 0.0);
    TapCard(screen, a, 0.0);
    // The selections are still the first two cards in the order tapped: the third didn't take a
    // place, and tapping the first again neither dropped it nor paired it with itself.
    EXPECT_EQ(screen.firstSelection, screen.answerObjects[a]->GetComponent<ItemAnim>());
    EXPECT_EQ(screen.secondSelection, screen.answerObjects[b]->GetComponent<ItemAnim>());
    // Long enough for the two cards to be compared and turned back, after which both selections
    // are free for the next move.
    Run(1.0);
    EXPECT_TRUE(FaceDown(*screen.answerObjects[c])) << "a third card waits";
    EXPECT_EQ(screen.firstSelection, nullptr);
    for (const int idx : {a, b, c})
        EXPECT_FALSE(screen.answerObjects[idx]->GetComponent<ItemAnim>()->isMarked);
}

TEST_F(TaskChooseAnswersImagePairsTest, AWonGameIsSavedWithItsRewardAndStaysAsBuilt)
{
    // Kept outside the block because the screen it is read from is gone when the stored values are
    // compared.
    int reward = 0;
    {
        TaskChooseAnswersImagePairsScript& screen = StartPlaying(2, false);
        for (const auto& [id, pair] : Pairs(screen))
            FindPair(screen, pair);
        // Time for the reward to be counted up, after which the win is reported; leaving earlier
        // would test another state.
        Run(4.0);
        ASSERT_TRUE(screen.isCorrectAllAnswers);
        reward = screen.reward;
        ASSERT_GT(reward, 0);
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(Stored()->status(), TaskResult::Status::Done);
    EXPECT_EQ(Stored()->currentBestResult, reward);
    EXPECT_FALSE(Stored()->answerIds.has_value()) << "the game keeps no answers";
    // The reward is kept in two places, the task's stored result and the lesson's best result for
    // task id 1, and both must agree.
    EXPECT_EQ(LessonResult::currentLessonResult->GetTaskBestResult(1), reward);

    TaskChooseAnswersImagePairsScript& again = StartGame(2, false);
    // Longer than the five seconds of memorising, so a game that was going to start its clock
    // would have done so by now.
    Run(7.0);
    EXPECT_FALSE(again.userCanPlay) << "a done game is not played again";
    for (const engine::Object* card : again.answerObjects)
        EXPECT_TRUE(FaceUp(*card));
    // No counter, just the best-result line: there is no time to show in a done game.
    EXPECT_EQ(again.bestResult->Flags(), BestResult::ShowBestResult);
    EXPECT_EQ(BestShown(again), BestText(reward));
}

TEST_F(TaskChooseAnswersImagePairsTest, TheHandFindsEveryPairInAnAutomaticTest)
{
    UseTask(PairsJson(4, true));
    // The hand and the automatic test are both switched on before the screen starts, and the
    // helper is then started by hand.
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskChooseAnswersImagePairsScript& screen = Start<TaskChooseAnswersImagePairsScript>();
    screen.StartAutoTestByHelper();
    // Covers the memorising time and eight taps by the hand. It is also less than the 5 s and
    // 43.75 s the game has in text mode, so a slow hand shows as a game not yet won and not as one
    // lost on time.
    Run(40.0);
    EXPECT_TRUE(screen.userWin);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    for (const engine::Object* card : screen.answerObjects)
        EXPECT_TRUE(card->GetComponent<ItemAnim>()->isMarked);
}

} // namespace
} // namespace pelluvia::test
