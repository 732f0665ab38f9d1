#pragma once

#include "app/AppRoot.h"
#include "app/DeviceInfo.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskResultFactory.h"
#include "content/TaskScreens.h"
#include "content/tasks/Task.h"
#include "player/LessonNavigation.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "social/User.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace pelluvia::test
{

// How long a probe task screen takes to set itself, in frames after its creation (-1: never).
struct ProbePlan
{
    std::map<int, int> framesByTaskId;
    // Where the screens note what they are asked ("set(2)", "run(2)", "save(2)", "stop(2)").
    std::function<void(const std::string&)> note;
    int Frames(int taskId) const
    {
        const auto found = framesByTaskId.find(taskId);
        return found == framesByTaskId.end() ? 1 : found->second;
    }
};

// A task screen standing in for a task type's real one: it binds its task and sets
// itself after the frames the plan gives (never for -1, with the framework's own 12 s watchdog
// off so that the player's wait is what ends it). It stores a result of its type.
class ProbeScreen final : public TaskScript
{
public:
    static inline const ProbePlan* plan = nullptr;
    int framesLeft = 1;
    bool bound = false;
    int runs = 0;
    int saves = 0;

    void Update() override
    {
        // Bound on the first frame: the behaviour hangs the screen under the task object after
        // creating it.
        if (!bound)
        {
            bound = true;
            InitCurrentTask();
            framesLeft = plan && currentTask ? plan->Frames(currentTask->taskId) : 1;
            if (framesLeft < 0) StopCheckForTaskSetCo();
        }
        if (IsTaskSet() || framesLeft < 0) return;
        if (framesLeft-- == 0)
        {
            SetTask();
            Note("set");
        }
    }
    void Note(const std::string& what) const
    {
        if (plan && plan->note && currentTask)
            plan->note(what + "(" + std::to_string(currentTask->taskId) + ")");
    }
    void StopTask() override
    {
        Note("stop");
        TaskScript::StopTask();
    }
    void RunTask(bool isNavigationEnable) override
    {
        ++runs;
        Note("run");
        TaskScript::RunTask(isNavigationEnable);
    }
    void SaveResult() override
    {
        ++saves;
        if (!currentTask) return;
        Note("save");
        std::unique_ptr<TaskResult> made = TaskResultFactory::Create(currentTask->type);
        if (!made) return;
        made->taskId = currentTask->taskId;
        SaveCurrentResult(std::move(made));
    }
};

// The lesson information or result screen as the scene sees it.
template <TaskScript::ScreenType kind>
class FakeLessonScreen final : public TaskScript
{
public:
    int runs = 0;
    void InitOnAwake() override { screenType = kind; }
    // As the real screens end their start.
    void Start() override { HideLoadingIndicator(false); }
    void RunTask(bool) override { ++runs; }
};

// The root component's loading bar: shown while asked for (the task screens hide it through
// their request, as the start-up wires it).
class FakeRoot final : public AppRoot
{
public:
    bool* shown = nullptr;
    void ShowLoadingBar(bool, bool, float) override { *shown = true; }
    void HideLoadingBar() override { *shown = false; }
    bool IsLoadingBarActive() const override { return *shown; }
};

// A lesson scene on the fake clock: a private data folder and preferences, the scores of the
// current language, a loading bar that is shown while asked for, fake information and result
// screens, probe screens for the "video" task type, and a record of what the scene asks of
// the rest of the player ("transitionShow@12"). Every static state is reset around the test.
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(root / "data");
        ASSERT_TRUE(Settings::OpenStore(root / "prefs.sqlite"));
        DeviceInfo::applicationVersion = "2.0.300";
        Scores::currLangScores = &Scores::LangScores(Settings::Language());
        Storage::SetResultsUser(User::GetCurrent().GetIdentifier());
        wiring = &driver.world.CreateObject("Wiring");
        LessonResultScores::Connect(*wiring);
        AppRoot::session.didStart = true;
        Settings::SetLevelOfDifficulty(1);
        PelluviaController::objectsTrf = &driver.world.CreateObject("Objects");
        PelluviaController::oObjects = PelluviaController::objectsTrf.Get();
        PelluviaController::forDestroyTrf = &driver.world.CreateObject("ForDestroy");
        ProbeScreen::plan = &plan;
        plan.note = [this](const std::string& what) { Log(what); };
        TaskScreens::Register("TaskVideoScript",
                              [](engine::Object& target, int) -> engine::Component&
                              { return target.AddComponent<ProbeScreen>(); });
        ConnectFakes();
    }

    void TearDown() override
    {
        ProbeScreen::plan = nullptr;
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    void ConnectFakes()
    {
        FakeRoot& fakeRoot = wiring->AddComponent<FakeRoot>();
        fakeRoot.shown = &loading;
        PelluviaController::mainScript = &fakeRoot;
        TaskScreenEvents::loadingIndicatorRequested.Subscribe(*wiring,
                                                              [this](bool shown) { loading = shown; });
        LessonPlayerEvents::lessonScreenBuildAsked.Subscribe(
            *wiring,
            [this](engine::Object& parent, bool isResult, engine::Handle<TaskScript>& screen)
            {
                engine::Object& object = driver.world.CreateObject("LessonScreen", &parent);
                if (isResult)
                    screen = &object.AddComponent<FakeLessonScreen<TaskScript::ScreenType::ResultInfo>>();
                else
                    screen = &object.AddComponent<FakeLessonScreen<TaskScript::ScreenType::LessonInfo>>();
                Log(isResult ? "buildResult" : "buildInfo");
            });
        LessonPlayerEvents::transitionShowRequested.Subscribe(*wiring,
                                                              [this](bool) { Log("transitionShow"); });
        LessonPlayerEvents::transitionHideRequested.Subscribe(*wiring, [this] { Log("transitionHide"); });
        LessonPlayerEvents::ownChatMessagesDeleteRequested.Subscribe(
            *wiring, [this](int lessonNumber, int taskId)
            { Log("deleteOwnChat(" + std::to_string(lessonNumber) + "," + std::to_string(taskId) + ")"); });
        LessonPlayerEvents::jumpTargetAsked.Subscribe(*wiring, [this](LessonPlayerEvents::JumpTarget& target)
                                                      { target = jump; });
        LessonPlayerEvents::jumpTargetChanged.Subscribe(
            *wiring, [this](const LessonPlayerEvents::JumpTarget& target) { jump = target; });
        LessonPlayerEvents::deepLinkCompleted.Subscribe(*wiring, [this] { Log("deepLinkCompleted"); });
    }

    void Log(const std::string& call) { calls.push_back(call + "@" + std::to_string(frame)); }

    // Steps one frame of 1/60 s at a time.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            driver.Step();
            ++frame;
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A catalogue with the one lesson 12, its document written to the data folder, and that
    // lesson made current.
    void UseLesson(const std::string& tasksJson, int number = 12)
    {
        const std::string path = "/lessons/json/" + std::to_string(number) + ".json";
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(R"({"lessons": [{"number": )" + std::to_string(number) +
                                                          R"(, "url": ")" + path +
                                                          R"(", "published": true}]})",
                                                      true));
        document = R"({"ts": "1700000000", "title": "Probe", "tasks": )" + tasksJson + "}";
        WriteData(path, document);
        lesson = Lesson::GetLessonByNumber(number);
        ASSERT_TRUE(lesson);
        lesson->SetCurrent("");
    }

    // One task of the probe type: id, points, extra JSON members (",\"flow\": \"preroll\"").
    static std::string ProbeTask(int id, int points = 1, const std::string& extra = "")
    {
        return R"({"id": )" + std::to_string(id) + R"(, "type": "video", "points": )" +
               std::to_string(points) + R"(, "data": {"title": "T)" + std::to_string(id) + R"("})" + extra +
               "}";
    }
    static std::string Tasks(const std::vector<std::string>& tasks)
    {
        std::string json = "[";
        for (std::size_t i = 0; i < tasks.size(); ++i)
            json += (i ? "," : "") + tasks[i];
        return json + "]";
    }

    LessonScene* Open()
    {
        scene = LessonScene::CreateInstance(*PelluviaController::objectsTrf.Get(), false);
        return scene;
    }
    LessonNavigation* Navigation() const { return PelluviaController::_LessonNavigation.Get(); }
    ProbeScreen* Probe() const
    {
        return dynamic_cast<ProbeScreen*>(scene ? scene->CurrentScript() : nullptr);
    }
    int CurrentIdx() const { return lesson ? lesson->currentTaskIdx : -100; }
    int Total() const { return Scores::currLangScores->CurrentLangTotalScore(); }
    // The task now running and set, at that index.
    bool RunningAt(int idx) const
    {
        const ProbeScreen* probe = Probe();
        return scene && scene->ShowingTask() && CurrentIdx() == idx && probe && probe->IsTaskSet() &&
               probe->runs > 0 && !(Navigation() && Navigation()->IsTaskChangeRunning());
    }
    // What the scene shows now, for failure messages.
    std::string State() const
    {
        const ProbeScreen* probe = Probe();
        return std::string("task ") + (scene && scene->ShowingTask() ? "shown" : "hidden") + " idx " +
               std::to_string(CurrentIdx()) + " probe " + (probe ? "yes" : "no") + " set " +
               (probe && probe->IsTaskSet() ? "yes" : "no") + " runs " +
               std::to_string(probe ? probe->runs : -1) + " change " + (Idle() ? "idle" : "running") +
               " loading " + (loading ? "yes" : "no") + " problems " +
               [&]
        {
            std::string all;
            for (const std::string& line : log.Problems())
                all += "\n  " + line;
            return all;
        }();
    }
    // The stored status of the task, "none" without a result.
    static std::string StatusOf(int taskId)
    {
        const LessonResult* result = LessonResult::currentLessonResult.get();
        const TaskResult* stored = result ? result->GetTaskResult_(taskId) : nullptr;
        return stored ? TaskResult::StatusName(stored->status()) : "none";
    }
    bool Idle() const { return !Navigation() || !Navigation()->IsTaskChangeRunning(); }

    void WriteData(std::string_view relative, std::string_view text)
    {
        const std::filesystem::path file = root / "data" / std::string(relative.substr(1));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    engine::LogCapture log;
    engine::ScopedTempFolder tempFolder{"pelluvia-player-test"};
    const std::filesystem::path root = tempFolder.Path();
    ::test::FrameDriver driver;
    engine::Object* wiring = nullptr;
    ProbePlan plan;
    bool loading = false;
    LessonPlayerEvents::JumpTarget jump;
    std::vector<std::string> calls;
    int frame = 0;
    std::string document;
    std::shared_ptr<Lesson> lesson;
    LessonScene* scene = nullptr;
};

} // namespace pelluvia::test
