/*
 * Checks the choose-answers screen with picture tiles by starting it on a small JSON task, tapping
 * tiles and stepping simulated time. A test first installs the task, then may change the parsed
 * `choose` or `task`, and only then starts the screen, because the tiles are built from that data.
 * The taps go through press and release at a tile's position, and the results are read back from
 * the scene objects: colliders, sprite colours, text alpha and selection flags. Tests that start
 * several screens in a row leave one before starting the next. Timing checks lean on the text
 * lengths of the shared task, so changing those texts shifts the expected seconds.
 */
#include "tasks/choice/TaskChooseAnswersImagesScript.h"

#include "app/PelluviaController.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/ShopScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldBox.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/TextPanel.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Tiles of the Images view: answer 0 has a text of 20 characters, answers 1 and 2 short ones;
// answers 0 and 2 are right. `shape` and `extra` complete the document's "data".
std::string ImagesTask(const std::string& shape, const std::string& extra = "")
{
    // `shape` is spliced between quotes that are already there, while `extra` goes in raw just
    // before "choice_options". So `extra` must be whole key-value pairs ending in a comma, such as
    // "fill_shape": true, or be empty. Answer ids run from 1 while the tests index tiles from 0:
    // tile 2 is the answer with id 3.
    return R"({"id": 1, "type": "choose_answers", "points": 3,
        "data": {"title": "Which shine?", "view": "images", "answer_shape": ")" +
           shape + R"(", "choice": "multiple", )" + extra +
           R"("choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
        "answers": [{"id": 1, "is_correct": true, "text": "Twenty characters!!!"},
                    {"id": 2, "is_correct": false, "text": "Sea"},
                    {"id": 3, "is_correct": true, "text": "Sun"}]}})";
}

// Adds the shortcuts these tests share to the base fixture, which supplies the task, the screen's
// start and leave, and the pointer input.
class TaskChooseAnswersImagesTest : public ChoiceViewTest
{
protected:
    // Installs the task and starts the screen in one go, which leaves no room for changes in
    // between. Tests that edit `choose` or `task` call UseTask and Start themselves.
    TaskChooseAnswersImagesScript& StartImages(const std::string& shape, const std::string& extra = "")
    {
        UseTask(ImagesTask(shape, extra));
        return Start<TaskChooseAnswersImagesScript>();
    }

    // Presses and releases at the item's centre position, then steps one frame so that the screen
    // has handled the tap before the caller checks it. In the multiple-choice task a second tap on
    // the same tile takes the choice back.
    void Tap(const engine::Object& item)
    {
        Press(item.Position());
        Release();
        driver.Step(frame);
    }

    // Gives null both when the tile has no "Checkbox" child and when that child has no sliced
    // sprite, so a null result alone does not tell the two apart.
    static engine::SlicedSprite* CheckBox(const engine::Object& item)
    {
        const engine::Object* box = item.FindChild("Checkbox");
        return box ? box->GetComponent<engine::SlicedSprite>() : nullptr;
    }
};

// Starts one screen per shape and compares the grid values it reports. The expected paddings are
// multiples of the common padding: with a padding of 10 a rectangle has 30 across and 15 down, a
// square 15 both ways and a circle none.
TEST_F(TaskChooseAnswersImagesTest, EachShapeLaysItsItemsWithItsOwnSpacing)
{
    const float p = PelluviaController::padding;
    struct Case
    {
        const char* shape;
        engine::Vec2 padding;
        float cellAlpha;
    };
    const Case cases[] = {
        {"square", {1.5f * p, 1.5f * p}, 0.5f},
        {"rectangle", {3.0f * p, 1.5f * p}, 0.5f},
        {"circle", {0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        TaskChooseAnswersImagesScript& screen = StartImages(c.shape);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        EXPECT_TRUE(screen.isSelectOnUpButton);
        // Starts from -1, a value no case expects, so a padding or spacing that the call leaves
        // unset fails the comparison.
        engine::Vec2 padding{-1.0f};
        engine::Vec2 spacing{-1.0f};
        engine::Color cell{};
        screen.SetAreasGridProperty(padding, spacing, cell);
        EXPECT_FLOAT_EQ(padding.x, c.padding.x);
        EXPECT_FLOAT_EQ(padding.y, c.padding.y);
        EXPECT_FLOAT_EQ(spacing.x, 0.0f);
        EXPECT_FLOAT_EQ(cell.a, c.cellAlpha);
        for (int i = 0; i < 3; ++i)
        {
            // The tile carries two numbers: its index in the list and the id of its answer. For
            // the first tile they are 0 and 1, so mixing them up shows here.
            const auto* anim = screen.answerObjects[i]->GetComponent<ItemAnim>();
            EXPECT_EQ(anim->itemId, i);
            EXPECT_EQ(anim->idMark, choose->answers[i].id);
        }
        // The loop reuses one fixture, so the screen is left and the lesson result replaced before
        // the next shape starts; otherwise the next pass would begin on the result of this one.
        Leave(screen);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TaskChooseAnswersImagesTest, RoundItemsCarryTheirCaptionInTheBubble)
{
    // The captions are put into the parsed answers between UseTask and Start, since the bubbles
    // get their text when the tiles are built.
    UseTask(ImagesTask("circle"));
    const std::u16string shortTexts[] = {u"Star", u"Wave", u"Sun"};
    for (int i = 0; i < 3; ++i)
        choose->answers[i].imageTexts = {shortTexts[i]};
    TaskChooseAnswersImagesScript& screen = Start<TaskChooseAnswersImagesScript>();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object* circle = screen.answerObjects[i]->FindChild("Circle");
        ASSERT_NE(circle, nullptr);
        const engine::Object* bubble = circle->FindChild("shortBubble");
        ASSERT_NE(bubble, nullptr);
        const IPelText* caption = bubble->GetComponentInChildren<IPelText>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->Text(), shortTexts[i]);
        // The round picture ends above the caption instead of running under it.
        const engine::Object* picture = circle->FindChild("circleTex");
        ASSERT_NE(picture, nullptr);
        const auto* disc = picture->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(disc && disc->mesh);
        // The lower edge in world units: the centre minus half the height, taken as the mesh's
        // upper bound times the world scale. This holds for a mesh centred on its origin. The
        // absolute value keeps the half height positive if the scale is mirrored. With the centre
        // at 10, a bound of 0.5 and a scale of 40 the foot lies at -10.
        const float pictureFoot =
            picture->Position().y - disc->mesh->GetBounds().max.y * std::abs(picture->LossyScale().y);
        const engine::Bounds plate = bubble->GetComponent<engine::BoxCollider>()->Bounds();
        EXPECT_GT(pictureFoot, plate.Max().y) << "the caption lies below the picture";
        // The counterpart of the foot check: a picture that cleared the caption by shrinking
        // towards its foot would fail here. Its top may lie at most two paddings, scaled to world
        // units, below the top of the circle's collider.
        EXPECT_GT(picture->Position().y + disc->mesh->GetBounds().max.y * std::abs(picture->LossyScale().y),
                  circle->GetComponent<engine::BoxCollider>()->Bounds().Max().y -
                      2.0f * PelluviaController::padding * std::abs(circle->LossyScale().y))
            << "the picture keeps its top";
    }
    Tap(*screen.answerObjects[2]);
    const engine::Object* contour =
        screen.answerObjects[2]->FindChild("Circle")->FindChild(ChoiceTemplates::contourName);
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->GetComponent<engine::SlicedSprite>()->Enabled())
        << "a chosen round item shows its ring";
}

// Three round pictures in a portrait window stand two over one, the lone one centred, each
// taller than a third of the work area: in one column they stood small over an empty margin.
TEST_F(TaskChooseAnswersImagesTest, InAPortraitWindowThreeRoundPicturesStandTwoOverOne)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    // The portrait size is set before the start so that the tiles are laid out for it.
    TaskChooseAnswersImagesScript& screen = StartImages("circle");
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    std::vector<engine::Bounds> items;
    for (const engine::Object* item : screen.answerObjects)
        items.push_back(item->GetComponent<engine::BoxCollider>()->Bounds());
    // Sorted from top to bottom, the first two entries are the upper pair and the third is the
    // lone tile. Which of the pair comes first is open, as their heights are equal or nearly so,
    // and the checks below therefore use the pair's mean x rather than a left and a right tile.
    std::sort(items.begin(), items.end(),
              [](const engine::Bounds& a, const engine::Bounds& b) { return a.center.y > b.center.y; });
    EXPECT_NEAR(items[0].center.y, items[1].center.y, 0.5f) << "two side by side";
    EXPECT_LT(items[2].Max().y, items[0].Min().y + 0.5f) << "one under them";
    const float middle = screen.WorkArea()->Position().x;
    // The midpoint of the pair comes out the same whichever way round the two were sorted. The
    // lone tile is held to it within half a unit, the pair to the middle of the work area within
    // one padding.
    const float pair = (items[0].center.x + items[1].center.x) / 2.0f;
    EXPECT_NEAR(items[2].center.x, pair, 0.5f) << "the lone one centred under the two";
    EXPECT_NEAR(pair, middle, PelluviaController::padding) << "in the middle of the area";
    const float areaHeight = screen.WorkArea()->GetComponent<engine::BoxCollider>()->Bounds().size.y;
    for (const engine::Bounds& item : items)
        EXPECT_GT(item.size.y, areaHeight / 3.0f);
}

// A round item stands on a disc, in the picture's own shape; with image mode 1 the disc is dark
// and translucent behind the picture, a ring round it rather than a dark square slab.
TEST_F(TaskChooseAnswersImagesTest, RoundItemsStandOnADiscDarkInImageModeOne)
{
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        // The task is installed afresh in both passes and the image mode set on it before the
        // start, so the second pass does not build on the first one's data.
        UseTask(ImagesTask("circle"));
        choose->imageMode = mode;
        TaskChooseAnswersImagesScript& screen = Start<TaskChooseAnswersImagesScript>();
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        const engine::Object* background =
            screen.answerObjects[0]->FindChild("Circle")->FindChild("circlebg");
        ASSERT_NE(background, nullptr);
        const auto* sprite = background->GetComponent<engine::SlicedSprite>();
        ASSERT_TRUE(sprite && sprite->GetSprite());
        EXPECT_EQ(sprite->GetSprite()->name, ChoiceTemplates::discSprite);
        EXPECT_EQ(sprite->border, engine::Vec4(0.0f)) << "stretched whole, a disc at any size";
        // Mode 1 expects an alpha of 125/255, about 0.49, and mode 0 an opaque disc. The tolerance
        // of 0.001 is finer than one step of an 8-bit colour, about 0.004.
        EXPECT_NEAR(sprite->GetColor().a, mode == 1 ? 125.0f / 255.0f : 1.0f, 1e-3f);
        Leave(screen);
    }
}

// Filled tiles tint their check mark; the others switch the check-box sprite.
TEST_F(TaskChooseAnswersImagesTest, AChosenTileTicksItsCheckBoxAndAnUnchosenOneClearsIt)
{
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
    // The same sprite pointer is read after both taps, so the test relies on the tile recolouring
    // its box in place instead of building a new one.
    engine::SlicedSprite* box = CheckBox(*screen.answerObjects[1]);
    ASSERT_NE(box, nullptr);
    // Tile 1 is a wrong answer; it ticks all the same, as the mark follows the choice and not its
    // correctness.
    Tap(*screen.answerObjects[1]);
    ASSERT_TRUE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FLOAT_EQ(box->color.a, 0.65f) << "no selected-items colour: white at 0.65";
    Tap(*screen.answerObjects[1]);
    EXPECT_FALSE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FLOAT_EQ(box->color.a, 0.0f);
}

// A check box beside its caption changes between its two looks within its own collection.
TEST_F(TaskChooseAnswersImagesTest, ACheckBoxBesideItsCaptionTicksAndClears)
{
    // Created before the screen starts, so that messages from building the tiles count as well as
    // those from the two taps when the log is searched at the end.
    engine::LogCapture captured;
    TaskChooseAnswersImagesScript& screen = StartImages("square");
    engine::SlicedSprite* box = CheckBox(*screen.answerObjects[1]);
    ASSERT_NE(box, nullptr);
    Tap(*screen.answerObjects[1]);
    ASSERT_TRUE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    ASSERT_NE(box->GetSprite(), nullptr);
    EXPECT_EQ(box->GetSprite()->name, "checkbox-on");
    Tap(*screen.answerObjects[1]);
    EXPECT_EQ(box->GetSprite()->name, "checkbox-off");
    EXPECT_FALSE(captured.Mentions("not found"));
}

// Square tiles with pictures: the check box under the picture is as high as its row allows (it
// read as a speck on a phone), and the row with its words keeps clear of the tile's floor and
// the box of its side.
TEST_F(TaskChooseAnswersImagesTest, UnderAPictureTheCheckBoxRowIsLargeAndClearOfTheTilesFloor)
{
    // The picture is written to its path and the path given to the answers before the start, so
    // the tiles are built with an "Image" child and the check box row has to share the tile with
    // it.
    UseTask(ImagesTask("square"));
    WritePicture("/pictures/p.png", "resources/Textures/emojiIcon.png");
    for (Answer& answer : choose->answers)
        answer.imagePaths = {"/pictures/p.png"};
    TaskChooseAnswersImagesScript& screen = Start<TaskChooseAnswersImagesScript>();
    const float p = PelluviaController::padding;
    for (const engine::Object* item : screen.answerObjects)
    {
        SCOPED_TRACE(item->Name());
        ASSERT_NE(item->FindChild("Image"), nullptr);
        const engine::Object* box = item->FindChild("Checkbox");
        const engine::Object* words = item->FindChild("Text");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(words, nullptr);
        // Sizes and local positions are measured from the tile's centre, so the floor lies at
        // minus half its height. For a tile 200 high and a padding of 10 the floor is -100, and
        // the lower edges of box and words must lie at -95.5 or higher: half a padding of
        // clearance less 0.5 for rounding.
        const engine::Vec2 cell = engine::BoxCollider::SizeXY(item);
        const engine::Vec2 side = engine::BoxCollider::SizeXY(box);
        EXPECT_GT(side.y, 4.0f * p + 0.5f) << "larger than four paddings";
        const float floor = -cell.y / 2.0f;
        EXPECT_GE(box->LocalPosition().y - side.y / 2.0f, floor + p / 2.0f - 0.5f);
        EXPECT_GE(box->LocalPosition().x - side.x / 2.0f, -cell.x / 2.0f + p / 2.0f - 0.5f) << "off the side";
        const IPelText* label = words->GetComponent<IPelText>();
        ASSERT_NE(label, nullptr);
        EXPECT_GE(words->LocalPosition().y - label->TextContainerSize().y / 2.0f, floor + p / 2.0f - 0.5f);
    }
}

// A tile without a box must still be selectable. The assert on `checkMarkDisable` first pins that
// the extra key reached the parsed task, so the missing boxes are put down to that setting.
TEST_F(TaskChooseAnswersImagesTest, TilesWithoutCheckMarksHaveNoCheckBox)
{
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("answers_have_check_mark": true, )");
    ASSERT_TRUE(choose->checkMarkDisable);
    for (engine::Object* item : screen.answerObjects)
        EXPECT_EQ(CheckBox(*item), nullptr);
    Tap(*screen.answerObjects[0]);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
}

// A tapped answer's text stays up 0.08 s a character (at least 0.5 s), then fades for 1 s.
TEST_F(TaskChooseAnswersImagesTest, TheTappedTextStaysByItsLengthThenFades)
{
    struct Case
    {
        int item;
        double shown;
    };
    // The 20 characters of tile 0 give 20 * 0.08 = 1.6 s. "Sun" would give 3 * 0.08 = 0.24 s and
    // is raised to the minimum of 0.5 s.
    const Case cases[] = {{0, 1.6}, {2, 0.5}};
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        const TextPanel* panel = screen.answerObjects[c.item]->GetComponentInChildren<TextPanel>(true);
        ASSERT_NE(panel, nullptr);
        Tap(*screen.answerObjects[c.item]);
        ASSERT_TRUE(screen.ShowTextWithDelayCo.IsRunning());
        // Stops 0.1 s before the standing time ends; the next 1.3 s then cover that rest and the 1
        // s fade with 0.2 s to spare. For tile 0 the checks fall at 1.5 s and 2.8 s, with the end
        // at 2.6 s. The coroutine has thus finished before the loop taps the second tile on the
        // same screen.
        Run(c.shown - 0.1);
        EXPECT_TRUE(screen.ShowTextWithDelayCo.IsRunning()) << "still shown";
        Run(1.3);
        EXPECT_FALSE(screen.ShowTextWithDelayCo.IsRunning()) << "faded and floated away";
    }
}

// Tapping the tile again while its text floats away shows the text standing above the tile: the
// float of the earlier tap is stopped, not left to carry the new text off.
TEST_F(TaskChooseAnswersImagesTest, ATapWhileTheTextFloatsAwayShowsItAboveTheTileAgain)
{
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
    engine::Object& item = *screen.answerObjects[0];
    const engine::Object& panel = item.GetComponentInChildren<TextPanel>(true)->GetObject();
    Tap(item);
    // Read straight after the first tap, while the text still stands, this is the height the panel
    // must come back to.
    const float above = panel.LocalPosition().y;
    // 1.6 s of standing plus 0.5 s puts the clock in the middle of the 1 s fade, when the panel
    // has left its place but the coroutine still runs.
    Run(1.6 + 0.5);
    ASSERT_TRUE(screen.ShowTextWithDelayCo.IsRunning());
    ASSERT_NE(panel.LocalPosition().y, above) << "half way up";
    // The first of these taps takes the choice back, the second chooses the tile again and shows
    // its text anew.
    Tap(item);
    Tap(item);
    ASSERT_TRUE(item.GetComponent<ItemAnim>()->isSelected);
    // Longer than the 0.5 s the old float had left, so it would have shown its effect by now, yet
    // well inside the new text's 1.6 s, during which the panel must stand still.
    Run(0.6);
    EXPECT_FLOAT_EQ(panel.LocalPosition().y, above);
}

// A tap on a second tile while the first one's text is still up: the first text goes at once and
// the second one stays for its own length, then fades.
TEST_F(TaskChooseAnswersImagesTest, ATapOnAnotherTileReplacesTheShownText)
{
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
    const IPelText* first = screen.answerObjects[0]->GetComponentInChildren<TextPanel>(true)->PelText();
    const IPelText* second = screen.answerObjects[2]->GetComponentInChildren<TextPanel>(true)->PelText();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Tap(*screen.answerObjects[0]);
    // After 0.3 s the first text is well inside its 1.6 s. Left alone it would still be opaque at
    // the check 0.2 s after the second tap, so an alpha of 0 there can come only from the
    // replacement.
    Run(0.3);
    ASSERT_GT(first->Color().a, 0.9f);
    Tap(*screen.answerObjects[2]);
    Run(0.2);
    EXPECT_FLOAT_EQ(first->Color().a, 0.0f) << "the first text went at once";
    EXPECT_GT(second->Color().a, 0.9f);
    // With the 0.2 s already run this makes 1.7 s since the second tap, past the 1.5 s that "Sun"
    // needs to stand and fade.
    Run(0.5 + 1.0);
    EXPECT_FALSE(screen.ShowTextWithDelayCo.IsRunning());
    EXPECT_FLOAT_EQ(second->Color().a, 0.0f) << "the second text faded after its own 0.5 s";
}

// The text of an earlier tap is cancelled by the next press: it no longer fades the text the
// same tile shows again later.
TEST_F(TaskChooseAnswersImagesTest, AnEarlierTapNoLongerFadesALaterText)
{
    TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
    engine::Object& item = *screen.answerObjects[0];
    const IPelText* text = item.GetComponentInChildren<TextPanel>(true)->PelText();
    ASSERT_NE(text, nullptr);
    // The first tap's text would begin to fade 1.6 s from here. The runs below add up to 0.3 + 0.2
    // + 1.2 = 1.7 s, plus the frames of the taps, so a fade left over from this tap would already
    // have pulled the alpha down to about 0.9 or less. The last tap's text is then only some 1.2 s
    // old and still opaque.
    Tap(item);
    Run(0.3);
    Tap(*screen.answerObjects[1]);
    Run(0.2);
    Tap(item);
    Tap(item);
    ASSERT_TRUE(item.GetComponent<ItemAnim>()->isSelected);
    Run(1.2);
    EXPECT_GT(text->Color().a, 0.9f) << "shown 1.6 s from the last tap";
}

// Goes through a full round: choose, leave, read the stored result, start again. The first screen
// lives in its own block, so its reference cannot be used after Leave.
TEST_F(TaskChooseAnswersImagesTest, TheChosenTilesAreSavedAndRestored)
{
    {
        TaskChooseAnswersImagesScript& screen = StartImages("square", R"("fill_shape": true, )");
        Tap(*screen.answerObjects[0]);
        Tap(*screen.answerObjects[2]);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    ASSERT_TRUE(Stored()->answerIds.has_value());
    // The result keeps answer ids and not tile indices: tiles 0 and 2 are stored as 1 and 3.
    EXPECT_EQ(*Stored()->answerIds, (std::vector<std::int32_t>{1, 3}));
    // Starts without a new UseTask, so the screen meets the same task together with the stored
    // result.
    TaskChooseAnswersImagesScript& again = Start<TaskChooseAnswersImagesScript>();
    ASSERT_EQ(again.answerObjects.size(), 3u);
    const bool chosen[] = {true, false, true};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.answerObjects[i]->GetComponent<ItemAnim>()->isSelected, chosen[i]);
        // The look is checked beside the flag, since a restored tile has to show its tick without
        // having been tapped.
        EXPECT_FLOAT_EQ(CheckBox(*again.answerObjects[i])->color.a, chosen[i] ? 0.65f : 0.0f);
    }
}

// The hand helper and the automatic test mode are both switched on before the start. The 12
// simulated seconds give the hand time for both right tiles, and the wrong one must stay
// untouched.
TEST_F(TaskChooseAnswersImagesTest, TheHandSolvesTheTilesInAnAutomaticTest)
{
    UseTask(ImagesTask("square", R"("fill_shape": true, )"));
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskChooseAnswersImagesScript& screen = Start<TaskChooseAnswersImagesScript>();
    screen.StartAutoTestByHelper();
    Run(12.0);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[2]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

// With the default areas the round pictures take the room between the title and the navigation
// bar instead of a row along its top over an empty lower half; the music menu, which shares the
// view's look, keeps its areas as they are.
TEST_F(TaskChooseAnswersImagesTest, WithDefaultAreasTheRoundPicturesTakeTheRoomDownToTheBar)
{
    for (const bool menu : {false, true})
    {
        SCOPED_TRACE(menu ? "music menu" : "images");
        UseTask(ImagesTask("circle"));
        // Without areas of its own the task falls back on the default ones, which is the case
        // under test.
        choose->areas.clear();
        if (menu) choose->view = TaskChooseAnswers::View::Shop;
        TaskChooseAnswersImagesScript& screen =
            menu ? Start<ShopScene>() : Start<TaskChooseAnswersImagesScript>();
        const engine::Object* work = screen.WorkArea();
        const engine::Object* work2 = screen.WorkArea2();
        ASSERT_TRUE(work && work2);
        EXPECT_EQ(work2->ActiveSelf(), menu);
        if (!menu)
        {
            // In this box `y` is the lower edge and `w` the height, so `y + w` is the top.
            const engine::Vec4 box = ::test::WorldBox(*work);
            const float floor = PelluviaController::NaviBarTopYPos() + PelluviaController::padding;
            EXPECT_NEAR(box.y, floor, 1.0f);
            ASSERT_EQ(screen.answerObjects.size(), 3u);
            // The two limits start at the opposite edges of the area, so the first picture already
            // pulls them to its own extent. In an area 600 high, pictures reaching from 150 to 480
            // span 330 and pass the half-height limit of 300.
            float lowest = box.y + box.w;
            float highest = box.y;
            for (const engine::Object* item : screen.answerObjects)
            {
                const engine::Object* circle = item->FindChild("Circle");
                ASSERT_NE(circle, nullptr);
                const engine::Bounds drawn = circle->GetComponent<engine::BoxCollider>()->Bounds();
                lowest = std::min(lowest, drawn.Min().y);
                highest = std::max(highest, drawn.Max().y);
            }
            EXPECT_GE(highest - lowest, 0.5f * box.w) << "the pictures fill the room, not a strip of it";
        }
        Leave(screen);
    }
}

} // namespace
} // namespace pelluvia::test
