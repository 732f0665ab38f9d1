#include "tests/tasks/media/VideoTaskFixture.h"

#include "content/LessonResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/TaskSlideshow.h"
#include "settings/Settings.h"
#include "tasks/media/TaskSlideshowScript.h"
#include "tasks/media/VideoProgressBar.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Templates.h"

namespace pelluvia::test
{
namespace
{

// Slideshows of `count` slides without voice-over, pictures that fail to load.
class TaskSlideshowScriptTest : public VideoTaskTest
{
protected:
    TaskSlideshowScript& Start(int count, bool autoplay = false)
    {
        std::string slides;
        for (int i = 0; i < count; ++i)
            slides += std::string(i ? "," : "") + R"({"text": "Slide )" + std::to_string(i) +
                      R"(", "image": {"raster": "s.png"}, "timestamp": )" + std::to_string(2 * (i + 1)) + "}";
        UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "data": {"title": "Story", "autoplay": )" +
                std::string(autoplay ? "true" : "false") + R"(, "slides": [)" + slides + "]}}");
        WritePictures();
        engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
        auto* screen = obj.GetComponent<TaskSlideshowScript>();
        Run(1.0);
        screen->RunTaskSafe();
        Run(0.5);
        return *screen;
    }

    // Not pictures, at the slides' paths: each load fails on disk, never asking a server.
    void WritePictures()
    {
        for (const Slide& slide : dynamic_cast<TaskSlideshow*>(task)->slides)
            if (!slide.imagePath.empty()) WriteData(slide.imagePath, "not a picture");
    }

    TaskResult::Status Saved(TaskSlideshowScript& screen)
    {
        screen.SaveResult();
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        return stored ? stored->status() : TaskResult::Status::Opened;
    }
};

TEST_F(TaskSlideshowScriptTest, TheButtonsScrollInsideTheSlideshowAndLetTheLessonGoOnAtItsEnds)
{
    TaskSlideshowScript& screen = Start(3);
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.SlideIn(1), 0);
    EXPECT_EQ(screen.SlideIn(2), 1);
    EXPECT_FALSE(screen.PrevSlide());
    EXPECT_TRUE(screen.NextSlide());
    // A press while the scroll plays is swallowed and changes nothing.
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 1);
    EXPECT_EQ(screen.SlideIn(1), 1);
    EXPECT_FLOAT_EQ(screen.Holder(1)->LocalPosition().x, 0.0f);
    EXPECT_EQ(Saved(screen), TaskResult::Status::Opened);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 2);
    EXPECT_TRUE(screen.IsLastSlide());
    EXPECT_FALSE(screen.NextSlide());
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
    EXPECT_TRUE(screen.PrevSlide());
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 1);
    EXPECT_EQ(screen.SlideIn(0), 0);
}

TEST_F(TaskSlideshowScriptTest, ASwipeTurnsTheSlideOnlyWhenLongEnoughAndTowardsASlide)
{
    struct Case
    {
        float from;
        float to;
        int expected;
    };
    // 20 % of the 1280 wide screen is 256 units.
    const Case cases[] = {
        {200.0f, -100.0f, 1},
        {200.0f, 0.0f, 0},
        {-200.0f, 200.0f, 0},
        {300.0f, -300.0f, 1},
    };
    for (const Case& c : cases)
    {
        TaskSlideshowScript& screen = Start(3);
        // On the middle slide's background, where its collider takes presses.
        const float y =
            screen.Holder(1)->Position().y + screen.Holder(1)->GetComponent<engine::BoxCollider>()->center.y;
        auto& input = driver.world.GetInput();
        input.InjectMouseMove({c.from + 640.0f, y + 360.0f});
        driver.Step(frame);
        input.InjectMouseButton(0, true);
        driver.Step(frame);
        for (int k = 1; k <= 10; ++k)
        {
            input.InjectMouseMove(
                {c.from + (c.to - c.from) * static_cast<float>(k) / 10.0f + 640.0f, y + 360.0f});
            driver.Step(frame);
        }
        input.InjectMouseButton(0, false);
        driver.Step(frame);
        Run(3.0);
        EXPECT_EQ(screen.CurrentIdx(), c.expected) << c.from << " -> " << c.to;
        EXPECT_NEAR(screen.Holder(1)->LocalPosition().x, 0.0f, 1.0f) << c.from << " -> " << c.to;
        driver.world.DestroyImmediate(screen.GetObject());
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TaskSlideshowScriptTest, AJumpFillsTheIncomingHolderWithTheFarSlide)
{
    TaskSlideshowScript& screen = Start(5);
    screen.ScrollToIdx(3, 0.0f);
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 3);
    EXPECT_EQ(screen.SlideIn(1), 3);
    EXPECT_EQ(screen.SlideIn(2), 4);
    EXPECT_EQ(screen.SlideIn(0), 2);
    // Past either end nothing happens.
    screen.ScrollToIdx(7, 0.0f);
    screen.ScrollToIdx(-1, 0.0f);
    Run(0.7);
    EXPECT_EQ(screen.CurrentIdx(), 3);
}

TEST_F(TaskSlideshowScriptTest, ASingleSlideWithoutVoiceOverIsDoneOnceSeen)
{
    TaskSlideshowScript& screen = Start(1);
    EXPECT_TRUE(screen.IsLastSlide());
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
}

TEST_F(TaskSlideshowScriptTest, AStoredDoneIsReportedAgainAndReleasesTheForwardButton)
{
    UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "data": {"slides": [
                {"text": "a", "image": {"raster": "a.png"}}, {"text": "b", "image": {"raster": "b.png"}}]}})");
    WritePictures();
    auto stored = std::make_unique<TaskSlideshowResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::Done);
    LessonResult::AddTaskResult(task, std::move(stored), true);
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto* screen = obj.GetComponent<TaskSlideshowScript>();
    Run(1.0);
    ASSERT_TRUE(screen->IsTaskSet());
    screen->RunTaskSafe();
    Run(0.5);
    EXPECT_TRUE(scene->Has("forwardTimer(0,0)"));
    // Started as FullyViewed, then all answers are reported as given from the loaded result.
    EXPECT_EQ(screen->currStatus, TaskResult::Status::Done);
}

// A test run's hand watchdog would take a long slideshow for a stuck one: each forward scroll of
// a test run starts it again; a scroll back, or any scroll outside a test run, leaves it alone.
TEST_F(TaskSlideshowScriptTest, AForwardScrollOfATestRunRestartsItsHandWatchdog)
{
    const auto progressed = [this]
    {
        int n = 0;
        for (const std::string& name : scene->Names())
            n += name == "autoTestProgressed";
        return n;
    };
    TaskSlideshowScript& screen = Start(4);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 0) << "outside a test run";
    Settings::SetAutoTest(true);
    EXPECT_TRUE(screen.NextSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 1) << "forward";
    EXPECT_TRUE(screen.PrevSlide());
    Run(0.7);
    EXPECT_EQ(progressed(), 1) << "back";
    screen.ScrollToIdx(3, 0.0f);
    Run(0.7);
    Settings::SetAutoTest(false);
    EXPECT_EQ(screen.CurrentIdx(), 3);
    EXPECT_EQ(progressed(), 2) << "a jump forward";
}

TEST_F(TaskSlideshowScriptTest, WithoutSlidesTheTaskShowsNothing)
{
    UseTask(R"({"id": 1, "type": "slideshow", "points": 1, "data": {"slides": []}})");
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto* screen = obj.GetComponent<TaskSlideshowScript>();
    Run(0.5);
    EXPECT_FALSE(screen->IsTaskSet());
    EXPECT_TRUE(scene->Has("naviMode(task)"));
}

} // namespace
} // namespace pelluvia::test
