/*
 * Drives a lesson scene frame by frame from opening to leaving, and checks its screens, its task
 * changes and what it saves. Probe tasks stand for real ones: plan.framesByTaskId sets how many
 * frames a task takes to set itself, with -1 for never, and calls records steps with the frame
 * they happened in. Navigation requests only start a change, so a test steps frames until the
 * state it needs is reached. The current lesson result, the settings and the PelluviaController
 * handles are static and outlive a scene, which is why tests that open several scenes destroy each
 * one before the next.
 */
#include "tests/player/PlayerFixture.h"

#include "app/BackController.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/TaskResult.h"
#include "player/LessonScreenEvents.h"
#include "platform/AnalyticsClient.h"
#include "player/PauseMenuScript.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <memory>

namespace pelluvia::test
{
namespace
{

using Status = TaskResult::Status;

class LessonSceneTest : public PlayerTest
{
protected:
    // Opens the lesson and waits for its information screen.
    void OpenOnInfo()
    {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; }));
    }
    void Forward() { Navigation()->GoForward(false); }
    // Forward alone picks the next task; idx is just the index to wait for, so a wrong one ends in
    // a failed wait that prints State().
    void ForwardUntilRunning(int idx)
    {
        Forward();
        ASSERT_TRUE(StepUntil([&] { return RunningAt(idx); })) << State();
    }
};

TEST_F(LessonSceneTest, OpensOnTheInformationScreenAndSendsStartLesson)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    EXPECT_EQ(PelluviaController::_LessonScene.Get(), scene);
    EXPECT_TRUE(LessonNavigation::IsInstance());
    EXPECT_FALSE(scene->ShowingTask());
    EXPECT_FALSE(scene->ShowingResult());
    // No task is current on the information screen, and -1 stands for that; the result screen
    // gives the same.
    EXPECT_EQ(CurrentIdx(), -1);
    ASSERT_TRUE(LessonResult::currentLessonResult);
    EXPECT_TRUE(scene->isCreateNewResult);
    const auto& events = AnalyticsClient::Instance().Events();
    const auto start =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "startLesson"; });
    // Has to be an ASSERT: the lambda below dereferences start, which must not be done with the
    // end iterator.
    ASSERT_NE(start, events.end());
    const auto value = [&](std::string_view key) -> AnalyticsClient::Value
    {
        for (const auto& [name, v] : start->properties)
            if (name == key) return v;
        // A property that was not sent compares as this string, so absence can be checked like a
        // value.
        return std::string("<absent>");
    };
    // The comparison covers the type as well as the value: the id and the done flag are sent as
    // strings, the score as a number.
    EXPECT_EQ(value("lessonID"), AnalyticsClient::Value(std::string("12")));
    EXPECT_EQ(value("lessonIsDone"), AnalyticsClient::Value(std::string("false")));
    EXPECT_EQ(value("lessonScore"), AnalyticsClient::Value(0));
    EXPECT_EQ(value("mrLessonID"), AnalyticsClient::Value(std::string("<absent>")));
    EXPECT_EQ(Settings::LastLessonId(), 12);
}

TEST_F(LessonSceneTest, PlaysEveryTaskAndEndsOnTheResultScreenWithStarsInTheTotal)
{
    UseLesson(Tasks({ProbeTask(1, 2), ProbeTask(2, 3)}));
    OpenOnInfo();
    // Taken before a task has run, so the final total must be exactly 2 + 3 higher.
    const int before = Total();
    ForwardUntilRunning(0);
    EXPECT_TRUE(scene->ShowingTask());
    EXPECT_FALSE(scene->ShowingLessonInfo());
    Probe()->currStatus = Status::Done;
    ForwardUntilRunning(1);
    EXPECT_EQ(Total(), before + 2) << "the first task's stars joined the total when it was left";
    Probe()->currStatus = Status::Done;
    // There is no third task, so this request ends on the result screen and not in a running task.
    Forward();
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    EXPECT_FALSE(scene->ShowingTask());
    EXPECT_EQ(CurrentIdx(), -1);
    EXPECT_EQ(Total(), before + 5);
    const LessonResult* result = LessonResult::currentLessonResult.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(StatusOf(1), "Done");
    EXPECT_EQ(StatusOf(2), "Done");
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "results"));
}

// The lesson progress counts the done tasks. A new child has no current result yet: none is
// done, every counted task still counts, and no task's result is asked for (each ask would warn).
TEST_F(LessonSceneTest, DoneTasksAreCountedAndWithoutACurrentResultNoneIsAskedFor)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    Probe()->currStatus = Status::Done;
    ForwardUntilRunning(1);
    // DoneTasksCount returns the done tasks and writes the counted ones through its argument.
    // Starting from -1 shows that it really wrote the 3.
    int all = -1;
    EXPECT_EQ(scene->DoneTasksCount(all), 1);
    EXPECT_EQ(all, 3);

    // Takes the result away while the scene lives on, to give the state of a new child; it is put
    // back before the test ends.
    std::unique_ptr<LessonResult> kept = std::move(LessonResult::currentLessonResult);
    // The log may already hold such warnings, so only a rise in their number would show that a
    // task's result was asked for.
    const std::size_t warned = log.Containing("GetTaskResult").size();
    all = -1;
    EXPECT_EQ(scene->DoneTasksCount(all), 0);
    EXPECT_EQ(all, 3);
    EXPECT_EQ(log.Containing("GetTaskResult").size(), warned);
    LessonResult::currentLessonResult = std::move(kept);
}

// The progress is a question of its own, apart from the scene that task screens ask on every
// frame: its answer follows the tasks done, and without a lesson scene keeps its defaults.
TEST_F(LessonSceneTest, TheProgressQuestionFollowsTheTasksDone)
{
    const auto ask = []
    {
        // The event's subscriber overwrites both fields. When nobody answers, -1 and -1 stay,
        // which is what the last check of this test relies on.
        TaskScreenEvents::StarredTasks starred{-1, -1};
        TaskScreenEvents::starredTasksAsked.Raise(starred);
        return std::pair(starred.count, starred.done);
    };
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3)}));
    OpenOnInfo();
    EXPECT_EQ(ask(), std::pair(3, 0));
    ForwardUntilRunning(0);
    EXPECT_EQ(ask(), std::pair(3, 0)) << "a task started is not done";
    Probe()->currStatus = Status::Done;
    ForwardUntilRunning(1);
    EXPECT_EQ(ask(), std::pair(3, 1));
    Probe()->currStatus = Status::Done;
    ForwardUntilRunning(2);
    // Two tasks done and the third only started: leaving a task as Done is what raises the count.
    EXPECT_EQ(ask(), std::pair(3, 2));

    LessonScene::DestroyInstance(true);
    Frames(1);
    EXPECT_EQ(ask(), std::pair(-1, -1));
}

TEST_F(LessonSceneTest, LeavingTheLessonForgetsWhereToResumeAndAnyPendingLink)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    // A value other than 0 is planted first, so that the 0 read below proves it was cleared.
    Settings::SetLastTaskId(1);
    std::vector<LessonPlayerEvents::JumpTarget> targets;
    LessonPlayerEvents::jumpTargetChanged.Subscribe(*wiring, [&](const LessonPlayerEvents::JumpTarget& target)
                                                    { targets.push_back(target); });
    scene->BeforeLeavingLesson();
    EXPECT_EQ(Settings::LastLessonId(), 0);
    EXPECT_EQ(Settings::LastTaskId(), 0);
    // One change with both numbers 0 is expected; the size check also guards the access to
    // targets[0].
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].jumpToLessonNo, 0);
    EXPECT_EQ(targets[0].jumpToTaskId, 0);
}

// The result screen's time on the lesson is the time now less this.
TEST_F(LessonSceneTest, TheSceneTellsWhenTheLessonStarted)
{
    UseLesson(Tasks({ProbeTask(1)}));
    // Ten seconds pass at 60 steps a second before the lesson opens, so a start time left at 0
    // would fall below the lower bound.
    driver.Steps(600);
    const double opened = driver.world.GetTime().time;
    OpenOnInfo();
    LessonScreenEvents::Player player;
    LessonScreenEvents::playerAsked.Raise(player);
    EXPECT_GE(player.lessonStartTime, opened);
    EXPECT_LE(player.lessonStartTime, driver.world.GetTime().time);
}

// A task whose content could not be opened is remembered for the visit once, however often it
// says so, for the result screen to tell why the lesson stayed unfinished.
TEST_F(LessonSceneTest, TheSceneRemembersTheTasksThatCouldNotBeOpened)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    // Task 2 reports twice and task 1 once. The expected list {2, 1} keeps the order of the first
    // reports, not the order of the ids.
    for (const int taskId : {2, 2, 1})
        TaskScreenEvents::contentNotOpened.Raise(taskId);
    LessonScreenEvents::Player player;
    LessonScreenEvents::playerAsked.Raise(player);
    EXPECT_EQ(player.unopenedTasks, (std::vector<int>{2, 1}));
}

TEST_F(LessonSceneTest, OneTaskChangeAtATimeDropsASecondRequest)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3)}));
    OpenOnInfo();
    // Thirty frames of building keep the first change running while the second request arrives two
    // frames in.
    plan.framesByTaskId[1] = 30;
    Forward();
    Frames(2);
    ASSERT_TRUE(Navigation()->IsTaskChangeRunning());
    Navigation()->GoToTask(2, true, false, TransitionMode::Norm, true);
    EXPECT_TRUE(Navigation()->isCheckDone) << "the dropped request still marks the check";
    ASSERT_TRUE(StepUntil([&] { return RunningAt(0); }));
    EXPECT_FALSE(Navigation()->isCheckDone) << "the new task's set-up ends the mark";
    // A queued request would start in these frames and move the index from 0 towards 2.
    Frames(5);
    EXPECT_EQ(CurrentIdx(), 0) << "the second request was dropped, not queued";
}

TEST_F(LessonSceneTest, TheSameTaskRequestedAgainOnlyUpdatesThePanel)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    std::vector<int> selected;
    LessonPlayerEvents::naviPanelSelectRequested.Subscribe(*wiring,
                                                           [&](int idx) { selected.push_back(idx); });
    const ProbeScreen* before = Probe();
    // Task 0 is already running, so the request must neither build a new screen nor start a
    // change; the panel is told once.
    Navigation()->GoToTask(0, true, true, TransitionMode::Norm, true);
    Frames(5);
    EXPECT_EQ(selected, std::vector<int>({0}));
    EXPECT_EQ(Probe(), before);
    EXPECT_FALSE(Navigation()->IsTaskChangeRunning());
}

// One task change, frame by frame: the left task saves first, then the overlay shows, the
// left task stops before the new one is built, the new one runs once it is set, and the
// overlay goes last.
TEST_F(LessonSceneTest, ATaskChangeRunsItsStepsInOrderFrameByFrame)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    // A fixed build time makes the frame numbers below predictable.
    plan.framesByTaskId[2] = 3;
    calls.clear();
    const int start = frame;
    ForwardUntilRunning(1);
    std::vector<std::string> steps;
    // An entry reads like save(1)@57, a step and its frame. The order is compared without the
    // frames, which at() looks up separately.
    for (const std::string& call : calls)
        steps.push_back(call.substr(0, call.find('@')));
    // Gives the frame of the step's first occurrence, counted from the request, or -1 if it never
    // happened. For save(1), which occurs twice, that is the earlier one.
    const auto at = [&](const std::string& step)
    {
        for (const std::string& call : calls)
            if (call.substr(0, call.find('@')) == step)
                return std::stoi(call.substr(call.find('@') + 1)) - start;
        return -1;
    };
    // The left task is saved and stopped both before and after the overlay shows, and the overlay
    // is hidden twice. These repeats belong to the expected order, so saving and stopping a task
    // must bear being done again.
    ASSERT_EQ(steps, std::vector<std::string>({"save(1)", "stop(1)", "transitionShow", "save(1)", "stop(1)",
                                               "set(2)", "run(2)", "transitionHide", "transitionHide"}));
    EXPECT_EQ(at("save(1)"), 0) << "the task is saved in the frame forward is pressed";
    EXPECT_EQ(at("transitionShow"), 0);
    // One frame for the overlay plus the 3 planned for task 2 gives 4.
    EXPECT_EQ(at("set(2)") - at("transitionShow"), 4) << "a frame to show the overlay, then the screen's own";
    EXPECT_EQ(at("run(2)"), at("set(2)") + 1) << "it runs in the frame after it was set";
}

// The loading state machine of one task start, frame by frame.
TEST_F(LessonSceneTest, ATaskThatSetsItselfLateRunsOnlyOnceItIsSet)
{
    UseLesson(Tasks({ProbeTask(1)}));
    OpenOnInfo();
    plan.framesByTaskId[1] = 40;
    Forward();
    // Halfway through the 40 frames the screen object exists but is not set, so loading must still
    // show and run must not have been called.
    Frames(20);
    ASSERT_TRUE(Probe());
    EXPECT_TRUE(loading) << "the loading bar stays while the screen builds";
    EXPECT_FALSE(Probe()->IsTaskSet());
    EXPECT_EQ(Probe()->runs, 0);
    EXPECT_TRUE(scene->LoadingTask());
    ASSERT_TRUE(StepUntil([&] { return RunningAt(0); }));
    // Exactly one run: the start must not call it again in later frames.
    EXPECT_EQ(Probe()->runs, 1);
    EXPECT_FALSE(loading);
}

TEST_F(LessonSceneTest, ATaskThatNeverSetsItselfGoesHomeWithAMessageAfter120Seconds)
{
    UseLesson(Tasks({ProbeTask(1)}));
    OpenOnInfo();
    plan.framesByTaskId[1] = -1;
    Forward();
    // 60 frames a second for 60 seconds; the wait must not have been given up by then.
    Frames(60 * 60);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Can't load task object"), 0) << "still waiting at 60 s";
    // Up to 3720 more frames bring the limit to 122 s, just past the 120 s wait. The loop stops at
    // the first warning and the bound keeps it from running forever.
    for (int i = 0; i < 62 * 60 && log.Count(engine::LogLevel::Warning, "Can't load task object") == 0; ++i)
        driver.Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Can't load task object"), 1);
    EXPECT_EQ(MessageBox::ShownCount(), 1) << "the child is told before going home";
    EXPECT_EQ(AppRoot::LastActiveScene(), "HomeScene");
    EXPECT_FALSE(loading);
    EXPECT_EQ(Probe()->runs, 0);
}

TEST_F(LessonSceneTest, StoppingAStartInAnyStateReturnsToIdle)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    // The first task never sets itself, so its start cannot finish before StopTaskStarting is
    // called, however long the round waits.
    plan.framesByTaskId[1] = -1;
    // Stopping after 0, 1, 3 and 30 frames meets the start at different points, from the request
    // just made to the long wait for the screen.
    for (int stopAfter : {0, 1, 3, 30})
    {
        SCOPED_TRACE(stopAfter);
        OpenOnInfo();
        Forward();
        Frames(stopAfter);
        scene->StopTaskStarting();
        Frames(2);
        // Idle: a new start is accepted and runs.
        plan.framesByTaskId[2] = 1;
        // A start still marked as running would drop this request, and the wait for index 1 would
        // fail. Index 1 is the task with id 2, which sets itself after one frame.
        Navigation()->GoToTask(1, false, false, TransitionMode::None, true);
        ASSERT_TRUE(StepUntil([&] { return RunningAt(1); }));
        LessonScene::DestroyInstance(false);
        Frames(1);
    }
}

TEST_F(LessonSceneTest, AnEmptyOrDamagedDocumentGoesHome)
{
    for (const std::string& text : {std::string(""), std::string("{ not json")})
    {
        SCOPED_TRACE(text);
        UseLesson(Tasks({ProbeTask(1)}));
        // Written after UseLesson so that this text, and not the valid lesson, is what the scene
        // opens.
        WriteData("/lessons/json/12.json", text);
        AppRoot::session.scenesStack = {"LessonScene"};
        Open();
        // Going home is not expected within the opening call itself, so a few frames are allowed
        // for it.
        Frames(5);
        EXPECT_EQ(AppRoot::LastActiveScene(), "HomeScene");
        EXPECT_FALSE(loading) << "no loading state is left behind";
        EXPECT_FALSE(scene->ShowingLessonInfo());
        LessonScene::DestroyInstance(false);
        Frames(1);
    }
}

TEST_F(LessonSceneTest, TheVisitedTaskStackPopsToThePreviousTask)
{
    UseLesson(Tasks({ProbeTask(1)}));
    OpenOnInfo();
    // -1 means that there is no previous task to return to.
    EXPECT_EQ(scene->TasksStackPop(), -1);
    scene->TasksStackPush(7);
    EXPECT_EQ(scene->TasksStackPop(), -1) << "one entry: nothing before it, and the stack is empty";
    scene->TasksStackPush(5);
    scene->TasksStackPush(7);
    scene->TasksStackPush(7);
    // Pop drops the current task and returns the one before it. The second push of 7 was not
    // stored, or the answer here would be 7.
    EXPECT_EQ(scene->TasksStackPop(), 5);
    EXPECT_EQ(scene->TasksStackPop(), -1);
}

TEST_F(LessonSceneTest, LeavingWithTheAppInTheBackgroundSavesTheTask)
{
    UseLesson(Tasks({ProbeTask(1, 2)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    Probe()->currStatus = Status::Done;
    const int saves = Probe()->saves;
    // The save must happen within this call; the checks follow without a frame, as an app in the
    // background may get no more.
    scene->OnApplicationStateChange(true);
    EXPECT_EQ(Probe()->saves, saves + 1);
    EXPECT_EQ(StatusOf(1), "Done");
}

TEST_F(LessonSceneTest, DestroyingTheSceneSavesTheRunningTaskAndClearsTheHandles)
{
    UseLesson(Tasks({ProbeTask(1, 2)}));
    OpenOnInfo();
    ForwardUntilRunning(0);
    Probe()->currStatus = Status::Done;
    // The task is marked Done but not yet saved, so its 2 stars are still missing from this total.
    const int before = Total();
    LessonScene::DestroyInstance(true);
    Frames(1);
    EXPECT_FALSE(PelluviaController::_LessonScene);
    EXPECT_FALSE(PelluviaController::_LessonNavigation);
    EXPECT_FALSE(LessonResult::currentLessonResult);
    EXPECT_EQ(Total(), before + 2);
    // The current result was cleared with the scene, so it is read back first; the Done below
    // therefore comes from what the teardown stored.
    ASSERT_TRUE(LessonResult::ReadFromLocalByLesson(12));
    EXPECT_EQ(StatusOf(1), "Done");
}

// A pause menu left from before the start: its key-verse and Bible-story readings stop and the
// menu is switched off while the information screen opens.
TEST_F(LessonSceneTest, StartingTheLessonStopsAPauseMenusReadingsAndDisablesIt)
{
    UseLesson(Tasks({ProbeTask(1)}));
    engine::Object& audio = driver.world.CreateObject("AudioControl");
    // Five seconds of mono sound at 44100 samples a second, so the readings do not run out as soon
    // as they start.
    std::vector<float> samples(5 * 44100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    const auto clip = engine::AudioClip::FromSamples("tone", samples, 1, 44100);
    for (auto* channel :
         {&PelluviaController::voiceOverAudio4KeyVerse, &PelluviaController::voiceOverAudio4BibleStory})
    {
        auto& player = audio.AddComponent<AudioControlBase>();
        auto source = std::make_shared<StreamingAudioSourceInterop>("", audio, true);
        // The source is given a plain pointer, so clip has to stay in scope for as long as the
        // players may use it.
        source->SetClip(clip.get());
        player.SetAudioSource(source);
        player.PlayAudio(false);
        // Makes sure that the reading runs before the lesson opens; otherwise the checks at the
        // end would pass without anything being stopped.
        ASSERT_TRUE(player.IsPlaying());
        *channel = player;
    }
    PauseMenuScript& menu = driver.world.CreateObject("PauseMenu").AddComponent<PauseMenuScript>();
    // Set before OpenOnInfo, since the menu has to be known when the lesson starts for the start
    // to switch it off.
    PelluviaController::pauseMenuScript = menu;
    OpenOnInfo();
    EXPECT_FALSE(PelluviaController::voiceOverAudio4KeyVerse.Get()->IsPlaying());
    EXPECT_FALSE(PelluviaController::voiceOverAudio4BibleStory.Get()->IsPlaying());
    EXPECT_FALSE(menu.Enabled());
}

// Switching to a lesson screen stops the flying stars first, whoever asked for the screen.
TEST_F(LessonSceneTest, ShowingALessonScreenStopsRunningEffects)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    int stops = 0;
    LessonPlayerEvents::effectsStopRequested.Subscribe(*wiring, [&] { ++stops; });
    OpenOnInfo();
    ForwardUntilRunning(0);
    // Opening the lesson and starting the task may have asked for stops already; only those caused
    // by ShowResult are to count.
    stops = 0;
    scene->ShowResult(TransitionMode::Norm);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult(); }));
    // At least one stop is required; a change that asks more than once is accepted.
    EXPECT_GE(stops, 1);
}

// In the old style a task change with an overlay first lays the lesson's shared picture behind
// it, once; the next task then loads when the overlay's first part has ended.
TEST_F(LessonSceneTest, TheOldStylesTransitionLaysTheSharedBackgroundFirst)
{
    // Chosen before the lesson is opened, so the whole visit runs in the old style.
    PelluviaController::IsNewNavi = false;
    int effects = 0;
    // Takes the place of the overlay and reports the end of its part at once, from inside the
    // request. Without that report the next task would not load and the wait below would fail.
    LessonPlayerEvents::transitionEffectRequested.Subscribe(*wiring,
                                                            [&](TaskScript*, TransitionMode)
                                                            {
                                                                ++effects;
                                                                LessonPlayerEvents::transitionPartEnded.Raise(
                                                                    false);
                                                            });
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    lesson->sharedBgImagePath = "/lessons/images/12/shared.png";
    // Shows that opening the lesson laid no background, so the one found later comes from the task
    // change.
    ASSERT_FALSE(BackgroundImageScript::isGameObject());
    Navigation()->GoToTask(0, true, false, TransitionMode::Norm, true);
    // Without an overlay to end the effect, the task is built but not run.
    ASSERT_TRUE(StepUntil([&] { return CurrentIdx() == 0 && Probe(); })) << State();
    // Counts the requests as well: a single task change asks for the effect once.
    EXPECT_EQ(effects, 1);
    ASSERT_TRUE(BackgroundImageScript::isGameObject());
    EXPECT_EQ(BackgroundImageScript::Instance().imagePath, "/lessons/images/12/shared.png");
    EXPECT_EQ(BackgroundImageScript::Instance().fit, "best");
}

} // namespace
} // namespace pelluvia::test
