/*
 * Builds a small fake lesson, puts it on a loopback server and drives its download, so that tests
 * can check what was requested and what ended up stored. A LessonSpec fixes the names and paths;
 * Publish turns it into server files, archives, a JSON document and a catalogue entry; Start
 * creates the job and RunToEnd steps frames until that job is gone. The request counters take the
 * same spec, so the paths served and the paths counted cannot drift apart. SetUp has to run before
 * Publish, which needs the server. Publish also records each lesson in a list that the invariant
 * check walks.
 */
#pragma once

#include "tests/storage/StorageFixture.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/ContentWiring.h"
#include "home/HomeWiring.h"
#include "player/AdditionalLessonPanel.h"
#include "platform/AnalyticsClient.h"
#include "settings/Features.h"
#include "shell/Main.h"
#include "content/DownloadLessonAssetsController.h"
#include "ui/dialogs/DialogM.h"

#include "engine/render/Texture.h"
#include "engine/io/ZipWriter.h"
#include "engine/net/HttpDate.h"
#include "engine/render/ImageCodec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace test
{

// One lesson as the content server holds it: its document (and the ".zip" variant), the media
// archives and the same media as single files, with a Last-Modified equal to each archive's
// timestamp. Every resolution points at the same folders, so the device's choice does not
// matter.
struct LessonSpec
{
    // Part of each server path built below, so two specs published in one test need different
    // numbers or the second replaces the first one's files. With 7 the raster folder is
    // /lessons/images/raster/7/320/ and the document is /lessons/json/7.json.
    int number = 7;
    pelluvia::Lesson::DownloadMethod method = pelluvia::Lesson::DownloadMethod::zips;
    int downloadPriority = 0;
    bool isSystem = false;
    // Goes both into the document, as text, and into the catalogue entry as remoteTs, so the two
    // agree.
    std::uint64_t ts = 100;
    // Used twice by Publish: as the created_ts values in the document and, formatted as an HTTP
    // date, as the Last-Modified of the archives. Changing it moves both together.
    std::uint64_t archiveTs = 1767225600;
    bool lessonPicture = true;
    std::vector<std::string> images = {"a.png", "b.png", "c.png"};
    // Localized pictures lie in the same raster folder as the plain ones and differ in the archive
    // that carries them, so a name put in both lists would be a single server file.
    std::vector<std::string> localizedImages = {"l.png"};
    // Vector pictures have their own folder but travel in the plain images archive.
    std::vector<std::string> svgs = {"v.svg"};
    std::vector<std::string> audios = {"s1.ogg", "s2.ogg"};
    std::vector<std::string> localizedAudios = {"vo.ogg"};
    std::vector<std::string> y7;
    bool firstLetter = false;
    bool defaultMusic = false;
    // The system scene the lesson's task stands for ("encourage_scene", ...), or none.
    std::string sceneType;
    // Declared archive sizes by kind; 0 takes the real size.
    std::map<pelluvia::Lesson::AssetType, std::int64_t> declaredSizes;
    // Files the document names that the server has neither alone nor in their archive.
    std::set<std::string> absent;
    // False: the document names no audio archives (the audio files are on the server alone).
    bool audioArchives = true;
    // False: the document names no image archives (the pictures are on the server alone).
    bool imageArchives = true;

    std::string Raster() const { return "/lessons/images/raster/" + std::to_string(number) + "/320/"; }
    std::string Vector() const { return "/lessons/images/vector/" + std::to_string(number) + "/"; }
    std::string Audio() const { return "/lessons/audios/" + std::to_string(number) + "/"; }
    std::string JsonPath() const { return "/lessons/json/" + std::to_string(number) + ".json"; }
    std::string ImagesZip() const { return Raster() + "images_" + std::to_string(number) + ".zip"; }
    std::string ImagesLocZip() const { return Raster() + "images_" + std::to_string(number) + "_en.zip"; }
    std::string AudiosZip() const { return Audio() + "audios_" + std::to_string(number) + ".zip"; }
    std::string AudiosLocZip() const { return Audio() + "audios_" + std::to_string(number) + "_en.zip"; }
    std::vector<std::string> ArchivePaths() const
    {
        return {ImagesZip(), ImagesLocZip(), AudiosZip(), AudiosLocZip()};
    }
    // Every single media file at its server path.
    std::vector<std::string> FilePaths() const
    {
        // The default spec gives nine paths: five raster pictures, one vector picture and three
        // audio files. Names in the absent set are listed too, since nothing here consults it.
        std::vector<std::string> paths;
        for (const auto& name : AllImages())
            paths.push_back(Raster() + name);
        for (const auto& name : svgs)
            paths.push_back(Vector() + name);
        for (const auto& name : audios)
            paths.push_back(Audio() + name);
        for (const auto& name : localizedAudios)
            paths.push_back(Audio() + name);
        return paths;
    }
    std::vector<std::string> AllImages() const
    {
        // Plain pictures come first, then localized ones, then lesson.png. The vector pictures are
        // left out because they live in another folder.
        std::vector<std::string> names = images;
        names.insert(names.end(), localizedImages.begin(), localizedImages.end());
        if (lessonPicture) names.push_back("lesson.png");
        return names;
    }
};

// The shade is the red channel, so a different value gives a picture of the same size with other
// pixels.
inline std::vector<std::uint8_t> Png8x8(float shade = 0.4f)
{
    engine::Texture texture(8, 8);
    texture.Fill(engine::Color{shade, 0.4f, 0.6f, 1.0f});
    return engine::ImageCodec::EncodePng(texture);
}

// A world on a fake clock with a root component, a loopback content server and a clean
// catalogue, analytics record and dialog state.
// Its members are public so that the scenario tables' functions can drive it.
class DownloadLessonFixture : public StorageFixture
{
public:
    using StorageFixture::DataFile;
    using StorageFixture::driver;
    using StorageFixture::folder;
    using StorageFixture::log;
    using StorageFixture::RunUntil;
    using StorageFixture::server;
    using Controller = pelluvia::DownloadLessonAssetsController;
    using Lesson = pelluvia::Lesson;
    using AssetType = pelluvia::Lesson::AssetType;
    using Fault = TestServer::Fault;

    // The base set-up comes first because the driver and its world are used right after it. The
    // pointers stored in PelluviaController lead into that world, so they hold only as long as the
    // driver does.
    void SetUp() override
    {
        // The storage fixture has reset the whole app state.
        StorageFixture::SetUp();
        pelluvia::AppRoot::session.didStart = true;
        engine::Object& root = driver->world.CreateObject("Main");
        pelluvia::PelluviaController::mainScript = &root.AddComponent<pelluvia::Main>();
        // The icons and dialogs that show the jobs listen from their own layers.
        pelluvia::ContentWiring::Connect(root);
        pelluvia::HomeWiring::Connect(root);
        pelluvia::AdditionalLessonPanel::ConnectDownloads(root);
        pelluvia::PelluviaController::objectsTrf = &driver->world.CreateObject("Objects");
        // One frame runs here, so a test starts with the new components already in a stepped
        // world.
        driver->Step();
    }

    void TearDown() override
    {
        // The server is released while the driver still exists, and the driver is gone before the
        // base fixture tears down the rest.
        server->Release();
        driver.reset();
        StorageFixture::TearDown();
    }

    // Publishes the lesson on the server and adds it to the catalogue.
    std::shared_ptr<Lesson> Publish(const LessonSpec& spec)
    {
        // Holds the bytes by server path and feeds both the single files and the archives, so a
        // file has the same content whichever way it is fetched.
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& name : spec.AllImages())
            files[spec.Raster() + name] = Png8x8();
        for (const auto& name : spec.svgs)
            files[spec.Vector() + name] = Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        for (const auto& name : spec.audios)
            files[spec.Audio() + name] = Bytes("OggS audio " + name);
        for (const auto& name : spec.localizedAudios)
            files[spec.Audio() + name] = Bytes("OggS voice " + name);
        // Removing a name here, before anything is served or packed, takes it from the server and
        // from its archive, while the document still names it. The slash in front makes the match
        // a whole file name: "a.png" removes ".../320/a.png" but would leave ".../320/aa.png".
        for (const auto& name : spec.absent)
            for (auto it = files.begin(); it != files.end();)
                it = it->first.ends_with("/" + name) ? files.erase(it) : std::next(it);
        for (const auto& [path, bytes] : files)
            server->SetFile(path, bytes);

        // Packs those of the given paths that still have content. The contains test also keeps the
        // lookup by key from adding an empty entry for an absent file.
        const auto archive = [&](const std::vector<std::string>& paths)
        {
            engine::ZipWriter writer;
            // Entry names are server paths without the leading slash, such as
            // lessons/images/raster/7/320/a.png, so unpacking at a root restores the server's
            // folders.
            for (const auto& path : paths)
                if (files.contains(path)) writer.AddFile(path.substr(1), files[path]);
            return *writer.Finish();
        };
        std::vector<std::string> imagePaths, locImagePaths, audioPaths, locAudioPaths;
        for (const auto& name : spec.images)
            imagePaths.push_back(spec.Raster() + name);
        if (spec.lessonPicture) imagePaths.push_back(spec.Raster() + "lesson.png");
        for (const auto& name : spec.svgs)
            imagePaths.push_back(spec.Vector() + name);
        for (const auto& name : spec.localizedImages)
            locImagePaths.push_back(spec.Raster() + name);
        for (const auto& name : spec.audios)
            audioPaths.push_back(spec.Audio() + name);
        for (const auto& name : spec.localizedAudios)
            locAudioPaths.push_back(spec.Audio() + name);
        // All four archives are built even when their list is empty, so every kind has a size for
        // the document.
        const std::map<AssetType, std::pair<std::string, std::vector<std::uint8_t>>> archives = {
            {AssetType::imagesZip, {spec.ImagesZip(), archive(imagePaths)}},
            {AssetType::imagesLocalizedZip, {spec.ImagesLocZip(), archive(locImagePaths)}},
            {AssetType::audiosZip, {spec.AudiosZip(), archive(audioPaths)}},
            {AssetType::audiosLocalizedZip, {spec.AudiosLocZip(), archive(locAudioPaths)}},
        };
        std::map<AssetType, std::int64_t> sizes;
        for (const auto& [kind, entry] : archives)
        {
            // Archives are put on the server whatever imageArchives and audioArchives say; those
            // flags change what the document names.
            server->SetFile(entry.first, entry.second);
            server->SetLastModified(entry.first,
                                    engine::FormatHttpDate(static_cast<std::int64_t>(spec.archiveTs)));
            // A kind without an entry is declared with the archive's real byte count. An entry
            // replaces it in the document alone: declaring 5000 for imagesZip leaves the served
            // archive as it is.
            const auto declared = spec.declaredSizes.find(kind);
            sizes[kind] = declared != spec.declaredSizes.end()
                              ? declared->second
                              : static_cast<std::int64_t>(entry.second.size());
        }

        // The document can be written only now, because it quotes the sizes collected from the
        // finished archives.
        const std::string document = Document(spec, sizes);
        server->SetFile(spec.JsonPath(), document);
        engine::ZipWriter zipped;
        zipped.AddFile(std::to_string(spec.number) + ".json", document);
        // The zipped variant holds the same text under the bare name, 7.json for lesson 7, without
        // folders.
        server->SetFile(spec.JsonPath() + ".zip", *zipped.Finish());

        auto lesson = std::make_shared<Lesson>();
        lesson->number = spec.number;
        lesson->language = pelluvia::Settings::Language();
        lesson->published = true;
        lesson->isSystem = spec.isSystem;
        lesson->downloadPriority = spec.downloadPriority;
        lesson->downloadMethod = spec.method;
        lesson->jsonPath = spec.JsonPath();
        // Has to come before the next line, which writes to the first element of assetsMeta.
        lesson->InitAssetsMetaIfNeeded();
        lesson->assetsMeta[0].remoteTs = spec.ts;
        // The completeness check compares the saved version with this one.
        lesson->version.UpdateFromVersionString("1.0.0", "test");
        // Taken before the lesson is added, so the first lesson in an empty catalogue gets index
        // 0.
        lesson->index = static_cast<int>(Lesson::catalogue.lessons.size());
        Lesson::AddLesson(lesson);
        if (spec.isSystem) Lesson::catalogue.systemLessonsMap.push_back(lesson);
        tracked.push_back(lesson);
        return lesson;
    }

    // The sizes come by value because they are read with the subscript operator, which a const map
    // does not have. A kind missing from the map would read as 0.
    static std::string Document(const LessonSpec& spec, std::map<AssetType, std::int64_t> sizes)
    {
        using nlohmann::json;
        json perResolution = json::object(), imageSizes = json::object(), imageTs = json::object(),
             locSizes = json::object(), locTs = json::object();
        // Every resolution gets the same folder, size and timestamp, so whichever one the device
        // picks leads to the files that Publish served.
        for (const char* res : {"320", "480", "640", "768", "1024", "1536"})
        {
            perResolution[res] = spec.Raster();
            imageSizes[res] = sizes[AssetType::imagesZip];
            imageTs[res] = std::to_string(spec.archiveTs);
            locSizes[res] = sizes[AssetType::imagesLocalizedZip];
            locTs[res] = std::to_string(spec.archiveTs);
        }
        // The task lists bare names from all the groups in one array; their folders come from the
        // multimedia section above it. This list is what makes a file belong to the lesson, even
        // one in the absent set.
        std::vector<std::string> names = spec.AllImages();
        names.insert(names.end(), spec.svgs.begin(), spec.svgs.end());
        names.insert(names.end(), spec.audios.begin(), spec.audios.end());
        names.insert(names.end(), spec.localizedAudios.begin(), spec.localizedAudios.end());
        json doc = {
            {"ts", std::to_string(spec.ts)},
            {"title", "Lesson " + std::to_string(spec.number)},
            {"multimedia",
             {{"images", {{"raster", {{"paths", perResolution}}}, {"vector", {{"path", spec.Vector()}}}}},
              {"audio", {{"path", spec.Audio()}}}}},
            {"tasks",
             json::array(
                 {{{"id", 1}, {"type", spec.firstLetter ? "first_letter" : "dummy"}, {"files", names}}})},
        };
        // Pictures declare sizes and timestamps per resolution, as objects keyed by it, whereas
        // audio below has a single size and timestamp per archive.
        if (spec.imageArchives)
            doc["multimedia"]["images"]["zip"] = {
                {"name", "images_" + std::to_string(spec.number) + ".zip"},
                {"sizes", imageSizes},
                {"created_ts", imageTs},
                {"name_localized", "images_" + std::to_string(spec.number) + "_en.zip"},
                {"sizes_localized", locSizes},
                {"created_ts_localized", locTs}};
        if (spec.audioArchives)
            doc["multimedia"]["audio"]["zip"] = {
                {"name", "audios_" + std::to_string(spec.number) + ".zip"},
                {"size", sizes[AssetType::audiosZip]},
                {"created_ts", std::to_string(spec.archiveTs)},
                {"name_localized", "audios_" + std::to_string(spec.number) + "_en.zip"},
                {"size_localized", sizes[AssetType::audiosLocalizedZip]},
                {"created_ts_localized", std::to_string(spec.archiveTs)}};
        // The scene type is attached to the document's single task, so it can be set only after
        // the tasks array exists.
        if (!spec.sceneType.empty()) doc["tasks"][0]["additional_data"] = {{"type", spec.sceneType}};
        if (spec.lessonPicture) doc["image"] = {{"raster", "lesson.png"}};
        if (!spec.y7.empty()) doc["y7"] = spec.y7;
        if (spec.defaultMusic)
        {
            // The first plain audio file becomes the background music, so a spec with defaultMusic
            // needs at least one entry in audios.
            doc["additional_data"] = {{"default_music", true}};
            doc["bg_audio"] = {{"ogg", spec.audios.front()}};
        }
        return doc.dump(2);
    }

    // Copies the characters without a terminating zero, so the stored size equals the text's
    // length.
    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    // Starts the lesson's job; `results` gets each callback's success.
    void Start(const std::shared_ptr<Lesson>& lesson, int priority = 0, bool background = false)
    {
        // The callback keeps a pointer to the fixture and appends, so a lesson started twice
        // collects its outcomes in the order they arrive, for example {false, true} after a
        // failure and a successful retry.
        Controller::InitializeDownload(
            lesson, background, true,
            [this](int number, std::string, bool success) { results[number].push_back(success); }, priority,
            nullptr);
    }

    // Steps frames until the lesson's job is gone.
    bool RunToEnd(const Lesson& lesson, double secondsPerFrame = 1.0 / 60.0)
    {
        // A lesson without a job meets the condition at once, so call Start first. A larger frame
        // time lets long waits on the fake clock pass in fewer frames.
        return RunUntil([&] { return !Controller::IsDownloading(lesson); }, secondsPerFrame);
    }

    Controller* Job(const Lesson& lesson) const { return Controller::GetForLessonNumber(lesson); }

    int JsonRequests(const LessonSpec& spec) const
    {
        // Adds up both variants of the document, so a test need not know which one the job asked
        // for.
        return server->Count(spec.JsonPath()) + server->Count(spec.JsonPath() + ".zip");
    }
    int ArchiveRequests(const LessonSpec& spec) const
    {
        int count = 0;
        for (const auto& path : spec.ArchivePaths())
            count += server->Count(path);
        return count;
    }
    int FileRequests(const LessonSpec& spec) const
    {
        // Counts single media files, archives excluded. Comparing it with ArchiveRequests tells
        // which way the media came.
        int count = 0;
        for (const auto& path : spec.FilePaths())
            count += server->Count(path);
        return count;
    }

    // The last "assetsFinishedDownload" of the lesson, as text values.
    std::map<std::string, std::string> FinishedEvent(int number) const
    {
        // Stays empty if the lesson has no such event. A later match overwrites an earlier one,
        // which is how the last event wins.
        std::map<std::string, std::string> found;
        for (const auto& event : pelluvia::AnalyticsClient::Instance().Events())
        {
            if (event.name != "assetsFinishedDownload") continue;
            std::map<std::string, std::string> values;
            for (const auto& [key, value] : event.properties)
            {
                // Text is kept and integers are turned into text, so 7 reads as "7". Properties of
                // other types are left out of the result.
                if (const auto* text = std::get_if<std::string>(&value)) values[key] = *text;
                if (const auto* integer = std::get_if<int>(&value)) values[key] = std::to_string(*integer);
            }
            if (values["lessonID"] == std::to_string(number)) found = values;
        }
        return found;
    }

    // Either a complete lesson marked downloaded (document, every named file, its version) or
    // a lesson not marked downloaded, in memory and in the stored list alike.
    void ExpectCompleteOrNotDownloaded(Lesson& lesson) const
    {
        SCOPED_TRACE("lesson " + std::to_string(lesson.number));
        const bool marked = lesson.IsAssetsDownloaded();
        const auto stored = pelluvia::Storage::DeSerealizeObj("AssetsDownloadedList", lesson.language);
        // A missing stored list counts as not marked, which agrees with a lesson that is unmarked
        // in memory.
        const bool storedMarked =
            stored && std::find(stored->begin(), stored->end(), lesson.number) != stored->end();
        EXPECT_EQ(marked, storedMarked);
        // An unmarked lesson may have any part of its files on disk; nothing more is demanded of
        // it.
        if (!marked) return;
        EXPECT_TRUE(pelluvia::Storage::FileExists(lesson.jsonPath));
        EXPECT_TRUE(lesson.AreAllFilesForAssetTypePresent(AssetType::assetsAmount, nullptr, true));
        const auto version = pelluvia::Settings::SavedVersionForLesson(lesson.number);
        // Stops this check before the empty optional would be dereferenced below. It returns from
        // this function alone, so the remaining lessons are still checked.
        ASSERT_TRUE(version.has_value());
        EXPECT_TRUE(version->Equals(lesson.version));
    }

    void ExpectInvariantForAll() const
    {
        for (const auto& lesson : tracked)
            ExpectCompleteOrNotDownloaded(*lesson);
    }

    // Success flags by lesson number, in callback order. A missing key means that no callback has
    // come yet.
    std::map<int, std::vector<bool>> results;
    // Shares ownership of the published lessons, so they can still be checked after leaving the
    // catalogue.
    std::vector<std::shared_ptr<Lesson>> tracked;
};

} // namespace test
