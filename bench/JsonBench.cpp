/*
 * Measures parsing and writing JSON, together and apart, on one generated lesson text of about 2
 * MiB. The three benchmarks share that text, which is built on first use and fetched before their
 * timed loops. Each reports throughput against the size of the text.
 */
#include "engine/io/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{
using engine::Json;
using engine::JsonUtil;

// A lesson-shaped document of about `targetBytes` compact bytes: tasks with texts, numbers,
// answers and word lists, built deterministically so every run measures the same input.
std::string LessonDocument(std::size_t targetBytes)
{
    Json lesson = {{"id", "lesson-42"},
                   {"version", 7},
                   {"title", "Dawid i Goliat — odwaga i zaufanie"},
                   {"updated", "1700000000123"},
                   {"tasks", Json::array()}};
    // A reference into the lesson, so tasks pushed below land in the document dumped at the end.
    Json& tasks = lesson["tasks"];
    std::size_t size = JsonUtil::Dump(lesson).size();
    // The size is a running sum, which avoids dumping the whole document again for every task. The
    // text overshoots the target by less than one task, and a target smaller than the header gives
    // no tasks.
    for (int i = 0; size < targetBytes; ++i)
    {
        // Exactly one answer per task is correct: for i = 5 it is a = 1, with x = 0.125 + 0.005 =
        // 0.13. The thirds in y give numbers with long fractions to write and read.
        Json answers = Json::array();
        for (int a = 0; a < 4; ++a)
            answers.push_back(
                {{"text", "Odpowiedź numer " + std::to_string(a) + " do zadania " + std::to_string(i)},
                 {"correct", a == i % 4},
                 {"x", 0.125 * a + i * 1e-3},
                 {"y", -1.5 + a / 3.0}});
        Json task = {
            {"id", "task-" + std::to_string(i)},
            {"type", i % 3 == 0 ? "choice" : (i % 3 == 1 ? "crossword" : "story")},
            {"text", "Przeczytaj uważnie fragment i wybierz właściwą odpowiedź. \"Pan jest moim pasterzem\" "
                     "— zadanie " +
                         std::to_string(i)},
            {"score", {{"max", 10 + i % 5}, {"weight", 0.75 + i * 0.001}}},
            {"timeLimit", 30.5},
            {"answers", std::move(answers)},
            {"words", {"lew", "owca", "pasterz", "źródło", "kamień", "proca"}},
            {"audio", "audio/task-" + std::to_string(i) + ".ogg"},
            {"timestamp", std::uint64_t{1700000000123} + static_cast<std::uint64_t>(i)},
            {"hint", nullptr}};
        // Measured before the move below empties the task; the extra 1 stands for the comma
        // between tasks.
        size += JsonUtil::Dump(task).size() + 1;
        tasks.push_back(std::move(task));
    }
    return JsonUtil::Dump(lesson);
}

const std::string& Document()
{
    static const std::string document = LessonDocument(2u << 20);
    return document;
}

void BM_JsonParseAndDump(benchmark::State& state)
{
    const std::string& text = Document();
    for (auto _ : state)
    {
        const auto parsed = JsonUtil::Parse(text);
        // The dereference relies on the text being valid JSON, which holds because Dump wrote it.
        std::string written = JsonUtil::Dump(*parsed);
        benchmark::DoNotOptimize(written.data());
    }
    // The text is counted once per iteration, although each one both reads and writes it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseAndDump)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state)
{
    const std::string& text = Document();
    for (auto _ : state)
    {
        // The parsed value is destroyed at the end of each pass, so freeing it is part of the
        // measured time.
        auto parsed = JsonUtil::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

void BM_JsonDump(benchmark::State& state)
{
    const std::string& text = Document();
    // Parsed once ahead of the loop, so only the writing is timed.
    const Json parsed = *JsonUtil::Parse(text);
    for (auto _ : state)
    {
        std::string written = JsonUtil::Dump(parsed);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonDump)->Unit(benchmark::kMillisecond);

} // namespace
