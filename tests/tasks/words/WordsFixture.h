#pragma once

#include "settings/Settings.h"
#include "tasks/words/WordsWiring.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/InputS.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pelluvia::test
{

// A task of the built sample lesson of word games (110), in English or Russian, on its screen,
// with the child's pointer and keys through the engine's input, a frame each.
class WordsTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        WordsWiring::Connect(*scene);
    }

    void TearDown() override
    {
        Settings::SetAutoTest(false);
        Settings::SetLanguage("en");
        ChoiceTaskTest::TearDown();
    }

    // Task `taskId` of lesson `number` in "en" or "ru", the current one, without hints or hand.
    void OpenWordTask(int taskId, const std::string& language = "en", int number = 110)
    {
        Settings::SetLanguage(language);
        const std::string full = language == "ru" ? "ru-ru" : "en-us";
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(number, root / "data", lesson, full));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    // The screen on a new object under the task object, run as the lesson player does.
    template <class Screen>
    Screen& Start()
    {
        engine::Object& obj = driver.world.CreateObject("WordTask", taskObject);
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

    void PointAt(engine::Vec3 world)
    {
        const engine::Vec3 screen = PelluviaController::mainCamera->WorldToScreenPoint(world);
        driver.world.GetInput().InjectMouseMove({screen.x, screen.y});
    }

    void Press(engine::Vec3 world)
    {
        PointAt(world);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
    }

    void Release()
    {
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }

    void Tap(engine::Vec3 world)
    {
        Press(world);
        Release();
    }

    // Pressed at the first point, through the others in steps of at most 10 units, released.
    void Stroke(const std::vector<engine::Vec3>& points)
    {
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const engine::Vec3 d = points[i] - points[i - 1];
            const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x, d.y) / 10.0f)));
            for (int k = 1; k <= steps; ++k)
            {
                PointAt(points[i - 1] + d * (static_cast<float>(k) / static_cast<float>(steps)));
                driver.Step(frame);
            }
        }
        Release();
    }

    // Characters typed on the desktop keyboard in one frame.
    void Type(std::u16string_view text)
    {
        driver.world.GetInput().InjectText(engine::Utf::ToUtf8(text));
        driver.Step(frame);
    }

    static bool IsDone(const TaskScript& screen) { return screen.currStatus == TaskResult::Status::Done; }

    // The hand plays the task as in the automatic test, for at most `seconds`.
    void PlayByHand(TaskScript& screen, int seconds = 90)
    {
        task->isShowHandHelper = true;
        Settings::SetAutoTest(true);
        screen.StartAutoTestByHelper();
        for (int second = 0; second < seconds && !IsDone(screen); ++second)
            Run(1.0);
    }
};

} // namespace pelluvia::test
