#include "bench/ContentFolder.h"
#include "bench/ProcessStatus.h"
#include "content/Lesson.h"
#include "storage/Unzipper.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using pelluvia::Lesson;

// KiB that running `work` adds to the peak resident size.
template <class Work>
double PeakKiBOf(Work&& work)
{
    const bool reset = bench::ProcessStatus::ResetPeak();
    const double before = bench::ProcessStatus::KiB(reset ? "VmHWM" : "VmRSS").value_or(0.0);
    work();
    return bench::ProcessStatus::KiB("VmHWM").value_or(0.0) - before;
}

// The counters input_MiB, peak_MiB (added at the peak) and peak_per_input (the goal: below 4).
void SetPeakCounters(benchmark::State& state, std::size_t inputBytes, double peakKiB)
{
    const double inputMiB = static_cast<double>(inputBytes) / (1 << 20);
    state.counters["input_MiB"] = inputMiB;
    state.counters["peak_MiB"] = peakKiB / 1024;
    state.counters["peak_per_input"] = peakKiB / 1024 / inputMiB;
}

// The peak resident size that reading a 64 MiB catalogue (one lesson with a 64 MiB title)
// through the catalogue reader adds, over the input text already in memory. The document
// limit refuses it before it is parsed.
void BM_PeakResidentSizeOfA64MiBCatalogue(benchmark::State& state)
{
    bench::ContentFolder folder;
    const auto file = test::WriteHugeTitleJson(folder.Path(), test::HugeTitleDocument::Catalogue);
    const std::string text = engine::FileSystem::ReadText(file).value_or("");

    double peakKiB = 0.0;
    for (auto _ : state)
    {
        peakKiB = PeakKiBOf([&] { benchmark::DoNotOptimize(Lesson::InitializeLessonsFromJson(text, true)); });
        state.PauseTiming();
        Lesson::ResetForTests();
        state.ResumeTiming();
    }
    SetPeakCounters(state, text.size(), peakKiB);
}
BENCHMARK(BM_PeakResidentSizeOfA64MiBCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak resident size that extracting a 1 GiB zip bomb (about 1 MiB of archive) through the
// Unzipper adds, over the archive already in memory; written_MiB is what reached the target
// (0: the bomb is refused before anything is written).
void BM_PeakResidentSizeOfA1GiBZipBomb(benchmark::State& state)
{
    engine::ScopedTempFolder root{"pelluvia-bench-bomb"};
    engine::Log::SetEchoToStderr(false);
    const auto file = test::WriteZipBomb(root.Path());
    const auto bytes = engine::FileSystem::ReadBytes(file).value_or(std::vector<std::uint8_t>{});
    const std::string target = (root / "target").string();

    double peakKiB = 0.0;
    for (auto _ : state)
    {
        peakKiB =
            PeakKiBOf([&] { benchmark::DoNotOptimize(pelluvia::Unzipper::Unzip(bytes, target, false)); });
    }
    const auto written =
        engine::FileSystem::IsFolder(target) ? engine::FileSystem::FolderSize(target) : std::nullopt;
    SetPeakCounters(state, bytes.size(), peakKiB);
    state.counters["written_MiB"] = static_cast<double>(written.value_or(0)) / (1 << 20);
}
BENCHMARK(BM_PeakResidentSizeOfA1GiBZipBomb)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
