#include "bench/ContentFolder.h"
#include "bench/RenderScenes.h"

#include "app/AppCamera.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/io/JsonUtil.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Templates.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using engine::Json;
using pelluvia::HomeScene;
using pelluvia::PelluviaController;

constexpr int lessonCount = 1000;
constexpr int sectionCount = 20;

// A catalogue of 1,000 published lessons in 20 sections of 50, shaped as the server writes it.
std::string HomeCatalogue()
{
    Json lessons = Json::array();
    for (int n = 1; n <= lessonCount; ++n)
        lessons.push_back({{"number", n},
                           {"url", "/lessons/json/" + std::to_string(n) + ".json"},
                           {"title", "Lesson number " + std::to_string(n)},
                           {"published", true},
                           {"icon", {{"raster", std::to_string(n) + ".png"}}},
                           {"bible_refs", {"John 3:" + std::to_string(n % 30)}}});
    Json tags = Json::array();
    for (int s = 0; s < sectionCount; ++s)
    {
        Json ids = Json::array();
        for (int n = s * lessonCount / sectionCount + 1; n <= (s + 1) * lessonCount / sectionCount; ++n)
            ids.push_back(n);
        tags.push_back({{"name", "section" + std::to_string(s)},
                        {"title", "Section " + std::to_string(s)},
                        {"bg_color", s % 2 == 0 ? "#8FC3E8FF" : "#F2C18DFF"},
                        {"lesson_ids", ids}});
    }
    const Json root = {{"icons", {{"paths", {{"raster", {{"128", "/lessons/icons/level1/raster/128/"}}}}}}},
                       {"additional_data", Json::object()},
                       {"tags", tags},
                       {"lessons", lessons}};
    return engine::JsonUtil::Dump(root);
}

// The app's world for the home screen at the window's size, drawn by the software renderer
// every frame, with the catalogue file of the current language and level in place.
class HomeWorld
{
public:
    bool Open()
    {
        auto backend = bench::SoftwareGl();
        if (!backend) return false;
        renderer = &world.AddSystem<engine::Renderer>(world, std::move(backend));
        renderer->SetSkipUnchangedFrames(false);
        PelluviaController::mainCamera =
            &pelluvia::AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
        PelluviaController::ScreenWidth = static_cast<float>(bench::screenWidth);
        PelluviaController::ScreenHeight = static_cast<float>(bench::screenHeight);
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        PelluviaController::padding = PelluviaController::ScreenHeight * 0.0125f;
        PelluviaController::oObjects = &world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        pelluvia::LessonIconController::RegisterTemplates(world.GetOrAddSystem<engine::Templates>());
        return pelluvia::Storage::WriteString(
            pelluvia::Storage::GetLessonsJsonPath(pelluvia::Settings::Language(),
                                                  pelluvia::Settings::Level()),
            HomeCatalogue());
    }

    ~HomeWorld()
    {
        HomeScene::DestroyInstance();
        HomeScene::ResetForTests();
    }

    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.Step();
        renderer->Backend().Finish();
    }

    bench::ContentFolder folder;
    engine::FakeClock clock;
    engine::World world{clock};
    engine::Renderer* renderer = nullptr;
};

// From reading the catalogue file to the first drawn frame of the home screen: the catalogue
// build, the grid of 1,000 icons in 20 sections, the first pictures and one frame. Target:
// 150 ms.
void BM_HomeCatalogueToFirstFrame(benchmark::State& state)
{
    HomeWorld home;
    if (!home.Open())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        HomeScene::DestroyInstance();
        pelluvia::Lesson::ResetForTests();
        home.Frame();
        state.ResumeTiming();
        HomeScene::HideScene(false);
        home.Frame();
    }
    const HomeScene* scene = HomeScene::InstanceOrNull();
    state.counters["icons"] = scene ? static_cast<double>(scene->IconCtrls().size()) : 0.0;
    state.counters["drawCalls"] = home.renderer->Stats().commands;
}
BENCHMARK(BM_HomeCatalogueToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame while the catalogue scrolls steadily from end to end: scroller, tap polling, the
// lazy loader with its unloading and the drawing. Target: 8 ms. "picturesScrolling" and
// "picturesStopped" count the icons holding a picture at the end of the scroll and once the
// loader has settled after it stopped (then only the visible ones and 7 slots on each side).
void BM_HomeScrollingFrame(benchmark::State& state)
{
    HomeWorld home;
    if (!home.Open())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    HomeScene::HideScene(false);
    HomeScene* scene = HomeScene::InstanceOrNull();
    if (!scene || !scene->Scroller())
    {
        state.SkipWithError("no home screen");
        return;
    }
    for (int i = 0; i < 30; ++i)
        home.Frame();
    pelluvia::ScrollingHandler& scroller = *scene->Scroller();
    const float end = scene->ContentHeight() - scene->ViewHeight();
    bool down = true;
    for (auto _ : state)
    {
        if (!scroller.animToPosCo.IsRunning())
        {
            scroller.AnimToPos({0.0f, down ? end : 0.0f}, 20.0f);
            down = !down;
        }
        home.Frame();
    }
    const auto pictures = [scene]
    {
        int held = 0;
        for (const auto& icon : scene->IconCtrls())
            if (icon && icon->loadingStarted) ++held;
        return held;
    };
    state.counters["picturesScrolling"] = pictures();
    scroller.AnimToPos(scroller.Position(), 0.0f);
    for (int i = 0; i < 600 && !scene->LazyLoader().Done(); ++i)
        home.Frame();
    state.counters["picturesStopped"] = pictures();
    state.counters["icons"] = static_cast<double>(scene->IconCtrls().size());
    state.counters["drawCalls"] = home.renderer->Stats().commands;
}
BENCHMARK(BM_HomeScrollingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

} // namespace
