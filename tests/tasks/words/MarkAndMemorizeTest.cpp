#include "tasks/words/TaskMarkWordsColorizeScript.h"
#include "tasks/words/TaskMarkWordsScript.h"
#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"
#include "app/TextUtils.h"
#include "app/LetterForms.h"
#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"
#include "tasks/words/WordPalette.h"
#include "tasks/words/TaskMemorizeKeyVerseScript.h"
#include "tasks/words/TaskMemorizeBaseScript.h"

#include "content/LessonResult.h"
#include "content/TaskMarkWordsResult.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "app/ColorUtils.h"
#include "tasks/framework/BestResult.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/DrawPanel.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/PelSprite.h"
#include "content/tasks/TaskMarkWords.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "platform/AnalyticsClient.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/words/WordFlow.h"
#include "tasks/words/WordTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/words/WordsFixture.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/drawing/TaskUtilsLetters.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/MKVLetterScript.h"

#include "engine/text/Utf.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/TextByLetters.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using MarkAndMemorizeTest = WordsTest;

// Runs check, a lambda templated on the screen's class and given the task's id, in each of the
// memorising views on the words lesson's task of that view.
template <class Check>
void ForEachMemorisingView(const Check& check)
{
    check.template operator()<TaskMemorizeKeyVerseScript>(8);
    check.template operator()<TaskMemorizeKeyVerseArrowScript>(9);
    check.template operator()<TaskMemorizeKeyVersePhraseScript>(10);
}

// Sample lesson 110's verse game "God is love." with every letter to be typed, as a task without
// missing letters has it (the sample itself hides only three).
void HideEveryLetter(Task* task)
{
    if (auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task)) model->missingLetters.clear();
}

// The world height of each word tile's first baseline, for tiles laid by the word flow.
std::vector<float> TileBaselines(const std::vector<engine::Object*>& tiles)
{
    std::vector<float> baselines;
    for (const engine::Object* tile : tiles)
    {
        const engine::Object* label = tile->FindChild("letterT");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!text || text->Layout().lines.empty())
        {
            ADD_FAILURE() << "a tile without a laid text";
            return {};
        }
        baselines.push_back(label->TransformPoint({0.0f, text->Layout().lines[0].baseline, 0.0f}).y);
    }
    return baselines;
}

TEST(MarkWordsSplitTest, TheVerseSplitsIntoPlainWordsAnswersAndOptions)
{
    const struct Case
    {
        std::u16string verse;
        std::vector<std::u16string> texts;
        std::vector<int> kinds;
        std::vector<bool> glue;
    } cases[] = {
        {u"God made the [sky], not {cars}.",
         {u"God", u"made", u"the", u"sky", u",", u"not", u"cars", u"."},
         {0, 0, 0, 1, 0, 0, -1, 0},
         {false, false, false, false, true, false, false, true}},
        // An empty answer marks nothing and keeps the text after it.
        {u"Love [] one another", {u"Love", u"one", u"another"}, {0, 0, 0}, {false, false, false}},
        {u"Love []one", {u"Love", u"one"}, {0, 0}, {false, false}},
        {u"[two words] here", {u"two words", u"here"}, {1, 0}, {false, false}},
        {u"an [open bracket", {u"an", u"[open", u"bracket"}, {0, 0, 0}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        const auto pieces = TaskMarkWordsScript::Split(c.verse, false);
        std::vector<std::u16string> texts;
        std::vector<int> kinds;
        std::vector<bool> glue;
        for (const auto& p : pieces)
        {
            texts.push_back(p.text);
            kinds.push_back(p.kind);
            glue.push_back(p.glue);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(glue, c.glue);
    }
    const auto letters = TaskMarkWordsScript::Split(u"[ab] c", true);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[1].text, u"b");
    EXPECT_TRUE(letters[1].glue);
    EXPECT_EQ(letters[0].group, letters[1].group);
    // The colour view reads braces as brackets: every letter is to be painted.
    const auto braced = TaskMarkWordsScript::Split(u"{ab} [c]", true);
    ASSERT_EQ(braced.size(), 3u);
    for (const auto& p : braced)
        EXPECT_EQ(p.kind, 1);
    EXPECT_NE(braced[0].group, braced[2].group);
    // Segments: a full stop outside brackets or a line break, also one inside brackets.
    const auto segments = TaskMarkWordsScript::Split(u"[a]. b [c\nd] e\n[f]", false);
    std::vector<int> segmentOf;
    for (const auto& p : segments)
        segmentOf.push_back(p.segment);
    EXPECT_EQ(segmentOf, (std::vector<int>{0, 1, 1, 2, 2, 2, 3}));
    // A group over a line break: a piece per line, the later ones naming the first.
    const auto lines = TaskMarkWordsScript::Split(u"x [c \n d] e", false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, u"c");
    EXPECT_EQ(lines[2].text, u"d");
    EXPECT_EQ(lines[1].parent, -1);
    EXPECT_EQ(lines[2].parent, 1);
    EXPECT_EQ(lines[2].group, lines[1].group);
}

// The mark-words verse of a right-to-left script runs from the right; a Bible reference in Latin
// letters inside it keeps its words left to right, and a glued mark stays at its word.
TEST_F(MarkAndMemorizeTest, ARightToLeftVerseFlowsFromTheRightWithItsLatinRunInOrder)
{
    const std::u16string light = u"\u0646\u0648\u0631";
    const std::u16string peace = u"\u0633\u0644\u0627\u0645";
    const struct Case
    {
        const char* what;
        std::vector<WordFlow::Item> items;
        // The items' indices from left to right.
        std::vector<std::size_t> leftToRight;
    } cases[] = {
        {"Latin", {{u"God"}, {u"is"}, {u"love"}}, {0, 1, 2}},
        {"Arabic", {{light}, {u"12"}, {peace}}, {2, 1, 0}},
        {"Arabic with a reference", {{light}, {peace, true}, {u"Genesis"}, {u"1:3"}}, {2, 3, 1, 0}},
    };
    engine::Object& area = driver.world.CreateObject("area");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<engine::Object*> tiles =
            WordFlow::Lay(area, {1000.0f, 300.0f}, c.items, {0.0f, 0.0f, 0.0f, 1.0f});
        ASSERT_EQ(tiles.size(), c.items.size());
        for (std::size_t k = 1; k < c.leftToRight.size(); ++k)
            EXPECT_LT(tiles[c.leftToRight[k - 1]]->LocalPosition().x,
                      tiles[c.leftToRight[k]]->LocalPosition().x)
                << k;
        // Centred: as far from the left as from the right.
        const float left = tiles[c.leftToRight.front()]->LocalPosition().x;
        const float right = tiles[c.leftToRight.back()]->LocalPosition().x;
        EXPECT_LT(std::abs(left + right), 60.0f);
    }
}

// The letters of an Arabic word drawn a tile each (the colour view's answers) and the words of
// a line stand on one baseline, so the word's joins meet and the line runs straight; a lone
// letter tile is what is centred on its ink.
TEST_F(MarkAndMemorizeTest, TheTilesOfAFlowedArabicLineShareOneBaseline)
{
    // The lion: alef, lam, alef with hamza, seen, dal, each in the form the word gives it, and a
    // word after it on the same line.
    const std::u16string lion = LetterForms::Joined(u"\u0627\u0644\u0623\u0633\u062F");
    std::vector<WordFlow::Item> items;
    for (std::size_t i = 0; i < lion.size(); ++i)
        items.push_back({lion.substr(i, 1), i > 0});
    items.push_back({u"\u0645\u0639\u0627"});
    engine::Object& area = driver.world.CreateObject("area");
    const std::vector<engine::Object*> tiles =
        WordFlow::Lay(area, {1000.0f, 300.0f}, items, {0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(tiles.size(), items.size());
    const std::vector<float> baselines = TileBaselines(tiles);
    ASSERT_EQ(baselines.size(), tiles.size());
    for (std::size_t i = 1; i < baselines.size(); ++i)
        EXPECT_NEAR(baselines[i], baselines[0], 0.05f) << "tile " << i;
}

// A large answer among the small words of its line (the colour view's answers stand three times
// the verse's size): the small words stand on the answer's baseline, not at its middle, and a
// line under it keeps its own.
TEST_F(MarkAndMemorizeTest, SmallWordsStandOnTheBaselineOfTheLargeAnswerOnTheirLine)
{
    const struct Case
    {
        const char* what;
        std::vector<WordFlow::Item> items;
        // The items on the first line; the rest stand on a second one.
        std::size_t firstLine;
    } cases[] = {
        {"Latin", {{u"in"}, {u"Heaven", false, {}, false, 3.0f}, {u"and"}, {u"earth", false, {}, true}}, 3},
        {"Arabic",
         {{u"\u0641\u064A"}, {u"\u0627\u0644\u0633\u0645\u0627\u0621", false, {}, false, 3.0f}, {u"\u0648"}},
         3},
    };
    engine::Object& area = driver.world.CreateObject("area");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<engine::Object*> tiles =
            WordFlow::Lay(area, {1000.0f, 400.0f}, c.items, {0.0f, 0.0f, 0.0f, 1.0f});
        ASSERT_EQ(tiles.size(), c.items.size());
        const std::vector<float> baselines = TileBaselines(tiles);
        ASSERT_EQ(baselines.size(), tiles.size());
        for (std::size_t i = 0; i < c.firstLine; ++i)
            EXPECT_NEAR(baselines[i], baselines[1], 0.5f) << "item " << i;
        for (std::size_t i = c.firstLine; i < baselines.size(); ++i)
            EXPECT_LT(baselines[i], baselines[1] - 20.0f) << "item " << i << " stands on a line of its own";
    }
}

// Task 6: "... created the [heavens] and the [earth], not the {cars}."
TEST_F(MarkAndMemorizeTest, MarkingEveryAnswerAndNoOptionIsDoneInEveryCountMode)
{
    for (const char* mode : {"no_count", "auto_count", ""})
    {
        SCOPED_TRACE(mode);
        OpenWordTask(6);
        dynamic_cast<TaskMarkWords*>(task)->mode = mode;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        int heavens = -1, earth = -1, cars = -1;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        {
            const std::u16string& text = screen.Pieces()[static_cast<std::size_t>(i)].text;
            if (text == u"heavens") heavens = i;
            if (text == u"earth") earth = i;
            if (text == u"cars") cars = i;
        }
        ASSERT_GE(heavens, 0);
        ASSERT_TRUE(screen.IsSingleSelMode()) << "the verse has a wrong option";
        Tap(screen.PieceObj(heavens)->Position());
        Tap(screen.PieceObj(cars)->Position());
        EXPECT_EQ(screen.SelectedAnswCount(), 1) << "the first right answer counts at once";
        EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(earth)].crossed)
            << "two marks in a sentence of two answers cross out the rest";
        EXPECT_FALSE(IsDone(screen)) << "a wrong option is marked";
        // A tap on the crossed-out answer opens the sentence's choice again.
        Tap(screen.PieceObj(earth)->Position());
        EXPECT_FALSE(screen.Pieces()[static_cast<std::size_t>(heavens)].marked);
        EXPECT_FALSE(screen.Pieces()[static_cast<std::size_t>(cars)].marked);
        Tap(screen.PieceObj(heavens)->Position());
        Tap(screen.PieceObj(earth)->Position());
        EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(cars)].crossed);
        EXPECT_TRUE(IsDone(screen));
        Leave(screen);
        const auto* stored = dynamic_cast<const TaskMarkWordsResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->selects, (std::vector<bool>{true, true, false}));
        // Restored once per piece: the task opens done again.
        TaskMarkWordsScript& again = Start<TaskMarkWordsScript>();
        EXPECT_TRUE(IsDone(again));
        EXPECT_TRUE(again.Pieces()[static_cast<std::size_t>(heavens)].marked);
        EXPECT_TRUE(again.Pieces()[static_cast<std::size_t>(cars)].crossed) << "crossed out again";
        Leave(again);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

// One answer among wrong options per sentence: marking it crosses out the others; a crossed-out
// option tapped becomes the choice and crosses out the former one.
TEST_F(MarkAndMemorizeTest, InASentenceOfOneAnswerTheChoiceCrossesOutTheOthersAndCanBeSwapped)
{
    for (const bool strikeOut : {false, true})
    {
        SCOPED_TRACE(strikeOut ? "strike-out" : "marker");
        OpenWordTask(6);
        auto* model = dynamic_cast<TaskMarkWords*>(task);
        model->verse = u"God made the {cars} and the [sky] and {phones}.\nHe made [me], not {robots}.";
        model->strikeOut = strikeOut;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        const auto find = [&](std::u16string_view text)
        {
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].text == text) return i;
            return -1;
        };
        const int cars = find(u"cars"), sky = find(u"sky"), phones = find(u"phones"), me = find(u"me"),
                  robots = find(u"robots");
        ASSERT_GE(robots, 0);
        const auto piece = [&](int i) -> const TaskMarkWordsScript::Piece&
        { return screen.Pieces()[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(piece(sky).segment, piece(cars).segment);
        EXPECT_NE(piece(me).segment, piece(sky).segment) << "a line break starts a new segment";
        Tap(screen.PieceObj(sky)->Position());
        EXPECT_TRUE(piece(cars).crossed);
        EXPECT_TRUE(piece(phones).crossed);
        EXPECT_FALSE(piece(robots).crossed) << "the other sentence chooses on its own";
        // The crossed pieces show the other look: struck through in a marker task.
        const engine::Object* line = screen.InkMark(cars)->FindChild("strike-out");
        EXPECT_EQ(line && line->ActiveInHierarchy(), !strikeOut);
        Tap(screen.PieceObj(phones)->Position());
        EXPECT_TRUE(piece(phones).marked);
        EXPECT_TRUE(piece(sky).crossed) << "the former choice is crossed out";
        EXPECT_FALSE(piece(sky).marked);
        EXPECT_TRUE(piece(cars).crossed);
        Tap(screen.PieceObj(me)->Position());
        EXPECT_FALSE(IsDone(screen)) << "a wrong option is the choice";
        Tap(screen.PieceObj(sky)->Position());
        EXPECT_TRUE(piece(phones).crossed);
        EXPECT_TRUE(IsDone(screen));
        Leave(screen);
        const auto* stored = dynamic_cast<const TaskMarkWordsResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(stored, nullptr);
        // Only the child's own marks are stored: sky and me.
        EXPECT_EQ(stored->selects, (std::vector<bool>{false, true, false, true, false}));
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

TEST_F(MarkAndMemorizeTest, AfterAWrongChoiceTheHandShowsTheAnswerNotTheOption)
{
    OpenWordTask(6);
    auto* model = dynamic_cast<TaskMarkWords*>(task);
    model->verse = u"God made the {cars} and the [sky] and {phones}.";
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    int cars = -1, sky = -1;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        if (screen.Pieces()[static_cast<std::size_t>(i)].text == u"cars") cars = i;
        if (screen.Pieces()[static_cast<std::size_t>(i)].text == u"sky") sky = i;
    }
    ASSERT_GE(sky, 0);
    Tap(screen.PieceObj(cars)->Position());
    ASSERT_TRUE(screen.Pieces()[static_cast<std::size_t>(sky)].crossed);
    task->isShowHandHelper = true;
    ASSERT_TRUE(screen.AnimHelper());
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    // The first move takes 1 s.
    Run(1.05);
    const float finger = hand->GetFingerPointPos().x;
    EXPECT_LT(std::abs(finger - screen.PieceObj(sky)->Position().x),
              std::abs(finger - screen.PieceObj(cars)->Position().x));
}

TEST_F(MarkAndMemorizeTest, InTheAskModeTheWheelMustShowTheCountOfAnswers)
{
    OpenWordTask(6);
    dynamic_cast<TaskMarkWords*>(task)->mode = "ask";
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    ASSERT_EQ(screen.AnswerGroups(), 2);
    WheelAiming* wheel = screen.Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(wheel->strSelected(), u"2") << "the wheel never starts on the answer";
    EXPECT_LT(wheel->stringIndex(u"2"), 6) << "the answer is one of the six numbers";
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1) Tap(screen.PieceObj(i)->Position());
    Run(0.5);
    EXPECT_FALSE(IsDone(screen)) << "marking alone is not enough";
    wheel->SetPoint(u"2");
    Run(1.0);
    // A release anywhere reads the wheel.
    Tap(screen.Work()->Position() + engine::Vec3{-300.0f, 0.0f, 0.0f});
    EXPECT_EQ(screen.WheelValue(), u"2");
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);

    // A strike-out task never gets a wheel, whatever its mode.
    EXPECT_EQ(TaskMarkWordsScript::ModeOf("ask", true), TaskMarkWordsScript::CountMode::no);
    EXPECT_EQ(TaskMarkWordsScript::ModeOf("anything", false), TaskMarkWordsScript::CountMode::ask);
    EXPECT_EQ(TaskMarkWordsScript::ModeOf("", false), TaskMarkWordsScript::CountMode::no);
}

TEST_F(MarkAndMemorizeTest, TheHandMarksTheWordsAndTurnsTheWheel)
{
    OpenWordTask(6);
    dynamic_cast<TaskMarkWords*>(task)->mode = "ask";
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    ASSERT_NE(screen.Wheel(), nullptr);
    PlayByHand(screen);
    EXPECT_TRUE(IsDone(screen));
    EXPECT_EQ(screen.WheelValue(), u"2");
}

// The colour hand paints an Arabic verse, whose letters stand from the right, letter after
// letter: its stroke never runs back over the letter painted before, which would wipe it.
TEST_F(MarkAndMemorizeTest, TheColourHandPaintsAnArabicVerseLetterAfterLetter)
{
    OpenWordTask(7);
    // Shaped, as the app in Arabic reads it: joined letters whose ink runs into their neighbours.
    dynamic_cast<TaskMarkWords*>(task)->verse = TextUtils::PreprocessText(
        u"[\u0627\u0644\u062D\u064A\u0648\u0627\u0646\u0627\u062A] \u0641\u064A [\u0633\u0644\u0627\u0645].",
        "ar");
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    std::vector<int> letters;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1) letters.push_back(i);
    ASSERT_GT(letters.size(), 4u);
    for (std::size_t step = 0; step < 4; ++step)
    {
        ASSERT_TRUE(screen.AnimHelper());
        Run(4.0);
        for (std::size_t k = 0; k <= step; ++k)
            EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(letters[k])].marked) << step << " " << k;
    }
}

// Task 7: "Let us [love] one [another]."
// A letter still to paint is white on a pale picture: it reads by a thick outline in the text's
// colour (the template's thin rim left it almost invisible), painted or not.
TEST_F(MarkAndMemorizeTest, TheLettersToColourAreOutlinedThickInTheTextsColour)
{
    OpenWordTask(7);
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    int letters = 0;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        if (screen.Pieces()[static_cast<std::size_t>(i)].kind != 1) continue;
        if (letters == 0) Tap(screen.PieceObj(i)->Position());
        ++letters;
        SCOPED_TRACE("letter " + std::to_string(i));
        const auto* text = screen.PieceObj(i)->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->settings.outline.enabled);
        // The screen check reads a rim as the letter's background from a twelfth of its em.
        EXPECT_GE(text->settings.outline.distance.x, text->settings.fontSize / 12.0f);
        EXPECT_GE(ColorUtils::ContrastRatio(text->settings.outline.color, screen.UnpaintedColor()), 4.5f);
    }
    EXPECT_GT(letters, 0);
}

// Task 7: "Let us [love] one [another]." The letters to paint stand three times the verse's size
// where the window has the room (a tall one), each answer on a line of its own between the text
// before and after it, its full stop with it. In a wide window they give up some of their size
// and the words between them keep theirs, so the sentence still reads as one.
TEST_F(MarkAndMemorizeTest, TheAnswersToColourStandLargeOnLinesOfTheirOwn)
{
    for (const bool tall : {true, false})
    {
        SCOPED_TRACE(tall ? "tall" : "wide");
        PelluviaController::ScreenWidth = tall ? 720.0f : 1280.0f;
        PelluviaController::ScreenHeight = tall ? 1280.0f : 720.0f;
        PelluviaController::safeAspect = 720.0f / 1280.0f;
        OpenWordTask(7);
        TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto at = [&](std::u16string_view text, int group)
        {
            for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
                if (screen.Pieces()[static_cast<std::size_t>(i)].text == text &&
                    screen.Pieces()[static_cast<std::size_t>(i)].group == group)
                    return screen.PieceObj(i);
            return static_cast<engine::Object*>(nullptr);
        };
        engine::Object* us = at(u"us", -1);
        engine::Object* love = at(u"l", 0);
        engine::Object* one = at(u"one", -1);
        engine::Object* another = at(u"a", 1);
        engine::Object* stop = at(u".", -1);
        for (engine::Object* tile : {us, love, one, another, stop})
            ASSERT_NE(tile, nullptr);
        const auto font = [](engine::Object* tile)
        { return tile->FindChild("letterT")->GetComponent<IPelText>()->GetFontSize(); };
        if (tall)
        {
            EXPECT_NEAR(font(love),
                        std::min(font(us) * TaskMarkWordsColorizeScript::answerScale,
                                 TaskMarkWordsColorizeScript::answerMaxFontSize),
                        1.0f);
            EXPECT_GT(font(love), 2.0f * font(us));
        }
        else
        {
            EXPECT_GE(font(us), TaskMarkWordsColorizeScript::joiningFontSize) << "the joining words read";
            EXPECT_GE(font(love), 1.5f * font(us)) << "the answers still stand larger";
        }
        EXPECT_FLOAT_EQ(font(stop), font(another));
        EXPECT_GT(us->Position().y, love->Position().y + font(love) / 2.0f);
        EXPECT_GT(love->Position().y, one->Position().y + font(love) / 2.0f);
        EXPECT_GT(one->Position().y, another->Position().y + font(another) / 2.0f);
        EXPECT_NEAR(stop->Position().y, another->Position().y, 1.0f);
        Leave(screen);
    }
}

// Three answers stacked with the text between them over eight lines in a wide window: the lines
// stand as close as the text's own and the answers give up their size, down to a little above
// the words around them, before any line runs out of the verse's room, so the whole verse shows
// without scrolling and every word reads.
TEST_F(MarkAndMemorizeTest, AVerseOfThreeAnswersToColourShowsWholeInAWideWindow)
{
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    OpenWordTask(7);
    dynamic_cast<TaskMarkWords*>(task)->verse =
        u"The [lion] and the [lamb] lie down together.\nThe [wolf] too.";
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.Scroller(), nullptr) << "a verse that can fit does not scroll";
    const engine::Object* work = screen.Work();
    const float top = work->Position().y + TaskUtils::AreaSize(*work).y / 2.0f;
    const float bottom = work->Position().y - TaskUtils::AreaSize(*work).y / 2.0f;
    float least = 1e9f;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        engine::Object* tile = screen.PieceObj(i);
        const IPelText* text = tile->FindChild("letterT")->GetComponent<IPelText>();
        SCOPED_TRACE(testing::Message() << "piece " << i);
        EXPECT_LE(tile->Position().y + text->GetFontSize() / 2.0f, top);
        EXPECT_GE(tile->Position().y - text->GetFontSize() / 2.0f, bottom);
        least = std::min(least, text->GetFontSize());
    }
    EXPECT_GE(least, WordFlow::readableFontSize);
    Leave(screen);
}

// Three answers over six lines do not fit at full size: the answers give up some of their size
// before the text around them shrinks below the readable size, and still stand larger.
TEST_F(MarkAndMemorizeTest, TheTextAroundManyAnswersToColourStaysReadable)
{
    OpenWordTask(7);
    dynamic_cast<TaskMarkWords*>(task)->verse =
        u"The [lion] and the [lamb] lie down together.\nThe [wolf] too.";
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const auto font = [&screen](int piece)
    { return screen.PieceObj(piece)->FindChild("letterT")->GetComponent<IPelText>()->GetFontSize(); };
    float plain = 1e9f, answer = 1e9f;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1 ? answer : plain) =
            std::min(screen.Pieces()[static_cast<std::size_t>(i)].kind == 1 ? answer : plain, font(i));
    EXPECT_GE(plain, WordFlow::readableFontSize * WordFlow::shrinkStep);
    EXPECT_GE(answer, 1.4f * plain);
}

TEST_F(MarkAndMemorizeTest, EachPaintedAnswerEarnsTenDiamondsOnce)
{
    OpenWordTask(7);
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    DrawPanel* menu = screen.DrawMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->paintBtns.size(), 4u);
    EXPECT_TRUE(menu->isMagicColor) << "the magic paint is chosen first";
    Tap(menu->paintBtns[3]->Position());
    EXPECT_EQ(menu->selectedPaintNum, 3);
    std::vector<int> love;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].group == 0) love.push_back(i);
    ASSERT_EQ(love.size(), 4u);
    for (int i : love)
        Tap(screen.PieceObj(i)->Position());
    EXPECT_EQ(screen.TaskAdditionalScore(), 10);
    // The "+10" rises in the theme's yellow.
    const engine::Object* fly = screen.GetObject().Parent()->FindDeep("oScoreFly");
    ASSERT_NE(fly, nullptr);
    const engine::Object* label = fly->FindDeep("Text");
    const IPelText* text = label ? label->GetComponent<IPelText>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"+10");
    const engine::Color yellow = ColorUtils::pelluviaColors[PelluviaColors::Yellow];
    EXPECT_NEAR(text->Color().r, yellow.r, 1e-3f);
    EXPECT_NEAR(text->Color().g, yellow.g, 1e-3f);
    EXPECT_NEAR(text->Color().b, yellow.b, 1e-3f);
    EXPECT_EQ(screen.Pieces()[static_cast<std::size_t>(love[1])].ink, menu->PaintColors()[3]);
    Tap(menu->paintBtns[1]->Position());
    Tap(screen.PieceObj(love[0])->Position());
    EXPECT_EQ(screen.TaskAdditionalScore(), 10) << "repainting pays nothing more";
    EXPECT_EQ(screen.Pieces()[static_cast<std::size_t>(love[0])].ink, menu->PaintColors()[1]);
    EXPECT_FALSE(IsDone(screen));
}

TEST_F(MarkAndMemorizeTest, TheMagicPaintTurnsItsHueWhileTheFingerRestsOnALetter)
{
    OpenWordTask(7);
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_NE(screen.DrawMenu(), nullptr);
    ASSERT_TRUE(screen.DrawMenu()->isMagicColor);
    int first = -1;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()) && first < 0; ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1) first = i;
    ASSERT_GE(first, 0);
    Press(screen.PieceObj(first)->Position());
    const engine::Color once = screen.Pieces()[static_cast<std::size_t>(first)].ink;
    EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(first)].marked);
    for (int k = 0; k < 5; ++k)
        driver.Step(frame);
    const engine::Color later = screen.Pieces()[static_cast<std::size_t>(first)].ink;
    Release();
    EXPECT_NE(once, later) << "the hue keeps turning";
    const engine::Vec3 a = ColorUtils::ToHsv(once), b = ColorUtils::ToHsv(later);
    EXPECT_NEAR(b.y, 1.0f, 1e-3f) << "rainbow colours are fully saturated";
    EXPECT_NEAR(std::fmod(b.x - a.x + 1.0f, 1.0f), 6 * TaskMarkWordsColorizeScript::rainbowStep, 0.02f);
    EXPECT_EQ(screen.LastColor(), later);
}

// Task 6: "... created the [heavens] and the [earth], not the {cars}."
TEST_F(MarkAndMemorizeTest, AStrokeMarksEveryPieceItCrossesInTheChosenInkAndLeavesATrail)
{
    OpenWordTask(6);
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    DrawPanel* menu = screen.DrawMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(screen.Trail(), nullptr);
    int heavens = -1, earth = -1;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        if (screen.Pieces()[static_cast<std::size_t>(i)].text == u"heavens") heavens = i;
        if (screen.Pieces()[static_cast<std::size_t>(i)].text == u"earth") earth = i;
    }
    ASSERT_GE(earth, 0);
    // The magic paint marks in the highlight colour.
    Tap(screen.PieceObj(heavens)->Position());
    const engine::Color highlight = screen.Pieces()[static_cast<std::size_t>(heavens)].ink;
    EXPECT_FLOAT_EQ(highlight.a, 1.0f);
    Tap(screen.PieceObj(heavens)->Position());
    EXPECT_FALSE(screen.Pieces()[static_cast<std::size_t>(heavens)].marked);

    Tap(menu->paintBtns[2]->Position());
    ASSERT_FALSE(menu->isMagicColor);
    // Sideways strokes in steps of 20 units through each answer on its line.
    int emitted = 0;
    for (int piece : {heavens, earth})
    {
        const engine::Vec3 at = screen.PieceObj(piece)->Position();
        Press(at - engine::Vec3{120.0f, 0.0f, 0.0f});
        EXPECT_FALSE(screen.IsDrawing()) << "a press alone draws no trail";
        for (float x = -100.0f; x <= 100.0f; x += 20.0f)
        {
            PointAt(at + engine::Vec3{x, 0.0f, 0.0f});
            driver.Step(frame);
            emitted = std::max(emitted, screen.Trail()->Emitter()->ParticleCount());
        }
        EXPECT_TRUE(screen.IsDrawing());
        Release();
        EXPECT_FALSE(screen.IsDrawing());
        EXPECT_FLOAT_EQ(screen.Trail()->Emitter()->rateOverDistance, 0.0f);
    }
    EXPECT_GT(emitted, 0) << "the trail follows the finger";
    for (int piece : {heavens, earth})
    {
        const TaskMarkWordsScript::Piece& p = screen.Pieces()[static_cast<std::size_t>(piece)];
        EXPECT_TRUE(p.marked);
        const engine::Color paint = menu->PaintColors()[2];
        EXPECT_EQ(p.ink, (engine::Color{paint.r, paint.g, paint.b, 0.6f})) << "the paint at alpha 0.6";
    }
    EXPECT_TRUE(IsDone(screen));
    Run(1.0);
    EXPECT_EQ(screen.Trail()->Emitter()->ParticleCount(), 0) << "the trail fades";
}

// The key letters: the missing letters with decoys from the verse's other letters in front.
TEST(KeyVerseKeysTest, DecoysFillTheKeysToEightFromTheVersesOtherLetters)
{
    struct Case
    {
        const char* name;
        std::u16string_view verse;
        std::u16string_view missing;
        std::u16string_view remaining;
        bool decoys;
        std::u16string_view expected; // empty: checked by the rules below
    };
    const Case cases[] = {
        {"no missing letters: every letter once, no decoys", u"God is love.", u"", u"", true, u"Godislve"},
        {"decoys off: the missing letters alone", u"God is love.", u"Gd", u"", false, u"Gd"},
        {"a pool of two gives its first letter each time", u"Ab'c-", u"c", u"", true, u"AAAAAAAc"},
        {"eight or more missing: no decoys", u"abcdefghijk", u"abcdefghi", u"", true, u"abcdefghi"},
        {"decoys from the other letters", u"In the beginning, God created.", u"Gd", u"", true, u""},
        // The board hides the R the remaining letters leave out: it needs a key, and the pool's
        // last letter would never be drawn as a decoy.
        {"a letter the remaining letters leave out gets a key", u"\u0418\u0431\u043e \u043c\u0438\u0440.",
         u"\u0431\u043c", u"\u0418\u043e\u0438", false, u"\u0431\u043c\u0440"},
        {"remaining letters covering the rest change nothing", u"God is love.", u"Gd", u"oislve", false,
         u"Gd"},
        {"the extra key counts towards the eight", u"abcdefgh", u"abcdef", u"h", true, u"habcdefg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        const std::u16string keys =
            TaskMemorizeKeyVerseScript::KeyLetters(c.verse, c.missing, c.remaining, c.decoys, random);
        if (!c.expected.empty())
        {
            EXPECT_EQ(keys, c.expected);
            continue;
        }
        ASSERT_EQ(keys.size(), 8u);
        EXPECT_EQ(keys.substr(6), c.missing) << "the missing letters come last";
        for (char16_t decoy : keys.substr(0, 6))
        {
            EXPECT_NE(c.verse.find(decoy), std::u16string_view::npos);
            EXPECT_EQ(c.missing.find(decoy), std::u16string_view::npos);
            EXPECT_NE(decoy, u' ');
            EXPECT_NE(decoy, u',');
        }
        const std::u16string decoys = keys.substr(0, 6);
        EXPECT_EQ(decoys.find(u'a'), std::u16string::npos) << "the pool's last letter is never drawn";
        EXPECT_EQ(std::set<char16_t>(decoys.begin(), decoys.end()).size(), 6u)
            << "a drawn letter leaves the pool";
    }
}

// Task 8: "God is love." typed on the coloured keys.
TEST_F(MarkAndMemorizeTest, AHiddenVerseCellShowsTheFoundColourFaintlyOrTheThemesFaintWhite)
{
    const engine::Color green{0.2f, 0.6f, 0.3f, 1.0f};
    const struct Case
    {
        const char* what;
        engine::Color found;
        engine::Color blank;
    } cases[] = {
        {"unset", {0.0f, 0.0f, 0.0f, 0.0f}, ColorUtils::pelluviaColors[PelluviaColors::WhiteTransp]},
        {"set", green, {green.r, green.g, green.b, 0.33f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(8);
        HideEveryLetter(task);
        task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
        for (Task::Area& area : task->areas)
            if (area.areaType == Task::AreaType::Work)
            {
                area.itemsBgColor = c.found;
                break;
            }
        TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
        EXPECT_EQ(screen.verseBlankColor, c.blank);
        Leave(screen);
    }
}

// The verse's card keeps off the window's sides in every memorising view: it was as wide as its
// area, which spans the window, so its rounded edges stood cut by the window.
TEST_F(MarkAndMemorizeTest, TheVerseCardKeepsAMarginFromTheWindowSides)
{
    const auto check = [this]<class Screen>(int taskId)
    {
        SCOPED_TRACE(taskId);
        OpenWordTask(taskId);
        Screen& screen = Start<Screen>();
        const TextByLetters* board = screen.Board();
        ASSERT_NE(board, nullptr);
        const PelSprite* card = board->bkgrdSpr.Get();
        ASSERT_NE(card, nullptr);
        const float margin = 2.0f * PelluviaController::padding;
        const float halfWidth = card->Size().x / 2.0f;
        EXPECT_LE(card->GetObject().Position().x + halfWidth,
                  PelluviaController::ScreenWidth / 2.0f - margin + 0.5f);
        EXPECT_GE(card->GetObject().Position().x - halfWidth,
                  -PelluviaController::ScreenWidth / 2.0f + margin - 0.5f);
        Leave(screen);
    };
    ForEachMemorisingView(check);
}

// The cells still to find stand out from the verse's card as empty slots in every memorising
// view: the theme's faint white laid on the card differs from the card by a visible step.
TEST_F(MarkAndMemorizeTest, TheCellsStillToFindShowOnTheVerseCard)
{
    const auto check = [this]<class Screen>(int taskId)
    {
        SCOPED_TRACE(taskId);
        OpenWordTask(taskId);
        Screen& screen = Start<Screen>();
        const TextByLetters* board = screen.Board();
        ASSERT_NE(board, nullptr);
        const PelSprite* card = board->bkgrdSpr.Get();
        ASSERT_NE(card, nullptr);
        const engine::Color under = card->Color();
        int faint = 0;
        for (const auto& handle : board->verseLettersObjs)
        {
            const engine::Object* cell = handle.Get();
            const PelSprite* sprite = cell ? cell->GetComponent<PelSprite>() : nullptr;
            if (!sprite || sprite->Color().a >= 0.5f) continue;
            ++faint;
            const engine::Color c = sprite->Color();
            const float step = std::max({std::abs(c.a * (c.r - under.r)), std::abs(c.a * (c.g - under.g)),
                                         std::abs(c.a * (c.b - under.b))});
            EXPECT_GE(step, 0.08f) << "a slot lost on its card";
        }
        EXPECT_GT(faint, 0) << "the verse has cells still to find";
        Leave(screen);
    };
    ForEachMemorisingView(check);
}

TEST_F(MarkAndMemorizeTest, TheKeyboardHintPointsInTurnAtTheLastAndTheFirstKeyOfTheLetter)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task);
    ASSERT_NE(model, nullptr);
    model->missingLetters = u"OO";
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    ASSERT_NE(screen.Keyboard(), nullptr);
    engine::Object* first = screen.KeyFor(u"O");
    engine::Object* last = screen.KeyFor(u"O", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, last) << "two keys show O";
    task->isShowHandHelper = true;
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    const auto distance = [](engine::Vec3 a, const engine::Object* b)
    { return std::hypot(a.x - b->Position().x, a.y - b->Position().y); };
    for (const engine::Object* key : {last, first, last})
    {
        ASSERT_TRUE(screen.AnimHelper());
        Run(1.0); // the move to the key
        const engine::Vec3 finger = hand->GetFingerPointPos();
        const engine::Object* other = key == first ? last : first;
        EXPECT_LT(distance(finger, key), distance(finger, other) / 4.0f);
    }
}

// Square brackets of a verse are markup: the board never shows them as letters. On the coloured
// keyboard with no letters named the count of answers leaves out the bracketed text, so that text
// is given and the words around it are typed.
TEST(MemorizeBoardVerseTest, SquareBracketsAreMarkupNeverLetters)
{
    const struct Case
    {
        const char16_t* verse;
        bool givenInBrackets;
        const char16_t* board;
    } cases[] = {
        {u"Jesus [wept].", true, u"(Jesus) wept."},
        {u"Love [is] kind.", true, u"(Love) is (kind)."},
        {u"\"Go [in] peace,\" he said.", true, u"\"(Go) in (peace),\" (he) (said)."},
        {u"Jesus [wept].", false, u"Jesus wept."},
        {u"God is love.", true, u"(God) (is) (love)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.verse));
        EXPECT_EQ(TaskMemorizeBaseScript::BoardVerse(c.verse, c.givenInBrackets), c.board);
    }
}

// A short verse takes letters larger than the usual scale, as large as its board holds them
// without scrolling, in every memorising view; the letters stood small on a large card.
TEST_F(MarkAndMemorizeTest, AShortVerseTakesTheLargestLettersItsBoardHolds)
{
    const auto check = [this]<class Screen>(int taskId)
    {
        SCOPED_TRACE(taskId);
        OpenWordTask(taskId);
        Screen& screen = Start<Screen>();
        const TextByLetters* board = screen.Board();
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->verseLettersObjs.empty());
        const engine::Object* first = board->verseLettersObjs.front().Get();
        ASSERT_NE(first, nullptr);
        EXPECT_GT(first->LocalScale().y, TaskMemorizeBaseScript::startScale + 0.1f);
        EXPECT_LE(first->LocalScale().y, TaskMemorizeBaseScript::largestScale + 0.001f);
        EXPECT_FALSE(board->isScrollable) << "the whole verse in view";
        Leave(screen);
    };
    ForEachMemorisingView(check);
}

TEST_F(MarkAndMemorizeTest, ABracketedWordOfTheVerseIsGivenAndTheWordsAroundItAreTyped)
{
    OpenWordTask(8);
    auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task);
    ASSERT_NE(model, nullptr);
    model->verse = u"Jesus [wept].";
    model->missingLetters.clear();
    model->remainingLetters.clear();
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    const TextByLetters* board = screen.Board();
    ASSERT_NE(board, nullptr);
    std::u16string shown, typed;
    for (const auto& handle : board->verseLettersObjs)
    {
        const engine::Object* cell = handle.Get();
        const MKVLetterScript* letter = cell ? cell->GetComponent<MKVLetterScript>() : nullptr;
        if (!letter || letter->idMark == -1 || letter->isPunctuation) continue;
        (letter->isSelected ? shown : typed) += letter->text;
    }
    EXPECT_EQ(typed, u"JESUS");
    EXPECT_EQ(shown, u"WEPT");
    EXPECT_EQ(static_cast<int>(typed.size()), TaskMemorizeKeyVerse::CountAnswers(model->verse, "default"));
    EXPECT_EQ(screen.KeyFor(u"["), nullptr);
    EXPECT_EQ(screen.KeyFor(u"]"), nullptr);
    Leave(screen);
}

TEST_F(MarkAndMemorizeTest, TheVerseIsTypedOnTheColouredKeysAndTheCounterIsPaidOut)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    ASSERT_NE(screen.Keyboard(), nullptr);
    Tap(screen.KeyFor(u"O")->Position()); // wrong: G comes first
    Run(0.7);
    EXPECT_EQ(screen.Counter(), 0) << "never below zero";
    Tap(screen.Keyboard()->BackspaceButton()->Position());
    Run(0.7);
    // Each right letter is worth its key's colour: 7 minus the palette index, plus one.
    int expected = 0;
    int typed = 0;
    for (char16_t letter : std::u16string(u"GODISLOVE"))
    {
        // Each letter typed right is an answer, not only each word.
        EXPECT_EQ(screen.SelectedAnswCount(), typed++);
        engine::Object* key = screen.KeyFor(std::u16string(1, letter));
        ASSERT_NE(key, nullptr) << static_cast<char>(letter);
        const ItemAnim* item = key->GetComponent<ItemAnim>();
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->itemScore + 1, 1);
        EXPECT_LE(item->itemScore + 1, 8);
        expected += item->itemScore + 1;
        Tap(key->Position());
        Run(0.7); // the pressed key's animation
        EXPECT_EQ(screen.Counter(), expected);
    }
    EXPECT_TRUE(IsDone(screen));
    EXPECT_EQ(screen.TaskAdditionalScore(), expected);
    EXPECT_EQ(screen.GetObject().Parent()->FindDeep("oScoreFly"), nullptr)
        << "the counter is paid out without a flight of its own";
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskMemorizeKeyVerseResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text.substr(0, 3), u"GOD") << "the letters as typed";
    EXPECT_EQ(stored->currentBestResult, expected);
    EXPECT_EQ(LessonResult::currentLessonResult->GetTaskBestResult(task->taskId), expected);
}

// An Arabic verse and its task letters arrive shaped, each letter in the form its place in its
// word gives it: a key shows one letter alone, so a letter has one form on every key and cell,
// whether it starts, ends or stands inside its words, and typing each of its letters ends the task.
TEST_F(MarkAndMemorizeTest, AnArabicVerseIsTypedOnKeysOfLettersStandingAlone)
{
    OpenWordTask(8);
    auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task);
    ASSERT_NE(model, nullptr);
    // "For God so loved the world."
    model->verse = TextUtils::PreprocessText(
        u"\u0644\u0623\u0646\u0647 \u0647\u0643\u0630\u0627 \u0623\u062D\u0628 \u0627\u0644\u0644\u0647 "
        u"\u0627\u0644\u0639\u0627\u0644\u0645.",
        "ar");
    model->missingLetters = TextUtils::PreprocessText(u"\u062D\u0628\u0639", "ar");
    model->remainingLetters =
        TextUtils::PreprocessText(u"\u0644\u0646\u0647\u0643\u0630\u0627\u0645\u064A", "ar");
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    ASSERT_NE(screen.Keyboard(), nullptr);
    std::set<std::u16string> keys;
    for (engine::Object* key : screen.Keyboard()->GetButtonsObjs())
        if (const std::u16string letter = CustomKeyboard::KeyLetter(*key); letter != u" ")
            keys.insert(letter);
    // Hah, beh and ain as missing; the lam-hamza-alef ligature and alef with hamza, which the
    // remaining letters leave out. Each alone, the ligature one letter.
    EXPECT_EQ(keys, (std::set<std::u16string>{u"\uFEA1", u"\uFE8F", u"\uFEC9", u"\uFEF7", u"\uFE83"}));
    TextByLetters* board = screen.Board();
    ASSERT_NE(board, nullptr);
    const auto current = [board]() -> const MKVLetterScript*
    {
        if (board->currentLetterIndex < 0) return nullptr;
        return board->verseLettersObjs.at(static_cast<std::size_t>(board->currentLetterIndex))
            ->GetComponent<MKVLetterScript>();
    };
    for (int typed = 0; typed < 12 && current() && !current()->isPunctuation; ++typed)
    {
        engine::Object* key = screen.KeyFor(current()->text);
        ASSERT_NE(key, nullptr) << "a key for every letter to type";
        Tap(key->Position());
        Run(0.7); // the pressed key's animation
    }
    for (const engine::Handle<engine::Object>& handle : board->verseLettersObjs)
    {
        const MKVLetterScript* cell = handle->GetComponent<MKVLetterScript>();
        if (cell->idMark != -1 && !cell->isPunctuation)
        {
            EXPECT_TRUE(cell->isMarked) << cell->itemId;
        }
    }
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
}

// Past the first dozen letters the board completes a word after a mark by itself once its first
// letter is typed: the key of each letter it sets bursts into a new colour, shrinking away and back.
TEST_F(MarkAndMemorizeTest, ALetterTheBoardCompletesBurstsTheColourOfItsKey)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    auto& model = dynamic_cast<TaskMemorizeKeyVerse&>(*task);
    model.verse = u"ABCDEFGHIJKLMN,OPQ.";
    model.missingLetters = u"OPQ";
    model.remainingLetters.clear();
    // The keys' letters are drawn at random; a fixed draw gives every run the same keyboard. The
    // tapped key's row and column would draw new letters with an animation of their own, and the
    // tapped key may itself draw P: it renews only itself here, and it is the last O key, so that
    // a P key before it stays the first one to show P.
    TaskUtilsLetters::Rnd().seed(7);
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    screen.Keyboard()->SetUpdateRowColumn(false);
    engine::Object* lastO = nullptr;
    for (engine::Object* key : screen.Keyboard()->GetButtonsObjs())
        if (CustomKeyboard::KeyLetter(*key) == u"O") lastO = key;
    ASSERT_NE(lastO, nullptr);
    // More than one key may show P: any of them may burst.
    std::vector<engine::Handle<engine::Object>> pKeys;
    for (engine::Object* key : screen.Keyboard()->GetButtonsObjs())
        if (CustomKeyboard::KeyLetter(*key) == u"P") pKeys.emplace_back(key);
    ASSERT_FALSE(pKeys.empty());
    const float rest = pKeys.front()->LocalScale().x;
    Tap(lastO->Position());
    ASSERT_TRUE(screen.Board()->isAutoMarkWordInProgress());
    float smallest = rest;
    for (int step = 0; step < 200 && screen.Board()->isAutoMarkWordInProgress(); ++step)
    {
        Run(0.02);
        for (const auto& key : pKeys)
            if (key.Get()) smallest = std::min(smallest, key->LocalScale().x);
    }
    EXPECT_LT(smallest, rest * 0.75f) << "a P key bursts when the board sets P";
    Leave(screen);
}

// With the new navigation the done check waits a second and a half after the last letter.
TEST_F(MarkAndMemorizeTest, TheDoneCheckWaitsASecondAndAHalfAfterTheLastLetter)
{
    TaskScript::newDoneButtonStyle = true;
    OpenWordTask(8);
    HideEveryLetter(task);
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    int checks = 0;
    engine::Object& listener = driver.world.CreateObject("listener");
    TaskScreenEvents::checkDoneRequested.Subscribe(listener, [&checks](bool, TaskScript&) { ++checks; });
    for (char16_t letter : std::u16string(u"GODISLOVE"))
    {
        Tap(screen.KeyFor(std::u16string(1, letter))->Position());
        if (letter != u'E') Run(0.7);
    }
    ASSERT_TRUE(IsDone(screen));
    Run(1.3);
    EXPECT_EQ(checks, 0);
    Run(0.4);
    EXPECT_EQ(checks, 1);
    Leave(screen);
}

// The verse board's letters are at least three quarters of their size: a short verse fits at
// that scale or a larger one, a long one keeps it and scrolls instead of shrinking to fit.
TEST_F(MarkAndMemorizeTest, TheVerseBoardStartsAtThreeQuartersAndALongVerseScrolls)
{
    std::u16string longVerse;
    for (int i = 0; i < 12; ++i)
        longVerse += u"For God so loved the world that he gave his only Son. ";
    const struct Case
    {
        const char* what;
        std::u16string verse;
        bool scrolls;
    } cases[] = {
        {"a short verse", u"For God so loved the world.", false},
        {"a long verse", longVerse, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(8);
        HideEveryLetter(task);
        dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse = c.verse;
        TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
        TextByLetters* board = screen.Board();
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->verseLettersObjs.empty());
        const engine::Object* first = board->verseLettersObjs.front().Get();
        ASSERT_NE(first, nullptr);
        if (c.scrolls)
            EXPECT_FLOAT_EQ(first->LocalScale().y, TaskMemorizeBaseScript::startScale);
        else
            EXPECT_GE(first->LocalScale().y, TaskMemorizeBaseScript::startScale);
        EXPECT_EQ(board->scroller.Get() != nullptr, c.scrolls);
        Leave(screen);
    }
}

// The stop that ends a verse is shown, not typed: once the hidden letters of a verse whose given
// letters are listed are typed, the task is done.
TEST_F(MarkAndMemorizeTest, AVerseEndingInAStopIsDoneOnceItsLettersAreTyped)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    auto& model = dynamic_cast<TaskMemorizeKeyVerse&>(*task);
    model.verse = u"For God so loved the world.";
    model.missingLetters = u"GLW";
    model.remainingLetters = u"FORSOVEDTHE";
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    ASSERT_NE(screen.Keyboard(), nullptr);
    for (char16_t letter : std::u16string(u"FORGODSOLOVEDTHEWORLD"))
    {
        engine::Object* key = screen.KeyFor(std::u16string(1, letter));
        if (!key) continue; // a letter the board gave
        Tap(key->Position());
        Run(0.7);
    }
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
}

// A pressed key whose letter another key also shows takes a new letter, shown only halfway
// through its animation: a key chosen at once, as the hand chooses it, still types the letter it
// was chosen for.
TEST_F(MarkAndMemorizeTest, AKeyChosenWhileThePressedKeyChangesTypesItsLetter)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    auto& model = dynamic_cast<TaskMemorizeKeyVerse&>(*task);
    model.verse = u"Abba.";
    model.missingLetters = u"B";
    model.addRandomLetter = true;
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    ASSERT_NE(screen.Keyboard(), nullptr);
    Run(0.7);
    engine::Object* key = screen.KeyFor(u"B");
    ASSERT_NE(key, nullptr);
    Tap(key->Position());
    Run(0.1); // the pressed key is changing
    key = screen.KeyFor(u"B");
    ASSERT_NE(key, nullptr);
    Run(0.6);
    EXPECT_EQ(CustomKeyboard::KeyLetter(*key), u"B");
    Tap(key->Position());
    Run(0.7);
    EXPECT_TRUE(IsDone(screen)) << "no wrong letter was typed";
}

TEST_F(MarkAndMemorizeTest, TheCounterShowsTheBestUntilAGainAndANewRecordAtTheEnd)
{
    const struct Case
    {
        const char* what;
        int storedBest;
        bool newRecord;
    } cases[] = {{"no best yet", 0, true}, {"a best out of reach", 1000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(8);
        HideEveryLetter(task);
        LessonResult::currentLessonResult->bestResults = {{task->taskId, c.storedBest}};
        TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
        BestResult* counter = screen.CounterWidget();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(screen.BestResValue(), c.storedBest);
        EXPECT_EQ(counter->Flags(), BestResult::ShowBestResult) << "only the best before the first gain";
        EXPECT_NEAR(counter->GetObject().LocalScale().x, TaskMemorizeKeyVerseScript::brScale, 1e-4f);
        Tap(screen.KeyFor(u"G")->Position());
        Run(0.3);
        EXPECT_EQ(counter->Flags(), BestResult::CounterDefault | BestResult::ShowBestResult) << "counting";
        // Grown as far as the room between the title and the verse card lets it, at most to 1.
        EXPECT_GT(counter->GetObject().LocalScale().x, TaskMemorizeKeyVerseScript::brScale + 0.1f)
            << "grown while it counts";
        EXPECT_LE(counter->GetObject().LocalScale().x, 1.0f);
        Run(TaskMemorizeKeyVerseScript::showSeconds);
        EXPECT_EQ(counter->Flags(), BestResult::CounterDefault) << "counter and diamond between gains";
        EXPECT_NEAR(counter->GetObject().LocalScale().x, TaskMemorizeKeyVerseScript::brScale, 1e-4f);
        for (char16_t letter : std::u16string(u"ODISLOVE"))
        {
            Tap(screen.KeyFor(std::u16string(1, letter))->Position());
            Run(0.7);
        }
        ASSERT_TRUE(IsDone(screen));
        Run(TaskMemorizeKeyVerseScript::showSeconds);
        const std::string total = std::to_string(screen.Counter());
        if (c.newRecord)
        {
            EXPECT_EQ(counter->Flags(), BestResult::CounterDefault);
            EXPECT_EQ(counter->Counter()->Text(),
                      engine::Utf::ToUtf16(Localization::Translate("newrecord") + "! " + total));
        }
        else
        {
            EXPECT_EQ(counter->Flags(), BestResult::CounterDefault | BestResult::ShowBestResult);
            EXPECT_EQ(counter->Counter()->Text(), engine::Utf::ToUtf16(total));
        }
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

// Shown at its small resting scale, the counter's plate still keeps a padding beside its
// caption and half of one under it, and its separator a drawable thickness.
TEST_F(MarkAndMemorizeTest, TheCountersCaptionKeepsClearOfItsPlatesRimAtRest)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    BestResult* counter = screen.CounterWidget();
    ASSERT_NE(counter, nullptr);
    const IPelText* caption = counter->BestResultHolder()->GetComponentInChildren<IPelText>();
    ASSERT_NE(caption, nullptr);
    const float scale = counter->GetObject().LocalScale().x;
    const engine::Vec2 box = caption->TextContainerSize();
    const float p = PelluviaController::padding;
    EXPECT_GE((counter->Size().x - box.x) / 2.0f * scale, 0.9f * p) << "beside the caption";
    const float low = counter->BestResultHolder()->LocalPosition().y - box.y / 2.0f;
    EXPECT_GE((low + counter->Size().y / 2.0f) * scale, 0.45f * p) << "under the caption";
    // Its separator stays thick enough to draw as one line, not as broken dashes.
    counter->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
    const engine::Object* line = counter->GetObject().FindChild("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->GetComponent<PelSprite>()->Size().y * line->LossyScale().y, 0.25f * p);
    Leave(screen);
}

// Grown to count a gain, the counter's texts keep their margins inside its plate, and its
// tilted plate's lowest corner stays a padding above the verse card, whichever way it leans.
TEST_F(MarkAndMemorizeTest, TheGrownCounterKeepsItsTextsMarginsAndItsCornersClearOfTheCard)
{
    const float p = PelluviaController::padding;
    std::set<float> tilts;
    for (unsigned seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        OpenWordTask(8);
        HideEveryLetter(task);
        TaskUtilsLetters::Rnd().seed(seed);
        TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
        BestResult* counter = screen.CounterWidget();
        const TextByLetters* verse = screen.Board();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(verse, nullptr);
        Tap(screen.KeyFor(u"G")->Position());
        Run(0.3);
        const engine::Object& obj = counter->GetObject();
        const float scale = obj.LocalScale().x;
        ASSERT_GT(scale, TaskMemorizeKeyVerseScript::brScale + 0.1f);
        const float tilt = obj.LocalEulerAngles().z;
        tilts.insert(tilt);
        const float angle = std::abs(tilt) * 3.14159265f / 180.0f;
        const engine::Vec2 size = counter->Size();
        const float lowest =
            obj.Position().y - (size.y * std::cos(angle) + size.x * std::sin(angle)) * scale / 2.0f;
        EXPECT_GE(lowest - verse->GetObject().Position().y, 0.9f * p)
            << "tilted " << tilt << " scale " << scale;

        const IPelText* caption = counter->BestResultHolder()->GetComponentInChildren<IPelText>();
        ASSERT_NE(caption, nullptr);
        const engine::Vec2 box = caption->TextContainerSize();
        EXPECT_GE((size.x - box.x) / 2.0f * scale, 1.4f * p) << "beside the caption";
        const float low = counter->BestResultHolder()->LocalPosition().y - box.y / 2.0f;
        EXPECT_GE((low + size.y / 2.0f) * scale, 0.7f * p) << "under the caption";
        Leave(screen);
    }
    EXPECT_GT(tilts.size(), 1u) << "the counter leans in more than one way";
}

// The counter hangs under the title at rest and while it grows to count a gain, its caption
// reads on its plate, and the verse's found letters stand out from the card under them.
TEST_F(MarkAndMemorizeTest, TheCounterStaysUnderTheTitleAndTheVerseTilesStandOutFromTheirCard)
{
    OpenWordTask(8);
    HideEveryLetter(task);
    TaskMemorizeKeyVerseScript& screen = Start<TaskMemorizeKeyVerseScript>();
    BestResult* counter = screen.CounterWidget();
    ASSERT_NE(counter, nullptr);
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const float titleBottom = header->Position().y - TaskUtils::AreaSize(*header).y / 2.0f;
    const auto top = [counter]
    {
        const engine::Object& obj = counter->GetObject();
        return obj.Position().y + counter->Size().y * obj.LocalScale().y / 2.0f;
    };
    // The verse card hangs from its top edge; the counter keeps a padding clear of it.
    const TextByLetters* verse = screen.Board();
    ASSERT_NE(verse, nullptr);
    const float cardTop = verse->GetObject().Position().y;
    const auto clearOfCard = [counter, cardTop]
    {
        const engine::Object& obj = counter->GetObject();
        return obj.Position().y - counter->Size().y * obj.LocalScale().y / 2.0f - cardTop;
    };
    const float p = PelluviaController::padding;
    EXPECT_LE(top(), titleBottom + 0.5f) << "at rest";
    EXPECT_GE(clearOfCard(), 0.9f * p) << "at rest";
    const IPelText* caption = counter->BestResultHolder()->GetComponentInChildren<IPelText>();
    ASSERT_NE(caption, nullptr);
    const engine::Color plate = counter->GetObject().GetComponent<PelSprite>()->Color();
    EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(caption->Color(), plate), plate), 4.5f);
    Tap(screen.KeyFor(u"G")->Position());
    Run(0.3);
    ASSERT_GT(counter->GetObject().LocalScale().x, TaskMemorizeKeyVerseScript::brScale + 0.1f);
    EXPECT_LE(top(), titleBottom + 0.5f) << "grown to count";
    EXPECT_GE(clearOfCard(), 0.9f * p) << "grown to count";
    Run(TaskMemorizeKeyVerseScript::showSeconds);
    EXPECT_LE(top(), titleBottom + 0.5f) << "back at rest";
    EXPECT_GE(clearOfCard(), 0.9f * p) << "back at rest";

    const TextByLetters* board = screen.Board();
    ASSERT_NE(board, nullptr);
    const PelSprite* card = board->bkgrdSpr.Get();
    ASSERT_NE(card, nullptr);
    const engine::Color under = ColorUtils::Over(card->Color(), ColorUtils::white);
    int tiles = 0;
    for (const auto& handle : board->verseLettersObjs)
    {
        const engine::Object* cell = handle.Get();
        const PelSprite* sprite = cell ? cell->GetComponent<PelSprite>() : nullptr;
        if (!sprite || sprite->Color().a < 0.5f) continue;
        ++tiles;
        EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(sprite->Color(), under), under), 3.0f);
    }
    EXPECT_GT(tiles, 0);
    Leave(screen);
}

TEST(ArrowPathTest, TheSnakeRunsDownTheFirstColumnAndUpTheSecond)
{
    // 7 letters on 3 columns of 3 rows: cells 0, 3, 6 down, 7, 4, 1 up, then 2.
    EXPECT_EQ(TaskMemorizeKeyVerseArrowScript::SnakePath(7, 3, 3),
              (std::vector<int>{0, 3, 6, 7, 4, 1, 2, -1, -1}));
    // Right to left the first column is the rightmost: 2, 5, 8 down, 7, 4, 1 up, then 0; one
    // row runs from its right end.
    EXPECT_EQ(TaskMemorizeKeyVerseArrowScript::SnakePath(7, 3, 3, true),
              (std::vector<int>{2, 5, 8, 7, 4, 1, 0, -1, -1}));
    EXPECT_EQ(TaskMemorizeKeyVerseArrowScript::SnakePath(4, 4, 1, true), (std::vector<int>{3, 2, 1, 0}));
}

// Task 9: "Jesus loves me." along the snake.
// The magnifier follows a stroke over the verse letters of the next word, 10 units in front of
// the traced one, which grows 1.3 times; the one before goes back, and the release hides it.
TEST_F(MarkAndMemorizeTest, TheMagnifierFollowsTheStrokeOverTheVerseLetters)
{
    OpenWordTask(9);
    TaskMemorizeKeyVerseArrowScript& screen = Start<TaskMemorizeKeyVerseArrowScript>();
    const std::vector<int> cells = screen.WordCells(0);
    ASSERT_GE(cells.size(), 2u);
    const auto verseLetter = [&](std::size_t k) { return screen.VerseLetter(0, k); };
    const engine::Vec3 rest = verseLetter(0)->LocalScale();
    Press(screen.LetterGrid().CellPosition(cells[0]));
    ASSERT_NE(screen.Magnifier(), nullptr);
    EXPECT_TRUE(screen.Magnifier()->ActiveSelf());
    EXPECT_NEAR(screen.Magnifier()->Position().x, verseLetter(0)->Position().x, 0.01f);
    EXPECT_NEAR(screen.Magnifier()->Position().z, verseLetter(0)->Position().z - 10.0f, 0.01f);
    EXPECT_NEAR(verseLetter(0)->LocalScale().x, rest.x * TaskMemorizeKeyVerseArrowScript::magnifyScale,
                1e-4f);
    DragTo(screen.LetterGrid().CellPosition(cells[0]), screen.LetterGrid().CellPosition(cells[1]), 10.0f);
    EXPECT_NEAR(screen.Magnifier()->Position().x, verseLetter(1)->Position().x, 0.01f);
    EXPECT_NEAR(verseLetter(0)->LocalScale().x, rest.x, 1e-4f) << "the letter before goes back";
    EXPECT_NEAR(verseLetter(1)->LocalScale().x, rest.x * TaskMemorizeKeyVerseArrowScript::magnifyScale,
                1e-4f);
    Release();
    EXPECT_FALSE(screen.Magnifier()->ActiveSelf());
    EXPECT_NEAR(verseLetter(1)->LocalScale().x, rest.x, 1e-4f);
}

// An Arabic verse arrives shaped ("God is love."), the grid spells it in base letters: a stroke
// along a word's arrow finds it.
TEST_F(MarkAndMemorizeTest, AnArabicVerseIsFoundByDirectionsInItsBaseLetters)
{
    OpenWordTask(9);
    dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse =
        TextUtils::PreprocessText(u"\u0627\u0644\u0644\u0647 \u0645\u062D\u0628\u0629.", "ar");
    TaskMemorizeKeyVerseArrowScript& screen = Start<TaskMemorizeKeyVerseArrowScript>();
    ASSERT_EQ(screen.VerseWords().size(), 2u);
    std::vector<engine::Vec3> points;
    for (int cell : screen.WordCells(0))
        points.push_back(screen.LetterGrid().CellPosition(cell));
    Stroke(points);
    Run(5 * TaskMemorizeKeyVerseArrowScript::letterSeconds + 0.2);
    EXPECT_TRUE(screen.WordFound(0));
    EXPECT_EQ(screen.NextWord(), 1);
}

TEST_F(MarkAndMemorizeTest, AStrokeIsJudgedOnReleaseAndItsWordsLettersFlowIntoTheVerse)
{
    OpenWordTask(9);
    TaskMemorizeKeyVerseArrowScript& screen = Start<TaskMemorizeKeyVerseArrowScript>();
    ASSERT_EQ(screen.VerseWords().size(), 3u);
    const auto path = [&](int word)
    {
        std::vector<engine::Vec3> points;
        for (int cell : screen.WordCells(word))
            points.push_back(screen.LetterGrid().CellPosition(cell));
        return points;
    };
    Stroke(path(1));
    Run(0.5);
    EXPECT_EQ(screen.NextWord(), 0) << "words are found in order";
    ASSERT_NE(screen.Trail(), nullptr) << "a wrong stroke shows the star trail";
    // A one-cell stroke is judged too.
    const std::vector<engine::Vec3> first = path(0);
    Stroke({first.front()});
    Run(0.5);
    EXPECT_EQ(screen.NextWord(), 0);
    // The first word traced and the finger dragged on over the next word's letters: on release
    // the leading cells spell the word and the rest is let go.
    std::vector<engine::Vec3> over = first;
    const auto next = path(1);
    over.insert(over.end(), next.begin(), next.begin() + 2);
    Stroke(over);
    EXPECT_TRUE(screen.LetterGrid().Selection().empty());
    EXPECT_FALSE(screen.WordFound(0)) << "the letters are still on their way";
    EXPECT_LT(screen.AdditionalPoints(), 5);
    Run(5 * TaskMemorizeKeyVerseArrowScript::letterSeconds + 0.2);
    EXPECT_TRUE(screen.WordFound(0));
    EXPECT_EQ(screen.NextWord(), 1);
    EXPECT_EQ(screen.AdditionalPoints(), 5) << "a diamond per letter";
    // Leaving while a word's letters still move sets them all at once.
    Stroke(path(1));
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskMemorizeKeyVerseResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->additionalPoints, 10);
}

// Going back over the stroke takes off every cell passed; a jump along a row takes the cells
// between.
// Task 9 by directions, task 10 in the letter grid.
TEST_F(MarkAndMemorizeTest, TheStrokeRunsStraightAndGoingBackCutsIt)
{
    const auto check = [this]<class S>(int taskId)
    {
        SCOPED_TRACE(taskId);
        OpenWordTask(taskId);
        S& screen = Start<S>();
        const FindWordsLetterGrid& grid = screen.LetterGrid();
        ASSERT_GE(grid.Cols(), 3);
        Press(grid.CellPosition(0));
        PointAt(grid.CellPosition(2));
        driver.Step(frame);
        EXPECT_EQ(grid.Selection(), (std::vector<int>{0, 1, 2})) << "the jump fills in";
        // Back on the first cell, off the point pressed.
        PointAt(grid.CellPosition(0) + engine::Vec3{grid.CellSize() / 4.0f, 0.0f, 0.0f});
        driver.Step(frame);
        EXPECT_EQ(grid.Selection(), std::vector<int>{0}) << "back over two cells takes both off";
        Release();
        Leave(screen);
    };
    check.operator()<TaskMemorizeKeyVerseArrowScript>(9);
    check.operator()<TaskMemorizeKeyVersePhraseScript>(10);
}

// The board fills the work area, which stands just in front of the others. Built, the screens wait; run, the
// hidden letters fly from the verse to the play area and the child's input is taken from then on, the current
// cell lit. Task 8 on the keyboard, 9 by directions, 10 in the letter grid.
TEST_F(MarkAndMemorizeTest, TheBoardFillsTheWorkAreaAndItsHiddenLettersFlyToThePlayAreaWhenTheTaskRuns)
{
    const auto check = [this]<class S>(int taskId, bool currentCellLit)
    {
        SCOPED_TRACE(taskId);
        OpenWordTask(taskId);
        engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
        S& screen = obj.AddComponent<S>();
        Run(1.0);
        TextByLetters* board = screen.Board();
        ASSERT_NE(board, nullptr);
        // The area less the board's margin on every side.
        const float p = PelluviaController::padding;
        const engine::Vec2 margins{TaskMemorizeBaseScript::boardMarginX * 2.0f * p,
                                   TaskMemorizeBaseScript::boardMarginY * 2.0f * p};
        EXPECT_EQ(board->areaSize, TaskUtils::AreaSize(*screen.Work()) - margins);
        EXPECT_FLOAT_EQ(screen.Work()->LocalPosition().z, -1.0f) << "the board just in front of the areas";
        EXPECT_TRUE(board->isAnimationRun) << "built, not yet run";
        if constexpr (requires { screen.LetterGrid(); })
        {
            Press(screen.LetterGrid().CellPosition(0));
            EXPECT_TRUE(screen.LetterGrid().Selection().empty()) << "no trace before the fly-in";
            Release();
        }
        screen.RunTaskSafe();
        std::vector<engine::Vec3> starts;
        for (int step = 0; step < 10 && starts.empty(); ++step)
        {
            driver.Step(frame);
            if (const engine::Object* flying = board->GetObject().Find("LettersAnimated"))
                for (const std::unique_ptr<engine::Object>& letter : flying->Children())
                    starts.push_back(letter->Position());
        }
        ASSERT_FALSE(starts.empty()) << "the hidden letters fly";
        EXPECT_FALSE(board->isAnimationRun);
        EXPECT_TRUE(board->LettersFlying());
        Run(1.0);
        const engine::Object* flying = board->GetObject().Find("LettersAnimated");
        ASSERT_NE(flying, nullptr);
        EXPECT_TRUE(flying->Children().empty()) << "and are gone once they reached the play area";
        EXPECT_FALSE(board->LettersFlying());
        if (currentCellLit)
        {
            const engine::Object* first = board->verseLettersObjs.front().Get();
            EXPECT_EQ(WordTiles::Color(*first), ColorUtils::Theme(PelluviaColors::White));
        }
        Leave(screen);
    };
    check.operator()<TaskMemorizeKeyVerseScript>(8, false);
    check.operator()<TaskMemorizeKeyVerseArrowScript>(9, true);
    check.operator()<TaskMemorizeKeyVersePhraseScript>(10, true);
}

// Without colours of the work area a found letter stands on its word's palette colour lit up, in
// black or, where it reads better, white, and the punctuation beside a word shows once the word is found: the
// opening quote and the comma with the first word (of one letter), the closing marks only with the last.
TEST_F(MarkAndMemorizeTest, AFoundWordShowsInItsColourWithThePunctuationAfterIt)
{
    OpenWordTask(10);
    dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse = u"\"I, Lord!\"";
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    ASSERT_EQ(screen.VerseWords().size(), 2u);
    const auto cell = [&](int index)
    { return screen.Board()->verseLettersObjs[static_cast<std::size_t>(index)].Get(); };
    const auto record = [&](int index) { return cell(index)->GetComponent<MKVLetterScript>(); };
    const int quote = 0;
    const int comma = 2;
    const int bang = 8;
    const int closing = 9;
    for (int mark : {quote, comma, bang, closing})
        ASSERT_TRUE(record(mark)->isPunctuation) << mark;
    for (int word = 0; word < 2; ++word)
    {
        std::vector<engine::Vec3> points;
        for (int tile : screen.PlacedCells(word))
            points.push_back(screen.LetterGrid().CellPosition(tile));
        ASSERT_FALSE(points.empty());
        Stroke(points);
        Run(TaskMemorizeKeyVersePhraseScript::flySeconds + 0.3);
        ASSERT_TRUE(screen.WordFound(word));
        EXPECT_TRUE(record(quote)->isSelected);
        EXPECT_TRUE(record(comma)->isSelected);
        EXPECT_EQ(record(bang)->isSelected, word == 1);
        EXPECT_EQ(record(closing)->isSelected, word == 1);
    }
    const engine::Object* first = cell(1);
    const engine::Color word = ItemAnim::GetColorPalette8(record(1)->idMark % 7);
    const engine::Color lit{std::min(1.0f, word.r * 2.0f), std::min(1.0f, word.g * 2.0f),
                            std::min(1.0f, word.b * 2.0f), 0.9f};
    EXPECT_EQ(WordTiles::Color(*first), lit);
    const IPelText* letter = first->GetComponentInChildren<IPelText>(true);
    ASSERT_NE(letter, nullptr);
    EXPECT_TRUE(letter->Visible());
    EXPECT_EQ(letter->Color(), ColorUtils::Theme(PelluviaColors::White))
        << "on the first word's dark red white reads better than black";
    EXPECT_TRUE(cell(comma)->GetComponentInChildren<IPelText>(true)->Visible());
    EXPECT_TRUE(IsDone(screen));
}

// On a landscape window the content's grid area ends far above the navigation bar: the grid
// takes the room down to the bar, and the "+1" of every letter found fades out under the title
// (rising 0.6 screen heights from the tiles it crossed the title and the score bar).
// With the new navigation the letter grid stands down to the bar; the older navigation's done
// panel stands higher, and the grid keeps the lesson's own area above it.
TEST_F(MarkAndMemorizeTest, TheKeyPhraseGridReachesTheBarUnderTheNewNavigationAndItsDiamondsStayUnderTheTitle)
{
    const float barTop = -PelluviaController::ScreenHeight / 2.0f + PelluviaController::NaviBarHeight() +
                         PelluviaController::padding;
    for (const bool newNavi : {false, true})
    {
        SCOPED_TRACE(newNavi ? "new navigation" : "old navigation");
        PelluviaController::IsNewNavi = newNavi;
        OpenWordTask(11);
        TaskMemorizeKeyVersePhraseScript& old = Start<TaskMemorizeKeyVersePhraseScript>();
        const FindWordsLetterGrid& cells = old.LetterGrid();
        ASSERT_GT(cells.Rows(), 0);
        const float bottom = cells.CellPosition(cells.Rows() * cells.Cols() - 1).y - cells.CellSize() / 2.0f;
        EXPECT_GE(bottom, barTop - 1.0f);
        EXPECT_EQ(bottom - barTop < cells.CellSize() / 2.0f, newNavi) << "down to the bar";
        driver.world.Destroy(old.GetObject());
        driver.Step(frame);
    }
    PelluviaController::IsNewNavi = true;
    OpenWordTask(11);
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    ASSERT_GT(grid.Rows(), 0);

    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const float titleBottom = header->Position().y - TaskUtils::AreaSize(*header).y / 2.0f;
    std::vector<engine::Vec3> points;
    for (int tile : screen.PlacedCells(0))
        points.push_back(grid.CellPosition(tile));
    ASSERT_FALSE(points.empty());
    Stroke(points);
    engine::Object* parent = screen.GetObject().Parent();
    ASSERT_NE(parent, nullptr);
    // Every flight lasts 2.5 s; the highest top any of them reached.
    std::optional<float> highest;
    for (int step = 0; step < 200; ++step)
    {
        for (const auto& child : parent->Children())
            if (child->Name() == "oScoreFly")
                highest = std::max(highest.value_or(child->Position().y),
                                   child->Position().y + 2.5f * PelluviaController::padding);
        driver.Step(frame);
    }
    ASSERT_TRUE(highest) << "the letters found fly their diamonds";
    EXPECT_LE(*highest, titleBottom + 0.5f);
}

// The gems' verse card is as high as its rows and a margin, in the middle of its area, not a
// tall card whose lower part stands empty. In a wide window its area gives the room it no longer
// needs to the letter grid's area below it, whose few rows are bound by their height: the card
// keeps its top, and the grid's area reaches up to where the board's now ends.
TEST_F(MarkAndMemorizeTest, TheGemsCardHugsItsRowsInTheMiddleOfItsAreaAndAWideWindowsGridTakesTheRoom)
{
    for (const bool tall : {true, false})
    {
        SCOPED_TRACE(tall ? "tall" : "wide");
        PelluviaController::ScreenWidth = tall ? 720.0f : 1280.0f;
        PelluviaController::ScreenHeight = tall ? 1280.0f : 720.0f;
        PelluviaController::padding = PelluviaController::ScreenHeight * 0.5f * 0.025f;
        const float p = PelluviaController::padding;
        OpenWordTask(10);
        // A verse of one row on the wide window.
        dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse = u"Love one another.";
        TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
        const TextByLetters* verse = screen.Board();
        ASSERT_NE(verse, nullptr);
        ASSERT_FALSE(verse->verseLettersObjs.empty());
        const PelSprite* card = verse->bkgrdSpr.Get();
        ASSERT_NE(card, nullptr);
        float top = -1e9f;
        float low = 1e9f;
        for (const auto& handle : verse->verseLettersObjs)
        {
            const engine::Object* cell = handle.Get();
            if (!cell) continue;
            const float half = 0.5f * verse->letterHeight;
            top = std::max(top, cell->Position().y + half);
            low = std::min(low, cell->Position().y - half);
        }
        const float cardTop = card->GetObject().Position().y;
        const float cardLow = cardTop - card->Size().y * card->GetObject().LossyScale().y;
        EXPECT_GE(cardTop - top, p) << "above the first row";
        EXPECT_GE(low - cardLow, p) << "below the last row";
        EXPECT_LE((cardTop - top) + (low - cardLow), 5.0f * p) << "no empty band in the card";
        const engine::Object* area = card->GetObject().Parent();
        ASSERT_NE(area, nullptr);
        EXPECT_NEAR((cardTop + cardLow) / 2.0f, area->Position().y, 1.0f) << "in the middle of its area";
        const engine::Object* play = screen.Work2();
        ASSERT_NE(play, nullptr);
        const float areaLow = area->Position().y - TaskUtils::AreaSize(*area).y / 2.0f;
        const float playTop = play->Position().y + TaskUtils::AreaSize(*play).y / 2.0f;
        EXPECT_NEAR(playTop, areaLow, 1.0f) << "the grid's area reaches up to the board's";
        Leave(screen);
    }
}

// On a tall window and a wide one the key phrase's grid has a few tiles a row, its outer tiles
// stand two paddings and a twentieth of the window's width or more off its sides, and its lowest
// tiles two paddings or more above the bar.
TEST_F(MarkAndMemorizeTest, TheKeyPhraseGridKeepsClearOfTheWindowSidesAndTheBar)
{
    for (const bool tall : {true, false})
    {
        SCOPED_TRACE(tall ? "tall" : "wide");
        PelluviaController::ScreenWidth = tall ? 720.0f : 1280.0f;
        PelluviaController::ScreenHeight = tall ? 1280.0f : 720.0f;
        PelluviaController::padding = PelluviaController::ScreenHeight * 0.5f * 0.025f;
        OpenWordTask(11);
        TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
        const FindWordsLetterGrid& grid = screen.LetterGrid();
        ASSERT_GT(grid.Cols(), 0);
        const float half = grid.CellSize() / 2.0f;
        const float left = grid.CellPosition(0).x - half;
        const float right = grid.CellPosition(grid.Cols() - 1).x + half;
        const float margin = 2.0f * PelluviaController::padding - 0.5f;
        const float side = std::max(margin, 0.05f * PelluviaController::ScreenWidth - 0.5f);
        EXPECT_GE(left, -PelluviaController::ScreenWidth / 2.0f + side);
        EXPECT_LE(right, PelluviaController::ScreenWidth / 2.0f - side);
        const float low = grid.CellPosition(grid.Cols() * grid.Rows() - 1).y - half;
        EXPECT_GE(low, PelluviaController::NaviBarTopYPos() + margin) << "clear of the bar";
        EXPECT_LE(grid.Cols(), tall ? 6 : 10) << "a few tiles a row";
        Leave(screen);
    }
}

// The "+1" of each letter found rises from the letter's tile in the play area and fades out
// inside it: it never crosses the verse board above, whose next word the child reads, nor the
// title (in the gems and key-phrase grids and the arrows' grid alike).
TEST_F(MarkAndMemorizeTest, AFoundWordsDiamondsRiseAndFadeInsideThePlayAreaOffTheVerseBoard)
{
    struct Case
    {
        int taskId;
        bool arrows;
    };
    for (const Case c : {Case{10, false}, Case{11, false}, Case{9, true}})
    {
        SCOPED_TRACE(c.taskId);
        OpenWordTask(c.taskId);
        TaskMemorizeBaseScript* screen = nullptr;
        std::vector<engine::Vec3> points;
        if (c.arrows)
        {
            auto& arrows = Start<TaskMemorizeKeyVerseArrowScript>();
            for (int cell : arrows.WordCells(0))
                points.push_back(arrows.LetterGrid().CellPosition(cell));
            screen = &arrows;
        }
        else
        {
            auto& grid = Start<TaskMemorizeKeyVersePhraseScript>();
            for (int cell : grid.PlacedCells(0))
                points.push_back(grid.LetterGrid().CellPosition(cell));
            screen = &grid;
        }
        ASSERT_FALSE(points.empty());
        const engine::Object* board = screen->Work();
        const engine::Object* play = screen->Work2();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(play, nullptr);
        const float boardBottom = board->Position().y - TaskUtils::AreaSize(*board).y / 2.0f;
        const float playTop = play->Position().y + TaskUtils::AreaSize(*play).y / 2.0f;
        ASSERT_LE(playTop, boardBottom + 0.5f) << "the play area lies under the board";
        Stroke(points);
        engine::Object* parent = screen->GetObject().Parent();
        ASSERT_NE(parent, nullptr);
        // Every flight lasts 2.5 s.
        const std::vector<Fly> flies = WatchFlies(*parent, 200);
        ASSERT_FALSE(flies.empty()) << "the letters found fly their diamonds";
        for (const Fly& fly : flies)
            EXPECT_LE(fly.Top(), playTop + 0.5f);
        driver.world.Destroy(screen->GetObject());
        driver.Step(frame);
    }
}

// The "+1" of each letter found never lies over a letter of the grid, where the child looks for
// the next word: it stands in the seam over its tile, or over the top row under the verse board,
// on a wide window and a tall one, for words in any row.
TEST_F(MarkAndMemorizeTest, AFoundLettersDiamondNeverCoversALetterOfTheGrid)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        PelluviaController::padding = PelluviaController::ScreenHeight * 0.5f * 0.025f;
        OpenWordTask(11);
        TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
        const FindWordsLetterGrid& grid = screen.LetterGrid();
        ASSERT_GT(grid.Rows(), 1);
        engine::Object* parent = screen.GetObject().Parent();
        ASSERT_NE(parent, nullptr);
        std::vector<Fly> flies;
        for (int word = 0; word < TaskMemorizeKeyVersePhraseScript::wordsAtOnce; ++word)
        {
            std::vector<engine::Vec3> points;
            for (int tile : screen.PlacedCells(word))
                points.push_back(grid.CellPosition(tile));
            ASSERT_FALSE(points.empty()) << word;
            Stroke(points);
            const std::vector<Fly> seen = WatchFlies(*parent, 160);
            flies.insert(flies.end(), seen.begin(), seen.end());
            ASSERT_TRUE(screen.WordFound(word)) << word;
        }
        ASSERT_FALSE(flies.empty()) << "the letters found fly their diamonds";
        const float side = 0.9f * grid.CellSize();
        for (const Fly& fly : flies)
        {
            // "+1" and its diamond stand about one and a half heights wide, the diamond right.
            const float left = fly.x - 0.5f * fly.height;
            const float right = fly.x + fly.height;
            for (int cell = 0; cell < grid.Rows() * grid.Cols(); ++cell)
            {
                const engine::Vec3 tile = grid.CellPosition(cell);
                if (right < tile.x - side / 2.0f || left > tile.x + side / 2.0f) continue;
                EXPECT_GE(std::abs(fly.y - tile.y), fly.height / 2.0f + grid.CellSize() / 4.0f - 0.5f)
                    << "a +1 at y " << fly.y << " over the letter of tile " << cell;
            }
        }
        Leave(screen);
    }
}

// The enlarged letter over the finger stands in an orange rim, so that it reads as the finger's
// bubble rather than one more white tile come loose over the grid, and none is left over the grid
// once no finger or hand presses a tile.
TEST_F(MarkAndMemorizeTest, TheKeyPhrasesLetterBubbleStandsInARimOfItsOwn)
{
    OpenWordTask(11);
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    ASSERT_GT(grid.Rows(), 1);
    Press(grid.CellPosition(grid.Cols()));
    ASSERT_TRUE(LetterZoom::IsActive());
    const engine::Object* bubble = screen.GetObject().FindChild("LetterZoom");
    ASSERT_NE(bubble, nullptr);
    const engine::Object* rim = bubble->FindChild("rim");
    ASSERT_NE(rim, nullptr) << "no rim round the bubble";
    const auto* ring = rim->GetComponent<PelSprite>();
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->Size().x, LetterZoom::size().x);
    EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the bubble's face";
    EXPECT_GE(ColorUtils::ToHsv(ring->Color()).y, 0.5f) << "a colour, not a white that reads as a tile";
    Release();
    EXPECT_FALSE(LetterZoom::IsActive());
    // A hand's demonstration cut short while it presses a tile leaves no bubble over the grid.
    Press(grid.CellPosition(grid.Cols()));
    ASSERT_TRUE(LetterZoom::IsActive());
    screen.OnInterruptHelper();
    driver.Step(frame);
    EXPECT_FALSE(LetterZoom::IsActive()) << "a bubble left over the grid";
    Release();
    Leave(screen);
}

TEST(PhrasePlacementTest, AWordIsWrittenAsARunFromALinesFirstTileWithAtMostOneTurnOrForcedAfterAClear)
{
    std::mt19937 random(7);
    const int cols = 5;
    const int rows = 4;
    for (int length = 1; length <= 8; ++length)
    {
        SCOPED_TRACE(length);
        std::vector<bool> free(static_cast<std::size_t>(cols * rows), true);
        bool isRowCheck = length % 2 == 0;
        const std::vector<int> cells =
            TaskMemorizeKeyVersePhraseScript::FindPlacement(length, cols, rows, free, isRowCheck, random);
        ASSERT_EQ(static_cast<int>(cells.size()), length);
        const int first = cells.front();
        EXPECT_TRUE(first / cols == 0 || first % cols == 0) << "the first tile of a row or column";
        int turns = 0;
        for (std::size_t k = 1; k < cells.size(); ++k)
        {
            const int step = cells[k] - cells[k - 1];
            EXPECT_TRUE(step == 1 || step == -1 || step == cols || step == -cols);
            if (k >= 2 && step != cells[k - 1] - cells[k - 2]) ++turns;
        }
        EXPECT_LE(turns, 1);
        EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size());
    }
    // A full grid has no room, and the next word tries the other direction first; the forced
    // placement snakes from the top left over every cell.
    std::vector<bool> full(static_cast<std::size_t>(cols * rows), false);
    bool isRowCheck = true;
    EXPECT_TRUE(
        TaskMemorizeKeyVersePhraseScript::FindPlacement(3, cols, rows, full, isRowCheck, random).empty());
    EXPECT_FALSE(isRowCheck);
    EXPECT_EQ(TaskMemorizeKeyVersePhraseScript::ForcedPlacement(7, cols, rows),
              (std::vector<int>{0, 1, 2, 3, 4, 9, 8}));
}

// A right-to-left word is placed as a left-to-right one on the grid mirrored left to right: a
// run along a row starts at its rightmost tile and runs leftwards.
TEST(PhrasePlacementTest, ARightToLeftWordRunsFromTheRightOfItsRow)
{
    const int cols = 5;
    const int rows = 4;
    const auto mirrored = [](std::vector<int> cells)
    {
        for (int& cell : cells)
            cell = cell - cell % cols + cols - 1 - cell % cols;
        return cells;
    };
    for (int length = 2; length <= 7; ++length)
    {
        SCOPED_TRACE(length);
        // One tile of the top row's right end taken, which the mirrored grid has at its left.
        std::vector<bool> free(static_cast<std::size_t>(cols * rows), true);
        std::vector<bool> freeMirrored = free;
        free[cols - 1] = false;
        freeMirrored[0] = false;
        std::mt19937 random(11);
        std::mt19937 sameRandom(11);
        bool isRowCheck = true;
        bool sameRowCheck = true;
        const std::vector<int> leftToRight = TaskMemorizeKeyVersePhraseScript::FindPlacement(
            length, cols, rows, freeMirrored, sameRowCheck, sameRandom);
        const std::vector<int> rightToLeft = TaskMemorizeKeyVersePhraseScript::FindPlacement(
            length, cols, rows, free, isRowCheck, random, true);
        ASSERT_EQ(rightToLeft.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(rightToLeft, mirrored(leftToRight));
        EXPECT_EQ(isRowCheck, sameRowCheck);
        for (int cell : rightToLeft)
            EXPECT_TRUE(free[static_cast<std::size_t>(cell)]) << cell;
        if (rightToLeft[1] - rightToLeft[0] == -1 || rightToLeft[1] - rightToLeft[0] == 1)
        {
            EXPECT_EQ(rightToLeft[1] - rightToLeft[0], -1) << "along its row leftwards";
            EXPECT_EQ(rightToLeft[0] % cols, cols - 1) << "from the row's rightmost tile";
        }
    }
    EXPECT_EQ(TaskMemorizeKeyVersePhraseScript::ForcedPlacement(7, cols, rows, true),
              (std::vector<int>{4, 3, 2, 1, 0, 5, 6}));
}

TEST(PhrasePlacementTest, TheRoundsTryRowsThenColumnsStraightThenWithATurn)
{
    for (std::uint32_t seed = 1; seed <= 5; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // 6 x 5 with the first tile of every row taken: five letters go down a column from its
        // top tile, and rows come first again for the next word.
        {
            std::vector<bool> free(30, true);
            for (int r = 0; r < 5; ++r)
                free[static_cast<std::size_t>(r * 6)] = false;
            bool isRowCheck = true;
            const std::vector<int> cells =
                TaskMemorizeKeyVersePhraseScript::FindPlacement(5, 6, 5, free, isRowCheck, random);
            ASSERT_EQ(cells.size(), 5u);
            const int column = cells.front() % 6;
            EXPECT_GE(column, 1);
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(cells[static_cast<std::size_t>(k)], k * 6 + column);
            EXPECT_TRUE(isRowCheck);
        }
        // 4 x 3, empty, six letters: longer than a row and a column, so down a column to the
        // bottom row and along it, towards higher columns where there is room, else lower.
        {
            std::vector<bool> free(12, true);
            bool isRowCheck = true;
            const std::vector<int> cells =
                TaskMemorizeKeyVersePhraseScript::FindPlacement(6, 4, 3, free, isRowCheck, random);
            ASSERT_EQ(cells.size(), 6u);
            const int column = cells.front() % 4;
            EXPECT_EQ(cells.front(), column) << "from the top tile";
            EXPECT_EQ(cells[2], 8 + column) << "the corner in the bottom row";
            const std::vector<int> right{0, 4, 8, 9, 10, 11};
            const std::vector<int> left{3, 7, 11, 10, 9, 8};
            EXPECT_EQ(cells, column == 0 ? right : left);
        }
    }
}

TEST(PhrasePlacementTest, TheGridGrowsUntilTheLongestWordFitsDownAColumnAndAlongARow)
{
    const struct Case
    {
        int wordLengthMax;
        engine::Vec2 size;
    } cases[] = {
        {3, {5.0f, 5.0f}},  {8, {8.0f, 5.0f}},   {11, {8.0f, 5.0f}},  // 8 + 5 is just room enough
        {12, {9.0f, 6.0f}}, {14, {10.0f, 7.0f}}, {40, {12.0f, 9.0f}}, // no side beyond 12
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskMemorizeKeyVersePhraseScript::GridSize(c.wordLengthMax), c.size) << c.wordLengthMax;
}

// The grid holds few tiles (30, or the longest word's length, or GridSize's count when fewer)
// in the shape that makes them largest: fewer, longer rows in a wide, low box, more rows in a
// tall one; a word too long for 30 tiles with one turn keeps GridSize's tiles.
TEST(PhrasePlacementTest, TheGridHoldsFewTilesInTheShapeThatMakesThemLargest)
{
    const struct Case
    {
        int wordLengthMax;
        engine::Vec2 box;
        engine::Vec2 shape;
    } cases[] = {
        {8, {1155.0f, 215.0f}, {10.0f, 3.0f}}, // 30 of GridSize's 40 tiles, 72 units each
        {6, {1155.0f, 335.0f}, {10.0f, 3.0f}},  {8, {680.0f, 400.0f}, {8.0f, 4.0f}},
        {8, {680.0f, 900.0f}, {5.0f, 6.0f}},    // tall: 136 units instead of 85
        {14, {2000.0f, 300.0f}, {24.0f, 3.0f}}, // 70 tiles, no row beyond twice the side limit
        {3, {1000.0f, 100.0f}, {9.0f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wordLengthMax);
        const engine::Vec2 shape = TaskMemorizeKeyVersePhraseScript::GridShape(c.wordLengthMax, c.box);
        EXPECT_EQ(shape, c.shape) << shape.x << " x " << shape.y;
        const engine::Vec2 size = TaskMemorizeKeyVersePhraseScript::GridSize(c.wordLengthMax);
        EXPECT_GE(
            shape.x * shape.y,
            std::min(size.x * size.y, static_cast<float>(std::max(TaskMemorizeKeyVersePhraseScript::gridTiles,
                                                                  c.wordLengthMax))))
            << "every tile still has a place";
        EXPECT_GE(shape.x + shape.y, std::min(c.wordLengthMax + 2.0f, size.x + size.y));
    }
}

// Task 10: "The Lord is my shepherd." in the letter grid.
TEST_F(MarkAndMemorizeTest, TheGridAlwaysHoldsTheNextWordUntilTheVerseIsFound)
{
    OpenWordTask(10);
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    for (int round = 0; round < 5 && !IsDone(screen); ++round)
    {
        const int next = screen.NextWord();
        const std::vector<int> cells = screen.PlacedCells(next);
        ASSERT_FALSE(cells.empty()) << "word " << next << " is in the grid";
        std::u16string spelled;
        std::vector<engine::Vec3> points;
        for (int cell : cells)
        {
            spelled.push_back(screen.LetterGrid().Letters()[static_cast<std::size_t>(cell)]);
            points.push_back(screen.LetterGrid().CellPosition(cell));
        }
        EXPECT_EQ(spelled, screen.VerseWords()[static_cast<std::size_t>(next)].text);
        Stroke(points);
        // The letters fly into the verse before new words are written.
        Run(TaskMemorizeKeyVersePhraseScript::flySeconds + 0.3);
        EXPECT_TRUE(screen.WordFound(next));
    }
    EXPECT_TRUE(IsDone(screen));
}

// "The Lord is my shepherd.": THE, LORD and IS are written when the task runs, MY once THE is
// in the verse, SHEPHERD only after the next word.
TEST_F(MarkAndMemorizeTest, TheGridTakesThreeWordsWhenTheTaskRunsAndOneMoreForEachWordFound)
{
    OpenWordTask(10);
    engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
    auto& screen = obj.AddComponent<TaskMemorizeKeyVersePhraseScript>();
    Run(1.0);
    ASSERT_EQ(screen.VerseWords().size(), 5u);
    EXPECT_TRUE(screen.PlacedCells(0).empty()) << "nothing is written before the task runs";
    screen.RunTaskSafe();
    Run(0.5);
    const auto written = [&]
    {
        std::vector<bool> placed;
        for (int w = 0; w < 5; ++w)
            placed.push_back(!screen.PlacedCells(w).empty());
        return placed;
    };
    EXPECT_EQ(written(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(screen.IdxFillWord(), 3);
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const std::vector<int> the = screen.PlacedCells(0);
    Press(grid.CellPosition(the.front()));
    for (std::size_t k = 1; k < the.size(); ++k)
        DragTo(grid.CellPosition(the[k - 1]), grid.CellPosition(the[k]), 10.0f);
    // A tile still grown when its copy leaves goes back to its size after a moment.
    engine::Object* grown = grid.Tile(the.front());
    grown->SetLocalScale(engine::Vec3(TaskMemorizeKeyVersePhraseScript::fingerScale));
    Release();
    ASSERT_TRUE(screen.IsMovingLetters());
    Run(TaskMemorizeKeyVersePhraseScript::scaleBackDelay - 0.1);
    EXPECT_NEAR(grown->LocalScale().x, TaskMemorizeKeyVersePhraseScript::fingerScale, 1e-3f);
    Run(0.2);
    EXPECT_NEAR(grown->LocalScale().x, 1.0f, 1e-3f);
    Run(TaskMemorizeKeyVersePhraseScript::flySeconds);
    ASSERT_TRUE(screen.WordFound(0));
    const engine::Object* lord =
        screen.Board()
            ->verseLettersObjs[static_cast<std::size_t>(screen.VerseWords()[1].cells.front())]
            .Get();
    EXPECT_EQ(WordTiles::Color(*lord), ColorUtils::Theme(PelluviaColors::White))
        << "the next word stands out";
    EXPECT_EQ(written(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(screen.IdxFillWord(), 4);
}

// A trace over the tiles of a later word that spell the current one takes the current word; the
// later word, its tiles given new letters, is written anew once it is the current word.
TEST_F(MarkAndMemorizeTest, ACurrentWordWhoseTilesATraceTookIsWrittenAnew)
{
    OpenWordTask(10);
    dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse = u"Go go go";
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    ASSERT_EQ(screen.VerseWords().size(), 3u);
    const std::vector<int> second = screen.PlacedCells(1);
    ASSERT_EQ(second.size(), 2u);
    std::vector<engine::Vec3> points;
    for (int tile : second)
        points.push_back(screen.LetterGrid().CellPosition(tile));
    Stroke(points);
    Run(TaskMemorizeKeyVersePhraseScript::flySeconds + 0.3);
    ASSERT_TRUE(screen.WordFound(0));
    ASSERT_EQ(screen.CurrentWord(), 1);
    const std::vector<int> rewritten = screen.PlacedCells(1);
    ASSERT_EQ(rewritten.size(), 2u) << "the current word is in the grid again";
    std::u16string spelled;
    for (int tile : rewritten)
        spelled.push_back(screen.LetterGrid().Letters()[static_cast<std::size_t>(tile)]);
    EXPECT_EQ(spelled, u"GO");
    EXPECT_EQ(screen.IdxFillWord(), 3) << "a rewrite is no word in order";
}

TEST_F(MarkAndMemorizeTest, ALetterGridTraceIsJudgedWhenTheFingerLifts)
{
    OpenWordTask(10);
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    const int next = screen.NextWord();
    const std::vector<int> cells = screen.PlacedCells(next);
    ASSERT_FALSE(cells.empty());
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    Press(grid.CellPosition(cells.front()));
    for (std::size_t k = 1; k < cells.size(); ++k)
        DragTo(grid.CellPosition(cells[k - 1]), grid.CellPosition(cells[k]), 10.0f);
    EXPECT_EQ(grid.SelectedText(), screen.VerseWords()[static_cast<std::size_t>(next)].text);
    EXPECT_FALSE(screen.WordFound(next)) << "the finger still rests on the last letter";
    std::vector<engine::Vec3> tiles;
    for (int cell : cells)
        tiles.push_back(grid.CellPosition(cell));
    Release();
    EXPECT_TRUE(screen.IsMovingLetters());
    EXPECT_FALSE(screen.WordFound(next)) << "the letters are on their way";
    const auto copies = [&]
    {
        std::vector<const engine::Object*> found;
        for (const std::unique_ptr<engine::Object>& child : screen.GetObject().Children())
            if (child->Name() == "flyLetter") found.push_back(child.get());
        return found;
    };
    ASSERT_EQ(copies().size(), cells.size()) << "a copy of each tile";
    for (std::size_t k = 0; k < cells.size(); ++k)
        EXPECT_LT(copies()[k]->Position().z, tiles[k].z - 300.0f) << "in front of the grid";
    // A "+1" rises from every tile of the word at once.
    EXPECT_EQ(screen.TaskAdditionalScore(), static_cast<int>(cells.size()));
    std::vector<const engine::Object*> flights;
    for (const std::unique_ptr<engine::Object>& child : screen.GetObject().Parent()->Children())
        if (child->Name() == "oScoreFly") flights.push_back(child.get());
    ASSERT_EQ(flights.size(), cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        const IPelText* text = flights[k]->FindDeep("Text")->GetComponent<IPelText>();
        EXPECT_EQ(text->Text(), u"+1");
        EXPECT_NEAR(flights[k]->Position().x, tiles[k].x, 1.0f);
    }
    // Each copy lands on its letter's cell in the verse, and the letters stand there.
    const engine::Object* lastCopy = copies().back();
    const engine::Object* lastCell =
        screen.Board()
            ->verseLettersObjs[static_cast<std::size_t>(
                screen.VerseWords()[static_cast<std::size_t>(next)].cells.back())]
            .Get();
    Run(TaskMemorizeKeyVersePhraseScript::flySeconds / 2.0);
    EXPECT_LT(std::abs(lastCopy->Position().x - lastCell->Position().x),
              std::abs(tiles.back().x - lastCell->Position().x));
    Run(TaskMemorizeKeyVersePhraseScript::flySeconds / 2.0 + 0.3);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(screen.WordFound(next));
    EXPECT_FALSE(screen.IsMovingLetters());
    EXPECT_EQ(screen.TaskAdditionalScore(), static_cast<int>(cells.size())) << "no more diamonds on landing";
}

namespace
{

// Task 10 in the letter grid, the child's traces over placed words and what they sound.
class LetterGridMemorizeTest : public MarkAndMemorizeTest
{
protected:
    TaskMemorizeKeyVersePhraseScript& Open()
    {
        OpenWordTask(10);
        TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
        listener = &driver.world.CreateObject("listener");
        ClickSounds::playRequested.Subscribe(*listener,
                                             [this](ClickSound sound) { sounds.push_back(sound); });
        return screen;
    }
    std::vector<engine::Vec3> Points(const TaskMemorizeKeyVersePhraseScript& screen,
                                     const std::vector<int>& cells)
    {
        std::vector<engine::Vec3> points;
        for (int cell : cells)
            points.push_back(screen.LetterGrid().CellPosition(cell));
        return points;
    }
    void Trace(const TaskMemorizeKeyVersePhraseScript& screen, int word)
    {
        const std::vector<int> cells = screen.PlacedCells(word);
        ASSERT_FALSE(cells.empty()) << "word " << word << " is in the grid";
        Stroke(Points(screen, cells));
    }
    bool Sounded(ClickSound sound) const
    {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    engine::Object* listener = nullptr;
    std::vector<ClickSound> sounds;
};

} // namespace

// "The Lord is my shepherd.": THE, LORD and IS are in the grid at the start.
TEST_F(LetterGridMemorizeTest, AWordStillToFindButNotWantedShakesSilentlyAndAMissBlinksSoundsAndShowsTheWay)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    ASSERT_EQ(screen.CurrentWord(), 0);
    const std::vector<int> is = screen.PlacedCells(2);
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 2));
    Run(TaskMemorizeKeyVersePhraseScript::shakeSeconds / 4.0);
    const engine::Object& tile = *screen.LetterGrid().Tile(is.front());
    EXPECT_GT(glm::length(tile.LocalEulerAngles()), 1.0f) << "the tiles shake";
    EXPECT_FALSE(screen.IsMovingLetters());
    EXPECT_FALSE(screen.IsBlinking());
    EXPECT_TRUE(sounds.empty()) << "no sound for a word of the verse";
    EXPECT_EQ(screen.Trail(), nullptr);
    Run(TaskMemorizeKeyVersePhraseScript::shakeSeconds);
    EXPECT_LT(glm::length(tile.LocalEulerAngles()), 0.01f) << "and come to rest";
    EXPECT_FALSE(screen.WordFound(2));

    // The first two letters of THE spell no word of the verse.
    const std::vector<int> the = screen.PlacedCells(0);
    Stroke(Points(screen, {the[0], the[1]}));
    EXPECT_TRUE(Sounded(ClickSound::Failure));
    EXPECT_TRUE(screen.IsBlinking());
    ASSERT_NE(screen.Trail(), nullptr) << "the stars show where THE lies";
    const engine::Object* first =
        screen.Board()
            ->verseLettersObjs[static_cast<std::size_t>(screen.VerseWords()[0].cells.front())]
            .Get();
    std::set<std::vector<float>> shown;
    for (int frameCount = 0; frameCount < 60 && screen.IsBlinking(); ++frameCount)
    {
        const engine::Color c = WordTiles::Color(*first);
        shown.insert({c.r, c.g, c.b});
        Run(0.02);
    }
    EXPECT_FALSE(screen.IsBlinking()) << "four blinks of 0.2 s";
    EXPECT_GE(shown.size(), 2u) << "the word blinks";
    EXPECT_EQ(WordTiles::Color(*first), ColorUtils::Theme(PelluviaColors::Yellow)) << "and ends yellow";
    EXPECT_FALSE(screen.WordFound(0));
}

// A letter wider than its verse cell, as the Arabic dad is, keeps its ink inside its cell on the
// gems' board, off the card's brown around it.
TEST_F(MarkAndMemorizeTest, AWideLetterKeepsInsideItsVerseCell)
{
    OpenWordTask(10);
    dynamic_cast<TaskMemorizeKeyVerse&>(*task).verse =
        TextUtils::PreprocessText(u"\u0636\u0627\u062F \u0636.", "ar");
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    const TextByLetters* board = screen.Board();
    ASSERT_NE(board, nullptr);
    int letters = 0;
    for (const auto& handle : board->verseLettersObjs)
    {
        const engine::Object* cell = handle.Get();
        ASSERT_NE(cell, nullptr);
        const IPelText* letter = IPelText::FindIn(*cell, "letterText");
        ASSERT_NE(letter, nullptr);
        const auto ink = IPelText::InkSpanAcross(*letter);
        if (!ink || letter->Text() == u".") continue;
        ++letters;
        const float half = cell->GetComponent<PelSprite>()->Size().x / 2.0f;
        EXPECT_GE(ink->first, -half) << "cell " << letters;
        EXPECT_LE(ink->second, half) << "cell " << letters;
    }
    EXPECT_EQ(letters, 4);
    Leave(screen);
}

// Each tile's letter is bold and reads on its tile's colour by itself, at 4.5:1 or more, when the
// grid is built and after a word found gave its tiles new letters and colours.
TEST_F(LetterGridMemorizeTest, EveryTilesLetterIsBoldAndReadsOnItsTileByItself)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const auto check = [&](const char* when)
    {
        SCOPED_TRACE(when);
        std::set<std::vector<float>> colours;
        for (int cell = 0; cell < grid.Rows() * grid.Cols(); ++cell)
        {
            const engine::Object* tile = grid.Tile(cell);
            ASSERT_NE(tile, nullptr);
            const engine::Object* text = tile->FindChild("letterT");
            const IPelText* letter = text ? text->GetComponent<IPelText>() : nullptr;
            ASSERT_NE(letter, nullptr);
            const engine::Color tileColour = WordTiles::Color(*tile);
            colours.insert({tileColour.r, tileColour.g, tileColour.b});
            EXPECT_GE(ColorUtils::ContrastRatio(letter->Color(), tileColour), 4.5f) << "cell " << cell;
            EXPECT_EQ(letter->FontStyle(), engine::FontStyle::Bold) << "cell " << cell;
        }
        EXPECT_GE(colours.size(), 4u) << "tiles of many colours";
    };
    check("built");
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 0));
    Run(TaskMemorizeKeyVersePhraseScript::flySeconds + 0.5);
    ASSERT_TRUE(screen.WordFound(0));
    check("after a word was found");
}

TEST_F(LetterGridMemorizeTest, AWordsTilesShareOneColourAndHideAmongTilesOfEveryColour)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const auto colour = [&](int cell)
    {
        const engine::Color c = WordTiles::Color(*grid.Tile(cell));
        return std::vector<float>{c.r, c.g, c.b};
    };
    std::set<int> placed;
    for (int w = 0; w < TaskMemorizeKeyVersePhraseScript::wordsAtOnce; ++w)
    {
        const std::vector<int> cells = screen.PlacedCells(w);
        ASSERT_FALSE(cells.empty());
        for (int cell : cells)
        {
            EXPECT_EQ(colour(cell), colour(cells.front())) << "word " << w << " cell " << cell;
            placed.insert(cell);
        }
    }
    std::set<std::vector<float>> others;
    for (int cell = 0; cell < grid.Rows() * grid.Cols(); ++cell)
        if (!placed.contains(cell)) others.insert(colour(cell));
    EXPECT_GE(others.size(), 3u) << "the other tiles are of many colours";
}

TEST_F(LetterGridMemorizeTest, TheTileUnderTheFingerGrowsAndItsLetterShowsInTheBubble)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    const std::vector<int> cells = screen.PlacedCells(0);
    const auto scale = [&](int cell) { return grid.Tile(cell)->LocalScale().x; };
    Press(grid.CellPosition(cells[0]));
    Run(0.1);
    EXPECT_NEAR(scale(cells[0]), TaskMemorizeKeyVersePhraseScript::fingerScale, 1e-3f);
    ASSERT_TRUE(LetterZoom::IsActive());
    EXPECT_EQ(LetterZoom::text(), grid.CellText(cells[0]));
    DragTo(grid.CellPosition(cells[0]), grid.CellPosition(cells[1]), 10.0f);
    Run(0.1);
    EXPECT_NEAR(scale(cells[0]), 1.0f, 1e-3f) << "the tile left goes back";
    EXPECT_NEAR(scale(cells[1]), TaskMemorizeKeyVersePhraseScript::fingerScale, 1e-3f);
    EXPECT_EQ(LetterZoom::text(), grid.CellText(cells[1]));
    Release();
    Run(0.1);
    EXPECT_NEAR(scale(cells[1]), 1.0f, 1e-3f);
    EXPECT_FALSE(LetterZoom::IsActive());
}

TEST_F(LetterGridMemorizeTest, WhileLettersFlyTheWordAfterTheCurrentIsTakenAndOneFurtherShakes)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 0));
    ASSERT_TRUE(screen.IsMovingLetters());
    EXPECT_EQ(screen.CurrentWord(), 0);
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 2));
    EXPECT_EQ(screen.CurrentWord(), 0) << "IS is two words on: refused";
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 1));
    EXPECT_EQ(screen.CurrentWord(), 1) << "LORD comes next";
    EXPECT_FALSE(Sounded(ClickSound::Failure));
    Run(2.0 * TaskMemorizeKeyVersePhraseScript::flySeconds + 0.5);
    EXPECT_TRUE(screen.WordFound(0));
    EXPECT_TRUE(screen.WordFound(1));
    EXPECT_FALSE(screen.WordFound(2));
    EXPECT_EQ(screen.CurrentWord(), 2);
    EXPECT_EQ(screen.AdditionalPoints(), 7) << "a diamond per letter of THE and LORD";
    EXPECT_TRUE(Sounded(ClickSound::XylophoneNote));
    // Leaving while a word's letters fly sets them at once.
    ASSERT_NO_FATAL_FAILURE(Trace(screen, 2));
    ASSERT_TRUE(screen.IsMovingLetters());
    Leave(screen);
    const auto* stored = dynamic_cast<const TaskMemorizeKeyVerseResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text.substr(0, 9), u"THELORDIS");
}

// The hand presses the word's first tile and slides through its corner (when it turns) to its
// last tile. As a hint it goes back and lifts on the first: nothing is judged. In the automatic
// test it lifts on the last tile: the word is taken.
TEST_F(LetterGridMemorizeTest, TheHandTracesTheCurrentWordThroughItsCornerToItsEnd)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    for (int w = 0; w < 3; ++w)
    {
        const std::vector<int> cells = screen.PlacedCells(w);
        const std::vector<int> points = screen.HelperPoints(w);
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points.front(), cells.front());
        EXPECT_EQ(points.back(), cells.back());
        int turns = 0;
        for (std::size_t k = 1; k + 1 < cells.size(); ++k)
            if (cells[k] - cells[k - 1] != cells[k + 1] - cells[k]) ++turns;
        EXPECT_EQ(points.size(), 2u + static_cast<std::size_t>(turns)) << "word " << w;
    }
    task->isShowHandHelper = true;
    const std::vector<engine::Vec3> points = Points(screen, screen.HelperPoints(0));
    for (const bool autoTest : {false, true})
    {
        SCOPED_TRACE(autoTest ? "automatic test" : "hint");
        Settings::SetAutoTest(autoTest);
        if (autoTest)
            screen.StartAutoTestByHelper();
        else
            ASSERT_TRUE(screen.AnimHelper());
        std::vector<float> nearest(points.size(), 1e9f);
        for (int step = 0; step < 100 && !screen.IsMovingLetters(); ++step)
        {
            Run(0.05);
            const engine::Vec3 finger = HandHelper::Instance()->GetFingerPointPos();
            for (std::size_t k = 0; k < points.size(); ++k)
                nearest[k] = std::min(nearest[k], std::hypot(finger.x - points[k].x, finger.y - points[k].y));
        }
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_LT(nearest[k], screen.LetterGrid().CellSize() / 2.0f) << "through point " << k;
        EXPECT_EQ(screen.IsMovingLetters(), autoTest);
        EXPECT_FALSE(Sounded(ClickSound::Failure));
        EXPECT_FALSE(screen.IsBlinking());
    }
}

TEST_F(LetterGridMemorizeTest, AnInterruptedDemonstrationLeavesNoTraceAndNoTileGrown)
{
    TaskMemorizeKeyVersePhraseScript& screen = Open();
    task->isShowHandHelper = true;
    ASSERT_TRUE(screen.AnimHelper());
    const FindWordsLetterGrid& grid = screen.LetterGrid();
    for (int step = 0; step < 120 && grid.Selection().size() < 2; ++step)
        Run(0.05);
    ASSERT_GE(grid.Selection().size(), 2u) << "the demonstration traces";
    const int reached = grid.Selection().back();
    screen.OnInterruptHelper();
    Run(0.1);
    EXPECT_TRUE(grid.Selection().empty());
    EXPECT_NEAR(grid.Tile(reached)->LocalScale().x, 1.0f, 1e-3f);
}

// A word written into the grid takes one of all eight colours of the palette, all its tiles alike.
TEST_F(LetterGridMemorizeTest, AWordIsWrittenInAnyOfTheEightColours)
{
    std::vector<engine::Color> seen;
    for (int round = 0; round < 50 && seen.size() < WordPalette::drawnCount; ++round)
    {
        OpenWordTask(10);
        TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
        for (int word = 0; word < static_cast<int>(screen.VerseWords().size()); ++word)
        {
            const std::vector<int> cells = screen.PlacedCells(word);
            if (cells.empty()) continue;
            const engine::Color colour = WordTiles::Color(*screen.LetterGrid().Tile(cells.front()));
            for (int cell : cells)
                EXPECT_EQ(WordTiles::Color(*screen.LetterGrid().Tile(cell)), colour);
            if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
        }
        Leave(screen);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(WordPalette::drawnCount));
    for (const engine::Color& colour : seen)
    {
        int index = 0;
        while (index < WordPalette::drawnCount && !(WordPalette::Drawn(index) == colour))
            ++index;
        EXPECT_LT(index, WordPalette::drawnCount) << "a colour of the palette";
    }
}

// A word of one letter is tapped by the hand.
TEST_F(LetterGridMemorizeTest, TheHandTapsAWordOfOneLetter)
{
    OpenWordTask(10);
    auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task);
    ASSERT_NE(model, nullptr);
    model->verse = u"I am here";
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    ASSERT_EQ(screen.HelperPoints(0).size(), 1u);
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    screen.StartAutoTestByHelper();
    for (int step = 0; step < 100 && !screen.IsMovingLetters(); ++step)
        Run(0.05);
    EXPECT_TRUE(screen.IsMovingLetters()) << "the tap takes I";
}

// A word that no run of the grid can hold is reported before the grid is cleared for it.
TEST_F(MarkAndMemorizeTest, AWordWithoutRoomIsReportedAndStillPlaced)
{
    OpenWordTask(10);
    auto* model = dynamic_cast<TaskMemorizeKeyVerse*>(task);
    ASSERT_NE(model, nullptr);
    const std::u16string longWord(40, u'A');
    model->verse = longWord + u" love";
    TaskMemorizeKeyVersePhraseScript& screen = Start<TaskMemorizeKeyVersePhraseScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_FALSE(screen.PlacedCells(0).empty()) << "placed all the same";
    const AnalyticsClient::Event* sent = nullptr;
    for (const auto& event : AnalyticsClient::Instance().Events())
        if (event.name == "fillNewWordInGrid") sent = &event;
    ASSERT_NE(sent, nullptr);
    std::vector<std::string> keys;
    int lengthMax = 0, words = 0;
    for (const auto& [key, value] : sent->properties)
    {
        keys.push_back(key);
        if (key == "wordLengthMax") lengthMax = std::get<int>(value);
        if (key == "wordsCount") words = std::get<int>(value);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"tryCount", "letterRowCount", "letterColumCount",
                                              "wordLengthMax", "wordsCount"}));
    EXPECT_EQ(lengthMax, 40);
    EXPECT_EQ(words, 2);
}

} // namespace
} // namespace pelluvia::test
