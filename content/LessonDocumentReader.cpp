/*
 * Turns a lesson's JSON text into the fields of a Lesson. Both Read overloads first ask
 * IsHeldAgain whether there is anything to do and then meet in Accept, which does the writing; the
 * overload that parses makes its refusals before that point, so a refused text never leaves a
 * half-filled header. The accepted text is kept in jsonString, which is also what the next text is
 * compared with. Within the header the order matters: the media folders are read first, because
 * the archive metadata and the picture and voiceover paths are built from them.
 */
#include "content/LessonDocumentReader.h"

#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

#include "engine/io/DocumentLimit.h"
#include "engine/text/Utf.h"

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;
using AssetType = Lesson::AssetType;

// A missing key or any other value leaves the style the lesson already has.
void ReadStyle(const Json& root, std::string_view key, Lesson::InfoStyle& style)
{
    const std::string value = JsonUtil::GetString(root, key);
    if (value == "dark") style = Lesson::InfoStyle::Dark;
    if (value == "light") style = Lesson::InfoStyle::Light;
}
// The lesson number or a task id that is given as a number beyond the int range, described;
// "" when none is. Such a number would otherwise be read as 0 and pass for another lesson's.
std::string NumberBeyondInt(const Json& root)
{
    // Only JSON numbers are judged here, so a missing value or a string passes. For example,
    // 3000000000 is above the int maximum of 2147483647 and is caught.
    const auto beyond = [](const Json* value)
    { return value && value->is_number() && !JsonUtil::ReadInt(*value); };
    if (const Json* number = JsonUtil::Find(root, "number"); beyond(number))
        return "the lesson number " + JsonUtil::Dump(*number);
    // Stops at the first id that does not fit; one is enough to refuse the document.
    if (const Json* tasks = JsonUtil::GetArray(root, "tasks"))
        for (const Json& task : *tasks)
            if (const Json* id = JsonUtil::Find(task, "id"); beyond(id))
                return "the task id " + JsonUtil::Dump(*id);
    return {};
}
} // namespace

bool LessonDocumentReader::Read(Lesson& lesson, std::string_view lessonJson, Lesson::TaskParsing taskParsing)
{
    if (IsHeldAgain(lesson, lessonJson, taskParsing)) return true;
    // Runs ahead of the parser, so a text over the limit is never parsed.
    if (!engine::DocumentLimit::Allows(lessonJson, lesson.jsonPath)) return false;
    std::string error;
    const std::optional<Json> root = JsonUtil::Parse(lessonJson, &error);
    if (!root)
    {
        Dbg::LogWarning("Error while parsing lesson JSON: “" + error + "”.");
        return false;
    }
    // Has to come before Accept, which starts overwriting the lesson at once.
    if (const std::string bad = NumberBeyondInt(*root); !bad.empty())
    {
        Dbg::LogWarning("Refused the lesson document " + lesson.jsonPath + ": " + bad +
                        " does not fit an int.");
        return false;
    }
    Accept(lesson, lessonJson, *root, taskParsing);
    return true;
}

void LessonDocumentReader::Read(Lesson& lesson, std::string_view lessonJson, const Json& root,
                                Lesson::TaskParsing taskParsing)
{
    if (!IsHeldAgain(lesson, lessonJson, taskParsing)) Accept(lesson, lessonJson, root, taskParsing);
}

bool LessonDocumentReader::IsHeldAgain(Lesson& lesson, std::string_view lessonJson,
                                       Lesson::TaskParsing taskParsing)
{
    // An empty held text counts as new even against an empty input. The flag is cleared before
    // parsing, so a text that Read then refuses clears it too.
    if (lesson.jsonString.empty() || lesson.jsonString != lessonJson)
    {
        lesson.AreAllFilesPresentReturnedTrue = false;
        return false;
    }
    // The same text with task parsing wanted is still read, but the flag stays, since the files
    // the text names have not changed.
    return taskParsing == Lesson::TaskParsing::NoTaskParsing;
}

void LessonDocumentReader::Accept(Lesson& lesson, std::string_view lessonJson, const Json& root,
                                  Lesson::TaskParsing taskParsing)
{
    // Reached only when tasks are wanted, as IsHeldAgain has already stopped the other case. An
    // unchanged synthetic lesson refreshes just its tasks and keeps its header and metadata; other
    // lessons go through the full read again.
    if (lesson.isSynthetic && !lesson.jsonString.empty() && lesson.jsonString == lessonJson)
    {
        lesson.UpdateTasksFromJson(root, taskParsing);
        return;
    }

    // The metadata table must exist before it is indexed below.
    lesson.InitAssetsMetaIfNeeded();
    // The new string is built before the old one is released, so lessonJson may be a view of
    // lesson.jsonString itself.
    lesson.jsonString = std::string(lessonJson);
    const std::uint64_t ts = JsonUtil::GetUInt64(root, "ts");
    lesson.assetsMeta[static_cast<int>(AssetType::jsonFile)].cachedTs = ts;
    lesson.StoreCachedTimestamp(AssetType::jsonFile, ts);
    ReadHeader(lesson, root);

    lesson.taskTypes.clear();
    if (const Json* tasks = JsonUtil::GetArray(root, "tasks"))
        for (const Json& task : *tasks)
        {
            lesson.taskTypes.push_back(JsonUtil::GetString(task, "type"));
            // A task with an override adds two entries, so taskTypes does not line up with task
            // positions: three tasks, one of them overridden, give four entries.
            const std::string override =
                JsonUtil::GetString(TaskJson::At(task, "additional_data"), "task_type");
            if (!override.empty()) lesson.taskTypes.push_back(override);
        }

    if (taskParsing != Lesson::TaskParsing::NoTaskParsing) lesson.UpdateTasksFromJson(root, taskParsing);
}

void LessonDocumentReader::ReadHeader(Lesson& lesson, const Json& root)
{
    const std::string ext = CommonUtils::GetAudioFormatExtension();
    std::string title = JsonUtil::GetString(root, "title");
    // Some titles may hold the word null as text; it is treated as no title.
    if (title == "null") title.clear();
    lesson.title = engine::Utf::ToUtf16(title);

    const std::string resolution = Settings::BestResolution();
    // The list is replaced as a whole, and only when the array is present; an empty array empties
    // it.
    if (const Json* y7 = JsonUtil::GetArray(root, "y7"))
    {
        std::vector<std::string> names;
        for (const Json& name : *y7)
            names.push_back(JsonUtil::AsString(name));
        lesson.imageY7List = std::move(names);
    }
    const Json& images = TaskJson::At(root, {"multimedia", "images"});
    lesson.rasterImagesPath = JsonUtil::GetString(TaskJson::At(images, {"raster", "paths"}), resolution);
    // Without a path for this resolution, lesson 12 falls back to /lessons/images/raster/12/320/.
    // The closing slash is needed because file names are appended directly.
    if (lesson.rasterImagesPath.empty())
    {
        Dbg::LogWarning("Unable to get raster images path: lesson #" + std::to_string(lesson.number));
        lesson.rasterImagesPath = "/lessons/images/raster/" + std::to_string(lesson.number) + "/320/";
    }
    // Unlike the raster folder, this one has no fallback: a missing path is logged and stays
    // empty.
    lesson.vectorImagesPath = JsonUtil::GetString(TaskJson::At(images, "vector"), "path");
    if (lesson.vectorImagesPath.empty())
        Dbg::LogWarning("Unable to get vector images path: lesson #" + std::to_string(lesson.number));
    lesson.audiosPath = JsonUtil::GetString(TaskJson::At(root, {"multimedia", "audio"}), "path");
    lesson.backgroundMusicName = JsonUtil::GetString(TaskJson::At(root, "bg_audio"), ext);

    if (JsonUtil::GetBool(TaskJson::At(root, "additional_data"), "default_music"))
        lesson.RegisterSystemScene(Lesson::SystemLesson::DefaultMusic, std::to_string(lesson.number) + "/");

    // Placed after the folder paths, which it hands on to the archive metadata.
    ReadAssetsMeta(lesson, root, resolution);

    // With no picture named, imagePath keeps its earlier value.
    if (const std::string picture = JsonUtil::GetString(TaskJson::At(root, "image"), "raster");
        !picture.empty())
        lesson.imagePath = lesson.rasterImagesPath + picture;
    if (const Json& voiceover = TaskJson::At(root, "voiceover"); JsonUtil::Has(voiceover, ext))
        lesson.voiceoverAudioPath = lesson.audiosPath + JsonUtil::GetString(voiceover, ext);
    ReadStyle(root, "text_style", lesson.textStyle);
    // The colours and the subtitle are assigned on every read, whereas the styles change only on a
    // known value.
    lesson.titleColorHex = JsonUtil::GetString(root, "title_color");
    lesson.subtitle = engine::Utf::ToUtf16(JsonUtil::GetString(root, "subtitle"));
    lesson.subtitleColorHex = JsonUtil::GetString(root, "subtitle_color");
    lesson.overlayStartColorHex = JsonUtil::GetString(root, "overlay_start");
    lesson.overlayEndtColorHex = JsonUtil::GetString(root, "overlay_end");
    ReadStyle(root, "star_style", lesson.starStyle);
}

void LessonDocumentReader::ReadAssetsMeta(Lesson& lesson, const Json& root, const std::string& resolution)
{
    const Json& imagesZip = TaskJson::At(root, {"multimedia", "images", "zip"});
    // The plain and the localized archive are read from the same zip node; the asset type tells
    // the call which one is meant.
    lesson.UpdateAssetMetaFromJson(imagesZip, AssetType::imagesZip, resolution, lesson.rasterImagesPath);
    lesson.UpdateAssetMetaFromJson(imagesZip, AssetType::imagesLocalizedZip, resolution,
                                   lesson.rasterImagesPath);
    const Json& audioZip = TaskJson::At(root, {"multimedia", "audio", "zip"});
    lesson.UpdateAssetMetaFromJson(audioZip, AssetType::audiosLocalizedZip, "", lesson.audiosPath);
    lesson.UpdateAssetMetaFromJson(audioZip, AssetType::audiosZip, "", lesson.audiosPath);

    // This archive is described by flat keys at the root instead of a zip node, so its entry is
    // filled by hand. It shares the audio folder, and without a name the entry stays as it was.
    if (const std::string spineZip = JsonUtil::GetString(root, "spine_audio_zip"); !spineZip.empty())
    {
        Lesson::AssetsMeta& meta = lesson.assetsMeta[static_cast<int>(AssetType::spineAudiosZip)];
        meta.name = spineZip;
        meta.size = JsonUtil::GetInt(root, "spine_audio_zip_size");
        meta.path = lesson.audiosPath;
        meta.remoteTs = JsonUtil::GetUInt64(root, "spine_audio_zip_ts");
    }

    if (const Json* content = JsonUtil::GetObject(audioZip, "content"))
    {
        // Cleared first, so names that the new content no longer lists do not linger.
        lesson.musicSceneAudiosTs.clear();
        // Each value is an array whose second element is the timestamp; an array with fewer than
        // two elements gives 0, and a value that is not an array is skipped.
        for (const auto& [name, value] : content->items())
            if (!name.empty() && value.is_array())
                lesson.musicSceneAudiosTs[name] = value.size() > 1 ? JsonUtil::AsUInt64(value[1]) : 0;
    }
}

} // namespace pelluvia
