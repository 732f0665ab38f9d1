// The time from tapping a downloaded lesson to its information screen: the lesson scene is
// created for lesson 101 of the sample content (its document on disk), reads the document,
// restores its result, builds its objects and the information screen, and the frame after the
// screen is ready is run. Wall time per open; the frames run on a fake clock of 60 frames per
// second, so the time is the work the frames do. Headless (no GPU drawing).

#include "bench/ContentFolder.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "player/LessonScene.h"
#include "player/PlayerWiring.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "shell/AppTemplates.h"
#include "social/User.h"
#include "storage/Storage.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/SourceDir.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{

using pelluvia::LessonScene;
using pelluvia::PelluviaController;

void BM_TapLessonToInfoScreen(benchmark::State& state)
{
    bench::ContentFolder folder;
    test::FrameDriver driver;
    driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
    pelluvia::AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    engine::Object& wiring = driver.world.CreateObject("Wiring");
    pelluvia::LessonResultScores::Connect(wiring);
    pelluvia::PlayerWiring::Connect(wiring);
    pelluvia::Scores::currLangScores = &pelluvia::Scores::LangScores(pelluvia::Settings::Language());
    pelluvia::Storage::SetResultsUser(pelluvia::User::GetCurrent().GetIdentifier());
    pelluvia::AppRoot::session.didStart = true;
    PelluviaController::objectsTrf = &driver.world.CreateObject("Objects");
    PelluviaController::oObjects = PelluviaController::objectsTrf.Get();
    PelluviaController::forDestroyTrf = &driver.world.CreateObject("ForDestroy");

    const std::string document =
        engine::FileSystem::ReadText(::test::SourceDir() / "sample-content" / "lessons" / "101-creation.json")
            .value_or("");
    const std::filesystem::path stored = folder.Path() / "data" / "lessons" / "json" / "101.json";
    std::filesystem::create_directories(stored.parent_path());
    engine::FileSystem::WriteText(stored, document);
    pelluvia::Lesson::InitializeLessonsFromJson(
        R"({"lessons": [{"number": 101, "url": "/lessons/json/101.json", "published": true}]})", true);
    const std::shared_ptr<pelluvia::Lesson> lesson = pelluvia::Lesson::GetLessonByNumber(101);
    if (!lesson || document.empty())
    {
        state.SkipWithError("lesson 101 of the sample content is missing");
        return;
    }

    for (auto _ : state)
    {
        lesson->SetCurrent("");
        const auto start = std::chrono::steady_clock::now();
        LessonScene* scene = LessonScene::CreateInstance(*PelluviaController::objectsTrf.Get(), false);
        int frames = 0;
        while (frames < 600 &&
               !(scene->ShowingLessonInfo() && !pelluvia::PelluviaController::IsLoadingIndicatorActive()))
        {
            driver.Step();
            ++frames;
        }
        driver.Step();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.counters["frames"] = frames + 1;
        LessonScene::DestroyInstance(false);
        driver.Steps(2);
    }
}
BENCHMARK(BM_TapLessonToInfoScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
