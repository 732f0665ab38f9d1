#include "app/PelluviaController.h"
#include "content/TaskColorizeImageResult.h"
#include "tasks/drawing/DrawingDot.h"
#include "tasks/drawing/DrawingSlides.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/TaskDrawByDotsScript.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(screen.svgImages.front().paths[1].points.size(), 4u) << "the heart drops its closing point";
    EXPECT_TRUE(screen.svgImages.front().paths[0].closed);

    Drag(screen, 0, 0, {2, 9});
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
    Drag(screen, 1, 0, {1, 2, 3, 0});
    EXPECT_TRUE(screen.IsPictureComplete(0));
    Run(0.5);
    EXPECT_FALSE(screen.svgImages.front().baseObj->ActiveSelf());
    EXPECT_TRUE(screen.svgImages.front().sprite->ActiveSelf()) << "the coloured star shows";
    EXPECT_EQ(screen.ResultText(), "1111111111;1111;\n");
}

// The picture's viewport, with a margin of six padding units, fits the work area itself (not the
// smaller quad that takes the touches): the star's 400-unit square stands as tall as the area lets.
TEST_F(DotToDotScreenTest, TheViewportFitsTheWorkArea)
{
    TaskDrawByDotsScript& screen = Open();
    ASSERT_TRUE(screen.picturesReady);
    const engine::Vec2 area = screen.workAreaSize;
    const float side = 400.0f + 6.0f * PelluviaController::padding;
    const float expected = std::min(area.x / side, area.y / side);
    EXPECT_NEAR(screen.svgImages.front().baseObj->LocalScale().x, expected, 1e-4f);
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
    EXPECT_EQ(*stored->paintColors, "1100000000;0000;\n");

    TaskDrawByDotsScript& again = Open();
    EXPECT_TRUE(Dot(again, 0, 1).Connected());
    EXPECT_FALSE(Dot(again, 0, 2).Connected());
    driver.world.Destroy(again.GetObject());
    Run(0.1);

    stored->paintColors = "11000;0000;\n";
    TaskDrawByDotsScript& corrupted = Open();
    EXPECT_FALSE(corrupted.LoadResult());
    EXPECT_FALSE(Dot(corrupted, 0, 0).Connected());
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
