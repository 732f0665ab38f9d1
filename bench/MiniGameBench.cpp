/*
 * Measures two costs of the mini-game: turning a bundle's bytes into level objects, and drawing
 * frames of a much larger level. Both start from the same sample bundle in the source tree. The
 * load benchmark hands the bytes straight to the reader and the builder, while the frame benchmark
 * rewrites the archive into a temporary folder and loads it through the controller. Failed loading
 * steps skip the benchmark with a message. The frame benchmark leaves static controller state
 * behind its world, so it resets that after the timed frames.
 */
#include "bench/RenderScenes.h"
#include "games/minigame/LevelBuilder.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MiniGameBundle.h"
#include "games/minigame/MiniGamePrefabs.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/io/ZipArchive.h"
#include "engine/io/ZipWriter.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Templates.h"

#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

using pelluvia::Korvel2d::MCtrl;

// A file that cannot be read gives an empty vector, so callers have no separate error to check.
std::vector<std::uint8_t> SampleBundle()
{
    return engine::FileSystem::ReadBytes(test::SourceDir() /
                                         "content-build/server/minigames/linux_lost_sheep")
        .value_or(std::vector<std::uint8_t>());
}

// The registration belongs to one world, so a new world needs its own, made before the controller
// is asked to load a level.
void RegisterController(engine::World& world)
{
    world.GetOrAddSystem<engine::Templates>().Register(
        "Prefabs/MainController",
        [](engine::World& w, engine::Object* parent) -> engine::Object&
        { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
}

// Loading the sample level as the task does once it has the bytes: the hash check, the archive
// and level checks, decoding its pictures and sounds, and building the objects. Target: 100 ms.
void BM_MiniGameSampleBundleLoad(benchmark::State& state)
{
    engine::Log::SetEchoToStderr(false);
    const std::vector<std::uint8_t> bytes = SampleBundle();
    if (bytes.empty())
    {
        state.SkipWithError("no sample bundle");
        return;
    }
    // Hashed once outside the loop, so the timed part holds the reader's own check and not this
    // one.
    const std::string sha = engine::Hash::Sha256Hex(bytes);
    engine::FakeClock clock;
    engine::World world(clock);
    // Added before the loop, or the first iteration would also pay for creating the system.
    world.GetOrAddSystem<engine::Physics>();
    for (auto _ : state)
    {
        std::string error;
        auto contents = pelluvia::Korvel2d::MiniGameBundle::Read(bytes, sha, true, error);
        if (!contents)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        // The contents are moved into the builder, which is why each iteration has to read the
        // bundle again.
        engine::Object& level = pelluvia::Korvel2d::LevelBuilder::Build(world, std::move(*contents), nullptr);
        // The level is destroyed off the clock but in every iteration; otherwise levels would pile
        // up and later builds would run in a fuller world.
        state.PauseTiming();
        world.DestroyImmediate(level);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MiniGameSampleBundleLoad)->Unit(benchmark::kMillisecond);

// The sample bundle with a bigger level: a tile map of 200 x 20 cells whose lower ten rows are
// filled (2,000 tiles) and 50 walking sheep, written to `folder` under the bundle's file name.
bool WriteBigLevel(const std::filesystem::path& folder)
{
    const std::vector<std::uint8_t> bytes = SampleBundle();
    auto archive = engine::ZipArchive::OpenMemory(bytes);
    if (!archive) return false;
    engine::ZipWriter zip;
    for (const auto& entry : archive->Entries())
    {
        auto data = archive->ReadEntry(entry.index, 64u << 20);
        if (!data) return false;
        // Every entry but the level description is copied with its bytes unchanged.
        if (entry.name != "level.json")
        {
            zip.AddFile(entry.name, *data);
            continue;
        }
        engine::Json level = engine::Json::parse(data->begin(), data->end());
        for (engine::Json& object : level["objects"])
        {
            if (object["name"] == "TileMap_lost_sheep")
            {
                // The map is found by its position, so this relies on the tile map being the
                // object's first component in the sample.
                engine::Json& map = object["components"][0];
                map["width"] = 200;
                map["height"] = 20;
                // Cells are stored row by row, -1 meaning empty: row 10, column 3 is index 2003.
                // Rows 10 to 19 give 10 x 200 = 2,000 tiles, the top one of them with tile 0 and
                // the rest with 1.
                std::vector<int> tiles(200 * 20, -1);
                for (int r = 10; r < 20; ++r)
                    for (int c = 0; c < 200; ++c)
                        tiles[static_cast<std::size_t>(r * 200 + c)] = r == 10 ? 0 : 1;
                map["layers"][0]["tiles"] = tiles;
            }
            if (object["name"] == "Friends")
            {
                // A copy, not a reference: push_back below may move the array's elements. The
                // sample's own sheep stays in the list beside the 50 copies.
                const engine::Json sheep = object["children"].back();
                for (int i = 0; i < 50; ++i)
                {
                    engine::Json copy = sheep;
                    copy["name"] = "sheep_" + std::to_string(i);
                    copy["position"] = {4.0f + 7.0f * static_cast<float>(i), 22.0f, 0.0f};
                    copy["components"][3]["walkSpeed"] = 2.0f;
                    object["children"].push_back(copy);
                }
            }
            if (object["name"] == "AnimatedPlayer") object["position"] = {10.0f, 23.0f, 0.0f};
        }
        zip.AddFile(entry.name, level.dump());
    }
    const auto out = zip.Finish();
    return out && engine::FileSystem::WriteBytes(folder / "linux_lost_sheep", *out);
}

// A frame of the mini-game under its follow camera: 2,000 tiles, 50 walking sheep and the
// running player, with the HUD, drawn by the software renderer. Target: 8 ms.
void BM_MiniGameFrameOf2000TilesAnd50ActorsGl(benchmark::State& state)
{
    engine::Log::SetEchoToStderr(false);
    engine::ScopedTempFolder folder;
    if (!WriteBigLevel(folder.Path()))
    {
        state.SkipWithError("no sample bundle");
        return;
    }
    engine::FakeClock clock;
    engine::World world(clock);
    engine::Renderer* drawing = bench::AddEveryFrameGlRenderer(state, world);
    if (!drawing) return;
    world.GetOrAddSystem<engine::Physics>();
    RegisterController(world);
    // Checked right after the call, so the callback has to run before LoadMiniGame returns; a load
    // that finished later would count as failed.
    bool loaded = false;
    pelluvia::Korvel2d::MainController::LoadMiniGame(true, false, "lost_sheep", folder.Path().string(), false,
                                                     [&](bool ok) { loaded = ok; });
    if (!loaded)
    {
        state.SkipWithError("the level did not load");
        return;
    }
    // The key stays down through the warm-up and the timed frames, so the player keeps running.
    world.GetInput().InjectKey(engine::Key::RightArrow, true);
    bench::TimeDrawnFrames(state, clock, world, *drawing, 40);
    world.GetInput().InjectKey(engine::Key::RightArrow, false);
    MCtrl::ResetForTests();
    pelluvia::Korvel2d::MainController::ResetForTests();
}
BENCHMARK(BM_MiniGameFrameOf2000TilesAnd50ActorsGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
