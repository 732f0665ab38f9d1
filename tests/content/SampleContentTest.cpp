// Data test of the shipped sample content (content-build/ and resources/Preloaded/, built by
// `make content`): every document parses through the content core, every task type is
// registered, every file a document names is where the app will look for it, and every text
// key the content uses is in the app texts, each array line once.
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/TaskBehaviour.h"
#include "content/tasks/Task.h"
#include "settings/AppTextsFormat.h"
#include "settings/Localization.h"
#include "tests/support/SampleLessons.h"
#include "tests/content/ContentTest.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/ZipArchive.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace pelluvia::test
{
namespace
{

namespace fs = std::filesystem;

const std::vector<std::string> languages = {"en-us", "ru-ru"};
const std::vector<std::string> shortCodes = {"en", "ru"};
const std::vector<std::string> resolutions = {"320", "480", "640", "768", "1024", "1536"};
const std::vector<int> lessonNumbers = ::test::SampleLessonNumbers();
// The lessons packed with the app; the others come only from the server.
const std::vector<int> preloadedLessonNumbers = ::test::PreloadedSampleLessonNumbers();

// Every type string the task factory knows, "error" (internal) aside.
const std::set<std::string> taskTypes = {
    "animated_story", "animation",          "audio",           "bubble",     "choose_answers",
    "classify",       "colorize_image",     "colorize_phrase", "crossword",  "draw_image",
    "dummy",          "fill_blanks",        "final_screen",    "find_words", "first_letter",
    "image",          "input_text",         "key_phrase",      "map",        "mark_words",
    "match",          "memorize_key_verse", "mini_game",       "sea_battle", "slideshow",
    "sort",           "texts_map",          "unjumble",        "video",      "write_first_letter"};
// Types whose tasks show the error screen: they have a model but no behaviour of their own.
const std::set<std::string> typesWithoutBehaviour = {"final_screen", "sea_battle"};
// Types no sample lesson holds: their behaviour names a screen template the app does not have, or
// (the final screen, the separate sea-battle type) they have no behaviour and would only show a
// child the error screen. The sea battle itself is a view of the key-verse task.
const std::set<std::string> typesWithoutScreen = {"final_screen", "sea_battle", "sort"};

using ::test::SourceDir;

fs::path Server()
{
    return SourceDir() / "content-build" / "server";
}

fs::path Preloaded()
{
    return SourceDir() / "resources" / "Preloaded";
}

// Calls `visit` with each task of `type` in the sample lessons' sources, with its lesson's file.
void ForEachSourceTask(std::string_view type,
                       const std::function<void(const fs::path&, const engine::Json&)>& visit)
{
    for (const auto& entry : fs::directory_iterator(SourceDir() / "sample-content" / "lessons"))
    {
        if (entry.path().extension() != ".json") continue;
        const auto text = engine::FileSystem::ReadText(entry.path());
        ASSERT_TRUE(text) << entry.path();
        const auto document = engine::JsonUtil::Parse(*text);
        ASSERT_TRUE(document) << entry.path();
        const engine::Json* tasks = engine::JsonUtil::Find(*document, "tasks");
        if (!tasks || !tasks->is_array()) continue;
        for (const auto& task : *tasks)
            if (engine::JsonUtil::AsString(task.value("type", engine::Json())) == type)
                visit(entry.path(), task);
    }
}

std::string ReadServerText(std::string_view path)
{
    const auto text = engine::FileSystem::ReadText(Server() / std::string(path.substr(1)));
    EXPECT_TRUE(text) << "missing " << path;
    return text.value_or("");
}

engine::Json ReadServerJson(std::string_view path)
{
    const auto parsed = engine::JsonUtil::Parse(ReadServerText(path));
    EXPECT_TRUE(parsed) << path << " does not parse";
    return parsed.value_or(engine::Json::object());
}

std::set<std::string> ArchiveNames(const fs::path& file)
{
    std::set<std::string> names;
    const auto archive = engine::ZipArchive::OpenFile(file);
    EXPECT_TRUE(archive) << file << " is not a ZIP archive";
    if (archive)
        for (const auto& entry : archive->Entries())
            names.insert("/" + entry.name);
    return names;
}

std::string CataloguePath(const std::string& language)
{
    return "/api/v6/lessons/" + language + "/level1.json";
}

std::string LessonPath(const std::string& language, int number)
{
    return "/lessons/json/" + language + "/lesson-" + std::to_string(number) + ".json";
}

// Array key -> the texts files (all-languages and per language) of `folder` with its rows.
std::map<std::string, std::set<std::string>> ArrayKeyFiles(const fs::path& folder)
{
    std::map<std::string, std::set<std::string>> files;
    for (const std::string& name : {std::string("any"), languages[0], languages[1]})
    {
        const std::string fileName = "app_texts." + name + ".tsv";
        const auto text = engine::FileSystem::ReadText(folder / fileName);
        EXPECT_TRUE(text) << "missing " << fileName;
        // Held here: the lines are views into it.
        const std::string all = text.value_or("");
        for (const std::string_view line : AppTextsFormat::SplitLines(all))
        {
            const std::string_view keyCell = AppTextsFormat::SplitCells(line).front();
            const std::string key(keyCell.substr(0, keyCell.find('%')));
            if (AppTextsFormat::IsArrayKey(key)) files[key].insert(fileName);
        }
    }
    return files;
}

// sRGB relative luminance of a pixel, 0 (black) to 1 (white).
double Luminance(const engine::Color32& pixel)
{
    const auto linear = [](std::uint8_t channel)
    {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel.r) + 0.7152 * linear(pixel.g) + 0.0722 * linear(pixel.b);
}

// The lowest contrast ratio of the colour ink against a picture, over every 3 x 3 block of
// pixels (about the least a letter covers).
double LowestContrast(const engine::Texture& picture, engine::Color32 ink)
{
    const std::vector<engine::Color32> pixels = picture.GetPixels32();
    const int w = picture.Width();
    const int h = picture.Height();
    std::vector<double> lum(pixels.size());
    std::transform(pixels.begin(), pixels.end(), lum.begin(), Luminance);
    double darkest = 1.0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
        {
            double sum = 0.0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += lum[static_cast<std::size_t>((y + dy) * w + x + dx)];
            darkest = std::min(darkest, sum / 9.0);
        }
    const double inkLum = Luminance(ink);
    return (std::max(darkest, inkLum) + 0.05) / (std::min(darkest, inkLum) + 0.05);
}

// A picture decoded from the bytes of a server file or of an entry of a server archive.
std::shared_ptr<engine::Texture> ServerPicture(const std::string& path, const std::string& entry = "")
{
    if (entry.empty())
    {
        const auto bytes = engine::FileSystem::ReadBytes(Server() / path.substr(1));
        EXPECT_TRUE(bytes) << path;
        return bytes ? engine::ImageCodec::Decode(*bytes, path) : nullptr;
    }
    const auto archive = engine::ZipArchive::OpenFile(Server() / path.substr(1));
    const engine::ZipArchive::Entry* found = archive ? archive->FindEntry(entry) : nullptr;
    EXPECT_TRUE(found) << entry << " in " << path;
    if (!found) return nullptr;
    const auto bytes = archive->ReadEntry(found->index);
    return bytes ? engine::ImageCodec::Decode(*bytes, entry) : nullptr;
}

// The name of the scene a lesson's tasks share: the background of its task that shares one,
// else the lesson's own picture (the system scenes, none of whose tasks shares a background).
std::string SceneName(const engine::Json& document)
{
    std::string scene = document["image"]["raster"].get<std::string>();
    for (const engine::Json& task : document["tasks"])
        if (task.value("share_background", false))
            scene = task["data"]["background_image"]["background"]["image"]["raster"].get<std::string>();
    return scene;
}

class SampleContentTest : public ContentTest
{
};

// The home screen tells the lessons apart by title and icon, and each lesson's tasks stand on
// a scene of its own, not on its icon blown up.
TEST_F(SampleContentTest, EveryLessonHasItsOwnTitleIconAndScene)
{
    for (const std::string& language : languages)
    {
        SCOPED_TRACE(language);
        const engine::Json catalogue = ReadServerJson(CataloguePath(language));
        const std::string icons = catalogue["icons"]["paths"]["raster"]["256"].get<std::string>();
        std::map<std::string, int> titles, iconFiles, scenes;
        for (const auto& entry : catalogue["lessons"])
        {
            const int number = entry["number"].get<int>();
            const std::string title = entry["title"].get<std::string>();
            EXPECT_TRUE(titles.emplace(title, number).second)
                << number << " and " << titles[title] << ": " << title;
            const auto icon = engine::FileSystem::ReadBytes(
                Server() / (icons + entry["icon"]["raster"].get<std::string>()).substr(1));
            ASSERT_TRUE(icon) << number;
            const std::string bytes(icon->begin(), icon->end());
            EXPECT_TRUE(iconFiles.emplace(bytes, number).second)
                << number << " has the icon of " << iconFiles[bytes];
            const engine::Json document = ReadServerJson(LessonPath(language, number));
            const std::string scene = SceneName(document);
            EXPECT_TRUE(scenes.emplace(scene, number).second)
                << number << " has the scene of " << scenes[scene];
        }
    }
}

// Text stands on a lesson's scene, the background its tasks share, in the content's lightest text
// colour, items_font_color 74,52,28: it keeps a contrast of 4.5:1 everywhere on the scene. The
// lesson's own picture, its cover on the information and result screens, is square alike; a
// lesson none of whose tasks shares a background (the system scenes) has its picture as scene.
TEST_F(SampleContentTest, TextKeepsItsContrastOnEveryLessonScene)
{
    const engine::Color32 ink{74, 52, 28, 255};
    for (int number : lessonNumbers)
    {
        SCOPED_TRACE(number);
        const engine::Json document = ReadServerJson(LessonPath(languages[0], number));
        const std::string folder =
            document["multimedia"]["images"]["raster"]["paths"]["768"].get<std::string>();
        const std::string archive =
            folder + document["multimedia"]["images"]["zip"]["name"].get<std::string>();
        const std::string coverName = document["image"]["raster"].get<std::string>();
        const auto scene = ServerPicture(archive, folder.substr(1) + SceneName(document));
        const auto cover = ServerPicture(archive, folder.substr(1) + coverName);
        ASSERT_TRUE(scene);
        ASSERT_TRUE(cover);
        // Square, as wide as the resolution: they cover a wide and a tall screen alike.
        for (const auto* picture : {scene.get(), cover.get()})
        {
            EXPECT_EQ(picture->Width(), 768);
            EXPECT_EQ(picture->Height(), 768);
        }
        EXPECT_GE(LowestContrast(*scene, ink), 4.5);
    }
}

// The language screen shows each locale's flag as drawn, 3:2, at every resolution the server
// has; a flag of fewer than three colours is a stand-in.
TEST_F(SampleContentTest, FlagsAreDrawnAtEveryResolution)
{
    for (const std::string& language : languages)
    {
        SCOPED_TRACE(language);
        int previousWidth = 0;
        for (const std::string& res : resolutions)
        {
            SCOPED_TRACE(res);
            const auto flag = ServerPicture("/lessons/flags/" + res + "/flag-" + language + ".png");
            ASSERT_TRUE(flag);
            EXPECT_EQ(flag->Width() * 2, flag->Height() * 3);
            EXPECT_GT(flag->Width(), previousWidth);
            previousWidth = flag->Width();
            std::set<std::uint32_t> colours;
            for (const engine::Color32& p : flag->GetPixels32())
                colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                               p.b);
            EXPECT_GE(colours.size(), 3u);
        }
    }
}

TEST_F(SampleContentTest, CataloguesVerifyAndListEveryLessonAtItsUrl)
{
    for (const std::string& language : languages)
    {
        SCOPED_TRACE(language);
        const std::string text = ReadServerText(CataloguePath(language));
        std::optional<engine::Json> catalogue;
        ASSERT_TRUE(Lesson::VerifyLessonsJson(text, catalogue));
        std::vector<int> numbers;
        for (const auto& entry : (*catalogue)["lessons"])
        {
            numbers.push_back(entry["number"].get<int>());
            const std::string url = entry["url"].get<std::string>();
            EXPECT_EQ(url, LessonPath(language, numbers.back()));
            EXPECT_TRUE(engine::FileSystem::IsFile(Server() / url.substr(1))) << url;
            EXPECT_TRUE(engine::FileSystem::IsFile(Server() / (url.substr(1) + ".zip"))) << url;
            const std::string icon = (*catalogue)["icons"]["paths"]["raster"]["128"].get<std::string>() +
                                     entry["icon"]["raster"].get<std::string>();
            EXPECT_TRUE(engine::FileSystem::IsFile(Server() / icon.substr(1))) << icon;
        }
        EXPECT_EQ(numbers, lessonNumbers);
        // A group whose icon opens the panel of its lessons, and a lesson whose media all stream:
        // each of its files is on the server by itself.
        for (const auto& entry : (*catalogue)["lessons"])
        {
            const int number = entry["number"].get<int>();
            if (number == 105)
            {
                EXPECT_EQ(entry["grouped_lessons"], engine::Json::parse("[106, 107]"));
            }
            EXPECT_EQ(entry["download_method"], number == 108 ? "filesStreamAll" : "zips") << number;
        }
        for (const char* file :
             {"lessons/images/raster/108/768/stones.png", "lessons/images/raster/108/320/crown.png"})
            EXPECT_TRUE(engine::FileSystem::IsFile(Server() / file)) << file;
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(*catalogue));
        for (int number : lessonNumbers)
            EXPECT_TRUE(Lesson::GetLessonByNumber(number)) << number;
    }
}

TEST_F(SampleContentTest, EveryTaskTypeIsUsedAndRegistered)
{
    std::set<std::string> used;
    for (const std::string& language : languages)
        for (int number : lessonNumbers)
        {
            const engine::Json document = ReadServerJson(LessonPath(language, number));
            for (const auto& task : document["tasks"])
                used.insert(task["type"].get<std::string>());
        }
    std::set<std::string> withScreens;
    std::set_difference(taskTypes.begin(), taskTypes.end(), typesWithoutScreen.begin(),
                        typesWithoutScreen.end(), std::inserter(withScreens, withScreens.end()));
    EXPECT_EQ(used, withScreens);
    for (const std::string& type : taskTypes)
    {
        SCOPED_TRACE(type);
        EXPECT_TRUE(Task::GetTypeFromString(type));
        EXPECT_TRUE(Task::CreateForType(type));
        const std::string behaviour =
            "Pelluvia.TaskBehaviours.Task" + TextUtils::ToCamelCase(type) + "Behaviour";
        EXPECT_EQ(TaskBehaviour::HasClass(behaviour), !typesWithoutBehaviour.contains(type));
    }
}

TEST_F(SampleContentTest, EveryLessonDocumentReadsWithAllItsTasks)
{
    for (std::size_t i = 0; i < languages.size(); ++i)
    {
        Settings::SetLanguage(shortCodes[i]);
        for (int number : lessonNumbers)
        {
            SCOPED_TRACE(LessonPath(languages[i], number));
            const std::string text = ReadServerText(LessonPath(languages[i], number));
            const auto zipped =
                ArchiveNames(Server() / (LessonPath(languages[i], number).substr(1) + ".zip"));
            EXPECT_EQ(zipped.size(), 1u);
            const auto lesson = std::make_shared<Lesson>();
            lesson->number = number;
            lesson->language = shortCodes[i];
            lesson->jsonPath = LessonPath(languages[i], number);
            lesson->InitAssetsMetaIfNeeded();
            engine::LogCapture capture;
            ASSERT_TRUE(lesson->UpdateFromJson(text, Lesson::TaskParsing::FullTaskParsing));
            ASSERT_TRUE(lesson->tasks);
            const auto document = engine::JsonUtil::Parse(text);
            EXPECT_EQ(lesson->tasks->size(), (*document)["tasks"].size());
            for (const auto& task : *lesson->tasks)
                EXPECT_NE(task->type, "error") << "task " << task->taskId;
            // A verse read with the translation a new child's settings name shows its text.
            for (const auto* verses : {&lesson->keyVerses, &lesson->bibleTexts})
                for (const BibleVerse& verse : *verses)
                    EXPECT_FALSE(verse.text.empty()) << "verse " << verse.id;
            EXPECT_FALSE(lesson->title.empty());
            EXPECT_EQ(lesson->audiosPath, "/lessons/audios/" + std::to_string(number) + "/");
            EXPECT_TRUE(capture.Containing("Error while parsing").empty());
        }
    }
}

// A map keeps the lesson's scene behind it, laid out for the window rather than for the map's
// canvas: on a tall window the scene's own figures stand in the bands above and below the
// canvas, beside the map's. So each map of the sample lessons draws a picture of its own over
// its whole canvas (its edges then run on into those bands). Read from the sources: this is
// how the lessons are written, whatever was built from them last.
TEST_F(SampleContentTest, EveryMapStandsOnABackdropOfItsOwn)
{
    int maps = 0;
    ForEachSourceTask(
        "map",
        [&](const fs::path& file, const engine::Json& task)
        {
            ++maps;
            SCOPED_TRACE(file.filename().string() + " task " + task.value("id", engine::Json()).dump());
            const engine::Json data = task.value("data", engine::Json::object());
            const engine::Json canvas =
                data.value("background_canvas", engine::Json::object()).value("size", engine::Json::object());
            const int width = canvas.value("width", 0);
            const int height = canvas.value("height", 0);
            ASSERT_GT(width, 0);
            ASSERT_GT(height, 0);
            bool covered = false;
            for (const auto& image : data.value("images", engine::Json::array()))
            {
                if (!image.contains("image") || !image["image"].is_string()) continue;
                const engine::Json at = image.value("position", engine::Json::object());
                const engine::Json size = image.value("size", engine::Json::object());
                covered = covered || (at.value("x", 0) <= 0 && at.value("y", 0) <= 0 &&
                                      at.value("x", 0) + size.value("width", 0) >= width &&
                                      at.value("y", 0) + size.value("height", 0) >= height);
            }
            EXPECT_TRUE(covered) << "no picture covers the " << width << " x " << height << " canvas";
        });
    EXPECT_GT(maps, 0) << "the sample lessons hold maps";
}

// The story's framing puts a viewport's edges on the window's edges, so a skeletal figure a
// viewport shows keeps 2 % of that viewport's width (and height) from each of its edges: one
// standing on an edge touches the window there. Read from the sources, as above.
TEST_F(SampleContentTest, EveryStoryFigureStandsInsideTheViewportsThatShowIt)
{
    int figures = 0;
    ForEachSourceTask(
        "animated_story",
        [&](const fs::path& file, const engine::Json& task)
        {
            const engine::Json data = task.value("data", engine::Json::object());
            const engine::Json frames = data.value("frames", engine::Json::array());
            for (const auto& image : data.value("images", engine::Json::array()))
            {
                if (!image.contains("image") || !image["image"].is_object() ||
                    !image["image"].contains("spine"))
                    continue;
                ++figures;
                const engine::Json at = image.value("position", engine::Json::object());
                const engine::Json size = image.value("size", engine::Json::object());
                const float left = at.value("x", 0.0f);
                const float top = at.value("y", 0.0f);
                const float right = left + size.value("width", 0.0f);
                const float bottom = top + size.value("height", 0.0f);
                for (std::size_t f = 0; f < frames.size(); ++f)
                    for (const char* end : {"start", "end"})
                    {
                        SCOPED_TRACE(file.filename().string() + " " + image.value("key", "") + " frame " +
                                     std::to_string(f) + " " + end);
                        const engine::Json viewport = frames[f]
                                                          .value(end, engine::Json::object())
                                                          .value("viewport", engine::Json::object());
                        const engine::Json place = viewport.value("position", engine::Json::object());
                        const engine::Json extent = viewport.value("size", engine::Json::object());
                        const float x = place.value("x", 0.0f);
                        const float y = place.value("y", 0.0f);
                        const float w = extent.value("width", 0.0f);
                        const float h = extent.value("height", 0.0f);
                        if (right <= x || left >= x + w || bottom <= y || top >= y + h) continue;
                        EXPECT_GE(left - x, 0.02f * w);
                        EXPECT_GE(x + w - right, 0.02f * w);
                        EXPECT_GE(top - y, 0.02f * h);
                        EXPECT_GE(y + h - bottom, 0.02f * h);
                    }
            }
        });
    EXPECT_GT(figures, 0) << "the sample stories hold skeletal figures";
}

// Every file name the document quotes is in the archive that the app extracts into the
// folder the document names: pictures in each resolution's image archive, vector pictures in
// all of them, voice-over in the language's audio archive.
TEST_F(SampleContentTest, EveryNamedFileIsInTheArchiveForItsFolder)
{
    const std::regex quotedName(R"re("([\w\-]+\.(png|jpg|svg|ogg))")re", std::regex::icase);
    for (const std::string& language : languages)
        for (int number : lessonNumbers)
        {
            SCOPED_TRACE(LessonPath(language, number));
            const std::string text = ReadServerText(LessonPath(language, number));
            const engine::Json document = ReadServerJson(LessonPath(language, number));
            const auto& images = document["multimedia"]["images"];
            const auto& audio = document["multimedia"]["audio"];
            const std::string audioFolder = audio["path"].get<std::string>();
            const auto audios = ArchiveNames(
                Server() / (audioFolder + audio["zip"]["name_localized"].get<std::string>()).substr(1));
            EXPECT_EQ(
                audio["zip"]["size_localized"].get<std::int64_t>(),
                static_cast<std::int64_t>(fs::file_size(
                    Server() / (audioFolder + audio["zip"]["name_localized"].get<std::string>()).substr(1))));
            for (const std::string& res : resolutions)
            {
                SCOPED_TRACE(res);
                const std::string rasterFolder = images["raster"]["paths"][res].get<std::string>();
                const fs::path archive =
                    Server() / (rasterFolder + images["zip"]["name"].get<std::string>()).substr(1);
                EXPECT_EQ(images["zip"]["sizes"][res].get<std::int64_t>(),
                          static_cast<std::int64_t>(fs::file_size(archive)));
                const auto pictures = ArchiveNames(archive);
                for (auto it = std::sregex_iterator(text.begin(), text.end(), quotedName);
                     it != std::sregex_iterator(); ++it)
                {
                    const std::string name = (*it)[1];
                    const std::string extension = (*it)[2];
                    if (extension == "ogg")
                        EXPECT_TRUE(audios.contains(audioFolder + name)) << name;
                    else if (extension == "svg")
                        EXPECT_TRUE(pictures.contains(images["vector"]["path"].get<std::string>() + name))
                            << name;
                    else
                        EXPECT_TRUE(pictures.contains(rasterFolder + name)) << name;
                }
            }
        }
}

TEST_F(SampleContentTest, TextKeysOfTheContentAreInTheAppTexts)
{
    // The devserver is a non-production server, whose texts need not be full-size.
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Local));
    const std::string texts = ReadServerText("/media/app_files/app_texts.any.tsv");
    EXPECT_TRUE(Localization::VerifyTsvFile(texts, false));
    EXPECT_TRUE(Localization::VerifyTsvFile(ReadServerText("/media/app_files/app_texts.ru-ru.tsv"), true));
    ASSERT_TRUE(Localization::Init("", texts));
    std::set<std::string> keys = {"synthetic_tag_title", "synthetic_tag_subtitle", "language_name"};
    for (const std::string& language : languages)
    {
        const engine::Json catalogue = ReadServerJson(CataloguePath(language));
        for (const auto& section : catalogue["tags"])
            for (const char* key : {"title_key", "subtitle_key"})
                if (section.contains(key)) keys.insert(section[key].get<std::string>());
        for (int number : lessonNumbers)
        {
            const engine::Json document = ReadServerJson(LessonPath(language, number));
            for (const auto& task : document["tasks"])
                if (task.contains("data") && task["data"].contains("encrg_text_key"))
                    keys.insert(task["data"]["encrg_text_key"].get<std::string>());
        }
    }
    for (const std::string& key : keys)
        for (const std::string& language : shortCodes)
            EXPECT_NE(Localization::Translate(key, language), key) << key << " in " << language;
}

// The app loads a language's file on top of the all-languages file, and an array key's rows
// add up over both: in two files each line would show twice.
TEST_F(SampleContentTest, EveryArrayKeyHasItsRowsInOneTextsFileOnly)
{
    for (const fs::path& folder : {Server() / "media" / "app_files", Preloaded()})
    {
        SCOPED_TRACE(folder.string());
        const auto files = ArrayKeyFiles(folder);
        EXPECT_TRUE(files.contains("InfoLessonsText"));
        EXPECT_TRUE(files.contains("AboutLessonsText"));
        for (const auto& [key, names] : files)
            EXPECT_EQ(names.size(), 1u) << key;
    }
}

TEST_F(SampleContentTest, BuiltInTextsGiveEachArrayLineOnce)
{
    driver.world.GetOrAddSystem<engine::Resources>().SetRoot(SourceDir() / "resources");
    const auto languagesText = engine::FileSystem::ReadText(Preloaded() / "languages_data.json");
    ASSERT_TRUE(languagesText);
    ASSERT_TRUE(Localization::UpdateLangugesJson(*languagesText, false));
    // The source table read alone holds each line once.
    const auto source = engine::FileSystem::ReadText(SourceDir() / "sample-content" / "app-texts.tsv");
    ASSERT_TRUE(source);
    AppTextsFormat::Tables tables;
    AppTextsFormat::ArrayTables arrays;
    AppTextsFormat::Tags tags;
    std::string error;
    ASSERT_TRUE(AppTextsFormat::Read(*source, tables, arrays, tags, error)) << error;
    for (const std::string& language : shortCodes)
    {
        SCOPED_TRACE(language);
        Settings::SetLanguage(language);
        ASSERT_TRUE(Localization::Init(language, {}));
        for (const char* key : {"InfoLessonsText", "AboutLessonsText"})
        {
            SCOPED_TRACE(key);
            const std::vector<std::string> lines = Localization::ArrayTranslate(key);
            EXPECT_EQ(lines, arrays[language][key]);
            EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
        }
    }
}

TEST_F(SampleContentTest, PreloadedResourcesHoldTheStartUpDocumentsAndLessons)
{
    const fs::path preloaded = Preloaded();
    const auto catalogueArchive = ArchiveNames(preloaded / "lessons-json.zip");
    for (const std::string& language : languages)
    {
        EXPECT_TRUE(catalogueArchive.contains(CataloguePath(language))) << language;
        for (int number : preloadedLessonNumbers)
        {
            EXPECT_TRUE(catalogueArchive.contains(LessonPath(language, number)));
            EXPECT_TRUE(engine::FileSystem::IsFile(
                preloaded / ("lesson-" + std::to_string(number) + "-audios-" + language + ".zip")));
        }
        EXPECT_TRUE(engine::FileSystem::IsFile(preloaded / ("app_texts." + language + ".tsv")));
    }
    for (const char* name :
         {"additional_data.json", "languages_data.json", "languages_flags.zip", "app_texts.any.tsv"})
        EXPECT_TRUE(engine::FileSystem::IsFile(preloaded / name)) << name;
    // The icon archives are named by icon size and hold the icons of that size.
    for (int size : {256, 512})
    {
        std::set<std::string> icons;
        for (int number : lessonNumbers)
            icons.insert("/lessons/icons/level1/raster/" + std::to_string(size) + "/" +
                         std::to_string(number) + ".png");
        EXPECT_EQ(ArchiveNames(preloaded / ("lesson-icons-level1-" + std::to_string(size) + ".zip")), icons)
            << size;
    }
    for (const char* res : {"320", "768", "1536"})
    {
        for (int number : preloadedLessonNumbers)
            EXPECT_TRUE(engine::FileSystem::IsFile(
                preloaded / ("lesson-" + std::to_string(number) + "-images-" + res + ".zip")));
    }
    const auto languagesText = engine::FileSystem::ReadText(preloaded / "languages_data.json");
    ASSERT_TRUE(languagesText);
    EXPECT_TRUE(Localization::UpdateLangugesJson(*languagesText, false));
    EXPECT_EQ(Localization::ToFullCode("ru"), "ru-ru");
}

} // namespace
} // namespace pelluvia::test
