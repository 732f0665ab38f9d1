/*
 * Sets up a lesson with one bound task and a fake lesson player, so that task screens can be run
 * headless and their requests checked. SetUp loads the lesson, connects the fake scene and creates
 * the task object; a test then adds a probe screen below that object and steps frames. What the
 * probe asks of the lesson player arrives through the static events of TaskScreenEvents and ends
 * up as text in the scene's call log. The framework's static state is reset both before and after
 * a test, so no test sees what another left.
 */
#pragma once

#include "app/ComponentS.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/Task.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tests/content/ContentTest.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{

// The lesson player as a task screen sees it: answers the scene question with its fields and
// records every request, with the frame it came in, in `calls` ("goForward(0)@12").
class FakeLessonScene final : public engine::Component
{
public:
    // The answer to the scene question. It is copied out at each question, so a test can change a
    // field at any time and the next question sees it.
    TaskScreenEvents::Scene scene;
    std::vector<std::string> calls;
    int frame = 0;

    // Must run before a task screen raises its first request, since an event raised earlier is not
    // logged. SetUp does this before it creates the task object.
    void Connect()
    {
        scene.exists = true;
        scene.naviBarExists = true;
        scene.hasForwardTimer = true;
        TaskScreenEvents::sceneAsked.Subscribe(*this, [this](TaskScreenEvents::Scene& s) { s = scene; });
        TaskScreenEvents::goForwardRequested.Subscribe(*this,
                                                       [this](bool b) { Log("goForward(" + Bool(b) + ")"); });
        TaskScreenEvents::goBackRequested.Subscribe(*this, [this] { Log("goBack"); });
        TaskScreenEvents::goReplayTaskRequested.Subscribe(
            *this, [this](int i) { Log("goReplayTask(" + std::to_string(i) + ")"); });
        TaskScreenEvents::goHomeRequested.Subscribe(*this, [this] { Log("goHome"); });
        TaskScreenEvents::goToResultsRequested.Subscribe(*this, [this] { Log("goToResults"); });
        TaskScreenEvents::checkDoneRequested.Subscribe(*this, [this](bool loading, TaskScript&)
                                                       { Log("checkDone(" + Bool(loading) + ")"); });
        TaskScreenEvents::pointAtForwardRequested.Subscribe(*this, [this](float d, bool)
                                                            { Log("pointAtForward(" + Num(d) + ")"); });
        TaskScreenEvents::showLessonInfoRequested.Subscribe(*this, [this] { Log("showLessonInfo"); });
        TaskScreenEvents::showResultRequested.Subscribe(*this, [this] { Log("showResult"); });
        TaskScreenEvents::saveTaskScoreToTotalRequested.Subscribe(*this,
                                                                  [this](Task&) { Log("saveTaskScore"); });
        TaskScreenEvents::createPauseMenuRequested.Subscribe(*this, [this] { Log("createPauseMenu"); });
        TaskScreenEvents::autoTestTaskProgressed.Subscribe(*this, [this] { Log("autoTestProgressed"); });
        TaskScreenEvents::loadingIndicatorRequested.Subscribe(
            *this, [this](bool shown) { Log(shown ? "loadingShown" : "loadingHidden"); });
        TaskScreenEvents::naviBarModeRequested.Subscribe(
            *this,
            [this](TaskScreenEvents::NaviBarMode mode)
            {
                // Indexed by the enum's value, so the order here must match NaviBarMode, and a new
                // mode needs a name here as well.
                const char* names[] = {"task", "checkMark", "error"};
                Log(std::string("naviMode(") + names[static_cast<int>(mode)] + ")");
            });
        TaskScreenEvents::forwardTimerChanged.Subscribe(
            *this, [this](float seconds, bool pulse)
            { Log("forwardTimer(" + Num(seconds) + "," + Bool(pulse) + ")"); });
        TaskScreenEvents::donePanelShowRequested.Subscribe(
            *this,
            [this](TaskScript&, const TaskScreenEvents::DonePanelRequest&)
            {
                // Remembered as well as logged, so that later scene questions report the panel as
                // shown.
                scene.donePanelShown = true;
                Log("showDonePanel");
            });
        // The strength is dropped; only the loop count tells a start from a stop, so 0 loops logs
        // "pulseOff".
        TaskScreenEvents::hintButtonPulseRequested.Subscribe(*this, [this](float strength, int loops)
                                                             { Log(loops > 0 ? "pulse" : "pulseOff"); });
    }

    // The requests without their frames, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::string& call : calls)
            names.push_back(call.substr(0, call.find('@')));
        return names;
    }

    // Compares the whole name with its arguments: after "goForward(0)@12", Has("goForward(0)") is
    // true but Has("goForward") is false.
    bool Has(const std::string& name) const
    {
        for (const std::string& call : Names())
            if (call == name) return true;
        return false;
    }

    // The frame of the first call of that name; -1 when none.
    int FrameOf(const std::string& name) const
    {
        // For "goForward(0)@12" the part before '@' is compared and the 12 after it is returned.
        // Names therefore must not contain '@' themselves.
        for (const std::string& call : calls)
            if (call.substr(0, call.find('@')) == name) return std::stoi(call.substr(call.find('@') + 1));
        return -1;
    }

    // The frame stamp counts this component's own updates, so it starts at 0 for each new scene
    // and calls made between two updates share a number.
    void Update() override { ++frame; }

private:
    void Log(const std::string& call) { calls.push_back(call + "@" + std::to_string(frame)); }
    static std::string Bool(bool b) { return b ? "1" : "0"; }
    static std::string Num(float v)
    {
        // %g drops trailing zeros, so 3.0f is logged as "3" and 0.5f as "0.5". Expected names must
        // be written the same way.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
};

// The answer button of the probe task: a tap answers the task (all correct).
class ProbeAnswer final : public ComponentS
{
public:
    TaskScript* screen = nullptr;
    int taps = 0;

    void OnMouseUpAsButtonS() override
    {
        // Counted before the screen is looked at, so a tap shows up even on a button without a
        // screen.
        ++taps;
        if (screen) screen->NotifyOnNewAnswerGiven(true);
    }
};

// A task screen of the smallest kind: it binds, builds one answer button and becomes set at
// once, after `readyAfter` seconds, or never; its demonstration taps the answer button.
class ProbeTaskScript final : public TaskScript
{
public:
    // Seconds after the start step before SetTask; below 0 never.
    float readyAfter = 0.0f;
    ProbeAnswer* answer = nullptr;
    int saves = 0;
    int demonstrations = 0;

    void Start() override
    {
        // When binding fails nothing is built: `answer` stays null and the task never becomes set.
        if (!InitCurrentTask()) return;
        engine::Object& button = GetWorld().CreateObject("ProbeAnswer", &GetObject());
        button.SetLocalPosition({0, 0, -5});
        button.AddComponent<engine::BoxCollider>().size = {160, 100, 1};
        answer = &button.AddComponent<ProbeAnswer>();
        // The back pointer is what turns a tap into an answer; without it the button only counts.
        answer->screen = this;
        SetHandHelperDefPos({300, -200, 0});
        // Exactly 0 sets the task inside Start itself, 0.5 sets it half a second later through
        // Invoke, and -1 matches neither branch and leaves the task unset.
        if (readyAfter == 0.0f)
            SetTask();
        else if (readyAfter > 0.0f)
            Invoke([this] { SetTask(); }, readyAfter);
    }

    void Update() override
    {
        if (IsLoaded()) UpdateHelper();
    }

    bool AnimHelper() override
    {
        // The base class may refuse the demonstration; a refused one is not counted and does not
        // move the hand.
        if (!TaskScript::AnimHelper()) return false;
        // Counted even when there is no hand to move, so the number tells how often a
        // demonstration was let through, not how often the hand ran.
        ++demonstrations;
        if (HandHelper* hand = HandHelper::Instance())
            hand->AnimHelper(answer->GetObject().Position(), engine::Vec3{0.0f}, engine::Vec3{0.0f},
                             "move1(0.5);click(0.2)", false);
        return true;
    }

    void SaveResult() override
    {
        // Counts calls, not stored results: it goes up before the checks below, which skip storing
        // for a preview, a screen that is not loaded or a missing task.
        ++saves;
        if (PreviewMode() || !IsLoaded() || !CurrentTask()) return;
        SaveCurrentResult(std::make_unique<TaskSlideshowResult>(CurrentTask()->taskId));
    }
};

// The content fixture with lesson 12 in play, its result made anew, the app's main camera over a
// 1280 x 720 screen, a fake lesson scene and the probe task's "Task" object carrying the
// CurrentTask of task 1.
class FrameworkTest : public ContentTest
{
protected:
    static constexpr double frame = 1.0 / 60.0;

    void SetUp() override
    {
        ContentTest::SetUp();
        // Static state outlives the world of a single test, so it is reset here too and not only
        // in TearDown, before anything below uses it.
        TaskScript::ResetForTests();
        HandHelper::ResetForTests();
        InputS::ResetForTests();
        PelluviaController::safeAspect = ::test::TestScreen::width / ::test::TestScreen::height;
        // The lesson must be in the list before GetLessonByNumber(12) can find it; its tasks come
        // only with the full parse further down.
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
            R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true}]})", true));
        WriteData("/lessons/json/12.json", Fixture("lesson-core.json"));
        lesson = Lesson::GetLessonByNumber(12);
        ASSERT_TRUE(
            lesson->UpdateFromJson(Fixture("lesson-core.json"), Lesson::TaskParsing::FullTaskParsing));
        LessonInPlay::Set(lesson);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        task = lesson->GetTaskById(1);
        // GetTaskById is checked here because the next lines write through the pointer.
        ASSERT_NE(task, nullptr);
        task->lesson = lesson;
        // Hint panel and hand helper are off by default, so a test that needs one switches it on
        // before the probe starts.
        task->isBibleHintPanel = false;
        task->isShowHandHelper = false;
        Task::SetCurrentTask(task);

        ::test::TestScreen::AddHeadlessCamera(driver.world, 9.0f);
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;

        scene = &driver.world.CreateObject("FakeLessonScene").AddComponent<FakeLessonScene>();
        scene->Connect();
        taskObject = &driver.world.CreateObject("Task", PelluviaController::oObjects.Get());
        // The probe is created below this object, which carries the task it is to bind to.
        taskObject->AddComponent<CurrentTask>().task = task;
    }

    void TearDown() override
    {
        // The framework's state is cleared first, while the content fixture is still in place, in
        // reverse of SetUp.
        HandHelper::ResetForTests();
        TaskScript::ResetForTests();
        InputS::ResetForTests();
        ContentTest::TearDown();
    }

    // The probe screen on a new object under the task object (or under a "PreviewTask").
    ProbeTaskScript& AddProbe(float readyAfter, bool preview = false)
    {
        engine::Object* parent = taskObject;
        if (preview)
        {
            parent = &driver.world.CreateObject("PreviewTask", taskObject);
            // The preview holder carries the same Task as the normal one, so the two modes differ
            // only in the parent object.
            parent->AddComponent<CurrentTask>().task = task;
        }
        engine::Object& obj = driver.world.CreateObject("ProbeTask", parent);
        ProbeTaskScript& probe = obj.AddComponent<ProbeTaskScript>();
        // Set after the component is added, which works because Start reads it only at a later
        // step. A test may still change it before the first Run.
        probe.readyAfter = readyAfter;
        return probe;
    }

    // Starts the probe screen and builds its areas (a fatal failure if they are not built).
    void BuildAreas(ProbeTaskScript& probe)
    {
        driver.Step(frame);
        bool built = false;
        // The callback writes to a local variable by reference, so it has to come within the 0.2 s
        // (12 frames) stepped below, before this method returns.
        probe.LoadTaskAreas([&](std::vector<Task::Area>&, engine::BoxCollider*) { built = true; });
        Run(0.2);
        // A fatal failure leaves only this helper, not the calling test, which goes on unless it
        // checks for the failure itself.
        ASSERT_TRUE(built);
    }

    // Steps `seconds` of frames.
    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 0.2 s gives 12 even if the division lands just
        // below it. Less than half a frame, such as 0.005 s, steps nothing.
        const int frames = static_cast<int>(seconds / frame + 0.5);
        driver.Steps(frames, frame);
    }

    std::shared_ptr<Lesson> lesson;
    // Plain pointer to a task obtained from `lesson`; the shared pointer above keeps that lesson
    // alive during the test.
    Task* task = nullptr;
    FakeLessonScene* scene = nullptr;
    engine::Object* taskObject = nullptr;
};

} // namespace pelluvia::test
