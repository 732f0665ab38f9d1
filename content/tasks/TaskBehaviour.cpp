/*
 * Creates the screen of a task, follows the task from start to leave and gathers the figures
 * reported at its end. A behaviour is looked up by a class name made from the task type, and its
 * screen comes from a template or a screen class, with an error screen as the fallback. InitTb
 * sets up the screen and background and notes the start time; CleanUp sends the closing events
 * before it destroys the screen. The start time and the hint counters are kept on the behaviour in
 * between, so hint times make sense only after InitTb has run. Tasks of system lessons skip the
 * start and end reporting.
 */
#include "content/tasks/TaskBehaviour.h"

#include "app/Dbg.h"
#include "app/Main.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/BackgrdMusicController.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskRegistry.h"
#include "content/tasks/TaskScreens.h"
#include "scores/AchievementsHandler.h"
#include "settings/Settings.h"
#include "tasks/stories/TEventManager.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "ui/TextUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// Applies to the whole result JSON, in UTF-16 units. A longer one is left out altogether, not
// shortened, so at 2048 units the reported result is empty.
constexpr std::size_t maxReportedResultJson = 2047;
// Cuts the extracted "result" member, after the size check on the whole JSON has passed.
constexpr std::size_t reportedResultLength = 512;

// A value outside the three enumerators falls through to an empty string.
std::string StatusName(TaskResult::Status status)
{
    switch (status)
    {
    case TaskResult::Status::Opened:
        return "Opened";
    case TaskResult::Status::FullyViewed:
        return "FullyViewed";
    case TaskResult::Status::Done:
        return "Done";
    }
    return {};
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// The first `length` UTF-16 units of a UTF-8 text.
std::string CutUnits(const std::string& utf8, std::size_t length)
{
    // Length is measured in UTF-16 units, not bytes, so "é" counts once although it takes two
    // bytes in UTF-8. Text within the limit is returned as it came in.
    const std::u16string units = engine::Utf::ToUtf16(utf8);
    return units.size() <= length ? utf8 : engine::Utf::ToUtf8(std::u16string_view(units).substr(0, length));
}

} // namespace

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
    // Relies on the default member values of ScreenChoice, so changing the default kind there
    // changes what this returns.
    return {};
}

// ---- lookup ----

std::string TaskBehaviour::ClassNameForType(std::string_view type)
{
    return std::string(classNamePrefix) + TextUtils::ToCamelCase(type) + std::string(classNameSuffix);
}

bool TaskBehaviour::HasClass(std::string_view className)
{
    const auto& table = TaskRegistry::Behaviours();
    return table.find(className) != table.end();
}

// A type without an entry gets the behaviour registered for "error". That entry must exist in the
// table, because the second lookup is used without another check.
TaskBehaviour& TaskBehaviour::AddForType(engine::Object& target, std::string_view type)
{
    const auto& table = TaskRegistry::Behaviours();
    auto entry = table.find(ClassNameForType(type));
    if (entry == table.end()) entry = table.find(ClassNameForType("error"));
    return entry->second(target);
}

// ---- start ----

void TaskBehaviour::Init()
{
    // The screen has to be built before this runs; without one there is nothing to attach. The
    // position is reset after parenting so that the zero is relative to this object.
    engine::Object* screen = taskObj.Get();
    if (!screen) return;
    screen->SetParent(&GetObject(), false);
    screen->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// The order matters: InitBackground reads the position of the screen that Init is expected to have
// set up. A system lesson returns before the start is recorded, matching the same test in
// BeforeCleanUp.
void TaskBehaviour::InitTb()
{
    Init();
    InitBackground();
    Task* task = CurrentTask();
    if (!task) return;
    const auto lesson = task->lesson.lock();
    if (lesson && lesson->isSystem) return;
    // A preview skips only this event; its start time and TaskStarted call still follow.
    if (GetObject().Name() != "PreviewTask") TEventManager::InvokeEvent(*task, "task_started");
    // Despite its name this holds the moment of the start. Elapsed time is obtained by subtracting
    // it from the current active time.
    timeOnTask = Main::AppTimeActive();
    Main::TaskStarted(*task);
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
        // A story keeps the background it is already painting over.
        if (task->isAnimatedStory && BackgroundImageScript::isGameObject()) return;
        BackgroundImageScript::Instance().InitWithTask(*task->backgroundImage, screen->LocalPosition(),
                                                       nullptr, false);
        return;
    }
    // Reached only when the task has no background image of its own, so one left by an earlier
    // task does not stay behind this screen.
    if (BackgroundImageScript::isGameObject()) BackgroundImageScript::DestroyGO();
}

Task* TaskBehaviour::CurrentTask()
{
    // The task is looked up until one is found and then cached, so a later change of the holder's
    // task is not noticed here.
    if (!currentTask)
        if (const auto* holder = GetObject().GetComponent<pelluvia::CurrentTask>())
            currentTask = holder->task;
    return currentTask;
}

// Each successful path stores the screen in taskObj and returns; whatever fails, or asks for the
// error screen outright, breaks out to the shared warning and fallback below. Parenting is left to
// Init.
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
        // Checked before the object is created, so an unknown screen class leaves no empty object
        // in the world.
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
    // Without the error template taskObj is left untouched, so the task may have no screen; Init
    // and CleanUp both allow for that.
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
    // Must run before the increment, since a count of zero marks the first showing. With a start
    // at 10 and showings at 12 and 30, the stored time stays 2 and the count ends at 2.
    if (hintPanelShowCount == 0) hintPanelFirstShownTime = Main::AppTimeActive() - timeOnTask;
    ++hintPanelShowCount;
}

void TaskBehaviour::HintRequested(std::string_view hintType)
{
    // A hint type not seen before starts from zero. Each key later becomes its own "hint_"
    // property in the end report.
    ++hintsShowCount[std::string(hintType)];
}

void TaskBehaviour::TaskDone()
{
    if (Task* task = CurrentTask()) TEventManager::InvokeEvent(*task, "task_finished");
}

// ---- leave ----

void TaskBehaviour::CleanUp(bool isTaskReplaying)
{
    // Runs first so that the leave event and the report happen while the screen still exists.
    BeforeCleanUp(isTaskReplaying);
    if (engine::Object* screen = taskObj.Get()) GetWorld().Destroy(*screen);
}

void TaskBehaviour::BeforeCleanUp(bool isTaskReplaying)
{
    Task* task = CurrentTask();
    if (!task) return;
    const auto lesson = task->lesson.lock();
    if (lesson && lesson->isSystem) return;
    TEventManager::InvokeEvent(*task, "task_before_leave");
    Main::TaskFinished(*task);
    // Read after the leave event and TaskFinished, so a status changed by either is the one tested
    // and reported.
    TaskResult* result = LessonResult::GetTaskResult(task);
    if (result && result->status() == TaskResult::Status::Done)
    {
        Main::TaskDone(*task);
        if (AchievementsHandler* achievements = PelluviaController::achievementHandler.Get())
            achievements->TaskDone(*task);
    }
    Main::SendEvent("taskEnd", TaskEndProperties(result, isTaskReplaying));
    // Must stay after the report, which reads this result. Only a replay discards it; a normal
    // leave keeps it.
    if (result && isTaskReplaying) LessonResult::DeleteTaskResult(task);
}

AnalyticsClient::Properties TaskBehaviour::TaskEndProperties(TaskResult* result, bool isTaskReplaying)
{
    const Task* task = CurrentTask();
    if (!task) return {};
    std::string statusText;
    int progress = 0;
    std::string resultText;
    // Without a result the status and result texts stay empty and the progress stays 0, but the
    // properties are still sent.
    if (result)
    {
        // For a task in a group, being all correct overrides its own status and reports Done with
        // 100. A negative group id means that the task belongs to none.
        if (task->belongsToGroupId >= 0 && task->isAllCorrect)
        {
            statusText = StatusName(TaskResult::Status::Done);
            progress = 100;
        }
        else
        {
            const TaskResult::Status status = result->status();
            statusText = StatusName(status);
            if (status == TaskResult::Status::FullyViewed)
            {
                // A task only viewed never reports complete: 100 reads as half, 0 as barely begun.
                progress = result->taskProgressPc < 1      ? 1
                           : result->taskProgressPc == 100 ? 50
                                                           : result->taskProgressPc;
            }
            else
            {
                // Stored progress is ignored here: an opened task reports 0 even if some
                // percentage was recorded.
                progress = status == TaskResult::Status::Done ? 100 : 0;
            }
        }
        const std::string json = result->ToJson();
        if (!json.empty() && engine::Utf::ToUtf16(json).size() <= maxReportedResultJson)
        {
            const std::optional<Json> parsed = JsonUtil::Parse(json);
            // Only the "result" member is reported. If the text does not parse or lacks that
            // member, the reported result stays empty.
            const Json* member = parsed ? JsonUtil::Find(*parsed, "result") : nullptr;
            if (member) resultText = CutUnits(JsonUtil::Dump(*member), reportedResultLength);
        }
    }

    const auto lesson = task->lesson.lock();
    AnalyticsClient::Properties properties;
    properties.emplace_back("taskID", std::to_string(task->taskId));
    properties.emplace_back("taskType", task->TaskTypeView());
    // The lesson is held weakly and may be gone by now; the report then carries number 0 and an
    // empty language.
    properties.emplace_back("lessonID", std::to_string(lesson ? lesson->number : 0));
    properties.emplace_back("language", lesson ? lesson->language : std::string());
    properties.emplace_back("taskScore", task->points);
    properties.emplace_back("taskStatus", statusText);
    properties.emplace_back("taskProgress", progress);
    properties.emplace_back("result", resultText);
    properties.emplace_back("timeOnTask",
                            engine::Culture::FormatFixed(Main::AppTimeActive() - timeOnTask, 1));
    properties.emplace_back("teamTag", Lesson::currentTag);
    properties.emplace_back("isReplay", Flag(isTaskReplaying));
    properties.emplace_back("historyStr", task->historyStr);
    if (lesson)
        if (const std::string mrId = lesson->GetMRIdString(); !mrId.empty())
            properties.emplace_back("mrLessonID", mrId);
    // The first-shown time has a meaning only after at least one showing, so both keys are left
    // out otherwise.
    if (hintPanelShowCount > 0)
    {
        properties.emplace_back("hintPanelShown", hintPanelShowCount);
        properties.emplace_back("hintPanelFirstTime",
                                engine::Culture::FormatFixed(hintPanelFirstShownTime, 1));
    }
    // Stories report the use of subtitles, all other tasks the state of the background music; a
    // report never holds both sets.
    if (const auto* story = dynamic_cast<const TaskAnimatedStory*>(task))
    {
        properties.emplace_back("ccClicks", story->ccBtnPushCount);
        properties.emplace_back("ccShown", Flag(!Settings::HasFlag("hideHeaderText")));
    }
    else
    {
        // Inferred from the music setting and the device volume, without asking the player whether
        // a track is running.
        properties.emplace_back("isMusicPlaying",
                                Flag(Settings::MusicOn() && !PlatformAPIs::isOutputVolumeTooLow()));
        // A missing controller is reported as "false", the same as a custom track.
        const BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get();
        properties.emplace_back(
            "isMusicDefault",
            Flag(music && music->backgrdAudioPath == BackgrdMusicController::DEFAULT_MUSIC_PATH));
    }
    for (const auto& [kind, count] : hintsShowCount)
        properties.emplace_back("hint_" + kind, count);
    return properties;
}

} // namespace pelluvia
