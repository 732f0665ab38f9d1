/*
 * Feeds small JSON tasks to the switch view of a choose_answers screen and checks what a child
 * would meet there: row layout, labels, colours, checking, saving, locking and the helping hand. A
 * test builds its document with ToggleTask, loads it with UseTask and creates the screen with
 * Start, then drags knobs or calls SetState and steps the driver's world. Window size, padding,
 * the stored result and the automatic-test setting are shared beyond the single screen and take
 * part in building or running it, so tests that need other values set them before Start. Tests
 * that loop over cases end each screen before the next one begins.
 */
#include "tasks/choice/TaskChooseAnswersToggleScript.h"

#include "app/ColorUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/ToggleS.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using States = ToggleS::States;

// Statements 21 and 23 are true, 22 is not; 21 is red, blue when chosen. `extra` goes into "data"; `work` is
// the work area; the ids count from `firstId` (21) up.
std::string ToggleTask(const std::string& extra = "",
                       const std::string& work = R"({"name": "work", "height": 70})", int statements = 3,
                       int firstId = 21)
{
    // Statement i gets the id firstId + i and is true for an even i. With statements = 4 and
    // firstId = 21 that gives 21 true, 22 false, 23 true, 24 false. Several tests recompute the
    // right side as i % 2 == 0, so this pattern must not change alone.
    std::string answers;
    // The comma goes in front of each statement but the first, which keeps the array valid JSON
    // for any count. Only statement 0 carries bg_color, so a plate with colours of its own can be
    // compared with plates that have none.
    for (int i = 0; i < statements; ++i)
        answers += std::string(i ? ", " : "") + R"({"id": )" + std::to_string(firstId + i) +
                   R"(, "text": "Statement )" + std::to_string(i) + R"(", "is_correct": )" +
                   (i % 2 == 0 ? "true" : "false") +
                   (i == 0 ? R"(, "bg_color": "255,0,0,255;0,0,255,255")" : "") + "}";
    // `extra` is pasted straight in front of "areas", so a non-empty one has to end with its own
    // comma, as in "toggle_texts": "A;B", while an empty one leaves the document valid. `work`
    // must be one complete JSON object, since it follows the bubble area in the array.
    return R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "True or not?",
        "view": "toggle", "choice": "multiple", )" +
           extra + R"("areas": [{"name": "bubble", "height": 14}, )" + work + R"(], "answers": [)" + answers +
           "]}}";
}

// Adds the switch gestures and lookups to the shared choice fixture. The helpers dereference what
// they look up without a check, so they may be used only for an index that has a switch.
class TaskChooseAnswersToggleTest : public ChoiceViewTest
{
protected:
    // Drags the knob of switch i to one end, as a child does; returns the clock's time of the
    // frame in which the switch changed (-1 when it did not).
    double Slide(TaskChooseAnswersToggleScript& screen, int i, States to)
    {
        ToggleS& toggle = *screen.ToggleAt(i);
        // The start is read once, before the press. The knob moves during the drag, so adding
        // offsets to its current position would make the pointer run away from the intended path.
        const engine::Vec3 from = toggle.Knob()->Position();
        Press(from);
        // Stays -1 when the switch never reaches `to`, for example because it is locked. Callers
        // therefore test for a value above 0 before they rely on the time.
        double changed = -1.0;
        // Nine steps of 6 units, one frame each, take the pointer 54 units from the start: to the
        // right for On, to the left for any other state. Spreading the way over frames makes it a
        // drag that passes through the positions between, not a jump.
        for (int k = 1; k <= 9; ++k)
        {
            PointAt({from.x + (to == States::On ? 6.0f : -6.0f) * static_cast<float>(k), from.y, from.z});
            driver.Step(frame);
            // Only the first frame in state `to` is kept, while the drag still runs to its full
            // length. A switch that stood at `to` from the start would report the first frame, so
            // the result means a change only when the switch began on another side.
            if (changed < 0.0 && toggle.State() == to) changed = driver.world.GetTime().time;
        }
        Release();
        return changed;
    }

    // Reads the text that stands over the switch. The label is found by its object's name, so that
    // name is part of what these tests depend on.
    static std::u16string Label(TaskChooseAnswersToggleScript& screen, int i)
    {
        return screen.ToggleAt(i)->GetObject().FindChild("ToggleTextUI")->GetComponent<IPelText>()->Text();
    }

    // The tests read a plate's look from two flags of its animation: unknownState is set for an
    // untouched switch, isSelected for one at yes, and neither for one at no.
    static ItemAnim& Anim(TaskChooseAnswersToggleScript& screen, int i) { return *screen.AnimAt(i); }
};

// Checks a freshly built list before any input: the order of the rows, their spacing and the
// starting state of each switch.
TEST_F(TaskChooseAnswersToggleTest, EachPlateIsAStatementRowWithASwitchAtUnknown)
{
    UseTask(ToggleTask());
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    const float p = PelluviaController::padding;
    // Running top edge of the next row. It begins one padding unit below zero and falls from row
    // to row, since y grows upwards.
    float top = -p;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        engine::Object& plate = *screen.answerObjects[static_cast<std::size_t>(i)];
        EXPECT_EQ(plate.GetComponent<engine::BoxCollider>(), nullptr) << "taps go to the switch";
        ToggleS* toggle = screen.ToggleAt(i);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->State(), States::Unknown);
        EXPECT_EQ(toggle->Id(), i);
        EXPECT_EQ(Label(screen, i), u"?");
        EXPECT_TRUE(Anim(screen, i).unknownState);
        // A one-line statement: 120 units plus a padding unit, half a padding unit apart.
        const float g = plate.GetComponent<engine::SlicedSprite>()->Size().y;
        EXPECT_NEAR(g, 120.0f + p, 0.01f);
        // A plate is placed by its centre, so half its height is taken off the top edge. With a
        // padding of 8 the first row is 128 high and centred at -8 - 64 = -72, and the next one
        // starts at -8 - 128 - 4 = -140.
        EXPECT_NEAR(plate.LocalPosition().y, top - g / 2.0f, 0.01f);
        top -= g + p / 2.0f;
        EXPECT_GT(toggle->GetObject().LocalPosition().x, 0.0f) << "at the right end";
    }
}

// The statements and the labels over the switches stay readable on a phone's small screen, where a
// scene unit is half a pixel: body text of 36 and labels of at least 22 units.
TEST_F(TaskChooseAnswersToggleTest, StatementsAndSwitchLabelsReadAtAChildsSize)
{
    UseTask(ToggleTask(R"("toggle_texts": "Yes;No;?", )"));
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The first IPelText found under a plate is taken to be its statement. The label is looked
        // up separately through the switch, so the two sizes are never mixed up.
        const IPelText* statement =
            screen.answerObjects[static_cast<std::size_t>(i)]->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(statement, nullptr);
        EXPECT_GE(statement->GetFontSize(), 36.0f);
        const IPelText* label =
            screen.ToggleAt(i)->GetObject().FindChild("ToggleTextUI")->GetComponent<IPelText>();
        // The single "?" is held to 30 units, while the word shown after the slide below only has
        // to reach 22, because a longer text may be shrunk to fit.
        EXPECT_GE(label->GetFontSize(), 30.0f) << "the unknown label";
        EXPECT_EQ(label->FontStyle(), engine::FontStyle::Bold) << "a thin \"?\" reads as a speck";
    }
    // The switch starts at unknown, so a time above 0 proves that the drag itself brought it to
    // yes. Without that the label read next could still be the unknown one.
    EXPECT_GT(Slide(screen, 0, States::On), 0.0);
    const IPelText* label =
        screen.ToggleAt(0)->GetObject().FindChild("ToggleTextUI")->GetComponent<IPelText>();
    EXPECT_EQ(label->Text(), u"Yes");
    EXPECT_GE(label->GetFontSize(), 22.0f) << "the yes label";
}

// A switch is a finger's size, its "?" over it at a child's reading size, both inside their row,
// and the statement is near-black on its white plate: a small switch under a tiny grey label and
// grey statements read as faint on a phone.
TEST_F(TaskChooseAnswersToggleTest, TheSwitchesAreAFingersSizeWithTheirLabelsInsideTheirRows)
{
    UseTask(ToggleTask());
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object& plate = *screen.answerObjects[static_cast<std::size_t>(i)];
        // Half the row's height; together with the plate's centre it gives both edges, middle -
        // half and middle + half.
        const float half = plate.GetComponent<engine::SlicedSprite>()->Size().y / 2.0f;
        const float middle = plate.Position().y;
        ToggleS* toggle = screen.ToggleAt(i);
        ASSERT_NE(toggle, nullptr);
        EXPECT_GE(toggle->Size().x, 120.0f);
        EXPECT_GE(toggle->Size().y, 64.0f);
        // Plate, switch and label are compared by Position and not LocalPosition, since the local
        // values count from different parents and could not be set against each other.
        const float switchY = toggle->GetObject().Position().y;
        EXPECT_GE(switchY - toggle->Size().y / 2.0f, middle - half) << "the switch inside its row";
        const engine::Object* labelObject = toggle->GetObject().FindChild("ToggleTextUI");
        ASSERT_NE(labelObject, nullptr);
        const IPelText* label = labelObject->GetComponent<IPelText>();
        EXPECT_GE(label->GetFontSize(), 32.0f) << "a tight row's label shrinks no further";
        EXPECT_GT(labelObject->Position().y, switchY) << "over the switch";
        EXPECT_LE(labelObject->Position().y + label->TextContainerSize().y / 2.0f, middle + half)
            << "the label inside its row";
        const IPelText* statement = plate.GetComponentInChildren<IPelText>(true);
        ASSERT_NE(statement, nullptr);
        const engine::Color c = statement->Color();
        // The largest of the three channels is tested, so a saturated colour such as a pure
        // dark-looking blue with b = 1 fails just as a light grey does.
        EXPECT_LE(std::max({c.r, c.g, c.b}), 0.2f) << "near-black";
    }
}

// The label's line, whichever state it names, stands wholly over its switch: a line placed by a
// fixed height lower than the font's let the switch cover the feet of "нет".
TEST_F(TaskChooseAnswersToggleTest, TheSwitchCoversNoneOfItsLabel)
{
    UseTask(ToggleTask(R"("toggle_texts": "да;нет;?", )"));
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    // Each row is put in another state, so one screen shows all three texts: "да" in row 0, "нет"
    // in row 1 and "?" in row 2.
    const States states[] = {States::On, States::Off, States::Unknown};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ToggleS& toggle = *screen.ToggleAt(i);
        toggle.SetState(states[i], 0.0f);
        // A frame is run between the change of state and the measuring, so the bounds belong to
        // the text now shown.
        driver.Step(frame);
        IPelText* label = toggle.GetObject().FindChild("ToggleTextUI")->GetComponent<IPelText>();
        // The phrase bounds take the index of the last character, not a count: "нет" has three
        // characters, so last is 2. An empty label would give -1, which the next line stops before
        // it is used as an index.
        const int last = static_cast<int>(label->Text().size()) - 1;
        ASSERT_GE(last, 0);
        const TextBox line = label->GetPhraseBounds(0, last);
        ASSERT_FALSE(line.IsEmpty());
        // The line's lower edge is set against half the switch's height alone, with no position
        // added. That works because the bounds are measured from the label's own place over the
        // switch's centre, and it asks that the text begin at or above the switch's top edge.
        EXPECT_GE(line.center.y - line.size.y / 2.0f, toggle.Size().y / 2.0f)
            << engine::Utf::ToUtf8(label->Text());
    }
}

// Three statements in a 60 % work area and four in a 76 % one, with pictures or without, in a
// wide and a tall window: each switch and its label stand a padding unit in from their row's top
// and bottom edges, and the list stays clear of the bottom bar. A switch and label as high as
// their row put the label on the border with the row above.
TEST_F(TaskChooseAnswersToggleTest, EachSwitchAndLabelStandsInsideItsOwnRow)
{
    // The window size and the padding outlive the test, so they are kept here and put back after
    // the last case. Otherwise later tests would lay out their screens for this test's last
    // window.
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    const float padding = PelluviaController::padding;
    struct Case
    {
        const char* texts;
        const char* work;
        int statements;
        bool pictured;
    };
    // An empty entry falls back to the default, so "да;;нет" names yes "да" and unknown "нет".
    // These rows thus start with a whole word over the switch, while "ДА;НЕТ;?" starts with one
    // character. The pictured case repeats the four-row one, so only the pictures differ.
    const Case cases[] = {
        {R"("toggle_texts": "да;;нет", )", R"({"name": "work", "height": 60, "items_scrollable": true})", 3,
         false},
        {R"("toggle_texts": "ДА;НЕТ;?", )", R"({"name": "work", "height": 76, "items_scrollable": true})", 4,
         false},
        {R"("toggle_texts": "ДА;НЕТ;?", )", R"({"name": "work", "height": 76, "items_scrollable": true})", 4,
         true},
    };
    for (const engine::Vec2 window : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(720.0f, 1280.0f)})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(window.x) + " " + c.work);
            PelluviaController::ScreenWidth = window.x;
            PelluviaController::ScreenHeight = window.y;
            // The padding is 1.25 % of the shorter side. Both windows have a shorter side of 720,
            // so it is 9 in each: 720 * 0.0125.
            PelluviaController::padding = std::min(window.x, window.y) * 0.0125f;
            const float p = PelluviaController::padding;
            SCOPED_TRACE(c.pictured ? "pictured" : "text only");
            UseTask(ToggleTask(c.texts, c.work, c.statements));
            // The pictures are written into the parsed answers after UseTask and before Start.
            // Earlier there are no answers to change, and later the plates are already built.
            if (c.pictured)
            {
                WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
                for (auto& answer : choose->answers)
                    answer.imagePaths = {"/pictures/emoji.png"};
            }
            auto& screen = Start<TaskChooseAnswersToggleScript>();
            // A second is run so that the list has come to rest; positions read during the intro
            // scroll would be those of a moving list.
            Run(1.0);
            ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(c.statements));
            // Overwritten by each row, so after the loop it holds the bottom edge of the last one.
            // This relies on the rows going downwards in the order of answerObjects.
            float lowest = 0.0f;
            for (int i = 0; i < c.statements; ++i)
            {
                SCOPED_TRACE(i);
                const engine::Object& plate = *screen.answerObjects[static_cast<std::size_t>(i)];
                const float top =
                    plate.Position().y + plate.GetComponent<engine::SlicedSprite>()->Size().y / 2.0f;
                const float bottom = top - plate.GetComponent<engine::SlicedSprite>()->Size().y;
                lowest = bottom;
                ToggleS& toggle = *screen.ToggleAt(i);
                const float switchY = toggle.GetObject().Position().y;
                // The switch must end a full padding unit above the row's bottom, and the label
                // below has to stop as far under its top. The 0.01 only absorbs float rounding.
                EXPECT_GE(switchY - toggle.Size().y / 2.0f, bottom + p - 0.01f)
                    << "the switch off the row's bottom";
                const engine::Object* labelObject = toggle.GetObject().FindChild("ToggleTextUI");
                ASSERT_NE(labelObject, nullptr);
                const IPelText* label = labelObject->GetComponent<IPelText>();
                EXPECT_GE(label->GetFontSize(), 32.0f);
                EXPECT_LE(labelObject->Position().y + label->TextContainerSize().y / 2.0f, top - p + 0.01f)
                    << "the label off the row's top";
            }
            EXPECT_GE(lowest, PelluviaController::NaviBarTopYPos() + 2.0f * p - 0.5f) << "clear of the bar";
            // The screen is ended inside the loop, before the next case changes the window size
            // and the padding.
            Leave(screen);
        }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    PelluviaController::padding = padding;
}

// In a tall window a few statements take taller rows, still inside the work area: rows of a
// landscape's height filled only the upper half of a portrait screen.
TEST_F(TaskChooseAnswersToggleTest, ATallWindowsRowsGrowWithinTheWorkArea)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    UseTask(ToggleTask("", R"({"name": "work", "height": 75})", 4));
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    // The size can be put back at once, because the rows were laid out during Start and the checks
    // below read only the finished objects. It also leaves nothing to restore if a later assertion
    // ends the test.
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    const engine::Object* work = screen.WorkArea();
    ASSERT_NE(work, nullptr);
    // Lower edge of the work area: its centre minus half the height of its collider.
    const float floor = work->Position().y - engine::BoxCollider::SizeXY(work).y / 2.0f;
    for (const engine::Object* plate : screen.answerObjects)
    {
        const float g = plate->GetComponent<engine::SlicedSprite>()->Size().y;
        // A one-line row in the fixture's own window is 120 units plus a padding unit, so 150
        // shows that the height of the tall window was really shared out.
        EXPECT_GE(g, 150.0f);
        EXPECT_GE(plate->Position().y - g / 2.0f, floor - 0.5f) << "inside the work area";
    }
}

// Four statements in the lesson's scrolling work area, at rest after the intro scroll: the plates
// stand two padding units in from the screen's sides and end at least two padding units over the
// bottom bar, and a tall window's rows share its height, ending near that floor. Plates ran edge
// to edge, the last one touched the bar of a landscape screen and a portrait list filled only its
// upper two thirds.
TEST_F(TaskChooseAnswersToggleTest, RowsShareTheWorkAreaInFromTheSidesAndClearOfTheBar)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    const float padding = PelluviaController::padding;
    for (const engine::Vec2 window : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(720.0f, 1280.0f)})
    {
        SCOPED_TRACE(window.x);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        // Here the padding follows the window's height, not its shorter side: 9 in the 1280 x 720
        // window and 16 in the 720 x 1280 one.
        PelluviaController::padding = window.y * 0.0125f;
        const float p = PelluviaController::padding;
        // The lowest place where the last plate may end, two padding units over the bar. It is
        // computed after the size and padding are set, since it depends on them.
        const float floor = PelluviaController::NaviBarTopYPos() + 2.0f * p;
        UseTask(ToggleTask(R"("toggle_texts": "ДА;НЕТ;?", )",
                           R"({"name": "work", "height": 76, "items_scrollable": true})", 4));
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        Run(1.0);
        ASSERT_EQ(screen.answerObjects.size(), 4u);
        float lowest = 0.0f;
        for (const engine::Object* plate : screen.answerObjects)
        {
            const engine::Vec2 size = plate->GetComponent<engine::SlicedSprite>()->Size();
            // Taking the absolute x covers both sides with one comparison. In the 1280-wide
            // window, with a padding of 9, a plate may reach 640 - 18 = 622 units from the middle,
            // plus the half unit of tolerance.
            EXPECT_LE(std::abs(plate->Position().x) + size.x / 2.0f, window.x / 2.0f - 2.0f * p + 0.5f)
                << "in from the sides";
            lowest = plate->Position().y - size.y / 2.0f;
        }
        EXPECT_GE(lowest, floor - 0.5f) << "clear of the bar";
        // Only the tall window also gets a limit from above. With a padding of 16 the last plate
        // has to end within 16 units over the floor, which a list that fills just the upper part
        // would miss.
        if (window.y > window.x)
        {
            EXPECT_LE(lowest, floor + p + 0.5f) << "down to the floor";
        }
        Leave(screen);
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    PelluviaController::padding = padding;
}

// Follows the delayed check through a complete and then a spoilt answer. Each new change starts
// the 0.2 s wait again, so quick changes lead to a single check.
TEST_F(TaskChooseAnswersToggleTest, TheSwitchesAreChecked02SecondsAfterTheLastChange)
{
    UseTask(ToggleTask());
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    // The frame in which the task next reports complete (or not), within a second.
    const auto reportedAt = [&](bool complete)
    {
        // Steps until the flag has the wanted value, at most 60 frames. If it already has that
        // value no frame is run, and if it never gets it the late time that comes back fails the
        // comparison with 0.2.
        for (int k = 0; k < 60 && screen.isCorrectAllAnswers != complete; ++k)
            driver.Step(frame);
        return driver.world.GetTime().time;
    };
    // Three changes less than 0.2 s apart: one check, after the last.
    Slide(screen, 0, States::On);
    Slide(screen, 1, States::Off);
    // Only the last slide's time counts. The switch changes in the middle of the drag and the
    // remaining frames already belong to the wait, so the delay is measured from this time and not
    // from the end of Slide.
    const double last = Slide(screen, 2, States::On);
    ASSERT_GT(last, 0.0);
    EXPECT_EQ(screen.SelectedAnswCount(), 0) << "the earlier changes ran no check";
    // The check can only happen in a frame, so it may fall up to a frame away from the exact 0.2
    // s; one and a half frames allow for that.
    EXPECT_NEAR(reportedAt(true) - last, 0.2, 1.5 * frame);
    // Counts each switch that has left unknown, not just those at yes: two at yes and one at no
    // make 3.
    EXPECT_EQ(screen.SelectedAnswCount(), 3);
    EXPECT_TRUE(Anim(screen, 0).isSelected);
    EXPECT_FALSE(Anim(screen, 1).isSelected);
    EXPECT_FALSE(Anim(screen, 1).unknownState);
    EXPECT_EQ(Label(screen, 0), u"YES");
    EXPECT_EQ(Label(screen, 1), u"NO");

    // Done locks the child's switches (the frame's rule); a change that still comes is checked.
    screen.ToggleAt(2)->SetState(States::Off, 0.0f);
    // No frame has run since SetState, so the clock still shows the moment of the change.
    const double back = driver.world.GetTime().time;
    EXPECT_NEAR(reportedAt(false) - back, 0.2, 1.5 * frame) << "a change to the wrong side is reported";
    // Turning a switch from yes to no keeps it counted as answered, so the count stays at 3
    // although the task is no longer right.
    EXPECT_EQ(screen.SelectedAnswCount(), 3);
}

// Covers how toggle_texts is split into the texts for yes, no and unknown, in that order, and what
// stands in for entries left out.
TEST_F(TaskChooseAnswersToggleTest, TheTaskTextsNameTheStates)
{
    struct Case
    {
        const char* texts;
        std::u16string on, off, unknown;
    };
    // Without translations the keys stand for the translated "YES" and "NO".
    const Case cases[] = {
        {"A;B;C", u"A", u"B", u"C"},
        {"A;B", u"A", u"B", u"B"},
        {";B;", u"YES", u"B", u"?"},
        {"A", u"YES", u"NO", u"?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.texts);
        UseTask(ToggleTask(R"("toggle_texts": ")" + std::string(c.texts) + R"(", )"));
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        // The unknown text is read first, while the switch is still untouched; the other two need
        // a SetState.
        EXPECT_EQ(Label(screen, 0), c.unknown);
        screen.ToggleAt(0)->SetState(States::On, 0.0f);
        EXPECT_EQ(Label(screen, 0), c.on);
        screen.ToggleAt(0)->SetState(States::Off, 0.0f);
        EXPECT_EQ(Label(screen, 0), c.off);
        driver.world.Destroy(screen.GetObject());
        // A frame is run after Destroy, so the next case's screen is not created in the same frame
        // in which this one ends.
        driver.Step(frame);
    }
}

// Covers toggle_colors, whose first two entries are the colours for yes and no, followed by those
// for unknown and the knob.
TEST_F(TaskChooseAnswersToggleTest, TheTaskColoursReplaceTheThemeWhereGiven)
{
    // The theme table has to be filled before `theme` looks colours up in it for the cases below.
    ColorUtils::UpdateColorTheme();
    const auto theme = [](PelluviaColors c) { return ColorUtils::pelluviaColors.at(c); };
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Object& scratch = driver.world.CreateObject("Scratch");
    // A switch made without any task, used as the measure of what a switch looks like when the
    // task's colours are not applied.
    const ToggleS& plain = *ToggleS::Create(&scratch);
    struct Case
    {
        const char* colors;
        bool ownColours;
        engine::Color on, off, unknown, knob;
    };
    // In ";#ff0000ff" the entry for yes is empty and takes the theme's Blue, no becomes red, and
    // the missing unknown and knob colours take ColdGray and ShadeWhite. The second case has no
    // separator, so nothing is applied and its four colour fields are left unread.
    const Case cases[] = {
        {";#ff0000ff", true, theme(PelluviaColors::Blue), red, theme(PelluviaColors::ColdGray),
         theme(PelluviaColors::ShadeWhite)},
        {"#ff0000ff", false, {}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colors);
        UseTask(ToggleTask(R"("toggle_colors": ")" + std::string(c.colors) + R"(", )"));
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        ToggleS& toggle = *screen.ToggleAt(0);
        // The knob and unknown colours are read before the first SetState, while the switch still
        // looks as it was built.
        const engine::Color knob = toggle.Knob()->GetComponent<engine::SlicedSprite>()->color;
        const engine::Color unknown = toggle.StateColor();
        toggle.SetState(States::On, 0.0f, {}, true);
        const engine::Color on = toggle.StateColor();
        toggle.SetState(States::Off, 0.0f, {}, true);
        const engine::Color off = toggle.StateColor();
        if (c.ownColours)
        {
            EXPECT_EQ(on, c.on);
            EXPECT_EQ(off, c.off);
            EXPECT_EQ(unknown, c.unknown);
            EXPECT_EQ(knob, c.knob);
        }
        else
        {
            EXPECT_EQ(unknown, plain.StateColor()) << "one colour keeps the switch's own";
            EXPECT_EQ(knob, plain.Knob()->GetComponent<engine::SlicedSprite>()->color);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Plays a whole round: a child moves two switches and leaves, and a second screen is built from
// what was stored.
TEST_F(TaskChooseAnswersToggleTest, ASavedSwitchComesBackOnItsSideLookingAndCountingAsMoved)
{
    UseTask(ToggleTask());
    {
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        Slide(screen, 0, States::On);
        Slide(screen, 1, States::Off);
        // Longer than the 0.2 s wait after the last change, so the check has run before the screen
        // is left.
        Run(0.3);
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    ASSERT_TRUE(Stored()->answerIds.has_value());
    // A switch at yes is stored as its statement's id, one at no as the negative id, and an
    // untouched one not at all. So 21 at yes and 22 at no give {21, -22}, with 23 missing.
    EXPECT_EQ(*Stored()->answerIds, (std::vector<std::int32_t>{21, -22}));

    // The second screen gets no input. All that it shows below comes from the stored ids.
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    const States expected[] = {States::On, States::Off, States::Unknown};
    const char16_t* labels[] = {u"YES", u"NO", u"?"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.ToggleAt(i)->State(), expected[i]);
        EXPECT_EQ(Label(screen, i), labels[i]);
        EXPECT_EQ(Anim(screen, i).unknownState, expected[i] == States::Unknown);
        EXPECT_EQ(Anim(screen, i).isSelected, expected[i] == States::On);
    }
    const auto textColour = [&](int i) {
        return screen.answerObjects[static_cast<std::size_t>(i)]->GetComponentInChildren<IPelText>()->Color();
    };
    const auto plateColour = [&](int i) {
        return screen.answerObjects[static_cast<std::size_t>(i)]->GetComponent<engine::SlicedSprite>()->color;
    };
    // Statement 21 is red, chosen blue; the others have no colours of their own.
    EXPECT_EQ(plateColour(0), (engine::Color{0.0f, 0.0f, 1.0f, 1.0f})) << "the yes plate's colours";
    EXPECT_EQ(textColour(0), screen.selectedItemFontColor);
    // Row 1 stands at no and row 2 is untouched, so equal colours mean that no leaves a plate
    // unpainted when the statement brings no colours.
    EXPECT_EQ(plateColour(1), plateColour(2)) << "no colours: the plate as built";
    EXPECT_EQ(textColour(1), textColour(2));
    // Both restored switches count, the one at no included, although no change was made on this
    // screen.
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    // Statement 21 is true and at yes, 22 is false and at no, so both are right and the first
    // plate left for the child is index 2.
    EXPECT_EQ(screen.FirstPlateNeedingChild(), 2) << "the hand leaves the restored switches alone";
}

// An id of 0 has no negative of its own, so a bare sign cannot tell its yes from its no. The test
// fixes only the outcome of saving and restoring, not the form in which that no is stored.
TEST_F(TaskChooseAnswersToggleTest, EverySwitchComesBackOnItsSideAnswerIdZeroIncluded)
{
    // Statements 0, 1 and 2; each arrangement is slid by the child, saved and restored.
    struct Case
    {
        const char* name;
        std::vector<States> states;
    };
    const Case cases[] = {
        {"no, yes, no", {States::Off, States::On, States::Off}},
        {"yes, no, untouched", {States::On, States::Off, States::Unknown}},
        {"no, untouched, yes", {States::Off, States::Unknown, States::On}},
    };
    UseTask(ToggleTask("", R"({"name": "work", "height": 70})", 3, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<States>& states = c.states;
        // A new result for each case, so the switches saved by the case before do not come back in
        // this one.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        {
            auto& screen = Start<TaskChooseAnswersToggleScript>();
            for (std::size_t i = 0; i < states.size(); ++i)
                if (states[i] != States::Unknown) Slide(screen, static_cast<int>(i), states[i]);
            Run(0.3);
            Leave(screen);
        }
        // The capture begins after the first screen has gone, so only messages from the restoring
        // screen are searched.
        engine::LogCapture captured;
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        for (std::size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(screen.ToggleAt(static_cast<int>(i))->State(), states[i]) << i;
        // No message about dropped ids may appear: all that the first screen stored has to find
        // its statement again, id 0 at no as well.
        EXPECT_FALSE(captured.Mentions("dropped"));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersToggleTest, ResultsStoredAsSignedIdsReadAsBefore)
{
    UseTask(ToggleTask("", R"({"name": "work", "height": 70})", 3, 0));
    // Stored before Start, which is when the switches take their sides. Here -1 is id 1 at no and
    // 2 is id 2 at yes.
    StoreResult({0, -1, 2});
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    EXPECT_EQ(screen.ToggleAt(0)->State(), States::On) << "a plain 0 is id 0 at yes";
    EXPECT_EQ(screen.ToggleAt(1)->State(), States::Off);
    EXPECT_EQ(screen.ToggleAt(2)->State(), States::On);
}

TEST_F(TaskChooseAnswersToggleTest, StoredIdsOfNoStatementAreDropped)
{
    UseTask(ToggleTask());
    // The statements are 21 to 23. Neither 99 nor -7, which would be id 7 at no, belongs to one of
    // them, so only 21 is restored and the count below is 1.
    StoreResult({21, 99, -7});
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    EXPECT_EQ(screen.ToggleAt(0)->State(), States::On);
    EXPECT_EQ(screen.ToggleAt(1)->State(), States::Unknown);
    EXPECT_EQ(screen.ToggleAt(2)->State(), States::Unknown);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
}

TEST_F(TaskChooseAnswersToggleTest, ADoneTaskLocksItsSwitches)
{
    UseTask(ToggleTask());
    // The ids hold the right side for all three statements, and the Done status goes with them.
    StoreResult({21, -22, 23}, TaskResult::Status::Done);
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(screen.ToggleAt(i)->Enabled()) << i;
    // Statement 22 stands at no. The drag tries to pull it to yes, so a switch that still took
    // input would show up in the next line.
    Slide(screen, 1, States::On);
    EXPECT_EQ(screen.ToggleAt(1)->State(), States::Off);
}

TEST_F(TaskChooseAnswersToggleTest, TheHandPicksTheFirstSwitchThatNeedsTheChild)
{
    struct Case
    {
        const char* name;
        std::vector<States> states; // set as the child would
        int target;
    };
    // The hand goes to the lowest index whose switch is unknown or on the wrong side. In the
    // second case 21 and 22 are right and the true statement 23 stands at no, hence 2. In the
    // third the false statement 22 stands at yes, hence 1. With nothing left to do the index is
    // -1.
    const Case cases[] = {
        {"untouched: the first", {States::Unknown, States::Unknown, States::Unknown}, 0},
        {"a true one at no", {States::On, States::Off, States::Off}, 2},
        {"a wrong one at yes", {States::On, States::On, States::On}, 1},
        {"all right: none", {States::On, States::Off, States::On}, -1},
    };
    UseTask(ToggleTask());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        for (std::size_t i = 0; i < c.states.size(); ++i)
            if (c.states[i] != States::Unknown)
                screen.ToggleAt(static_cast<int>(i))->SetState(c.states[i], 0.0f);
        // Asked straight after the SetState calls, with no frame in between, so the answer follows
        // from the switches' present sides and not from the delayed check.
        EXPECT_EQ(screen.FirstPlateNeedingChild(), c.target);
        // The hand starts exactly when there is a plate for it; the result is false once all
        // switches are right.
        EXPECT_EQ(screen.AnimHelperT(-1), c.target >= 0);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersToggleTest, TheHandDragsTheSwitchesOnlyInAnAutomaticTest)
{
    struct Case
    {
        bool autoTest;
        States first;
    };
    // The first statement is true, so a hand that really drags takes its switch to yes. Outside an
    // automatic test it only shows the movement and the switch stays at unknown.
    const Case cases[] = {{false, States::Unknown}, {true, States::On}};
    UseTask(ToggleTask());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.autoTest);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // The hand helper is one shared instance, so it is reset before each case, and only then
        // is it told of the automatic test.
        HandHelper::ResetForTests();
        Settings::SetAutoTest(c.autoTest);
        if (c.autoTest) HandHelper::Instance()->OnceSetAutoTest();
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        // Asserted in both cases: a switch left at unknown proves something only if the hand did
        // start.
        ASSERT_TRUE(screen.AnimHelperT(-1));
        Run(3.0);
        EXPECT_EQ(screen.ToggleAt(0)->State(), c.first);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Lets the hand play the whole task without further calls, in a list that fits and in one that has
// to be scrolled.
TEST_F(TaskChooseAnswersToggleTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    struct Case
    {
        const char* work;
        int statements;
    };
    const Case cases[] = {
        {R"({"name": "work", "height": 70})", 3},
        // The last switch starts below the area, so the hand scrolls the list to reach it.
        {R"({"name": "work", "height": 62, "items_scrollable": true})", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.work);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        HandHelper::ResetForTests();
        UseTask(ToggleTask("", c.work, c.statements));
        // Set on the loaded task after UseTask, which supplies it, and before the screen is
        // started.
        task->isShowHandHelper = true;
        Settings::SetAutoTest(true);
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        screen.StartAutoTestByHelper();
        // Runs in steps of a second and stops as soon as the task is right, with 30 seconds as the
        // limit, so a stuck hand ends in a failed check and not in an endless loop.
        for (int second = 0; second < 30 && !screen.isCorrectAllAnswers; ++second)
            Run(1.0);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        // The switches are checked one by one too: even indices are the true statements and must
        // be at yes, odd ones at no.
        for (int i = 0; i < c.statements; ++i)
            EXPECT_EQ(screen.ToggleAt(i)->State(), i % 2 == 0 ? States::On : States::Off) << "switch " << i;
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersToggleTest, AScrollingListHintsAtStartAndBringsTheHandsSwitchIntoView)
{
    UseTask(ToggleTask("", R"({"name": "work", "height": 30, "items_scrollable": true})", 5));
    // The screen is put together by hand here instead of through Start, so that the list's resting
    // position can be read before RunTaskSafe sets off the hint.
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersToggleScript>();
    Run(1.0);
    ASSERT_NE(screen.scroller, nullptr);
    EXPECT_TRUE(screen.isItemsScrollable);
    const float start = screen.scroller->Position().y;
    screen.RunTaskSafe();
    // The hint moves the list up and back again, so the largest y is tracked over the frames; the
    // final position alone would not show the movement.
    float furthest = start;
    for (int k = 0; k < 60; ++k)
    {
        driver.Step(frame);
        furthest = std::max(furthest, screen.scroller->Position().y);
    }
    // The hint reaches a tenth of the screen's height, which would be 72 units for a height of
    // 720.
    EXPECT_NEAR(furthest - start, PelluviaController::ScreenHeight / 10.0f, 0.5f);
    // Back to a padding unit before the start, where the list's edge spring takes it over.
    EXPECT_NEAR(screen.scroller->Position().y, start, PelluviaController::padding + 0.5f);

    // The first four stand right; the fifth, below the area, is the hand's.
    for (int i = 0; i < 4; ++i)
        screen.ToggleAt(i)->SetState(i % 2 == 0 ? States::On : States::Off, 0.0f);
    const engine::Object& area = *screen.WorkArea();
    const float half = area.GetComponent<engine::BoxCollider>()->size.y / 2.0f;
    const engine::Object& knob = *screen.ToggleAt(4)->Knob();
    // Makes sure that the fifth knob really starts below the area. If it were in view already, the
    // checks after the run would pass without any scrolling.
    ASSERT_LT(knob.Position().y, area.Position().y - half) << "out of view";
    ASSERT_TRUE(screen.AnimHelperT(-1));
    Run(0.5);
    // The knob's centre has to lie between the lower and upper edges of the work area, with half a
    // unit allowed at either end.
    EXPECT_GE(knob.Position().y, area.Position().y - half - 0.5f);
    EXPECT_LE(knob.Position().y, area.Position().y + half + 0.5f);
}

// Separates two things: a scroller is made when the work area asks for one, but isItemsScrollable
// stays false as long as the rows fit, as two rows do here.
TEST_F(TaskChooseAnswersToggleTest, AShortListDoesNotScroll)
{
    struct Case
    {
        const char* work;
        bool scroller;
    };
    const Case cases[] = {
        {R"({"name": "work", "height": 70, "items_scrollable": true})", true},
        {R"({"name": "work", "height": 70})", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.work);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseTask(ToggleTask("", c.work, 2));
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        EXPECT_EQ(screen.scroller != nullptr, c.scroller);
        EXPECT_FALSE(screen.isItemsScrollable);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A list drawn in a plain work area down to the bar: rows that fit share it; rows that at their
// least height do not fit scroll inside it, and the hand brings every row's switch into view,
// clear of the bar, with its label still at the least size the rows keep.
TEST_F(TaskChooseAnswersToggleTest, RowsPastTheBarScrollAndTheHandReachesEach)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    struct Case
    {
        engine::Vec2 window;
        int statements;
        const char* work;
        bool scrolls;
    };
    // A work area down to the bar, and a plain one ending far above it.
    const char* const low = R"({"name": "work", "height": 86})";
    const char* const high = R"({"name": "work", "height": 30})";
    // For each window the `low` area gets a count that fits and one that does not: 4 and 10 in the
    // wide window, 6 and 10 in the tall one. None of these areas sets items_scrollable, so a list
    // that scrolls does so because of its rows alone.
    const Case cases[] = {
        {{1280.0f, 720.0f}, 4, low, false},  {{1280.0f, 720.0f}, 10, low, true},
        {{1280.0f, 720.0f}, 10, high, true}, {{720.0f, 1280.0f}, 6, low, false},
        {{720.0f, 1280.0f}, 10, low, true},  {{720.0f, 1280.0f}, 12, high, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.window.x)) + " " + std::to_string(c.statements) + " " +
                     c.work);
        PelluviaController::ScreenWidth = c.window.x;
        PelluviaController::ScreenHeight = c.window.y;
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // With two texts the second also stands for unknown, so the untouched switches here carry
        // the word "True" and not a single "?". That makes the size check on the label a test with
        // a longer text.
        UseTask(ToggleTask(R"("toggle_texts": "False;True", )", c.work, c.statements));
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        Run(1.0);
        ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(c.statements));
        EXPECT_EQ(screen.isItemsScrollable, c.scrolls);
        const float p = PelluviaController::padding;
        // The bare top of the bar; the padding unit that the rows keep from it is added in the
        // check below.
        const float floor = PelluviaController::NaviBarTopYPos();
        const engine::Object& area = *screen.WorkArea();
        const float top = area.Position().y + area.GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        for (int i = 0; i < c.statements; ++i)
        {
            SCOPED_TRACE(i);
            IPelText* label =
                screen.ToggleAt(i)->GetObject().FindChild("ToggleTextUI")->GetComponent<IPelText>();
            // The least label (32), a unit under where its line is fitted.
            EXPECT_GE(label->GetFontSize(), 31.0f);
            // Every switch before this one stands right, so the hand takes this one.
            for (int k = 0; k < i; ++k)
                screen.ToggleAt(k)->SetState(k % 2 == 0 ? States::On : States::Off, 0.0f);
            // Row i is still untouched and all rows before it are right, so it is the first that
            // needs the child. Going through i in order makes the hand visit each row once.
            ASSERT_TRUE(screen.AnimHelperT(-1));
            Run(0.5);
            const engine::Object& plate = *screen.answerObjects[static_cast<std::size_t>(i)];
            const float half = plate.GetComponent<engine::SlicedSprite>()->Size().y / 2.0f;
            // The whole plate is checked, not only its knob: the lower edge against the bar and
            // the upper edge against the work area's top, so a row scrolled too far fails as well.
            EXPECT_GE(plate.Position().y - half, floor + p - 0.5f) << "clear of the bar";
            EXPECT_LE(plate.Position().y + half, top + 0.5f) << "below the work area's top";
        }
        Leave(screen);
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// Statements stand clear of their plates' left edges; a pictured row's text starts right of its
// icon, and a row without a picture keeps no blank room for one, even when another row has one.
TEST_F(TaskChooseAnswersToggleTest, StatementsStartClearOfThePlatesEdgeOrTheirOwnPicture)
{
    for (const bool withPicture : {false, true})
    {
        SCOPED_TRACE(withPicture ? "first row pictured" : "no pictures");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseTask(ToggleTask());
        if (withPicture)
        {
            WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
            choose->answers[0].imagePaths = {"/pictures/emoji.png"};
        }
        auto& screen = Start<TaskChooseAnswersToggleScript>();
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        const float p = PelluviaController::padding;
        // Left edges of the texts in rows without a picture, relative to their plates' centres,
        // kept so that they can be compared with one another after the loop.
        std::vector<float> bareStarts;
        bool anyIcon = false;
        for (engine::Object* plate : screen.answerObjects)
        {
            IPelText* text = plate->GetComponentInChildren<IPelText>(true);
            ASSERT_NE(text, nullptr);
            // IPelText gives no access to its scene object, so the text is cast across to the
            // engine's Component to reach its position.
            const auto* component = dynamic_cast<const engine::Component*>(text);
            ASSERT_NE(component, nullptr);
            // A text is placed by its centre, so half the container's width is taken off to get
            // its left edge. The plate's left edge is counted from the same centre, which makes
            // the two comparable.
            const float start = component->GetObject().LocalPosition().x - text->TextContainerSize().x / 2.0f;
            const float plateLeft = -plate->GetComponent<engine::SlicedSprite>()->Size().x / 2.0f;
            EXPECT_GE(start - plateLeft, 1.5f * p) << "the text keeps off the plate's edge";
            if (const engine::Object* icon = plate->FindChild("icon"))
            {
                anyIcon = true;
                EXPECT_GT(start, icon->LocalPosition().x + icon->GetComponent<PelSprite>()->Size().x / 2.0f);
            }
            else
            {
                // Together with the check above, a row without a picture starts between 1.5 and 2
                // padding units from the edge: 12 to 16 units for a padding of 8.
                EXPECT_LE(start - plateLeft, 2.0f * p + 0.01f) << "no blank room for a picture";
                bareStarts.push_back(start);
            }
        }
        // Guards the loop itself: if the picture had failed to appear, the icon branch would never
        // run and its check would pass unseen.
        EXPECT_EQ(anyIcon, withPicture);
        EXPECT_EQ(bareStarts.size(), withPicture ? 2u : 3u);
        for (const float start : bareStarts)
            EXPECT_NEAR(start, bareStarts.front(), 0.01f) << "the rows without a picture in one column";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Arabic statements read from the right: the picture stands at the plate's right end, the
// switch at its left, and the text between them, as in a left-to-right list mirrored.
TEST_F(TaskChooseAnswersToggleTest, ARightToLeftListIsMirrored)
{
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    // The task has no field for the reading direction. Replacing the statements' text by Arabic is
    // the only change to the document, so the mirrored layout has to follow from the letters.
    std::string document = ToggleTask();
    // Each search text occurs once in the document and is replaced once. All three statements end
    // up with the same Arabic words, which is harmless because they are told apart by id.
    for (const char* latin : {"Statement 0", "Statement 1", "Statement 2"})
        document.replace(document.find(latin), std::string(latin).size(),
                         "\u0643\u0627\u0646 \u0646\u0648\u062d");
    UseTask(document);
    WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
    choose->answers[0].imagePaths = {"/pictures/emoji.png"};
    auto& screen = Start<TaskChooseAnswersToggleScript>();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object* plate = screen.answerObjects[static_cast<std::size_t>(i)];
        const float toggleX = screen.ToggleAt(i)->GetObject().LocalPosition().x;
        EXPECT_LT(toggleX, 0.0f) << "the switch at the left end";
        IPelText* text = plate->GetComponentInChildren<IPelText>(true);
        const auto* component = dynamic_cast<const engine::Component*>(text);
        ASSERT_NE(component, nullptr);
        const float textX = component->GetObject().LocalPosition().x;
        const float half = text->TextContainerSize().x / 2.0f;
        // The text's left edge is compared with the switch's centre, both measured from the middle
        // of the plate.
        EXPECT_GT(textX - half, toggleX) << "the text right of the switch";
        if (const engine::Object* icon = plate->FindChild("icon"))
        {
            // Left edge of the picture, which must lie beyond the text's right edge; its right
            // edge must still be within half the plate's width.
            const float iconLeft = icon->LocalPosition().x - icon->GetComponent<PelSprite>()->Size().x / 2.0f;
            EXPECT_GT(iconLeft, textX + half) << "the picture right of the text";
            EXPECT_LE(icon->LocalPosition().x + icon->GetComponent<PelSprite>()->Size().x / 2.0f,
                      plate->GetComponent<engine::SlicedSprite>()->Size().x / 2.0f)
                << "inside the plate";
        }
    }
    // Shows that the first row did get its picture, so the checks inside the icon branch were
    // really made.
    EXPECT_NE(screen.answerObjects[0]->FindChild("icon"), nullptr);
}

} // namespace
} // namespace pelluvia::test
