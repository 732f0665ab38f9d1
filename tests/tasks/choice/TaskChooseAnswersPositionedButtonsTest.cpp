/*
 * Runs an answer screen whose buttons slide in from the left and right edges, driving it with
 * simulated presses, drags and elapsed time. A test hands a JSON task to the fixture with UseTask,
 * starts the screen from its template and lets time run until the buttons rest; only then do
 * positions mean anything. It then compares a button's ItemAnim, which holds the resting and
 * pulled-out places, and its AwButtonAnim, which holds the enabled and checked state, with what
 * the gestures should have produced. Leaving a screen stores a result that a later start reads
 * back. The last tests put generated PNG pictures behind the buttons and check how picture and
 * buttons are placed together.
 */
#include "tasks/choice/TaskChooseAnswersPositionedButtonsScript.h"

#include "app/ColorUtils.h"
#include "tasks/choice/AwButtonAnim.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Four answers, 1 and 3 right (multiple choice, two to choose, or single choice with 1 right);
// answer 5 has no button.
std::string ButtonsTask(const std::string& choice)
{
    // Answers 1 and 3 go left, 2 and 4 right, so the screen's indices 0 and 2 are left buttons and
    // 1 and 3 right ones. Any choice other than "multiple" makes answer 3 wrong and leaves answer
    // 1 as the only right one, though the option counts still say two. Several tests search this
    // text for exact fragments, so a change of spacing or wording here breaks their replacements.
    return R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "What is in the picture?",
        "view": "positioned_buttons", "choice": ")" +
           choice + R"(", "choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
        "areas": [{"name": "work", "height": 80}],
        "answers": [{"id": 1, "is_correct": true, "text": "The boat", "button": {"position": "left", "offset": 0}},
                    {"id": 2, "is_correct": false, "text": "A house", "button": {"position": "right", "offset": 45}},
                    {"id": 3, "is_correct": )" +
           (choice == "multiple" ? "true" : "false") +
           R"(, "text": "The water", "button": {"position": "left", "offset": 100}},
                    {"id": 4, "is_correct": false, "text": "A tree", "button": {"position": "right", "offset": 60}},
                    {"id": 5, "is_correct": false, "text": "Not shown"}]}})";
}

// Starts the screen in a settled state and reaches into its buttons. The static helpers
// dereference what they find, so they suit only a button that has a "Radio" child and both
// animation components.
class PositionedButtonsTest : public ChoiceViewTest
{
protected:
    // Sets the task and then starts it. Tests that edit the JSON, or reopen a task after leaving
    // it, call UseTask and StartScreen themselves.
    TaskChooseAnswersPositionedButtonsScript& StartButtons(const std::string& choice)
    {
        // The task has to be in place before the screen is built over it.
        UseTask(ButtonsTask(choice));
        return StartScreen();
    }

    // Needs an earlier UseTask. It does not set the task again, so after Leave it reopens the same
    // one over the stored result.
    TaskChooseAnswersPositionedButtonsScript& StartScreen()
    {
        engine::Object& obj = ChoiceTemplates::PositionedButtonsScreen(driver.world, taskObject);
        auto& screen = *obj.GetComponent<TaskChooseAnswersPositionedButtonsScript>();
        // One second passes between building the screen and running its task, and three more after
        // that, so the opening peeks are over and the buttons are back at rest when a test gets
        // the screen.
        Run(1.0);
        screen.RunTaskSafe();
        Run(3.0);
        return screen;
    }

    // The screen started over the task picture `bytes`.
    TaskChooseAnswersPositionedButtonsScript& StartOverPicture(const std::string& bytes)
    {
        // The file and the path on the task must both be there before the screen starts. The path
        // is set on the current task, so UseTask has to come first.
        WriteData("/pictures/task.png", bytes);
        task->imagePath = "/pictures/task.png";
        return StartScreen();
    }

    static engine::Object& Knob(engine::Object& button) { return *button.FindChild("Radio"); }
    static AwButtonAnim& Aw(engine::Object& button) { return *button.GetComponent<AwButtonAnim>(); }
    static ItemAnim& Anim(engine::Object& button) { return *button.GetComponent<ItemAnim>(); }

    // The knob's position is read at the time of the tap, so the helper works on a resting button
    // and on one already out. The second that follows lets a slide finish. On an untouched button
    // one call slides it out and a second call checks it.
    void TapKnob(engine::Object& button)
    {
        Press(Knob(button).Position());
        Release();
        Run(1.0);
    }
};

TEST_F(PositionedButtonsTest, ATwoWordAnswerStandsOnTwoSeparateLines)
{
    // Built before any start-up chose a font, as a screen of a test scene is.
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    // Stops the test here if no button was built, since the next line indexes the first one.
    ASSERT_FALSE(screen.answerObjects.empty());
    IPelText* text = screen.answerObjects[0]->FindDeep("Text")->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"The\nboat");
    EXPECT_GT(text->LineSpacing(), 0.0f);
    // The two-line height must be measured before SetText replaces the text. Two lines at a height
    // of 30 each give about 60, above 1.6 times 30, or 48; lines drawn over one another would give
    // about 30 and fail.
    const float twoLines = text->PreferredHeight();
    text->SetText(u"The");
    EXPECT_GT(twoLines, 1.6f * text->PreferredHeight()) << "the second line stands below the first";
}

TEST_F(PositionedButtonsTest, ButtonsRestAtTheirEdgesAtTheirHeightsAndSkipAnswersWithoutOne)
{
    // Five answers go in and four buttons come out, because answer 5 has no "button" entry. The
    // answers list of the screen is shortened in the same way, so the two lists share their
    // indices.
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    ASSERT_EQ(screen.answers.size(), 4u);
    const float W = PelluviaController::ScreenWidth;
    for (std::size_t i = 0; i < 4; ++i)
    {
        engine::Object& button = *screen.answerObjects[i];
        const bool right = i == 1 || i == 3;
        EXPECT_EQ(Anim(button).itemId, screen.answers[i].id);
        // The index matches the document's place here because the answer without a button comes
        // last.
        EXPECT_EQ(Anim(button).idMark, static_cast<int>(i)) << "its place in the document's answers";
        // The text of ItemAnim carries the side the button belongs to, not the caption of the
        // answer.
        EXPECT_EQ(Anim(button).text, right ? u"right" : u"left");
        EXPECT_NEAR(button.LocalPosition().x, Anim(button).startPosition.x, 0.5f) << i;
        // Local x is measured from the middle of the screen, so its sign tells the side.
        EXPECT_EQ(button.LocalPosition().x > 0.0f, right) << i;
        EXPECT_GT(std::abs(button.LocalPosition().x), W / 2.0f - 2.0f * Aw(button).buttonWidth) << i;
        EXPECT_FALSE(Aw(button).IsEnabled());
    }
    // Offsets 0 and 100 are held inside the work area, the others keep their order down the screen.
    const float top = screen.buttonPosYtop;
    // y grows upwards, so a larger offset means a smaller y. Offsets 0, 45, 60 and 100 belong to
    // indices 0, 1, 3 and 2, which is the order the comparisons below follow.
    const float bottom = screen.buttonPosYbottom;
    EXPECT_LT(screen.answerObjects[0]->LocalPosition().y, top);
    EXPECT_GT(screen.answerObjects[2]->LocalPosition().y, bottom);
    EXPECT_GT(screen.answerObjects[0]->LocalPosition().y, screen.answerObjects[1]->LocalPosition().y);
    EXPECT_GT(screen.answerObjects[1]->LocalPosition().y, screen.answerObjects[3]->LocalPosition().y);
    EXPECT_GT(screen.answerObjects[3]->LocalPosition().y, screen.answerObjects[2]->LocalPosition().y);
}

TEST_F(PositionedButtonsTest, OffsetsPastTheScreensEdgesAreHeldAtTheWorkAreasEdges)
{
    std::string document = ButtonsTask("multiple");
    // Replaces the first match only. A failed assertion inside the lambda ends the lambda, not the
    // test, but it still marks the test as failed.
    const auto replace = [&document](const std::string& from, const std::string& to)
    {
        const std::size_t at = document.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        document.replace(at, from.size(), to);
    };
    // The closing brace is part of the fragment, so the match covers the whole number and nothing
    // longer.
    replace(R"("offset": 0})", R"("offset": -30})");
    replace(R"("offset": 100})", R"("offset": 120})");
    UseTask(document);
    TaskChooseAnswersPositionedButtonsScript& screen = StartScreen();
    ASSERT_EQ(screen.answerObjects.size(), 4u) << "the task is shown, not refused";
    const auto half = [](engine::Object& button)
    { return button.GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f; };
    engine::Object& above = *screen.answerObjects[0];
    engine::Object& below = *screen.answerObjects[2];
    // Positions are button centres, so a button held at the edge has its centre half a plate
    // inside it. With the top at 200 and a plate 60 high, the centre stands at 170.
    EXPECT_NEAR(above.LocalPosition().y, screen.buttonPosYtop - half(above), 0.5f);
    EXPECT_NEAR(below.LocalPosition().y, screen.buttonPosYbottom + half(below), 0.5f);
}

TEST_F(PositionedButtonsTest, ButtonsOfOneSideHeldAtOneEdgeStandOneAboveTheOther)
{
    // Rearranges the task so that four buttons share the left side, at offsets 0, 95, 100 and 160,
    // with only answer 2 left on the right. The last three crowd the lower edge and have to be
    // stacked.
    std::string document = ButtonsTask("multiple");
    const std::string from = R"("text": "Not shown"})";
    const std::size_t at = document.find(from);
    ASSERT_NE(at, std::string::npos);
    document.replace(at, from.size(),
                     R"("text": "Far down", "button": {"position": "left", "offset": 160}})");
    const std::string tree = R"("text": "A tree", "button": {"position": "right", "offset": 60})";
    const std::size_t treeAt = document.find(tree);
    ASSERT_NE(treeAt, std::string::npos);
    document.replace(treeAt, tree.size(),
                     R"("text": "A tree", "button": {"position": "left", "offset": 95})");
    UseTask(document);
    TaskChooseAnswersPositionedButtonsScript& screen = StartScreen();
    // The fifth answer now has a button too, so all five are shown.
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    const auto half = [](engine::Object& button)
    { return button.GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f; };
    engine::Object& furthest = *screen.answerObjects[4]; // 160
    engine::Object& next = *screen.answerObjects[2];     // 100
    // The largest offset takes the place at the edge and the others stack upwards from it. The
    // centres of two touching plates lie half of one plus half of the other apart, so plates 60
    // and 80 high stand 70 apart.
    EXPECT_NEAR(furthest.LocalPosition().y, screen.buttonPosYbottom + half(furthest), 0.5f);
    EXPECT_NEAR(next.LocalPosition().y - furthest.LocalPosition().y, half(next) + half(furthest), 0.5f);
    // The resting and pulled-out places must move up together with the button. If they kept the
    // old height, the next slide would take the button back onto its neighbour.
    EXPECT_NEAR(Anim(next).startPosition.y, next.LocalPosition().y, 0.5f);
    EXPECT_NEAR(Anim(next).targetPosition.y, next.LocalPosition().y, 0.5f);
    // The row moves on the button it reaches, and leaves the one at the top where it was.
    engine::Object& reached = *screen.answerObjects[3]; // 95
    EXPECT_NEAR(reached.LocalPosition().y - next.LocalPosition().y, half(reached) + half(next), 0.5f);
    EXPECT_NEAR(screen.answerObjects[0]->LocalPosition().y,
                screen.buttonPosYtop - half(*screen.answerObjects[0]), 0.5f);
}

TEST_F(PositionedButtonsTest, AButtonIsItsKnobAndItsTextsWidthWide)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    const float u = PelluviaController::padding;
    for (engine::Object* button : screen.answerObjects)
    {
        // The knob's share of the width is its collider's height plus 10. The sum adds the text
        // container and one padding unit twice, all in the button's own units, so no scale enters.
        const float a = Knob(*button).GetComponent<engine::BoxCollider>()->size.y + 10.0f;
        const float c = button->FindChild("Text")->GetComponent<IPelText>()->TextContainerSize().x;
        EXPECT_FLOAT_EQ(button->GetComponent<engine::BoxCollider>()->size.x, a + c + 2.0f * u);
    }
}

// A button at rest is a whole rounded plate round its knob on the screen, ending two padding units
// in from the edge it comes from (reaching past it, or ending on it, the window cut it beside the
// knob), its text waiting beyond that edge; pulled out, its plate still reaches past that edge behind its
// text.
TEST_F(PositionedButtonsTest, APlateIsWholeOnScreenAtRestAndReachesPastTheEdgePulledOut)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    const float W = PelluviaController::ScreenWidth;
    // Gives the left and right ends of the plate in world units. Taking the smaller and the larger
    // of the two transformed ends keeps the pair in order whichever way the transform runs.
    const auto plate = [](engine::Object& button)
    {
        const auto* sprite = button.GetComponent<engine::SlicedSprite>();
        const engine::Rect local = sprite->LocalRect();
        const engine::Vec3 a = button.TransformPoint({local.x, 0.0f, 0.0f});
        const engine::Vec3 b = button.TransformPoint({local.XMax(), 0.0f, 0.0f});
        return std::pair{std::min(a.x, b.x), std::max(a.x, b.x)};
    };
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        engine::Object& button = *screen.answerObjects[i];
        const auto [left, right] = plate(button);
        EXPECT_GE(left, -W / 2.0f - 0.5f);
        EXPECT_LE(right, W / 2.0f + 0.5f);
        const bool fromRight = Anim(button).text == u"right";
        const float u = PelluviaController::padding;
        // The end checked is the one nearest the button's own edge: the right end for a right
        // button, the left end for a left one. With a width of 1280 and a padding of 10 they stand
        // at 620 and -620.
        EXPECT_NEAR(fromRight ? right : left, fromRight ? W / 2.0f - 2.0f * u : -W / 2.0f + 2.0f * u, 0.5f)
            << "it ends two padding units in from its edge";
        const engine::Vec3 knob = Knob(button).Position();
        // Collider sizes are local, so they are multiplied by the button's world scale before they
        // are compared with world positions.
        const float half =
            Knob(button).GetComponent<engine::BoxCollider>()->size.x * button.LossyScale().x / 2.0f;
        EXPECT_LE(left, knob.x - half);
        EXPECT_GE(right, knob.x + half) << "the knob stands on its plate";
        const engine::Object& text = *button.FindChild("Text");
        // Uses the container's full width, not the width of the words, so the whole text box has
        // to lie off the screen, not just its letters.
        const float textHalf =
            text.GetComponent<IPelText>()->TextContainerSize().x * button.LossyScale().x / 2.0f;
        if (fromRight)
            EXPECT_GE(text.Position().x - textHalf, W / 2.0f) << "the text waits beyond the edge";
        else
            EXPECT_LE(text.Position().x + textHalf, -W / 2.0f) << "the text waits beyond the edge";
    }
    // One left and one right button are enough to cover both directions.
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}})
    {
        SCOPED_TRACE(i);
        engine::Object& button = *screen.answerObjects[i];
        TapKnob(button);
        // If the slide has not arrived, the checks on the plate below would measure a button still
        // moving, so the test ends here.
        ASSERT_NEAR(button.LocalPosition().x, Anim(button).targetPosition.x, 0.5f);
        const auto [left, right] = plate(button);
        if (Anim(button).text == u"right")
            EXPECT_GT(right, W / 2.0f + 1.0f);
        else
            EXPECT_LT(left, -W / 2.0f - 1.0f);
        const engine::Vec3 text = button.FindChild("Text")->Position();
        EXPECT_GT(text.x, left);
        EXPECT_LT(text.x, right) << "the text stands on the plate";
    }
}

// Pulled out, a button shows its whole knob and text inside the screen, in a wide and in a
// tall window, with a long answer as with a short one.
TEST_F(PositionedButtonsTest, PulledOutAButtonsKnobAndTextStandWholeOnTheScreen)
{
    for (const auto& orientation : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(orientation.name);
        ::test::TestScreen::UseOrientation(orientation);
        std::string json = ButtonsTask("multiple");
        const std::string house = R"("A house")";
        // The quotes belong to the search text, so only the answer's own string is replaced. The
        // long caption goes to a right button while the others keep short ones.
        json.replace(json.find(house), house.size(), R"("A very big wooden house by the water")");
        UseTask(json);
        TaskChooseAnswersPositionedButtonsScript& screen = StartScreen();
        const float W = PelluviaController::ScreenWidth;
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}})
        {
            SCOPED_TRACE(i);
            engine::Object& button = *screen.answerObjects[i];
            // Puts the button straight at its pulled-out place, without a tap or a slide, so this
            // test depends on the layout alone.
            button.SetLocalPosition(Anim(button).targetPosition);
            const float scale = button.LossyScale().x;
            engine::Object& text = *button.FindChild("Text");
            // Measures the width the words need, not the container's: a caption too long for the
            // screen shows up here even if its container fits.
            const float textHalf = text.GetComponent<IPelText>()->PreferredWidth() * scale / 2.0f;
            EXPECT_GE(text.Position().x - textHalf, -W / 2.0f);
            EXPECT_LE(text.Position().x + textHalf, W / 2.0f);
            const float knobHalf = Knob(button).GetComponent<engine::BoxCollider>()->size.x * scale / 2.0f;
            EXPECT_GE(Knob(button).Position().x - knobHalf, -W / 2.0f);
            EXPECT_LE(Knob(button).Position().x + knobHalf, W / 2.0f);
        }
        // The layout was made for this window size, so the next orientation needs a screen of its
        // own.
        Leave(screen);
    }
}

TEST_F(PositionedButtonsTest, AKnobTapSlidesTheButtonOutAndFurtherTapsCheckAndUncheck)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    engine::Object& button = *screen.answerObjects[1];
    TapKnob(button);
    EXPECT_NEAR(button.LocalPosition().x, Anim(button).targetPosition.x, 0.5f);
    // The first tap only brings the answer out. IsEnabled now says the child has touched it, while
    // IsChecked stays false until a tap on a button that is already out.
    EXPECT_TRUE(Aw(button).IsEnabled());
    EXPECT_FALSE(Aw(button).IsChecked());
    TapKnob(button);
    EXPECT_TRUE(Aw(button).IsChecked());
    // The selection mark of ItemAnim has to follow the check mark.
    EXPECT_TRUE(Anim(button).isSelected);
    TapKnob(button);
    EXPECT_FALSE(Aw(button).IsChecked());
}

TEST_F(PositionedButtonsTest, AnUntouchedQuestionMarkReadsOnItsKnobAndAnUncheckedMarkIsDimmed)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    // Reads the colours afresh at each call, because taps change them; the first value is the
    // knob's plate, the second the icon on it.
    const auto colours = [](engine::Object& button)
    {
        const engine::Object& knob = Knob(button);
        return std::pair{knob.GetComponent<engine::SlicedSprite>()->color,
                         knob.FindChild("icon")->GetComponent<engine::SlicedSprite>()->color};
    };
    engine::Object& button = *screen.answerObjects[1];
    const auto [knob, mark] = colours(button);
    // The mark may be partly transparent, so it is first blended over the knob's colour. Comparing
    // its raw colour would overstate the contrast the child sees.
    EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(mark, knob), knob), 4.5f)
        << "the question mark is the untouched button's only label";
    TapKnob(button);
    ASSERT_TRUE(Aw(button).IsEnabled());
    EXPECT_NEAR(colours(button).second.a, 0.4f, 1e-3f) << "a check mark not chosen stays dimmed";
    TapKnob(button);
    EXPECT_NEAR(colours(button).second.a, 1.0f, 1e-3f);
}

// A knob pressed and moved less than a tenth of its width has not been dragged: released on the
// knob it is a tap, released off it nothing.
TEST_F(PositionedButtonsTest, AShortDragFromAKnobIsATapOnlyWhenItEndsOnTheKnob)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    engine::Object& onKnob = *screen.answerObjects[1];
    // The gesture covers 0.05 of the button's width, half of the tenth at which a press becomes a
    // drag, and it ends while still over the knob.
    const engine::Vec3 knob = Knob(onKnob).Position();
    Press(knob);
    // Towards the edge: had it been a drag, the right button would have stayed in.
    DragTo(knob, knob + engine::Vec3(0.05f * Aw(onKnob).buttonWidth, 0.0f, 0.0f), 1.0f);
    Release();
    Run(1.0);
    EXPECT_NEAR(onKnob.LocalPosition().x, Anim(onKnob).targetPosition.x, 0.5f) << "the tap slid it out";
    EXPECT_TRUE(Aw(onKnob).IsEnabled());
    EXPECT_FALSE(Aw(onKnob).IsChecked());

    engine::Object& offKnob = *screen.answerObjects[3];
    const engine::Vec3 other = Knob(offKnob).Position();
    // The finger goes down by one whole knob height from the centre, so it ends half a knob height
    // below the knob's lower edge. The move is vertical, so nothing pulls the button outwards.
    const float below = Knob(offKnob).GetComponent<engine::BoxCollider>()->size.y;
    Press(other);
    DragTo(other, other - engine::Vec3(0.0f, below, 0.0f), 4.0f);
    Release();
    Run(1.0);
    EXPECT_NEAR(offKnob.LocalPosition().x, Anim(offKnob).startPosition.x, 0.5f);
    EXPECT_FALSE(Aw(offKnob).IsEnabled()) << "not touched as an answer";
}

TEST_F(PositionedButtonsTest, DraggingPullsAButtonOutAndPushesItBack)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    engine::Object& button = *screen.answerObjects[0];
    const engine::Vec3 knob = Knob(button).Position();
    Press(knob);
    // A left button comes out to the right, so the drag adds to x; the way back subtracts from it.
    DragTo(knob, knob + engine::Vec3(200.0f, 0.0f, 0.0f), 10.0f);
    Release();
    Run(1.0);
    EXPECT_NEAR(button.LocalPosition().x, Anim(button).targetPosition.x, 0.5f);
    EXPECT_TRUE(Aw(button).IsEnabled());
    // The knob has moved with its button, so the second drag must start from where it is now.
    const engine::Vec3 out = Knob(button).Position();
    Press(out);
    DragTo(out, out - engine::Vec3(60.0f, 0.0f, 0.0f), 10.0f);
    Release();
    Run(1.0);
    EXPECT_NEAR(button.LocalPosition().x, Anim(button).startPosition.x, 0.5f);
    // Dragging moves the button but never checks it here; in these tests only a tap on a button
    // that is out does that.
    EXPECT_FALSE(Aw(button).IsChecked());
}

TEST_F(PositionedButtonsTest, SingleChoiceChecksOneAndTheRightOneFinishes)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("single");
    // The wrong answer is checked first and the right one second. Each gets two taps, one to slide
    // out and one to check, and the second check must take the first one away.
    for (int i : {1, 0})
    {
        TapKnob(*screen.answerObjects[i]);
        TapKnob(*screen.answerObjects[i]);
    }
    EXPECT_FALSE(Aw(*screen.answerObjects[1]).IsChecked());
    EXPECT_TRUE(Aw(*screen.answerObjects[0]).IsChecked());
    // Answer 1 alone completes the task, although the document's option counts ask for two.
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

TEST_F(PositionedButtonsTest, TouchedButtonsAreSavedSignedAndRestored)
{
    {
        TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
        // Answers 1 and 3 are slid out and checked, answer 4 is only slid out, and answer 2 is
        // left alone, which covers the three states a button can be saved in.
        for (int i : {0, 2})
        {
            TapKnob(*screen.answerObjects[i]);
            TapKnob(*screen.answerObjects[i]);
        }
        TapKnob(*screen.answerObjects[3]);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
    }
    ASSERT_TRUE(Stored() && Stored()->answerIds);
    // A checked answer is stored under its id, one slid out but not checked under its negated id,
    // and an untouched one not at all. So 1 and 3 are checked, -4 is out and unchecked, and 2 is
    // missing.
    EXPECT_EQ(*Stored()->answerIds, (std::vector<std::int32_t>{1, 3, -4}));
    EXPECT_EQ(Stored()->status(), TaskResult::Status::Done);
    // Starts without a new UseTask, so the same task opens over the result just stored. The signs
    // are turned back into states: -4 comes back out but unchecked.
    TaskChooseAnswersPositionedButtonsScript& again = StartScreen();
    EXPECT_TRUE(Aw(*again.answerObjects[0]).IsChecked());
    EXPECT_TRUE(Aw(*again.answerObjects[2]).IsChecked());
    EXPECT_TRUE(Aw(*again.answerObjects[3]).IsEnabled());
    EXPECT_FALSE(Aw(*again.answerObjects[3]).IsChecked());
    EXPECT_FALSE(Aw(*again.answerObjects[1]).IsEnabled());
    EXPECT_TRUE(again.isCorrectAllAnswers);
}

TEST_F(PositionedButtonsTest, APressDuringTheStartStillEndsTheStartAnimation)
{
    // StartScreen is not used here, since it would let the start animation run to its end before
    // returning.
    UseTask(ButtonsTask("multiple"));
    engine::Object& obj = ChoiceTemplates::PositionedButtonsScreen(driver.world, taskObject);
    auto& screen = *obj.GetComponent<TaskChooseAnswersPositionedButtonsScript>();
    Run(1.0);
    screen.RunTaskSafe();
    Run(0.2);
    // Without this check the test could pass with an animation that had never started or was
    // already over.
    ASSERT_TRUE(screen.RunAnimOnStartCo.IsRunning());
    Press(Knob(*screen.answerObjects[0]).Position());
    Release();
    // No frame has been stepped since the press, so the animation must be stopped by the handling
    // of the press itself.
    EXPECT_FALSE(screen.RunAnimOnStartCo.IsRunning());
    Run(2.0);
    // No peek moved the other buttons.
    EXPECT_NEAR(screen.answerObjects[1]->LocalPosition().x, Anim(*screen.answerObjects[1]).startPosition.x,
                0.5f);
}

// The child leaves at once after the last right answer, before the done panel comes.
TEST_F(PositionedButtonsTest, LeavingRightAfterTheLastRightAnswerSavesTheTaskDone)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    TapKnob(*screen.answerObjects[0]);
    TapKnob(*screen.answerObjects[0]);
    // One tap only slides answer 3 out. The tap that checks it is written out below with a single
    // frame after it, because TapKnob would let a whole second pass.
    TapKnob(*screen.answerObjects[2]);
    Press(Knob(*screen.answerObjects[2]).Position());
    Release();
    driver.Step(frame);
    ASSERT_TRUE(screen.isCorrectAllAnswers);
    Leave(screen);
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(Stored()->status(), TaskResult::Status::Done);
}

// A task seen before shows its buttons at rest: the peeks are for the first visit.
TEST_F(PositionedButtonsTest, ATaskSeenBeforeStartsWithoutThePeeks)
{
    for (const TaskResult::Status status :
         {TaskResult::Status::Opened, TaskResult::Status::FullyViewed, TaskResult::Status::Done})
    {
        SCOPED_TRACE(static_cast<int>(status));
        UseTask(ButtonsTask("multiple"));
        // The earlier result must be stored before the screen starts, as it decides whether the
        // peeks run. Of the three statuses, Opened alone still gets them.
        StoreResult({}, status);
        engine::Object& obj = ChoiceTemplates::PositionedButtonsScreen(driver.world, taskObject);
        auto& screen = *obj.GetComponent<TaskChooseAnswersPositionedButtonsScript>();
        Run(1.0);
        screen.RunTaskSafe();
        const bool peeks = status == TaskResult::Status::Opened;
        EXPECT_EQ(screen.RunAnimOnStartCo.IsRunning(), peeks);
        float furthest = 0.0f;
        for (int frames = 0; frames < 120; ++frames)
        {
            driver.Step(frame);
            engine::Object& button = *screen.answerObjects[1];
            // A peek ends where it began, so the final position would show nothing. The loop keeps
            // the largest distance from rest over 120 frames instead.
            furthest = std::max(furthest, std::abs(button.LocalPosition().x - Anim(button).startPosition.x));
        }
        EXPECT_EQ(furthest > 1.0f, peeks);
        Leave(screen);
    }
}

// Two right buttons at nearly one height, so that either one out covers the other.
TEST_F(PositionedButtonsTest, AButtonSlidOutPushesBackTheOneItCovers)
{
    // Offsets 50 and 52 lie 2 % of the screen height apart, which is 14.4 units in a window 720
    // high. Both buttons are on the right, so they slide over the same strip.
    UseTask(R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "What is in the picture?",
        "view": "positioned_buttons", "choice": "multiple",
        "choice_options": {"min_correct_answers": 1, "max_correct_answers": 2},
        "areas": [{"name": "work", "height": 80}],
        "answers": [{"id": 1, "is_correct": true, "text": "The boat", "button": {"position": "right", "offset": 50}},
                    {"id": 2, "is_correct": false, "text": "A house", "button": {"position": "right", "offset": 52}}]}})");
    TaskChooseAnswersPositionedButtonsScript& screen = StartScreen();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    engine::Object& first = *screen.answerObjects[0];
    engine::Object& second = *screen.answerObjects[1];
    TapKnob(first);
    // The first button must really be out, or its later return to rest would prove nothing.
    ASSERT_NEAR(first.LocalPosition().x, Anim(first).targetPosition.x, 0.5f);
    TapKnob(second);
    EXPECT_NEAR(second.LocalPosition().x, Anim(second).targetPosition.x, 0.5f)
        << "the one slid out stays out";
    EXPECT_NEAR(first.LocalPosition().x, Anim(first).startPosition.x, 0.5f) << "the covered one gives way";
}

TEST_F(PositionedButtonsTest, TheHandDeclinesATargetBeyondTheButtons)
{
    TaskChooseAnswersPositionedButtonsScript& screen = StartButtons("multiple");
    AnswerButtonsInput* input = screen.answerButtonsScript.Get();
    ASSERT_NE(input, nullptr);
    // Valid targets are the indices 0 to 3, so 4 is the first one past the end. With -1 no button
    // is named, and the call succeeds as long as a right answer remains unchecked.
    EXPECT_FALSE(input->AnimHelper(4)) << "four buttons: 4 names none of them";
    EXPECT_TRUE(input->AnimHelper(-1)) << "a right answer is still to check";
}

TEST_F(PositionedButtonsTest, TheHandSolvesTheTask)
{
    for (const char* choice : {"multiple", "single"})
    {
        SCOPED_TRACE(choice);
        Settings::SetAutoTest(true);
        TaskChooseAnswersPositionedButtonsScript& screen = StartButtons(choice);
        // Set after StartButtons, because the flag belongs to the task that UseTask has just put
        // in place.
        task->isShowHandHelper = true;
        screen.StartAutoTestByHelper();
        // In the multiple choice the hand has to slide out and check two buttons, one after the
        // other, so it gets far more time than a single tap.
        Run(30.0);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
        // Leaving has stored the solved result. An empty one with the status Opened replaces it,
        // so the next round does not begin with answers already given; done before Leave, it would
        // be overwritten.
        StoreResult({}, TaskResult::Status::Opened);
    }
}

} // namespace
} // namespace pelluvia::test

namespace pelluvia::test
{
namespace
{

// A picture given as PNG bytes: `fill` colours pixel (x, y).
template <typename Fill>
std::string PictureBytes(int width, int height, Fill fill)
{
    // The size is in pixels, and fill is called once for each of them with x and y counted from 0.
    engine::Texture texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.SetPixel32(x, y, fill(x, y));
    const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(texture);
    // Built from a pair of iterators, so zero bytes inside the PNG are kept; going through a C
    // string would cut it at the first one.
    return {bytes.begin(), bytes.end()};
}

// One picture together with the placement expected of it.
struct PictureCase
{
    const char* name;
    std::string bytes;
    bool figure; // a figure on a plain or clear ground, rather than a scene
};

// Another test takes the first entry as its figure, so a figure has to stay at the front.
std::vector<PictureCase> PictureCases()
{
    const engine::Color32 ground{250, 244, 220, 255};
    const engine::Color32 hull{140, 80, 40, 255};
    // The comparisons are strict, so the boat covers x 61 to 129 and y 41 to 149, or 69 by 109
    // pixels. That leaves at least 41 pixels of ground on every side of the 192 by 192 picture,
    // unlike the last case, which touches the border and so counts as a scene.
    const auto boat = [](int x, int y) { return x > 60 && x < 130 && y > 40 && y < 150; };
    return {
        {"a boat on a plain ground",
         PictureBytes(192, 192, [&](int x, int y) { return boat(x, y) ? hull : ground; }), true},
        {"a boat on a clear ground",
         PictureBytes(192, 192, [&](int x, int y) { return boat(x, y) ? hull : engine::Color32{}; }), true},
        {"a sky over the sea",
         PictureBytes(320, 180,
                      [](int, int y) {
                          return engine::Color32{static_cast<std::uint8_t>(90 + y), 170, 230, 255};
                      }),
         false},
        {"a figure reaching the edge",
         PictureBytes(192, 192, [&](int x, int y) { return x < 20 && y < 100 ? hull : ground; }), false},
    };
}

// A figure drawn on a plain ground, stretched over the whole screen as a scene is, ran under the
// title and past the sides: it stands whole in the work area, clear of the knobs, and the work
// area of a task without areas spans both default halves. A scene still fills the screen.
TEST_F(PositionedButtonsTest, AFigurePictureStandsWholeInTheWorkAreaAndASceneFillsTheScreen)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    for (const PictureCase& picture : PictureCases())
    {
        SCOPED_TRACE(picture.name);
        std::string json = ButtonsTask("multiple");
        const std::string areas = R"("areas": [{"name": "work", "height": 80}],)";
        // With its "areas" entry gone, the task falls back on the default work areas.
        json.erase(json.find(areas), areas.size());
        UseTask(json);
        TaskChooseAnswersPositionedButtonsScript& screen = StartOverPicture(picture.bytes);
        engine::Object* sprite = screen.GetObject().FindChild("taskSprite");
        ASSERT_NE(sprite, nullptr);
        const auto* box = sprite->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The collider holds the unscaled size and the local scale shrinks or enlarges it, so the
        // size on the screen is their product.
        const float width = box->size.x * sprite->LocalScale().x;
        const float height = box->size.y * sprite->LocalScale().y;
        const float y = sprite->LocalPosition().y;
        if (picture.figure)
        {
            const float knob = screen.answerObjects[0]->GetComponent<AwButtonAnim>()->buttonWidth;
            EXPECT_LE(y + height / 2.0f, screen.buttonPosYtop);
            EXPECT_GE(y - height / 2.0f, screen.buttonPosYbottom);
            // Adding the distance from the middle to half the width gives the picture's furthest
            // reach on either side, so the check also holds for one placed off centre.
            EXPECT_LE(std::abs(sprite->LocalPosition().x) + width / 2.0f, W / 2.0f - knob);
            EXPECT_GT(height, 0.5f * H) << "it stands large enough to read its parts";
            // In a window 720 high the work area's bottom must lie below -144.
            EXPECT_LT(screen.buttonPosYbottom, -H / 5.0f) << "the work area takes both default halves";
        }
        else
        {
            // A scene may be larger than the screen, since it keeps no empty strip in either
            // direction, hence at least and not equal.
            EXPECT_GE(width, W);
            EXPECT_GE(height, H);
        }
        Leave(screen);
    }
}

// The document's heights name parts of the picture as it covers the screen: a figure standing
// smaller in the work area takes its buttons along, in a wide and in a tall window, so that each
// still stands level with the part it names.
TEST_F(PositionedButtonsTest, AFigurePicturesButtonsStandLevelWithThePartsTheyName)
{
    const PictureCase figure = PictureCases().front();
    for (const auto& orientation : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(orientation.name);
        ::test::TestScreen::UseOrientation(orientation);
        UseTask(ButtonsTask("multiple"));
        TaskChooseAnswersPositionedButtonsScript& screen = StartOverPicture(figure.bytes);
        const engine::Object* sprite = screen.GetObject().FindChild("taskSprite");
        ASSERT_NE(sprite, nullptr);
        const auto* box = sprite->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float H = PelluviaController::ScreenHeight;
        // The upper edge of the picture as drawn, from which the buttons' depths are measured
        // below.
        const float top = sprite->LocalPosition().y + box->size.y * sprite->LocalScale().y / 2.0f;
        const float height = box->size.y * sprite->LocalScale().y;
        // The collider keeps the size the picture had when it covered the screen, so it serves as
        // the reference. Were the picture not made smaller, the buttons would be level without
        // having been moved.
        ASSERT_LT(height, 0.9f * box->size.y) << "the figure stands smaller than the screen it covered";
        // The answers at 45 % and 60 % of the screen height, within the work area either way.
        for (const std::size_t i : {std::size_t{1}, std::size_t{3}})
        {
            const float offset = screen.answers[i].buttonOffset;
            const float coveringTop = box->size.y / 2.0f;
            // The fraction of the picture's height, from its top, that the offset names while the
            // picture covers the screen. With H 720 and a box 1280 high, offset 45 lies at 360 -
            // 324 = 36, so the part is (640 - 36) / 1280, about 0.47.
            const float part = (coveringTop - (H / 2.0f - H * offset / 100.0f)) / box->size.y;
            engine::Object& button = *screen.answerObjects[i];
            // The same fraction measured in the smaller picture must agree to within a hundredth
            // of its height.
            EXPECT_NEAR((top - button.LocalPosition().y) / height, part, 0.01f) << offset;
            // Both ends of the slide share the adjusted height, so the button stays level with its
            // part while it moves.
            EXPECT_FLOAT_EQ(Anim(button).startPosition.y, button.LocalPosition().y);
            EXPECT_FLOAT_EQ(Anim(button).targetPosition.y, button.LocalPosition().y);
        }
        Leave(screen);
    }
}

// A scene centred on the screen stood its top part under the title's panel: it stands centred
// between the panel (or the work area's top) and the navigation bar, still covering the whole
// screen, in a wide and in a tall window, and the buttons stay level with the parts they name.
TEST_F(PositionedButtonsTest, ASceneStandsCentredUnderTheTitleStillCoveringTheScreen)
{
    const std::string scenePicture =
        PictureBytes(192, 192,
                     [](int, int y) {
                         // The red value follows the row, 0 to 191, so the border has no single
                         // colour that could pass for a plain ground.
                         return engine::Color32{static_cast<std::uint8_t>(y), 170, 230, 255};
                     });
    for (const auto& orientation : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(orientation.name);
        ::test::TestScreen::UseOrientation(orientation);
        std::string json = ButtonsTask("multiple");
        const std::string areas = R"("areas": [{"name": "work", "height": 80}],)";
        // A bubble area goes in above the work area, giving the screen a title panel that the
        // picture has to make room for.
        json.replace(json.find(areas), areas.size(),
                     R"("areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 76}],)");
        UseTask(json);
        TaskChooseAnswersPositionedButtonsScript& screen = StartOverPicture(scenePicture);
        const engine::Object* sprite = screen.GetObject().FindChild("taskSprite");
        ASSERT_NE(sprite, nullptr);
        const auto* box = sprite->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float W = PelluviaController::ScreenWidth;
        const float H = PelluviaController::ScreenHeight;
        // Starts from the work area's top and goes down to the title panel's lower edge if an
        // enabled panel reaches further. A missing or disabled panel leaves the work area's top in
        // force.
        float foot = screen.buttonPosYtop;
        if (const engine::Object* header = screen.HeaderArea())
            if (const auto* panel = header->GetComponent<engine::BoxCollider>(); panel && panel->Enabled())
                foot = std::min(foot, panel->Bounds().Min().y);
        const float y = sprite->LocalPosition().y;
        // The centre is the mean of the two limits: a foot at 200 and a bar at -300 put it at -50.
        EXPECT_NEAR(y, (foot + PelluviaController::NaviBarTopYPos()) / 2.0f, 0.5f)
            << "between the title and the bar";
        const float width = box->size.x * sprite->LocalScale().x;
        const float height = box->size.y * sprite->LocalScale().y;
        EXPECT_GE(width, W);
        // Off the middle, being as high as the screen is not enough. With the centre at -50 and H
        // 720, the picture must be at least 820 high to reach 360, so both edges are checked
        // instead of the height alone.
        EXPECT_GE(y + height / 2.0f, H / 2.0f) << "covers the screen's top";
        EXPECT_LE(y - height / 2.0f, -H / 2.0f) << "covers the screen's foot";
        const float top = y + height / 2.0f;
        for (const std::size_t i : {std::size_t{1}, std::size_t{3}})
        {
            const float offset = screen.answers[i].buttonOffset;
            // Computed for the picture centred on the screen at its collider's size, while the
            // depth below is measured from the top of the picture where it now stands, so a button
            // left behind by the shift would fail.
            const float part = (box->size.y / 2.0f - (H / 2.0f - H * offset / 100.0f)) / box->size.y;
            EXPECT_NEAR((top - screen.answerObjects[i]->LocalPosition().y) / height, part, 0.01f) << offset;
        }
        Leave(screen);
    }
}

} // namespace

} // namespace pelluvia::test
