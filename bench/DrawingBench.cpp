#include "bench/RenderScenes.h"
#include "tasks/drawing/PainterCanvas.h"
#include "tasks/drawing/PainterUndo.h"

#include "app/AppCamera.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int side = 2048;

std::vector<std::uint8_t> WhiteCanvas()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 255);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 200;
    return pixels;
}

// The connected flood fill of a whole 2048 x 2048 canvas of one alpha (the largest region a
// picture can have). Target: 30 ms.
void BM_FloodFill2048(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = WhiteCanvas();
    pelluvia::PainterCanvas canvas;
    canvas.pixels = pixels;
    canvas.texWidth = canvas.texHeight = side;
    canvas.clickAlfa = 200;
    std::uint8_t shade = 0;
    for (auto _ : state)
    {
        canvas.paintColor = {shade++, 10, 10, 255};
        canvas.FloodFillAlfa(side / 2, side / 2);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FloodFill2048)->Unit(benchmark::kMillisecond);

// One brush segment of 64 pixels on a 2048 x 2048 region canvas: the disc of radius 32 at the
// new point and the connecting thick line from the anchor, as a stroke's continuation paints
// them. Target: 1 ms.
void BM_BrushSegment64(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = WhiteCanvas();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(side) * side, 1);
    pelluvia::PainterCanvas canvas;
    canvas.pixels = pixels;
    canvas.texWidth = canvas.texHeight = side;
    canvas.colorBytes = &mask;
    canvas.brushSize = 32;
    canvas.countur = true;
    canvas.pixelNum = side / 2 + side * (side / 2);
    int x = 200;
    for (auto _ : state)
    {
        canvas.DrawCircleNew(x + 64, 1024);
        canvas.DrawLine({static_cast<float>(x), 1000.0f}, {static_cast<float>(x + 64), 1024.0f});
        x = x > 1700 ? 200 : x + 64;
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BrushSegment64)->Unit(benchmark::kMicrosecond);

// Stamps a disc at a new place of a 2048 x 2048 picture every frame and uploads only the
// changed rectangle, as the painter does while a finger moves.
class StrokeEveryFrame final : public engine::Component
{
public:
    std::shared_ptr<engine::Texture> texture;
    std::vector<std::uint8_t> pixels = WhiteCanvas();
    pelluvia::PainterCanvas canvas;
    int x = 300;
    bool painting = true;

    void Update() override
    {
        if (!painting) return;
        canvas.DrawCircleMy(x, 1024);
        x = x > 1700 ? 300 : x + 24;
        const engine::RectInt changed = canvas.TakeChanged();
        texture->LoadRawData(pixels, changed);
        texture->Apply();
    }
};

// A frame of the colouring screen's picture (2048 x 2048, shown on a quad) while painting:
// one brush disc and the upload of its rectangle, drawn by the software renderer (painting 1),
// beside the same picture standing still (painting 0). Target: 8 ms.
void BM_PaintingFrameWithUploadGl(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world(clock);
    engine::Renderer* drawing = bench::AddEveryFrameGlRenderer(state, world);
    if (!drawing) return;
    pelluvia::AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
    auto& painter = world.CreateObject("painter").AddComponent<StrokeEveryFrame>();
    painter.texture = std::make_shared<engine::Texture>(side, side, engine::TextureFormat::ARGB32);
    painter.texture->LoadRawData(painter.pixels);
    painter.texture->Apply();
    painter.canvas.pixels = painter.pixels;
    painter.canvas.texWidth = painter.canvas.texHeight = side;
    painter.canvas.brushSize = 32;
    painter.canvas.clickAlfa = 200;
    painter.canvas.paintColor = {240, 90, 40, 255};
    painter.painting = state.range(0) != 0;
    engine::Object& quad = world.CreateObject("goPic_0");
    pelluvia::TaskUtils::CreateSpriteQuad(painter.texture, {side, side}, &quad);
    quad.SetLocalScale({0.3f, 0.3f, 1.0f});
    quad.SetLocalPosition({0.0f, 0.0f, -100.0f});
    bench::TimeDrawnFrames(state, clock, world, *drawing, 3);
}
BENCHMARK(BM_PaintingFrameWithUploadGl)
    ->ArgName("painting")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The undo history after `range(0)` strokes of 256 x 256 pixels on a 2048 x 2048 canvas at the
// largest depth: its bytes per canvas size. Target: at most 4 whatever the strokes.
void BM_UndoHistoryMemory(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = WhiteCanvas();
    pelluvia::PainterUndo undo;
    for (auto _ : state)
    {
        undo.Reset(pixels, side, 7);
        for (int k = 0; k < state.range(0); ++k)
        {
            pixels[static_cast<std::size_t>(k) * 4 + 1] ^= 1;
            undo.Push(pixels, {(k * 97) % (side - 256), (k * 31) % (side - 256), 256, 256});
        }
    }
    state.counters["canvasSizes"] =
        static_cast<double>(undo.MemoryBytes()) / static_cast<double>(pixels.size());
}
BENCHMARK(BM_UndoHistoryMemory)->Arg(1)->Arg(7)->Arg(100)->Unit(benchmark::kMillisecond);

// The same with strokes that change the whole canvas (fills).
void BM_UndoHistoryMemoryOfFills(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = WhiteCanvas();
    pelluvia::PainterUndo undo;
    for (auto _ : state)
    {
        undo.Reset(pixels, side, 7);
        for (int k = 0; k < 20; ++k)
            undo.Push(pixels, {0, 0, side, side});
    }
    state.counters["canvasSizes"] =
        static_cast<double>(undo.MemoryBytes()) / static_cast<double>(pixels.size());
}
BENCHMARK(BM_UndoHistoryMemoryOfFills)->Unit(benchmark::kMillisecond);

// Saving a finished colouring of 1024 x 1024 (what the task writes when it is done and when it is
// left): a line drawing of rings with half of its regions painted, encoded as PNG. Target: 30 ms,
// so that the frame that saves it stays within a frame's budget of a screen change.
void BM_EncodeAColouringAsPng(benchmark::State& state)
{
    constexpr int w = 1024;
    engine::Texture picture(w, w, engine::TextureFormat::ARGB32);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int ring = static_cast<int>(std::hypot(x - w / 2, y - w / 2)) / 24;
            const bool line = static_cast<int>(std::hypot(x - w / 2, y - w / 2)) % 24 < 3;
            const engine::Color32 paint =
                ring % 2 == 0 ? engine::Color32{240, 90, 40, 255} : engine::Color32{255, 255, 255, 255};
            picture.SetPixel32(x, y, line ? engine::Color32{0, 0, 0, 255} : paint);
        }
    picture.Apply();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAColouringAsPng)->Unit(benchmark::kMillisecond);

} // namespace
