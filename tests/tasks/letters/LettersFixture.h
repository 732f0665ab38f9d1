#pragma once

#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace pelluvia::test
{

// Lesson 12 of the content fixture with its tasks replaced by one task given as JSON (id 1)
// (UseTask), with the child's pointer, stored results and the pointing hand.
class LettersTest : public PointerTaskTest
{
protected:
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

    // The pointing hand plays the screen in an automatic test for `seconds`.
    void SolveByHand(TaskScript& screen, double seconds)
    {
        task->isShowHandHelper = true;
        Settings::SetAutoTest(true);
        screen.StartAutoTestByHelper();
        Run(seconds);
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

    // A finger lifted while the screen was paused (a dialog over it) lets the dragged `piece` go
    // once the screen plays again: it no longer follows the pointer, which kept the hint from
    // ever coming back.
    void ExpectALiftDuringAPauseLetsGo(TaskScript& screen, engine::Object& piece)
    {
        const engine::Vec3 from = piece.Position();
        Press(from);
        DragTo(from, from + engine::Vec3{30.0f, 20.0f, 0.0f});
        screen.SetPause(true);
        Release();
        screen.SetPause(false);
        Run(0.5);
        const engine::Vec3 rest = piece.Position();
        PointAt(rest + engine::Vec3{150.0f, 150.0f, 0.0f});
        Run(0.5);
        EXPECT_NEAR(piece.Position().x, rest.x, 1.0f) << "the piece stays where it was let go";
        EXPECT_NEAR(piece.Position().y, rest.y, 1.0f);
    }
};

} // namespace pelluvia::test
