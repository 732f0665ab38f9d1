/*
 * Checks by measured geometry how the texts_map and bubble tasks lay out their texts, cards and
 * pictures, and which result each leaves in LessonResult. A test composes the task's JSON, writes
 * picture files where the parsed task expects them, adds the script under taskObject, and runs
 * frames before measuring. Files have to be written before the script is added, since loading
 * starts within those frames. Positions are world coordinates with y upwards and the screen's
 * centre at zero, and a smaller z is nearer the viewer. Loops destroy their screen at the end of
 * each turn.
 */
#include "tests/tasks/media/VideoTaskFixture.h"

#include "app/ColorUtils.h"
#include "content/LessonResult.h"
#include "content/TaskBubbleResult.h"
#include "content/tasks/TaskBubble.h"
#include "tasks/media/TaskBubbleScript.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "tasks/media/TaskTextScript.h"
#include "tests/support/SourceDir.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace pelluvia::test
{
namespace
{

using TextAndBubbleTaskTest = VideoTaskTest;

// A texts map's picture, which stacks its texts at the top.
constexpr const char* pictured = R"("view": "static", "task_image": {"image": {"raster": "boat.png"}})";

TEST_F(TextAndBubbleTaskTest, TheTextsTaskStacksItsTitleAndTextAtTheUpperLeft)
{
    struct Case
    {
        const char* title;
        const char* text;
    };
    // The four cases are every combination of a present and an empty title and text, because the
    // body's place depends on whether a title stands above it.
    const Case cases[] = {{"Jonah runs away", "God asked Jonah to go to Nineveh."},
                          {"", "God asked Jonah to go to Nineveh."},
                          {"Jonah runs away", ""},
                          {"", ""}};
    const float p = PelluviaController::padding;
    for (const Case& c : cases)
    {
        UseTask(std::string(R"({"id": 1, "type": "texts_map", "points": 1, "data": {"title": ")") + c.title +
                R"(", "text": ")" + c.text + R"(", )" + pictured + "}}");
        engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
        auto& screen = obj.AddComponent<TaskTextScript>();
        Run(0.2);
        const std::string label = std::string(c.title) + "|" + c.text;
        EXPECT_TRUE(screen.IsLoaded()) << label;
        EXPECT_TRUE(screen.IsTaskSet()) << label;
        // The comparison with the terminating zero asks whether the string is empty: a text object
        // must exist exactly when its string has letters, so callers have to expect null.
        EXPECT_EQ(screen.TitleText() != nullptr, *c.title != '\0') << label;
        EXPECT_EQ(screen.BodyText() != nullptr, *c.text != '\0') << label;
        // A margin in from the screen's side and top, so the texts do not run along its edge.
        const float left = TaskTextScript::textInset * p - PelluviaController::ScreenWidth / 2.0f;
        const float top = PelluviaController::ScreenHeight / 2.0f - TaskTextScript::textTop * p;
        if (IPelText* title = screen.TitleText())
        {
            // A text's position is its upper left corner here, so it is compared with the margins
            // directly, without half a width or height.
            EXPECT_FLOAT_EQ(title->Object().Position().x, left) << label;
            EXPECT_FLOAT_EQ(title->Object().Position().y, top) << label;
        }
        if (IPelText* body = screen.BodyText())
        {
            EXPECT_FLOAT_EQ(body->Object().Position().x, left) << label;
            // Under a title the body starts one padding below the title's rendered height, so a
            // title that wraps pushes it further down. With top 300, a title 40 high and a padding
            // of 10, the body starts at 250. Without a title it takes the title's place.
            const float expected = screen.TitleText() ? top - screen.TitleText()->RenderedHeight() - p : top;
            EXPECT_FLOAT_EQ(body->Object().Position().y, expected) << label;
        }
        driver.world.DestroyImmediate(obj);
    }
}

// The texts stand on a rounded card inside the screen that takes in every text they show and
// ends just below the last; without texts there is no card.
TEST_F(TextAndBubbleTaskTest, TheTextsTaskStandsItsTextsOnACard)
{
    struct Case
    {
        const char* title;
        const char* text;
    };
    // The first body is long so that it wraps; the checks of the text's box and of the card's
    // lower edge say little about a single short line.
    const Case cases[] = {{"Jonah prays",
                           "Inside the great fish Jonah prayed to God. He said: I am sorry. Thank "
                           "you for saving me. God heard Jonah and the fish put him on dry land."},
                          {"", "Inside the great fish Jonah prayed to God."},
                          {"Jonah prays", ""},
                          {"", ""}};
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The app's colours, whose text brown is pale on the card.
    ColorUtils::UpdateColorTheme();
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.title) + "|" + c.text;
        UseTask(std::string(R"({"id": 1, "type": "texts_map", "points": 1, "data": {"title": ")") + c.title +
                R"(", "text": ")" + c.text + R"(", )" + pictured + "}}");
        engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
        auto& screen = obj.AddComponent<TaskTextScript>();
        Run(0.2);
        const engine::Object* card = screen.TextCard();
        // The card exists exactly when at least one of the two strings has letters.
        ASSERT_EQ(card != nullptr, *c.title != '\0' || *c.text != '\0') << label;
        if (card)
        {
            const engine::Vec2 size = engine::BoxCollider::SizeXY(card);
            // The card's position is its centre, so its edges lie half its height away: centre 100
            // and height 60 give 130 and 70.
            const float top = card->Position().y + size.y / 2.0f;
            const float bottom = card->Position().y - size.y / 2.0f;
            EXPECT_LE(top, H / 2.0f - p + 0.01f) << label << ": a padding below the screen's top";
            EXPECT_NEAR(size.x, W - 2.0f * TaskTextScript::cardInset * p, 0.01f)
                << label << ": a margin inside the screen's sides";
            // The card needs a z at least 0.4 below the task object's, or the lesson background
            // could cover it.
            EXPECT_LT(card->Position().z, obj.Position().z - 0.4f)
                << label << ": before the lesson background";
            // Starts at the screen's top and sinks to the lower edge of the lowest text, whichever
            // of the two that is.
            float lowest = H / 2.0f;
            for (IPelText* text : {screen.TitleText(), screen.BodyText()})
            {
                if (!text) continue;
                // The larger z is the farther one, so this keeps the card from hiding its own
                // text.
                EXPECT_GT(card->Position().z, text->Object().Position().z) << label << ": behind the text";
                EXPECT_GE(ColorUtils::ContrastRatio(
                              text->Color(), ColorUtils::pelluviaColors[TaskTextScript::textCardColor]),
                          7.0f)
                    << label << ": the text reads clearly on the card";
                const float textTop = text->Object().Position().y;
                const float textBottom = textTop - text->RenderedHeight();
                // The factors 0.99 here and 1.49 below are one and one and a half paddings, less a
                // hundredth for rounding.
                EXPECT_GE(top, textTop + 0.99f * p) << label << ": a padding above the text";
                EXPECT_GE(text->Object().Position().x, card->Position().x - size.x / 2.0f + 1.49f * p)
                    << label << ": a margin before the text";
                // The text's box, and so every wrapped line, keeps clear of the window's sides
                // and of the card's right side, where a long line ran up to the edge.
                const float boxLeft = text->Object().Position().x;
                // The text's position is its left edge, so the container width added to it gives
                // the right edge of the box in which lines wrap. Checking the box and not the
                // letters holds for any wording, since the rendered width is checked against the
                // box as well.
                const float boxRight = boxLeft + text->TextContainerSize().x;
                EXPECT_GE(boxLeft, -W / 2.0f + 3.0f * p) << label << ": clear of the window's left side";
                EXPECT_LE(boxRight, W / 2.0f - 3.0f * p) << label << ": clear of the window's right side";
                EXPECT_LE(boxLeft + text->RenderedWidth(), boxRight + 0.01f)
                    << label << ": wrapped inside its box";
                EXPECT_LE(boxRight, card->Position().x + size.x / 2.0f - 1.49f * p)
                    << label << ": a margin after the text";
                EXPECT_LE(bottom, textBottom) << label;
                lowest = std::min(lowest, textBottom);
            }
            // Together with the check in the loop this pins the card's lower edge to within one
            // padding under the last text: with the lowest text ending at -40 and a padding of 10,
            // it lies between -50 and -40.
            EXPECT_GE(bottom, lowest - p) << label << ": it ends just below the last text";
        }
        driver.world.DestroyImmediate(obj);
    }
}

// Without a picture the texts make a page: a card over most of the work area, centred on it, the
// texts centred on the card one under the other in print larger than at the top.
TEST_F(TextAndBubbleTaskTest, WithoutAPictureTheTextsMakeACentredPage)
{
    struct Case
    {
        const char* title;
        const char* text;
    };
    const Case cases[] = {{"A short text", "Be kind to one another."}, {"", "Be kind to one another."}};
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The room for the page runs from a padding below the screen's top to a padding above the
    // navigation bar. The card is centred in this room, not on the screen, so its y is usually not
    // zero.
    const float roomTop = H / 2.0f - p;
    const float roomBottom = PelluviaController::NaviBarTopYPos() + p;
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.title) + "|" + c.text;
        // The JSON leaves out the picture and the static view, and that is what selects the page
        // layout over the stack at the top.
        UseTask(std::string(R"({"id": 1, "type": "texts_map", "points": 1, "data": {"title": ")") + c.title +
                R"(", "text": ")" + c.text + R"("}})");
        engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
        auto& screen = obj.AddComponent<TaskTextScript>();
        Run(0.2);
        EXPECT_TRUE(screen.IsTaskSet()) << label;
        EXPECT_EQ(screen.Picture(), nullptr) << label;
        const engine::Object* card = screen.TextCard();
        ASSERT_NE(card, nullptr) << label;
        const engine::Vec2 size = engine::BoxCollider::SizeXY(card);
        EXPECT_NEAR(card->Position().x, 0.0f, 0.5f) << label;
        EXPECT_NEAR(card->Position().y, (roomTop + roomBottom) / 2.0f, 0.5f) << label;
        // Half of the room's area is the least the card may cover, with four paddings taken off
        // the width first: a room 1000 wide and 600 high after that asks for at least 300000.
        EXPECT_GE(size.x * size.y, 0.5f * (W - 4.0f * p) * (roomTop - roomBottom))
            << label << ": most of the room";
        EXPECT_LE(card->Position().y + size.y / 2.0f, roomTop) << label;
        EXPECT_GE(card->Position().y - size.y / 2.0f, roomBottom) << label << ": above the bar";
        // The extremes start at the opposite ends of the range so that the first text replaces
        // them. previousBottom starts above the screen's top edge, so the first text passes the
        // order check whether it is the title or the body.
        float textsTop = -H;
        float textsBottom = H;
        float previousBottom = H;
        for (IPelText* text : {screen.TitleText(), screen.BodyText()})
        {
            if (!text) continue;
            // With upper centre alignment the position is the middle of the text's top edge, so x
            // is compared with the card's centre at zero and not with a left margin.
            EXPECT_NEAR(text->Object().Position().x, 0.0f, 0.5f) << label << ": centred";
            EXPECT_EQ(text->Alignment(), IPelText::alignUpperCenter) << label;
            EXPECT_GT(text->GetFontSize(), 36.0f) << label << ": print to read from across the room";
            const float top = text->Object().Position().y;
            const float bottom = top - text->RenderedHeight();
            EXPECT_LE(top, previousBottom) << label << ": one under the other";
            previousBottom = bottom;
            textsTop = std::max(textsTop, top);
            textsBottom = std::min(textsBottom, bottom);
        }
        EXPECT_LE(textsTop, card->Position().y + size.y / 2.0f - p) << label << ": inside the card";
        EXPECT_GE(textsBottom, card->Position().y - size.y / 2.0f + p) << label << ": inside the card";
        // Top plus bottom is twice the texts' middle, so both sides are doubled and the tolerance
        // of 2 allows one unit off centre. Texts from 130 down to 70 sum to 200 and fit a card at
        // 100.
        EXPECT_NEAR(textsTop + textsBottom, 2.0f * card->Position().y, 2.0f) << label << ": centred on it";
        driver.world.DestroyImmediate(obj);
    }
}

TEST_F(TextAndBubbleTaskTest, TheTextsTaskCountsDownTheForwardButtonAfterItsVoiceOver)
{
    UseTask(R"({"id": 1, "type": "texts_map", "points": 1, "data": {"text": "Words"}})");
    auto& screen = driver.world.CreateObject("TaskTextMap", taskObject).AddComponent<TaskTextScript>();
    Run(0.2);
    // The end of the voice-over is reported by hand, as no sound is played in this test. The
    // countdown is read from the scene's record of calls, where the arguments are part of the
    // name.
    screen.OnVoiceoverFinished();
    EXPECT_TRUE(scene->Has("forwardTimer(15,0)"));
}

TEST_F(TextAndBubbleTaskTest, TheBubbleTaskIsSetOnceItsPictureWasAskedForEvenWhenItFails)
{
    UseTask(R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God made me too!"},
                "image": {"raster": "boy.png"}}})");
    // Not a picture: the load fails on disk, the task is set all the same.
    ASSERT_FALSE(task->imagePath.empty());
    // The file is there but holds no image, so what fails is the decoding and not the search for
    // the file. It has to be written before the script starts loading.
    WriteData(task->imagePath, "not a picture");
    auto& screen = driver.world.CreateObject("TaskBubble", taskObject).AddComponent<TaskBubbleScript>();
    Run(2.0);
    EXPECT_TRUE(screen.IsTaskSet());
    screen.RunTaskSafe();
    Run(0.5);
    screen.SaveResult();
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    ASSERT_NE(stored, nullptr);
    // The kind is checked besides the status, because a general TaskResult with status Done would
    // satisfy the last check as well.
    EXPECT_NE(dynamic_cast<const TaskBubbleResult*>(stored), nullptr);
    EXPECT_EQ(stored->status(), TaskResult::Status::Done);
}

// A task shown in the lesson editor's preview is looked at, not played: leaving it stores nothing.
TEST_F(TextAndBubbleTaskTest, ABubbleShownInPreviewSavesNoResult)
{
    UseTask(R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God made me too!"},
                "image": {"raster": "boy.png"}}})");
    WriteData(task->imagePath, "not a picture");
    // The task object's name is what marks a preview, so it is set before the script is added
    // below it.
    taskObject->SetName("PreviewTask");
    auto& screen = driver.world.CreateObject("TaskBubble", taskObject).AddComponent<TaskBubbleScript>();
    Run(2.0);
    ASSERT_TRUE(screen.IsTaskSet());
    screen.SaveResult();
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    // The cast gives null both for no result and for a result of another kind. Either is accepted,
    // and a result of another kind must then not be Done.
    EXPECT_EQ(dynamic_cast<const TaskBubbleResult*>(stored), nullptr);
    if (stored)
    {
        EXPECT_NE(stored->status(), TaskResult::Status::Done);
    }
}

// Without areas the task has the default ones, none with a picture: the task's own picture fills
// the work areas whole and its text stands in the title bubble. An area with a picture of its
// own keeps the task's picture off the screen.
TEST_F(TextAndBubbleTaskTest, WithoutAreaPicturesTheTasksPictureAndTextAreShown)
{
    UseTask(R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God made me too!"},
                "image": {"raster": "boy.png"}}})");
    // A real image from the source tree is copied to the task's path, because this test needs a
    // picture that decodes and has a size to measure.
    std::ifstream in(::test::SourceDir() / "resources/Textures/emojiIcon.png", std::ios::binary);
    WriteData(task->imagePath, std::string(std::istreambuf_iterator<char>(in), {}));
    auto& screen = driver.world.CreateObject("TaskBubble", taskObject).AddComponent<TaskBubbleScript>();
    Run(2.0);
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* shown = screen.Picture();
    ASSERT_NE(shown, nullptr);
    const auto* quad = shown->GetComponent<engine::BoxCollider>();
    const engine::Object* work = screen.WorkArea();
    const engine::Object* work2 = screen.WorkArea2();
    ASSERT_NE(work, nullptr);
    ASSERT_NE(work2, nullptr);
    // The picture may use both work areas as one room, from the upper edge of the first to the
    // lower edge of the second. Each box is centred on its object, hence the half heights.
    const float top = work->Position().y + work->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
    const float bottom = work2->Position().y - work2->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
    EXPECT_NEAR(shown->Position().y, (top + bottom) / 2.0f, 1.0f) << "centred in both work areas";
    ASSERT_NE(quad, nullptr);
    // The picture must fill more than 0.8 of the room's height without passing it: in a room 500
    // high it ends up above 400 and at most 500. An area's own picture is treated differently and
    // is not enlarged.
    EXPECT_GT(quad->size.y, 0.8f * (top - bottom)) << "a small square picture is enlarged to fit";
    EXPECT_LE(quad->size.y, top - bottom);
    const BubbleUI_Script* bubble = screen.TitleBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTitleText(), u"God made me too!");
    // The lower work area's translucent white tint once lay over the picture's lower half and
    // cut it into two shades: the picture stands in front of both areas, behind the bubble.
    ASSERT_NE(work2->GetComponent<PelSprite>(), nullptr);
    // The tint must be visible for the order in depth to matter; with a clear area the checks
    // below would prove nothing about the picture's shade.
    EXPECT_GT(work2->GetComponent<PelSprite>()->Color().a, 0.0f) << "the lower area is tinted";
    EXPECT_LT(shown->Position().z, work->Position().z) << "in front of the upper work area";
    EXPECT_LT(shown->Position().z, work2->Position().z) << "in front of the tinted lower work area";
    EXPECT_GT(shown->Position().z, bubble->GetObject().Position().z) << "behind the bubble and its tail";
}

// The bubble's text stood in a plain plate over the figure, read as a title over a picture with
// nothing in it to do. The plate now points its tail at the figure, in the plate's own colour
// (here a warm one, not the tail's white), so the text reads as what the figure says: down with
// the task's own picture and with an area's, and up where the task's tail "top" asks for it.
TEST_F(TextAndBubbleTaskTest, TheBubblePointsItsTailAtTheFigureInThePlatesColour)
{
    // Both strings are JSON fragments that begin with their own comma, so an empty one leaves the
    // document valid. The tail goes inside the bubble object, the areas after the image. A top of
    // 0 still points down; 80 points up.
    const struct
    {
        const char* tail;
        const char* areas;
        bool up;
    } cases[] = {
        {"", "", false},
        {R"(, "tail": {"top": 0})",
         R"(, "areas": [{"name": "bubble", "height": 14, "bg_color": "255,224,178,255"},
                                       {"name": "work", "height": 62, "bg_image": "whale.png"}])",
         false},
        {R"(, "tail": {"top": 80})",
         R"(, "areas": [{"name": "bubble", "height": 14, "bg_color": "255,224,178,255"},
                                        {"name": "work", "height": 62}])",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.tail) + c.areas);
        UseTask(
            std::string(
                R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God made me too!")") +
            c.tail + R"(}, "image": {"raster": "boy.png"})" + c.areas + "}}");
        std::ifstream in(::test::SourceDir() / "resources/Textures/emojiIcon.png", std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        WriteData(task->imagePath, png);
        // Only the case with whale.png has an area picture. An empty path marks an area without
        // one and must not be written to.
        for (const Task::Area& area : task->areas)
            if (!area.areaImagePath.empty()) WriteData(area.areaImagePath, png);
        engine::Object& obj = driver.world.CreateObject("TaskBubble", taskObject);
        auto& screen = obj.AddComponent<TaskBubbleScript>();
        Run(2.0);
        ASSERT_TRUE(screen.IsTaskSet());
        const BubbleUI_Script* bubble = screen.TitleBubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->IsTailTop(), c.up);
        // The two tails are separate children, tailT above the plate and tailB below, and the
        // direction decides which one is active.
        const engine::Object* tail = bubble->GetObject().FindChild(c.up ? "tailT" : "tailB");
        ASSERT_NE(tail, nullptr);
        EXPECT_TRUE(tail->ActiveInHierarchy()) << "the tail shows";
        const engine::Object* other = bubble->GetObject().FindChild(c.up ? "tailB" : "tailT");
        // The unused tail may be missing or merely inactive; both count as not shown.
        EXPECT_TRUE(!other || !other->ActiveInHierarchy()) << "one tail only";
        const float middle = bubble->GetObject().Position().y;
        const float half = bubble->BubbleSize().y / 2.0f;
        if (c.up)
            EXPECT_GT(tail->Position().y, middle + half - 1.0f) << "over the plate";
        else
            EXPECT_LT(tail->Position().y, middle - half + 1.0f) << "under the plate, towards the figure";
        EXPECT_GT(tail->Position().x, bubble->GetObject().Position().x) << "a little right of the middle";
        const auto* plate =
            bubble->GetObject().FindChild("bubbleSprite")->GetComponent<engine::SpriteRenderer>();
        const auto* tailColour = tail->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(tailColour, nullptr);
        // Compared exactly, without a tolerance: the tail has to carry the very colour of the
        // plate, whatever that is in this case.
        EXPECT_EQ(tailColour->color, plate->color);
        if (*c.areas)
        {
            // The area's blue of 178 is about 0.70 of 255 and passes; white, at 1.0, would not.
            // The first case names no areas and so no colour, and skips this check.
            EXPECT_LT(plate->color.b, 0.9f) << "the area's warm plate, not a default white";
        }
        driver.world.DestroyImmediate(obj);
        // Each case starts with an empty lesson result, so nothing stored by the previous bubble
        // carries over.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TextAndBubbleTaskTest, ABubbleTaskWithoutTextOrPictureEndsNotDone)
{
    // Each document lacks one of the two parts, which shows that text and picture are both
    // required and neither makes up for the other.
    for (const char* data :
         {R"({"bubble": {"text": ""}, "image": {"raster": "boy.png"}})", R"({"bubble": {"text": "Hello"}})"})
    {
        UseTask(std::string(R"({"id": 1, "type": "bubble", "points": 1, "data": )") + data + "}");
        engine::Object& obj = driver.world.CreateObject("TaskBubble", taskObject);
        auto& screen = obj.AddComponent<TaskBubbleScript>();
        Run(0.5);
        // A picture that is named but cannot be read still lets the task be set; one that is not
        // named at all does not.
        EXPECT_FALSE(screen.IsTaskSet()) << data;
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        // The test calls neither RunTaskSafe nor SaveResult, so the Opened result has to come from
        // the screen ending the task itself.
        ASSERT_NE(stored, nullptr) << data;
        EXPECT_EQ(stored->status(), TaskResult::Status::Opened) << data;
        driver.world.DestroyImmediate(obj);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TextAndBubbleTaskTest, TheBubblePictureOfTheWorkAreaIsLoadedAndFitsTheArea)
{
    UseTask(
        R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God gives a second chance!"},
                "image": {"raster": "jonah.png"},
                "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 62, "bg_image": "whale.png"}]}})");
    // Checked first because the second area is indexed directly below.
    ASSERT_EQ(task->areas.size(), 2u);
    const std::string picture = task->areas[1].areaImagePath;
    ASSERT_FALSE(picture.empty());
    std::ifstream in(::test::SourceDir() / "resources/Textures/emojiIcon.png", std::ios::binary);
    WriteData(picture, std::string(std::istreambuf_iterator<char>(in), {}));
    // The task's own file is deliberately no image, so the picture measured below can only come
    // from the area.
    WriteData(task->imagePath, "not a picture");
    auto& screen = driver.world.CreateObject("TaskBubble", taskObject).AddComponent<TaskBubbleScript>();
    Run(2.0);
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.Picture(), nullptr) << "the area's own picture is the one shown";
    // The 1 in the object's name is the area's index, matching areas[1] above.
    const engine::Object* shown = screen.GetObject().FindDeep("Area1_BgImage");
    ASSERT_NE(shown, nullptr) << "the work area's picture is read from the lesson's raster folder once";
    const auto* sprite = shown->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    const engine::Object* area = screen.WorkArea();
    ASSERT_NE(area, nullptr);
    const auto* box = area->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The picture (128 x 128) is smaller than the area: shown at its own size, never enlarged.
    EXPECT_FLOAT_EQ(sprite->Size().x, 128.0f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 128.0f);
    EXPECT_LE(sprite->Size().y, box->size.y);
}

// On a tall screen a wide area picture was fitted to the area's whole width, the whale's nose
// and tail on the screen's sides: it keeps a margin from each side, and stays large.
TEST_F(TextAndBubbleTaskTest, AWideAreaPictureKeepsAMarginFromTheScreenSides)
{
    // The static screen measures are set before the task and the screen are made, so the whole
    // layout is computed for the tall shape. At a width of 720 the limiting side for a wide
    // picture is the width, not the height.
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    UseTask(
        R"({"id": 1, "type": "bubble", "points": 1, "data": {"bubble": {"text": "God gives a second chance!"},
                "image": {"raster": "whale.png"},
                "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 62, "bg_image": "whale.png"}]}})");
    std::ifstream in(::test::SourceDir() / "resources/Collections/ButtonIconCollection.png",
                     std::ios::binary);
    const std::string wide(std::istreambuf_iterator<char>(in), {});
    // The same wide image is written for the area and for the task, so both loads succeed and the
    // area's picture is still the one to be found.
    WriteData(task->areas[1].areaImagePath, wide);
    WriteData(task->imagePath, wide);
    auto& screen = driver.world.CreateObject("TaskBubble", taskObject).AddComponent<TaskBubbleScript>();
    Run(2.0);
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* shown = screen.GetObject().FindDeep("Area1_BgImage");
    ASSERT_NE(shown, nullptr);
    const auto* sprite = shown->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    const engine::Object* area = screen.WorkArea();
    ASSERT_NE(area, nullptr);
    const float width = area->GetComponent<engine::BoxCollider>()->size.x;
    const float p = PelluviaController::padding;
    // The distance between the centres plus half the picture's width is its reach towards the
    // nearer side, so one check covers both margins even if the picture is off centre. With an
    // area 720 wide, a padding of 10, an offset of 5 and a picture 600 wide, the reach is 305 and
    // the limit 340.
    EXPECT_LE(std::abs(shown->Position().x - area->Position().x) + sprite->Size().x / 2.0f,
              width / 2.0f - 2.0f * p)
        << "clear of the screen's sides";
    // The lower bound keeps the margin from being won by shrinking the picture: in an area 720
    // wide it must stay wider than 540.
    EXPECT_GT(sprite->Size().x, 0.75f * width) << "still the screen's main figure";
    // The file measures 2048 by 936, a ratio of about 2.19, so a picture shown 600 wide should be
    // about 274 high. Width and height have to be scaled by the same factor.
    EXPECT_NEAR(sprite->Size().x / sprite->Size().y, 2048.0f / 936.0f, 0.01f) << "not stretched";
}

} // namespace
} // namespace pelluvia::test
