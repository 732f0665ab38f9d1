/*
 * Measures one frame of a lesson's task screen with its navigation bar and task panel shown. It
 * sets by hand the static state the screen reads: sizes, theme, camera, a catalogue of one lesson,
 * the lesson in play and its result. The bar and the panel are then taken from their singletons,
 * opened, and stepped by the shared frame timer. The order matters, since the catalogue must exist
 * before the lesson is looked up, and the lesson before the scene and the bar receive it.
 * Singletons and static state are torn down at the end, because the benchmark library may call the
 * function several times.
 */
#include "bench/ContentFolder.h"
#include "bench/RenderScenes.h"

#include "app/AppCamera.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/LessonInPlay.h"
#include "player/LessonScene.h"
#include "player/NaviBar.h"
#include "player/NaviPanel.h"
#include "player/ThumbnailsWidgetBase.h"
#include "tests/support/SourceDir.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Lesson 12 of the content fixture with its first task repeated: 18 starred tasks, so the
// thumbnail strip has 20 cards (the first screen and the result besides).
std::string LessonWith18Tasks()
{
    nlohmann::json lesson = nlohmann::json::parse(::test::FixtureText("content", "lesson-core.json"));
    // Copied before the list is emptied on the next line; a reference would lose its task there.
    const nlohmann::json first = lesson["tasks"][0];
    lesson["tasks"] = nlohmann::json::array();
    for (int i = 1; i <= 18; ++i)
    {
        nlohmann::json task = first;
        // The copies differ only in their id, 1 to 18.
        task["id"] = i;
        task["points"] = 1;
        lesson["tasks"].push_back(task);
    }
    return lesson.dump();
}

// One frame of a task screen with the new navigation bar in task mode, the pull-down task panel
// open above it and its strip of 20 thumbnail cards, drawn every frame on Mesa's software
// renderer. Target: 8 ms.
void BM_TaskScreenWithNaviPanelFrameGl(benchmark::State& state)
{
    using namespace pelluvia;
    // Declared first and so destroyed last, after the world and the clock.
    bench::ContentFolder folder;
    engine::FakeClock clock;
    engine::World world(clock);
    engine::Renderer* drawing = bench::AddEveryFrameGlRenderer(state, world);
    if (!drawing) return;
    engine::Renderer& renderer = *drawing;

    // With 1280 x 720 the aspect is about 1.78 and the padding 0.0125 x 720 = 9.
    PelluviaController::ScreenWidth = static_cast<float>(bench::screenWidth);
    PelluviaController::ScreenHeight = static_cast<float>(bench::screenHeight);
    PelluviaController::safeAspect = PelluviaController::ScreenWidth / PelluviaController::ScreenHeight;
    PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
    // Set before the bar and the panel are first asked for.
    PelluviaController::IsNewNavi = true;
    ColorUtils::UpdateColorTheme();
    PelluviaController::mainCamera = &AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
    engine::Object& objects = world.CreateObject("Objects");
    PelluviaController::oObjects = objects;
    PelluviaController::objectsTrf = objects;

    // The number here must match the 12 looked up below and given to the lesson result.
    if (!Lesson::InitializeLessonsFromJson(
            R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true}]})", true))
    {
        state.SkipWithError("no catalogue");
        return;
    }
    std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(12);
    if (!lesson || !lesson->UpdateFromJson(LessonWith18Tasks(), Lesson::TaskParsing::FullTaskParsing))
    {
        state.SkipWithError("no lesson");
        return;
    }
    LessonInPlay::Set(lesson);
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    lesson->currentTaskIdx = 3;
    engine::Object& sceneObject = world.CreateObject("LessonScene", &objects);
    auto& scene = sceneObject.AddComponent<LessonScene>();
    scene.lesson = lesson;
    PelluviaController::_LessonScene = scene;

    // The work area and the title are only scenery: if one cannot be made, the frame is timed
    // without it, whereas a missing bar or panel skips the benchmark.
    if (PelSprite* area =
            PelSprite::CreateSpriteFromTexture("WorkArea", &objects, {1180, 460}, "", false, false,
                                               engine::Vec4{0.0f}, 0.0f, engine::Anchor::MiddleCenter, false))
        area->GetObject().SetLocalPosition({0, 60, 20});
    if (IPelText* title = UTextCreate::CreateUiTextGO(&objects, "Title", false))
        title->Init({1000, 80}, 20.0f, 44.0f, engine::Color(0.3f, 0.15f, 0.05f, 1.0f),
                    u"Which picture is it?");

    NaviBar* bar = NaviBar::Instance();
    NaviPanel* panel = NaviPanel::Instance();
    if (!bar || !panel)
    {
        state.SkipWithError("no bar");
        return;
    }
    bar->SetLesson(lesson);
    bar->SetTaskMode();
    bar->ShowPanel(0.0f);
    panel->InitPanelObj(&sceneObject, nullptr, {0, 0}, {0, 0, 0, 0});
    panel->ShowPanel(0.0f);
    panel->EnabledInput(true);
    // Slides done before the timed frames.
    bench::TimeDrawnFrames(state, clock, world, renderer, 60);
    // Reports 0 when there is no strip, so a result other than 20 shows that the frame was not the
    // intended one.
    state.counters["cards"] =
        ThumbnailsWidgetBase::Current() ? ThumbnailsWidgetBase::Current()->ThumbnailsCount() : 0;
    state.counters["drawCalls"] = renderer.Stats().commands;
    // Done while `world` still exists: the static camera and object references set above refer to
    // things inside it.
    NaviPanel::DestroyInstance();
    NaviBar::DestroyInstance();
    PelluviaController::ResetForTests();
    LessonInPlay::ResetForTests();
}
BENCHMARK(BM_TaskScreenWithNaviPanelFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
