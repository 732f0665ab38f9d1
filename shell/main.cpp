#include "app/AppCamera.h"
#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "devtools/AutoTestRun.h"
#include "platform/DeepLinkEvents.h"
#include "settings/Settings.h"
#include "platform/WpeWebView.h"
#include "player/LessonScene.h"
#include "shell/AppTemplates.h"
#include "shell/AppWiring.h"
#include "shell/CloudServicesSetup.h"
#include "shell/LoadingProgress.h"
#include "shell/Main.h"
#include "shell/StartupSequence.h"
#include "storage/Storage.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/FileSyncer.h"
#include "engine/net/HttpSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/FramePacer.h"
#include "engine/render/FrameTimeLog.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Templates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace
{
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int)
{
    interrupted = 1;
}

void PrintHelp()
{
    std::puts("Usage: pelluvia [options]\n"
              "  --frames N          run N frames, then exit\n"
              "  --data-dir PATH     keep the app's data in PATH\n"
              "  --link URL          open the app as if from this link (a lesson or task link)\n"
              "  --server WHERE      content and back-end server for this run, not stored:\n"
              "                      local (the developer server on this machine), prod, or a URL\n"
              "                      (https://host:port; plain http only for this machine)\n"
              "  --navi old|new      navigation style of the lesson player for this run, not stored\n"
              "  --window WxH        window (or off-screen frame) size in pixels, default 1280x720\n"
              "  --headless          no window: compute frames without showing them\n"
              "  --screenshot PATH   write the last frame as a PNG on exit (off-screen with --headless)\n"
              "  --autotest          play the lessons by the automatic test, as fast as frames go, then\n"
              "                      exit with its report (status 1 when a task with a screen failed);\n"
              "                      failure screenshots and report.txt go to --autotest-output\n"
              "  --lessons LIST      with --autotest: the lesson numbers to play (101,102; default all)\n"
              "  --languages LIST    with --autotest: the languages to play them in (en,ru; default all)\n"
              "  --autotest-output DIR  default build/test-output/autotest\n"
              "  --autotest-shots    with --autotest: also save each task's and screen's first checked\n"
              "                      frame as ..._seen.png in --autotest-output, to look them over\n"
              "  --draw-interval N   with --autotest: draw one frame in N (default 16); screen reads\n"
              "                      and checks draw the frame they read\n"
              "  --autotest-error-tasks LIST  with --autotest: the error tasks the run expects\n"
              "                      (lesson:task pairs, 120:5,121:3), also tasks whose screen\n"
              "                      quits with the error dialog; any other error task fails\n"
              "  --frame-log FILE    write how long the drawn frames took, per task type (median, p95,\n"
              "                      worst in ms), to FILE on exit; --autotest adds it to its report\n"
              "  --chat              developer builds: switch the chat on (stored, as the developer\n"
              "                      setting \"EnableChat\" does); it runs on the local server's store\n"
              "  --help              show this text");
}

bool ParseSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (!end || (*end != 'x' && *end != 'X')) return false;
    const long h = std::strtol(end + 1, &end, 10);
    if (!end || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The "--server" option: the developer server setting for "local" and "prod", else a URL.
bool ChooseServer(std::string_view where)
{
    using Server = pelluvia::Settings::ApiServerEnum;
    if (where == "local")
        pelluvia::Settings::SetApiServerForThisRun(Server::Local);
    else if (where == "prod")
        pelluvia::Settings::SetApiServerForThisRun(Server::Production);
    else if (const std::string error = pelluvia::Storage::SetServerForThisRun(where); !error.empty())
    {
        std::fprintf(stderr, "--server %.*s: %s\n", static_cast<int>(where.size()), where.data(),
                     error.c_str());
        return false;
    }
    return true;
}

// A window on the desktop; with --headless only when a screenshot is asked for: SDL's
// off-screen driver first, else a hidden window on whatever display there is.
std::unique_ptr<engine::RenderBackend> MakeBackend(bool headless, bool screenshot, int width, int height)
{
    using Mode = engine::WindowOptions::Mode;
    if (!headless)
    {
        if (auto window = engine::GlBackend::Create({width, height, "Pelluvia", Mode::Window, true}))
            return window;
        engine::Log::Warning("No window could be opened; running headless");
        return nullptr;
    }
    if (!screenshot) return nullptr;
    if (auto offscreen = engine::GlBackend::Create({width, height, "Pelluvia", Mode::Offscreen}))
        return offscreen;
    if (std::getenv("DISPLAY"))
        if (auto hidden = engine::GlBackend::Create({width, height, "Pelluvia", Mode::Hidden})) return hidden;
    engine::Log::Warning("No OpenGL context: the screenshot shows only the cameras' background colour");
    return nullptr;
}
// Names the frame log's section after what is on screen: the current task's type (with its
// view), a new section entry for each task, or "other screens" outside a lesson's tasks.
class FrameLogSection final
{
public:
    // A frame that reached the screen counts, from its start to now, in the section of what it
    // showed: the frame that built a task's screen is the first of that task's.
    void Timed(engine::FrameTimeLog& log, const engine::Renderer& renderer,
               std::chrono::steady_clock::time_point frameStart)
    {
        Follow(log);
        if (renderer.Stats().skipped || renderer.Stats().thinned) return;
        log.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
    }

private:
    void Follow(engine::FrameTimeLog& log)
    {
        const pelluvia::LessonScene* scene = pelluvia::LessonScene::Get();
        const pelluvia::Lesson* lesson = scene ? scene->lesson.get() : nullptr;
        const pelluvia::Task* task =
            lesson && !scene->ShowingResult() ? lesson->GetTaskByIndex(lesson->currentTaskIdx) : nullptr;
        if (entered && task == lastTask && (!task || task->taskId == lastTaskId)) return;
        entered = true;
        lastTask = task;
        lastTaskId = task ? task->taskId : 0;
        log.Enter(task ? task->TaskTypeView() : std::string("other screens"));
    }
    bool entered = false;
    const pelluvia::Task* lastTask = nullptr;
    int lastTaskId = 0;
};
// Between two frames of the start-up: until `frameEnd`, or sooner when a routine's real-time
// wait (a stage's share of the splash time) falls due or a request (a start-up document) ends,
// so that the stage goes on then rather than up to a frame later.
void WaitBetweenStartupFrames(engine::World& world, const engine::Clock& clock,
                              std::chrono::steady_clock::time_point frameEnd)
{
    auto wake = frameEnd;
    const double due = world.Routines().NextRealTimeWait();
    if (std::isfinite(due))
    {
        // A little late rather than early: a routine woken before its time waits a whole frame.
        constexpr double margin = 0.0002;
        const auto dueAt =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(std::max(0.0, due - clock.RealSeconds() + margin)));
        wake = std::min(wake, dueAt);
    }
    const double left = std::chrono::duration<double>(wake - std::chrono::steady_clock::now()).count();
    if (left > 0.0 && world.GetOrAddSystem<engine::HttpSystem>().Client().WaitForCompletion(left)) return;
    std::this_thread::sleep_until(wake);
}
} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: pictures streamed in and out give their memory back.
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    long frames = -1;
    int width = 1280, height = 720;
    bool headless = false;
    std::string screenshot;
    bool autoTest = false;
    bool chatOn = false;
    // With --autotest: one frame in this many is drawn (every screen read draws its own).
    long drawInterval = 16;
    std::string frameLogFile;
    pelluvia::AutoTestRun::Options autoTestOptions;
    autoTestOptions.screenshotFolder = "build/test-output/autotest";
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--help")
        {
            PrintHelp();
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc)
        {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames < 0)
            {
                std::fprintf(stderr, "--frames needs a whole number\n");
                return 2;
            }
            continue;
        }
        if (arg == "--link" && i + 1 < argc)
        {
            pelluvia::DeepLinkEvents::launchUrl = argv[++i];
            continue;
        }
        if (arg == "--server" && i + 1 < argc)
        {
            if (!ChooseServer(argv[++i])) return 2;
            continue;
        }
        if (arg == "--navi" && i + 1 < argc)
        {
            const std::string_view style = argv[++i];
            if (style != "old" && style != "new")
            {
                std::fprintf(stderr, "--navi needs old or new\n");
                return 2;
            }
            pelluvia::PelluviaController::SetNaviStyleForThisRun(style == "new");
            continue;
        }
        if (arg == "--data-dir" && i + 1 < argc)
        {
            engine::FileSystem::SetDataFolder(argv[++i]);
            continue;
        }
        if (arg == "--window" && i + 1 < argc)
        {
            if (!ParseSize(argv[++i], width, height))
            {
                std::fprintf(stderr, "--window needs a size such as 1280x720\n");
                return 2;
            }
            continue;
        }
        if (arg == "--headless")
        {
            headless = true;
            continue;
        }
        if (arg == "--screenshot" && i + 1 < argc)
        {
            screenshot = argv[++i];
            continue;
        }
        if (arg == "--chat")
        {
            chatOn = true;
            continue;
        }
        if (arg == "--autotest")
        {
            autoTest = true;
            continue;
        }
        if (arg == "--lessons" && i + 1 < argc)
        {
            if (!pelluvia::AutoTestRun::ParseLessons(argv[++i], autoTestOptions.lessons))
            {
                std::fprintf(stderr, "--lessons needs lesson numbers such as 101,102\n");
                return 2;
            }
            continue;
        }
        if (arg == "--languages" && i + 1 < argc)
        {
            if (!pelluvia::AutoTestRun::ParseLanguages(argv[++i], autoTestOptions.languages))
            {
                std::fprintf(stderr, "--languages needs language codes such as en,ru\n");
                return 2;
            }
            continue;
        }
        if (arg == "--draw-interval" && i + 1 < argc)
        {
            char* end = nullptr;
            drawInterval = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || drawInterval < 1)
            {
                std::fprintf(stderr, "--draw-interval needs a whole number from 1\n");
                return 2;
            }
            continue;
        }
        if (arg == "--autotest-error-tasks" && i + 1 < argc)
        {
            if (!pelluvia::AutoTestRun::ParseTaskList(argv[++i], autoTestOptions.expectedErrorTasks))
            {
                std::fprintf(stderr, "--autotest-error-tasks needs lesson:task pairs such as 120:5,121:3\n");
                return 2;
            }
            continue;
        }
        if (arg == "--frame-log" && i + 1 < argc)
        {
            frameLogFile = argv[++i];
            continue;
        }
        if (arg == "--autotest-shots")
        {
            autoTestOptions.shotEveryScreen = true;
            continue;
        }
        if (arg == "--autotest-output" && i + 1 < argc)
        {
            autoTestOptions.screenshotFolder = argv[++i];
            continue;
        }
        std::fprintf(stderr, "Unknown option: %s\n", argv[i]);
        PrintHelp();
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (autoTest && !pelluvia::kDeveloperBuild)
    {
        std::fprintf(stderr, "--autotest: this is a release build without the automatic test\n");
        return 2;
    }
    if (chatOn && !pelluvia::kDeveloperBuild)
    {
        std::fprintf(stderr, "--chat: this is a release build without the developer settings\n");
        return 2;
    }
    if (chatOn) pelluvia::Settings::SetFlag(pelluvia::Settings::EnableChat, true);
    // The automatic run steps frames of 1/60 s as fast as they compute, on a clock moved by
    // each frame: every wait of the app is in frame time, the network in real time.
    engine::SystemClock systemClock;
    engine::FakeClock frameClock(systemClock.UtcMilliseconds(), systemClock.LocalOffsetMinutes());
    engine::Clock& clock = autoTest ? static_cast<engine::Clock&>(frameClock) : systemClock;
    // The steps before the start routine, timed for the developer log (written from stage 0).
    std::string launchSteps = "process start to main " + pelluvia::StartupSequence::Milliseconds(
                                                             engine::SystemClock::ProcessAgeSeconds());
    double stepStart = systemClock.RealSeconds();
    const auto timed = [&](std::string_view step)
    {
        const double now = systemClock.RealSeconds();
        launchSteps +=
            ", " + std::string(step) + " " + pelluvia::StartupSequence::Milliseconds(now - stepStart);
        stepStart = now;
    };
    engine::World world(clock);
    world.GetScreen().width = width;
    world.GetScreen().height = height;
    // The splash picture decodes beside the window's and renderer's start.
    pelluvia::LoadingProgress::DecodeSplashAhead(world);
    // The network comes first, so streamed audio bytes reach their clips in the same frame.
    world.AddSystem<engine::HttpSystem>(world);
    // After the network: a picture read in a frame starts decoding in the same frame.
    world.AddSystem<engine::ImageDecoder>();
    // Saved files become durable on its worker, so a frame that saves does not wait for the disk.
    world.AddSystem<engine::FileSyncer>();
    auto& audio = world.AddSystem<engine::AudioSystem>(world);
    timed("network and audio");
    auto& renderer = world.AddSystem<engine::Renderer>(
        world, MakeBackend(headless, !screenshot.empty() || autoTest, width, height));
    timed("window and renderer");
    // Opening the sound device takes a tenth of a second or more (sound servers asked, devices
    // probed): a worker does it, after the window so that SDL starts one subsystem at a time,
    // while the silent output keeps the audio clock until the device plays.
    if (!headless) audio.OpenOutputInBackground(std::make_unique<engine::SdlAudioOutput>());

    // The embedded web view: WPE WebKit starts with the first view, where it can (else its
    // callers' fallbacks, logged).
    pelluvia::WpeWebView::Install();
    timed("web view");
    pelluvia::AppTemplates::Register(world.GetOrAddSystem<engine::Templates>());
    pelluvia::AppCamera::Create(world, width, height);

    // The root object: the app's state and services, and the start that runs behind the splash.
    engine::Object& root = world.CreateObject("Main");
    pelluvia::PelluviaController::mainScript = &root.AddComponent<pelluvia::Main>();
    pelluvia::AppWiring::Connect(root);
    pelluvia::CloudServicesSetup::Start(world);
    timed("the app's objects");
    auto& startup = root.AddComponent<pelluvia::StartupSequence>();
    timed("splash");
    startup.SetLaunchSteps(std::move(launchSteps));
    engine::Handle<pelluvia::AutoTestRun> autoTestRun;
    if (autoTest)
    {
        autoTestOptions.reportFile = autoTestOptions.screenshotFolder / "report.txt";
        autoTestRun = root.AddComponent<pelluvia::AutoTestRun>();
        autoTestRun->Configure(std::move(autoTestOptions));
    }

    // Nobody watches the automatic run, and the software rasterizer would take most of its time:
    // one frame in sixteen (--draw-interval) is drawn, about as many a second as a watched window
    // shows at the run's top speed (every screenshot and screen check draws the frame it reads).
    if (autoTest) renderer.SetScreenDrawInterval(static_cast<int>(drawInterval));
    engine::FrameTimeLog* frameLog =
        !frameLogFile.empty() || autoTest ? &world.AddSystem<engine::FrameTimeLog>(world) : nullptr;
    FrameLogSection section;
    const auto frameLength = std::chrono::microseconds(1000000 / world.GetTime().targetFrameRate);
    constexpr int autoTestSpeed = 16;
    // A window left to run steps slower while its screen waits for the user (FramePacer); runs
    // of a given length and headless ones keep the full rate.
    const bool paced = !headless && frames < 0;
    const engine::Handle<pelluvia::StartupSequence> startupDone(startup);
    engine::FramePacer pacer({.full = static_cast<double>(world.GetTime().targetFrameRate)});
    const auto paceOrigin = std::chrono::steady_clock::now();
    for (long frame = 0; (frames < 0 || frame < frames) && !interrupted && !world.QuitRequested(); ++frame)
    {
        const auto frameStart = std::chrono::steady_clock::now();
        if (autoTest)
        {
            frameClock.Advance(1.0 / world.GetTime().targetFrameRate);
            world.Step();
            if (frameLog) section.Timed(*frameLog, renderer, frameStart);
            // At most autoTestSpeed times real time, so loads on worker threads keep up with
            // the frame-time watchdogs of the screens.
            std::this_thread::sleep_until(frameStart + frameLength / autoTestSpeed);
            continue;
        }
        world.Step();
        if (frameLog) section.Timed(*frameLog, renderer, frameStart);
        // The start-up's stages run a frame each behind the splash: they keep the full rate.
        const pelluvia::StartupSequence* started = startupDone.Get();
        if (!paced || (started && !started->IsDone()))
        {
            if (paced)
                WaitBetweenStartupFrames(world, systemClock, frameStart + frameLength);
            else
                std::this_thread::sleep_until(frameStart + frameLength);
            continue;
        }
        const engine::Screen& shown = world.GetScreen();
        const double seconds = pacer.FrameSeconds(
            renderer.Stats(), static_cast<long long>(shown.width) * shown.height,
            world.GetInput().EventCount(), std::chrono::duration<double>(frameStart - paceOrigin).count(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
        const auto next = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(seconds));
        if (pacer.Slowed())
            renderer.Backend().WaitForEvents(
                std::chrono::duration<double>(next - std::chrono::steady_clock::now()).count());
        else
            std::this_thread::sleep_until(next);
    }

    int status = 0;
    if (frameLog && !frameLogFile.empty())
    {
        if (frameLog->Write(frameLogFile))
            engine::Log::Info("Wrote the frame times to " + frameLogFile);
        else
            status = 1;
    }
    if (!screenshot.empty())
    {
        const auto shot = renderer.CaptureScreen();
        if (shot && engine::ImageCodec::SavePng(*shot, screenshot))
            engine::Log::Info("Wrote " + screenshot + " (" + std::string(renderer.Backend().Name()) + ")");
        else
            status = 1;
    }
    if (autoTest)
    {
        const pelluvia::AutoTestRun* run = autoTestRun.Get();
        if (!run || !run->Finished() || run->Failed()) status = 1;
    }
    pelluvia::CloudServicesSetup::Stop();
    world.Quit();
    engine::Log::Info("Stopped after " + std::to_string(world.GetTime().frameCount) + " frames");
    return status;
}
