#pragma once

#include "engine/render/RenderBackend.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace engine
{
class FakeClock;
class Renderer;
class World;
} // namespace engine

namespace bench
{

// The screen the drawing benchmarks draw, in pixels: the app's window size.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// Mesa's software renderer: under Xvfb (DISPLAY set) a hidden window, or a shown one when
// `shown` (so frames are presented as the app presents them); without a display SDL's
// off-screen driver. nullptr, logged, when no context can be made.
std::unique_ptr<engine::RenderBackend> SoftwareGl(bool shown = false);

// A renderer on SoftwareGl() added to `world`, drawing every frame (no skipping of unchanged
// ones); nullptr, with the benchmark skipped as "no OpenGL context", when no context can be made.
engine::Renderer* AddEveryFrameGlRenderer(benchmark::State& state, engine::World& world);

// CPU time of the whole process (the software renderer's threads included), in seconds.
double ProcessCpuSeconds();

// Steps `warmFrames` frames of 1/60 s (glyphs rendered, textures uploaded), then times one
// frame per benchmark iteration, each finished by the backend and preceded by `change` when
// given, and sets the counter "processCpuMs": the process CPU time of one timed frame, the
// software renderer's included.
void TimeDrawnFrames(benchmark::State& state, engine::FakeClock& clock, engine::World& world,
                     engine::Renderer& renderer, int warmFrames, const std::function<void()>& change = {});

// A screen of the widget kit's kind, at one unit per pixel under a camera as the app's: a title
// bar, six cards and twelve buttons as 9-sliced shapes of the app's ButtonIconCollection, twelve
// icons from resources/Textures and 60 texts (titles, labels, card lines) on the system fonts.
void BuildWidgetScreen(engine::World& world);

} // namespace bench
