#pragma once

#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Settings.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{

// The framework fixture with a task of its lesson as the one in play.
class ChoiceTaskTest : public FrameworkTest
{
protected:
    // The lesson's task `taskId` made the current one, without hints or hand, on the fixture's
    // task object.
    void PlayTask(int taskId)
    {
        task = lesson->GetTaskById(taskId);
        ASSERT_NE(task, nullptr);
        task->lesson = lesson;
        task->isBibleHintPanel = false;
        task->isShowHandHelper = false;
        Task::SetCurrentTask(task);
        taskObject->GetComponent<CurrentTask>()->task = task;
    }
};

// The choice fixture with the child's pointer: presses, drags and releases at world points
// through the engine's input, a frame each, and the screens built, run and left as the lesson
// player does.
class PointerTaskTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
    }

    void TearDown() override
    {
        Settings::SetAutoTest(false);
        ChoiceTaskTest::TearDown();
    }

    // Lesson 12 of the content fixture with its tasks replaced by one task given as JSON (id 1),
    // in play.
    void UseTask(const std::string& taskJson)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(taskJson)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    }

    // The screen on a new object under the task object, a second before it runs and half a
    // second after.
    template <class Screen>
    Screen& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
        auto& screen = obj.AddComponent<Screen>();
        Run(1.0);
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    // Leaves the screen as the player does: the result saved, the object gone.
    void Leave(TaskScript& screen)
    {
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }

    // The pointer over a world point of the fixture's screen.
    virtual void PointAt(engine::Vec3 world)
    {
        driver.world.GetInput().InjectMouseMove(::test::TestScreen::Pixel({world.x, world.y}));
    }

    void Press(engine::Vec3 world)
    {
        PointAt(world);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
    }

    // From `from` to `to` in steps of at most `step` units, a frame each.
    void DragTo(engine::Vec3 from, engine::Vec3 to, float step = 8.0f)
    {
        const engine::Vec3 d = to - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 1; k <= steps; ++k)
        {
            PointAt(from + d * (static_cast<float>(k) / static_cast<float>(steps)));
            driver.Step(frame);
        }
    }

    void Release()
    {
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }

    // A press, a drag and a release.
    void Drag(engine::Vec3 from, engine::Vec3 to)
    {
        Press(from);
        DragTo(from, to);
        Release();
    }

    void Tap(engine::Vec3 world)
    {
        Press(world);
        Release();
    }

    static bool IsDone(const TaskScript& screen) { return screen.currStatus == TaskResult::Status::Done; }
};

// Lesson 12 of the content fixture with its tasks replaced by one choose-answers task given as
// JSON (id 1), its pictures dropped, with the child's pointer.
class ChoiceViewTest : public PointerTaskTest
{
protected:
    // The lesson's only task becomes `taskJson` (pictures removed).
    void UseTask(const std::string& taskJson)
    {
        ASSERT_NO_FATAL_FAILURE(PointerTaskTest::UseTask(taskJson));
        choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        for (Answer& answer : choose->answers)
            answer.imagePaths.clear();
    }

    // A picture of the app's own (`source` under the source tree) at `path` of the data folder.
    void WritePicture(std::string_view path, std::string_view source)
    {
        std::ifstream in(::test::SourceDir() / source, std::ios::binary);
        WriteData(path, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // A stored choose-answers result of the task, as a former visit left it.
    void StoreResult(std::vector<std::int32_t> ids,
                     TaskResult::Status status = TaskResult::Status::FullyViewed)
    {
        auto stored = std::make_unique<TaskChooseAnswersResult>(task->taskId, std::move(ids));
        stored->lesson = lesson;
        stored->SetStatus(status);
        LessonResult::AddTaskResult(task, std::move(stored), true);
    }

    TaskChooseAnswersResult* Stored() const
    {
        return dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    }

    TaskChooseAnswers* choose = nullptr;
};

} // namespace pelluvia::test
