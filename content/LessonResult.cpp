/*
 * Reads a player's lesson results from JSON files, computes stars, diamonds and progress from the
 * task results, and writes them back. Two static stores are shared: `results`, filled by
 * ReadAllFromLocal and keyed by lesson number, and `currentLessonResult`, which the task, rating
 * and feedback calls work on. Adding or deleting a task result passes through
 * CreteNewTaskResultsList and Recompute in memory and reaches the disk with a later SaveToLocal.
 * SaveToLocal has ToJson refresh the scores before writing and raises `saved` afterwards. The
 * progress getters use neither store but ask for a record through currentLevelScoreAsked.
 */
#include "content/LessonResult.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResultReport.h"
#include "content/TaskResultFactory.h"
#include "content/TaskScreen.h"
#include "content/tasks/Task.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/io/FileSystem.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Culture.h"
#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;

// The catalogue's lesson of that number or, when the catalogue does not hold it, the lesson
// being played with that number, so that its results are still saved.
std::shared_ptr<Lesson> LessonFor(int number)
{
    // The catalogue wins when it holds the number; the played lesson is only the fallback, and
    // null means that neither has it.
    if (auto lesson = Lesson::GetLessonByNumber(number)) return lesson;
    const std::shared_ptr<Lesson>& played = LessonInPlay::Get();
    return played && played->number == number ? played : nullptr;
}

// Decides whether a task takes part in the lesson totals. A task that is not visible still counts
// when it is marked hiddenByCantRead and the lesson shows such tasks.
bool IsCounted(const Lesson::SomeTaskProperties& task, bool showCantReadHidden)
{
    if (task.taskIsOptional || task.isResultHidden) return false;
    if (!task.isVisible && !(task.hiddenByCantRead && showCantReadHidden)) return false;
    if (task.points <= 0) return false;
    // A group counts once, through the task whose id is the group id: with group 40, task 40
    // counts while tasks 41 and 42 of that group do not. -1 means no group.
    return task.belongsToGroupId == -1 || task.belongsToGroupId == task.taskId;
}

// Slots are matched by looking for the slot number as text in the level string. With slotCount 5
// and levels "13", the task belongs to slots 1, 3 and 5, and also to slot 4 when
// ShowUniversalLevel is on. An empty string belongs to no slot.
bool BelongsToSlot(const std::string& levels, int slot, int slotCount)
{
    if (levels.find(std::to_string(slot)) != std::string::npos) return true;
    if (levels.empty()) return false;
    return slot == slotCount || (slot == slotCount - 1 && Settings::ShowUniversalLevel());
}

// A missing key leaves the field untouched, unlike a plain GetInt assignment, which would
// overwrite it.
void ReadInt(const Json& doc, std::string_view key, std::int32_t& field)
{
    if (JsonUtil::Has(doc, key)) field = JsonUtil::GetInt(doc, key);
}

// The answer comes from a handler of the event, which fills in the record. With no handler the
// caller gets a default record.
ScoreAndIsDone CurrentLevelScore(int lessonNumber)
{
    ScoreAndIsDone record;
    LessonResult::currentLevelScoreAsked.Raise(lessonNumber, record);
    return record;
}

// Adds the lessons listed under the feature key, skipping those already present by pointer, so
// that a lesson found both ways does not weigh twice in the average progress.
std::vector<std::shared_ptr<Lesson>> WithListedLessons(std::vector<std::shared_ptr<Lesson>> lessons,
                                                       std::string_view featureKey)
{
    for (auto& extra : Lesson::LessonsByNumbers(featureKey))
        if (std::find(lessons.begin(), lessons.end(), extra) == lessons.end())
            lessons.push_back(std::move(extra));
    return lessons;
}
} // namespace

// Starts an empty result without touching the disk. The lesson may be null when the number is
// unknown, and SaveToLocal then refuses to write.
LessonResult::LessonResult(int lessonNo_) : lessonNo(lessonNo_), lesson(LessonFor(lessonNo_))
{
}

// The lesson pointer is not looked up here but in UpdateFromJson, from the number in the document.
LessonResult::LessonResult(std::string_view json, int lessonNumber, int systemLevel, bool isMigrationLvl4)
    : lessonNo(lessonNumber)
{
    UpdateFromJson(json, systemLevel, isMigrationLvl4);
}

// ==== file ====

void LessonResult::UpdateFromJson(std::string_view json, int systemLevel, bool isMigrationLvl4)
{
    // Text that cannot be parsed leaves the object as constructed. For a new object that means no
    // lesson, so a later SaveToLocal skips it and the file on disk is not overwritten with an
    // empty result.
    std::string error;
    const std::optional<Json> doc = JsonUtil::Parse(json, &error);
    if (!doc)
    {
        Dbg::LogWarning("Unable to parse results JSON for lesson #" + std::to_string(lessonNo) + "  " +
                        error);
        Dbg::Log("Incorrect JSON = " + std::string(json));
        return;
    }
    // The number inside the document takes precedence over the one passed to the constructor,
    // which came from the file name.
    if (const Json* number = JsonUtil::Find(*doc, "number"); number && number->is_number())
    {
        lessonNo = JsonUtil::AsInt(*number);
        lesson = LessonFor(lessonNo);
    }
    // Without a lesson none of the remaining fields are read.
    if (!lesson) return;

    if (JsonUtil::Has(*doc, "is_done")) isDone = JsonUtil::GetBool(*doc, "is_done");
    // Progress is held as a percentage and stored as an integer scaled by floatPrecision; ToJson
    // does the opposite multiplication, so both must use the same factor.
    if (JsonUtil::Has(*doc, "progress"))
        progress =
            static_cast<float>(JsonUtil::GetInt(*doc, "progress")) / static_cast<float>(floatPrecision);
    score = JsonUtil::GetInt(*doc, "score");
    additionalScore = JsonUtil::GetInt(*doc, "additional_score");
    additionalScoreOnStart = JsonUtil::GetInt(*doc, "additional_score_on_start");
    additionalScoreOnReplay = JsonUtil::GetInt(*doc, "additional_score_on_replay");
    teacherScore = JsonUtil::GetInt(*doc, "teacher_score");
    if (JsonUtil::Has(*doc, "published")) published = JsonUtil::GetBool(*doc, "published");
    ReadInt(*doc, "level", level);
    ReadInt(*doc, "rating_asked", ratingAskedCount);

    // Best values must be read before the task results, because ReadTaskResults looks them up with
    // GetTaskBestResult. The lists are cleared first so that a second call does not append
    // duplicates.
    bestResults.clear();
    if (const Json* best = JsonUtil::GetArray(*doc, "best_results"))
        for (const Json& entry : *best)
            bestResults.push_back({JsonUtil::GetInt(entry, "task_id"), JsonUtil::GetInt(entry, "value")});
    lessonRating.clear();
    if (const Json* ratings = JsonUtil::GetArray(*doc, "ratings"))
        for (const Json& entry : *ratings)
            lessonRating.push_back({static_cast<Ratings>(JsonUtil::GetInt(entry, "key")),
                                    JsonUtil::GetFloat(entry, "value") / static_cast<float>(floatPrecision)});
    if (const Json* text = JsonUtil::Find(*doc, "feedback"); text && text->is_string())
        feedback = engine::Utf::ToUtf16(text->get_ref<const std::string&>());

    taskResults.clear();
    if (const Json* array = JsonUtil::GetArray(*doc, "task_results")) ReadTaskResults(*array);

    // Scores saved at another difficulty level are computed again for this one, as are those with
    // a progress of -1 or lower. A level of -1 means none was stored, and isMigrationLvl4 keeps
    // the stored values as they are. Callers look at isMigrated to decide whether to save the new
    // values.
    if (level != -1 && (level != systemLevel || progress <= -1.0f) && !isMigrationLvl4)
    {
        isMigrated = true;
        UpdateScoreAndIsDone(true, false);
    }
}

// Appends the readable results in file order. An entry that has no class or cannot be read is
// logged and skipped, so one bad task does not lose the others.
void LessonResult::ReadTaskResults(const Json& array)
{
    for (std::size_t j = 0; j < array.size(); ++j)
    {
        const Json& element = array[j];
        const auto start = std::chrono::steady_clock::now();
        const std::string type = JsonUtil::GetString(element, "type");
        // Entries without a usable type are dropped silently, as there is no class to create for
        // them.
        if (type.empty() || type == "error") continue;
        std::unique_ptr<TaskResult> result = TaskResultFactory::Create(type);
        if (!result || !result->UpdateFromJsonValue(element))
        {
            const std::string reason = result ? "the object cannot be read" : "no result class for the type";
            Dbg::LogWarning("Unable to update task <" + TextUtils::ToCamelCase(type) +
                            "> result from JSON: “" + reason +
                            "”. Stack trace:\n  at LessonResult.UpdateFromJson(), task result " +
                            std::to_string(j) + " of lesson #" + std::to_string(lessonNo));
            continue;
        }
        // The best value lives in a separate list of the lesson, so it is copied into the task
        // result after loading.
        if (result->taskId > 0) result->currentBestResult = GetTaskBestResult(result->taskId);
        taskResults.push_back(std::move(result));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0.12)
            Dbg::LogWarning("Lesson " + std::to_string(lessonNo) + " task #" + std::to_string(j) + "(" +
                            type + ") took " + engine::Culture::FormatFixed(seconds, 3) +
                            "s to load results!");
    }
}

// Not a pure conversion: it refreshes score, isDone, progress and level, and raises
// levelScoresComputed when the lesson's tasks are known. Otherwise the values held so far are
// written.
std::string LessonResult::ToJson()
{
    Json doc = Json::object();
    doc["number"] = lessonNo;
    UpdateScoreAndIsDone(false, true);
    doc["score"] = score;
    doc["is_done"] = isDone;
    doc["progress"] = static_cast<std::int32_t>(progress * static_cast<float>(floatPrecision));
    doc["additional_score"] = additionalScore;
    doc["additional_score_on_start"] = additionalScoreOnStart;
    doc["additional_score_on_replay"] = additionalScoreOnReplay;
    doc["teacher_score"] = teacherScore;
    doc["published"] = published;
    // Optional values are written only when they carry something: a level of -1, a zero count, an
    // empty list and empty feedback get no key.
    if (level >= 0) doc["level"] = level;
    if (ratingAskedCount > 0) doc["rating_asked"] = ratingAskedCount;
    if (!taskResults.empty())
    {
        Json array = Json::array();
        for (const auto& result : taskResults)
        {
            // The result gets its lesson before it is converted. One that yields no value is left
            // out of the array.
            result->lesson = lesson;
            if (auto element = result->ToJsonValue()) array.push_back(std::move(*element));
        }
        doc["task_results"] = std::move(array);
    }
    Json best = Json::array();
    for (const BestResult& entry : bestResults)
        if (entry.taskId > 0 && entry.value != 0)
            best.push_back({{"task_id", entry.taskId}, {"value", entry.value}});
    if (!best.empty()) doc["best_results"] = std::move(best);
    Json ratings = Json::array();
    // A rating of 0 is not stored, so after loading it cannot be told from one never given.
    for (const LessonRating& entry : lessonRating)
        if (entry.value > 0.0f)
            ratings.push_back(
                {{"key", static_cast<int>(entry.key)},
                 {"value", static_cast<std::int32_t>(entry.value * static_cast<float>(floatPrecision))}});
    if (!ratings.empty()) doc["ratings"] = std::move(ratings);
    if (!feedback.empty()) doc["feedback"] = engine::Utf::ToUtf8(feedback);
    return JsonUtil::Dump(doc);
}

// Handlers of `saved` run after the write call and receive this object by reference. A result
// without a lesson is neither written nor announced.
void LessonResult::SaveToLocal()
{
    if (!lesson)
    {
        Dbg::LogWarning("LessonResult: lesson #" + std::to_string(lessonNo) +
                        " is unknown, its result is not saved.");
        return;
    }
    const std::string path = GetLessonFilePath(lessonNo);
    Storage::WriteString(path, ToJson());
    Dbg::LogDebug("Storage.WriteString path = " + path);
    saved.Raise(*this);
}

std::string LessonResult::GetStoragePath()
{
    return GetStoragePathByLanguage(Settings::Language());
}

std::string LessonResult::GetStoragePathByLanguage(std::string_view languge)
{
    return Storage::GetResultsFolder(languge);
}

// The folder depends on the current language, so the same lesson number has a separate file per
// language. LessonNumberOfFile must accept the name built here.
std::string LessonResult::GetLessonFilePath(int lessonNumber)
{
    return GetStoragePath() + "/lesson-" + std::to_string(lessonNumber) + ".json";
}

// Replaces currentLessonResult, which invalidates pointers into the previous one. Returns false
// and leaves the current result alone when there is no file; true means only that a file existed,
// even if its text could not be parsed.
bool LessonResult::ReadFromLocalByLesson(int lessonNum)
{
    const std::string path = GetLessonFilePath(lessonNum);
    if (!Storage::FileExists(path)) return false;
    const std::string text = Storage::ReadString(path).value_or(std::string());
    currentLessonResult =
        std::make_unique<LessonResult>(text, lessonNum, Settings::LevelOfDifficulty(), false);
    // Writes the recomputed scores back, so the next load at the same level finds a matching level
    // and need not compute them again.
    if (currentLessonResult->isMigrated) currentLessonResult->SaveToLocal();
    return true;
}

// Returns a separate object and leaves both static stores alone. Passing true as the last argument
// turns off the recomputation, so the scores are those in the file, whatever level they were saved
// at.
std::unique_ptr<LessonResult> LessonResult::GetResultFromLocalByLesson(int lessonNum)
{
    const std::string path = GetLessonFilePath(lessonNum);
    if (!Storage::FileExists(path)) return nullptr;
    return std::make_unique<LessonResult>(Storage::ReadString(path).value_or(std::string()), lessonNum, -1,
                                          true);
}

// Takes a path or a bare file name: "results/lesson-12.json" gives 12. The number is returned
// without checking that such a lesson exists.
std::optional<int> LessonResult::LessonNumberOfFile(std::string_view path)
{
    // The whole file name, with a real dot: a copy such as "lesson-7.json.bak" or a foreign
    // "mylesson-7.json" must not be read (and written back) as the result of lesson 7.
    static const engine::Regex pattern(std::string_view(R"((?:^|/)lesson-([0-9]+)\.json$)"));
    const engine::RegexMatch match = pattern.Match(engine::Utf::ToUtf16(path));
    if (!match.Success()) return std::nullopt;
    return engine::Culture::ParseInt(match.GetGroup(1).value);
}

// The map is emptied before anything else, so every early return leaves no results loaded. Files
// whose name does not fit the lesson pattern are ignored.
bool LessonResult::ReadAllFromLocal()
{
    results.clear();
    if (Settings::LoadAllFromWeb()) return false;
    const std::string folder = GetStoragePath();
    if (!Storage::DirectoryExists(folder)) return false;
    const auto files = Storage::GetFileList(folder);
    if (!files) return false;
    bool anyMigrated = false;
    for (const std::string& path : *files)
    {
        const std::optional<int> number = LessonNumberOfFile(path);
        // Names such as "lesson-012.json" and "lesson-12.json" both give 12: the first listed wins.
        if (!number || results.count(*number) > 0) continue;
        auto result = std::make_unique<LessonResult>(Storage::ReadString(path).value_or(std::string()),
                                                     *number, Settings::LevelOfDifficulty(), false);
        anyMigrated = anyMigrated || result->isMigrated;
        results[*number] = std::move(result);
    }
    // One migrated result is enough to write all of them. Those without a lesson are skipped by
    // SaveToLocal.
    if (anyMigrated) SaveAllToLocal();
    return !results.empty();
}

void LessonResult::SaveAllToLocal()
{
    for (auto& [number, result] : results)
        result->SaveToLocal();
}

// Deletes every file listed in the current language's folder, not just the lesson files.
// currentLessonResult is kept, so saving it afterwards creates its file again.
void LessonResult::RemoveAllFromLocal()
{
    results.clear();
    const std::string folder = GetStoragePath();
    if (!Storage::DirectoryExists(folder)) return;
    if (const auto files = Storage::GetFileList(folder))
        for (const std::string& path : *files)
            if (Storage::FileExists(path)) Storage::DeleteFile(path);
}

// Empties memory only; the files stay.
void LessonResult::Clear()
{
    results.clear();
}

// The pointer belongs to `results` and dangles after Clear, ReadAllFromLocal or
// RemoveAllFromLocal. Null means nothing is loaded for that number.
LessonResult* LessonResult::GetLessonResult(int lessonNo_)
{
    const auto it = results.find(lessonNo_);
    return it == results.end() ? nullptr : it->second.get();
}

bool LessonResult::IsAtLeastOneResultFileExists(std::string_view languge)
{
    const std::string folder = GetStoragePathByLanguage(languge);
    if (!Storage::DirectoryExists(folder)) return false;
    const auto files = Storage::GetFileList(folder);
    // An interrupted save leaves its temporary, which holds no result.
    return files && std::any_of(files->begin(), files->end(),
                                [](const std::string& name)
                                { return !engine::FileSystem::IsLeftoverTemporary(name); });
}

// ==== score ====

bool LessonResult::UpdateScoreAndIsDone(bool loadLesson, bool createLevelsScoresStr)
{
    // The tasks' properties are needed for any total. Only with loadLesson may they be fetched
    // from local storage; if they stay unavailable, the old score fields are left untouched and
    // false is returned.
    if (!lesson || lesson->SomePropertiesOfTasks().empty())
    {
        if (!loadLesson) return false;
        if (!lesson) lesson = Lesson::GetLessonByNumber(lessonNo);
        if (!lesson || !lesson->UpdateFromLocalStorage()) return false;
    }
    const int slotCount = Features::difficultyLevelsWithUniversal();
    std::vector<ScoreAndIsDone> table;
    // Slots run from 0 to slotCount inclusive, hence one record more than the count. Each starts
    // as done, because the loop below can only turn that off.
    if (createLevelsScoresStr) table.assign(static_cast<std::size_t>(slotCount + 1), ScoreAndIsDone{true});

    int stars = 0;
    int diamonds = 0;
    int counted = 0;
    int doneTasks = 0;
    bool lessonDone = true;
    for (const Lesson::SomeTaskProperties& task : lesson->SomePropertiesOfTasks())
    {
        if (!IsCounted(task, lesson->showCantReadHiddenTasks)) continue;
        const TaskResult* result = GetTaskResult_(task.taskId);
        const bool done = result && result->IsDone();
        if (createLevelsScoresStr)
            for (int slot = 0; slot <= slotCount; ++slot)
            {
                if (!BelongsToSlot(task.taskLevels, slot, slotCount)) continue;
                ScoreAndIsDone& record = table[static_cast<std::size_t>(slot)];
                // Slots below slotCount collect the points of done tasks; the last one collects
                // a_score instead, from unfinished results too, and is not marked done.
                if (slot < slotCount)
                {
                    if (done)
                    {
                        record.score += task.points;
                        ++record.doneTaskCount;
                    }
                    ++record.taskCount;
                    record.isDone = record.isDone && done;
                }
                else if (result)
                {
                    record.score += result->a_score();
                    record.isDone = false;
                }
            }
        ++counted;
        // A task without a result still counts in the total, so it lowers the progress and keeps
        // the lesson from being done.
        if (!result)
        {
            lessonDone = false;
            continue;
        }
        if (done)
        {
            stars += task.points;
            ++doneTasks;
        }
        // Diamonds are added even when the task is not done, unlike stars.
        diamonds += result->a_score();
        lessonDone = lessonDone && done;
    }

    if (createLevelsScoresStr)
    {
        for (int slot = 0; slot <= slotCount; ++slot)
        {
            ScoreAndIsDone& record = table[static_cast<std::size_t>(slot)];
            // A slot that got no tasks would still be marked done from its initial value; a zero
            // score clears that.
            if (record.score == 0) record.isDone = false;
            if (slot == slotCount) continue;
            // The percentage is cut to a whole number: 2 of 3 tasks give 66. The taskCount test
            // prevents a division by zero.
            record.progress = record.isDone ? 100
                              : record.taskCount == 0
                                  ? 0
                                  : static_cast<int>(static_cast<float>(record.doneTaskCount) * 100.0f /
                                                     static_cast<float>(record.taskCount));
        }
        // Handlers see the table before it is moved into the member; after the move the local one
        // no longer holds it.
        levelScoresComputed.Raise(lessonNo, table);
        scoresAndIsDonePerLevel = std::move(table);
    }

    score = stars;
    additionalScore = diamonds;
    isDone = lessonDone;
    level = Settings::LevelOfDifficulty();
    // With no counted tasks lessonDone is still true, so the result is 100 and the division by
    // zero is not reached.
    progress = lessonDone ? 100.0f : static_cast<float>(doneTasks) * 100.0f / static_cast<float>(counted);
    return isDone;
}

// Matches by id alone and returns the first hit; the result keeps ownership.
TaskResult* LessonResult::GetTaskResult_(int taskId_) const
{
    for (const auto& result : taskResults)
        if (result->taskId == taskId_) return result.get();
    return nullptr;
}

// Counts every done result, including those of optional or hidden tasks that UpdateScoreAndIsDone
// leaves out.
int LessonResult::GetTasksProgress() const
{
    return static_cast<int>(
        std::count_if(taskResults.begin(), taskResults.end(), [](const auto& r) { return r->IsDone(); }));
}

// ==== the current result ====

void LessonResult::CreateNewLessonResult(int lessonNumber, const std::vector<BestResult>* brl,
                                         const std::vector<LessonRating>* lr, std::u16string_view fb)
{
    // This destroys the previous current result, so `brl`, `lr` and `fb` must not point into it.
    // RemoveLessonResult moves them into locals for that reason.
    currentLessonResult = std::make_unique<LessonResult>(lessonNumber);
    currentLessonResult->published = true;
    if (brl) currentLessonResult->bestResults = *brl;
    if (lr) currentLessonResult->lessonRating = *lr;
    currentLessonResult->feedback = std::u16string(fb);
    Dbg::LogDebug("CreateNewLessonResult lessonNumber = " + std::to_string(lessonNumber), Dbg::Yellow);
    currentLessonResult->SaveToLocal();
}

void LessonResult::RemoveLessonResult(bool saveBestResults)
{
    // A copy of the shared pointer keeps the lesson alive even if a handler of the events raised
    // below changes the lesson in play.
    const std::shared_ptr<Lesson> played = LessonInPlay::Get();
    if (!played)
    {
        Dbg::LogWarning("RemoveLessonResult: no lesson is open.");
        return;
    }
    // Must come before the reset, as the old progress is gone afterwards.
    if (currentLessonResult && currentLessonResult->progress >= 100.0f) completedLessonRepeated.Raise();
    std::optional<std::vector<BestResult>> best;
    std::optional<std::vector<LessonRating>> ratings;
    std::u16string keptFeedback;
    if (currentLessonResult)
    {
        // Best values survive only on request, while ratings and feedback are kept whenever there
        // was a current result.
        if (saveBestResults) best = std::move(currentLessonResult->bestResults);
        ratings = std::move(currentLessonResult->lessonRating);
        keptFeedback = std::move(currentLessonResult->feedback);
        currentLessonResult.reset();
    }
    const int number = played->number;
    const std::string path = GetLessonFilePath(number);
    if (Storage::FileExists(path)) Storage::DeleteFile(path);
    CreateNewLessonResult(number, best ? &*best : nullptr, ratings ? &*ratings : nullptr, keptFeedback);
    resultMadeAnew.Raise();
}

// Searches the current result only. The type must match as well as the id, so a task whose type
// has changed does not pick up its old result; a result without a type is accepted on the id
// alone.
TaskResult* LessonResult::GetTaskResult(const Task* task)
{
    if (!task)
    {
        Dbg::LogWarning("GetTaskResult --- task = null !!!");
        return nullptr;
    }
    if (!currentLessonResult)
    {
        Dbg::LogWarning("GetTaskResult --- currentLessonResult = null !!! taskId = " +
                        std::to_string(task->taskId));
        return nullptr;
    }
    for (const auto& result : currentLessonResult->taskResults)
        if (result->taskId == task->taskId && (result->taskType == task->type || result->taskType.empty()))
            return result.get();
    return nullptr;
}

TaskResult* LessonResult::GetTaskResult(int taskId_, const Lesson* inLesson)
{
    const Task* task = Task::GetById(taskId_, inLesson);
    if (!task)
    {
        Dbg::LogWarning("GetTaskResult --- Task with ID " + std::to_string(taskId_) + " not found.");
        return nullptr;
    }
    return GetTaskResult(task);
}

// Replaces the task's result, or just removes it when newTaskResult is null, and takes ownership
// of the new one. Removal leaves the best value in place, so a repeated task can still be compared
// with it.
void LessonResult::CreteNewTaskResultsList(Task* task, std::unique_ptr<TaskResult> newTaskResult)
{
    if (!currentLessonResult || !task) return;
    LessonResult& current = *currentLessonResult;
    auto& list = current.taskResults;
    if (const auto it = std::find_if(list.begin(), list.end(),
                                     [task](const auto& r) { return r->taskId == task->taskId; });
        it != list.end())
        list.erase(it);

    if (newTaskResult)
    {
        int bestValue = 0;
        if (const auto it = std::find_if(current.bestResults.begin(), current.bestResults.end(),
                                         [task](const BestResult& b) { return b.taskId == task->taskId; });
            it != current.bestResults.end())
        {
            bestValue = it->value;
            current.bestResults.erase(it);
        }
        // The best value never drops: with 5 stored and a new result of 3, 5 is kept.
        current.bestResults.push_back({task->taskId, std::max(bestValue, newTaskResult->currentBestResult)});
        list.push_back(std::move(newTaskResult));
    }
    else
    {
        task->isScoreAdded = false;
    }

    // Without the lesson document the order cannot be known, so the list keeps the new result at
    // its end.
    const std::shared_ptr<Lesson> document = task->syLesson.lock();
    if (!document) return;
    std::vector<std::unique_ptr<TaskResult>> ordered;
    for (int i = 0; i < document->TaskCount(); ++i)
    {
        const Task* inLesson = document->GetTaskByIndex(i);
        if (!inLesson) continue;
        // Rebuilds the list in the lesson's task order. Moved entries become null, hence the
        // check, and results whose task is no longer in the lesson are destroyed when the list is
        // replaced.
        for (auto& result : list)
            if (result && result->taskId == inLesson->taskId) ordered.push_back(std::move(result));
    }
    list = std::move(ordered);
}

// Takes ownership in every case: without a task or a current result, the new result is destroyed
// on return. Nothing is written to disk here.
void LessonResult::AddTaskResult(Task* task, std::unique_ptr<TaskResult> taskResult_, bool forceNotAddScore)
{
    if (!task)
    {
        Dbg::LogWarning("AddTaskResult --- Task with ID " +
                        std::to_string(taskResult_ ? taskResult_->taskId : 0) + " not found.");
        return;
    }
    if (!currentLessonResult) return;
    CreteNewTaskResultsList(task, std::move(taskResult_));
    Recompute(*currentLessonResult);
}

void LessonResult::DeleteTaskResult(Task* task)
{
    if (!currentLessonResult) return;
    CreteNewTaskResultsList(task, nullptr);
    Recompute(*currentLessonResult);
}

void LessonResult::DeleteTaskGroupResult(const Task* task)
{
    if (!task || task->belongsToGroupId == -1) return;
    const std::shared_ptr<Lesson> document = task->syLesson.lock();
    if (!document) return;
    const int group = task->belongsToGroupId;
    for (int i = 0; i < document->TaskCount(); ++i)
    {
        Task* member = document->GetTaskByIndex(i);
        // The task whose id equals the group id keeps its result; only the other members lose
        // theirs.
        if (member && member->belongsToGroupId == group && member->taskId != group) DeleteTaskResult(member);
    }
}

// Uses only tasks already loaded and skips the level table, so levelScoresComputed is not raised
// until the next save.
void LessonResult::Recompute(LessonResult& result)
{
    result.UpdateScoreAndIsDone(false, false);
    result.published = true;
}

void LessonResult::CheckTasksVers(const Lesson* inLesson)
{
    if (!currentLessonResult || !inLesson) return;
    LessonResult& current = *currentLessonResult;
    for (int i = 0; i < inLesson->TaskCount(); ++i)
    {
        const Task* task = inLesson->GetTaskByIndex(i);
        if (!task || !task->version) continue;
        auto& list = current.taskResults;
        for (auto it = list.begin(); it != list.end();)
        {
            const TaskResult& result = **it;
            // Only the major version counts: for a task at 2.0 a result from 1.9 is dropped, while
            // for a task at 2.3 one from 2.1 stays. A result without a version is dropped too, but
            // a task without one was skipped above.
            const bool stale = result.taskId == task->taskId &&
                               (!result.taskVersion || result.taskVersion->major < task->version->major);
            if (!stale)
            {
                ++it;
                continue;
            }
            it = list.erase(it);
            current.SaveToLocal();
            Recompute(current);
        }
    }
}

void LessonResult::SaveTaskResultToLocal()
{
    const std::shared_ptr<Lesson>& played = LessonInPlay::Get();
    TaskScreen* script = played ? played->CurrentTaskScript() : nullptr;
    if (!script) return;
    // The status is set before SaveResult, so that call already finds the task done.
    if (script->isCorrectAllAnswers && script->currStatus != TaskResult::Status::Done)
        script->currStatus = TaskResult::Status::Done;
    script->SaveResult();
    if (currentLessonResult) currentLessonResult->SaveToLocal();
}

int LessonResult::GetTaskBestResult(int taskId) const
{
    for (const BestResult& entry : bestResults)
        if (entry.taskId == taskId) return entry.value;
    return 0;
}

// Returns a copy, or a default rating when none was given or no result is current.
LessonResult::LessonRating LessonResult::GetRating(Ratings r)
{
    if (currentLessonResult)
        for (const LessonRating& rating : currentLessonResult->lessonRating)
            if (rating.key == r) return rating;
    return {};
}

void LessonResult::SetRating(Ratings r, float value)
{
    if (!currentLessonResult) return;
    auto& ratings = currentLessonResult->lessonRating;
    if (const auto it =
            std::find_if(ratings.begin(), ratings.end(), [r](const auto& x) { return x.key == r; });
        it != ratings.end())
        ratings.erase(it);
    ratings.push_back({r, std::clamp(value, 0.0f, 1.0f)});
}

// The comparison is case-sensitive, and an unknown name falls back to Overall.
LessonResult::Ratings LessonResult::GetRatingType(std::string_view s)
{
    if (s == "Graphics") return Ratings::Graphics;
    if (s == "Voiceover") return Ratings::Voiceover;
    if (s == "Difficulty") return Ratings::Difficulty;
    if (s == "Interesting") return Ratings::Interesting;
    return Ratings::Overall;
}

std::u16string LessonResult::Feedback()
{
    return currentLessonResult ? currentLessonResult->feedback : std::u16string();
}

// Trims white space at the end only. Text made of nothing else becomes empty, which ToJson then
// leaves out.
void LessonResult::SetFeedback(std::u16string_view value)
{
    if (!currentLessonResult) return;
    while (!value.empty() && engine::CharInfo::IsWhiteSpace(value.back()))
        value.remove_suffix(1);
    currentLessonResult->feedback = std::u16string(value);
}

// ==== progress ====

float LessonResult::GetProgress(int lessonNum)
{
    return static_cast<float>(CurrentLevelScore(lessonNum).progress);
}

bool LessonResult::IsDoneOrEmpty(int lessonNum)
{
    return CurrentLevelScore(lessonNum).isDone;
}

// A lesson with 2 of 3 tasks done, cut to 66 percent as in UpdateScoreAndIsDone, stays below the
// limit; 3 of 4 gives 75 and passes.
bool LessonResult::IsDoneMost(int lessonNum)
{
    return IsDoneOrEmpty(lessonNum) || GetProgress(lessonNum) >= 67.0f;
}

// A plain average in which every lesson weighs the same, whatever its number of tasks: 100, 50 and
// 0 give 50. Entries must not be null.
float LessonResult::GetProgress(const std::vector<std::shared_ptr<Lesson>>& list)
{
    if (list.empty()) return 0.0f;
    float sum = 0.0f;
    for (const auto& lesson : list)
        sum += GetProgress(lesson->number);
    return sum / static_cast<float>(list.size());
}

float LessonResult::GetProgressForRegularLessons()
{
    return GetProgress(Lesson::RegularLessons());
}

float LessonResult::GetProgressForIntroLessons()
{
    return GetProgress(Lesson::IntroLessons());
}

float LessonResult::GetProgressForEasterLessons()
{
    return GetProgress(WithListedLessons(Lesson::EasterLessons(), "sectionEasterLessons"));
}

float LessonResult::GetProgressForChristmasLessons()
{
    return GetProgress(WithListedLessons(Lesson::ChristmasLessons(), "sectionChristmasLessons"));
}

float LessonResult::GetProgressTotalLessons()
{
    return GetProgress(Lesson::AllBasicLessons());
}

// Sums the loaded `results` only, so ReadAllFromLocal has to run first. A negative total is raised
// to 0.
int LessonResult::GetAdditionalScoreOnStartAndOnReplay()
{
    int sum = 0;
    for (const auto& [number, result] : results)
        sum += result->additionalScoreOnStart + result->additionalScoreOnReplay;
    return std::max(0, sum);
}

// Results are looked up in currentLessonResult, so `inLesson` should be the lesson it belongs to.
// allCount is set on every path, also when the tasks are not loaded.
int LessonResult::DoneTasksCount(const Lesson& inLesson, int& allCount)
{
    allCount = 0;
    int done = 0;
    if (!inLesson.tasks) return 0;
    for (const auto& task : *inLesson.tasks)
    {
        if (!task || !task->HasStar()) continue;
        ++allCount;
        if (!task->HasResult()) continue;
        const TaskResult* result = GetTaskResult(task.get());
        if (result && result->IsDone()) ++done;
    }
    return done;
}

void LessonResult::ReportResultsToAnalytics(const Lesson* inLesson)
{
    // The result pointer is null when nothing is current, and it stays owned here.
    LessonResultReport::Send(inLesson, currentLessonResult.get());
}

// Handlers attached to the static events are not removed.
void LessonResult::ResetForTests()
{
    results.clear();
    currentLessonResult.reset();
}

} // namespace pelluvia
