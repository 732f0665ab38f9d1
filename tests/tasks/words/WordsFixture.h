#pragma once

#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/words/WordsWiring.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{

// A task of the built sample lesson of word games (110), in English or Russian, on its screen,
// with the child's pointer and keys through the engine's input, a frame each.
class WordsTest : public PointerTaskTest
{
protected:
    void SetUp() override
    {
        PointerTaskTest::SetUp();
        WordsWiring::Connect(*scene);
    }

    void TearDown() override
    {
        Settings::SetLanguage("en");
        PointerTaskTest::TearDown();
    }

    // Task `taskId` of lesson `number` in "en" or "ru", the current one, without hints or hand.
    void OpenWordTask(int taskId, const std::string& language = "en", int number = 110)
    {
        // The app's languages, so that the app language is the lesson's, as in the app.
        Localization::availableLangShortCodes = {"en", "ru"};
        Localization::availableLangFullCodes = {"en-us", "ru-ru"};
        Settings::SetLanguage(language);
        ASSERT_EQ(Settings::Language(), language);
        const std::string full = language == "ru" ? "ru-ru" : "en-us";
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(number, root / "data", lesson, full));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    // Through the main camera, which a shot replaces.
    void PointAt(engine::Vec3 world) override
    {
        const engine::Vec3 screen = PelluviaController::mainCamera->WorldToScreenPoint(world);
        driver.world.GetInput().InjectMouseMove({screen.x, screen.y});
    }

    // Pressed at the first point, through the others in steps of at most 10 units, released.
    void Stroke(const std::vector<engine::Vec3>& points)
    {
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            DragTo(points[i - 1], points[i], 10.0f);
        Release();
    }

    // The "+n" fly-outs under `parent` (world y of each one's middle and its text's height),
    // seen every frame for `frames` frames.
    struct Fly
    {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f;
        float Top() const { return y + height / 2.0f; }
    };
    std::vector<Fly> WatchFlies(const engine::Object& parent, int frames)
    {
        std::vector<Fly> seen;
        for (int step = 0; step < frames; ++step)
        {
            for (const auto& child : parent.Children())
                if (child->Name() == "oScoreFly")
                {
                    const IPelText* text = child->GetComponentInChildren<IPelText>(true);
                    seen.push_back({child->Position().x, child->Position().y,
                                    text ? text->TextContainerSize().y : 0.0f});
                }
            driver.Step(frame);
        }
        return seen;
    }

    // Characters typed on the desktop keyboard in one frame.
    void Type(std::u16string_view text)
    {
        driver.world.GetInput().InjectText(engine::Utf::ToUtf8(text));
        driver.Step(frame);
    }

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
