#include "content/TaskResult.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"

namespace pelluvia
{
namespace
{
using engine::Json;
using engine::JsonUtil;
} // namespace

bool TaskResult::HasTask(std::string_view what) const
{
    if (Task::GetById(taskId, lesson.get())) return true;
    Dbg::Log(std::string(what) + " Task with ID " + std::to_string(taskId) + " not found.", Dbg::Yellow,
             false);
    return false;
}

void TaskResult::SetAScore(int value)
{
    if (HasTask("a_score")) _a_score = value;
}

void TaskResult::SetStatus(Status value)
{
    if (HasTask("status")) _status = value;
}

std::string TaskResult::BaseJson()
{
    const Task* task = Task::GetById(taskId, lesson.get());
    if (!task)
    {
        Dbg::Log("No task #" + std::to_string(taskId) + " found.");
        return originalJsonString.value_or("{}");
    }
    taskId = task->taskId;
    taskType = task->type;
    taskViewType = task->viewStr;
    Json doc = Json::object();
    doc["task_id"] = taskId;
    doc["type"] = taskType;
    doc["view_type"] = taskViewType;
    doc["status"] = static_cast<int>(status());
    doc["a_score"] = a_score();
    doc["result"] = Json::object();
    doc["sel_answer"] = selectedAnswCount;
    doc["sel_tn_answer"] = selectedThumbStarsCount;
    doc["correct_answer"] = selectedAnswCount;
    if (!taskJsonHash.empty()) doc["task_json_hash"] = taskJsonHash;
    if (task->version) doc["task_version"] = task->version->ToString();
    return JsonUtil::Dump(doc);
}

std::string TaskResult::ToJson()
{
    std::string text = BaseJson();
    const Json keys = ResultKeys();
    if (keys.is_null()) return text;
    std::optional<Json> doc = JsonUtil::Parse(text);
    if (!doc || !doc->is_object()) doc = Json::object();
    Json& result = (*doc)["result"];
    if (!result.is_object()) result = Json::object();
    for (const auto& [key, value] : keys.items())
        result[key] = value;
    return JsonUtil::Dump(*doc);
}

bool TaskResult::UpdateFromJson(std::string_view json)
{
    originalJsonString = std::string(json);
    const std::optional<Json> doc = JsonUtil::Parse(json);
    if (!doc || !doc->is_object()) return false;
    const auto number = [&doc](std::string_view key)
    {
        const Json* value = JsonUtil::Find(*doc, key);
        return value && value->is_number() ? value : nullptr;
    };
    const auto text = [&doc](std::string_view key)
    {
        const Json* value = JsonUtil::Find(*doc, key);
        return value && value->is_string() ? value : nullptr;
    };
    if (const Json* v = number("task_id")) taskId = JsonUtil::AsInt(*v);
    if (const Json* v = text("type")) taskType = v->get<std::string>();
    if (const Json* v = text("view_type")) taskViewType = v->get<std::string>();
    if (const Json* v = number("status")) _status = static_cast<Status>(JsonUtil::AsInt(*v));
    if (const Json* v = number("a_score")) _a_score = JsonUtil::AsInt(*v);
    if (const Json* v = number("sel_answer")) selectedAnswCount = JsonUtil::AsInt(*v);
    if (const Json* v = number("sel_tn_answer")) selectedThumbStarsCount = JsonUtil::AsInt(*v);
    if (const Json* v = text("task_json_hash")) taskJsonHash = v->get<std::string>();
    if (const Json* v = text("task_version"); v && !v->get_ref<const std::string&>().empty())
        taskVersion.emplace(v->get<std::string>(), " taskId=" + std::to_string(taskId));
    ReadResult(JsonUtil::GetObject(*doc, "result"));
    return true;
}

} // namespace pelluvia
