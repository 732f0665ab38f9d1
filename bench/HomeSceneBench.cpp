#include "bench/ContentFolder.h"
#include "bench/ProcessStatus.h"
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
#include "engine/render/ImageDecoder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Templates.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using engine::Json;
using pelluvia::HomeScene;
using pelluvia::PelluviaController;

constexpr int lessonCount = 1000;
constexpr int sectionCount = 20;

// A catalogue of `count` published lessons in sections of 50 (the last may be shorter), shaped as
// the server writes it.
std::string HomeCatalogue(int count = lessonCount)
{
    Json lessons = Json::array();
    for (int n = 1; n <= count; ++n)
        lessons.push_back({{"number", n},
                           {"url", "/lessons/json/" + std::to_string(n) + ".json"},
                           {"title", "Lesson number " + std::to_string(n)},
                           {"published", true},
                           {"icon", {{"raster", std::to_string(n) + ".png"}}},
                           {"bible_refs", {"John 3:" + std::to_string(n % 30)}}});
    Json tags = Json::array();
    const int perSection = lessonCount / sectionCount;
    for (int s = 0; s * perSection < count; ++s)
    {
        Json ids = Json::array();
        for (int n = s * perSection + 1; n <= std::min(count, (s + 1) * perSection); ++n)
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
    // The catalogue of `lessons` lessons; with `pictures`, every lesson's icon picture lies in the
    // data folder at the resolution the window asks for and is decoded off the main thread, as
    // the app does it.
    bool Open(int lessons = lessonCount, bool pictures = false)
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
        const std::string catalogue = HomeCatalogue(lessons);
        if (pictures)
        {
            world.AddSystem<engine::ImageDecoder>();
            if (!WriteIconPictures(catalogue)) return false;
        }
        return pelluvia::Storage::WriteString(
            pelluvia::Storage::GetLessonsJsonPath(pelluvia::Settings::Language(),
                                                  pelluvia::Settings::Level()),
            catalogue);
    }

    // One picture for every icon, of the optimal resolution's size in pixels.
    static bool WriteIconPictures(const std::string& catalogue)
    {
        if (!pelluvia::Lesson::InitializeLessonsFromJson(catalogue, true)) return false;
        const int side = pelluvia::LessonIconController::LessonIconOptimalResolution();
        engine::Texture picture(side, side, engine::TextureFormat::RGBA32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.SetPixel32(x, y,
                                   {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
        const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
        for (int i = 0; i < pelluvia::Lesson::Count(); ++i)
            if (!pelluvia::Storage::WriteBytes(pelluvia::LessonIconController::GetIconPathForLesson(
                                                   *pelluvia::Lesson::GetLessonByIndex(i)),
                                               png))
                return false;
        pelluvia::Lesson::ResetForTests();
        return true;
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

// This process's resident size now (VmRSS) or at its peak (VmHWM), in MB; 0 when it cannot be read.
double ResidentMb(std::string_view field = "VmRSS")
{
    return bench::ProcessStatus::KiB(field).value_or(0.0) / 1024.0;
}

// Bytes of the C heap's blocks in use, mapped ones included, in MB.
double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Icons whose picture quad shows a live picture.
int PicturesHeld(const HomeScene& scene)
{
    int held = 0;
    for (const auto& icon : scene.IconCtrls())
        if (const engine::Object* quad = icon ? icon->IconTr() : nullptr)
            if (const auto* renderer = quad->GetComponent<engine::MeshRenderer>();
                renderer && renderer->material && renderer->material->mainTexture &&
                !renderer->material->mainTexture->IsDestroyed())
                ++held;
    return held;
}

// Opens the home of `lessons` lessons with their icon pictures on disk and shows it; the shown
// home screen, or none (the benchmark then skips with the reason) without an OpenGL context or a
// scroller.
HomeScene* OpenScrollingHome(benchmark::State& state, HomeWorld& home, int lessons)
{
    if (!home.Open(lessons, true))
    {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    HomeScene::HideScene(false);
    HomeScene* scene = HomeScene::InstanceOrNull();
    if (!scene || !scene->Scroller())
    {
        state.SkipWithError("no home screen");
        return nullptr;
    }
    return scene;
}

// One frame while the catalogue scrolls steadily from end to end: scroller, tap polling, the
// lazy loader with its unloading, the icons' pictures read from disk and the drawing. Target:
// 8 ms. "picturesScrolling" and "picturesStopped" count the icons holding a picture at the end
// of the scroll and once the loader has settled after it stopped (then only the visible ones and
// 7 slots on each side).
void BM_HomeScrollingFrame(benchmark::State& state)
{
    HomeWorld home;
    HomeScene* scene = OpenScrollingHome(state, home, lessonCount);
    if (!scene) return;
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
    state.counters["picturesScrolling"] = PicturesHeld(*scene);
    scroller.AnimToPos(scroller.Position(), 0.0f);
    for (int i = 0; i < 600 && !scene->LazyLoader().Done(); ++i)
        home.Frame();
    state.counters["picturesStopped"] = PicturesHeld(*scene);
    state.counters["icons"] = static_cast<double>(scene->IconCtrls().size());
    state.counters["drawCalls"] = home.renderer->Stats().commands;
}
BENCHMARK(BM_HomeScrollingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The catalogue of range(0) lessons with their icon pictures on disk, scrolled from the first row
// to the last and back at two frames a row (slowly enough that every icon passed loads its
// picture), drawn every frame. Target: the resident size stays within 20 MB of what it was before
// the scroll, at its peak and at the end, and only the visible icons and 7 slots on each side
// hold a picture. Counters: start_MB, peak_MB and end_MB (resident size before, at the highest
// and after the scroll, once the loader settled), peakGrowth_MB and endGrowth_MB, picturesPeak
// and picturesEnd (icons holding a picture at the most and at the end), picturesLoaded (icons
// that held one at some point), and heapGrowth_MB and fileGrowth_MB (how much of the end's growth
// is the C heap's blocks in use and how much mapped file pages).
void BM_HomeScrollEndToEndMemory(benchmark::State& state)
{
    const int lessons = static_cast<int>(state.range(0));
    HomeWorld home;
    HomeScene* scene = OpenScrollingHome(state, home, lessons);
    if (!scene) return;
    const auto settle = [&]
    {
        for (int i = 0; i < 600; ++i)
        {
            home.Frame();
            bool arriving = false;
            for (const auto& icon : scene->IconCtrls())
                arriving = arriving || (icon && icon->updating);
            if (!arriving && scene->LazyLoader().Done()) break;
        }
    };
    settle();
    pelluvia::ScrollingHandler& scroller = *scene->Scroller();
    const float end = std::max(0.0f, scene->ContentHeight() - scene->ViewHeight());
    const float rowPitch = 1.2f * scene->IconSizeValue();
    const float seconds = std::max(1.0f, end / rowPitch * 2.0f / 60.0f);
    double start = 0.0;
    double startHeap = 0.0;
    double startFile = 0.0;
    double peak = 0.0;
    int picturesPeak = 0;
    std::vector<bool> loaded(scene->IconCtrls().size(), false);
    for (auto _ : state)
    {
        // The kernel keeps the peak: reset before the scroll, read once after it.
        const bool peakKept = bench::ProcessStatus::ResetPeak();
        start = ResidentMb();
        startHeap = HeapMb();
        startFile = ResidentMb("RssFile");
        for (const float target : {end, 0.0f})
        {
            scroller.AnimToPos({0.0f, target}, seconds);
            while (scroller.animToPosCo.IsRunning())
            {
                home.Frame();
                picturesPeak = std::max(picturesPeak, PicturesHeld(*scene));
                for (std::size_t i = 0; i < loaded.size(); ++i)
                    if (const auto& icon = scene->IconCtrls()[i]; icon && icon->loadingStarted)
                        loaded[i] = true;
            }
        }
        peak = peakKept ? ResidentMb("VmHWM") : ResidentMb();
        settle();
    }
    const double last = ResidentMb();
    state.counters["start_MB"] = start;
    state.counters["peak_MB"] = peak;
    state.counters["end_MB"] = last;
    state.counters["peakGrowth_MB"] = peak - start;
    state.counters["endGrowth_MB"] = last - start;
    // Of the growth: the C heap's blocks in use, and pages of mapped files (fonts, the drawing
    // driver's code) touched for the first time.
    state.counters["heapGrowth_MB"] = HeapMb() - startHeap;
    state.counters["fileGrowth_MB"] = ResidentMb("RssFile") - startFile;
    state.counters["picturesPeak"] = picturesPeak;
    state.counters["picturesEnd"] = PicturesHeld(*scene);
    state.counters["picturesLoaded"] = static_cast<double>(std::count(loaded.begin(), loaded.end(), true));
    state.counters["icons"] = static_cast<double>(scene->IconCtrls().size());
}
BENCHMARK(BM_HomeScrollEndToEndMemory)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
