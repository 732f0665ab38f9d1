/*
 * Gathers entry points of the running app and forwards most of them: usage counts go to
 * UsageCounters, document loading to StartupDocuments, lesson updates to CatalogueRefresh and user
 * properties to AnalyticsEvents. The event methods choose the key, sequence and total that belong
 * to each kind of event. Handled here are the gate that holds back events before the start, the
 * table of updates in progress, the parsing of deep links, the list of difficulty levels and the
 * border sprite.
 */
#include "app/Main.h"

#include "app/AnalyticsEvents.h"
#include "app/AppConfig.h"
#include "app/CatalogueRefresh.h"
#include "app/Dbg.h"
#include "app/InstallReport.h"
#include "app/PlatformAPIs.h"
#include "app/StartupDocuments.h"
#include "app/UsageCounters.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "engagement/DeepLinkCtrl.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "ui/PelSprite.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

// Drops the event until didStart is set. The common properties are merged first, then the user
// properties are updated, and the event goes out after both.
void Main::SendEvent(std::string_view eventName, AnalyticsClient::Properties properties)
{
    if (!didStart) return;
    AnalyticsClient::Properties merged = AnalyticsEvents::WithCommonProperties(std::move(properties));
    UpdateUserProps(false);
    AnalyticsClient::Instance().LogEvent(eventName, std::move(merged));
}

// ---- analytics user properties and usage counters ----

void Main::UpdateUserProps(bool all)
{
    AnalyticsEvents::UpdateUserProps(all);
}

// Works without an instance: no mainScript gives 0, and a negative foreground total is raised to
// 0.
float Main::AppTimeActive()
{
    return mainScript ? std::max(totalTimeSpentInForeground, 0.0f) : 0.0f;
}

float Main::AppTimeSinceInstall()
{
    return UsageCounters::AppTimeSinceInstall(AppTimeActive());
}

int Main::CurrentMinute()
{
    return UsageCounters::CurrentMinute();
}

int Main::CurrentDay()
{
    return UsageCounters::CurrentDay();
}

int Main::DayOfInstall()
{
    return UsageCounters::DayOfInstall();
}

// A difference of day numbers, 0 on the day of install: day 105 with an install on day 100 gives
// 5.
int Main::DaysSinceInstall()
{
    return CurrentDay() - DayOfInstall();
}

int Main::DaysInARowAppLaunched()
{
    return UsageCounters::DaysInARowAppLaunched();
}

void Main::UpdateAppTime()
{
    UsageCounters::UpdateAppTime(*this);
}

namespace
{

std::string Prefix(std::string_view first, std::string_view second)
{
    return std::string(first) + std::string(second);
}

// The language of the task's lesson (the app's when the lesson is gone).
std::string TaskLanguage(const Task& task)
{
    // Holds the lesson while its language is copied, since the task's own reference does not keep
    // it alive.
    const auto lesson = task.lesson.lock();
    return lesson ? lesson->language : Settings::Language();
}

} // namespace

// The key is lessonKey followed by startedKey, and the lesson's number and language go with it.
// The other lesson methods differ in the suffix and in the sequence and total they pass, so these
// three must be changed together.
int Main::LessonStarted(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(lessonKey, startedKey),
                                            &sequenceOfLessonsStarted, totalLessonsStarted);
}

int Main::LessonFinished(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(lessonKey, finishedKey),
                                            &sequenceOfLessonsFinished, totalLessonsFinished);
}

int Main::LessonDoneMost(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(lessonKey, doneMostKey),
                                            &sequenceOfLessonsDoneMost, totalLessonsDoneMost);
}

int Main::LessonDone(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(lessonKey, doneKey),
                                            &sequenceOfLessonsDone, totalLessonsDone);
}

// Passes nullptr for the sequence: TaskFinished and TaskDone have one, starting has none. Tasks go
// by taskId where lessons go by number.
int Main::TaskStarted(const Task& task)
{
    return UsageCounters::RegisterTaskEvent(task.taskId, TaskLanguage(task), Prefix(taskKey, startedKey),
                                            nullptr, totalTasksStarted);
}

int Main::TaskFinished(const Task& task)
{
    return UsageCounters::RegisterTaskEvent(task.taskId, TaskLanguage(task), Prefix(taskKey, finishedKey),
                                            &sequenceOfTasksFinished, totalTasksFinished);
}

int Main::TaskDone(const Task& task)
{
    // Registers the task first and its type second; the caller gets the first result and the
    // second is dropped.
    const int result = UsageCounters::RegisterTaskEvent(
        task.taskId, TaskLanguage(task), Prefix(taskKey, doneKey), &sequenceOfTasksDone, totalTasksDone);
    TaskTypeDone(task);
    return result;
}

// Uses the same id, language and key as TaskDone and adds the task's type. TaskDone calls it
// already, so a caller of both would register the type twice.
int Main::TaskTypeDone(const Task& task)
{
    return UsageCounters::RegisterTaskTypeEvent(task.taskId, TaskLanguage(task), Prefix(taskKey, doneKey),
                                                task.type, totalTaskTypeDone, listOfTaskTypes);
}

// Downloads go by lesson number and language too, so in the key only the downloadKey prefix tells
// them from lesson events. They have no sequence, hence the nullptr.
int Main::DownloadsStarted(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(downloadKey, startedKey),
                                            nullptr, totalDownloadsStarted);
}

int Main::DownloadsFinished(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(downloadKey, finishedKey),
                                            nullptr, totalDownloadsFinished);
}

int Main::DownloadsDone(const Lesson& lesson)
{
    return UsageCounters::RegisterTaskEvent(lesson.number, lesson.language, Prefix(downloadKey, doneKey),
                                            nullptr, totalDownloadsDone);
}

void Main::UpdateTotalsForLessons()
{
    UsageCounters::UpdateTotalsForLessons();
}

// ---- start-up documents, catalogue refresh, install report ----

engine::Routine Main::GetAdditionalDataJsonIe()
{
    return StartupDocuments::GetAdditionalDataJsonIe(*this);
}

void Main::GetAdditionalDataJson(BoolCallback callback)
{
    StartupDocuments::GetAdditionalDataJson(*this, std::move(callback));
}

bool Main::FeaturesInit(const std::optional<std::string>& currentAddJson,
                        const std::optional<std::string>& newAddJson)
{
    return StartupDocuments::FeaturesInit(*this, currentAddJson, newAddJson);
}

engine::Routine Main::GetLanguagesJsonIe()
{
    return StartupDocuments::GetLanguagesJsonIe(*this);
}

void Main::GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                            BoolCallback callback)
{
    StartupDocuments::GetLanguagesJson(std::move(jsonPath), std::move(curLangsJson), std::move(callback));
}

engine::Routine Main::GetAppTextsAndInitIe()
{
    return StartupDocuments::GetAppTextsAndInitIe(*this);
}

void Main::TryToUpdateLessonsJson(bool missingOldJson, bool force, std::uint64_t jumpTs,
                                  BoolCallback callback)
{
    CatalogueRefresh::TryToUpdateLessonsJson(*this, missingOldJson, force, jumpTs, std::move(callback));
}

engine::Routine Main::DoTryToUpdateLessonsJsonIe(bool missingOldJson, bool force, std::string language,
                                                 std::uint64_t jumpTs, BoolCallback callback)
{
    return CatalogueRefresh::DoTryToUpdateLessonsJsonIe(*this, missingOldJson, force, std::move(language),
                                                        jumpTs, std::move(callback));
}

void Main::CancelUpdateLessonsJson(std::string_view language)
{
    CatalogueRefresh::CancelUpdateLessonsJson(*this, language);
}

bool Main::isUpdatingL1(std::string_view l) const
{
    // The look-up is by string_view, so the table must compare keys without converting them to
    // std::string.
    return updatingL1Table.find(l) != updatingL1Table.end();
}

bool Main::addToUpdatingL1Table(std::string_view l, std::uint64_t ts)
{
    // emplace never overwrites: adding one key with 5 and then with 9 gives true, then false, and
    // the 5 stays. The result thus tells a caller whether it was the one to set the mark.
    return updatingL1Table.emplace(std::string(l), ts).second;
}

bool Main::removeFromUpdatingL1Table(std::string_view l)
{
    const auto mark = updatingL1Table.find(l);
    if (mark == updatingL1Table.end()) return false;
    updatingL1Table.erase(mark);
    return true;
}

void Main::ReportAppInstall()
{
    InstallReport::ReportAppInstall(*this);
}

engine::Routine Main::postInstallTrackingRequest(std::string url, bool isTrackingEnabled)
{
    return InstallReport::postInstallTrackingRequest(std::move(url), isTrackingEnabled);
}

// ---- links, shares and notifications from the platform bridge ----

void Main::CheckDeepLinkActivated()
{
    // The callback captures nothing and looks up deepLinkCtrl when it runs, so it does not rely on
    // this object still existing by then.
    PlatformAPIs::GetDeepLink(
        [](std::string link)
        {
            const std::size_t start = link.find("/#");
            if (start == std::string::npos) return;
            const std::size_t end = link.find("/#", start + 2);
            // Takes the text after the first "/#" up to the next one, or to the end without a
            // second: in x/#abc/#y start is 1 and end is 6, so 6 - 1 - 2 gives the 3 characters
            // abc.
            const std::string fragment =
                link.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
            // Two marks in a row, or a single one at the very end, leave nothing to go to.
            if (fragment.empty()) return;
            if (DeepLinkCtrl* controller = deepLinkCtrl.Get())
                controller->Goto(fragment, false, true, false);
            else
                Dbg::LogWarning("Deep link " + link + " ignored: no deep-link controller");
        });
}

void Main::ShowShareDialogue_ActionCallback(bool, std::string_view action, std::string_view destination)
{
    const auto counter = [](std::string_view key) { return Settings::GetInt(key, 0); };
    SendEvent("shareAction", {{"request", std::string(isRateAppQuestion ? "rate" : "share")},
                              {"action", std::string(action)},
                              {"destination", std::string(destination)},
                              {"timesShown", counter("timesQuestionAboutShareAsked")},
                              {"timesShared", counter("timesShareWithFriendsPressed")}});
}

void Main::OnNotificationTap()
{
    // The welcome-back check after a tap comes with the reminders; start-up reads the flag.
    didGetNotificationTap = true;
}

Main* Main::GetInstance()
{
    return mainScript.Get();
}

void Main::Update()
{
    UpdateAppTime();
}

// Rebuilds the list from empty, so repeated calls add no duplicates. Labels are fixed in the
// language of the moment and need another call after it changes. Values count from 0 and labels
// from 1, so value 0 is shown as level 1.
void Main::UpdateLocalizableTexts()
{
    const std::string label = Localization::Translate("Level");
    difficultyLevels.clear();
    for (int j = 0; j < Features::difficultyLevels; ++j)
        difficultyLevels.push_back({j, label + ": " + std::to_string(j + 1)});
    // The universal level takes the first value past the normal ones: if there were 5 levels, they
    // would hold 0 to 4 and it would get 5.
    if (Settings::ShowUniversalLevel())
        difficultyLevels.push_back(
            {Features::difficultyLevels, label + ": " + (Settings::Language() == "ru" ? "ВСЕ" : "ALL")});
}

void Main::SetFlavorFrame(float posZ)
{
    // The sprite is created only while there is none; later calls just move it.
    if (AppConfig::EnableHomeSceneBorder && !borderSpr)
        borderSpr = PelSprite::CreateSpriteFromTexture(
            "BorderTvk", objectsTrf.Get(), {ScreenWidth, ScreenHeight}, "Textures/border_tvk", false, false,
            engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    PelSprite* border = borderSpr.Get();
    // Without a border, whether switched off or not created, borderFramePosZ keeps its old value.
    if (!border) return;
    // -1 asks for the default depth, so a depth of exactly -1 cannot be requested.
    if (posZ == -1.0f) posZ = naviBarPosZ + padding;
    borderFramePosZ = posZ;
    border->GetObject().SetLocalPosition({0.0f, 0.0f, posZ});
}

void Main::ResetForTests()
{
    didStart = false;
    lastActiveLesson = 0;
    lastActiveTask = 0;
    difficultyLevels.clear();
    lastFinishedLesson = 0;
    userListeningMusic = false;
    lastActiveScene.clear();
    totalTimeSpentInForeground = 0.0f;
    totalTimeSpentInBackground = 0.0f;
    // -1 is a value AppTimeActive never returns, so it cannot pass for a measured time as 0 could.
    prevSessionsAppTimeActive = -1.0f;
    prevAppTimeActive = -1.0f;
    totalLessonsStarted = totalLessonsFinished = totalLessonsDoneMost = totalLessonsDone = 0;
    totalTasksStarted = totalTasksFinished = totalTasksDone = 0;
    totalDownloadsStarted = totalDownloadsFinished = totalDownloadsDone = 0;
    totalTaskTypeDone.clear();
    sequenceOfLessonsStarted.clear();
    sequenceOfLessonsFinished.clear();
    sequenceOfLessonsDoneMost.clear();
    sequenceOfLessonsDone.clear();
    sequenceOfTasksFinished.clear();
    sequenceOfTasksDone.clear();
    listOfTaskTypes.clear();
    deepLinkCtrl.Reset();
    AnalyticsEvents::ResetForTests();
}

} // namespace pelluvia
