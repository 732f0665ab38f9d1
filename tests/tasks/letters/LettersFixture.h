#pragma once

#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/InputS.h"

#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace pelluvia::test
{

// Lesson 12 of the content fixture with its tasks replaced by one task given as JSON (id 1),
// the child's pointer at world points through the engine's input (a frame each), and the
// screens built and run as the lesson player does.
class LettersTest : public ChoiceTaskTest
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

    // The lesson's only task becomes `taskJson`.
    void UseTask(const std::string& taskJson)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(taskJson)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    }

    // A stored result of the task, as a former visit left it.
    void Store(std::unique_ptr<TaskResult> stored,
               TaskResult::Status status = TaskResult::Status::FullyViewed)
    {
        stored->lesson = lesson;
        stored->SetStatus(status);
        LessonResult::AddTaskResult(task, std::move(stored), true);
    }

    template <class R>
    R* Stored() const
    {
        return dynamic_cast<R*>(LessonResult::GetTaskResult(task));
    }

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

    // The result saved, the object gone.
    void Leave(TaskScript& screen)
    {
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }

    // The pointing hand plays the screen in an automatic test for `seconds`.
    void SolveByHand(TaskScript& screen, double seconds)
    {
        task->isShowHandHelper = true;
        Settings::SetAutoTest(true);
        screen.StartAutoTestByHelper();
        Run(seconds);
    }

    void PointAt(engine::Vec3 world)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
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

    // The screen's pause is the framework's: a flight of stars stands still while it lasts.
    void ExpectFrameworkPause(TaskScript& screen)
    {
        engine::Object& overlay = driver.world.CreateObject("Overlay");
        screen.EffectStarsFly(&overlay);
        Run(0.3);
        engine::Object* stars = screen.StarsEffectObject();
        ASSERT_NE(stars, nullptr);
        const float x = stars->Position().x;
        screen.SetPause(true);
        EXPECT_TRUE(screen.IsPaused());
        Run(0.5);
        EXPECT_FLOAT_EQ(stars->Position().x, x) << "the stars rest";
        screen.SetPause(false);
        Run(0.5);
        EXPECT_NE(stars->Position().x, x);
    }

    bool IsDone(const TaskScript& screen) const { return screen.currStatus == TaskResult::Status::Done; }
};

} // namespace pelluvia::test
