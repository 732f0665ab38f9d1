/*
 * Times two JSON reading paths of Lesson: building the whole lesson catalogue and reading a single
 * lesson with its tasks. Two builder functions make the input documents in memory from a count,
 * varying the fields with remainders of the running number, so every run reads the same text. Each
 * benchmark builds its text and sets up before the timing loop, so only the parsing call is
 * measured. A counter read after the loop reports how many lessons or tasks the last reading left.
 */
#include "bench/ContentFolder.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using engine::Json;
using engine::JsonUtil;
using pelluvia::Lesson;

// A catalogue of `count` lessons in ten sections, shaped as the server writes it.
std::string CatalogueDocument(int count)
{
    // An explicit array, so that a count of 0 still gives [] in the document and not null.
    Json lessons = Json::array();
    // The remainders mix the cases: of 1000 lessons, every tenth is unpublished and every third
    // uses "files". Lesson 7, for example, gets version "1.0.0". The lesson's own "ts" is a
    // string, while the icon's is a number.
    for (int n = 1; n <= count; ++n)
        lessons.push_back({{"number", n},
                           {"url", "/lessons/json/" + std::to_string(n) + ".json"},
                           {"title", "Lesson number " + std::to_string(n)},
                           {"ts", std::to_string(1700000000 + n)},
                           {"published", n % 10 != 0},
                           {"version", "1." + std::to_string(n % 7) + ".0"},
                           {"icon", {{"ts", 1700000000 + n}, {"raster", std::to_string(n) + ".png"}}},
                           {"tags", {"level-" + std::to_string(n % 4), "regular"}},
                           {"bible_refs", {"John 3:" + std::to_string(n % 30)}},
                           {"download_method", n % 3 == 0 ? "files" : "zips"}});
    Json tags = Json::array();
    for (int s = 0; s < 10; ++s)
    {
        // The sections split the numbers 1 to count without gap or overlap, as each range starts
        // one past the end of the one before. With 1000 lessons section 0 holds 1 to 100 and
        // section 9 holds 901 to 1000; with a count below ten some sections stay empty.
        Json ids = Json::array();
        for (int n = s * count / 10 + 1; n <= (s + 1) * count / 10; ++n)
            ids.push_back(n);
        tags.push_back({{"name", "section" + std::to_string(s)},
                        {"title_key", "section_" + std::to_string(s) + "_title"},
                        {"bg_tiling", 2},
                        {"bg_audio_url", "/lessons/lesson_tags/audios/s" + std::to_string(s) + ".:ext"},
                        {"lesson_ids", ids}});
    }
    const Json root = {{"icons", {{"paths", {{"raster", {{"128", "/lessons/icons/level1/raster/128/"}}}}}}},
                       {"additional_data", Json::object()},
                       {"image_alphabet_ts", "123"},
                       {"tags", tags},
                       {"lessons", lessons}};
    return JsonUtil::Dump(root);
}

// A lesson document of `count` tasks of the common types, with their data and hints.
std::string LessonDocument(int count)
{
    Json tasks = Json::array();
    for (int i = 1; i <= count; ++i)
    {
        // Task 3, for example, is worth 1 point, has version "1.0.3" and carries the tags
        // "level-3" and "level-0-opt".
        Json task = {
            {"id", i},
            {"points", 1 + i % 3},
            {"version", "1.0." + std::to_string(i % 5)},
            {"tags", {"level-" + std::to_string(i % 4), "level-" + std::to_string((i + 1) % 4) + "-opt"}}};
        Json data = {{"title", "Task " + std::to_string(i) + " - read the verse..."},
                     {"hints", {"Look at the picture", "Read again"}},
                     {"thumbnail", {{"raster", "tn" + std::to_string(i) + ".png"}}},
                     {"audio", {{"voiceover", {{"ogg", "vo" + std::to_string(i) + ".ogg"}}}}}};
        // The four types take turns, so 200 tasks hold 50 of each, starting with a crossword for
        // task 1.
        switch (i % 4)
        {
        case 0:
            task["type"] = "choose_answers";
            data["answers"] = {{{"id", 1}, {"text", "God"}, {"is_correct", true}},
                               {{"id", 2}, {"text", "Noah"}},
                               {{"id", 3}, {"text", "Moses"}}};
            break;
        case 1:
            task["type"] = "crossword";
            // Both words start in the same cell and share its letter S.
            data["words"] = {
                {"vertical",
                 {{{"id", 1}, {"number", 1}, {"word", "SUN"}, {"position", {{"col", 0}, {"row", 0}}}}}},
                {"horizontal",
                 {{{"id", 2}, {"number", 1}, {"word", "SEA"}, {"position", {{"col", 0}, {"row", 0}}}}}}};
            break;
        case 2:
            task["type"] = "slideshow";
            data["slides"] = {{{"text", "Day one..."}, {"image", {{"raster", "s1.png"}}}},
                              {{"text", "Day two - light"}, {"image", {{"raster", "s2.png"}}}}};
            break;
        default:
            task["type"] = "mark_words";
            data["text"] = "In the beginning God created the heavens and the earth";
            break;
        }
        // Attached only after the switch, because the assignment copies the data: fields added to
        // it later would not reach the task.
        task["data"] = data;
        tasks.push_back(task);
    }
    const Json root = {{"ts", "1700000000"},
                       {"title", "Benchmark lesson"},
                       {"multimedia",
                        {{"images", {{"raster", {{"paths", {{"320", "/lessons/images/raster/1/320/"}}}}}}},
                         {"audio", {{"path", "/lessons/audios/1/"}}}}},
                       {"bible",
                        {{"key_verses",
                          {{{"id", 1},
                            {"reference", {{"text", "John 3:16"}}},
                            {"versions", {{"NIV", "For God so loved"}}}}}}}},
                       {"tasks", tasks}};
    return JsonUtil::Dump(root);
}

void BM_BuildCatalogueOf1000Lessons(benchmark::State& state)
{
    bench::ContentFolder folder;
    const std::string text = CatalogueDocument(1000);
    for (auto _ : state)
    {
        // Each pass builds from the same text into state that the class itself holds, so later
        // passes run over the catalogue left by the one before.
        const bool built = Lesson::InitializeLessonsFromJson(text, true);
        benchmark::DoNotOptimize(built);
    }
    state.counters["lessons"] = static_cast<double>(Lesson::Count());
}
BENCHMARK(BM_BuildCatalogueOf1000Lessons)->Unit(benchmark::kMillisecond);

void BM_ReadLessonOf200TasksAtFullDepth(benchmark::State& state)
{
    bench::ContentFolder folder;
    const std::string text = LessonDocument(200);
    auto lesson = std::make_shared<Lesson>();
    // The document carries neither number nor language, so both are set before the first reading.
    lesson->number = 1;
    lesson->language = "en";
    // The first reading also chooses the image resolution once per run.
    lesson->UpdateFromJson(text, Lesson::TaskParsing::FullTaskParsing);
    for (auto _ : state)
    {
        // The same object is read again each time, so this measures reading over tasks already
        // present, not filling a new lesson.
        const bool read = lesson->UpdateFromJson(text, Lesson::TaskParsing::FullTaskParsing);
        benchmark::DoNotOptimize(read);
    }
    state.counters["tasks"] = static_cast<double>(lesson->TaskCount());
}
BENCHMARK(BM_ReadLessonOf200TasksAtFullDepth)->Unit(benchmark::kMillisecond);

} // namespace
