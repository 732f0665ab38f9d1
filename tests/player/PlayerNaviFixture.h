/*
 * Records the navigation requests that player code sends out and sets up a lesson scene for tests
 * of the navigation bar and panel. The fixture's setup builds on the framework fixture, which
 * supplies the lesson and the world, then publishes the scene through PelluviaController and
 * connects the log. A test acts on the bar, then looks in the log for the request that came out as
 * text. Stored results can be added beforehand to give tasks a status. Teardown runs in the
 * opposite order, navigation first and the framework last.
 */
#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/NaviBar.h"
#include "player/NaviPanel.h"
#include "player/NaviRequests.h"
#include "player/ThumbnailsWidgetBase.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{

// What the navigation is asked through NaviRequests and the task framework's requests, in
// order ("replayDialog(2)", "goToTask(3)", "goForward", ...).
class NaviRequestLog final : public engine::Component
{
public:
    std::vector<std::string> calls;

    void Connect()
    {
        NaviRequests::showReplayDialogRequested.Subscribe(
            *this, [this](int i) { calls.push_back("replayDialog(" + std::to_string(i) + ")"); });
        NaviRequests::goNextLessonRequested.Subscribe(*this, [this] { calls.push_back("nextLesson"); });
        NaviRequests::showHintsPanelRequested.Subscribe(*this, [this] { calls.push_back("hintsPanel"); });
        NaviRequests::showTextHintRequested.Subscribe(*this, [this] { calls.push_back("textHint"); });
        NaviRequests::showTaskSettingsRequested.Subscribe(*this, [this] { calls.push_back("taskSettings"); });
        NaviRequests::pauseButtonClicked.Subscribe(*this, [this](bool isPause, TaskScript*)
                                                   { calls.push_back(isPause ? "pause(1)" : "pause(0)"); });
        // Only the index is kept: the flags and the transition mode are dropped, so a test can't
        // tell two jumps to the same task apart by them.
        NaviRequests::goToTaskRequested.Subscribe(*this,
                                                  [this](int i, bool, bool, TransitionMode, bool) {
                                                      calls.push_back("goToTask(" + std::to_string(i) + ")");
                                                  });
        NaviRequests::showPauseMenuRequested.Subscribe(
            *this, [this](bool show) { calls.push_back(show ? "pauseMenu(1)" : "pauseMenu(0)"); });
        NaviRequests::musicPlaybackSwitched.Subscribe(*this, [this](bool on, bool)
                                                      { calls.push_back(on ? "music(1)" : "music(0)"); });
        TaskScreenEvents::goForwardRequested.Subscribe(*this, [this](bool) { calls.push_back("goForward"); });
        TaskScreenEvents::goBackRequested.Subscribe(*this, [this] { calls.push_back("goBack"); });
        TaskScreenEvents::goHomeRequested.Subscribe(*this, [this] { calls.push_back("goHome"); });
        TaskScreenEvents::donePanelHideRequested.Subscribe(*this, [this](float, bool)
                                                           { calls.push_back("hideDonePanel"); });
    }

    // Compares the whole text, so after a jump to index 3 "goToTask(3)" is found but "goToTask" is
    // not. For order or repeats, read calls itself.
    bool Has(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
};

// The task framework's fixture (lesson 12 of lesson-core.json in play, a 1280 x 720 screen
// with its camera) with a lesson scene holding the lesson, the theme of the new navigation
// and a log of the navigation requests. Its thumbnail tasks are the starred ones: indexes
// 0, 1, 2, 4 and 5 (the video at 3 has no points).
class PlayerNaviTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Set ahead of the theme update, so that the theme is made with the new navigation already
        // chosen.
        PelluviaController::IsNewNavi = true;
        ColorUtils::UpdateColorTheme();
        engine::Object& sceneObject =
            driver.world.CreateObject("LessonScene", PelluviaController::oObjects.Get());
        lessonScene = &sceneObject.AddComponent<LessonScene>();
        lessonScene->lesson = lesson;
        // Code that looks up the scene through PelluviaController finds this one; the lesson is
        // already in it by then.
        PelluviaController::_LessonScene = *lessonScene;
        lesson->currentTaskIdx = 0;
        requests = &driver.world.CreateObject("Requests").AddComponent<NaviRequestLog>();
        requests->Connect();
    }

    void TearDown() override
    {
        NaviPanel::DestroyInstance();
        NaviBar::DestroyInstance();
        // One more frame runs while the world still exists, so that anything the two destroy calls
        // put off is done before the base fixture goes.
        driver.Steps(1, frame);
        FrameworkTest::TearDown();
    }

    // Hands the lesson to the bar again on every call, not just the first.
    NaviBar& Bar()
    {
        NaviBar* bar = NaviBar::Instance();
        EXPECT_NE(bar, nullptr);
        bar->SetLesson(lesson);
        return *bar;
    }

    // A stored result of the lesson task at index with that status.
    void SetResult(int taskIdx, TaskResult::Status status)
    {
        Task* t = lesson->GetTaskByIndex(taskIdx);
        // A failed assertion leaves only this helper; the calling test goes on unless it checks
        // for fatal failures.
        ASSERT_NE(t, nullptr);
        auto result = std::make_unique<TaskResult>(t->taskId);
        result->taskType = t->type;
        result->lesson = lesson;
        result->SetStatus(status);
        // Appends without looking for an earlier result, so a second call for the same index
        // leaves two entries with one task id. Needs a current lesson result to exist.
        LessonResult::currentLessonResult->taskResults.push_back(std::move(result));
    }

    LessonScene* lessonScene = nullptr;
    NaviRequestLog* requests = nullptr;
};

} // namespace pelluvia::test
