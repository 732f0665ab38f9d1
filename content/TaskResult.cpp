/*
 * Turns the outcome of one task into its JSON object and back. Writing looks up the task model,
 * takes the identity fields from it and merges in what the subclass gives through ResultKeys;
 * reading fills the common fields and hands the "result" object to ReadResult. Each read also
 * keeps its source text, which is what the writer falls back on when the model cannot be found.
 */
#include "content/TaskResult.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/ResultJson.h"
#include "content/tasks/Task.h"

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;
} // namespace

const char* TaskResult::StatusName(Status status)
{
    switch (status)
    {
    case Status::Opened:
        return "Opened";
    case Status::FullyViewed:
        return "FullyViewed";
    case Status::Done:
        return "Done";
    }
    return "Opened";
}

bool TaskResult::HasTask(std::string_view what) const
{
    if (Task::GetById(taskId, lesson.get())) return true;
    Dbg::Log(std::string(what) + " Task with ID " + std::to_string(taskId) + " not found.", Dbg::Yellow,
             false);
    return false;
}

// Without the task the old score stays. ReadFields sets the member directly, so reading a stored
// result needs no lesson.
void TaskResult::SetAScore(int value)
{
    if (HasTask("a_score")) _a_score = value;
}

void TaskResult::SetStatus(Status value)
{
    if (HasTask("status")) _status = value;
}

// Not const: when the task is found, its id, type and view replace the values that were set or
// read before.
std::optional<Json> TaskResult::BuildJson()
{
    const Task* task = Task::GetById(taskId, lesson.get());
    if (task)
    {
        taskId = task->taskId;
        taskType = task->type;
        taskViewType = task->viewStr;
    }
    else
    {
        Dbg::Log("No task #" + std::to_string(taskId) + " found.");
    }
    const Json keys = ResultKeys();
    std::optional<Json> doc;
    if (!task)
    {
        if (keys.is_null()) return std::nullopt;
        // Starting from the original keeps keys this code does not know; text that is no JSON
        // object gives way to an empty one, so the subclass keys can still be written.
        doc = JsonUtil::Parse(originalJsonString.value_or("{}"));
        if (!doc || !doc->is_object()) doc = Json::object();
    }
    else
    {
        doc = Json::object();
        Json& base = *doc;
        base["task_id"] = taskId;
        base["type"] = taskType;
        base["view_type"] = taskViewType;
        base["status"] = static_cast<int>(status());
        base["a_score"] = a_score();
        base["result"] = Json::object();
        base["sel_answer"] = selectedAnswCount;
        base["sel_tn_answer"] = selectedThumbStarsCount;
        base["correct_answer"] = selectedAnswCount;
        if (!taskJsonHash.empty()) base["task_json_hash"] = taskJsonHash;
        // The version written is the model's, not the taskVersion read earlier.
        if (task->version) base["task_version"] = task->version->ToString();
    }
    // Null ends here, while an empty object goes on and still makes sure that "result" is an
    // object.
    if (keys.is_null()) return doc;
    Json& result = (*doc)["result"];
    if (!result.is_object()) result = Json::object();
    // Merged key by key: an original "result" of {"a":1,"b":2} with keys {"b":3} becomes
    // {"a":1,"b":3}.
    for (const auto& [key, value] : keys.items())
        result[key] = value;
    return doc;
}

std::string TaskResult::ToJson()
{
    const std::optional<Json> doc = BuildJson();
    return doc ? JsonUtil::Dump(*doc) : originalJsonString.value_or("{}");
}

std::optional<Json> TaskResult::ToJsonValue()
{
    if (std::optional<Json> doc = BuildJson()) return doc;
    return JsonUtil::Parse(originalJsonString.value_or("{}"));
}

bool TaskResult::UpdateFromJson(std::string_view json)
{
    // Kept before parsing, so even unreadable text can be written back as it came.
    originalJsonString = std::string(json);
    const std::optional<Json> doc = JsonUtil::Parse(json);
    return doc && ReadFields(*doc);
}

bool TaskResult::UpdateFromJsonValue(const Json& doc)
{
    originalJsonString = JsonUtil::Dump(doc);
    return ReadFields(doc);
}

bool TaskResult::ReadFields(const Json& doc)
{
    if (!doc.is_object()) return false;
    const auto text = [&doc](std::string_view key)
    {
        const Json* value = JsonUtil::Find(doc, key);
        return value && value->is_string() ? value : nullptr;
    };
    // A key that is absent or of the wrong type leaves its field as it was. The id is read ahead
    // of "task_version", whose label includes it.
    if (const auto v = ResultJson::ReadInt(doc, "task_id")) taskId = *v;
    if (const Json* v = text("type")) taskType = v->get<std::string>();
    if (const Json* v = text("view_type")) taskViewType = v->get<std::string>();
    if (const auto v = ResultJson::ReadInt(doc, "status")) _status = static_cast<Status>(*v);
    if (const auto v = ResultJson::ReadInt(doc, "a_score")) _a_score = *v;
    if (const auto v = ResultJson::ReadInt(doc, "sel_answer")) selectedAnswCount = *v;
    if (const auto v = ResultJson::ReadInt(doc, "sel_tn_answer")) selectedThumbStarsCount = *v;
    if (const Json* v = text("task_json_hash")) taskJsonHash = v->get<std::string>();
    if (const Json* v = text("task_version"); v && !v->get_ref<const std::string&>().empty())
        taskVersion.emplace(v->get<std::string>(), " taskId=" + std::to_string(taskId));
    ReadResult(JsonUtil::GetObject(doc, "result"));
    return true;
}

} // namespace pelluvia
