#pragma once

#include "app/AppStateController.h"
#include "app/PelluviaController.h"
#include "platform/AnalyticsClient.h"
#include "settings/Settings.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class DeepLinkCtrl;
class Lesson;
class PelSprite;
class Task;

// The root component of the app's only scene. Here so far: the event sender with its common
// properties, the user properties and usage counters, the start-up documents and catalogue
// refresh, the install report, the platform bridge's entry points, the last active lesson and
// task, the localisable level names and the edition border; the start-up sequence and the
// scene stacks come with the start-up work.
class Main final : public AppStateController
{
public:
    // Set by start-up once the analytics client is initialised; events before are dropped.
    static inline bool didStart = false;
    static inline int lastActiveLesson = 0;
    static inline int lastActiveTask = 0;
    // Names of the difficulty levels, rebuilt by UpdateLocalizableTexts.
    static inline std::vector<Settings::DifficultyLevel> difficultyLevels;
    // Set when the start-up sequence reaches its last stage.
    bool didMainStartCompleted = false;

    // Sends one analytics event with the common properties (a property the caller set wins)
    // after refreshing the user properties; dropped before didStart.
    static void SendEvent(std::string_view eventName, AnalyticsClient::Properties properties);

    // ==== analytics user properties and usage counters ====
    // Bookkeeping of the user properties and counters lives in AnalyticsEvents and
    // UsageCounters; the fields below are the values other parts read.

    // Refreshes the analytics user properties when a watched value changed (or always).
    static void UpdateUserProps(bool all);
    // Foreground seconds of this run (0 without the root component).
    static float AppTimeActive();
    // Foreground seconds since install; stored at most once per 5 s of foreground time.
    static float AppTimeSinceInstall();
    // Whole minutes and days (UTC) since the install epoch 2017-12-17 00:00 UTC.
    static int CurrentMinute();
    static int CurrentDay();
    static int DayOfInstall();
    static int DaysSinceInstall();
    // The days-in-a-row streak of starts, on the local clock (the next day counts after at
    // least 4 whole hours).
    static int DaysInARowAppLaunched();
    // Once per frame: adds the frame to the foreground time (frames over 3 s add nothing).
    void UpdateAppTime();
    // Each returns 1 when the item was counted for the first time, else 0.
    static int LessonStarted(const Lesson& lesson);
    static int LessonFinished(const Lesson& lesson);
    static int LessonDoneMost(const Lesson& lesson);
    static int LessonDone(const Lesson& lesson);
    static int TaskStarted(const Task& task);
    static int TaskFinished(const Task& task);
    static int TaskDone(const Task& task);
    static int TaskTypeDone(const Task& task);
    static int DownloadsStarted(const Lesson& lesson);
    static int DownloadsFinished(const Lesson& lesson);
    static int DownloadsDone(const Lesson& lesson);
    // Reloads every total and sequence from the preferences (once, at start-up).
    static void UpdateTotalsForLessons();

    // Key parts of the counters' preference keys.
    static constexpr std::string_view taskKey = "task_";
    static constexpr std::string_view lessonKey = "lesson_";
    static constexpr std::string_view downloadKey = "dnld_";
    static constexpr std::string_view doneKey = "done_";
    static constexpr std::string_view startedKey = "started_";
    static constexpr std::string_view finishedKey = "finished_";
    static constexpr std::string_view doneMostKey = "doneMost_";
    static constexpr std::string_view totalKey = "total";
    static constexpr std::string_view sequenceKey = "sequence";
    static constexpr std::string_view noSequence = "-";
    static constexpr std::string_view countsKey = "cnts";
    static constexpr std::string_view typesListKey = "types";

    static inline int lastFinishedLesson = 0;
    // Set by the music scene while a bought song plays.
    static inline bool userListeningMusic = false;
    // The name of the screen on top of the scene stack.
    static inline std::string lastActiveScene;
    // Seconds.
    static inline float totalTimeSpentInForeground = 0.0f;
    static inline float totalTimeSpentInBackground = 0.0f;
    static inline float prevSessionsAppTimeActive = -1.0f;
    static inline float prevAppTimeActive = -1.0f;
    static inline int totalLessonsStarted = 0;
    static inline int totalLessonsFinished = 0;
    static inline int totalLessonsDoneMost = 0;
    static inline int totalLessonsDone = 0;
    static inline int totalTasksStarted = 0;
    static inline int totalTasksFinished = 0;
    static inline int totalTasksDone = 0;
    static inline int totalDownloadsStarted = 0;
    static inline int totalDownloadsFinished = 0;
    static inline int totalDownloadsDone = 0;
    static inline std::map<std::string, int, std::less<>> totalTaskTypeDone;
    // First-time sequences ("ru:7;en:12;").
    static inline std::string sequenceOfLessonsStarted;
    static inline std::string sequenceOfLessonsFinished;
    static inline std::string sequenceOfLessonsDoneMost;
    static inline std::string sequenceOfLessonsDone;
    static inline std::string sequenceOfTasksFinished;
    static inline std::string sequenceOfTasksDone;
    // Task types done so far, joined by ";".
    static inline std::string listOfTaskTypes;

    // Real seconds since start-up at the previous frame.
    float prevRealtimeTime = 0.0f;
    float prevForegroundTimeStored = 0.0f;
    // Set when the app returns to the foreground.
    float timeOfLastForegroundEvent = -7.0f;
    // Foreground seconds while the lesson scene was shown.
    float totalTimeSpentOnLessons = 0.0f;

    // ==== start-up documents, catalogue refresh, install report ====
    // The logic lives in StartupDocuments, CatalogueRefresh and InstallReport.

    using BoolCallback = std::function<void(bool)>;

    // Stage 0 of start-up: the feature document, at most 5 s of frame time.
    engine::Routine GetAdditionalDataJsonIe();
    // Fetches the feature document from the current API host; true when a new one was stored.
    void GetAdditionalDataJson(BoolCallback callback);
    // Applies a fetched feature document; true when it was new, valid and stored.
    bool FeaturesInit(const std::optional<std::string>& currentAddJson,
                      const std::optional<std::string>& newAddJson);
    // Stage 1: the language list, at most 3 s of frame time.
    engine::Routine GetLanguagesJsonIe();
    void GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                          BoolCallback callback);
    // Stage 2: the app texts, at most 500 frames.
    engine::Routine GetAppTextsAndInitIe();
    // Starts a catalogue refresh of the current language unless one runs (then the request is
    // dropped without a callback). jumpTs 0 means the hourly cache key.
    void TryToUpdateLessonsJson(bool missingOldJson, bool force, std::uint64_t jumpTs, BoolCallback callback);
    // The refresh routine; its callback comes exactly once.
    engine::Routine DoTryToUpdateLessonsJsonIe(bool missingOldJson, bool force, std::string language,
                                               std::uint64_t jumpTs, BoolCallback callback);
    // Cancels one language's refresh, or all (and forgets every fetch minute) for "".
    void CancelUpdateLessonsJson(std::string_view language);
    bool isUpdatingL1(std::string_view l) const;
    bool addToUpdatingL1Table(std::string_view l, std::uint64_t ts);
    bool removeFromUpdatingL1Table(std::string_view l);
    // The install report of start-up: the "AppInstalled" event and the back end's request,
    // retried at later starts until the back end accepted it.
    void ReportAppInstall();
    // The install report's form POST; stores "app_installed_event_sent" when the back end answers.
    engine::Routine postInstallTrackingRequest(std::string url, bool isTrackingEnabled);

    // The last feature-document fetch returned a non-empty text.
    bool isHostReachable = false;
    // Running-marks: language -> cache timestamp of its catalogue download under way.
    std::map<std::string, std::uint64_t, std::less<>> updatingL1Table;
    engine::RoutineHandle TryToUpdateLessonsJsonCo;
    // A refresh of the current language's catalogue ended with a valid document.
    bool isLessonsJsonUpdated = false;
    // Set by the start-up sequence: first start after installation, first start after an update.
    bool isFreshAppInstall = false;
    bool isFreshAppUpdate = false;

    // ==== links, shares and notifications from the platform bridge ====

    static inline engine::Handle<DeepLinkCtrl> deepLinkCtrl;
    // Set once the first screen has been opened.
    bool didMainStartCompletedWithHome = false;
    // Takes the pending deep link from the platform bridge and follows its fragment.
    void CheckDeepLinkActivated();
    // The OS share sheet's result: sends "shareAction".
    void ShowShareDialogue_ActionCallback(bool didHelp, std::string_view action,
                                          std::string_view destination);
    // The prompt the engagement check chose last was the rate prompt.
    bool isRateAppQuestion = false;
    // A notification was tapped.
    void OnNotificationTap();
    bool didGetNotificationTap = false;
    // The root component, or nullptr.
    static Main* GetInstance();
    // The splash and the small loading indicator (nothing to hide until they exist).
    static void HideLoadingIndicator() {}
    static void HideLoadingIndicatorSimple() {}

    // Per frame: the foreground time (the rest of the per-frame step comes with the back key).
    void Update() override;
    // Rebuilds the localised difficulty-level names.
    static void UpdateLocalizableTexts();

    // The edition's border frame around the home screen (when the edition has one) at depth
    // posZ; -1 means the navigation bar's depth plus one padding unit. The border is created
    // once and later calls only move it.
    void SetFlavorFrame(float posZ);
    engine::Handle<PelSprite> borderSpr;

    static void ResetForTests();
};

} // namespace pelluvia
