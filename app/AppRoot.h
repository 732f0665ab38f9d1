#pragma once

#include "app/AppStateController.h"
#include "platform/AnalyticsClient.h"

#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The part of the root component that every layer may use: the event sender, the foreground
// time and usage counters of this install, the marks of the catalogue downloads under way and
// the loading indicator. The shell's root component derives from it; the layers below reach
// it through these statics and GetInstance. Counters are per item "<number>_<language>" in the
// preferences store (see UsageCounters). Times are seconds. Main thread only.
class AppRoot : public AppStateController
{
public:
    // The values of this run that the counters, the event sender and the reports read.
    struct Session
    {
        // Set by start-up once the analytics client is initialised; events before are dropped.
        bool didStart = false;
        int lastActiveLesson = 0;
        int lastActiveTask = 0;
        std::string lastActiveTaskType;
        int lastFinishedLesson = 0;
        // Screen names, newest last; "init" from the creation of the root component.
        std::vector<std::string> scenesStack = {"init"};
        // Set by the music scene while a bought song plays.
        bool userListeningMusic = false;
        float totalTimeSpentInForeground = 0.0f;
        float totalTimeSpentInBackground = 0.0f;
        float prevSessionsAppTimeActive = -1.0f;
        float prevAppTimeActive = -1.0f;
        int totalLessonsStarted = 0;
        int totalLessonsFinished = 0;
        int totalLessonsDoneMost = 0;
        int totalLessonsDone = 0;
        int totalTasksStarted = 0;
        int totalTasksFinished = 0;
        int totalTasksDone = 0;
        int totalDownloadsStarted = 0;
        int totalDownloadsFinished = 0;
        int totalDownloadsDone = 0;
        std::map<std::string, int, std::less<>> totalTaskTypeDone;
        // First-time sequences ("ru:7;en:12;").
        std::string sequenceOfLessonsStarted;
        std::string sequenceOfLessonsFinished;
        std::string sequenceOfLessonsDoneMost;
        std::string sequenceOfLessonsDone;
        std::string sequenceOfTasksFinished;
        std::string sequenceOfTasksDone;
        // Task types done so far, joined by ";".
        std::string listOfTaskTypes;
    };
    static Session session;

    // Raised by SendEvent before the event leaves, with its properties: the shell adds the
    // common properties and refreshes the user properties here.
    static inline engine::Signal<AnalyticsClient::Properties&> eventSending;
    // Raised by UpdateLocalizableTexts: the texts of the app language changed.
    static inline engine::Signal<> localizableTextsChanged;

    // Records a screen change: unless isOverlay the name stack restarts; the name goes on top;
    // unless isHidden the event "loadScene" tells analytics.
    static void SetSceneNameAndSendEvent(std::string_view scene, bool isOverlay, bool isHidden);
    // An overlay screen closed: its name goes, and the screen below is recorded afresh. Does
    // nothing to the screens themselves (an overlay removes itself).
    static void UnloadTopSceneName();
    // The name on top of the stack; with an empty stack a warning and "".
    static std::string LastActiveScene();

    // Sends one analytics event (see eventSending); dropped before session.didStart.
    static void SendEvent(std::string_view eventName, AnalyticsClient::Properties properties);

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

    // Each returns 1 when the item was counted for the first time, else 0.
    static int LessonStarted(int number, std::string_view language);
    static int LessonFinished(int number, std::string_view language);
    static int LessonDoneMost(int number, std::string_view language);
    static int LessonDone(int number, std::string_view language);
    static int TaskStarted(int taskId, std::string_view language);
    static int TaskFinished(int taskId, std::string_view language);
    // Also counts the task's type (TaskTypeDone).
    static int TaskDone(int taskId, std::string_view language, std::string_view type);
    static int TaskTypeDone(int taskId, std::string_view language, std::string_view type);
    static int DownloadsStarted(int number, std::string_view language);
    static int DownloadsFinished(int number, std::string_view language);
    static int DownloadsDone(int number, std::string_view language);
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

    // The root component, or nullptr.
    static AppRoot* GetInstance();
    // Raises localizableTextsChanged.
    static void UpdateLocalizableTexts();

    // ---- the root component's screen loaders (the shell's Main builds them) ----
    // Each cleans the Objects tree as its screen needs and builds the screen; recording the
    // screen name and the back entry is the static loaders' part (PelluviaController). The
    // base builds nothing.
    virtual void LoadHome(bool forceNotLoadSysScene) {}
    // False, having changed nothing, when there is no lesson to build the scene for.
    virtual bool LoadLesson(bool isSysLesson) { return false; }
    virtual void LoadSettings(bool isDevSettings) {}
    virtual void LoadInfoScene() {}
    virtual void LoadShopScene() {}
    virtual void LoadAudioStoryScene() {}
    virtual void LoadHowToPlay() {}
    virtual void LoadAbout() {}
    virtual void LoadAccount() {}
    virtual void LoadLangScene() {}
    virtual void LoadAvatars() {}
    virtual void LoadChatList() {}
    virtual void LoadShareScene() {}
    virtual void LoadRateScene() {}
    virtual void LoadWelcomeScene() {}
    virtual void LoadNotifyScene() {}
    virtual void LoadPaperScene() {}
    virtual void LoadLabScene() {}
    // Does nothing (the language screen is LoadLangScene's).
    virtual void LoadLanguageSelection() {}
    virtual void LoadTextStory(std::string_view nameScene, std::string_view titleStr, std::string_view sVerse,
                               std::string_view sRef)
    {
    }
    // The overlay on top closed: its name goes and the screen below is announced again.
    virtual void UnloadTopSceneAndReturnToPrevious() { UnloadTopSceneName(); }

    // ---- the root component's loading indicators (the shell's Main builds them; the layers
    // reach them through PelluviaController::ShowLoadingIndicator and its neighbours) ----
    virtual void ShowLoadingBar(bool bHidden, bool isSimple, float localPosY) {}
    virtual void HideLoadingBar() {}
    virtual void ShowSpinner() {}
    virtual void HideSpinner() {}
    virtual bool IsLoadingBarActive() const { return false; }

    // Set when the start-up sequence reaches its last stage.
    bool didMainStartCompleted = false;
    // Foreground seconds while the lesson scene was shown.
    float totalTimeSpentOnLessons = 0.0f;
    // Real seconds since start-up at the previous frame.
    float prevRealtimeTime = 0.0f;
    float prevForegroundTimeStored = 0.0f;
    // Set when the app returns to the foreground.
    float timeOfLastForegroundEvent = -7.0f;

    // Running-marks of the catalogue refresh: language -> cache timestamp of its download.
    bool isUpdatingL1(std::string_view l) const;
    // False when the language was already marked (or not marked, for remove).
    bool addToUpdatingL1Table(std::string_view l, std::uint64_t ts);
    bool removeFromUpdatingL1Table(std::string_view l);
    std::map<std::string, std::uint64_t, std::less<>> updatingL1Table;

    // A fresh session and no subscribers (tests).
    static void ResetForTests();
};

} // namespace pelluvia
