#include "content/TaskBehaviour.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "app/TextUtils.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskAnimatedStoryBehaviour.h"
#include "content/TaskBubbleBehaviour.h"
#include "content/TaskChooseAnswersBehaviour.h"
#include "content/TaskClassifyBehaviour.h"
#include "content/TaskColorizeImageBehaviour.h"
#include "content/TaskCrosswordBehaviour.h"
#include "content/TaskDummyBehaviour.h"
#include "content/TaskErrorBehaviour.h"
#include "content/TaskFillBlanksBehaviour.h"
#include "content/TaskFindWordsBehaviour.h"
#include "content/TaskFirstLetterBehaviour.h"
#include "content/TaskImageBehaviour.h"
#include "content/TaskInputTextBehaviour.h"
#include "content/TaskKeyPhraseBehaviour.h"
#include "content/TaskMapBehaviour.h"
#include "content/TaskMarkWordsBehaviour.h"
#include "content/TaskMatchBehaviour.h"
#include "content/TaskMemorizeKeyVerseBehaviour.h"
#include "content/TaskMiniGameBehaviour.h"
#include "content/TaskResult.h"
#include "content/TaskScreens.h"
#include "content/TaskSlideshowBehaviour.h"
#include "content/TaskSortBehaviour.h"
#include "content/TaskTextsMapBehaviour.h"
#include "content/TaskUnjumbleBehaviour.h"
#include "content/TaskVideoBehaviour.h"
#include "content/TaskWebPageBehaviour.h"
#include "content/TaskWriteFirstLetterBehaviour.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Settings.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <type_traits>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

template <class T>
TaskBehaviour& Add(engine::Object& target)
{
    return target.AddComponent<T>();
}

// The table's behaviour column names the class itself; the registered name puts it in this namespace.
constexpr std::string_view behaviourNamespace = "Pelluvia.TaskBehaviours.";
static_assert(TaskBehaviour::classNamePrefix.substr(0, behaviourNamespace.size()) == behaviourNamespace);

// Stands for the behaviour of a row whose type has none.
struct NoBehaviour
{
};

template <class Behaviour, class Table>
void AddRow(Table& table, std::string_view className)
{
    if constexpr (!std::is_same_v<Behaviour, NoBehaviour>)
        table.emplace(std::string(behaviourNamespace) + std::string(className), &Add<Behaviour>);
}

constexpr std::size_t maxReportedResultJson = 2047;

// The language the task is counted under: its lesson's, or the app's when the lesson is gone.
std::string CountedLanguage(const Task& task)
{
    const auto lesson = task.lesson.lock();
    return lesson ? lesson->language : Settings::Language();
}

constexpr std::size_t reportedResultLength = 512;

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// The first `length` UTF-16 units of a UTF-8 text.
std::string CutUnits(const std::string& utf8, std::size_t length)
{
    const std::u16string units = engine::Utf::ToUtf16(utf8);
    return units.size() <= length ? utf8 : engine::Utf::ToUtf8(std::u16string_view(units).substr(0, length));
}

} // namespace

engine::Signal<Task&, std::string_view> TaskBehaviour::taskEvent;
engine::Signal<const Task&> TaskBehaviour::taskDone;
engine::Signal<const Task&, engine::Vec3> TaskBehaviour::backgroundWanted;
engine::Signal<> TaskBehaviour::backgroundNotWanted;
engine::Signal<bool&> TaskBehaviour::musicDefaultAsked;

// ---- screen choices ----

TaskBehaviour::ScreenChoice TaskBehaviour::ScreenChoice::FromTemplate(std::string path, std::string name)
{
    return {Kind::Template, std::move(path), std::move(name), 0};
}

TaskBehaviour::ScreenChoice TaskBehaviour::ScreenChoice::WithScreen(std::string screenClass, std::string name,
                                                                    int chatVariant)
{
    return {Kind::Screen, std::move(screenClass), std::move(name), chatVariant};
}

TaskBehaviour::ScreenChoice TaskBehaviour::ScreenChoice::ErrorScreen()
{
    return {};
}

// ---- lookup ----

const std::map<std::string, TaskBehaviour::Adder, std::less<>>& TaskBehaviour::Classes()
{
    static const std::map<std::string, Adder, std::less<>> behaviours = []
    {
        std::map<std::string, Adder, std::less<>> table;
#define PEL_TASK_ROW(type, view, Model, Behaviour, Result, screen, thumbnail, traits)                        \
    AddRow<Behaviour>(table, #Behaviour);
#include "content/tasks/TaskTable.inc"
        return table;
    }();
    return behaviours;
}

std::string TaskBehaviour::ClassNameForType(std::string_view type)
{
    return std::string(classNamePrefix) + TextUtils::ToCamelCase(type) + std::string(classNameSuffix);
}

bool TaskBehaviour::HasClass(std::string_view className)
{
    const auto& table = Classes();
    return table.find(className) != table.end();
}

TaskBehaviour& TaskBehaviour::AddForType(engine::Object& target, std::string_view type)
{
    const auto& table = Classes();
    auto entry = table.find(ClassNameForType(type));
    if (entry == table.end()) entry = table.find(ClassNameForType("error"));
    return entry->second(target);
}

// ---- start ----

void TaskBehaviour::Init()
{
    engine::Object* screen = taskObj.Get();
    if (!screen) return;
    screen->SetParent(&GetObject(), false);
    screen->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void TaskBehaviour::InitTb()
{
    Init();
    InitBackground();
    Task* task = CurrentTask();
    if (!task) return;
    const auto lesson = task->lesson.lock();
    if (lesson && lesson->isSystem) return;
    if (GetObject().Name() != "PreviewTask") taskEvent.Raise(*task, "task_started");
    timeOnTask = AppRoot::AppTimeActive();
    AppRoot::TaskStarted(task->taskId, CountedLanguage(*task));
}

void TaskBehaviour::InitBackground()
{
    Task* task = CurrentTask();
    if (task && task->backgroundImage)
    {
        engine::Object* screen = taskObj.Get();
        if (!screen)
        {
            Dbg::LogWarning("taskObj = null!");
            return;
        }
        backgroundWanted.Raise(*task, screen->LocalPosition());
        return;
    }
    backgroundNotWanted.Raise();
}

Task* TaskBehaviour::CurrentTask()
{
    if (!currentTask)
        if (const auto* holder = GetObject().GetComponent<pelluvia::CurrentTask>())
            currentTask = holder->task;
    return currentTask;
}

void TaskBehaviour::BuildScreen(const ScreenChoice& choice)
{
    engine::World& world = GetWorld();
    switch (choice.kind)
    {
    case ScreenChoice::Kind::Template:
        if (const auto* templates = world.GetSystem<engine::Templates>();
            templates && templates->Has(choice.key))
        {
            engine::Object* screen = templates->Instantiate(choice.key, nullptr);
            if (screen)
            {
                screen->SetName(choice.objectName);
                taskObj = screen;
                return;
            }
        }
        break;
    case ScreenChoice::Kind::Screen:
        if (TaskScreens::Has(choice.key))
        {
            engine::Object& screen = world.CreateObject(choice.objectName);
            TaskScreens::Add(choice.key, screen, choice.variant);
            taskObj = &screen;
            return;
        }
        break;
    case ScreenChoice::Kind::Error:
        break;
    }
    const Task* task = CurrentTask();
    Dbg::LogWarning("No screen \"" + choice.key + "\" for task " +
                    (task ? std::to_string(task->taskId) : "?") + " of type " +
                    (task ? task->TaskTypeView() : std::string("?")) + "; showing the error screen.");
    ShowErrorScreen();
}

void TaskBehaviour::ShowErrorScreen()
{
    const auto* templates = GetWorld().GetSystem<engine::Templates>();
    engine::Object* screen = templates ? templates->Instantiate(errorTemplatePath, nullptr) : nullptr;
    if (!screen)
    {
        Dbg::LogWarning("The error task screen \"" + std::string(errorTemplatePath) +
                        "\" is not registered.");
        return;
    }
    screen->SetName("TaskError");
    screen->SetParent(&GetObject(), true);
    taskObj = screen;
}

// ---- hints ----

void TaskBehaviour::HintPanelShown()
{
    if (hintPanelShowCount == 0) hintPanelFirstShownTime = AppRoot::AppTimeActive() - timeOnTask;
    ++hintPanelShowCount;
}

void TaskBehaviour::HintRequested(std::string_view hintType)
{
    ++hintsShowCount[std::string(hintType)];
}

void TaskBehaviour::TaskDone()
{
    if (Task* task = CurrentTask()) taskEvent.Raise(*task, "task_finished");
}

// ---- leave ----

void TaskBehaviour::CleanUp(bool isTaskReplaying)
{
    BeforeCleanUp(isTaskReplaying);
    if (engine::Object* screen = taskObj.Get()) GetWorld().Destroy(*screen);
}

void TaskBehaviour::BeforeCleanUp(bool isTaskReplaying)
{
    Task* task = CurrentTask();
    if (!task) return;
    const auto lesson = task->lesson.lock();
    if (lesson && lesson->isSystem) return;
    taskEvent.Raise(*task, "task_before_leave");
    AppRoot::TaskFinished(task->taskId, CountedLanguage(*task));
    TaskResult* result = LessonResult::GetTaskResult(task);
    if (result && result->status() == TaskResult::Status::Done)
    {
        AppRoot::TaskDone(task->taskId, CountedLanguage(*task), task->type);
        taskDone.Raise(*task);
    }
    AppRoot::SendEvent("taskEnd", TaskEndProperties(result, isTaskReplaying));
    if (result && isTaskReplaying) LessonResult::DeleteTaskResult(task);
}

AnalyticsClient::Properties TaskBehaviour::TaskEndProperties(TaskResult* result, bool isTaskReplaying)
{
    const Task* task = CurrentTask();
    if (!task) return {};
    std::string statusText;
    int progress = 0;
    std::string resultText;
    if (result)
    {
        if (task->belongsToGroupId >= 0 && task->isAllCorrect)
        {
            statusText = TaskResult::StatusName(TaskResult::Status::Done);
            progress = 100;
        }
        else
        {
            const TaskResult::Status status = result->status();
            statusText = TaskResult::StatusName(status);
            if (status == TaskResult::Status::FullyViewed)
            {
                // A task only viewed never reports complete: 100 reads as half, 0 as barely begun.
                progress = result->taskProgressPc < 1      ? 1
                           : result->taskProgressPc == 100 ? 50
                                                           : result->taskProgressPc;
            }
            else
            {
                progress = status == TaskResult::Status::Done ? 100 : 0;
            }
        }
        const std::string json = result->ToJson();
        if (!json.empty() && engine::Utf::ToUtf16(json).size() <= maxReportedResultJson)
        {
            const std::optional<Json> parsed = JsonUtil::Parse(json);
            const Json* member = parsed ? JsonUtil::Find(*parsed, "result") : nullptr;
            if (member) resultText = CutUnits(JsonUtil::Dump(*member), reportedResultLength);
        }
    }

    const auto lesson = task->lesson.lock();
    AnalyticsClient::Properties properties;
    properties.emplace_back("taskID", std::to_string(task->taskId));
    properties.emplace_back("taskType", task->TaskTypeView());
    properties.emplace_back("lessonID", std::to_string(lesson ? lesson->number : 0));
    properties.emplace_back("language", lesson ? lesson->language : std::string());
    properties.emplace_back("taskScore", task->points);
    properties.emplace_back("taskStatus", statusText);
    properties.emplace_back("taskProgress", progress);
    properties.emplace_back("result", resultText);
    properties.emplace_back("timeOnTask",
                            engine::Culture::FormatFixed(AppRoot::AppTimeActive() - timeOnTask, 1));
    properties.emplace_back("teamTag", Lesson::catalogue.currentTag);
    properties.emplace_back("isReplay", Flag(isTaskReplaying));
    properties.emplace_back("historyStr", task->historyStr);
    if (lesson)
        if (const std::string mrId = lesson->GetMRIdString(); !mrId.empty())
            properties.emplace_back("mrLessonID", mrId);
    if (hintPanelShowCount > 0)
    {
        properties.emplace_back("hintPanelShown", hintPanelShowCount);
        properties.emplace_back("hintPanelFirstTime",
                                engine::Culture::FormatFixed(hintPanelFirstShownTime, 1));
    }
    if (const auto* story = dynamic_cast<const TaskAnimatedStory*>(task))
    {
        properties.emplace_back("ccClicks", story->ccBtnPushCount);
        properties.emplace_back("ccShown", Flag(!Settings::HasFlag("hideHeaderText")));
    }
    else
    {
        properties.emplace_back("isMusicPlaying",
                                Flag(Settings::MusicOn() && !PlatformAPIs::isOutputVolumeTooLow()));
        bool musicDefault = false;
        musicDefaultAsked.Raise(musicDefault);
        properties.emplace_back("isMusicDefault", Flag(musicDefault));
    }
    for (const auto& [kind, count] : hintsShowCount)
        properties.emplace_back("hint_" + kind, count);
    return properties;
}

} // namespace pelluvia
