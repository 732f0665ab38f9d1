/*
 * Measures one world step with 1,000 and then 10,000 objects under a single root, on a fake clock
 * moved a sixtieth of a second per frame.
 */
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace
{

struct Spinner final : engine::Component
{
    void Update() override
    {
        angle += GetWorld().GetTime().deltaTime * 90.0f;
        // A frame adds about 1.5 degrees (90 / 60), so one subtraction is enough to bring the
        // angle back into range.
        if (angle > 360.0f) angle -= 360.0f;
    }
    float angle = 0.0f;
};

// One frame of N active objects, each with one per-frame component.
void BM_FrameOfActiveObjects(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world(clock);
    const auto count = static_cast<int>(state.range(0));
    engine::Object& root = world.CreateObject("root");
    for (int i = 0; i < count; ++i)
        world.CreateObject("item", &root).AddComponent<Spinner>();
    // This first step stays outside the timed loop, so start-up cost is not counted.
    clock.Advance(1.0 / 60.0);
    world.Step(); // starts every component
    for (auto _ : state)
    {
        clock.Advance(1.0 / 60.0);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameOfActiveObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
