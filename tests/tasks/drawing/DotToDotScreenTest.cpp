#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskColorizeImageResult.h"
#include "content/tasks/TaskColorizeImage.h"
#include "tasks/drawing/DrawingDot.h"
#include "tasks/drawing/DrawingSlides.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/drawing/TaskDrawByDotsScript.h"
#include "settings/Settings.h"
#include "storage/ServerHosts.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/support/TestServer.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The star of sample lesson 150 on the dot-to-dot screen.
class DotToDotScreenTest : public SampleTaskPixelTest
{
protected:
    void SetUp() override
    {
        SampleTaskPixelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(150, root / "data", lesson));
        ASSERT_NO_FATAL_FAILURE(PlayTask(2));
        DrawingTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    }

    TaskDrawByDotsScript& Open(double seconds = 1.0)
    {
        engine::Object& obj = driver.world.CreateObject("TaskDrawByDots", taskObject);
        auto& screen = obj.AddComponent<TaskDrawByDotsScript>();
        Run(seconds);
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    // A wave of two curves through three dots on one line, dot by dot.
    TaskDrawByDotsScript& OpenWave()
    {
        WriteData(
            "/pictures/wave.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400"><g id="figure">)"
            R"(<path d="M 40 370 Q 120 320 200 370 T 360 370" fill="none" stroke="#0d47a1"/></g></svg>)");
        auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
        EXPECT_NE(colouring, nullptr);
        if (colouring)
        {
            colouring->drawingOnly = true;
            for (ColorableImage& image : colouring->images)
                image.vectorImagePath = "/pictures/wave.svg";
        }
        return Open();
    }

    // The pieces of the faint outline dot by dot: the picture base's "guide" children.
    static std::vector<const engine::Object*> GuidePieces(const TaskDrawByDotsScript& screen)
    {
        std::vector<const engine::Object*> pieces;
        if (const engine::Object* base = screen.svgImages.front().baseObj.Get())
            for (const auto& child : base->Children())
                if (child->Name() == "guide") pieces.push_back(child.get());
        return pieces;
    }

    // A dot's number as a child reads it: the box of its digits side by side.
    struct NumberBox
    {
        engine::Vec2 centre;
        engine::Vec2 half;
    };

    // The shown picture's dots and their numbers' boxes, in the dots' order.
    static void DotsAndNumbers(const TaskDrawByDotsScript& screen, std::vector<engine::Vec2>& dots,
                               std::vector<NumberBox>& numbers)
    {
        const float font = TaskDrawByDotsScript::dotNumberFontSize;
        for (const auto& path : screen.svgImages.front().paths)
            for (const auto& handle : path.points)
            {
                const DrawingDot* dot = handle.Get();
                ASSERT_NE(dot, nullptr);
                const engine::Object* number = dot->GetObject().FindChild("number");
                ASSERT_NE(number, nullptr);
                dots.emplace_back(dot->GetObject().Position());
                const auto digits = static_cast<float>(std::to_string(dot->imageIdx + 1).size());
                numbers.push_back({engine::Vec2(number->Position()), {0.28f * font * digits, 0.4f * font}});
            }
    }

    static DrawingDot& Dot(TaskDrawByDotsScript& screen, int path, int k)
    {
        return *screen.svgImages.front()
                    .paths[static_cast<std::size_t>(path)]
                    .points[static_cast<std::size_t>(k)]
                    .Get();
    }

    // A drag from dot `from` over the dots `over` of one path, then the release.
    static void Drag(TaskDrawByDotsScript& screen, int path, int from, const std::vector<int>& over)
    {
        screen.PressAt(&Dot(screen, path, from).GetObject());
        for (int k : over)
        {
            DrawingDot& dot = Dot(screen, path, k);
            screen.DragOver(&dot.GetObject(), dot.GetObject().Position());
        }
        screen.Release();
    }
};

TEST_F(DotToDotScreenTest, TheStarIsDrawnForwardDotByDotAndTurnsIntoItsColours)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    ASSERT_EQ(screen.svgImages.front().paths.size(), 2u);
    EXPECT_EQ(screen.svgImages.front().paths[0].points.size(), 10u) << "the star's ten corners";
    EXPECT_EQ(screen.svgImages.front().paths[1].points.size(), 8u) << "the heart drops its closing point";
    EXPECT_TRUE(screen.svgImages.front().paths[0].closed);

    scene->scene.donePanelShown = true;
    std::vector<float> panelHides;
    TaskScreenEvents::donePanelHideRequested.Subscribe(*scene, [&](float seconds, bool)
                                                       { panelHides.push_back(seconds); });
    Drag(screen, 0, 0, {2, 9});
    EXPECT_EQ(panelHides, std::vector<float>{0.5f}) << "the done panel makes way for drawing";
    scene->scene.donePanelShown = false;
    EXPECT_FALSE(Dot(screen, 0, 0).Connected()) << "two steps ahead or back connects nothing";
    Drag(screen, 0, 0, {1, 2, 3});
    EXPECT_TRUE(Dot(screen, 0, 2).Connected());
    EXPECT_FALSE(Dot(screen, 0, 3).Connected());
    Drag(screen, 0, 3, {4, 5, 6, 7, 8, 9});
    EXPECT_FALSE(screen.svgImages.front().paths[0].completed)
        << "a closed path completes only back at its start";
    Drag(screen, 0, 9, {0});
    EXPECT_TRUE(screen.svgImages.front().paths[0].completed);
    EXPECT_FALSE(screen.IsPictureComplete(0));
    Drag(screen, 1, 0, {1, 2, 3, 4, 5, 6, 7, 0});
    EXPECT_TRUE(screen.IsPictureComplete(0));
    Run(0.5);
    EXPECT_FALSE(screen.svgImages.front().baseObj->ActiveSelf());
    EXPECT_TRUE(screen.svgImages.front().sprite->ActiveSelf()) << "the coloured star shows";
    EXPECT_EQ(screen.ResultText(), "1111111111;11111111;\n");
}

// Two pictures, each with its title and voice-over: the title bubble names the picture shown,
// and once the task's own voice-over is over each picture shown loads its own, so a child who
// cannot read hears what to draw. Once the task is done, the done panel makes way for the next
// picture.
TEST_F(DotToDotScreenTest, EachPictureShowsItsTitleAndLoadsItsVoiceOver)
{
    auto* model = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->images.size(), 1u);
    model->voiceoverAudioPath.clear();
    model->images[0].title = u"The star";
    model->images[0].text = u"Start at the top.";
    model->images[0].voiceoverAudioPath = "/lessons/audios/150/first.ogg";
    ColorableImage second = model->images[0];
    second.imageId = 1502;
    second.title = u"The heart";
    second.text.clear();
    second.voiceoverAudioPath = "/lessons/audios/150/second.ogg";
    model->images.push_back(second);
    TaskDrawByDotsScript& screen = Open();
    const BubbleUI_Script* bubble = screen.TitleBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTitleText(), u"The star");
    EXPECT_EQ(bubble->SubTitleText(), u"Start at the top.");
    EXPECT_EQ(screen.PictureVoiceOverPath(), "") << "not while the task's own voice-over may play";
    Run(2.5);
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/first.ogg");
    scene->scene.donePanelShown = true;
    std::vector<float> panelHides;
    TaskScreenEvents::donePanelHideRequested.Subscribe(*scene, [&](float seconds, bool)
                                                       { panelHides.push_back(seconds); });
    for (auto& picture : screen.svgImages)
        for (auto& path : picture.paths)
            for (auto& dot : path.points)
                dot->SetConnected(true);
    screen.CheckAllCorrect();
    ASSERT_EQ(screen.currStatus, TaskResult::Status::Done);
    panelHides.clear();
    ASSERT_TRUE(screen.NextSlide());
    EXPECT_EQ(panelHides, std::vector<float>{0.5f}) << "a done task's panel makes way for the next picture";
    Run(0.5);
    EXPECT_EQ(bubble->GetTitleText(), u"The heart");
    EXPECT_EQ(bubble->SubTitleText(), u"");
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/second.ogg");
    ASSERT_TRUE(screen.PrevSlide());
    EXPECT_EQ(bubble->GetTitleText(), u"The star");
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/first.ogg");
}

// The next picture's start dot begins to pulse once the picture has slid onto the screen.
TEST_F(DotToDotScreenTest, TheNextPicturesStartDotPulsesOnceThePictureHasArrived)
{
    auto* model = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(model, nullptr);
    model->images.push_back(model->images.front());
    TaskDrawByDotsScript& screen = Open();
    ASSERT_EQ(screen.svgImages.size(), 2u);
    const DrawingDot& start = *screen.svgImages[1].paths.front().points.front().Get();
    ASSERT_FALSE(start.IsPingPong());
    ASSERT_TRUE(screen.NextSlide());
    Run(0.2);
    EXPECT_FALSE(start.IsPingPong()) << "still sliding in";
    Run(0.4);
    EXPECT_TRUE(start.IsPingPong());
}

// The automatic test's hand drags along the dots still to connect, passing each place once: a
// closed path leads back to its first dot.
TEST_F(DotToDotScreenTest, TheAutomaticTestsHandPassesEachDotOnce)
{
    TaskDrawByDotsScript& screen = Open();
    const auto at = [&](int k) { return Dot(screen, 0, k).GetObject().Position(); };
    struct Case
    {
        std::vector<int> drawn; // dots dragged over from dot 0 first
        int from;               // the route's first dot
    };
    for (const Case& c : {Case{{}, 0}, Case{{1, 2}, 2}})
    {
        SCOPED_TRACE(c.from);
        if (!c.drawn.empty()) Drag(screen, 0, 0, c.drawn);
        std::vector<engine::Vec3> moves;
        const auto route = screen.AutoTestRoute(moves);
        ASSERT_EQ(route.size(), static_cast<std::size_t>(10 - c.from));
        ASSERT_EQ(moves.size(), route.size() + 1);
        for (std::size_t k = 0; k < route.size(); ++k)
            EXPECT_EQ(moves[k], at(c.from + static_cast<int>(k)));
        EXPECT_EQ(moves.back(), at(0)) << "back to the first dot";
    }
}

// A stroke connects only the next dot of its own path: one step back or a dot of the other path
// connects nothing. While a stroke lasts only its own path's dots can be hit; after the release
// every path but a completed one can be hit again.
TEST_F(DotToDotScreenTest, AStrokeConnectsOnlyTheNextDotOfItsPath)
{
    TaskDrawByDotsScript& screen = Open();
    const auto touchable = [&](int path, int k)
    { return Dot(screen, path, k).GetObject().GetComponent<engine::SphereCollider>()->Enabled(); };
    struct Case
    {
        int fromPath, from, overPath, over;
    };
    for (const Case c : {Case{0, 3, 0, 2}, Case{0, 0, 1, 1}, Case{1, 1, 0, 2}})
    {
        SCOPED_TRACE(std::to_string(c.fromPath) + "/" + std::to_string(c.from));
        screen.PressAt(&Dot(screen, c.fromPath, c.from).GetObject());
        EXPECT_FALSE(touchable(1 - c.fromPath, 0)) << "the other path is out of reach during a stroke";
        DrawingDot& over = Dot(screen, c.overPath, c.over);
        screen.DragOver(&over.GetObject(), over.GetObject().Position());
        screen.Release();
        EXPECT_FALSE(Dot(screen, c.fromPath, c.from).Connected());
        EXPECT_TRUE(touchable(1 - c.fromPath, 0));
    }
    Drag(screen, 1, 0, {1, 2, 3, 4, 5, 6, 7, 0});
    ASSERT_TRUE(screen.svgImages.front().paths[1].completed);
    Drag(screen, 0, 0, {1});
    EXPECT_FALSE(touchable(1, 0)) << "a completed path stays untouchable";
    EXPECT_TRUE(touchable(0, 5));
}

// A press off the dots starts the line at the next dot to draw and leaves every path's dots
// touchable.
TEST_F(DotToDotScreenTest, APressOffTheDotsLeavesTheOtherPathsTouchable)
{
    TaskDrawByDotsScript& screen = Open();
    screen.PressAt(screen.svgImages.front().baseObj.Get());
    EXPECT_TRUE(Dot(screen, 0, 0).Selected()) << "the next dot to draw from";
    EXPECT_TRUE(Dot(screen, 1, 0).GetObject().GetComponent<engine::SphereCollider>()->Enabled());
    screen.Release();
}

// The screen going takes a shown sharing dialog with it.
TEST_F(DotToDotScreenTest, TheSharingDialogIsHiddenWhenTheScreenGoes)
{
    TaskDrawByDotsScript& screen = Open();
    std::vector<bool> hides;
    engine::Object& listener = driver.world.CreateObject("Listener");
    TaskColorizeImageScript::sharingDialogHideRequested.Subscribe(listener, [&](bool ended)
                                                                  { hides.push_back(ended); });
    driver.world.Destroy(screen.GetObject());
    Run(0.1);
    EXPECT_EQ(hides, std::vector<bool>{false});
}

// On the old navigation the screen answers the done-question bar: "done" counts the task as
// viewed with every answer given, the bar's arrival puts the done panel away, a pause slides the
// bar out and the bar goes with the screen. On the new navigation the bar's answers are not its.
TEST_F(DotToDotScreenTest, OnTheOldNavigationTheDoneBarAnswersForTheScreen)
{
    std::vector<std::string> bar;
    TaskScreenEvents::donePanelHideRequested.Subscribe(*scene,
                                                       [&](float, bool) { bar.push_back("panelHidden"); });
    TaskScreenEvents::doneBarHideRequested.Subscribe(*scene, [&] { bar.push_back("barHidden"); });
    TaskScreenEvents::doneBarDestroyRequested.Subscribe(*scene, [&] { bar.push_back("barDestroyed"); });
    TaskDrawByDotsScript& fresh = Open();
    TaskScreenEvents::doneBarAnswered.Raise(true);
    EXPECT_FALSE(fresh.isCorrectAllAnswers) << "the new navigation has no done bar";
    driver.world.Destroy(fresh.GetObject());
    Run(0.1);

    PelluviaController::IsNewNavi = false;
    TaskDrawByDotsScript& screen = Open();
    scene->scene.donePanelShown = true;
    bar.clear();
    TaskScreenEvents::doneBarShown.Raise();
    TaskScreenEvents::doneBarAnswered.Raise(false);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Opened);
    TaskScreenEvents::doneBarAnswered.Raise(true);
    EXPECT_GE(screen.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "every answer counts as given";
    screen.SetPause(true);
    screen.SetPause(false);
    driver.world.Destroy(screen.GetObject());
    Run(0.1);
    PelluviaController::IsNewNavi = true;
    EXPECT_EQ(bar, (std::vector<std::string>{"panelHidden", "barHidden", "barDestroyed"}));
}

// An open path of four anchor points gives four dots; its last dot can be hit only while the
// dot before it is selected, and reaching it completes the path and the picture, leaving no dot
// pulsing.
TEST_F(DotToDotScreenTest, AnOpenPathEndsAtItsLastDot)
{
    WriteData("/pictures/open.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">)"
                                    R"(<g id="dots"><path stroke="#0d47a1" fill="none" )"
                                    R"(d="M40 40 L140 40 L140 140 L40 140"/></g></svg>)");
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    for (ColorableImage& image : colouring->images)
        image.vectorImagePath = "/pictures/open.svg";
    TaskDrawByDotsScript& screen = Open();
    ASSERT_EQ(screen.svgImages.front().paths.size(), 1u);
    ASSERT_EQ(screen.svgImages.front().paths[0].points.size(), 4u);
    EXPECT_FALSE(screen.svgImages.front().paths[0].closed);
    const auto layer = [&](int k) { return Dot(screen, 0, k).GetObject().Layer(); };
    EXPECT_EQ(layer(3), DrawingDot::ignoreRaysLayer);
    Drag(screen, 0, 0, {1, 2});
    screen.PressAt(&Dot(screen, 0, 2).GetObject());
    EXPECT_EQ(layer(3), 0) << "within reach while the dot before it is selected";
    screen.Release();
    EXPECT_EQ(layer(3), DrawingDot::ignoreRaysLayer);
    Drag(screen, 0, 2, {3});
    EXPECT_TRUE(screen.svgImages.front().paths[0].completed);
    EXPECT_TRUE(screen.IsPictureComplete(0));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Dot(screen, 0, k).IsPingPong()) << k;
}

// The figure (the box of its dots), with a margin of six padding units, fits the work area
// itself (not the smaller quad that takes the touches, nor with its viewport's empty margins):
// the star's dots span 310 x 292 of its 400-unit square. Fitted by the square, the heart's dots
// ran into the star's. Each dot carries its number in the joining order, large enough to read.
TEST_F(DotToDotScreenTest, TheFigureFitsTheWorkAreaAndItsDotsAreNumbered)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    const engine::Vec2 area = screen.workAreaSize;
    const float pad = 6.0f * PelluviaController::padding;
    const float expected = std::min(area.x / (310.0f + pad), area.y / (292.0f + pad));
    EXPECT_NEAR(screen.svgImages.front().baseObj->LocalScale().x, expected, 1e-4f);
    for (const auto& path : screen.svgImages.front().paths)
        for (const auto& handle : path.points)
        {
            const DrawingDot* dot = handle.Get();
            ASSERT_NE(dot, nullptr);
            const engine::Object* number = dot->GetObject().FindChild("number");
            ASSERT_NE(number, nullptr) << dot->imageIdx;
            const auto* text = number->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(engine::Utf::ToUtf8(text->Text()), std::to_string(dot->imageIdx + 1));
            // Read at a glance on a phone too: a text line's size on screen (16 pixels at 640 x 360).
            const auto* letters = number->GetComponent<engine::Text>();
            ASSERT_NE(letters, nullptr);
            EXPECT_GE(letters->settings.fontSize * number->LossyScale().y, 32.0f) << dot->imageIdx;
        }
}

// A task without areas of its own gets the default title and two work areas: the figure takes
// both, as tall as the two together, instead of sitting small under the title over an empty
// half of the screen.
TEST_F(DotToDotScreenTest, WithTheDefaultAreasTheFigureFillsBothWorkAreas)
{
    task->areas.clear();
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    ASSERT_NE(screen.WorkArea2(), nullptr);
    EXPECT_FALSE(screen.WorkArea2()->ActiveSelf());
    EXPECT_GT(screen.workAreaSize.y, 0.55f * PelluviaController::ScreenHeight);
    float top = -1e9f, bottom = 1e9f;
    for (const auto& path : screen.svgImages.front().paths)
        for (const auto& handle : path.points)
        {
            top = std::max(top, handle->GetObject().Position().y);
            bottom = std::min(bottom, handle->GetObject().Position().y);
        }
    EXPECT_GT(top - bottom, 0.45f * PelluviaController::ScreenHeight) << "the figure is drawn large";
    const engine::Object* title = screen.HeaderArea();
    ASSERT_NE(title, nullptr);
    EXPECT_LT(top, title->Position().y - title->GetComponent<engine::BoxCollider>()->size.y / 2.0f)
        << "every dot under the title";
}

// Dot by dot, the dots come one after another; at the start the first dot shows with the dot
// to join it to, so the child sees where the line goes, and the dots after stay hidden.
TEST_F(DotToDotScreenTest, DotByDotTheStartShowsWithTheDotToJoinItTo)
{
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    colouring->drawingOnly = true;
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    ASSERT_TRUE(screen.dotByDot);
    Run(0.5);
    const auto shown = [&](int k) { return Dot(screen, 0, k).GetObject().LocalScale().x > 0.5f; };
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1)) << "the dot to join the first to";
    EXPECT_TRUE(Dot(screen, 0, 0).IsPingPong());
    EXPECT_TRUE(Dot(screen, 0, 1).IsPingPong()) << "it pulses with the start, as large";
    for (int k = 2; k < 10; ++k)
    {
        EXPECT_FALSE(shown(k)) << k;
        // Its faint path to the next dot shows all the same: the shape waits on the picture.
        const engine::Object* guide = Dot(screen, 0, k).GuideObject();
        ASSERT_NE(guide, nullptr);
        EXPECT_GT(guide->LossyScale().x, 0.02f) << k << ": hidden with its dot";
    }
    Drag(screen, 0, 0, {1});
    Run(0.5);
    EXPECT_TRUE(Dot(screen, 0, 0).Connected());
    EXPECT_TRUE(shown(2)) << "joined, the next dot comes";
}

// The star's inner corners and the heart inside it stand close: a number put up and right of
// every dot sat on a neighbouring dot or on another number. Each number now stands clear of
// every other dot and every other number, on screen.
TEST_F(DotToDotScreenTest, EveryNumberStandsClearOfTheOtherDotsAndNumbers)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    std::vector<engine::Vec2> dots;
    std::vector<NumberBox> numbers;
    ASSERT_NO_FATAL_FAILURE(DotsAndNumbers(screen, dots, numbers));
    ASSERT_GT(dots.size(), 10u);
    const float dotRadius = DrawingTemplates::dotSpriteSide * 0.14f / 2.0f;
    const float half = TaskDrawByDotsScript::dotNumberFontSize / 2.0f;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        for (std::size_t j = 0; j < dots.size(); ++j)
        {
            if (j == k) continue;
            EXPECT_GT(glm::length(numbers[k].centre - dots[j]), dotRadius + half)
                << k + 1 << " on dot " << j + 1;
            EXPECT_GT(glm::length(numbers[k].centre - numbers[j].centre), 2.0f * half)
                << k + 1 << " on number " << j + 1;
        }
}

// A number put up and right of its dot wherever that was clear stood inside the star at its
// lower corners ("6" over its dot, "8" and "7" towards the middle), where a child reads it as a
// mark of the figure. Where a clear place outside its own figure is left, a number takes it: on
// the sample star every number stands on the far side of its dot from the star's middle.
TEST_F(DotToDotScreenTest, TheStarsNumbersStandOutsideTheStar)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    std::vector<engine::Vec2> dots;
    std::vector<NumberBox> numbers;
    ASSERT_NO_FATAL_FAILURE(DotsAndNumbers(screen, dots, numbers));
    const std::size_t count = screen.svgImages.front().paths.front().points.size();
    ASSERT_EQ(count, 10u);
    engine::Vec2 middle{0.0f};
    for (std::size_t k = 0; k < count; ++k)
        middle += dots[k];
    middle /= static_cast<float>(count);
    for (std::size_t k = 0; k < count; ++k)
        EXPECT_GT(glm::dot(glm::normalize(numbers[k].centre - dots[k]), glm::normalize(dots[k] - middle)),
                  0.3f)
            << k + 1 << " faces into the star";
}

// A figure's top dot stands near the top of the work area: its number, put up and right of it
// where nothing else stood, met the title's lower edge. On the sample star and on a triangle
// with a lone top corner, every number's box keeps a padding inside the work area.
TEST_F(DotToDotScreenTest, EveryNumberStandsInsideTheWorkArea)
{
    const char* pictures[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400"><g id="figure">)"
        R"(<path stroke="#F5A623" fill="none" d="M200 30 L370 330 L30 330 Z"/></g></svg>)",
        nullptr,
    };
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    const std::string samplePath = colouring->images.front().vectorImagePath;
    for (const char* picture : pictures)
    {
        SCOPED_TRACE(picture ? "a triangle" : "the sample star");
        if (picture) WriteData("/pictures/triangle.svg", picture);
        for (ColorableImage& image : colouring->images)
            image.vectorImagePath = picture ? "/pictures/triangle.svg" : samplePath;
        TaskDrawByDotsScript& screen = Open();
        ASSERT_TRUE(screen.picturesReady);
        std::vector<engine::Vec2> dots;
        std::vector<NumberBox> numbers;
        ASSERT_NO_FATAL_FAILURE(DotsAndNumbers(screen, dots, numbers));
        ASSERT_FALSE(screen.bgWorkAreas.empty());
        const engine::Object* area = screen.bgWorkAreas.front().Get();
        ASSERT_NE(area, nullptr);
        const engine::Vec2 size = screen.workAreaSize;
        const float p = PelluviaController::padding;
        const float top = area->Position().y - p;
        for (std::size_t k = 0; k < numbers.size(); ++k)
        {
            const NumberBox& number = numbers[k];
            EXPECT_LE(number.centre.y + number.half.y, top) << k + 1 << " over the title";
            EXPECT_GE(number.centre.y - number.half.y, top - size.y + 2.0f * p)
                << k + 1 << " under the work area";
            EXPECT_LE(std::abs(number.centre.x - area->Position().x) + number.half.x, size.x / 2.0f - p)
                << k + 1 << " off the side";
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A number is as wide as its digits: "13" put beside "8" as if it were one digit wide crowded
// it. Every number's box, its digits side by side, keeps a gap from the other numbers' boxes and
// stays off the other dots' rings.
TEST_F(DotToDotScreenTest, EveryNumberKeepsItsWholeWidthClearOfTheOthers)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    std::vector<engine::Vec2> dots;
    std::vector<NumberBox> numbers;
    ASSERT_NO_FATAL_FAILURE(DotsAndNumbers(screen, dots, numbers));
    const float font = TaskDrawByDotsScript::dotNumberFontSize;
    ASSERT_GT(numbers.size(), 12u) << "two-digit numbers";
    const float dotRadius = DrawingTemplates::dotSpriteSide * 0.14f / 2.0f;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        for (std::size_t j = 0; j < numbers.size(); ++j)
        {
            if (j == k) continue;
            const engine::Vec2 apart = glm::abs(numbers[k].centre - numbers[j].centre);
            // A gap the eye sees between the two.
            const engine::Vec2 room = numbers[k].half + numbers[j].half + engine::Vec2(0.2f * font);
            EXPECT_TRUE(apart.x >= room.x || apart.y >= room.y) << k + 1 << " crowds " << j + 1;
            const engine::Vec2 off =
                glm::max(glm::abs(dots[j] - numbers[k].centre) - numbers[k].half, engine::Vec2{0.0f});
            EXPECT_GE(glm::length(off), dotRadius) << k + 1 << " on dot " << j + 1;
        }
}

// In the star's middle a number beside its own dot stood as near to a neighbour's dot ("12"
// between its dot and dot 2, read as the number of either). On the sample star and on a
// tighter one, whose inner ring stands close to the star's inner corners, every number's box is
// plainly nearer its own dot than any other dot, and keeps a gap from the other numbers.
TEST_F(DotToDotScreenTest, EveryNumberReadsAsItsOwnDotsEvenWhereTheDotsCrowd)
{
    const struct
    {
        const char* name;
        const char* svg;
    } pictures[] = {
        {"a tight star",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400"><g id="figure">)"
         R"(<path stroke="#F5A623" fill="none" d="M200 30 L253 127 L362 147 L286 228 L300 338 L200 290)"
         R"( L100 338 L114 228 L38 147 L147 127 Z"/>)"
         R"(<path stroke="#C94F44" fill="none" d="M200 150 L235 165 L250 200 L235 235 L200 250)"
         R"( L165 235 L150 200 L165 165 Z"/></g></svg>)"},
        {"the sample star", nullptr},
    };
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    const std::string samplePath = colouring->images.front().vectorImagePath;
    const float font = TaskDrawByDotsScript::dotNumberFontSize;
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        if (picture.svg) WriteData("/pictures/crowded.svg", picture.svg);
        for (ColorableImage& image : colouring->images)
            image.vectorImagePath = picture.svg ? "/pictures/crowded.svg" : samplePath;
        TaskDrawByDotsScript& screen = Open();
        ASSERT_TRUE(screen.picturesReady);
        std::vector<engine::Vec2> dots;
        std::vector<NumberBox> numbers;
        ASSERT_NO_FATAL_FAILURE(DotsAndNumbers(screen, dots, numbers));
        ASSERT_GT(numbers.size(), 15u);
        const auto gapTo = [](const NumberBox& box, engine::Vec2 point)
        { return glm::length(glm::max(glm::abs(point - box.centre) - box.half, engine::Vec2{0.0f})); };
        for (std::size_t k = 0; k < numbers.size(); ++k)
        {
            const float own = gapTo(numbers[k], dots[k]);
            for (std::size_t j = 0; j < numbers.size(); ++j)
            {
                if (j == k) continue;
                EXPECT_GE(gapTo(numbers[k], dots[j]), own + 0.25f * font)
                    << k + 1 << " reads as dot " << j + 1;
                const engine::Vec2 apart = glm::abs(numbers[k].centre - numbers[j].centre);
                const engine::Vec2 room = numbers[k].half + numbers[j].half + engine::Vec2(0.2f * font);
                EXPECT_TRUE(apart.x >= room.x || apart.y >= room.y) << k + 1 << " crowds " << j + 1;
            }
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

TEST_F(DotToDotScreenTest, APictureWithoutDotsIsCompleteAsSoonAsTheTaskIsLoaded)
{
    // The first id sits on the star's path itself, which has no children to read.
    WriteData("/pictures/dotless.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400">)"
              R"(<path id="star" stroke="#e65100" fill="#ffe082" d="M200 40 L236 140 L343 144 Z"/>)"
              R"(<path stroke="#0d47a1" fill="none" d="M40 370 Q120 320 200 370 T360 370"/></svg>)");
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    for (ColorableImage& image : colouring->images)
        image.vectorImagePath = "/pictures/dotless.svg";
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    EXPECT_TRUE(screen.svgImages.front().paths.empty());
    EXPECT_TRUE(screen.IsPictureComplete(0));
    Run(0.5);
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "nothing to draw: the task is answered";
    EXPECT_TRUE(screen.svgImages.front().sprite->ActiveSelf()) << "the coloured picture shows";
}

// A second picture the server cannot give (404) is left without dots: the star is still there
// to draw and the task opens without the error dialog; a task of which no picture came stops.
TEST_F(DotToDotScreenTest, APictureThatCannotBeHadIsLeftOutAndTheOthersPlay)
{
    ::test::TestServer server;
    server.Start();
    ServerHosts::staging = server.Host();
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    colouring->images.push_back(colouring->images.front());
    colouring->images.back().vectorImagePath = "/pictures/not-on-the-server.svg";
    const auto openAndWait = [this]() -> TaskDrawByDotsScript&
    {
        engine::Object& obj = driver.world.CreateObject("TaskDrawByDots", taskObject);
        auto& screen = obj.AddComponent<TaskDrawByDotsScript>();
        EXPECT_TRUE(driver.StepUntil([&screen] { return screen.picturesReady || DialogM::isShown(); }, frame,
                                     std::chrono::microseconds(500), std::chrono::seconds(5)));
        Run(1.0);
        return screen;
    };
    {
        TaskDrawByDotsScript& screen = openAndWait();
        ASSERT_TRUE(screen.picturesReady);
        EXPECT_FALSE(DialogM::isShown());
        ASSERT_EQ(screen.svgImages.size(), 2u);
        EXPECT_FALSE(screen.svgImages.front().paths.empty()) << "the star waits to be drawn";
        EXPECT_FALSE(screen.IsPictureComplete(0));
        EXPECT_TRUE(screen.IsPictureComplete(1)) << "nothing is asked of the missing picture";
        EXPECT_FALSE(screen.NextSlide()) << "no empty slide for the missing picture";
        EXPECT_EQ(screen.selectedSlide, 0);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    std::swap(colouring->images.front(), colouring->images.back());
    {
        TaskDrawByDotsScript& screen = openAndWait();
        ASSERT_TRUE(screen.picturesReady);
        EXPECT_EQ(screen.selectedSlide, 1) << "the first picture that came is shown first";
        EXPECT_FALSE(screen.PrevSlide()) << "no empty slide before it";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    colouring->images.back().vectorImagePath = colouring->images.front().vectorImagePath;
    EXPECT_FALSE(openAndWait().picturesReady) << "no picture came at all";
    EXPECT_TRUE(DialogM::isShown()) << "the task stops with the error dialog";
}

TEST_F(DotToDotScreenTest, MorePicturesThanTheBoundEndTheTaskUnbuilt)
{
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    colouring->images.resize(DrawingSlides::maxPictures + 1, colouring->images.front());
    TaskDrawByDotsScript& screen = Open();
    EXPECT_TRUE(screen.svgImages.empty()) << "no picture is read";
    EXPECT_FALSE(screen.picturesReady);
    EXPECT_TRUE(DialogM::isShown()) << "the error dialog";
}

TEST_F(DotToDotScreenTest, ConnectedDotsAreSavedAndReadBackAndAWrongResultIsRefused)
{
    TaskDrawByDotsScript& first = Open();
    Drag(first, 0, 0, {1, 2});
    first.SaveResult();
    driver.world.Destroy(first.GetObject());
    Run(0.1);
    auto* stored = dynamic_cast<TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored->paintColors, "1100000000;00000000;\n");

    TaskDrawByDotsScript& again = Open();
    EXPECT_TRUE(Dot(again, 0, 1).Connected());
    EXPECT_FALSE(Dot(again, 0, 2).Connected());
    EXPECT_TRUE(Dot(again, 0, 2).IsPingPong()) << "the next dot to draw from pulses";
    EXPECT_FALSE(Dot(again, 0, 0).IsPingPong());
    driver.world.Destroy(again.GetObject());
    Run(0.1);

    stored->paintColors = "11000;0000;\n";
    TaskDrawByDotsScript& corrupted = Open();
    EXPECT_FALSE(corrupted.LoadResult());
    EXPECT_FALSE(Dot(corrupted, 0, 0).Connected());
}

// Saving changes only the picture data: the stored result's other fields stay as they were.
TEST_F(DotToDotScreenTest, SavingKeepsTheStoredResultsOtherFields)
{
    TaskDrawByDotsScript& screen = Open();
    auto previous = std::make_unique<TaskColorizeImageResult>(task->taskId);
    previous->AddImageData(7, "ff0000", std::nullopt, "/pictures/7.png", true);
    previous->taskVersion.emplace("1.2.3", "");
    previous->selectedThumbStarsCount = 2;
    LessonResult::AddTaskResult(task, std::move(previous), true);
    Drag(screen, 0, 0, {1});
    screen.SaveResult();
    auto* stored = dynamic_cast<TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored->paintColors, "1000000000;00000000;\n");
    ASSERT_EQ(stored->colorizedImageData.size(), 1u);
    EXPECT_EQ(stored->colorizedImageData[0].imageId, 7);
    ASSERT_TRUE(stored->taskVersion.has_value());
    EXPECT_EQ(stored->taskVersion->ToString(), "1.2.3");
    EXPECT_EQ(stored->selectedThumbStarsCount, 2);
}

// A wave drawn with curves has its dots where its curves meet, all on one line: dot by dot its
// faint outline follows the curves, piece by piece, up and down between the dots, not a straight
// stray line through them under the picture.
TEST_F(DotToDotScreenTest, DotByDotTheFaintOutlineFollowsACurvedPath)
{
    TaskDrawByDotsScript& screen = OpenWave();
    ASSERT_TRUE(screen.picturesReady);
    const auto& path = screen.svgImages.front().paths.front();
    ASSERT_EQ(path.points.size(), 3u) << "a dot where each curve starts and one at the end";
    const float line = path.points.front()->GetObject().LocalPosition().y;
    float highest = line;
    float lowest = line;
    const std::vector<const engine::Object*> pieces = GuidePieces(screen);
    for (const engine::Object* piece : pieces)
    {
        highest = std::max(highest, piece->LocalPosition().y);
        lowest = std::min(lowest, piece->LocalPosition().y);
    }
    EXPECT_GT(pieces.size(), 6u) << "the curves in pieces";
    // The wave rises and falls 25 of its units: half its control points' 50.
    EXPECT_GT(highest - line, 15.0f) << "up along the first curve";
    EXPECT_GT(line - lowest, 15.0f) << "down along the mirrored one";
    EXPECT_LT(highest - line, 26.0f) << "as high as the wave, no more";
}

// Laid again, a curved outline takes the place of the one before rather than doubling it, and a
// new colour reaches every piece of it, not the first alone.
TEST_F(DotToDotScreenTest, ACurvedOutlineLaidAgainOrRecolouredStaysOneOutlineInOneColour)
{
    TaskDrawByDotsScript& screen = OpenWave();
    ASSERT_TRUE(screen.picturesReady);
    const std::size_t laid = GuidePieces(screen).size();
    ASSERT_GT(laid, 6u) << "the curves in pieces";
    const engine::Color red{0.9f, 0.1f, 0.1f, 1.0f};
    for (auto& dot : screen.svgImages.front().paths.front().points)
    {
        dot->ShowGuide();
        dot->SetColor(red);
    }
    const std::vector<const engine::Object*> pieces = GuidePieces(screen);
    EXPECT_EQ(pieces.size(), laid) << "no second outline over the first";
    for (const engine::Object* piece : pieces)
    {
        const auto* sprite = piece->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NEAR(sprite->GetColor().r, red.r, 1e-3f);
        EXPECT_NEAR(sprite->GetColor().a, red.a * DrawingDot::guideAlpha, 1e-3f);
    }
}

// Before a stroke the shape already shows: a faint guide runs from every dot to its next one
// (a closed path back to its start), and each dot has a white rim to stand out on any picture.
TEST_F(DotToDotScreenTest, EachDotHasARimAndAFaintGuideToItsNextDot)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    for (const auto& path : screen.svgImages.front().paths)
        for (const auto& handle : path.points)
        {
            const DrawingDot& dot = *handle.Get();
            ASSERT_NE(dot.GetObject().FindChild("dot"), nullptr);
            EXPECT_NE(dot.GetObject().FindChild("dot")->FindChild("rim"), nullptr) << dot.imageIdx;
            const engine::Object* guide = dot.GetObject().FindChild("guide");
            ASSERT_NE(guide, nullptr) << dot.imageIdx;
            const auto* sprite = guide->GetComponent<engine::SlicedSprite>();
            ASSERT_NE(sprite, nullptr);
            const DrawingDot* next = dot.nextPoint.Get();
            ASSERT_NE(next, nullptr) << "the star and the heart are closed";
            // Towards the next dot, or along a curve's first piece where the way curves.
            const engine::Vec2 to = dot.guideBend.empty() ? engine::Vec2(next->GetObject().LocalPosition())
                                                          : dot.guideBend.front();
            const engine::Vec2 d = to - engine::Vec2(dot.GetObject().LocalPosition());
            EXPECT_NEAR(sprite->dimensions.y * guide->LocalScale().y, std::sqrt(d.x * d.x + d.y * d.y), 0.01f)
                << dot.imageIdx;
            EXPECT_NEAR(sprite->GetColor().a, path.color.a * DrawingDot::guideAlpha, 1e-4f);
            EXPECT_EQ(sprite->GetColor().r, path.color.r);
        }
}

// The star half drawn, its line following the finger from the fourth dot.
TEST_F(DotToDotScreenTest, PixelShotOfTheStarHalfDrawn)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    engine::Object& obj = driver.world.CreateObject("TaskDrawByDots", taskObject);
    auto& screen = obj.AddComponent<TaskDrawByDotsScript>();
    shot.Steps(60);
    screen.RunTaskSafe();
    shot.Steps(30);
    ASSERT_TRUE(screen.picturesReady);
    Drag(screen, 0, 0, {1, 2, 3});
    screen.PressAt(&Dot(screen, 0, 3).GetObject());
    const engine::Vec3 at = Dot(screen, 0, 4).GetObject().Position();
    screen.DragOver(nullptr, {at.x - 30.0f, at.y + 20.0f, at.z});
    shot.Steps(30);
    EXPECT_FALSE(shot.Save("drawing-dots").empty());
}

} // namespace
} // namespace pelluvia::test
