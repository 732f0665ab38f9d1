/*
 * Turns the "tasks" array of a lesson document into property records and, on a full parse, into
 * task models. Read finds which level tags the document uses, picks the level to show, makes one
 * record per entry, and then builds each model from the JSON entry and the record at the same
 * index. An entry whose model cannot be made gets an error task in its place, so entries, records
 * and models keep matching by index. The records must be stored in the lesson before the models
 * are built, because the second pass reads them from there.
 */
#include "content/LessonTaskListReader.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskError.h"
#include "content/tasks/TaskJson.h"
#include "settings/Features.h"
#include "settings/Settings.h"

#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <array>
#include <map>

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;
using SystemLesson = Lesson::SystemLesson;

// Compares whole tags, so "level-1-opt" does not count as "level-1". Entries that are not strings
// are passed over, and a task without a tag array has no tag.
bool HasTag(const Json& task, std::string_view tag)
{
    const Json* tags = JsonUtil::GetArray(task, "tags");
    return tags && std::any_of(tags->begin(), tags->end(),
                               [tag](const Json& t)
                               { return t.is_string() && t.get_ref<const std::string&>() == tag; });
}

// A dotted version of two to four non-negative numbers; missing parts rank as -1.
std::optional<std::array<int, 4>> ReadDottedVersion(std::string_view text)
{
    // Because of the -1 filler, "2.1" becomes {2, 1, -1, -1} and ranks below "2.1.0", which is {2,
    // 1, 0, -1}.
    std::array<int, 4> parts{-1, -1, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true)
    {
        // Reached with all four places taken, that is, when a fifth part follows.
        if (count == parts.size()) return std::nullopt;
        const std::size_t dot = text.find('.', start);
        // For the last part dot is npos; the length is then huge and substr cuts it at the end of
        // the text.
        const auto value = engine::Culture::ParseInt(text.substr(start, dot - start));
        if (!value || *value < 0) return std::nullopt;
        parts[count++] = *value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A lone number such as "5" is not accepted as a version.
    if (count < 2) return std::nullopt;
    return parts;
}

// Any value other than the two known words, a misspelt one included, gives the normal flow.
Task::Flow FlowOf(const Json& task)
{
    const std::string flow = JsonUtil::GetString(task, "flow");
    if (flow == "preroll") return Task::Flow::Preroll;
    if (flow == "postroll") return Task::Flow::Postroll;
    return Task::Flow::Normal;
}

// Music, story and video scene tasks of one system lesson, first task per scene number.
using SceneGroups = std::map<std::pair<SystemLesson, int>, TaskChooseAnswers*>;

void GroupScene(SceneGroups& groups, SystemLesson scene, int sceneNumber, Task* model)
{
    if (scene != SystemLesson::MusicScene && scene != SystemLesson::StoryScene &&
        scene != SystemLesson::VideoScene)
        return;
    auto* answers = dynamic_cast<TaskChooseAnswers*>(model);
    if (!answers) return;
    // try_emplace leaves an existing entry alone, so the first task of a scene stays the group's
    // holder and is handed the dataset of each later one. With tasks A, B and C on one scene
    // number, A receives B's dataset and then C's. The raw pointers stay valid when Read moves the
    // models, since only the owning pointer moves.
    const auto [it, first] = groups.try_emplace({scene, sceneNumber}, answers);
    if (!first) it->second->SetMusicSceneDataset(answers->MusicSceneDataset());
}

// What a task model reads of the lesson that holds its media.
Task::MediaLesson MediaForTasks(const Lesson& media)
{
    // The values are given by position, so their order has to follow the fields of
    // Task::MediaLesson.
    return {media.rasterImagesPath, media.vectorImagesPath, media.audiosPath,         media.number,
            media.isSystem,         media.published,        !media.bibleTexts.empty()};
}
} // namespace

// Only plain "level-k" tags with k below levelCount count here; a level present solely as
// "level-k-opt" does not widen the range. Tags "level-0" and "level-1" with three levels give
// lowest 0 and highest 1. When no entry is tagged, the range keeps its default values.
LessonTaskListReader::LevelRange LessonTaskListReader::FindLevelRange(const Json& tasks, int levelCount)
{
    const auto anyTagged = [&tasks](int k)
    {
        const std::string tag = "level-" + std::to_string(k);
        return std::any_of(tasks.begin(), tasks.end(),
                           [&tag](const Json& task) { return HasTag(task, tag); });
    };
    LevelRange range;
    for (int k = levelCount - 1; k >= 0; --k)
        if (anyTagged(k))
        {
            range.highest = k;
            break;
        }
    for (int k = 0; k < levelCount; ++k)
        if (anyTagged(k))
        {
            range.lowest = k;
            break;
        }
    return range;
}

int LessonTaskListReader::LevelUsed(const LevelRange& range, int childLevel)
{
    // Brings the child's level into the range the document has: with levels 1 to 2, a child at 0
    // gets 1 and a child at 3 gets 2. The outer max decides last, so the result is never below
    // range.lowest.
    return std::max(range.lowest, std::min(range.highest, childLevel));
}

bool LessonTaskListReader::IsInAppVersionWindow(const Json& task, std::string_view appVersion)
{
    // An app version that cannot be read puts no limit on any task.
    const auto app = ReadDottedVersion(appVersion);
    if (!app) return true;
    // Both bounds are inclusive, and a minimum that cannot be read is ignored. Missing parts
    // matter: app "3.2" is below a minimum of "3.2.0".
    if (const Json* min = JsonUtil::Find(task, "min_app_version"); min && min->is_string())
        if (const auto minimum = ReadDottedVersion(min->get_ref<const std::string&>());
            minimum && *app < *minimum)
            return false;
    // An empty maximum means no upper limit, but a text that is not empty and cannot be read as a
    // version closes the window.
    if (const Json* max = JsonUtil::Find(task, "max_app_version");
        max && max->is_string() && !max->get_ref<const std::string&>().empty())
    {
        const auto maximum = ReadDottedVersion(max->get_ref<const std::string&>());
        if (!maximum || *app > *maximum) return false;
    }
    return true;
}

std::string LessonTaskListReader::TaskLevels(const Json* tags, int highest, int levelCount,
                                             int levelCountWithUniversal)
{
    std::string levels;
    // A task without tags belongs to every level, the universal one included: a count of 4 gives
    // "0;1;2;3;".
    if (!tags)
    {
        for (int k = 0; k < levelCountWithUniversal; ++k)
            levels += std::to_string(k) + ";";
        return levels;
    }
    for (const Json& tag : *tags)
    {
        if (!tag.is_string()) continue;
        const std::string& text = tag.get_ref<const std::string&>();
        if (text.empty()) continue;
        // The character after the first dash has to be a digit, so "level-2-opt" gives 2 while
        // "level-dev" is skipped. A tag without a dash is judged by its first character.
        const std::size_t dash = text.find('-');
        const std::size_t at = dash == std::string::npos ? 0 : dash + 1;
        if (at >= text.size() || text[at] < '0' || text[at] > '9') continue;
        // With highest 1 and three levels, "level-1" gives "1;2;". Repeats are not removed, so a
        // task tagged both "level-0" and "level-0-opt" lists 0 twice.
        const int n = text[at] - '0';
        levels += std::to_string(n) + ";";
        // The highest level tagged also stands for the levels above it.
        if (n == highest)
            for (int k = n + 1; k < levelCount; ++k)
                levels += std::to_string(k) + ";";
    }
    return levels;
}

LessonTaskListReader::Scene LessonTaskListReader::FindSystemScene(std::string_view sceneType)
{
    // All the checks below run, with no early exit; if two matched, the later one would stand. A
    // type that matches none returns the default Scene.
    Scene found;
    const auto exact = [&](std::string_view name, SystemLesson scene)
    {
        if (sceneType == name) found = {scene, 0};
    };
    const auto numbered = [&](bool matches, SystemLesson scene)
    {
        if (!matches) return;
        found = {scene, 0};
        // 11 is the length of "story_scene", "music_scene" and "video_scene", so the search passes
        // the underscore inside the name: "story_scene_12" has its next one at position 11 and
        // gives 12. In "music_default" the inner underscore also lies before this point.
        constexpr std::size_t numberStart = 11;
        const std::size_t underscore = sceneType.find('_', numberStart);
        if (underscore == std::string_view::npos || underscore + 1 >= sceneType.size()) return;
        // Without a readable number after the underscore the scene is still found, with number 0.
        if (const auto number = engine::Culture::ParseInt(sceneType.substr(underscore + 1)))
            found.number = *number;
    };
    const auto contains = [&](std::string_view part)
    { return sceneType.find(part) != std::string_view::npos; };
    exact("encourage_scene", SystemLesson::EncourageScene);
    exact("share_scene", SystemLesson::ShareScene);
    exact("rate_scene", SystemLesson::RateScene);
    exact("welcome_scene", SystemLesson::WelcomeScene);
    exact("notify_scene", SystemLesson::NotifyScene);
    exact("paper_scene", SystemLesson::PaperScene);
    numbered(contains("story_scene"), SystemLesson::StoryScene);
    numbered(contains("music_scene") || contains("music_default"), SystemLesson::MusicScene);
    numbered(contains("video_scene"), SystemLesson::VideoScene);
    exact("lab_scene", SystemLesson::LabScene);
    exact("shop_scene", SystemLesson::Shop);
    exact("wizard_scene", SystemLesson::WizardScene);
    exact("user_info", SystemLesson::UserInfo);
    return found;
}

void LessonTaskListReader::Read(Lesson& lesson, const Json& root, Lesson::TaskParsing taskParsing)
{
    // An unsuitable lesson is left as it was: earlier records and models are not cleared.
    if (!lesson.AppVersionSuitable()) return;
    const bool full = taskParsing == Lesson::TaskParsing::FullTaskParsing;
    // Done before the models are built, because MediaForTasks looks at lesson.bibleTexts for each
    // of them.
    if (full) lesson.ReadBibleFromJson(root);
    const Json* tasks = JsonUtil::GetArray(root, "tasks");
    if (!tasks) return;

    const LevelRange range = FindLevelRange(*tasks, Features::difficultyLevels);
    // The range comes from the whole document, so one level applies to all its tasks. It can
    // differ from the child's own level when the document has no tasks for that one.
    const int levelUsed = LevelUsed(range, Settings::LevelOfDifficulty());

    std::vector<Lesson::SomeTaskProperties> records;
    records.reserve(tasks->size());
    for (const Json& task : *tasks)
    {
        records.push_back(ReadProperties(lesson, task, range, levelUsed));
        // Only ever raised here; reading a document without optional tasks does not lower it.
        if (records.back().taskIsOptional) lesson.isOptionalTasks = true;
    }
    lesson.somePropertiesOfTasks = std::move(records);
    // A partial parse ends with the records and leaves lesson.tasks untouched.
    if (!full) return;

    // Sized in advance and filled by index; each slot ends up with a model or an error task.
    std::vector<std::unique_ptr<Task>> models(tasks->size());
    SceneGroups groups;
    for (std::size_t i = 0; i < tasks->size(); ++i)
    {
        const Json& task = (*tasks)[i];
        const Lesson::SomeTaskProperties& properties = lesson.somePropertiesOfTasks[i];
        std::string failure;
        std::unique_ptr<Task> model = CreateModel(lesson, task, properties, failure);
        Scene scene;
        if (const Json* additional = JsonUtil::GetObject(task, "additional_data"))
        {
            // Done whether or not the model was made, so a scene whose task failed is registered
            // too. Task 345 of lesson 12 is registered as "12/345".
            scene = FindSystemScene(JsonUtil::GetString(*additional, "type"));
            if (scene.scene != SystemLesson::None)
                lesson.RegisterSystemScene(scene.scene, std::to_string(lesson.number) + "/" +
                                                            std::to_string(properties.taskId));
        }
        if (!model)
        {
            models[i] = CreateErrorTask(lesson, task, properties, failure, static_cast<int>(i));
            continue;
        }
        // Has to come before the move, which empties model.
        GroupScene(groups, scene.scene, scene.number, model.get());
        models[i] = std::move(model);
    }
    // Replaced in one step at the end, so while models are being built the lesson still holds its
    // previous tasks.
    lesson.tasks = std::move(models);
}

Lesson::SomeTaskProperties LessonTaskListReader::ReadProperties(const Lesson& lesson, const Json& task,
                                                                const LevelRange& range, int levelUsed)
{
    Lesson::SomeTaskProperties record;
    const bool window = IsInAppVersionWindow(task, Settings::APP_VERSION());
    const std::string levelTag = "level-" + std::to_string(levelUsed);
    const std::string optionalTag = levelTag + "-opt";
    const bool universal = Settings::IsUniversalLevel();
    const bool developer = Settings::DeveloperMode();

    // Without tags this stands: the task is shown at every level as long as the app version fits.
    record.isVisible = window;
    const Json* tags = JsonUtil::GetArray(task, "tags");
    if (tags)
    {
        // Once there is a tag array, even an empty one, the task must earn its visibility: by the
        // universal level, by a tag of the level used, or by "level-dev" in developer mode.
        record.isVisible = false;
        if (window)
        {
            if (universal)
                record.isVisible = true;
            else
                record.isVisible = HasTag(task, levelTag) || HasTag(task, optionalTag) ||
                                   (developer && HasTag(task, "level-dev"));
            // With the bonus panel off, a task tagged only "-opt" is still visible but counts as
            // an ordinary one.
            record.taskIsOptional = !universal && Features::showBonusPanel && HasTag(task, optionalTag);
        }
    }
    // Outside the version window taskLevels keeps its default.
    if (window)
        record.taskLevels = TaskLevels(tags, range.highest, Features::difficultyLevels,
                                       Features::difficultyLevelsWithUniversal());

    const Json& data = TaskJson::At(task, "data");
    const Json& additional = TaskJson::At(task, "additional_data");
    record.taskId = JsonUtil::GetInt(task, "id");
    record.points = JsonUtil::GetInt(task, "points");
    if (JsonUtil::Has(task, "group_task_id"))
        record.belongsToGroupId = JsonUtil::GetInt(task, "group_task_id");
    record.isResultHidden = JsonUtil::GetBool(additional, "result_hidden");
    record.flow = static_cast<int>(FlowOf(task));
    record.type = Task::ResolveType(task);
    if (developer)
    {
        record.subtitle = engine::Utf::ToUtf16(JsonUtil::GetString(data, "subtitle"));
        record.title = engine::Utf::ToUtf16(JsonUtil::GetString(data, "title"));
    }
    const bool storyWithoutView =
        record.type == "animated_story" && JsonUtil::GetString(data, "view").empty();
    if (!lesson.mrCourse.empty() && (storyWithoutView || record.type == "slideshow"))
    {
        // Clearing the points here also clears the model's, which CreateModel copies from the
        // record. The isMarendoCam flag is what still gives such a task a thumbnail in the normal
        // flow.
        record.points = 0;
        record.isMarendoCam = true;
    }

    // Tests the child's own level, not levelUsed, so a level raised by the document's range still
    // gets this filter.
    if (Settings::LevelOfDifficulty() <= 0)
    {
        bool cantRead = JsonUtil::GetBool(task, "cant_read");
        // A value in additional_data overrides the task's own, even when it is false.
        if (JsonUtil::Has(additional, "cant_read")) cantRead = JsonUtil::GetBool(additional, "cant_read");
        const bool suitable = Task::CantReadType(record.type) || cantRead;
        const bool childCannotRead = Settings::HasFlag("cant_read");
        // The filter can only hide: a task already invisible by version or level stays so.
        if (record.isVisible)
        {
            record.hiddenByCantRead = !(childCannotRead && suitable);
            record.isVisible = !(childCannotRead && !suitable);
        }
    }
    return record;
}

std::unique_ptr<Task> LessonTaskListReader::CreateModel(Lesson& lesson, const Json& task,
                                                        const Lesson::SomeTaskProperties& properties,
                                                        std::string& failure)
{
    // A null return, here or further down, makes Read put an error task in this place, with
    // failure as its message.
    std::unique_ptr<Task> model = Task::CreateForType(properties.type, &failure);
    if (!model) return nullptr;

    // For a lesson no shared pointer owns, lock gives null, where shared_from_this would throw.
    std::shared_ptr<Lesson> self = lesson.weak_from_this().lock();
    std::shared_ptr<Lesson> mediaLesson = self;
    if (JsonUtil::Has(task, "original_lesson_id"))
    {
        const int original = JsonUtil::GetInt(task, "original_lesson_id");
        mediaLesson = Lesson::GetLessonByNumber(original);
        // Without that lesson the task has no folders for its media (its names would be read
        // from the data folder's top and asked of the server glued to the host) and no lesson
        // to keep its result: it is shown as the error it is rather than half working.
        if (!mediaLesson)
        {
            failure = "original lesson #" + std::to_string(original) + " is not in the catalogue";
            return nullptr;
        }
    }
    // A synthetic lesson gathers other lessons' tasks, each scored in the lesson it came from. A
    // regular lesson that borrows another lesson's media keeps the task as its own: it is looked
    // up, played and scored there, and only its folders are the other lesson's.
    model->lesson = lesson.isSynthetic ? mediaLesson : self;
    // Always the lesson being read, also for a synthetic lesson, where model->lesson is the one
    // the task came from.
    model->syLesson = self;
    if (mediaLesson) model->mediaLesson = MediaForTasks(*mediaLesson);
    // A lesson not held by a shared pointer (never the catalogue's) still lends its folders.
    const Lesson& media = mediaLesson ? *mediaLesson : lesson;

    // A value that is present but not a boolean turns the helper off, while the two flags read
    // below keep their default in that case.
    if (const Json* hand = JsonUtil::Find(task, "show_hand_helper"))
        model->isShowHandHelper = hand->is_boolean() && hand->get<bool>();
    if (JsonUtil::Has(task, "goto_task_id")) model->gotoTaskId = JsonUtil::GetInt(task, "goto_task_id");
    model->belongsToGroupId = properties.belongsToGroupId;
    if (const Json* value = JsonUtil::Find(task, "no_congrats"); value && value->is_boolean())
        model->noCongrats = value->get<bool>();
    if (const Json* value = JsonUtil::Find(task, "not_show_reward"); value && value->is_boolean())
        model->notShowRewardPanel = value->get<bool>();
    model->taskId = properties.taskId;
    model->type = properties.type;
    // Hashes the whole entry, so an edit to any of its fields gives a new hash. System lessons get
    // none.
    if (!lesson.isSystem) model->jsonHash = TextUtils::CreateHashMD5(JsonUtil::Dump(task));
    model->isVisible = properties.isVisible;
    model->isHiddenByCantRead = properties.hiddenByCantRead;
    model->isOptional = properties.taskIsOptional;
    model->taskLvls = properties.taskLevels;

    const Json& data = TaskJson::At(task, "data");
    const std::string view = JsonUtil::GetString(data, "view");
    model->isAnimatedStory = properties.type == "animated_story" && view.empty();
    if (model->isAnimatedStory || properties.type == "video")
    {
        model->hidenBiblePanelIcon = true;
        model->notShowDonePanelIfDone = true;
    }
    if (properties.type == "video") model->forceDisableBiblePanel = true;

    // The type, ids, lessons and media set above are in place for this call. Points, version, flow
    // and background are filled in after it, so the reading code cannot count on them, and points
    // and flow it might set itself are overwritten.
    const bool read = model->ReadAllFromJson(task);
    // Marks the lesson that lends the media, not the borrowing one, and does so even when the
    // reading failed.
    if (model->isLessonPart && mediaLesson) mediaLesson->isPart = true;
    if (!read)
    {
        failure = model->ReadFailure();
        return nullptr;
    }

    // Taken from the record rather than the JSON, so points cleared in ReadProperties stay
    // cleared.
    model->points = properties.points;
    model->additionalPoints = JsonUtil::GetInt(task, "additional_points");
    model->AutoForwardWhenDone = TaskJson::At(task, "flow_immediate") == true;
    model->shareBackground = TaskJson::At(task, "share_background") == true;
    if (JsonUtil::Has(task, "version"))
        model->version.emplace(JsonUtil::GetString(task, "version"),
                               " taskId = " + std::to_string(model->taskId));
    model->flow = static_cast<Task::Flow>(properties.flow);
    // A task worth nothing gets a thumbnail only in the normal flow and only with isMarendoCam
    // set; with 1 point or more the flow does not matter.
    model->isHasThumbnail =
        properties.points >= 1 || (model->flow == Task::Flow::Normal && properties.isMarendoCam);

    if (JsonUtil::Has(task, "data"))
    {
        // Every task with data gets a background object, even when no picture is named; its path
        // is then left at the default.
        auto background = std::make_unique<BackgroundImage>(model.get());
        if (const Json* image = JsonUtil::GetObject(data, "background_image"))
        {
            const std::string name =
                JsonUtil::GetString(TaskJson::At(*image, {"background", "image"}), "raster");
            if (!name.empty())
            {
                background->bgPath = media.rasterImagesPath + name;
                // Each sharing task overwrites the path, so the last one in the document decides
                // it for the lesson.
                if (model->shareBackground) lesson.sharedBgImagePath = background->bgPath;
            }
            // An empty or missing anchor or fit leaves the default of BackgroundImage.
            if (const std::string anchor = JsonUtil::GetString(*image, "anchor"); !anchor.empty())
                background->anchor = anchor;
            if (const std::string fit = JsonUtil::GetString(*image, "fit"); !fit.empty())
                background->fit = fit;
        }
        const std::string picture = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
        // Comes after background_image and so takes precedence over it for positioned buttons. A
        // path already shared with the lesson is not changed by this.
        if (properties.type == "choose_answers" && view == "positioned_buttons" && !picture.empty())
            background->bgPath = media.rasterImagesPath + picture;
        model->backgroundImage = std::move(background);
    }
    return model;
}

std::unique_ptr<Task> LessonTaskListReader::CreateErrorTask(Lesson& lesson, const Json& task,
                                                            const Lesson::SomeTaskProperties& properties,
                                                            std::string_view message, int entryIndex)
{
    const std::string camelType = TextUtils::ToCamelCase(properties.type);
    const std::string trace = "  at Lesson.UpdateTasksFromJson(), entry " + std::to_string(entryIndex) +
                              " of \"tasks\" in lesson #" + std::to_string(lesson.number);
    // A refused task may be megabytes long: the log keeps its start.
    constexpr std::size_t shownJson = 4096;
    std::string json = JsonUtil::Dump(task);
    if (json.size() > shownJson)
    {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to where
        // that character starts. If a three-byte character begins at 4095, the cut moves from 4096
        // to 4095 and drops it whole.
        std::size_t cut = shownJson;
        while (cut > 0 && (static_cast<unsigned char>(json[cut]) & 0xC0) == 0x80)
            --cut;
        json = json.substr(0, cut) + "…";
    }
    Dbg::LogWarning("Exception while parsing task JSON: “" + std::string(message) + "”.\nJSON:\n" + json +
                    "\n\nStack trace:\n" + trace);
    auto error = std::make_unique<TaskError>();
    // Null for a lesson no shared pointer owns; the error task is then made without a lesson or
    // media.
    const std::shared_ptr<Lesson> self = lesson.weak_from_this().lock();
    error->lesson = self;
    error->syLesson = self;
    if (self) error->mediaLesson = MediaForTasks(*self);
    // The refused type survives only in the title below and in the lesson's record.
    error->type = "error";
    error->taskId = JsonUtil::GetInt(task, "id");
    // It stands in the refused task's place: shown where that task would have been shown.
    error->isVisible = properties.isVisible;
    // Copied from the record, so level, group and reading filters treat the error like the task it
    // replaces.
    error->isHiddenByCantRead = properties.hiddenByCantRead;
    error->isOptional = properties.taskIsOptional;
    error->taskLvls = properties.taskLevels;
    error->belongsToGroupId = properties.belongsToGroupId;
    error->flow = static_cast<Task::Flow>(properties.flow);
    error->title =
        engine::Utf::ToUtf16("Lesson.UpdateFromJson(): Task “" + camelType + "” cannot be displayed");
    error->description = engine::Utf::ToUtf16("Unknown error while creating this task: “" +
                                              std::string(message) + "”. Stack trace:\n\n" + trace);
    return error;
}

} // namespace pelluvia
