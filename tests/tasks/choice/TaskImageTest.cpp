#include "tasks/choice/TaskImageScript.h"

#include "content/TaskImageResult.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

class TaskImageTest : public ChoiceTaskTest
{
protected:
    TaskImageScript& StartImage()
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(
            R"({"id": 1, "type": "image", "points": 1, "data": {"title": "Look", "spines": []}})")});
        EXPECT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        PlayTask(1);
        engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
        auto& screen = obj.AddComponent<TaskImageScript>();
        Run(1.0);
        screen.RunTaskSafe();
        return screen;
    }
};

TEST_F(TaskImageTest, TheCountdownEndFinishesTheTaskAndPausedTimeDoesNotCount)
{
    TaskImageScript& screen = StartImage();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.HeaderArea(), nullptr);
    Run(10.0);
    screen.SetPause(true);
    Run(10.0);
    EXPECT_FALSE(screen.isCorrectAllAnswers) << "10 s shown, 10 s paused";
    screen.SetPause(false);
    Run(6.0);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_NE(screen.currStatus, TaskResult::Status::Opened);
}

TEST_F(TaskImageTest, AViewedTaskRunsNoCountdown)
{
    StartImage();
    auto stored = std::make_unique<TaskImageResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::FullyViewed);
    LessonResult::AddTaskResult(task, std::move(stored), true);
    engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
    auto& again = obj.AddComponent<TaskImageScript>();
    Run(1.0);
    again.RunTaskSafe();
    Run(20.0);
    EXPECT_EQ(again.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_FALSE(again.isCorrectAllAnswers);
}

} // namespace
} // namespace pelluvia::test
