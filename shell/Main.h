#pragma once

#include "app/AppRoot.h"
#include "app/SystemLesson.h"
#include "platform/AnalyticsClient.h"
#include "settings/Settings.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Input;
}

namespace pelluvia
{

class DeepLinkCtrl;
class Lesson;
class OneSignalHelper;
class PelSprite;
class Task;

// The root component of the app's only scene, over the app core's AppRoot: the user
// properties, the start-up documents and catalogue refresh, the install report, the platform
// bridge's entry points, the localisable level names and the edition border; the state and
// decisions of the start-up (StartupSequence runs it), the screen loaders that clean the
// Objects tree and build each screen, the splash and loading indicators, and the per-frame
// step with the back key. Main thread only.
class Main final : public AppRoot
{
public:
    struct State
    {
        // Names of the difficulty levels, rebuilt by RebuildLocalizableTexts.
        std::vector<Settings::DifficultyLevel> difficultyLevels;
    };
    static State state;

    // Refreshes the analytics user properties when a watched value changed (or always).
    static void UpdateUserProps(bool all);
    // Once per frame: adds the frame to the foreground time (frames over 3 s add nothing).
    void UpdateAppTime();
    // The counters of AppRoot for a lesson (its number and language).
    using AppRoot::DownloadsDone;
    using AppRoot::DownloadsFinished;
    using AppRoot::DownloadsStarted;
    using AppRoot::LessonDone;
    using AppRoot::LessonDoneMost;
    using AppRoot::LessonFinished;
    using AppRoot::LessonStarted;
    static int LessonStarted(const Lesson& lesson);
    static int LessonFinished(const Lesson& lesson);
    static int LessonDoneMost(const Lesson& lesson);
    static int LessonDone(const Lesson& lesson);
    static int DownloadsStarted(const Lesson& lesson);
    static int DownloadsFinished(const Lesson& lesson);
    static int DownloadsDone(const Lesson& lesson);

    // ==== start-up documents, catalogue refresh, install report ====
    // The logic lives in StartupDocuments, CatalogueRefresh and InstallReport.

    using BoolCallback = std::function<void(bool)>;

    // Stage 0 of start-up: the feature document, at most 5 s of frame time.
    engine::Routine GetAdditionalDataJsonIe();
    // Fetches the feature document from the current API host; true when it was applied.
    void GetAdditionalDataJson(BoolCallback callback);
    // Applies a fetched feature document, storing it when it differs from the stored copy; true
    // when the fetched document was applied (whether or not the copy could be written).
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
    // The install report of start-up: the "AppInstalled" event and the back end's request, once
    // per installation whatever the request's outcome.
    void ReportAppInstall();
    // The install report's form POST; stores "app_installed_event_sent" when the back end answers.
    engine::Routine postInstallTrackingRequest(std::string url, bool isTrackingEnabled);

    // The last feature-document fetch returned a non-empty text.
    bool isHostReachable = false;
    engine::RoutineHandle TryToUpdateLessonsJsonCo;
    // A refresh of the current language's catalogue ended with a valid document.
    bool isLessonsJsonUpdated = false;
    // Set by the start-up sequence: first start after installation, first start after an update.
    bool isFreshAppInstall = false;
    bool isFreshAppUpdate = false;

    // ==== links, shares and notifications from the platform bridge ====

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
    // Rebuilds the localised difficulty-level names (on AppRoot::localizableTextsChanged).
    static void RebuildLocalizableTexts();

    // ==== start-up role (the sequence itself is StartupSequence) ====

    // From the stored versions: a fresh install (none stored; the first-install version is
    // written once) or an update (another one); either stores this version and, in a developer
    // build, switches developer mode and the new navigation on. Also isWizardShown, oldVersion.
    void UpdateAppLifecycleFlags();
    // The server features changed: the localisable texts are rebuilt.
    static void OnFeaturesUpdate();
    // Opens the welcome-back scene when it is due (or forced) and its lesson is downloaded;
    // true when it was opened. Never before the start has completed.
    bool ShowWelcomeIfNeeded(bool afterTap, bool forceShow);
    // The timing rule of the welcome-back scene (epoch seconds of the stored times).
    bool TestIfShouldShowWelcome(bool afterTap) const;
    // Reopens the lesson and task left unfinished; true when a lesson was opened.
    bool RestartLesson();
    // A system scene closed: the last lesson again when asked (or after an engagement scene),
    // else home.
    void RestartLessonOrGoHome(bool isRestart);
    // Opens a downloaded lesson at a task; false (nothing opened) when the lesson is unknown or
    // not downloaded.
    bool StartSpecificLesson(int lessonId, int taskId, bool isDirectToTask);
    // Makes lesson jumpToLessonNo current when it is downloaded; opens nothing.
    void LoadLessonFromDeepLink(bool isSysLesson);
    // Forgets where to resume.
    void ResetLastLessonId();
    // The app was opened from a notification: a tap was reported, or one of the app's
    // notifications is on show.
    bool isNotificationTap() const;

    // The push helper, attached to the root object by the creation step; its initialisation
    // starts at the end of the start's preparation (not awaited).
    engine::Handle<OneSignalHelper> oneSignalHelper;

    // Switch to show the wizard even when it was completed; nothing in the app sets it.
    bool isWizardTest = false;
    // The app version stored before this start ("" on a fresh install).
    std::string oldVersion;
    // Set by the engagement flow: the next lesson starts after the engagement scene.
    bool startingNextLessonAfterEngagement = false;

    // ==== screen loaders (reached through PelluviaController's static loaders) ====
    // The tree cleaning and screen building of each screen change; the static loaders record
    // the name and back entry around them.
    void LoadHome(bool forceNotLoadSysScene) override;
    bool LoadLesson(bool isSysLesson) override;
    void LoadSettings(bool isDevSettings) override;
    void LoadInfoScene() override;
    void LoadShopScene() override;
    void LoadAudioStoryScene() override;
    void LoadHowToPlay() override;
    void LoadAbout() override;
    void LoadAccount() override;
    void LoadLangScene() override;
    void LoadAvatars() override;
    void LoadChatList() override;
    void LoadShareScene() override;
    void LoadRateScene() override;
    void LoadWelcomeScene() override;
    void LoadNotifyScene() override;
    void LoadPaperScene() override;
    void LoadLabScene() override;
    void LoadTextStory(std::string_view nameScene, std::string_view titleStr, std::string_view sVerse,
                       std::string_view sRef) override;
    // The home screen shown again over what the tree holds (no cleaning): the pending jump is
    // forgotten and an open dialog closed.
    void LoadHome_noClearScene();
    // Opens a system scene (a task of a system lesson) through the internal link when its
    // lesson is ready; otherwise logs why and goes home without the engagement check.
    void LoadSystemScene(SystemLesson sceneName);
    void LoadSystemSceneImmediate(SystemLesson sceneName);
    // Not called by the app itself: the first-run wizard as a system scene.
    void LoadWizard();
    // Destroys the hand, the transition screen, the lesson scene and the dialogs, and every
    // child of the Objects root but those whose names contain "Home" or "_score" or equal
    // "LessonScene", "TopBar" or "BorderTvk"; hides both score panels.
    void CleanScene();
    // The first-run wizard's screens closed.
    void OnAccountSceneDone();
    // Developer builds, start-up stage 3: the cloud services are ready when a real-time database
    // client and a sign-in service are installed; then firebaseReady is set and the chat
    // starts (TryInitChat). Otherwise a warning, and no chat in this run.
    void CheckFirebase();
    // The chat start-up (ChatRouting::TryInitChat).
    engine::Routine TryInitChat();
    // The deep-link handler, attached at start-up.
    static inline engine::Handle<DeepLinkCtrl> deepLinkCtrl;

    // Asked by going home (mustShow false): the engagement flow may open a system scene and
    // then sets the answer (opened) to true.
    static inline engine::Signal<bool, bool&> systemSceneCheckRequested;
    // Asked by the How-to-play, About and Bible-text loaders: the text page's builder builds
    // the page (name, title, lines, font size 36) under the Objects root and sets the handle.
    static inline engine::Signal<std::string_view, std::string_view, const std::vector<std::string>&,
                                 engine::Handle<engine::Object>&>
        textPageRequested;

    // The text page of the How-to-play, About and Bible-text loaders (one at a time).
    engine::Handle<engine::Object> infoObj;
    // A pending jump into a lesson and task; 0 = none. Consumed by the lesson loader.
    std::int32_t jumpToLessonNo = 0;
    std::int32_t jumpToTaskId = 0;
    // This start opens the first-run wizard; the wizard was completed (before or now).
    bool isShowingWizard = false;
    bool isWizardShown = false;

    // ==== splash and loading indicators (LoadingProgress, the small spinning timer) ====
    void ShowLoadingBar(bool bHidden, bool isSimple, float localPosY) override;
    void HideLoadingBar() override;
    void ShowSpinner() override;
    void HideSpinner() override;
    // The bar's object exists and is active (asking creates no bar).
    bool IsLoadingBarActive() const override;
    // The splash step of a start-up stage: the bar moves towards pct, taking at least pct's
    // share of minProgressAnimationTime for the stage's work and this wait together.
    engine::Routine setTargetProgressAndWait(float pct);
    // The bar value the splash drive shows now (seconds since start: now).
    float SplashProgressAt(float now) const;

    // Splash progress model (percent; times are real seconds since start-up).
    float targetLoadingProgress = 0.0f;
    float animatedLoadingProgress = 0.0f;
    float additionalSplashProgressTime = 0.0f;
    float additionalSplashProgressPct = 0.0f;
    float minProgressAnimationTime = 0.7f;
    float stTime = 0.0f;
    float progressLast = -1.0f;
    engine::Handle<engine::Object> simpleTimerObj;

    // Per frame: the splash drive until the start has completed, the foreground time, the back
    // key (ignored before the start has completed), and in developer mode the developer keys
    // and multi-finger holds.
    void Update() override;
    // The app went to the background or came back: the engagement flows and the
    // "appBackground" / "appForeground" event. delta: seconds spent in the previous state.
    void OnApplicationStateChange(bool isBgEvent, std::string_view eventName, std::string_view flavor,
                                  float delta) override;
    // Before the process ends: the new font for the next start when the server asks, and "appQuit".
    void OnApplicationQuit() override;

    // Developer hooks of the per-frame step: the log console shown (C, a 5-finger hold), the
    // test video screen toggled (V), the automatic test switched to the given state (T, a
    // 4-finger hold).
    static inline engine::Signal<> logConsoleRequested;
    static inline engine::Signal<> testVideoToggleRequested;
    static inline engine::Signal<bool> autoTestSwitchRequested;

    // Cursors of the developer link keys G, L, J.
    int gotoTasksIdx = 0;
    int gotoLnsIdx = 0;
    int gotoLinksIdx = 0;
    // Multi-finger holds: tracked and since when (real seconds since start-up).
    bool isTouch4 = false;
    bool isTouch5 = false;
    float timeSinceTouch4Start = 0.0f;
    float timeSinceTouch5Start = 0.0f;

    // The edition's border frame around the home screen (when the edition has one) at depth
    // posZ; -1 means the navigation bar's depth plus one padding unit. The border is created
    // once and later calls only move it.
    void SetFlavorFrame(float posZ);
    engine::Handle<PelSprite> borderSpr;

    static void ResetForTests();

private:
    void DriveSplash();
    // The foreground flow: the catalogue, the navigation experiment, the welcome-back scene and
    // the audio session (not on the first foreground), the e-mail token, then the reminders.
    void OnForegroundFlow(float delta);
    void DeveloperKeys(const engine::Input& input);
    void DeveloperHolds(const engine::Input& input);
    void OpenTextPage(std::string_view nameScene, std::string_view titleStr, std::vector<std::string> lines);
};

} // namespace pelluvia
