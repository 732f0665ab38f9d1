#pragma once

#include "platform/AnalyticsClient.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <map>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Task;
class TaskResult;

// Turns the current task model into a running task screen. The lesson player adds the
// behaviour class of the task's type to the task's screen object (AddForTask) and calls
// InitTb; the behaviour builds the screen under its object, sets the shared background, fires
// "task_started" and counts the start. On leaving, the player calls CleanUp, which fires
// "task_before_leave", counts the finish (and the done state), sends "taskEnd" with the
// task's result and destroys the screen; then it destroys the behaviour.
//
// A type without a behaviour class, and a type or view whose screen is not available (its
// template or screen class is not registered), shows the error task screen, so no task
// leaves the lesson waiting. The screen object belongs to the behaviour (destroyed by
// CleanUp). The task's story events, its background, and the achievements of a task done
// belong to the layers above: they subscribe to the signals below (at start-up, or in a
// test's fixture). Main thread only.
class TaskBehaviour : public engine::Component
{
public:
    // How a behaviour makes its screen: from an object template at a resource path, or as a
    // new object carrying a screen class; Error shows the error task screen.
    struct ScreenChoice
    {
        enum class Kind
        {
            Template,
            Screen,
            Error,
        };
        Kind kind = Kind::Error;
        // The template path or the screen class name.
        std::string key;
        std::string objectName;
        // See TaskScreens::Factory.
        int variant = 0;

        static ScreenChoice FromTemplate(std::string path, std::string name);
        static ScreenChoice WithScreen(std::string screenClass, std::string name, int chatVariant = 0);
        static ScreenChoice ErrorScreen();
        friend bool operator==(const ScreenChoice&, const ScreenChoice&) = default;
    };

    static constexpr std::string_view classNamePrefix = "Pelluvia.TaskBehaviours.Task";
    static constexpr std::string_view classNameSuffix = "Behaviour";
    static constexpr std::string_view errorTemplatePath = "Prefabs/Tasks/Error/TaskError";
    // Name of a new screen object whose screen gives it none.
    static constexpr std::string_view defaultObjectName = "Object";

    // ---- events for the layers above ----
    // A task event by name ("task_started", "task_before_leave", "task_finished"): the task's
    // event handlers run.
    static engine::Signal<Task&, std::string_view> taskEvent;
    // A task left with its result done, after the done count.
    static engine::Signal<const Task&> taskDone;
    // The task has a background: the shared background shows it at the screen's local
    // position, unless the task is a story and a background is already there.
    static engine::Signal<const Task&, engine::Vec3> backgroundWanted;
    // The task has no background of its own: a shared background goes.
    static engine::Signal<> backgroundNotWanted;
    // Asked while "taskEnd" is built: set the flag when the default music is playing.
    static engine::Signal<bool&> musicDefaultAsked;

    // "Pelluvia.TaskBehaviours.Task" + camel-case type + "Behaviour".
    static std::string ClassNameForType(std::string_view type);
    static bool HasClass(std::string_view className);
    // Adds the behaviour class of the type to target; the error behaviour when the type has
    // none (the empty type too: the base builds no screen).
    static TaskBehaviour& AddForType(engine::Object& target, std::string_view type);

    // ---- state of one visit of the task ----
    engine::Handle<engine::Object> taskObj;
    // AppRoot::AppTimeActive() when the task started, seconds.
    float timeOnTask = 0.0f;
    int hintPanelShowCount = 0;
    // Seconds from the start to the first opening of the hints panel; -1 while never opened.
    float hintPanelFirstShownTime = -1.0f;
    // Bought hints per kind name ("Hand", "Letters", "HintText", "BibleHint", "FriendHelp").
    std::map<std::string, int, std::less<>> hintsShowCount;

    // Leave handling, then destroys the screen.
    virtual void CleanUp(bool isTaskReplaying);
    // Builds the screen; the base only hangs an existing screen under this object at the
    // local origin.
    virtual void Init();

    void InitTb();
    void InitBackground();
    // The model from the CurrentTask component of this object, kept after the first use.
    Task* CurrentTask();
    void BeforeCleanUp(bool isTaskReplaying);
    // Fires "task_finished".
    void TaskDone();
    void HintPanelShown();
    void HintRequested(std::string_view hintType);

    // The properties of "taskEnd" for the task's stored result (nullptr when none).
    AnalyticsClient::Properties TaskEndProperties(TaskResult* result, bool isTaskReplaying);

protected:
    // Creates taskObj as the choice says, or the error screen when that screen is not
    // available. Then Init hangs it under this object.
    void BuildScreen(const ScreenChoice& choice);
    // The error task screen as taskObj, under this object keeping its world position.
    void ShowErrorScreen();

private:
    // Adds the behaviour component to the object.
    using Adder = TaskBehaviour& (*)(engine::Object& target);
    // The behaviour classes by class name, built once from the task table (TaskTable.inc).
    static const std::map<std::string, Adder, std::less<>>& Classes();

    Task* currentTask = nullptr;
};

} // namespace pelluvia
