/*
 * Keeps the stack of screen names, sends analytics events and passes usage counts on to
 * UsageCounters. The static session is the shared state: it holds the stack, the totals and
 * sequences handed to the counters, and the last lesson and task that "loadScene" events report.
 * Events pass through SendEvent, which drops them until didStart is set. The marks of running
 * downloads belong to the root instance instead.
 */
#include "app/AppRoot.h"

#include "app/Dbg.h"
#include "app/UsageCounters.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Joins two key parts, such as "lesson_" and "started_" into "lesson_started_"; the copies are
// needed because two string views can't be added.
std::string Prefix(std::string_view first, std::string_view second)
{
    return std::string(first) + std::string(second);
}

} // namespace

AppRoot::Session AppRoot::session;

void AppRoot::SendEvent(std::string_view eventName, AnalyticsClient::Properties properties)
{
    // Leaving before the signal means subscribers don't run for a dropped event either.
    if (!session.didStart) return;
    // Subscribers get the properties by reference and can add to them, so this must come before
    // the move below.
    eventSending.Raise(properties);
    AnalyticsClient::Instance().LogEvent(eventName, std::move(properties));
}

void AppRoot::SetSceneNameAndSendEvent(std::string_view scene, bool isOverlay, bool isHidden)
{
    auto& stack = session.scenesStack;
    if (!isOverlay) stack.clear();
    stack.emplace_back(scene);
    // A hidden screen is already on the stack here; only its event is left out.
    if (isHidden) return;
    SendEvent("loadScene", {{"scene", std::string(scene)},
                            {"startLessonID", session.lastActiveLesson},
                            {"taskID", session.lastActiveTask},
                            {"taskType", session.lastActiveTaskType},
                            {"endLessonID", session.lastFinishedLesson}});
}

// With {"a", "b"} on the stack, "b" goes, then "a" is taken off and recorded again, leaving {"a"}
// and one "loadScene" event for it. A stack that is empty, or becomes so after the first pop,
// sends nothing.
void AppRoot::UnloadTopSceneName()
{
    auto& stack = session.scenesStack;
    if (stack.empty()) return;
    stack.pop_back();
    if (stack.empty()) return;
    // Must be a copy, since the pop below destroys the string on the stack.
    const std::string below = stack.back();
    stack.pop_back();
    // Passed as an overlay so that the names further down aren't cleared.
    SetSceneNameAndSendEvent(below, true, false);
}

std::string AppRoot::LastActiveScene()
{
    if (session.scenesStack.empty())
    {
        Dbg::LogWarning("!!! sceneStack is empty!!!");
        return {};
    }
    return session.scenesStack.back();
}

float AppRoot::AppTimeActive()
{
    // Time in the session counts only while a root component exists, and a negative total reads as
    // 0.
    return GetInstance() ? std::max(session.totalTimeSpentInForeground, 0.0f) : 0.0f;
}

float AppRoot::AppTimeSinceInstall()
{
    return UsageCounters::AppTimeSinceInstall(AppTimeActive());
}

int AppRoot::CurrentMinute()
{
    return UsageCounters::CurrentMinute();
}

int AppRoot::CurrentDay()
{
    return UsageCounters::CurrentDay();
}

int AppRoot::DayOfInstall()
{
    return UsageCounters::DayOfInstall();
}

int AppRoot::DaysSinceInstall()
{
    // If the install day is 100 and today is 103 this gives 3; on the install day itself it gives
    // 0.
    return CurrentDay() - DayOfInstall();
}

int AppRoot::DaysInARowAppLaunched()
{
    return UsageCounters::DaysInARowAppLaunched();
}

int AppRoot::LessonStarted(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(lessonKey, startedKey),
                                            &session.sequenceOfLessonsStarted, session.totalLessonsStarted);
}

int AppRoot::LessonFinished(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(lessonKey, finishedKey),
                                            &session.sequenceOfLessonsFinished, session.totalLessonsFinished);
}

int AppRoot::LessonDoneMost(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(lessonKey, doneMostKey),
                                            &session.sequenceOfLessonsDoneMost, session.totalLessonsDoneMost);
}

int AppRoot::LessonDone(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(lessonKey, doneKey),
                                            &session.sequenceOfLessonsDone, session.totalLessonsDone);
}

int AppRoot::TaskStarted(int taskId, std::string_view language)
{
    // The session keeps no sequence for started tasks, so null goes in its place; the download
    // counts below do the same.
    return UsageCounters::RegisterTaskEvent(taskId, language, Prefix(taskKey, startedKey), nullptr,
                                            session.totalTasksStarted);
}

int AppRoot::TaskFinished(int taskId, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(taskId, language, Prefix(taskKey, finishedKey),
                                            &session.sequenceOfTasksFinished, session.totalTasksFinished);
}

int AppRoot::TaskDone(int taskId, std::string_view language, std::string_view type)
{
    const int result = UsageCounters::RegisterTaskEvent(taskId, language, Prefix(taskKey, doneKey),
                                                        &session.sequenceOfTasksDone, session.totalTasksDone);
    // Runs whether or not the task was counted for the first time; its own result is ignored, and
    // the caller gets the task's.
    TaskTypeDone(taskId, language, type);
    return result;
}

int AppRoot::TaskTypeDone(int taskId, std::string_view language, std::string_view type)
{
    // Uses the same "task_done_" prefix as TaskDone, with the type passed separately.
    return UsageCounters::RegisterTaskTypeEvent(taskId, language, Prefix(taskKey, doneKey), type,
                                                session.totalTaskTypeDone, session.listOfTaskTypes);
}

int AppRoot::DownloadsStarted(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(downloadKey, startedKey), nullptr,
                                            session.totalDownloadsStarted);
}

int AppRoot::DownloadsFinished(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(downloadKey, finishedKey), nullptr,
                                            session.totalDownloadsFinished);
}

int AppRoot::DownloadsDone(int number, std::string_view language)
{
    return UsageCounters::RegisterTaskEvent(number, language, Prefix(downloadKey, doneKey), nullptr,
                                            session.totalDownloadsDone);
}

void AppRoot::UpdateTotalsForLessons()
{
    UsageCounters::UpdateTotalsForLessons();
}

AppRoot* AppRoot::GetInstance()
{
    return mainScript.Get();
}

void AppRoot::UpdateLocalizableTexts()
{
    localizableTextsChanged.Raise();
}

bool AppRoot::isUpdatingL1(std::string_view l) const
{
    // The map's std::less<> lets find take the view without building a string.
    return updatingL1Table.find(l) != updatingL1Table.end();
}

bool AppRoot::addToUpdatingL1Table(std::string_view l, std::uint64_t ts)
{
    // An existing mark is not overwritten: after adding "ru" with 5, adding "ru" with 9 returns
    // false and 5 stays.
    return updatingL1Table.emplace(std::string(l), ts).second;
}

bool AppRoot::removeFromUpdatingL1Table(std::string_view l)
{
    const auto mark = updatingL1Table.find(l);
    if (mark == updatingL1Table.end()) return false;
    updatingL1Table.erase(mark);
    return true;
}

void AppRoot::ResetForTests()
{
    // Puts back the single name "init" on the stack and clears didStart, so events are dropped
    // again until it is set.
    session = Session{};
    // Replacing a signal drops its subscribers, so they must subscribe again after a reset.
    eventSending = engine::Signal<AnalyticsClient::Properties&>{};
    localizableTextsChanged = engine::Signal<>{};
}

} // namespace pelluvia
