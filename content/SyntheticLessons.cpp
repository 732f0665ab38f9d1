/*
 * Regroups the tasks of the given lessons by their type and wraps each group in a new in-memory
 * lesson. The first pass reads every lesson's document, filters the lessons and copies their tasks
 * into groups; the second turns each group into a Lesson whose jsonString holds the collected
 * tasks. Group order decides the lesson numbers, so both passes must keep it.
 */
#include "content/SyntheticLessons.h"

#include "app/Dbg.h"
#include "content/LessonDocumentReader.h"
#include "content/tasks/Task.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;

// Collects one task type during the first pass. The second pass moves the tasks out, so a group
// can be used for one lesson only.
struct TypeGroup
{
    std::string type;
    engine::Json tasks = Json::array();
    std::shared_ptr<Lesson> source; // the last lesson that had the type
    std::string icon;               // the first thumbnail of the type
};
} // namespace

std::vector<std::shared_ptr<Lesson>>
SyntheticLessons::Generate(const std::vector<std::shared_ptr<Lesson>>& source)
{
    std::vector<std::shared_ptr<Lesson>> result;
    if (!Settings::ShowSyntheticLessons()) return result;

    std::vector<TypeGroup> groups;
    for (const auto& lesson : source)
    {
        const std::string text = Lesson::GetLocalLessonJson(*lesson);
        if (text.empty()) continue;
        std::string error;
        const std::optional<Json> root = JsonUtil::Parse(text, &error);
        if (!root)
        {
            Dbg::LogWarning("Error while parsing lesson JSON: “" + error + "”.");
            continue;
        }
        // Reads into the caller's own lesson object, and comes before the filter below so that the
        // filter sees the lesson as its document describes it.
        LessonDocumentReader::Read(*lesson, text, *root, Lesson::TaskParsing::NoTaskParsing);
        if (!lesson->IsVisibleAlways() || lesson->isSystem || lesson->isSynthetic) continue;
        const Json* tasks = JsonUtil::GetArray(*root, "tasks");
        if (!tasks) continue;
        // Each task is a copy, because the parsed document is const and the copy gets an extra key
        // before it is moved into its group.
        for (Json task : *tasks)
        {
            const std::string type = JsonUtil::GetString(task, "type");
            if (type.empty()) continue;
            task["original_lesson_id"] = lesson->number;
            // A linear search over a vector keeps the groups in the order their types were first
            // met, which a sorted map would lose.
            auto group =
                std::find_if(groups.begin(), groups.end(), [&type](const auto& g) { return g.type == type; });
            if (group == groups.end())
                group = groups.insert(groups.end(), TypeGroup{type, Json::array(), nullptr, {}});
            // Overwritten by each later lesson with the type. It is set right after a group is
            // created, so the second pass can dereference it without a null check.
            group->source = lesson;
            // The first non-empty raster wins and is joined with the path of its own lesson. With
            // a type in lessons 3 and then 7, the icon can come from 3 while the fields copied
            // below come from 7.
            if (group->icon.empty())
                if (const Json* data = JsonUtil::GetObject(task, "data"))
                    if (const Json* thumbnail = JsonUtil::GetObject(*data, "thumbnail"))
                        if (const std::string raster = JsonUtil::GetString(*thumbnail, "raster");
                            !raster.empty())
                            group->icon = lesson->rasterImagesPath + raster;
            group->tasks.push_back(std::move(task));
        }
    }

    int number = firstNumber;
    for (TypeGroup& group : groups)
    {
        auto lesson = std::make_shared<Lesson>();
        const Lesson& from = *group.source;
        lesson->number = number++;
        lesson->minAppVersion = from.minAppVersion;
        lesson->version = from.version;
        lesson->language = from.language;
        lesson->level = from.level;
        lesson->imagePath = from.imagePath;
        lesson->sharedBgImagePath = from.sharedBgImagePath;
        lesson->bibleTexts = from.bibleTexts;
        lesson->keyVerses = from.keyVerses;
        lesson->iconPath =
            group.icon.empty()
                ? Storage::GetThumbnailResourcePath(Task::ThumbnailAliasFromType(group.type), false, false)
                : group.icon;
        lesson->published = true;
        lesson->updatedLessonId = -1;
        lesson->title = engine::Utf::ToUtf16("All " + group.type + " tasks");
        lesson->iconTitle = lesson->title;
        Json document = Json::object();
        document["tasks"] = std::move(group.tasks);
        lesson->jsonString = JsonUtil::Dump(document);
        lesson->isPart = false;
        lesson->isOptionalTasks = false;
        lesson->isSynthetic = true;
        lesson->InitAssetsMetaIfNeeded();
        result.push_back(std::move(lesson));
    }
    return result;
}

} // namespace pelluvia
