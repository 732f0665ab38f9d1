// A 50 MB lesson (an image archive of 200 pictures and a voice archive of 100 recordings, with
// its zipped document) fetched from the loopback server and extracted into a fresh data folder:
// the lesson download job frame by frame, against curl fetching the same files and unzip
// extracting them, in one run. The comparison is skipped when curl or unzip is missing.

#include "content/Lesson.h"
#include "settings/Settings.h"
#include "content/DownloadLessonAssetsController.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestServer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipWriter.h"
#include "engine/net/HttpDate.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int lessonNumber = 77;
constexpr std::uint64_t archiveTs = 1767225600;
constexpr int imageCount = 200;
constexpr int audioCount = 100;
constexpr std::size_t imageBytes = 150 * 1024;
constexpr std::size_t audioBytes = 200 * 1024;

const std::string raster = "/lessons/images/raster/77/320/";
const std::string audio = "/lessons/audios/77/";
const std::string jsonPath = "/lessons/json/77.json";

// The server tree, built once per process.
struct Content
{
    // Declared first: removed once the server is gone.
    engine::ScopedTempFolder root{"pelluvia-lesson-bench"};
    std::unique_ptr<test::TestServer> server;
    // Server paths the app fetches (document and archives), in fetch order.
    std::vector<std::string> paths;
    std::size_t totalBytes = 0;
};

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

void Build(Content& made)
{
    made.server = std::make_unique<test::TestServer>(made.root / "server");
    made.server->Start();
    std::mt19937 random(7);
    std::vector<std::string> names;
    engine::ZipWriter images, voices;
    for (int i = 0; i < imageCount; ++i)
    {
        names.push_back("image" + std::to_string(i) + ".png");
        images.AddFile(raster.substr(1) + names.back(), RandomBytes(random, imageBytes));
    }
    for (int i = 0; i < audioCount; ++i)
    {
        names.push_back("voice" + std::to_string(i) + ".ogg");
        voices.AddFile(audio.substr(1) + names.back(), RandomBytes(random, audioBytes));
    }
    const auto imagesZip = *images.Finish();
    const auto voicesZip = *voices.Finish();
    made.server->SetFile(raster + "images.zip", imagesZip);
    made.server->SetFile(audio + "voices.zip", voicesZip);
    for (const std::string& path : {raster + "images.zip", audio + "voices.zip"})
        made.server->SetLastModified(path, engine::FormatHttpDate(archiveTs));

    nlohmann::json paths = nlohmann::json::object(), sizes = nlohmann::json::object(),
                   created = nlohmann::json::object();
    for (const char* res : {"320", "480", "640", "768", "1024", "1536"})
    {
        paths[res] = raster;
        sizes[res] = imagesZip.size();
        created[res] = std::to_string(archiveTs);
    }
    const nlohmann::json document = {
        {"ts", "100"},
        {"multimedia",
         {{"images",
           {{"zip", {{"name", "images.zip"}, {"sizes", sizes}, {"created_ts", created}}},
            {"raster", {{"paths", paths}}},
            {"vector", {{"path", "/lessons/images/vector/77/"}}}}},
          {"audio",
           {{"path", audio},
            {"zip",
             {{"name_localized", "voices.zip"},
              {"size_localized", voicesZip.size()},
              {"created_ts_localized", std::to_string(archiveTs)}}}}}}},
        {"tasks", nlohmann::json::array({{{"id", 1}, {"type", "dummy"}, {"files", names}}})}};
    engine::ZipWriter zipped;
    zipped.AddFile("77.json", document.dump());
    const auto documentZip = *zipped.Finish();
    made.server->SetFile(jsonPath + ".zip", documentZip);
    made.paths = {jsonPath + ".zip", raster + "images.zip", audio + "voices.zip"};
    made.totalBytes = documentZip.size() + imagesZip.size() + voicesZip.size();
}

Content& Server()
{
    static Content content;
    static const bool built = (Build(content), true);
    (void)built;
    return content;
}

// A fresh data folder and lesson state for one run of the job. The preferences store stays, so
// the device's one-time measurements are not taken again in every run.
void FreshDataFolder(const fs::path& folder)
{
    std::error_code error;
    fs::remove_all(folder / "data", error);
    fs::create_directories(folder / "data");
    engine::FileSystem::SetDataFolder(folder / "data");
    pelluvia::Settings::ClearSavedLessonVersions();
    pelluvia::Storage::ResetForTests();
    pelluvia::DownloadScript::ResetForTests();
    pelluvia::DownloadLessonAssetsController::ResetForTests();
    pelluvia::Lesson::ResetForTests();
}

std::shared_ptr<pelluvia::Lesson> MakeLesson()
{
    auto lesson = std::make_shared<pelluvia::Lesson>();
    lesson->number = lessonNumber;
    lesson->language = pelluvia::Settings::Language();
    lesson->published = true;
    lesson->jsonPath = jsonPath;
    lesson->InitAssetsMetaIfNeeded();
    lesson->assetsMeta[0].remoteTs = 100;
    lesson->version.UpdateFromVersionString("1.0.0", "bench");
    pelluvia::Lesson::AddLesson(lesson);
    return lesson;
}

// The job, frames run back to back on the system clock.
void BM_LessonDownloadJob(benchmark::State& state)
{
    engine::Log::SetEchoToStderr(false);
    Content& content = Server();
    const fs::path folder = content.root / "app";
    pelluvia::ServerHosts::production = content.server->Host();
    // Real time: a fake clock spun faster than the server answers would read as a stall.
    engine::SystemClock clock;
    pelluvia::Settings::ResetForTests();
    pelluvia::Settings::OpenStore(folder / "prefs.db");
    bool allDownloaded = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        FreshDataFolder(folder);
        auto world = std::make_unique<engine::World>(clock);
        const auto lesson = MakeLesson();
        state.ResumeTiming();
        pelluvia::DownloadLessonAssetsController::InitializeDownload(lesson, true, true, nullptr, 0, nullptr);
        while (pelluvia::DownloadLessonAssetsController::IsDownloading(*lesson))
            world->Step();
        state.PauseTiming();
        allDownloaded = allDownloaded && lesson->IsAssetsDownloaded();
        world.reset();
        state.ResumeTiming();
    }
    if (!allDownloaded) state.SkipWithError("the lesson was not downloaded");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.totalBytes));
    pelluvia::ServerHosts::RestoreDefaults();
    pelluvia::Settings::ResetForTests();
    engine::FileSystem::SetDataFolder({});
}

bool ToolsPresent()
{
    return std::system("command -v curl >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1") == 0;
}

// curl fetching the same three files one after another, then unzip extracting the archives.
void BM_CurlThenUnzip(benchmark::State& state)
{
    if (!ToolsPresent())
    {
        state.SkipWithError("curl or unzip is not installed");
        return;
    }
    Content& content = Server();
    const fs::path folder = content.root / "tools";
    bool ok = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directories(folder / "data");
        state.ResumeTiming();
        for (std::size_t i = 0; i < content.paths.size(); ++i)
        {
            const std::string file = (folder / ("f" + std::to_string(i) + ".zip")).string();
            const std::string fetch =
                "curl -s -f -o '" + file + "' '" + content.server->Url(content.paths[i]) + "'";
            const std::string extract = "unzip -q -o '" + file + "' -d '" + (folder / "data").string() + "'";
            ok = ok && std::system(fetch.c_str()) == 0 && std::system(extract.c_str()) == 0;
        }
    }
    if (!ok) state.SkipWithError("curl or unzip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.totalBytes));
}

BENCHMARK(BM_LessonDownloadJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlThenUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
