/*
 * Starts the whole app in a test world and plays it frame by frame until a condition holds. SetUp
 * wires the app before StartApp adds the startup component, and RunUntil then steps until that
 * component reports done. Play waits on a condition such as Settled or a non-null RunningTask,
 * which read the scene and the navigation afresh on each call. Problems and State each turn what
 * they find into one string.
 */
#pragma once

#include "tests/app/ServicesFixture.h"
#include "tests/support/SourceDir.h"

#include "content/Lesson.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "shell/AppTemplates.h"
#include "shell/AppWiring.h"
#include "shell/StartupSequence.h"
#include "tasks/framework/TaskErrorScript.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <functional>
#include <string>

namespace pelluvia::test
{

// The two navigation styles, for tests that run one scenario in each.
struct StyleCase
{
    const char* name;
    bool isNewNavi;
};

inline constexpr StyleCase styleCases[] = {{"NewStyle", true}, {"OldStyle", false}};

// The app as it starts headless on a fresh data folder with the shipped resources, the
// preloaded lessons and no server, with the lesson scene reached through its queries.
class AppLessonTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        // This comes first because the steps below use main, driver and server, which belong to
        // the base fixture.
        ServicesTest::SetUp();
        AppWiring::Connect(main->GetObject());
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
        ServerHosts::staging = server->AddRefusingHost();
    }

    bool StartApp()
    {
        const engine::Handle<StartupSequence> start = main->GetObject().AddComponent<StartupSequence>();
        // The handle is looked up anew on each poll, so a component that has gone reads as not
        // done instead of being dereferenced.
        return RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1);
    }

    // Steps frames of 1/60 s until done, at most `seconds` of the fake clock.
    bool Play(const std::function<bool()>& done, float seconds)
    {
        // The frame count is truncated: 0.5 s gives 30 frames, and 0.01 s gives none, which leaves
        // just the check after the loop.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            if (done()) return true;
            driver.Step();
        }
        // The last step may be the one that fulfilled the condition, so it is asked once more.
        return done();
    }

    std::string Problems() const
    {
        std::string all;
        for (const std::string& line : log.Problems())
            all += "\n  " + line;
        return all;
    }
    static std::string State()
    {
        LessonScene* scene = Scene();
        TaskScript* screen = scene ? scene->CurrentScript() : nullptr;
        return std::string("shown ") + (scene && scene->ShowingTask() ? "task" : "other") + " screen " +
               (screen ? screen->GetObject().Name() : "none") + " set " +
               (screen && screen->IsTaskSet() ? "yes" : "no") + " loading " +
               (PelluviaController::IsLoadingIndicatorActive() ? "yes" : "no") + " change " +
               (Navigation() && Navigation()->IsTaskChangeRunning() ? "running" : "idle");
    }
    static LessonScene* Scene() { return LessonScene::Get(); }
    static LessonNavigation* Navigation() { return PelluviaController::_LessonNavigation.Get(); }
    static bool Settled()
    {
        const LessonNavigation* navigation = Navigation();
        return navigation && !navigation->IsTaskChangeRunning() &&
               !PelluviaController::IsLoadingIndicatorActive();
    }
    static TaskScript* RunningTask()
    {
        LessonScene* scene = Scene();
        TaskScript* screen = scene ? scene->CurrentScript() : nullptr;
        // An error screen counts as ready without a set task, so a wait for a running task also
        // ends on a failed one.
        const bool ready = screen && (screen->IsTaskSet() || dynamic_cast<TaskErrorScript*>(screen));
        return scene && scene->ShowingTask() && ready && Settled() ? screen : nullptr;
    }
};

} // namespace pelluvia::test
