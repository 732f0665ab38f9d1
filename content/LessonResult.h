#pragma once

#include "content/ScoreAndIsDone.h"
#include "content/TaskResult.h"

#include "engine/core/Signal.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class Task;

// What the child did in one lesson in one language: stars, diamonds, the done flag, progress,
// every task result, best values, ratings and feedback. Kept as one JSON file per lesson,
// "/results/<user>/<language>/lesson-<number>.json" under the data folder, written whole
// through a temporary file, so a crash never leaves half a file.
//
// The score is computed from the lesson's task property records (the partial parse of the
// lesson document), not from task models: tasks that count are not optional, not hidden, worth
// at least one star, and not a member of a group. Fractions in the file are stored times 1000,
// truncated toward zero.
//
// The statics hold the results of the current language read by ReadAllFromLocal and the
// result of the lesson being played. What the score store, the achievements and the lesson
// scene do with a result they learn through the signals below (the layers above subscribe).
// Main thread only; nothing throws: unreadable files and task results are logged and skipped,
// write failures logged by Storage.
class LessonResult final
{
public:
    enum class Ratings
    {
        Overall = 1,
        Graphics = 2,
        Voiceover = 3,
        Difficulty = 4,
        Interesting = 5,
    };

    struct BestResult
    {
        std::int32_t taskId = 0;
        std::int32_t value = 0;
    };

    // The empty entry (no rating) has key 0 and value 0.
    struct LessonRating
    {
        Ratings key = static_cast<Ratings>(0);
        float value = 0.0f; // 0..1
    };

    int floatPrecision = 1000;
    std::int32_t lessonNo = 0;
    std::int32_t score = 0;
    std::int32_t additionalScore = 0;
    std::int32_t teacherScore = 0;
    bool isDone = false;
    // Percent of the counted tasks done; -1 when never computed.
    float progress = -1.0f;
    bool published = false;
    // Difficulty level of the last computation; -1 when unknown.
    std::int32_t level = -1;
    std::int32_t additionalScoreOnStart = 0;
    std::int32_t additionalScoreOnReplay = 0;
    std::int32_t ratingAskedCount = 0;
    // The lesson the result belongs to: the catalogue's lesson of that number, or the lesson
    // in play when it is not in the catalogue. Null for a file of an unknown lesson.
    std::shared_ptr<Lesson> lesson;
    // In the order of the lesson's tasks.
    std::vector<std::unique_ptr<TaskResult>> taskResults;
    std::vector<BestResult> bestResults;
    std::vector<LessonRating> lessonRating;
    std::u16string feedback;
    // Reading recomputed the score for another level; the file must be written again.
    bool isMigrated = false;
    // One record per difficulty level plus the diamond record, from the last computation.
    std::optional<std::vector<ScoreAndIsDone>> scoresAndIsDonePerLevel;

    // The results of the current language read by ReadAllFromLocal, by lesson number.
    static inline std::map<int, std::unique_ptr<LessonResult>> results;
    // The result of the lesson being played; null outside a lesson.
    static inline std::unique_ptr<LessonResult> currentLessonResult;

    // ---- events (main thread; raised in the order of the effects they stand for) ----
    // A per-level table was computed for the lesson (UpdateScoreAndIsDone): the score store
    // keeps it as the lesson's records.
    static inline engine::Signal<int, const std::vector<ScoreAndIsDone>&> levelScoresComputed;
    // The result's file was written (SaveToLocal): the score store keeps its per-level text.
    static inline engine::Signal<const LessonResult&> saved;
    // Asks for the lesson's record at the current difficulty level (progress queries); the
    // score store fills it in. Left all zero and not done when nobody answers.
    static inline engine::Signal<int, ScoreAndIsDone&> currentLevelScoreAsked;
    // A completed lesson is replayed from the start (RemoveLessonResult, before the reset).
    static inline engine::Signal<> completedLessonRepeated;
    // The open lesson's result was made anew (RemoveLessonResult, at its end).
    static inline engine::Signal<> resultMadeAnew;

    LessonResult() = default;
    // Looks the lesson up in the catalogue.
    explicit LessonResult(int lessonNo_);
    // Sets lessonNo without a look-up, then reads the text.
    LessonResult(std::string_view json, int lessonNumber, int systemLevel, bool isMigrationLvl4);
    LessonResult(const LessonResult&) = delete;
    LessonResult& operator=(const LessonResult&) = delete;

    // ==== file ====

    // Reads a result file's text. An unparsable text, or one without a numeric "number" or
    // whose lesson is unknown, leaves the initial values. A level other than systemLevel (or
    // a never computed progress) recomputes the score, unless isMigrationLvl4.
    void UpdateFromJson(std::string_view json, int systemLevel, bool isMigrationLvl4);
    // Recomputes the score with the per-level table, then gives the file text.
    std::string ToJson();
    // Writes the file, then raises saved; nothing without a lesson.
    void SaveToLocal();

    // Storage's results folder of the current language: "/results/" + the user's identifier +
    // "/" + the language.
    static std::string GetStoragePath();
    static std::string GetStoragePathByLanguage(std::string_view languge);
    // The current language's file of that lesson.
    static std::string GetLessonFilePath(int lessonNumber);
    static bool ReadFromLocalByLesson(int lessonNum);
    static std::unique_ptr<LessonResult> GetResultFromLocalByLesson(int lessonNum);
    // Reads every "lesson-N.json" of the current language (other files are left alone).
    static bool ReadAllFromLocal();
    static void SaveAllToLocal();
    // Deletes every file of the current language's results folder.
    static void RemoveAllFromLocal();
    static void Clear();
    static LessonResult* GetLessonResult(int lessonNo_);
    static bool IsAtLeastOneResultFileExists(std::string_view languge);
    // The lesson number of a result file name ("lesson-12.json" exactly), else nullopt.
    static std::optional<int> LessonNumberOfFile(std::string_view path);

    // ==== score ====

    // Recomputes score, diamonds, done flag, level and progress (and with createLevelsScoresStr
    // the per-level table, raised as levelScoresComputed). Without task property records: with
    // loadLesson the lesson document is read from the store first, else nothing changes.
    bool UpdateScoreAndIsDone(bool loadLesson, bool createLevelsScoresStr);
    // The first task result with that task id, whatever its type.
    TaskResult* GetTaskResult_(int taskId_) const;
    int GetTasksProgress() const;

    // ==== the current result ====

    // Makes and writes a new current result of that lesson.
    static void CreateNewLessonResult(int lessonNumber, const std::vector<BestResult>* brl,
                                      const std::vector<LessonRating>* lr, std::u16string_view fb);
    // Restarts the result of the lesson in play, keeping ratings, feedback and (with
    // saveBestResults) the best values; raises completedLessonRepeated for a completed lesson
    // first and resultMadeAnew last.
    static void RemoveLessonResult(bool saveBestResults);
    // The current result's task result of the task whose type matches (or is still empty).
    static TaskResult* GetTaskResult(const Task* task);
    static TaskResult* GetTaskResult(int taskId_, const Lesson* inLesson);
    // Stores a task's new result in place of the old one, in the order of the lesson's tasks.
    static void AddTaskResult(Task* task, std::unique_ptr<TaskResult> taskResult_, bool forceNotAddScore);
    static void DeleteTaskResult(Task* task);
    // Clears the other members of the task's group (the group's own task keeps its result).
    static void DeleteTaskGroupResult(const Task* task);
    // Replaces the task's result (null clears it), then reorders by the lesson's tasks,
    // dropping results of tasks no longer in the lesson.
    static void CreteNewTaskResultsList(Task* task, std::unique_ptr<TaskResult> newTaskResult);
    // Drops results made for an older major version of their task.
    static void CheckTasksVers(const Lesson* inLesson);
    // Saves the result of the running task screen of the lesson in play and writes the file.
    static void SaveTaskResultToLocal();
    // 0 when the task has no best value.
    int GetTaskBestResult(int taskId) const;
    static LessonRating GetRating(Ratings r);
    // The value is clamped to 0..1; one entry per kind.
    static void SetRating(Ratings r, float value);
    static Ratings GetRatingType(std::string_view s);
    static std::u16string Feedback();
    // Trailing white space is dropped.
    static void SetFeedback(std::u16string_view value);

    // ==== progress (per-level score records at the current difficulty level) ====

    static float GetProgress(int lessonNum);
    static bool IsDoneOrEmpty(int lessonNum);
    // Done, or at least 67 % done.
    static bool IsDoneMost(int lessonNum);
    static float GetProgress(const std::vector<std::shared_ptr<Lesson>>& list);
    static float GetProgressForRegularLessons();
    static float GetProgressForIntroLessons();
    static float GetProgressForEasterLessons();
    static float GetProgressForChristmasLessons();
    static float GetProgressTotalLessons();
    static int GetAdditionalScoreOnStartAndOnReplay();
    // Done tasks among the lesson's counted tasks (those that show a star and keep a result)
    // in the current result; allCount receives the number of counted tasks.
    static int DoneTasksCount(const Lesson& inLesson, int& allCount);
    // Analytics events of the answers selected in the lesson (end of lesson).
    static void ReportResultsToAnalytics(const Lesson* inLesson);

    // Empties both statics (tests).
    static void ResetForTests();

private:
    void ReadTaskResults(const engine::Json& array);
    static void Recompute(LessonResult& result);
};

} // namespace pelluvia
