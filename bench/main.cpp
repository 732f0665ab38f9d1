#include "engine/core/ProcessMemory.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // The heap behaves as in the app, so memory counters read what the app's would.
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
