#include "tasks/words/TaskMarkWordsColorizeScript.h"
#include "tasks/words/TaskMarkWordsScript.h"
#include "tasks/words/WordMark.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskMarkWords.h"
#include "settings/Features.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/toolkit/TaskUtils.h"
#include "content/LessonResult.h"
#include "content/TaskMarkWordsResult.h"
#include "tests/tasks/words/WordsFixture.h"
#include "ui/text/IPelText.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

class MarkWordsViewTest : public WordsTest
{
protected:
    void TearDown() override
    {
        Features::ResetForTests();
        WordsTest::TearDown();
    }

    TaskMarkWords* Model() { return dynamic_cast<TaskMarkWords*>(task); }

    static int Find(const TaskMarkWordsScript& screen, std::u16string_view text)
    {
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
            if (screen.Pieces()[static_cast<std::size_t>(i)].text == text) return i;
        return -1;
    }

    // Which of the mark's two sprites shows, and in what colour.
    struct Look
    {
        bool ink = false;
        bool strike = false;
        engine::Color color{0.0f};
    };
    static Look LookOf(const engine::Object& mark)
    {
        Look look;
        const engine::Object* ink = mark.FindChild("inkMark");
        const engine::Object* strike = mark.FindChild("strike-out");
        look.ink = ink && ink->ActiveInHierarchy();
        look.strike = strike && strike->ActiveInHierarchy();
        const engine::Object* shown = look.strike ? strike : ink;
        if (const auto* sprite = shown ? shown->GetComponent<engine::SlicedSprite>() : nullptr)
            look.color = sprite->GetColor();
        return look;
    }

    // The "work" area of the task's model (its default areas when it has none).
    Task::Area& WorkArea()
    {
        if (task->areas.empty())
            task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
        for (Task::Area& area : task->areas)
            if (area.name == "work") return area;
        ADD_FAILURE() << "no work area";
        return task->areas.front();
    }

    // The verse's scroll object and the card under it; the card is null when the scroll is.
    struct Card
    {
        const engine::Object* scroll = nullptr;
        const engine::Object* panel = nullptr;
    };
    static Card VerseCard(const TaskMarkWordsScript& screen)
    {
        const engine::Object* scroll = screen.GetObject().FindDeep("scrollObj");
        return {scroll, scroll ? scroll->FindDeep("Panel") : nullptr};
    }

    // The colour view of a verse of three answers, each on a line of its own between short
    // joining words, in a 1280x720 window.
    TaskMarkWordsColorizeScript& StartStackedVerse()
    {
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        OpenWordTask(7);
        Model()->verse = u"The [lion] and the [lamb] lie down together.\nThe [wolf] too.";
        return Start<TaskMarkWordsColorizeScript>();
    }

    static std::u16string LongVerse(std::u16string_view answers)
    {
        std::u16string verse;
        for (int k = 0; k < 60; ++k)
            verse += u"and the Lord said to his people ";
        return verse + std::u16string(answers);
    }
};

// Task 6: "... created the [heavens] and the [earth], not the {cars}."
TEST_F(MarkWordsViewTest, EveryMarkablePieceHasAnInkMarkWithItsRecordInTextOrder)
{
    OpenWordTask(6);
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const std::u16string shown = TaskMarkWordsScript::Shown(Model()->verse);
    EXPECT_EQ(shown.find_first_of(u"[]{}"), std::u16string::npos);
    const struct
    {
        std::u16string text;
        bool correct;
    } expected[] = {{u"heavens", true}, {u"earth", true}, {u"cars", false}};
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const int piece = Find(screen, expected[k].text);
        const engine::Object* mark = screen.InkMark(piece);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->Name(), "ink_" + std::to_string(k));
        const auto* record = mark->GetComponent<WordMark>();
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->bMark);
        EXPECT_EQ(record->isCorrect, expected[k].correct);
        EXPECT_EQ(record->Text, expected[k].text);
        EXPECT_EQ(
            shown.substr(static_cast<std::size_t>(record->firstCharacterIndex), expected[k].text.size()),
            expected[k].text);
        // The mark covers the character after the word.
        EXPECT_EQ(record->lastCharacterIndex,
                  record->firstCharacterIndex + static_cast<int>(expected[k].text.size()));
        // Behind its word: same place, further from the camera than the word's tile.
        const engine::Vec3 at = mark->Position(), word = screen.PieceObj(piece)->Position();
        EXPECT_NEAR(at.x, word.x, 0.5f);
        EXPECT_NEAR(at.y, word.y, 0.5f);
        EXPECT_GT(at.z, word.z);
    }
    EXPECT_EQ(screen.InkMark(Find(screen, u"God")), nullptr) << "plain text has no mark";
    EXPECT_EQ(TaskMarkWordsScript::ReplaceRichTags(u"<b>sky</b> and <i>sea"), u"sky and sea");
}

// The look of a piece through marking, by the table of the white background.
TEST_F(MarkWordsViewTest, APieceLooksAsTheWhiteBackgroundTableSays)
{
    const engine::Color whiteInk{1.0f, 1.0f, 1.0f, 0.75f};
    const struct Case
    {
        const char* name;
        bool strikeOut;
        bool highlightOptions;
        const char* serverFlag;
        bool drawMenu;
        int paint; // -1 the magic paint
    } cases[] = {
        {"marker, magic paint", false, false, nullptr, true, -1},
        {"marker, a paint", false, false, nullptr, true, 2},
        {"marker, no draw menu", false, false, nullptr, false, -1},
        {"highlighted options", false, true, nullptr, true, -1},
        {"white turned off by the server", false, false, "markWordsDisableWhite", true, -1},
        {"strike-out", true, false, nullptr, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.serverFlag)
        {
            ASSERT_TRUE(
                Features::UpdateFromJson(std::string(R"({"data":{"flags":[")") + c.serverFlag + R"("]}})"));
        }
        OpenWordTask(6);
        Model()->verse = u"God made the [sky] and the [sea], not {cars}.\nHe made [me].";
        Model()->strikeOut = c.strikeOut;
        Model()->highlightColorPresent = c.highlightOptions;
        Model()->isDrawMenu = c.drawMenu;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const bool white = !c.highlightOptions && !c.serverFlag;
        EXPECT_EQ(screen.WhiteBackground(), white);
        const int sky = Find(screen, u"sky"), cars = Find(screen, u"cars"), sea = Find(screen, u"sea");
        Look look = LookOf(*screen.InkMark(sky));
        EXPECT_EQ(look.ink, white) << "an unmarked piece rests on white, or on nothing";
        EXPECT_FALSE(look.strike);
        if (white)
        {
            EXPECT_EQ(look.color, whiteInk);
        }

        DrawPanel* menu = screen.DrawMenu();
        ASSERT_EQ(menu != nullptr, c.drawMenu);
        if (menu && c.paint >= 0) Tap(menu->paintBtns[static_cast<std::size_t>(c.paint)]->Position());
        Tap(screen.PieceObj(sky)->Position());
        look = LookOf(*screen.InkMark(sky));
        const engine::Color highlight = ColorUtils::pelluviaColors[PelluviaColors::Yellow];
        if (c.strikeOut)
        {
            EXPECT_TRUE(look.strike);
            EXPECT_FALSE(look.ink);
            EXPECT_EQ(look.color, ColorUtils::pelluviaColors[PelluviaColors::Black]) << "in the text colour";
        }
        else if (c.paint >= 0)
        {
            const engine::Color paint = menu->PaintColors()[static_cast<std::size_t>(c.paint)];
            EXPECT_TRUE(look.ink);
            EXPECT_EQ(look.color, (engine::Color{paint.r, paint.g, paint.b, 0.6f}));
        }
        else
        {
            EXPECT_TRUE(look.ink);
            EXPECT_EQ(look.color, highlight);
        }
        // The sentence of two answers is complete: the option takes the other look.
        Tap(screen.PieceObj(sea)->Position());
        look = LookOf(*screen.InkMark(cars));
        EXPECT_EQ(look.strike, !c.strikeOut) << "crossed out in a marker task";
        EXPECT_EQ(look.ink, c.strikeOut) << "highlighted in a strike-out task";
        if (c.strikeOut)
        {
            EXPECT_EQ(look.color, highlight) << "in the marker's ink, not the text colour";
        }
        const auto* record = screen.InkMark(cars)->GetComponent<WordMark>();
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->isMarked);
        EXPECT_TRUE(record->isAutoMarked);
        Leave(screen);
        Features::ResetForTests();
    }
}

// A verse whose area gives its panel no colour stands on a light plate in either view (the
// colour view's words between the answers read on it whatever the picture), in the marker view
// with twice as much room above it as below, so that it and the draw menu read as one group; a
// panel colour the area gives is kept.
TEST_F(MarkWordsViewTest, AVerseWithoutAPanelColourStandsOnALightPlate)
{
    const struct
    {
        const char* what;
        bool colours;
        engine::Color given;
        engine::Color shown;
    } cases[] = {
        {"marker, no colour", false, {1.0f, 1.0f, 1.0f, 0.0f}, TaskMarkWordsScript::plateColor},
        {"marker, a colour", false, {0.2f, 0.4f, 0.8f, 1.0f}, {0.2f, 0.4f, 0.8f, 1.0f}},
        {"colours, no colour", true, {1.0f, 1.0f, 1.0f, 0.0f}, TaskMarkWordsScript::plateColor},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(c.colours ? 7 : 6);
        WorkArea().bgColor = c.given;
        TaskMarkWordsScript& screen =
            c.colours ? static_cast<TaskMarkWordsScript&>(Start<TaskMarkWordsColorizeScript>())
                      : Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto [scroll, panel] = VerseCard(screen);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetComponent<PelSprite>()->Color(), c.shown);
        if (!c.colours && c.given.a == 0.0f)
        {
            // Nearer the draw menu below than the title above: twice the room above it (the
            // default areas' room reaches down to the menu).
            const engine::Object* work = scroll->Parent();
            const float areaTop = work->Position().y + TaskUtils::AreaSize(*work).y / 2.0f;
            const float areaLow = work->Position().y - TaskUtils::AreaSize(*work).y / 2.0f;
            const float half = panel->GetComponent<PelSprite>()->Size().y * panel->LossyScale().y / 2.0f;
            const float above = areaTop - (panel->Position().y + half);
            const float below = panel->Position().y - half - areaLow;
            EXPECT_GT(below, 0.0f);
            EXPECT_NEAR(above, 2.0f * below, 1.0f);
        }
        Leave(screen);
    }
}

TEST_F(MarkWordsViewTest, TheReferenceStandsBelowTheVerseInEitherView)
{
    for (const bool colours : {false, true})
    {
        SCOPED_TRACE(colours ? "colours" : "marker");
        OpenWordTask(colours ? 7 : 6);
        Model()->verseNum = u"<i>John 3:16</i>";
        TaskMarkWordsScript& screen =
            colours ? static_cast<TaskMarkWordsScript&>(Start<TaskMarkWordsColorizeScript>())
                    : Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* link = screen.VerseLink();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Name(), colours ? "VerseLink" : "verseLink");
        IPelText* text = link->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->GetParsedText().find(u"John 3:16"), std::u16string::npos);
        float lowest = 1e9f;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
            lowest = std::min(lowest, screen.PieceObj(i)->Position().y);
        EXPECT_LT(link->Position().y, lowest) << "below the last line of the verse";
        if (colours)
        {
            EXPECT_FLOAT_EQ(text->Color().a, 0.75f);
            EXPECT_GE(text->GetFontSize(), 12.0f);
        }
        else
        {
            EXPECT_EQ(text->Alignment(), 5) << "middle right";
            EXPECT_FLOAT_EQ(text->Color().a, 1.0f);
        }
        Leave(screen);
    }
    OpenWordTask(6);
    TaskMarkWordsScript& plain = Start<TaskMarkWordsScript>();
    EXPECT_EQ(plain.VerseLink(), nullptr) << "no reference, no line";
}

// On a tall and on a wide window a verse of two lines grows to its room instead of standing as
// a small block in an empty screen, and its reference grows with it and stays below it.
TEST_F(MarkWordsViewTest, TheVerseAndItsReferenceGrowToTheirRoom)
{
    const struct Case
    {
        const char* what;
        float width, height;
        float verseAtLeast, verseAtMost;
    } cases[] = {{"tall", 720.0f, 1280.0f, 56.0f, TaskMarkWordsScript::largestFontSize},
                 {"wide", 1280.0f, 720.0f, 56.0f, TaskMarkWordsScript::largestFontSize}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        OpenWordTask(6);
        Model()->verseNum = u"Genesis 1:1";
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* letters = screen.PieceObj(0)->FindChild("letterT");
        ASSERT_NE(letters, nullptr);
        const float verse = letters->GetComponent<IPelText>()->GetFontSize();
        EXPECT_GE(verse, c.verseAtLeast);
        EXPECT_LE(verse, c.verseAtMost);
        const engine::Object* link = screen.VerseLink();
        ASSERT_NE(link, nullptr);
        EXPECT_GE(link->GetComponent<IPelText>()->GetFontSize(), std::max(30.0f, 0.6f * verse));
        float lowest = 1e9f;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
            lowest = std::min(lowest, screen.PieceObj(i)->Position().y);
        EXPECT_LT(link->Position().y, lowest);
        Leave(screen);
    }
}

// In a tall and in a wide window a short verse stands in the middle of a card that fills most
// of its area down to the draw menu, not on a strip under a wide empty band.
TEST_F(MarkWordsViewTest, AShortVerseStandsInTheMiddleOfACardFillingItsArea)
{
    for (const engine::Vec2 window : {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{1280.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        OpenWordTask(6);
        Model()->verse = u"A big [fish] swallowed Jonah.";
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto [scroll, panel] = VerseCard(screen);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(panel, nullptr);
        const engine::Object* work = scroll->Parent();
        const float areaHeight = TaskUtils::AreaSize(*work).y;
        const float height = panel->GetComponent<PelSprite>()->Size().y * panel->LossyScale().y;
        EXPECT_GE(height, TaskMarkWordsScript::leastPanelShare * areaHeight - 0.5f);
        float top = -1e9f, low = 1e9f;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        {
            const engine::Object* tile = screen.PieceObj(i);
            const float half = TaskUtils::AreaSize(*tile).y * tile->LossyScale().y / 2.0f;
            top = std::max(top, tile->Position().y + half);
            low = std::min(low, tile->Position().y - half);
        }
        EXPECT_NEAR((top + low) / 2.0f, panel->Position().y, 1.0f) << "the verse in the card's middle";
        Leave(screen);
    }
}

// In a tall and in a wide window the draw menu's row of paints reads whole: the arrow to more
// paints stands one paint step after the last whole paint in view, as the next item of the row,
// on a plate that reaches from there to the panel's end and takes the taps.
TEST_F(MarkWordsViewTest, TheArrowToMorePaintsStandsInThePaintsRow)
{
    for (const engine::Vec2 window : {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{1280.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        OpenWordTask(6);
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        Run(0.1);
        DrawPanel* menu = screen.DrawMenu();
        ASSERT_NE(menu, nullptr);
        const engine::Object* more = menu->GetObject().Find("Mask/morePaints");
        ASSERT_NE(more, nullptr);
        ASSERT_TRUE(more->ActiveSelf());
        const engine::Object* disc = more->FindChild("disc");
        ASSERT_NE(disc, nullptr);
        float last = -1e9f;
        for (const auto& paint : menu->paintBtns)
            if (paint.Get() && paint->ActiveInHierarchy()) last = std::max(last, paint->Position().x);
        EXPECT_NEAR(disc->Position().x - last, menu->paintStep, 0.5f) << "the arrow is the row's next item";
        const auto* box = more->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float plateLeft = more->Position().x + box->center.x - box->size.x / 2.0f;
        EXPECT_NEAR(plateLeft, last + menu->paintStep / 2.0f, 0.5f)
            << "the plate begins where the paints end";
        EXPECT_NEAR(more->Position().x, window.x / 2.0f, 0.5f) << "and reaches the panel's end";
        Leave(screen);
    }
}

// A verse long enough to wrap keeps clear of its panel's sides in a tall and a wide window.
TEST_F(MarkWordsViewTest, ALongVerseKeepsClearOfItsPanelsSides)
{
    for (const engine::Vec2 window : {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{1280.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        OpenWordTask(6);
        Model()->verse = u"In the beginning [God] created the heaven and the earth, the seas and every "
                         u"creature that moves in them.";
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* panel = screen.GetObject().FindDeep("scrollObj")->FindDeep("Panel");
        ASSERT_NE(panel, nullptr);
        const float half = panel->GetComponent<PelSprite>()->Size().x * panel->LossyScale().x / 2.0f;
        float left = 1e9f, right = -1e9f;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        {
            const engine::Object* tile = screen.PieceObj(i);
            const float tileHalf = TaskUtils::AreaSize(*tile).x * tile->LossyScale().x / 2.0f;
            left = std::min(left, tile->Position().x - tileHalf);
            right = std::max(right, tile->Position().x + tileHalf);
        }
        const float p = PelluviaController::padding;
        EXPECT_GE(left - (panel->Position().x - half), 2.0f * p) << "clear of the left side";
        EXPECT_GE(panel->Position().x + half - right, 2.0f * p) << "clear of the right side";
        Leave(screen);
    }
}

// In a wide window the verse's panel stays inside its area with the verse and its reference
// (a verse of two lines with a reference used to reach over the title), and a short verse to
// count grows past one small line, its panel standing just above the counting wheel.
TEST_F(MarkWordsViewTest, TheVersePanelStaysInItsAreaAndTheWheelStandsUnderIt)
{
    const struct Case
    {
        const char* what;
        int taskId;
        const char16_t* verse;
        const char16_t* reference;
        float verseAtLeast;
    } cases[] = {
        {"two lines and a reference", 6,
         u"In the beginning [God] created the heaven.\nAnd [Adam] named {the animals}.",
         u"<i>Genesis 1:1</i>", 40.0f},
        {"a short verse to count", 13, nullptr, nullptr, 42.0f},
    };
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(c.taskId);
        if (c.verse) Model()->verse = c.verse;
        if (c.reference) Model()->verseNum = c.reference;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto [scroll, panel] = VerseCard(screen);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(panel, nullptr);
        const engine::Object* work = scroll->Parent();
        const float areaTop = work->Position().y + TaskUtils::AreaSize(*work).y / 2.0f;
        const float half = panel->GetComponent<PelSprite>()->Size().y * panel->LossyScale().y / 2.0f;
        EXPECT_LE(panel->Position().y + half, areaTop + 0.5f) << "the panel's top inside the area";
        const float verse = screen.PieceObj(0)->FindChild("letterT")->GetComponent<IPelText>()->GetFontSize();
        EXPECT_GE(verse, c.verseAtLeast);
        if (const WheelAiming* wheel = screen.Wheel())
        {
            const float gap = panel->Position().y - half - wheel->GetObject().Position().y;
            EXPECT_GT(gap, 0.0f) << "the wheel below the panel";
            EXPECT_LT(gap, 2.0f * TaskMarkWordsScript::wheelRoom) << "and close under it";
        }
        Leave(screen);
    }
}

// Without a panel colour the verse lies on the lesson's picture, dark or bright: its plain words
// and its reference read on their own rim in either view, whatever the text colour; the colour
// view's answer letters keep the outline in the text colour that makes them empty letters.
TEST_F(MarkWordsViewTest, EveryPlainWordOfTheVerseReadsOnItsRim)
{
    const struct
    {
        const char* what;
        bool colours;
        engine::Color text;
    } cases[] = {
        {"marker, dark text", false, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"marker, light text", false, {1.0f, 1.0f, 0.9f, 1.0f}},
        {"colours, dark text", true, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(c.colours ? 7 : 6);
        WorkArea().fontColor = c.text;
        Model()->verseNum = u"<i>John 3:16</i>";
        TaskMarkWordsScript& screen =
            c.colours ? static_cast<TaskMarkWordsScript&>(Start<TaskMarkWordsColorizeScript>())
                      : Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        int plain = 0;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        {
            const engine::Object* label = screen.PieceObj(i)->FindChild("letterT");
            const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
            ASSERT_NE(text, nullptr);
            ASSERT_TRUE(text->settings.outline.enabled) << i;
            if (c.colours && screen.Pieces()[static_cast<std::size_t>(i)].kind != 0) continue;
            ++plain;
            EXPECT_GE(ColorUtils::ContrastRatio(text->settings.color, text->settings.outline.color), 4.5f)
                << engine::Utf::ToUtf8(screen.Pieces()[static_cast<std::size_t>(i)].text);
        }
        EXPECT_GT(plain, 2);
        // The reference line stands on the same picture.
        const engine::Object* link = screen.VerseLink();
        ASSERT_NE(link, nullptr);
        const auto* reference = link->GetComponent<engine::Text>();
        ASSERT_TRUE(reference->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(reference->settings.color, reference->settings.outline.color),
                  4.5f);
        Leave(screen);
    }
}

// A line feed of the verse starts a new line in either view.
TEST_F(MarkWordsViewTest, ALineFeedOfTheVerseStartsANewLine)
{
    for (const bool colours : {false, true})
    {
        SCOPED_TRACE(colours ? "colours" : "marker");
        OpenWordTask(colours ? 7 : 6);
        Model()->verse = u"The [lion] and the lamb.\nThe [wolf] too.";
        TaskMarkWordsScript& screen =
            colours ? static_cast<TaskMarkWordsScript&>(Start<TaskMarkWordsColorizeScript>())
                    : Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto y = [&screen](int piece) { return screen.PieceObj(piece)->Position().y; };
        const int lamb = Find(screen, u"lamb.");
        ASSERT_GE(lamb, 0);
        // The colour view sets an answer on a line of its own; the text after it goes on.
        EXPECT_NEAR(y(lamb), y(Find(screen, u"and")), 0.5f) << "a short first line";
        EXPECT_LT(y(lamb + 1), y(lamb) - 10.0f) << "the second line begins after the line feed";
        EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(lamb + 1)].lineStart);
        Leave(screen);
    }
}

TEST_F(MarkWordsViewTest, AScrollableAreaScrollsTheVerseAndTheColourViewScrollsATallVerse)
{
    // A marker task scrolls only in an area marked scrollable, whatever the verse's length.
    for (const bool scrollable : {false, true})
    {
        SCOPED_TRACE(scrollable ? "scrollable" : "fixed");
        OpenWordTask(6);
        Model()->verse = LongVerse(u"[heavens] and [earth].");
        WorkArea().isScrollable = scrollable;
        task->fontSizeFromHeight = 4;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Scroller() != nullptr, scrollable);
        if (!scrollable)
        {
            Leave(screen);
            continue;
        }
        ScrollingHelper& view = *screen.Scroller();
        EXPECT_GT(view.ContentSize().y, view.ViewSize().y) << "the verse is taller than its view";
        // At the fixed size of 4 % of the screen height the lines run past the area.
        IPelText* first = screen.PieceObj(0)->FindChild("letterT")->GetComponent<IPelText>();
        EXPECT_LE(first->GetFontSize(), std::trunc(4.0f * PelluviaController::ScreenHeight / 100.0f));
        Run(2.0);
        const int heavens = Find(screen, u"heavens");
        const float before = screen.PieceObj(heavens)->Position().y;
        view.SetPosition(view.Position() + engine::Vec2{0.0f, 300.0f});
        Run(0.5);
        EXPECT_NEAR(screen.PieceObj(heavens)->Position().y, before + 300.0f, 1.0f)
            << "the words move with it";
        Leave(screen);
    }
    OpenWordTask(7);
    Model()->verse = LongVerse(u"[love] one [another].");
    WorkArea().isScrollable = true;
    task->fontSizeFromHeight = 4;
    TaskMarkWordsColorizeScript& colours = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(colours.IsTaskSet());
    EXPECT_NE(colours.Scroller(), nullptr);
}

// A verse of three answers, each on a line of its own between its joining words, takes its
// card in a wide window: the words between the answers read at the readable size and the
// answers stand clearly larger, the lines filling most of the card's height.
TEST_F(MarkWordsViewTest, TheColourViewsStackedVerseTakesItsCard)
{
    TaskMarkWordsColorizeScript& screen = StartStackedVerse();
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* scroll = screen.GetObject().FindDeep("scrollObj");
    ASSERT_NE(scroll, nullptr);
    const float areaHeight = TaskUtils::AreaSize(*scroll->Parent()).y;
    float top = -1e9f, low = 1e9f, plain = 1e9f, answer = 1e9f;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        const engine::Object* tile = screen.PieceObj(i);
        const float half = TaskUtils::AreaSize(*tile).y * tile->LossyScale().y / 2.0f;
        top = std::max(top, tile->Position().y + half);
        low = std::min(low, tile->Position().y - half);
        const float font = tile->FindChild("letterT")->GetComponent<IPelText>()->GetFontSize();
        float& least = screen.Pieces()[static_cast<std::size_t>(i)].kind == 1 ? answer : plain;
        least = std::min(least, font);
    }
    EXPECT_GE(plain, WordFlow::readableFontSize);
    EXPECT_GE(answer, 1.45f * plain) << "the answers stand out as letters to paint";
    EXPECT_GE(top - low, 0.8f * areaHeight) << "the verse takes its card";
    EXPECT_EQ(screen.Scroller(), nullptr);
    Leave(screen);
}

// The colour view's answers, their rims, tails and all, stand inside their card with a margin, in a
// wide window and a tall one: the rim of a large letter's tail no longer touches the card's edge
// and the draw menu under it.
TEST_F(MarkWordsViewTest, TheColourViewsLettersAndTheirRimsStandInsideTheirCard)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        PelluviaController::padding = std::min(window.x, window.y) * 0.5f * 0.025f;
        // "Будем [любить] друг [друга]."
        OpenWordTask(7, "ru");
        TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const auto [scroll, panel] = VerseCard(screen);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(panel, nullptr);
        const float half = panel->GetComponent<PelSprite>()->Size().y * panel->LossyScale().y / 2.0f;
        const float panelTop = panel->Position().y + half;
        const float panelLow = panel->Position().y - half;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        {
            const engine::Object* tile = screen.PieceObj(i);
            ASSERT_NE(tile, nullptr);
            const IPelText* letter = tile->FindChild("letterT")->GetComponent<IPelText>();
            const auto ink = IPelText::InkSpan(*letter);
            if (!ink) continue;
            const float scale = tile->LossyScale().y;
            EXPECT_GE(tile->Position().y + ink->first * scale, panelLow + PelluviaController::padding)
                << "piece " << i;
            EXPECT_LE(tile->Position().y + ink->second * scale, panelTop - PelluviaController::padding)
                << "piece " << i;
        }
        EXPECT_EQ(screen.Scroller(), nullptr);
        Leave(screen);
    }
}

// A stacked verse of three answers and short joining words is laid out to its ink, which fills its
// area's height less the card's margins, not a column of small words in a half empty card.
TEST_F(MarkWordsViewTest, TheColourViewsStackedVerseFillsItsAreasHeightWithItsInk)
{
    // The padding of a 720-unit-high window.
    PelluviaController::padding = 720.0f * 0.5f * 0.025f;
    TaskMarkWordsColorizeScript& screen = StartStackedVerse();
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* scroll = screen.GetObject().FindDeep("scrollObj");
    ASSERT_NE(scroll, nullptr);
    const float room =
        TaskUtils::AreaSize(*scroll->Parent()).y - 2.0f * TaskMarkWordsColorizeScript::versePanelMargin;
    float top = -1e9f, low = 1e9f;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
    {
        const engine::Object* tile = screen.PieceObj(i);
        const auto ink = IPelText::InkSpan(*tile->FindChild("letterT")->GetComponent<IPelText>());
        if (!ink) continue;
        top = std::max(top, tile->Position().y + ink->second * tile->LossyScale().y);
        low = std::min(low, tile->Position().y + ink->first * tile->LossyScale().y);
    }
    EXPECT_GE(top - low, 0.85f * room);
    EXPECT_LE(top - low, room + 1.0f);
    EXPECT_EQ(screen.Scroller(), nullptr);
    Leave(screen);
}

// The colour view's hand: a letter too low to be shown makes the hand show a scroll upwards
// while the verse jumps 100 units up; a letter in view is painted by a short stroke.
TEST_F(MarkWordsViewTest, TheColourHandShowsAScrollForALetterBelowTheView)
{
    OpenWordTask(7);
    Model()->verse = LongVerse(u"[love] one [another].");
    WorkArea().isScrollable = true;
    task->fontSizeFromHeight = 4;
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    ScrollingHelper* view = screen.Scroller();
    ASSERT_NE(view, nullptr);
    Run(2.0);
    task->isShowHandHelper = true;
    int first = -1;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()) && first < 0; ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].kind == 1) first = i;
    ASSERT_GE(first, 0);
    const float bottom = -PelluviaController::ScreenHeight / 2.0f;
    ASSERT_LT(screen.PieceObj(first)->Position().y, bottom + 200.0f) << "the first letter lies low";
    const float start = view->Position().y;
    ASSERT_TRUE(screen.AnimHelper());
    EXPECT_NEAR(view->Position().y, start + 100.0f, 0.5f);
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsScriptRunning());
    // Until the letter is high enough; then the hand strokes the letter itself.
    int jumps = 1;
    while (screen.PieceObj(first)->Position().y < bottom + 200.0f && jumps < 200)
    {
        ASSERT_TRUE(screen.AnimHelper());
        ++jumps;
    }
    EXPECT_LT(jumps, 200);
    const float settled = view->Position().y;
    ASSERT_TRUE(screen.AnimHelper());
    EXPECT_FLOAT_EQ(view->Position().y, settled) << "a letter in view does not scroll";
}

// The colour hand skips the framework's hint rules: a result stored as done whose letters were
// not all kept, or the developer panel pulled out, still lets it point at the first letter left.
TEST_F(MarkWordsViewTest, TheColourHandShowsTheNextLetterWhateverTheFrameworkHolds)
{
    const struct Case
    {
        const char* what;
        bool storedDone;
        bool devPanel;
    } cases[] = {
        {"a stored result marked done with no letter kept", true, false},
        {"the developer panel pulled out", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenWordTask(7);
        if (c.storedDone)
        {
            auto stored = std::make_unique<TaskMarkWordsResult>(task->taskId);
            stored->lesson = lesson;
            stored->SetStatus(TaskResult::Status::Done);
            LessonResult::AddTaskResult(task, std::move(stored), true);
        }
        engine::Object& panel = driver.world.CreateObject("DevPanel");
        if (c.devPanel)
            TaskScreenEvents::sceneAsked.Subscribe(panel, [](TaskScreenEvents::Scene& asked)
                                                   { asked.devPanelShown = true; });
        TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        task->isShowHandHelper = true;
        EXPECT_TRUE(screen.AnimHelper());
        HandHelper* hand = HandHelper::Instance();
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->IsScriptRunning());
        hand->AnimHelperStop(false);
        driver.world.Destroy(panel);
        Leave(screen);
    }
}

// Task 6: "... created the [heavens] and the [earth], not the {cars}."
TEST_F(MarkWordsViewTest, AStrokeIsCheckedWhenTheFingerLiftsAndEachAnswerIsAStar)
{
    OpenWordTask(6);
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(task->AnswerStarsCount(), 2) << "one star per answer group";
    const engine::Vec3 heavens = screen.PieceObj(Find(screen, u"heavens"))->Position();
    const engine::Vec3 earth = screen.PieceObj(Find(screen, u"earth"))->Position();
    Press(heavens);
    PointAt(earth);
    driver.Step(frame);
    EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(Find(screen, u"earth"))].marked);
    EXPECT_EQ(screen.SelectedAnswCount(), 0) << "nothing is checked while the finger is down";
    EXPECT_FALSE(IsDone(screen));
    Release();
    EXPECT_TRUE(IsDone(screen));
}

// Task 7: "Let us [love] one [another]."
TEST_F(MarkWordsViewTest, PaintedAnswersPayWhenTheFingerLiftsAndTheStarsAreAlwaysCorrect)
{
    OpenWordTask(7);
    task->isShowCheckMarkButton = false;
    TaskMarkWordsColorizeScript& screen = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_TRUE(task->isDoneButtonStarsAlwaysCorrect);
    std::vector<engine::Vec3> love;
    for (int i = 0; i < static_cast<int>(screen.Pieces().size()); ++i)
        if (screen.Pieces()[static_cast<std::size_t>(i)].group == 0)
            love.push_back(screen.PieceObj(i)->Position());
    ASSERT_EQ(love.size(), 4u);
    // An unpainted letter is filled white: the default area's panel colour is clear.
    EXPECT_EQ(screen.UnpaintedColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    const engine::Object* first = screen.PieceObj(Find(screen, u"l"))->FindChild("letterT");
    EXPECT_EQ(first->GetComponent<IPelText>()->Color(), screen.UnpaintedColor());
    Press(love.front());
    for (const engine::Vec3& at : love)
    {
        PointAt(at);
        driver.Step(frame);
    }
    EXPECT_EQ(screen.TaskAdditionalScore(), 0) << "paid when the finger lifts";
    EXPECT_FALSE(task->isShowCheckMarkButton);
    Release();
    EXPECT_EQ(screen.TaskAdditionalScore(), 10);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_TRUE(task->isShowCheckMarkButton) << "the check mark comes with the first check";
    Leave(screen);
    // A panel colour set by the area fills the letters.
    OpenWordTask(7);
    WorkArea().bgColor = engine::Color{0.9f, 0.95f, 1.0f, 1.0f};
    TaskMarkWordsColorizeScript& tinted = Start<TaskMarkWordsColorizeScript>();
    ASSERT_TRUE(tinted.IsTaskSet());
    EXPECT_EQ(tinted.UnpaintedColor(), (engine::Color{0.9f, 0.95f, 1.0f, 1.0f}));
}

TEST_F(MarkWordsViewTest, AVerseWithoutTextOrAnswersIsRefusedWithItsMessage)
{
    const struct
    {
        std::u16string verse;
        const char* message;
    } cases[] = {{u"", "No verse text!"}, {u"God is love.", "Task has no answers!"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        log.Clear();
        OpenWordTask(6);
        Model()->verse = c.verse;
        TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
        EXPECT_FALSE(screen.IsTaskSet());
        EXPECT_TRUE(log.Mentions(c.message));
    }
    log.Clear();
    OpenWordTask(6);
    Model()->mode = "";
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    EXPECT_TRUE(screen.IsTaskSet()) << "an empty mode counts as no_count";
    EXPECT_TRUE(log.Mentions("No mode text!"));
}

// A stored marker result shorter than the verse's pieces belongs to another verse: nothing of it
// is restored. The colour view restores what a shorter list holds.
TEST_F(MarkWordsViewTest, AShortStoredResultRestoresNothingInTheMarkerView)
{
    for (const bool colours : {false, true})
    {
        SCOPED_TRACE(colours ? "colours" : "marker");
        OpenWordTask(colours ? 7 : 6);
        auto stored = std::make_unique<TaskMarkWordsResult>(task->taskId);
        stored->lesson = lesson;
        stored->selects = {true, false};
        stored->selectsColors = {"FF0000FF", "00000000"};
        LessonResult::AddTaskResult(task, std::move(stored), true);
        log.Clear();
        TaskMarkWordsScript& screen =
            colours ? static_cast<TaskMarkWordsScript&>(Start<TaskMarkWordsColorizeScript>())
                    : Start<TaskMarkWordsScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        int first = -1;
        for (int i = 0; i < static_cast<int>(screen.Pieces().size()) && first < 0; ++i)
            if (screen.Pieces()[static_cast<std::size_t>(i)].kind != 0) first = i;
        EXPECT_EQ(screen.Pieces()[static_cast<std::size_t>(first)].marked, colours);
        EXPECT_EQ(log.Mentions("MarkWords: word #2 = cars  select=False is out of order in results"),
                  !colours);
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

// A group over a line break has a mark per line; tapping either toggles both, and the group is
// stored and restored as one answer.
TEST_F(MarkWordsViewTest, AGroupOverALineBreakHasTwoMarksThatToggleTogether)
{
    OpenWordTask(6);
    Model()->verse = u"God made [the heavens\nand the earth] and [me], not {cars}.";
    TaskMarkWordsScript& screen = Start<TaskMarkWordsScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    const int first = Find(screen, u"the heavens"), second = Find(screen, u"and the earth");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    const auto* head = screen.InkMark(first)->GetComponent<WordMark>();
    const auto* tail = screen.InkMark(second)->GetComponent<WordMark>();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(head->childIdxs, std::vector<int>{1});
    EXPECT_EQ(tail->parentIdx, 0);
    EXPECT_FALSE(tail->Text.has_value());
    EXPECT_EQ(tail->segmentIdx, -1);
    for (const int tapped : {second, first})
    {
        SCOPED_TRACE(tapped == first ? "first line" : "second line");
        Tap(screen.PieceObj(tapped)->Position());
        EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(first)].marked);
        EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(second)].marked);
        EXPECT_TRUE(LookOf(*screen.InkMark(second)).ink);
        EXPECT_EQ(screen.SelectedAnswCount(), 1) << "one answer group";
        Tap(screen.PieceObj(tapped)->Position());
        EXPECT_FALSE(screen.Pieces()[static_cast<std::size_t>(first)].marked);
        EXPECT_FALSE(screen.Pieces()[static_cast<std::size_t>(second)].marked);
    }
    // A stroke across both lines marks the group once.
    Press(screen.PieceObj(first)->Position());
    PointAt(screen.PieceObj(second)->Position());
    driver.Step(frame);
    Release();
    EXPECT_TRUE(screen.Pieces()[static_cast<std::size_t>(second)].marked);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    Tap(screen.PieceObj(Find(screen, u"me"))->Position());
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
    TaskMarkWordsScript& again = Start<TaskMarkWordsScript>();
    EXPECT_TRUE(again.Pieces()[static_cast<std::size_t>(second)].marked);
    EXPECT_TRUE(again.Pieces()[static_cast<std::size_t>(Find(again, u"cars"))].crossed);
    EXPECT_TRUE(IsDone(again)) << "the group restored as one answer";
}

} // namespace
} // namespace pelluvia::test
