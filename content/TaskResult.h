#pragma once

#include "settings/LessonVersion.h"

#include "engine/io/JsonUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

class Lesson;

// What the child did in one task of a lesson: status, diamonds, answers chosen and the
// identity of the task version it was made for. One object of "task_results" in the lesson's
// result file; each task type that keeps answers has a subclass that adds its "result" keys.
//
// Writing needs the task model (found in `lesson` by `taskId`). Without it the text the
// result was read from is written back unchanged, keys unknown to this version included, with
// only the subclass's own "result" keys set again from its fields; a fresh result writes "{}".
class TaskResult
{
public:
    enum class Status
    {
        Opened = 0,      // the task was shown
        FullyViewed = 1, // viewed to the end, not completed
        Done = 2,        // completed; only Done results earn the task's stars
    };
    // "Opened", "FullyViewed" or "Done", as reports and logs name a status.
    static const char* StatusName(Status status);

    std::int32_t taskId = 0;
    // The task's JSON type string; empty until set or read.
    std::string taskType;
    std::string taskViewType;
    // The text this result was read from.
    std::optional<std::string> originalJsonString;
    std::optional<LessonVersion> taskVersion;
    // The lesson in which the task is looked up; set before the setters and the writer run.
    std::shared_ptr<Lesson> lesson;
    std::int32_t selectedAnswCount = 0;
    std::int32_t selectedThumbStarsCount = 0;
    std::string taskJsonHash;
    // Percent; memory only.
    std::int32_t taskProgressPc = 0;
    // Kept in the lesson result's best list, not in this object's JSON.
    std::int32_t currentBestResult = 0;

    TaskResult() = default;
    explicit TaskResult(int taskId_) : taskId(taskId_) {}
    virtual ~TaskResult() = default;
    TaskResult(const TaskResult&) = delete;
    TaskResult& operator=(const TaskResult&) = delete;

    virtual int a_score() const { return _a_score; }
    // Stored only when the task exists in `lesson` (logged otherwise).
    virtual void SetAScore(int value);
    virtual Status status() const { return _status; }
    virtual void SetStatus(Status value);
    // Compact JSON text of the result object.
    virtual std::string ToJson();
    // The result object as ToJson writes it, without the text step; nullopt when the text
    // ToJson would give is not JSON (an unreadable original of a result without its task).
    std::optional<engine::Json> ToJsonValue();
    // Reads a result object's text; false when it is not a JSON object (nothing is read).
    virtual bool UpdateFromJson(std::string_view json);
    // Reads a result object already parsed; its compact text becomes the original.
    bool UpdateFromJsonValue(const engine::Json& doc);
    virtual bool IsDone() const { return status() == Status::Done; }

protected:
    // The subclass's "result" keys, in writing order; null when it has nothing to add.
    virtual engine::Json ResultKeys() const { return nullptr; }
    // Reads the subclass's keys from "result" (null when the object has none).
    virtual void ReadResult(const engine::Json* result) {}

    std::int32_t _a_score = 0;
    Status _status = Status::Opened;

private:
    bool HasTask(std::string_view what) const;
    // The object to write; nullopt when the result has no task and no "result" keys, so the
    // original text stands as it is.
    std::optional<engine::Json> BuildJson();
    bool ReadFields(const engine::Json& doc);
};

} // namespace pelluvia
