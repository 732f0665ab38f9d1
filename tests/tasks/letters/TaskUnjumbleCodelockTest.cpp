#include "tasks/letters/TaskUnjumbleCodelockScript.h"

#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TaskUnjumble.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/letters/LettersFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "tasks/framework/BestResult.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/WheelAiming.h"

#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

using CodelockScreen = TaskUnjumbleCodelockScript;
using Blocks = std::vector<std::u16string>;
using Wheels = std::vector<std::vector<CodeLock::ItemPoint>>;

// Three wheels of short end words beside a longer one, in Latin and in Arabic.
std::vector<Wheels> ShortEndWheels()
{
    return {{{{u"Jo", 0}, {u"is", 1}, {u"we", 2}},
             {{u"saw", 0}, {u"met", 1}, {u"had", 2}},
             {{u"Jonah", 0}, {u"Fish", 1}, {u"love", 2}}},
            {{{u"\u0645\u062D", 0}, {u"\u0641\u0631", 1}, {u"\u0628\u063A", 2}},
             {{u"\u0647\u0648", 0}, {u"\u0647\u064A", 1}, {u"\u0647\u0645", 2}},
             {{u"\u0645\u062D\u0628\u0629", 0}, {u"\u0641\u0631\u062D", 1}, {u"\u0628\u063A\u0636", 2}}}};
}

// Four lines, three of them of two blocks: the third drum holds one syllable among empty items.
constexpr const char* mostlyEmptyThirdDrum = R"({"id": 1, "type": "unjumble", "points": 2, "data": {
    "title": "Open the lock", "unjumble": "codelock", "keep_answers_order": true,
    "text": "[LO][VE]\n[JO][Y]\n[PE][A][CE]\n[HA]{TE}"}})";

// Two answers and a decoy, three blocks each, in the words view.
std::string LockTask(const std::string& extra = "")
{
    return R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "Open the lock", "unjumble": "codelock",
        "view": "words", "text": "[God] [is] [love]\n[Jesus] [wept] [much]\n{[Fish] [can] [swim]}")" +
           extra + R"(}})";
}

TEST(TaskUnjumbleCodelockText, LinesCutIntoBlocksAndAnswers)
{
    EXPECT_EQ(CodelockScreen::Blocks(u"[God] [is] [love]"), (Blocks{u"God", u"is", u"love"}));
    EXPECT_EQ(CodelockScreen::Blocks(u"{[Fish] [can]}"), (Blocks{u"Fish", u"can"}));
    EXPECT_EQ(CodelockScreen::Blocks(u"[HA]{TE}"), (Blocks{u"HA", u"TE"})) << "a brace is no letter";
    EXPECT_EQ(CodelockScreen::Blocks(u"[a][b][]"), (Blocks{u"a", u"b", u""}));
    EXPECT_EQ(CodelockScreen::Blocks(u"[ba][na] [na]"), (Blocks{u"ba", u"na", u"na"}));
    EXPECT_EQ(CodelockScreen::AnswerOf({u"God", u"is", u"lo\u00ADve"}, u" "), u"God is love");
    EXPECT_EQ(CodelockScreen::AnswerOf({u"ba", u"na", u"na"}, u""), u"banana");
}

class TaskUnjumbleCodelockTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(LockTask());
    }

    // A wide and a tall window, in units.
    static std::array<engine::Vec2, 2> WideAndTall() { return {{{1280.0f, 720.0f}, {720.0f, 1280.0f}}}; }

    // Lays the lock task out in a window of the given size in units.
    CodelockScreen& StartLockIn(engine::Vec2 window)
    {
        ::test::TestScreen::UseMetrics(window);
        UseTask(LockTask());
        return Start<CodelockScreen>();
    }

    // Swipes the drum up by about one item until it shows the text.
    void TurnTo(CodelockScreen& screen, int wheel, std::u16string_view text)
    {
        engine::Object& object = *screen.codeLock->WheelObject(wheel);
        const float reach = 0.35f * screen.codeLock->Size().y;
        for (int swipes = 0;
             swipes < 6 && screen.codeLock->GetItemSelectedText(wheel) != std::u16string(text); ++swipes)
        {
            const engine::Vec3 at = object.Position();
            Drag({at.x, at.y - reach, at.z}, {at.x, at.y + reach, at.z});
            Run(0.5);
        }
        ASSERT_EQ(screen.codeLock->GetItemSelectedText(wheel), std::u16string(text));
    }

    void Spell(CodelockScreen& screen, const Blocks& blocks)
    {
        for (std::size_t k = 0; k < blocks.size(); ++k)
            TurnTo(screen, static_cast<int>(k), blocks[k]);
        Run(2.5);
    }
};

// The frame and its shadow beside it stay on the screen, in a wide window and in a tall one,
// whose larger padding pushes them further out.
TEST_F(TaskUnjumbleCodelockTest, TheLocksFrameAndShadowStayOnTheScreen)
{
    for (const engine::Vec2 window : WideAndTall())
    {
        SCOPED_TRACE(window.x);
        auto& screen = StartLockIn(window);
        ASSERT_NE(screen.codeLock, nullptr);
        const float edge = PelluviaController::ScreenWidth / 2.0f;
        for (const char* name : {"codelockFrame", "codelockFrameShadow"})
        {
            const engine::Object* face = screen.codeLock->GetObject().FindChild(name);
            ASSERT_NE(face, nullptr) << name;
            const float half = face->GetComponent<engine::SlicedSprite>()->Size().x / 2.0f;
            EXPECT_LE(face->Position().x + half, edge) << name;
            EXPECT_GE(face->Position().x - half, -edge) << name;
            // A wide window leaves room beside the frame and its shadow, as beside the title band.
            if (window.x > window.y)
            {
                EXPECT_GE(edge - std::max(face->Position().x + half, half - face->Position().x),
                          4.0f * PelluviaController::padding)
                    << name;
            }
        }
        EXPECT_NEAR(screen.codeLock->GetObject().Position().x,
                    screen.codeLock->GetObject().Parent()->Position().x, 0.01f)
            << "the lock stands in the middle of its area";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// In a tall window three word wheels share the width of a phone: the words, which all take the
// size that fits the narrowest box, still stand about a twentieth of the shorter side high.
TEST_F(TaskUnjumbleCodelockTest, LongWordsOnNarrowWheelsStayLegible)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 1280.0f * 0.5f * 0.025f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    UseTask(R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Open", "unjumble": "codelock",
        "view": "words", "text": "[Бог] [создал] [свет]\n[Ной] [построил] [ковчег]\n[Иона] [видел] [рыбу]\n{[Рыбы] [умеют] [говорить]}"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    ASSERT_EQ(screen.codeLock->ItemsCount(), 3);
    for (int j = 0; j < 3; ++j)
        for (engine::Object* point : screen.codeLock->Wheel(j)->Points())
        {
            const auto* label = point->FindChild("Text")->GetComponent<IPelText>();
            EXPECT_GE(label->GetFontSize(), 0.048f * 720.0f) << "wheel " << j << " " << point->Name();
        }
}

// A block of two words keeps to one line on the narrow wheels of a tall window: it shrinks
// rather than breaking inside its drum.
TEST_F(TaskUnjumbleCodelockTest, ABlockOfTwoWordsStaysOnOneLineOnANarrowWheel)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    UseTask(R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Open", "unjumble": "codelock",
        "view": "words", "text": "[God] [made] [light]\n[Noah] [built] [a boat]\n[Jonah] [saw] [a fish]\n{[Fish] [can] [talk]}"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    ASSERT_EQ(screen.codeLock->ItemsCount(), 3);
    int blocks = 0;
    for (engine::Object* point : screen.codeLock->Wheel(2)->Points())
    {
        auto* label = point->FindChild("Text")->GetComponent<IPelText>();
        if (label->Text().find(u' ') == std::u16string::npos) continue;
        ++blocks;
        SCOPED_TRACE(engine::Utf::ToUtf8(label->Text()));
        EXPECT_LT(label->PreferredHeight(), 1.5f * label->GetFontSize()) << "the block breaks into two lines";
        EXPECT_GE(label->GetFontSize(), 18.0f);
    }
    EXPECT_EQ(blocks, 2);
}

// The frame takes the lock area's colour, drawn opaque over its darker shadow, and the drums and
// the frame's filled middle cover the shadow, so that the rim round the wheels is the frame and
// not the shadow set off from it.
TEST_F(TaskUnjumbleCodelockTest, TheFrameIsOpaqueInTheAreasColour)
{
    const struct Case
    {
        const char* what;
        std::string areas;
        engine::Color expected;
    } cases[] = {
        {"the default faint area", "", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"the lesson's half-clear brown",
         R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30},
            {"name": "work2", "height": 40, "bg_color": "#8B5A3C80"}])",
         ColorUtils::HexToColor("#8B5A3CFF")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UseTask(LockTask(c.areas));
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.codeLock, nullptr);
        const engine::Object* frameObj = screen.codeLock->GetObject().FindChild("codelockFrame");
        const engine::Object* shadow = screen.codeLock->GetObject().FindChild("codelockFrameShadow");
        ASSERT_NE(frameObj, nullptr);
        ASSERT_NE(shadow, nullptr);
        const engine::Color face = frameObj->GetComponent<engine::SlicedSprite>()->GetColor();
        EXPECT_NEAR(face.r, c.expected.r, 0.01f);
        EXPECT_NEAR(face.g, c.expected.g, 0.01f);
        EXPECT_NEAR(face.b, c.expected.b, 0.01f);
        EXPECT_FLOAT_EQ(face.a, 1.0f);
        EXPECT_LT(frameObj->Position().z, shadow->Position().z) << "the frame covers its shadow";
        EXPECT_GT(shadow->Position().z, screen.codeLock->WheelObject(0)->Position().z)
            << "the drums cover the shadow";
        // The frame's picture is a ring 4 to 16 units in from its edge, clear in the middle: the
        // fill closes the middle under the ring, so the shadow does not show inside the frame.
        const engine::Object* fill = screen.codeLock->GetObject().FindChild("codelockFrameFill");
        const engine::Object* ground = screen.codeLock->GetObject().FindChild("Background");
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(ground, nullptr);
        const auto* fillFace = fill->GetComponent<engine::SlicedSprite>();
        EXPECT_NEAR(fillFace->GetColor().r, face.r, 0.01f);
        EXPECT_FLOAT_EQ(fillFace->GetColor().a, 1.0f);
        const engine::Vec2 ring = frameObj->GetComponent<engine::SlicedSprite>()->Size();
        for (int axis = 0; axis < 2; ++axis)
        {
            EXPECT_GE(fillFace->Size()[axis], ring[axis] - 32.0f) << "reaches the ring";
            EXPECT_LE(fillFace->Size()[axis], ring[axis] - 8.0f) << "ends under it";
            EXPECT_NEAR(fill->Position()[axis], frameObj->Position()[axis], 0.01f);
        }
        EXPECT_LT(fill->Position().z, shadow->Position().z) << "the fill covers the shadow";
        EXPECT_GT(fill->Position().z, ground->Position().z) << "the ground between the drums stays dark";
        // The frame stands a little right of the lock: a ground wider than the drums would show
        // as a dark sliver outside the ring's rounded left corners.
        EXPECT_LE(ground->GetComponent<engine::SlicedSprite>()->Size().x, screen.codeLock->Size().x + 0.01f)
            << "the ground stays within the drums' sides";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleCodelockTest, TheLockKeepsToSixDrumsAndJoinsTheirFrontItems)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    std::vector<std::vector<CodeLock::ItemPoint>> lists;
    for (int j = 0; j < 7; ++j)
        lists.push_back({{u"God", 0}, {u"is\nlove", 1}, {u"a", 2}});
    CodeLock* lock = CodeLock::Create(parent, engine::Vec3(0.0f), lists, {900.0f, 200.0f}, {}, {}, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->ItemsCount(), 6) << "lists beyond the sixth are left out";
    EXPECT_FALSE(lock->GetItemSelectedText(7).has_value());
    EXPECT_EQ(lock->WheelObject(2)->Name(), "CodeLockItem2");
    for (int j = 0; j < 6; ++j)
        lock->SelectItemPointById(j, j == 1 ? 1 : 0);
    Run(0.5);
    lock->SelectItemPointById(0, 99);
    Run(0.5);
    EXPECT_EQ(lock->GetItemSelectedText(0), u"God") << "an unknown id leaves the wheel where it is";
    lock->selectionConnector = u" ";
    EXPECT_EQ(lock->Selection(), u"God islove God God God God");
    lock->selectionConnector.clear();
    EXPECT_EQ(lock->Selection(), u"GodisloveGodGodGodGod");
    EXPECT_EQ(CodeLock::Create(parent, engine::Vec3(0.0f), {lists[0]}, {900.0f, 200.0f}, {}, {}, false),
              nullptr);
}

// Lines of seven blocks on a lock of six wheels: the last wheel carries the last two blocks of
// each line, and the hand spells both lines whole.
TEST_F(TaskUnjumbleCodelockTest, BlocksBeyondTheSixthWheelRideOnTheLastOne)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock",
        "text": "[a][b][c][d][e][f][g]\n[h][i][j][k][l][m][n]"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.codeLock->ItemsCount(), 6);
    std::vector<std::u16string> last;
    for (const CodeLock::ItemPoint& item : screen.codeLock->Items(5))
        last.push_back(item.text);
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (Blocks{u"f g", u"m n"})) << "joined by the words view's space";
    SolveByHand(screen, 60.0);
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    EXPECT_TRUE(IsDone(screen));
}

// Wheels of Arabic words stand from the right, the first rightmost; the selection still joins
// them in reading order. A column of wheels keeps its order downwards.
TEST_F(TaskUnjumbleCodelockTest, WheelsOfARightToLeftScriptStandFromTheRight)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const std::vector<CodeLock::ItemPoint> god{{u"\u0627\u0644\u0644\u0647", 0}};
    const std::vector<CodeLock::ItemPoint> love{{u"\u0645\u062D\u0628\u0629", 0}};
    const std::vector<CodeLock::ItemPoint> latin{{u"God", 0}};
    const struct Case
    {
        const char* what;
        std::vector<std::vector<CodeLock::ItemPoint>> lists;
        bool vertical;
        // Of the first wheel against the last: +1 right of it (or above), -1 left of it.
        float side;
    } cases[] = {
        {"Arabic row", {god, love, love}, false, 1.0f},
        {"Latin row", {latin, latin, latin}, false, -1.0f},
        {"Arabic column", {god, love, love}, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CodeLock* lock =
            CodeLock::Create(parent, engine::Vec3(0.0f), c.lists, {600.0f, 200.0f}, {}, {}, c.vertical);
        ASSERT_NE(lock, nullptr);
        const engine::Vec3 first = lock->WheelObject(0)->Position();
        const engine::Vec3 last = lock->WheelObject(2)->Position();
        EXPECT_GT(c.side * ((c.vertical ? first.y : first.x) - (c.vertical ? last.y : last.x)), 100.0f);
        EXPECT_NEAR(c.vertical ? first.y : first.x, -(c.vertical ? last.y : last.x), 2.0f)
            << "the row stays centred";
        lock->selectionConnector = u" ";
        EXPECT_EQ(lock->Selection(),
                  c.lists[0][0].text + u" " + c.lists[1][0].text + u" " + c.lists[2][0].text);
        driver.world.Destroy(lock->GetObject());
    }
}

// The lesson gives the words' colour and the front word turns the theme's red; on the pale drum
// each reads through its near-black rim, whatever its colour and size.
TEST_F(TaskUnjumbleCodelockTest, TheWordsReadOnTheirDrums)
{
    struct Words
    {
        const char* what;
        engine::Color colour;
    };
    const Words cases[] = {
        {"unset, the theme's text colour", {}},
        {"the sample lock's orange", ColorUtils::HexToColor("#F15A24FF")},
        {"white", ColorUtils::Theme(PelluviaColors::White)},
    };
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const std::vector<std::vector<CodeLock::ItemPoint>> lists(3, {{u"God", 0}, {u"is", 1}, {u"love", 2}});
    for (const Words& c : cases)
    {
        SCOPED_TRACE(c.what);
        CodeLock* lock =
            CodeLock::Create(parent, engine::Vec3(0.0f), lists, {900.0f, 200.0f}, c.colour, {}, false);
        ASSERT_NE(lock, nullptr);
        Run(0.5);
        for (int j = 0; j < lock->ItemsCount(); ++j)
        {
            const engine::Object* drum = lock->WheelObject(j)->FindDeep("WheelMesh");
            ASSERT_NE(drum, nullptr);
            const engine::Color face = drum->GetComponent<engine::MeshRenderer>()->GetColor();
            for (engine::Object* point : lock->Wheel(j)->Points())
            {
                const auto* text = point->GetComponentInChildren<engine::Text>(true);
                ASSERT_NE(text, nullptr);
                ASSERT_TRUE(text->settings.outline.enabled) << "wheel " << j;
                // As the screen check reads it: on the drum, or on the text's own rim.
                const float ratio =
                    std::max(ColorUtils::ContrastRatio(text->GetColor(), face),
                             ColorUtils::ContrastRatio(text->GetColor(), text->settings.outline.color));
                EXPECT_GE(ratio, 4.5f) << "wheel " << j << " " << point->Name();
                // The rim counts as the letters' ground only when it is wide enough to be seen:
                // a twelfth of the em, and 2 units at least.
                const float rim = text->settings.outline.distance.x;
                EXPECT_GE(rim, text->settings.fontSize / 12.0f) << "wheel " << j;
                EXPECT_GE(rim * text->GetObject().LossyScale().x, 2.0f) << "wheel " << j;
            }
        }
        driver.world.DestroyImmediate(lock->GetObject());
    }
}

// On a row of word wheels the first wheel's words stand right and the last wheel's left, so that
// neighbouring words read as one line; wheels of single characters keep them centred.
TEST_F(TaskUnjumbleCodelockTest, WordWheelsLeanTogetherAndSingleCharactersStayCentred)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const auto alignments = [](const CodeLock& lock, int wheel)
    {
        std::vector<int> found;
        for (const engine::Object* point : lock.Wheel(wheel)->Points())
            if (const engine::Object* child = point->FindChild("Text"))
                if (const auto* label = child->GetComponent<IPelText>()) found.push_back(label->Alignment());
        return found;
    };
    const std::vector<CodeLock::ItemPoint> words{{u"God", 0}, {u"is", 1}, {u"love", 2}};
    CodeLock* lock =
        CodeLock::Create(parent, engine::Vec3(0.0f), {words, words, words}, {900.0f, 200.0f}, {}, {}, false);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(alignments(*lock, 0), (std::vector<int>{5, 5, 5})) << "middle right";
    EXPECT_EQ(alignments(*lock, 2), (std::vector<int>{3, 3, 3})) << "middle left";
    const std::vector<int> middle = alignments(*lock, 1);
    ASSERT_FALSE(middle.empty());
    EXPECT_NE(middle.front(), 3);
    EXPECT_NE(middle.front(), 5);
    // A row read from the right stands mirrored: its first wheel, rightmost, leans left.
    const std::vector<CodeLock::ItemPoint> arabic{
        {u"\u0645\u062D", 0}, {u"\u0641\u0631", 1}, {u"\u0628\u063A", 2}};
    CodeLock* mirrored = CodeLock::Create(parent, engine::Vec3(0.0f), {arabic, arabic, arabic},
                                          {900.0f, 200.0f}, {}, {}, false);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(alignments(*mirrored, 0), (std::vector<int>{3, 3, 3})) << "middle left, towards wheel 1";
    EXPECT_EQ(alignments(*mirrored, 2), (std::vector<int>{5, 5, 5})) << "middle right, towards wheel 1";
    const std::vector<CodeLock::ItemPoint> letters{{u"A", 0}, {u"B", 1}, {u"C", 2}};
    CodeLock* single =
        CodeLock::Create(parent, engine::Vec3(0.0f), {letters, letters}, {900.0f, 200.0f}, {}, {}, false);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(alignments(*single, 0), alignments(*single, 1));
    EXPECT_EQ(alignments(*single, 0).front(), middle.front()) << "centred like a middle wheel";
    // A wheel turns to an item by its number only within the first wheel's items.
    single->SelectItemPointByNum(1, 2);
    Run(0.5);
    EXPECT_EQ(single->GetItemSelectedText(1), u"C");
    single->SelectItemPointByNum(1, 3);
    Run(0.5);
    EXPECT_EQ(single->GetItemSelectedText(1), u"C") << "no item 3: the wheel stays";
}

// The world x of the left and right ends of the letters an item point shows.
std::pair<float, float> WordExtent(engine::Object& point)
{
    float left = 1e9f;
    float right = -1e9f;
    auto* text = point.GetComponentInChildren<engine::Text>(true);
    if (!text) return {left, right};
    const engine::TextLayout& layout = text->Layout();
    for (std::size_t i = 0; i < text->GetText().size() && i < layout.characters.size(); ++i)
    {
        const auto& character = layout.characters[i];
        for (const float x : {character.cursor.x, character.cursor.x + character.advance})
        {
            const float world = text->GetObject().TransformPoint({x, 0.0f, 0.0f}).x;
            left = std::min(left, world);
            right = std::max(right, world);
        }
    }
    return {left, right};
}

// The end wheels' words stand on their wheel's half towards the middle wheel, in either reading
// direction, and keep clear of the divider there; a middle wheel's word stands in its middle.
TEST_F(TaskUnjumbleCodelockTest, LeaningWordsStandTowardsTheMiddleAndClearOfTheDividers)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const std::vector<CodeLock::ItemPoint> latin{{u"God", 0}, {u"is", 1}, {u"love", 2}};
    const std::vector<CodeLock::ItemPoint> arabic{
        {u"\u0645\u062D", 0}, {u"\u0641\u0631", 1}, {u"\u0628\u063A", 2}};
    const float p = PelluviaController::padding;
    for (const auto& words : {latin, arabic})
    {
        CodeLock* lock = CodeLock::Create(parent, engine::Vec3(0.0f), {words, words, words},
                                          {1200.0f, 200.0f}, {}, {}, false);
        ASSERT_NE(lock, nullptr);
        Run(0.5);
        const float middle = lock->WheelObject(1)->Position().x;
        // Half a wheel's width: half the distance between neighbouring centres, less the gap.
        const float half = std::fabs(lock->WheelObject(0)->Position().x - middle) / 2.0f - 0.2f * p;
        for (int j = 0; j < 3; ++j)
        {
            const float centre = lock->WheelObject(j)->Position().x;
            for (engine::Object* point : lock->Wheel(j)->Points())
            {
                const auto [left, right] = WordExtent(*point);
                SCOPED_TRACE(std::to_string(j) + " " + std::to_string(left) + ".." + std::to_string(right) +
                             " on " + std::to_string(centre - half) + ".." + std::to_string(centre + half));
                ASSERT_LT(left, right);
                if (j == 1)
                {
                    EXPECT_NEAR((left + right) / 2.0f, centre, 0.05f * half);
                    continue;
                }
                const float towards = middle > centre ? 1.0f : -1.0f;
                const float nearEnd = towards > 0.0f ? right : left;
                const float farEnd = towards > 0.0f ? left : right;
                EXPECT_GT(towards * (farEnd - centre), 0.0f) << "on the half towards the middle";
                EXPECT_GT(towards * (centre + towards * half - nearEnd), 2.0f * p) << "clear of the divider";
            }
        }
        driver.world.DestroyImmediate(lock->GetObject());
    }
}

// Once the items share one font, each end wheel leans its words within a box as wide as its own
// widest word, centred on the drum: the wheel's words end together towards the middle wheel, and
// the column of them stands in the middle of the drum, however short one wheel's words are, in
// either reading direction; so the lock reads as one sentence, neither pushed against its
// dividers nor leaving an empty band at its outer sides.
TEST_F(TaskUnjumbleCodelockTest, EndWheelsLeanTheirWordsWithinABoxOfTheirWidestWord)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const float p = PelluviaController::padding;
    for (const Wheels& words : ShortEndWheels())
    {
        CodeLock* lock =
            CodeLock::Create(parent, engine::Vec3(0.0f), words, {1200.0f, 200.0f}, {}, {}, false);
        ASSERT_NE(lock, nullptr);
        lock->SetEqualItemSizes(true);
        Run(0.5);
        const float middle = lock->WheelObject(1)->Position().x;
        for (const int j : {0, 2})
        {
            SCOPED_TRACE(j);
            const float centre = lock->WheelObject(j)->Position().x;
            const float towards = middle > centre ? 1.0f : -1.0f;
            const std::vector<engine::Object*> points = lock->Wheel(j)->Points();
            ASSERT_EQ(points.size(), 3u);
            const float nearEnd = [&]
            {
                const auto [left, right] = WordExtent(*points[0]);
                return towards > 0.0f ? right : left;
            }();
            float least = nearEnd;
            float most = nearEnd;
            for (engine::Object* point : points)
            {
                const auto [left, right] = WordExtent(*point);
                ASSERT_LT(left, right);
                EXPECT_NEAR(towards > 0.0f ? right : left, nearEnd, 0.1f * p)
                    << "the wheel's words end together";
                least = std::min(least, left);
                most = std::max(most, right);
            }
            EXPECT_GT(towards * (nearEnd - centre), 0.0f) << "towards the middle wheel";
            EXPECT_NEAR((least + most) / 2.0f, centre, p) << "the column stands in the middle of its drum";
        }
        driver.world.DestroyImmediate(lock->GetObject());
    }
}

// On a wide window the drums are only as wide as the lock's widest word needs, at the font the
// area's full width gave it, and each end wheel's words, leaning towards the middle wheel, stand
// as one column in the middle of their drum, however much shorter than another wheel's they are:
// the row reads as one line, without a wide empty band at the lock's outer sides. The English
// lock's words are short, so it is narrower than its area; the Russian one's widest word fills
// its drums.
TEST_F(TaskUnjumbleCodelockTest, OnAWideWindowTheDrumsAreAsWideAsTheirWords)
{
    ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
    const float p = PelluviaController::padding;
    const struct Case
    {
        const char* lines;
        bool narrower;
    } cases[] = {
        {R"([God] [made] [light]\n[Noah] [built] [a boat]\n[Jonah] [saw] [a fish]\n{[Fish] [can] [talk]})",
         true},
        {R"([Бог] [создал] [свет]\n[Ной] [построил] [ковчег]\n[Иона] [видел] [рыбу]\n{[Рыбы] [умеют] [говорить]})",
         false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        UseTask(std::string(R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Open the lock",
            "unjumble": "codelock", "view": "words", "text": ")") +
                c.lines + R"("}})");
        auto& screen = Start<CodelockScreen>();
        CodeLock* lock = screen.codeLock;
        ASSERT_NE(lock, nullptr);
        ASSERT_EQ(lock->ItemsCount(), 3);
        if (c.narrower)
        {
            EXPECT_LT(lock->Size().x, 0.8f * PelluviaController::ScreenWidth) << "narrower than its area";
        }
        const float step = std::fabs(lock->WheelObject(1)->Position().x - lock->WheelObject(0)->Position().x);
        float widest = 0.0f;
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE(j);
            const float centre = lock->WheelObject(j)->Position().x;
            float least = 1e9f;
            float most = -1e9f;
            for (engine::Object* point : lock->Wheel(j)->Points())
            {
                const auto [left, right] = WordExtent(*point);
                ASSERT_LT(left, right);
                least = std::min(least, left);
                most = std::max(most, right);
                widest = std::max(widest, right - left);
                EXPECT_GE(point->FindChild("Text")->GetComponent<IPelText>()->GetFontSize(),
                          CodeLock::itemFontMax);
            }
            EXPECT_NEAR((least + most) / 2.0f, centre, p)
                << "the wheel's words stand in the middle of its drum";
        }
        EXPECT_LE(step - widest, (CodeLock::fittedDrumPaddings + 1.0f) * p)
            << "a drum no wider than the words need";
        Leave(screen);
    }
}

// The front words of a row of wheels stand on plates of one width, each centred on its drum and
// holding every word of its wheel, leaning or not, so that the front row reads as a row of equal
// windows in either reading direction. A plate lies under every item on the drum's front half,
// turning or at rest, and over the drum itself.
TEST_F(TaskUnjumbleCodelockTest, TheFrontWordsStandOnARowOfEqualPlates)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const float p = PelluviaController::padding;
    for (const Wheels& words : ShortEndWheels())
    {
        CodeLock* lock =
            CodeLock::Create(parent, engine::Vec3(0.0f), words, {1200.0f, 200.0f}, {}, {}, false);
        ASSERT_NE(lock, nullptr);
        lock->SetEqualItemSizes(true);
        Run(0.5);
        std::vector<float> widths;
        for (int j = 0; j < lock->ItemsCount(); ++j)
        {
            SCOPED_TRACE(j);
            engine::Object* plate = lock->WordPlate(j);
            ASSERT_NE(plate, nullptr);
            const engine::Vec2 size = plate->GetComponent<PelSprite>()->Size();
            widths.push_back(size.x);
            const engine::Vec3 drum = lock->WheelObject(j)->Position();
            EXPECT_NEAR(plate->Position().x, drum.x, 0.01f) << "centred on its drum";
            EXPECT_NEAR(plate->Position().y, drum.y, 0.01f);
            EXPECT_LT(plate->Position().z, drum.z) << "over the drum";
            for (engine::Object* point : lock->Wheel(j)->Points())
            {
                const auto [left, right] = WordExtent(*point);
                EXPECT_GE(left, plate->Position().x - size.x / 2.0f + p) << "clear of its plate's side";
                EXPECT_LE(right, plate->Position().x + size.x / 2.0f - p) << "clear of its plate's side";
            }
            // Part way through a turn, the items on the drum's front half are drawn over the plate.
            lock->Wheel(j)->AnimToItemIdx((lock->Wheel(j)->SelectedPointIdx() + 1) % 3);
            driver.Step(frame);
            driver.Step(frame);
            EXPECT_FALSE(lock->WheelRests(j));
            for (const engine::Object* point : lock->Wheel(j)->Points())
            {
                const float z = point->Position().z;
                EXPECT_TRUE(z >= drum.z - 1.0f || z < plate->Position().z) << z;
            }
        }
        ASSERT_EQ(widths.size(), 3u);
        EXPECT_FLOAT_EQ(widths[0], widths[1]);
        EXPECT_FLOAT_EQ(widths[1], widths[2]);
        EXPECT_LT(widths[0], 0.9f * 1200.0f / 3.0f) << "a window, not the whole drum";
        driver.world.DestroyImmediate(lock->GetObject());
    }
}

// On a tall window's narrow drums each plate stays half a padding in from the dividers, and
// every word stays on its plate: a word too long for it takes the lock's one font down.
TEST_F(TaskUnjumbleCodelockTest, OnNarrowDrumsThePlatesAndTheirWordsKeepInsideTheDrums)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    const float p = PelluviaController::padding;
    // The lines as the task's text writes them, a line feed escaped.
    for (
        const std::string lines :
        {R"([Бог] [создал] [свет]\n[Ной] [построил] [ковчег]\n[Иона] [видел] [рыбу]\n{[Рыбы] [умеют] [говорить]})",
         R"([Бог] [благословил] [землю]\n[Ной] [построил] [ковчег]\n[Иона] [видел] [рыбу])"})
    {
        SCOPED_TRACE(lines);
        UseTask(R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Открой замок",
            "unjumble": "codelock", "view": "words", "text": ")" +
                lines + R"("}})");
        auto& screen = Start<CodelockScreen>();
        CodeLock* lock = screen.codeLock;
        ASSERT_NE(lock, nullptr);
        ASSERT_EQ(lock->ItemsCount(), 3);
        // The dividers reach more than a tenth of a padding either side of halfway between drums.
        const float step = std::fabs(lock->WheelObject(1)->Position().x - lock->WheelObject(0)->Position().x);
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE(j);
            engine::Object* plate = lock->WordPlate(j);
            ASSERT_NE(plate, nullptr);
            const float half = plate->GetComponent<PelSprite>()->Size().x / 2.0f;
            EXPECT_LE(half, step / 2.0f - 0.6f * p) << "half a padding clear of the dividers";
            const float centre = plate->Position().x;
            for (engine::Object* point : lock->Wheel(j)->Points())
            {
                const auto [left, right] = WordExtent(*point);
                ASSERT_LT(left, right);
                EXPECT_GE(left, centre - half + 0.4f * p) << point->Name();
                EXPECT_LE(right, centre + half - 0.4f * p) << point->Name();
            }
        }
        Leave(screen);
    }
}

TEST_F(TaskUnjumbleCodelockTest, ItemTextsAreReplacedOnAWheelWhenTheListIsLongEnough)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    CodeLock* lock = CodeLock::Create(parent, engine::Vec3(0.0f), 3, 2, {900.0f, 200.0f});
    ASSERT_NE(lock, nullptr);
    Run(0.5);
    EXPECT_EQ(lock->GetItemSelectedText(0), u".");
    lock->SetItemTexts(0, std::vector<std::u16string>{u"God", u"is", u"love", u"more"});
    EXPECT_EQ(lock->Items(0).size(), 3u) << "items beyond the wheel's are left out";
    EXPECT_EQ(lock->Items(0)[2].text, u"love");
    EXPECT_EQ(lock->Items(0)[2].id, 2);
    const std::u16string front = *lock->GetItemSelectedText(0);
    EXPECT_NE(front, u".") << "the item in front shows its new text";
    lock->SelectItemPointByText(0, u"love");
    Run(0.5);
    EXPECT_EQ(lock->GetItemSelectedText(0), u"love");
    lock->SetItemTexts(1, std::vector<CodeLock::ItemPoint>{{u"A", 10}, {u"B", 11}, {u"C", 12}});
    lock->SelectItemPointById(1, 12);
    Run(0.5);
    EXPECT_EQ(lock->GetItemSelectedText(1), u"C");
    EXPECT_EQ(lock->Selection(), u"loveC");
    // Shown texts follow the ids' items on every point of the drum.
    std::vector<std::u16string> shown;
    for (const engine::Object* point : lock->Wheel(1)->Points())
        if (const auto* anim = point->GetComponent<ItemAnim>()) shown.push_back(anim->text);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"A", u"B", u"C"}));
    lock->SetItemTexts(1, std::vector<std::u16string>{u"x", u"y"});
    EXPECT_EQ(lock->Items(1)[0].text, u"A") << "a list shorter than the wheel changes nothing";
    lock->SetItemTexts(7, std::vector<std::u16string>{u"x", u"y", u"z"});
    EXPECT_EQ(lock->Selection(), u"loveC");
}

TEST_F(TaskUnjumbleCodelockTest, OneWheelPerBlockWithEveryLinesBlockAndTheDecoyNeverCounts)
{
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.codeLock->ItemsCount(), 3);
    EXPECT_EQ(screen.codeLock->Items(0).size(), 3u);
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_NE(screen.codeLock->Items(0)[0].id, screen.codeLock->Items(1)[0].id)
        << "the first two wheels never start on one line";
    Spell(screen, {u"Fish", u"can", u"swim"});
    EXPECT_EQ(screen.SelectedAnswCount(), 0);
    Spell(screen, {u"Jesus", u"wept", u"much"});
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_EQ(screen.givenAnswersList, (Blocks{u"Jesus wept much"}));
    EXPECT_FALSE(IsDone(screen));
    Spell(screen, {u"God", u"is", u"love"});
    EXPECT_TRUE(IsDone(screen));
    Leave(screen);
    ASSERT_NE(Stored<TaskUnjumbleResult>(), nullptr);
    EXPECT_EQ(Stored<TaskUnjumbleResult>()->verse, u"0;1;");
}

TEST_F(TaskUnjumbleCodelockTest, KeptOrderMinimumAndGameModeBonus)
{
    struct Case
    {
        const char* name;
        std::string extra;
        Blocks given;
        bool done;
        int diamonds;
    };
    const Case cases[] = {
        {"kept order: the second answer fills line 2",
         R"(, "keep_answers_order": true)",
         {u"", u"Jesus wept much"},
         false,
         0},
        {"a minimum of one finishes at once", R"(, "min_correct_answers": 1)", {u"Jesus wept much"}, true, 0},
        {"game mode: the first answer earns one diamond",
         R"(, "game_mode": true)",
         {u"Jesus wept much"},
         false,
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(LockTask(c.extra));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<CodelockScreen>();
        Spell(screen, {u"Jesus", u"wept", u"much"});
        EXPECT_EQ(screen.givenAnswersList, c.given);
        EXPECT_EQ(IsDone(screen), c.done);
        EXPECT_EQ(screen.TaskAdditionalScore(), c.diamonds);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleCodelockTest, TheAnswersListNumbersItsLinesAndEndsWithAFullStop)
{
    const struct
    {
        const char* name;
        std::string extra;
        std::u16string atStart;
        std::u16string afterSecond;
        std::u16string afterBoth;
    } cases[] = {
        {"kept order", R"(, "keep_answers_order": true)", u"1: \n2: \n", u"1: \n2: Jesus wept much.",
         u"1: God is love;\n2: Jesus wept much."},
        {"found order", "", u"", u"1: Jesus wept much.", u"1: Jesus wept much;\n2: God is love."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(LockTask(c.extra));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        EXPECT_EQ(screen.answersTextContainer->Text(), c.atStart);
        Spell(screen, {u"Jesus", u"wept", u"much"});
        EXPECT_EQ(screen.answersTextContainer->Text(), c.afterSecond);
        Spell(screen, {u"God", u"is", u"love"});
        EXPECT_EQ(screen.answersTextContainer->Text(), c.afterBoth);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A resting drum of four syllables shows the syllables standing edge-on at its rims as faint
// copies on either side of the front one: a swipe brings the one below to the front. They hide
// while the drum turns, and an empty item, at the front or beside it, shows as a blank slot.
// Syllables on a drum of a wide window keep the top font of 60; on a larger drum (a tall
// window's lock) they grow with it, so that they do not stand a fifth of its height, and the
// faint neighbours above and below stay clear of the front syllable.
TEST_F(TaskUnjumbleCodelockTest, ALargeDrumsSyllablesGrowWithItClearOfTheirNeighbours)
{
    engine::Object& parent = driver.world.CreateObject("LockParent");
    const std::vector<std::vector<CodeLock::ItemPoint>> wheels{{{u"LO", 0}, {u"JO", 1}, {u"PE", 2}},
                                                               {{u"VE", 0}, {u"Y", 1}, {u"A", 2}},
                                                               {{u"CE", 0}, {u"", 1}, {u"", 2}}};
    const struct Case
    {
        float across;
        float least;
        float most;
    } cases[] = {{160.0f, 40.0f, CodeLock::itemFontMax}, {384.0f, 0.25f * 384.0f, 0.4f * 384.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.across);
        CodeLock* lock =
            CodeLock::Create(parent, engine::Vec3(0.0f), wheels, {700.0f, c.across}, {}, {}, false);
        ASSERT_NE(lock, nullptr);
        lock->SetEqualItemSizes(true);
        Run(0.5);
        ASSERT_TRUE(lock->WheelRests(0));
        const std::vector<engine::Object*> points = lock->Wheel(0)->Points();
        IPelText& front = *points[static_cast<std::size_t>(lock->Wheel(0)->SelectedPointIdx())]
                               ->FindChild("Text")
                               ->GetComponent<IPelText>();
        EXPECT_GE(front.GetFontSize(), c.least);
        EXPECT_LE(front.GetFontSize(), c.most);
        const float middle = front.Object().Position().y;
        for (const bool before : {true, false})
        {
            IPelText* neighbour = lock->NeighbourText(0, before);
            ASSERT_NE(neighbour, nullptr);
            ASSERT_TRUE(neighbour->Visible());
            // Line boxes, which hold the fonts' leading too: they may just touch.
            const float gap = std::abs(neighbour->Object().Position().y - middle) -
                              (front.RenderedHeight() + neighbour->RenderedHeight()) / 2.0f;
            EXPECT_GT(gap, -0.1f * front.GetFontSize()) << (before ? "above" : "below");
        }
        driver.world.DestroyImmediate(lock->GetObject());
    }
}

// On a tall window's narrow wheels the front words of a Russian lock take a smaller font: their
// faint neighbours still read as words, at 28 units at least and never larger than the front.
TEST_F(TaskUnjumbleCodelockTest, TheNeighboursOfNarrowWheelsStillReadAsWords)
{
    for (const engine::Vec2 window : WideAndTall())
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Открой замок",
            "unjumble": "codelock", "view": "words",
            "text": "[Бог] [создал] [свет]\n[Ной] [построил] [ковчег]\n[Иона] [видел] [рыбу]\n{[Рыбы] [умеют] [говорить]}"}})");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.codeLock, nullptr);
        for (int j = 0; j < screen.codeLock->ItemsCount(); ++j)
        {
            const float front = screen.codeLock->Wheel(j)
                                    ->Points()
                                    .front()
                                    ->FindChild("Text")
                                    ->GetComponent<IPelText>()
                                    ->GetFontSize();
            for (const bool before : {true, false})
            {
                IPelText* neighbour = screen.codeLock->NeighbourText(j, before);
                ASSERT_NE(neighbour, nullptr);
                EXPECT_GE(neighbour->GetFontSize(), 28.0f) << "wheel " << j << ", front " << front;
                EXPECT_LE(neighbour->GetFontSize(), front);
            }
        }
        Leave(screen);
    }
}

// A tall window with the default areas stands the lock in the middle of the room between the
// title's band and the bar, not at the bottom under an empty sky; the answers list keeps the
// A resting drum of four items stands two of them edge-on at its rims, where they would draw a
// hairline along the lock's top and bottom that reads as something beside the lock: those texts
// are hidden, and only the front one and its faint copies show.
TEST_F(TaskUnjumbleCodelockTest, ARestingDrumHidesTheTextsEdgeOnAtItsRims)
{
    UseTask(
        R"({"id": 1, "type": "unjumble", "points": 3, "data": {"title": "Open the lock", "unjumble": "codelock",
        "view": "words", "text": "[God] [made] [light]\n[Noah] [built] [a boat]\n[Jonah] [saw] [a fish]\n{[Fish] [can] [talk]}"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    CodeLock& lock = *screen.codeLock;
    Run(0.5);
    const float radius = lock.Size().y / 2.0f;
    for (int k = 0; k < lock.ItemsCount(); ++k)
    {
        SCOPED_TRACE(k);
        ASSERT_TRUE(lock.WheelRests(k));
        const std::vector<engine::Object*> points = lock.Wheel(k)->Points();
        ASSERT_EQ(points.size(), 4u);
        int shown = 0;
        for (const engine::Object* point : points)
        {
            const IPelText* text = point->FindChild("Text")->GetComponent<IPelText>();
            if (!text->Visible()) continue;
            ++shown;
            EXPECT_LT(std::abs(point->Position().y - lock.WheelObject(k)->Position().y), 0.9f * radius)
                << point->Name();
        }
        EXPECT_EQ(shown, 1) << "the front text alone";
    }
}

// band above it, its found answers clear of the lock.
TEST_F(TaskUnjumbleCodelockTest, OnATallWindowTheLockStandsInTheMiddleOfItsRoom)
{
    // One shuffle of the wheels, so that the turns spell only the answer asked for: with others
    // a turn on the way can land on the other line and find it first.
    TaskUtils::rnd().seed(1);
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    UseTask(LockTask());
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    const float H = PelluviaController::ScreenHeight;
    const float top = H / 2.0f - 0.14f * H;
    const float middle = (top + PelluviaController::NaviBarTopYPos()) / 2.0f;
    const float centre = screen.codeLock->GetObject().Position().y;
    EXPECT_NEAR(centre, middle, 0.03f * H);
    Spell(screen, {u"God", u"is", u"love"});
    ASSERT_NE(screen.answersTextContainer, nullptr);
    EXPECT_FALSE(screen.answersTextContainer->Text().empty());
    const float listBottom =
        screen.answersTextContainer->Object().Position().y - screen.answersTextContainer->PreferredHeight();
    EXPECT_GT(listBottom, centre + screen.codeLock->Size().y / 2.0f) << "the answers stand above the lock";
}

TEST_F(TaskUnjumbleCodelockTest, ARestingDrumShowsItsNeighboursAndEmptyItemsAsFaintDashes)
{
    UseTask(mostlyEmptyThirdDrum);
    auto& screen = Start<CodelockScreen>();
    CodeLock& lock = *screen.codeLock;
    ASSERT_EQ(lock.ItemsCount(), 3);
    Run(0.5);
    for (int k = 0; k < lock.ItemsCount(); ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_TRUE(lock.WheelRests(k));
        for (const bool before : {true, false})
        {
            const IPelText* neighbour = lock.NeighbourText(k, before);
            ASSERT_NE(neighbour, nullptr);
            const float front =
                lock.Wheel(k)->Points().front()->FindChild("Text")->GetComponent<IPelText>()->GetFontSize();
            // Smaller than the front word, yet large enough to read as a word of its own.
            EXPECT_LT(neighbour->GetFontSize(), 0.7f * front);
            EXPECT_GE(neighbour->GetFontSize(), std::min(0.6f * front, 40.0f));
        }
    }
    // The first wheel carries four syllables: both neighbours show, above and below the front.
    const IPelText& above = *lock.NeighbourText(0, true);
    const IPelText& below = *lock.NeighbourText(0, false);
    ASSERT_TRUE(above.Visible() && below.Visible());
    EXPECT_GT(above.Object().Position().y, lock.WheelObject(0)->Position().y);
    EXPECT_LT(below.Object().Position().y, lock.WheelObject(0)->Position().y);
    const std::u16string next = below.Text();
    EXPECT_NE(next, lock.GetItemSelectedText(0).value_or(u""));
    EXPECT_GE(ColorUtils::ContrastRatio(
                  above.Color(),
                  lock.Wheel(0)->GetObject().GetComponentInChildren<engine::MeshRenderer>()->material->color),
              7.0f);
    engine::Object& wheel = *lock.WheelObject(0);
    const engine::Vec3 at = wheel.Position();
    const float reach = 0.35f * lock.Size().y;
    Drag({at.x, at.y - reach, at.z}, {at.x, at.y + reach, at.z});
    Run(0.5);
    EXPECT_EQ(lock.GetItemSelectedText(0), next);

    lock.Wheel(0)->AnimToItemIdx((lock.Wheel(0)->SelectedItemIndex() + 2) % 4);
    driver.Step(frame);
    driver.Step(frame);
    EXPECT_FALSE(lock.WheelRests(0));
    EXPECT_FALSE(above.Visible()) << "hidden while the drum turns";
    Run(1.0);
    EXPECT_TRUE(lock.WheelRests(0));
    EXPECT_TRUE(above.Visible());

    // The third wheel holds one syllable among three empty items.
    lock.SelectItemPointByText(2, u"");
    Run(0.5);
    ASSERT_NE(lock.EmptyMark(2, 0), nullptr);
    EXPECT_TRUE(lock.EmptyMark(2, 0)->ActiveSelf()) << "an empty front item shows its dash";
    // A dash: low and short beside the words, in an ink fainter than the neighbours' yet seen on
    // the drum.
    const IPelText& word = *lock.Wheel(2)->Points().front()->FindChild("Text")->GetComponent<IPelText>();
    const engine::Color drum =
        lock.Wheel(2)->GetObject().GetComponentInChildren<engine::MeshRenderer>()->material->color;
    for (int place = 0; place < 3; ++place)
    {
        SCOPED_TRACE(place);
        const auto* dash = lock.EmptyMark(2, place)->GetComponent<PelSprite>();
        ASSERT_NE(dash, nullptr);
        EXPECT_LE(dash->Size().y, 0.2f * word.FontSizeUsedForBestFit());
        EXPECT_LE(dash->Size().y, 0.3f * dash->Size().x);
        EXPECT_LE(dash->Size().x, word.FontSizeUsedForBestFit());
        EXPECT_LT(ColorUtils::ContrastRatio(dash->Color(), drum),
                  ColorUtils::ContrastRatio(above.Color(), drum))
            << "fainter than the neighbours' letters";
        EXPECT_GE(ColorUtils::ContrastRatio(dash->Color(), drum), 2.0f);
    }
    lock.SelectItemPointByText(2, u"CE");
    Run(0.5);
    EXPECT_FALSE(lock.EmptyMark(2, 0)->ActiveSelf());
    EXPECT_TRUE(lock.EmptyMark(2, 1)->ActiveSelf() && lock.EmptyMark(2, 2)->ActiveSelf())
        << "its empty neighbours show dashes";
    EXPECT_FALSE(lock.NeighbourText(2, true)->Visible());
    EXPECT_FALSE(lock.EmptyMark(0, 0)->ActiveSelf() || lock.EmptyMark(0, 1)->ActiveSelf());
}

// A drum holding one syllable among empty items opens on the syllable whatever the shuffle, so
// that no wheel first shows a blank where letters should be; every item still leaves its place.
TEST_F(TaskUnjumbleCodelockTest, ADrumOfMostlyEmptyItemsOpensOnItsSyllable)
{
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(seed);
        TaskUtils::rnd().seed(seed);
        UseTask(mostlyEmptyThirdDrum);
        auto& screen = Start<CodelockScreen>();
        CodeLock& lock = *screen.codeLock;
        ASSERT_EQ(lock.ItemsCount(), 3);
        for (int k = 0; k < lock.ItemsCount(); ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_NE(lock.GetItemSelectedText(k).value_or(u""), u"");
        }
        const std::vector<CodeLock::ItemPoint>& items = lock.Items(2);
        for (std::size_t place = 0; place < items.size(); ++place)
            EXPECT_NE(items[place].id, static_cast<int>(place)) << "moved off its line's place";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// With the answers' order kept, each numbered line waits in a blank slot after its number, one
// under the other and as wide as its answer, until the answer fills it.
TEST_F(TaskUnjumbleCodelockTest, NumberedLinesWaitInBlankSlotsForTheirAnswers)
{
    UseTask(LockTask(R"(, "keep_answers_order": true)"));
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<CodelockScreen>();
    ASSERT_EQ(screen.answerSlots.size(), 2u);
    IPelText& list = *screen.answersTextContainer;
    const float left = list.Object().Position().x - list.TextContainerSize().x / 2.0f;
    const float number = list.GetPreferredValues(u"2: ").x;
    const float line = list.GetPreferredValues(u"2:").y;
    const std::u16string answers[] = {u"God is love", u"Jesus wept much"};
    float lastY = 1e9f;
    for (std::size_t i = 0; i < screen.answerSlots.size(); ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object* slot = screen.answerSlots[i].Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->ActiveInHierarchy());
        const auto* plate = slot->GetComponent<PelSprite>();
        EXPECT_GE(slot->Position().x - plate->Size().x / 2.0f, left + 0.9f * number) << "after the number";
        const float answer = list.GetPreferredValues(answers[i]).x;
        EXPECT_GE(plate->Size().x, answer) << "room for the answer";
        EXPECT_LE(plate->Size().x, answer + line) << "and no bar across the list";
        EXPECT_LT(slot->Position().y + plate->Size().y / 2.0f, lastY) << "one line under the other";
        lastY = slot->Position().y - plate->Size().y / 2.0f;
    }
    Spell(screen, {u"Jesus", u"wept", u"much"});
    EXPECT_TRUE(screen.answerSlots[0]->ActiveInHierarchy());
    EXPECT_FALSE(screen.answerSlots[1]->ActiveInHierarchy()) << "the answer stands in its place";
}

// The numbered lines of kept answers read in their answers' direction while they wait for them:
// in a list read from the right each number stands at the right with its colon on its left,
// between it and its answer's place, as on an answered line; in a list read from the left the
// colon follows the number on its right.
TEST_F(TaskUnjumbleCodelockTest, AWaitingNumberedLineKeepsItsColonOnTheAnswersSide)
{
    const struct Case
    {
        const char* what;
        const char* text;
        float colonSide;
    } cases[] = {
        {"Latin", "[God] [is] [love]\\n[Jesus] [wept] [much]", 1.0f},
        {"Arabic", "[\u0645\u062D][\u0628\u0629]\\n[\u0641\u0631][\u062D]\\n[\u0628\u063A]{\u0636}", -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UseTask(std::string(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t",
            "unjumble": "codelock", "keep_answers_order": true, "text": ")") +
                c.text + R"("}})");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        auto* text = screen.answersTextContainer->Object().GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        const std::u16string shown = text->GetText();
        const engine::TextLayout& layout = text->Layout();
        int colons = 0;
        for (std::size_t i = 1; i < shown.size() && i < layout.characters.size(); ++i)
        {
            if (shown[i] != u':') continue;
            ++colons;
            EXPECT_GT(c.colonSide * (layout.characters[i].cursor.x - layout.characters[i - 1].cursor.x), 0.0f)
                << "line " << colons;
        }
        EXPECT_EQ(colons, 2);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Without a font size of the task's, the numbered lines grow from 30 towards the room of their
// area, so that a short list does not stand small in it; every line still fits, and a size the
// task gives is kept.
TEST_F(TaskUnjumbleCodelockTest, AShortListWithoutAFontSizeGrowsToItsArea)
{
    struct Case
    {
        const char* name;
        const char* font;
        float least;
        float most;
    };
    for (const Case& c :
         {Case{"default", "", 50.0f, 78.0f}, Case{"given", R"(, "items_font_size": 30)", 30.0f, 30.0f}})
    {
        SCOPED_TRACE(c.name);
        UseTask(LockTask(
            R"(, "keep_answers_order": true, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30)" +
            std::string(c.font) + R"(}, {"name": "work2", "height": 40}])"));
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        IPelText& list = *screen.answersTextContainer;
        EXPECT_GE(list.GetFontSize(), c.least);
        EXPECT_LE(list.GetFontSize(), c.most);
        EXPECT_LE(list.GetPreferredValues(u"1: Jesus wept much;\n2: God is love.").y,
                  screen.workAreaHeight - 4.0f * PelluviaController::padding)
            << "the lines keep clear of the card's rim and the lock's frame";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The answers list stands on the lesson's picture, whatever its colours: in the theme's text
// colour or the area's own, it reads on a rim of its own.
TEST_F(TaskUnjumbleCodelockTest, TheAnswersListReadsOnItsOwnRim)
{
    for (const char* fontColor : {"", R"(, "font_color": "#FFFFFFFF")", R"(, "font_color": "#8B5A3CFF")"})
    {
        SCOPED_TRACE(fontColor);
        UseTask(LockTask(R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30)" +
                         std::string(fontColor) + R"(}, {"name": "work2", "height": 40}])"));
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        const auto* text = screen.answersTextContainer->Object().GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(text->GetColor(), text->settings.outline.color), 4.5f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The answers list stands in the middle on a card round its lines, a padding wider than the
// widest line it will hold at either side, not across the whole view: the numbered lines of a list that keeps
// its order from the start, and a list of found answers once the first is found; an empty list shows no card.
TEST_F(TaskUnjumbleCodelockTest, TheAnswersListStandsOnACardRoundItsLines)
{
    for (const bool keepOrder : {true, false})
    {
        SCOPED_TRACE(keepOrder);
        UseTask(LockTask(keepOrder ? R"(, "keep_answers_order": true)" : ""));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        // The card stands in the list's area, beside the list's scroll view.
        const engine::Object* area = &screen.answersTextContainer->Object();
        while (area && !area->FindChild("AnswersPlate"))
            area = area->Parent();
        ASSERT_NE(area, nullptr);
        const engine::Object* plate = area->FindChild("AnswersPlate");
        EXPECT_EQ(plate->ActiveSelf(), keepOrder) << "a card only under lines";
        if (!keepOrder) Spell(screen, {u"Jesus", u"wept", u"much"});
        ASSERT_TRUE(plate->ActiveSelf());
        const float p = PelluviaController::padding;
        IPelText& list = *screen.answersTextContainer;
        const float textTop = list.Object().Position().y + list.TextContainerSize().y / 2.0f;
        // Its lines with ink, a list of empty places ending with an empty line.
        const std::u16string text = list.Text();
        const auto rows = static_cast<float>(std::count(text.begin(), text.end(), u'\n') + 1);
        const float inked = text.back() == u'\n' ? rows - 1.0f : rows;
        const float linesBottom = textTop - list.PreferredHeight() * inked / rows;
        const engine::Vec2 size = plate->GetComponent<PelSprite>()->Size();
        const float areaTop = area->Position().y + screen.workAreaHeight / 2.0f;
        EXPECT_LE(plate->Position().y + size.y / 2.0f, areaTop) << "inside its area";
        EXPECT_GE(plate->Position().y + size.y / 2.0f, textTop) << "above the first line";
        EXPECT_LE(plate->Position().y - size.y / 2.0f, linesBottom) << "below the last line";
        EXPECT_GE(plate->Position().y - size.y / 2.0f, linesBottom - p) << "and no lower";
        const float widest = list.GetPreferredValues(u"2: Jesus wept much;").x;
        EXPECT_GE(size.x, widest + 2.0f * p - 0.01f) << "a padding beside the widest line";
        EXPECT_LE(size.x, widest + 3.0f * p) << "a card round the lines";
        EXPECT_NEAR(plate->Position().x, area->Position().x, 0.01f);
        // The lines start from the left of a block as wide as the widest, in the card's middle.
        const float linesLeft = list.Object().Position().x - list.TextContainerSize().x / 2.0f;
        EXPECT_NEAR(linesLeft + widest / 2.0f, plate->Position().x, 0.5f);
        EXPECT_LE(size.x / 2.0f + std::abs(plate->Position().x), PelluviaController::ScreenWidth / 2.0f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The numbered list's cream card keeps a rim in a shade of the list's ink, round the card it
// follows in size, and its blank slots a fill that stands off the card, so that card and places
// read on a pale sky.
TEST_F(TaskUnjumbleCodelockTest, TheAnswersCardIsRimmedAndItsSlotsStandOffIt)
{
    UseTask(LockTask(R"(, "keep_answers_order": true)"));
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<CodelockScreen>();
    const PelSprite* card = screen.answersPlate.Get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->GetObject().ActiveSelf());
    const engine::Object* rim = card->GetObject().FindChild("AnswersPlateRim");
    ASSERT_NE(rim, nullptr);
    const auto* rimSprite = rim->GetComponent<PelSprite>();
    ASSERT_NE(rimSprite, nullptr);
    EXPECT_NEAR(rimSprite->Size().x - card->Size().x, 6.0f, 0.01f);
    EXPECT_NEAR(rimSprite->Size().y - card->Size().y, 6.0f, 0.01f);
    EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the card";
    EXPECT_GE(ColorUtils::ContrastRatio(rimSprite->Color(), card->Color()), 1.5f);
    ASSERT_FALSE(screen.answerSlots.empty());
    const auto* slot = screen.answerSlots.front()->GetComponent<PelSprite>();
    ASSERT_NE(slot, nullptr);
    EXPECT_GE(ColorUtils::ContrastRatio(slot->Color(), card->Color()), 1.25f);
}

// The numbered answers start from the side the answers are read from: the left of a Latin list,
// the right of an Arabic one, whatever column the lesson gives.
TEST_F(TaskUnjumbleCodelockTest, TheAnswersListStartsWhereItsAnswersAreRead)
{
    const struct Case
    {
        const char* what;
        const char* text;
        const char* alignment;
        int expected;
    } cases[] = {
        {"Latin, left", "[God] [is] [love]\\n[Jesus] [wept] [much]", "left,middle", 0},
        {"Latin, right", "[God] [is] [love]\\n[Jesus] [wept] [much]", "right,middle", 2},
        {"Arabic, left", "[\u0645\u062D][\u0628\u0629]\\n[\u0641\u0631][\u062D]", "left,middle", 2},
        {"Arabic, centre", "[\u0645\u062D][\u0628\u0629]\\n[\u0641\u0631][\u062D]", "center,middle", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UseTask(
            std::string(
                R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "codelock",
            "text": ")") +
            c.text + R"(", "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30,
            "items_alignment": ")" +
            c.alignment + R"("}, {"name": "work2", "height": 40}]}})");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.answersTextContainer, nullptr);
        EXPECT_EQ(screen.answersTextContainer->Alignment(), c.expected);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleCodelockTest, ASingleAnswerStandsInTheMiddleRowAndTheCounterGrowsAtTheFirstBonus)
{
    int severalAnswers = 0;
    {
        UseTask(LockTask());
        auto& screen = Start<CodelockScreen>();
        severalAnswers = screen.answersTextContainer->Alignment();
        EXPECT_LE(severalAnswers, IPelText::alignUpperCenter + 1) << "several answers start at the top";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
        "game_mode": true, "text": "[God] [is] [love]\n{[Fish] [can] [swim]}\n{[Birds] [may] [fly]}"}})");
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.answersTextContainer->Alignment(), severalAnswers + 3) << "one row lower";
    ASSERT_NE(screen.counter, nullptr);
    EXPECT_LT(screen.counter->GetObject().LocalScale().x, 0.01f) << "hidden until the first bonus";
    const float tilt = screen.counter->GetObject().LocalEulerAngles().z;
    EXPECT_TRUE(tilt <= 1.5f || tilt >= 357.5f) << tilt;
    Spell(screen, {u"God", u"is", u"love"});
    EXPECT_EQ(screen.answersTextContainer->Text(), u"God is love") << "a single answer has no number";
    EXPECT_NEAR(screen.counter->GetObject().LocalScale().x, screen.brScale, 1e-3f);
    EXPECT_EQ(screen.diamondsReward, 1);
}

// The game-mode counter stands on a disc of the lock's frame colour, which the default areas
// leave a faint white: the disc is drawn opaque, as the frame is, and the number reads on it.
TEST_F(TaskUnjumbleCodelockTest, TheCountersNumberReadsOnItsDisc)
{
    for (const char* work2 :
         {"", R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30},
        {"name": "work2", "height": 40, "bg_color": "#F5E6C8FF", "items_font_color": "#FFF8E0FF"}])"})
    {
        SCOPED_TRACE(work2);
        UseTask(LockTask(std::string(R"(, "game_mode": true)") + work2));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<CodelockScreen>();
        Spell(screen, {u"Jesus", u"wept", u"much"});
        ASSERT_NE(screen.counter, nullptr);
        const auto* disc = screen.counter->GetObject().GetComponent<PelSprite>();
        ASSERT_NE(disc, nullptr);
        EXPECT_FLOAT_EQ(disc->Color().a, 1.0f);
        ASSERT_NE(screen.counter->Counter(), nullptr);
        EXPECT_GE(ColorUtils::ContrastRatio(screen.counter->Counter()->Color(), disc->Color()), 4.5f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskUnjumbleCodelockTest, ALongAnswersListScrollsAndANewAnswerBringsItsEndIntoView)
{
    // Twelve numbered lines from the start: taller than the work area.
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "[w" + std::to_string(i) + "] [x" + std::to_string(i) + "]\\n";
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
        "keep_answers_order": true, "text": ")" +
            text + R"("}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ScrollingHelper* scroll = screen.scroller.Get();
    ASSERT_NE(scroll, nullptr);
    IPelText& list = *screen.answersTextContainer;
    ASSERT_EQ(list.Object().Parent(), scroll->ContentObject());
    const float view = screen.workAreaHeight;
    const float height = list.PreferredHeight();
    ASSERT_GT(height, view);
    EXPECT_NEAR(scroll->ContentSize().y, height, 0.5f);
    // At the start the list's first line stands at the view's top.
    const float viewTop = scroll->GetObject().Position().y + view / 2.0f;
    const auto textTop = [&list] { return list.Object().Position().y + list.TextContainerSize().y / 2.0f; };
    EXPECT_NEAR(scroll->Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(textTop(), viewTop, 0.5f);

    for (int k = 0; k < 2; ++k)
        screen.codeLock->SelectItemPointByText(k, screen.answerBlocks[static_cast<std::size_t>(k)][11]);
    Run(0.5);
    screen.CheckSelection();
    Run(2.5);
    ASSERT_EQ(screen.SelectedAnswCount(), 1);
    // The end of the list at the view's bottom (the list no longer ends with a line feed).
    const float filled = list.PreferredHeight();
    ASSERT_GT(filled, view);
    EXPECT_NEAR(scroll->Position().y, filled - view, 0.5f);
    EXPECT_NEAR(textTop() - filled, viewTop - view, 0.5f);

    // A finger drawn down the list brings its upper lines back.
    const engine::Vec3 at = scroll->GetObject().Position();
    Drag({at.x, at.y + 0.3f * view, at.z}, {at.x, at.y - 0.3f * view, at.z});
    Run(1.0);
    EXPECT_LT(scroll->Position().y, filled - view - 10.0f);
}

TEST_F(TaskUnjumbleCodelockTest, StoredAnswersComeBackAndBadIndexesAreSkipped)
{
    auto stored = std::make_unique<TaskUnjumbleResult>(task->taskId, 4);
    stored->verse = u"1;x;7;";
    Store(std::move(stored));
    auto& screen = Start<CodelockScreen>();
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_EQ(screen.answersTextList, (Blocks{u"God is love", u""}));
}

// A line of fewer blocks than the longest is warned about and its missing items are empty; a
// text whose longest line has fewer than two blocks cannot make a lock.
TEST_F(TaskUnjumbleCodelockTest, AShortLineGetsEmptyItemsAndALineOfOneBlockIsNoLock)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
        "text": "[God] [is] [love]\n[Jesus] [wept]"}})");
    {
        engine::LogCapture capture;
        auto& screen = Start<CodelockScreen>();
        EXPECT_TRUE(capture.Mentions("its missing items have no text"));
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_NE(screen.codeLock, nullptr);
        EXPECT_EQ(screen.answersTextList, (std::vector<std::u16string>{u"God is love", u"Jesus wept"}));
        Leave(screen);
    }
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock",
        "text": "[God]\n[Jesus]"}})");
    engine::LogCapture capture;
    auto& screen = Start<CodelockScreen>();
    EXPECT_TRUE(capture.Mentions("Not enought text blocks"));
    EXPECT_FALSE(screen.IsTaskSet());
}

// Blocks written without a space between them are blocks all the same; outside the words view
// they are parts of one word. The lines' block counts differ and the longest gives the wheels.
TEST_F(TaskUnjumbleCodelockTest, BlocksWithoutSpacesMakeWordsOfALockOfTheLongestLine)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "inline",
        "text": "[LO][VE]\n[JO][Y]\n[PE][A][CE]\n[HA]{TE}"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.codeLock, nullptr);
    EXPECT_EQ(screen.codeLock->ItemsCount(), 3);
    EXPECT_EQ(screen.answersTextList, (Blocks{u"LOVE", u"JOY", u"PEACE"}));
    // The third wheel holds one block but is not fixed on it: the shorter lines need its empty items.
    Spell(screen, {u"PE", u"A", u"CE"});
    Spell(screen, {u"JO", u"Y", u""});
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    // The drums start shuffled, so turning them to one word may pass the other on the way.
    Blocks given = screen.givenAnswersList;
    std::sort(given.begin(), given.end());
    EXPECT_EQ(given, (Blocks{u"JOY", u"PEACE"}));
}

// A wheel on which only one line has a block, the others' being empty brackets of decoys, is
// fixed on that block and does not turn.
TEST_F(TaskUnjumbleCodelockTest, AWheelWithOneBlockAmongDecoysEmptyOnesIsFixed)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
        "text": "[God] [is] [love]\n{[Fish] [can] []}\n{[Birds] [may] []}\n{[Ants] [do] []}"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.codeLock, nullptr);
    EXPECT_EQ(screen.codeLock->GetItemSelectedText(2), u"love");
    engine::Object& object = *screen.codeLock->WheelObject(2);
    const float reach = 0.35f * screen.codeLock->Size().y;
    for (int swipe = 0; swipe < 2; ++swipe)
    {
        const engine::Vec3 at = object.Position();
        Drag({at.x, at.y - reach, at.z}, {at.x, at.y + reach, at.z});
        Run(0.5);
    }
    EXPECT_EQ(screen.codeLock->GetItemSelectedText(2), u"love") << "the fixed wheel does not turn";
}

// A single line fixes every wheel on its blocks: the lock stands on the answer, which is given
// without a turn, and the task is done.
TEST_F(TaskUnjumbleCodelockTest, ALockOfOneLineGivesItsAnswerWithoutATurn)
{
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
        "text": "[Jesus] [wept]"}})");
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    Run(3.0);
    EXPECT_EQ(screen.answersTextContainer->Text(), u"Jesus wept");
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_TRUE(IsDone(screen));
}

// With duplicates removed a wheel drops the items that repeat an earlier text, but only while
// at least four distinct items remain.
TEST_F(TaskUnjumbleCodelockTest, DuplicatesLeaveAWheelOnlyWhenFourDistinctItemsRemain)
{
    struct Case
    {
        const char* name;
        const char* firstBlocks[5];
        std::size_t items;
    };
    const Case cases[] = {
        {"four distinct: the repeat goes", {"God", "God", "Fish", "Birds", "Ants"}, 4},
        {"three distinct: all stay", {"God", "God", "Fish", "Fish", "Ants"}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text;
        const char* rest[5] = {"[is] [love]", "[wept] [much]", "[can] [swim]", "[may] [fly]", "[do] [work]"};
        for (int l = 0; l < 5; ++l)
            text += std::string(l ? "\\n" : "") + "[" + c.firstBlocks[l] + "] " + rest[l];
        UseTask(
            R"({"id": 1, "type": "unjumble", "data": {"title": "t", "unjumble": "codelock", "view": "words",
            "remove_duplicates": true, "text": ")" +
            text + R"("}})");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<CodelockScreen>();
        ASSERT_NE(screen.codeLock, nullptr);
        EXPECT_EQ(screen.codeLock->Items(0).size(), c.items);
        EXPECT_EQ(screen.codeLock->Items(1).size(), 5u);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The check runs 0.2 s after the last release on a wheel: a second release within that time
// puts the first one's check off. The answer found flies white on a dark rim wide enough to read
// it by, over a pale sky as over the lock.
TEST_F(TaskUnjumbleCodelockTest, ASecondReleaseWithinTheDelayPutsTheCheckOff)
{
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    const Blocks blocks{u"God", u"is", u"love"};
    for (int k = 0; k < 3; ++k)
        screen.codeLock->SelectItemPointByText(k, blocks[static_cast<std::size_t>(k)]);
    Run(0.5);
    ASSERT_EQ(screen.codeLock->Selection(), u"God is love");
    const engine::Vec3 wheel = screen.codeLock->WheelObject(0)->Position();
    Tap(wheel);
    Run(0.15);
    Tap(wheel);
    Run(0.1);
    EXPECT_EQ(screen.codeLock->GetObject().FindChild("AnswersTextAnimation"), nullptr) << "not yet";
    Run(0.15);
    const engine::Object* flying = screen.codeLock->GetObject().FindChild("AnswersTextAnimation");
    ASSERT_NE(flying, nullptr);
    const auto* text = flying->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->settings.outline.enabled);
    EXPECT_GE(ColorUtils::ContrastRatio(text->GetColor(), text->settings.outline.color), 4.5f);
    EXPECT_GE(text->settings.outline.distance.x, text->settings.fontSize / 12.0f);
    Run(2.5);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
}

// A found phrase hangs over the lock before it flies into the list: its letters stay above the
// lock's frame, off the wheels' top row, in a wide window and a tall one, and it lands on the
// list's height.
TEST_F(TaskUnjumbleCodelockTest, TheFoundPhraseHangsClearOfTheLocksRowsAndLandsOnTheList)
{
    for (const engine::Vec2 window : WideAndTall())
    {
        SCOPED_TRACE(window.x);
        auto& screen = StartLockIn(window);
        ASSERT_NE(screen.codeLock, nullptr);
        const Blocks blocks{u"God", u"is", u"love"};
        for (int k = 0; k < 3; ++k)
            screen.codeLock->SelectItemPointByText(k, blocks[static_cast<std::size_t>(k)]);
        Run(0.5);
        Tap(screen.codeLock->WheelObject(0)->Position());
        const float lockHeight = screen.codeLock->Size().y;
        const float frameTop = screen.codeLock->GetObject().Position().y + lockHeight / 2.0f;
        int hanging = 0;
        float lowest = frameTop + lockHeight;
        float landed = 0.0f;
        for (int step = 0; step < 300 && screen.answersTextContainer->Text().empty(); ++step)
        {
            driver.Step(frame);
            const engine::Object* holder = screen.codeLock->GetObject().FindChild("AnswersTextAnimation");
            const IPelText* phrase = holder ? IPelText::Of(holder->FindChild("tMesh")) : nullptr;
            if (!phrase) continue;
            landed = phrase->Object().Position().y;
            if (std::fabs(holder->LocalPosition().y - CodelockScreen::flightRise * lockHeight) > 0.5f)
                continue;
            const auto ink = IPelText::InkSpan(*phrase);
            ASSERT_TRUE(ink);
            lowest = std::min(lowest, holder->Position().y + holder->LocalScale().y * ink->first);
            ++hanging;
        }
        EXPECT_GT(hanging, 10) << "the phrase hung over the lock";
        EXPECT_GE(lowest, frameTop) << "its lowest ink while it hung";
        ASSERT_FALSE(screen.answersTextContainer->Text().empty());
        EXPECT_NEAR(landed, screen.answersTextContainer->Object().Position().y, 1.0f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A title of two lines leaves no room between it and the answers list: the game-mode counter
// then grows beside the list's card, on the screen, under the title and clear of the card.
TEST_F(TaskUnjumbleCodelockTest, WithoutRoomUnderTheTitleTheCounterStandsBesideTheList)
{
    ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
    UseTask(R"({"id": 1, "type": "unjumble", "data": {"unjumble": "codelock", "view": "words",
        "title": "Code lock: order kept, game mode, duplicates removed, two of five answers",
        "game_mode": true, "keep_answers_order": true,
        "text": "[God] [is] [love]\n[Jesus] [wept] [much]\n{[Fish] [can] [swim]}"}})");
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    engine::LogCapture capture;
    auto& screen = Start<CodelockScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_TRUE(capture.Mentions("Not enough space for results counter")) << "the title leaves no gap";
    Spell(screen, {u"God", u"is", u"love"});
    ASSERT_NE(screen.counter, nullptr);
    const engine::Object& widget = screen.counter->GetObject();
    ASSERT_NEAR(widget.LocalScale().x, screen.brScale, 1e-3f);
    const engine::Vec2 half = screen.counter->Size() * screen.brScale / 2.0f;
    const engine::Vec3 at = widget.Position();
    const IPelText* title = screen.TitleBubble()->TitleTextMesh();
    ASSERT_NE(title, nullptr);
    const auto titleInk = IPelText::InkSpan(*title);
    ASSERT_TRUE(titleInk);
    EXPECT_LE(at.y + half.y, title->Object().Parent()->Position().y + titleInk->first) << "under the title";
    EXPECT_LE(std::fabs(at.x) + half.x, PelluviaController::ScreenWidth / 2.0f);
    const PelSprite* card = screen.answersPlate.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_GE(std::fabs(at.x - card->GetObject().Position().x), card->Size().x / 2.0f + half.x)
        << "beside the card";
}

TEST_F(TaskUnjumbleCodelockTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<CodelockScreen>();
    SolveByHand(screen, 60.0);
    EXPECT_TRUE(IsDone(screen));
}

// The hand turns the wheel it means on a lock whose first wheel stands at the right.
TEST_F(TaskUnjumbleCodelockTest, TheHandSolvesAnArabicLock)
{
    UseTask(R"({"id": 1, "type": "unjumble", "points": 2, "data": {"title": "t", "unjumble": "codelock",
        "view": "words", "text": "[\u0627\u0644\u0644\u0647] [\u0645\u062D\u0628\u0629]\n[\u064A\u0633\u0648\u0639] [\u0628\u0643\u0649]"}})");
    auto& screen = Start<CodelockScreen>();
    ASSERT_NE(screen.codeLock, nullptr);
    ASSERT_GT(screen.codeLock->WheelObject(0)->Position().x, screen.codeLock->WheelObject(1)->Position().x);
    SolveByHand(screen, 60.0);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test
