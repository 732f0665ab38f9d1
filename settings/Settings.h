#pragma once

#include "app/CoreSettings.h"
#include "app/DeveloperFlags.h"

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine
{
class Preferences;
}

namespace pelluvia
{

class LessonVersion;

// The typed front of the preferences store (engine::Preferences). Every value the app keeps
// between runs that is not a file is read and written here, each under one fixed key with one
// encoding and one default; the keys are the stored format and never change.
//
// Encodings: a flag is an int read as on only when exactly 1; a text switch is a text read as
// on unless exactly "0"; decimal texts are texts holding integers; epoch seconds are whole
// seconds since 1970-01-01 UTC kept in a 32-bit int (wider values are truncated on write, as
// files written by earlier versions expect); packed maps hold "key==value;;" entries.
//
// Everything is static and main-thread only. Reads never fail: an absent key, or a store that
// could not be opened, gives the default; writes to a store that could not be opened are lost
// and logged once. Getters carry the property's name; setters prefix it with "Set".
class Settings final : public DeveloperFlags
{
public:
    Settings() = delete;

    struct httpErrorRec
    {
        std::string error;
        std::uint64_t ts = 0; // the asset's server timestamp when the error happened
    };

    enum class ApiServerEnum
    {
        Production = 0,
        Staging = 1,
        Testing = 2,
        Temp = 3,
        Local = 4,
    };

    enum class ApiModeEnum
    {
        Published = 0,
        Development = 1,
    };

    struct DifficultyLevel
    {
        int id = 0;
        std::string name;
    };

    // ---- the store ----
    // Opens (or creates) the store at `file`, readable by the user only (0600) in a folder
    // created 0700. False when it cannot be opened; the previous store is closed either way.
    static bool OpenStore(const std::filesystem::path& file);
    // The open store; opens engine::Preferences::DefaultFile() on first use. Nullptr when it
    // cannot be opened.
    static engine::Preferences* Store();
    // Closes the store and forgets every cache (tests, and the developer console's reset).
    static void ResetForTests();
    // Raw values of the open store (opened as Store() does). Reads give the default when no
    // store can be opened; writes are then lost (logged once) and DeleteKey does nothing.
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);

    // ---- versions of earlier releases, compared by the start-up migrations ----
    static constexpr std::string_view APP_VERSION_EASTER16_RELEASE = "2.0.56";
    static constexpr std::string_view APP_VERSION_CHRISTMAS16_PRERELEASE = "2.0.70";
    static constexpr std::string_view APP_VERSION_CHRISTMAS16_RELEASE = "2.0.80";
    static constexpr std::string_view APP_VERSION_EASTER17_PRERELEASE = "2.0.92";
    static constexpr std::string_view APP_VERSION_EASTER17_RELEASE = "2.0.124";
    static constexpr std::string_view APP_VERSION_CHRISTMAS17_RELEASE = "2.0.213";
    static constexpr std::string_view APP_VERSION_EASTER18_RELEASE = "2.0.233";
    static constexpr std::string_view APP_VERSION_CHRISTMAS18_RELEASE = "2.0.288";
    static constexpr std::string_view APP_VERSION_CHRISTMAS19_RELEASE = "2.0.450";
    static constexpr std::string_view APP_VERSION_CODE_ANDROID_RELEASE = "51";
    static constexpr std::string_view APP_VERSION_CODE_IOS_RELEASE = "2.0.450.11";
    // The running app's version (major.minor.patch) and build code, from the platform.
    static const std::string& APP_VERSION();
    static const std::string& BUILD_VERSION();
    static constexpr int NEW_LESSON_VERSION = 4;
    static constexpr float defaultDpi = 120.0f;
    static constexpr std::string_view PRELOADED_KEY = "preloaded-assets-unpacked-19";
    static constexpr int UserNotifyTimeNotYetSet = -1;
    static constexpr int UserNotifyTimeSetToNever = -2;

    // ---- flags and cached switches ----
    static bool HasFlag(std::string_view flag);
    static void SetFlag(std::string_view flag, bool value);
    // Refreshes DevApp, DeveloperMode and AutoTest from their sources.
    static void UpdateCachedFlags();
    static bool DevApp();
    static bool DeveloperMode();
    static void SetDeveloperMode(bool value);
    static bool AutoTest();
    static void SetAutoTest(bool value);
    static bool DevApp_noCache();
    static bool DeveloperMode_noCache();
    static void SetDeveloperMode_noCache(bool value);
    static bool AutoTest_noCache();
    static void SetAutoTest_noCache(bool value);
    static bool ShowUniversalLevel();
    static bool ProductionServer();
    static bool LoadAllFromWeb();
    static void SetLoadAllFromWeb(bool value);
    static bool LoadAllFromWebOnly();

    // ---- language ----
    // Raised by switchToLanguage before anything changes, with the language being left.
    static inline engine::Signal<std::string_view> languageLeaving;
    // Raised by switchToLanguage once the new language is set and before its texts load, with
    // the language and whether the scores are to be read again. The layers subscribe lowest
    // first (content, scores, then the developer tools), which is the order they react in.
    static inline engine::Signal<std::string_view, bool> languageSwitched;
    static std::string Language();
    static void SetLanguage(std::string_view code);
    static std::string LanguageFullCode();
    static void switchToLanguage(std::string_view newLanguage, bool isInitScores);
    static bool IfLangNotAcceptableSwitchToDefault();

    // ---- age, role, levels ----
    static std::string UserAgeString();
    static void SetUserAgeString(std::string_view age);
    static int UserAge();
    static std::string PlayerRole();
    static void SetPlayerRole(std::string_view role);
    // 0..4.
    static int Level();
    static void SetLevel(int level);
    static int LevelOfDifficulty();
    static void SetLevelOfDifficulty(int level);
    static int GetLevelOfDifficultyFromAge(int age);
    static bool IsUniversalLevel();
    static std::string Avatar();
    static void SetAvatar(std::string_view avatar);
    static std::string LangStrToResetScores();
    static void SetLangStrToResetScores(std::string_view codes);
    static std::string BibleTranslation();

    // ---- versions ----
    static const LessonVersion& AppVersion();
    static bool isMayUpdate();
    static bool isMustUpdate();

    // ---- audio ----
    static bool MusicOn();
    static void SetMusicOn(bool value);
    static bool SoundOn();
    static void SetSoundOn(bool value);
    static std::string BackgroundAudioPath();
    static void SetBackgroundAudioPath(std::string_view path);
    static int BackgroundAudioListMode();
    static void SetBackgroundAudioListMode(int mode);
    static std::string BackgroundAudioPlayList();
    static void SetBackgroundAudioPlayList(std::string_view list);
    // Seconds.
    static float BackgroundAudioTime();
    static void SetBackgroundAudioTime(float seconds);

    // ---- reminders, engagement, app time (epoch seconds UTC) ----
    static int UserNotifyMinute();
    static void SetUserNotifyMinute(int minute);
    static int UserNotifyHour();
    static void SetUserNotifyHour(int hour);
    static std::int64_t UserNotifyTimeActuallySetSecUtc();
    static void SetUserNotifyTimeActuallySetSecUtc(std::int64_t seconds);
    static int NotifyCount();
    static void SetNotifyCount(int count);
    static int UniversalNotifyNum();
    static void SetUniversalNotifyNum(int number);
    static std::int64_t WelcomeShownTimeSecUtc();
    static void SetWelcomeShownTimeSecUtc(std::int64_t seconds);
    static std::int64_t WelcomeRewardAcceptedTimeSecUtc();
    static void SetWelcomeRewardAcceptedTimeSecUtc(std::int64_t seconds);
    static std::int64_t LastTimeRunningInForeground();
    static void SetLastTimeRunningInForeground(std::int64_t seconds);
    static std::int64_t TimeCameToForeground();
    static void SetTimeCameToForeground(std::int64_t seconds);
    static std::int64_t TimePutToBackground();
    static void SetTimePutToBackground(std::int64_t seconds);

    // ---- lessons, progress, downloaded content ----
    static int LastLessonId();
    static void SetLastLessonId(int id);
    static int LastTaskId();
    static void SetLastTaskId(int id);
    static int LessonNumberLast();
    static void SetLessonNumberLast(int number);
    static float LessonIconScrollPosY();
    static void SetLessonIconScrollPosY(float y);
    static std::string TasksDimondShown();
    static void SetTasksDimondShown(std::string_view ids);
    static bool isPictureSharingAllowed();
    static void SetisPictureSharingAllowed(bool value);
    static bool IconsDownloaded();
    static void SetIconsDownloaded(bool value);
    static bool PreloadedAssetsUnpacked();
    static void SetPreloadedAssetsUnpacked(bool value);

    // ---- packed maps ("key==value;;" entries) ----
    // With a value: writes the entry, returns nullopt. Without: the entry's value or nullopt.
    static std::optional<std::string> StringValueForKey(std::string_view superKey, std::string_view key,
                                                        std::optional<std::string_view> value);
    // value >= 0 writes and returns -1; a negative value reads: -1 when absent or empty, 0 when
    // the entry is not a number.
    static int IntValueForKey(std::string_view superKey, std::string_view key, int value);
    static void IntValueForKeyClearAll(std::string_view superKey);
    static int IconDownloadedVersion(int lessonNumber, int minorLessonVersion);
    static void ClearIconsDownloadedVersion();

    // ---- lesson-language lists ("3-en;12-ru") ----
    static bool IsKeyLessonLanguagePresent(std::string_view key, int lessonNumber, std::string_view language);
    static void SetKeyLessonLanguage(std::string_view key, int lessonNumber, std::string_view language,
                                     bool value);
    static bool IsLessonPreviouslyViewed(int lessonNumber);
    static void SetLessonAsPreviouslyViewed(int lessonNumber);
    // Stores one language's list of lesson numbers under a list name; false when it cannot.
    using LessonListWriter = std::function<bool(std::string_view listName, std::string_view language,
                                                std::span<const std::int32_t> numbers)>;
    // One-time moves of the old lists into the stored integer lists, written with `write`;
    // false (old key kept, so the next start tries again) when a list cannot be written.
    static bool MigratePublishedLessons(const LessonListWriter& write);
    static bool MigrateLessonAssetsDownloaded(const LessonListWriter& write);

    // ---- saved lesson versions ("3-en:1.2.0;12-en:2.0.1") ----
    // Nullopt when the stored text is damaged; version 1.1.1 when the lesson has no entry.
    static std::optional<LessonVersion> SavedVersionForLesson(int lessonNumber);
    static void SaveVersionForLesson(int lessonNumber, std::string_view language, std::string_view version);
    static void ClearSavedLessonVersions();

    // ---- asset HTTP errors (memory only) ----
    static bool IsHttpErrorForAsset(std::string_view path, std::uint64_t ts);
    static void SetHttpErrorForAsset(std::string_view path, std::uint64_t ts,
                                     std::optional<std::string_view> error);
    // Raised by ClearDownloadedAssetsInfo: the lists of downloaded lessons are to be forgotten.
    static inline engine::Signal<> downloadedAssetsInfoClearing;
    static void ClearDownloadedAssetsInfo();

    // ---- back end and push service ----
    // Per kind of server: "session-key" on production, "session-key-s" elsewhere. The value is a
    // secret: it is registered with the log redaction and never logged.
    static std::optional<std::string> SessionKey();
    static void SetSessionKey(std::optional<std::string_view> key);
    static int BackendAccountId();
    static void SetBackendAccountId(int id);
    // A secret, like the session key.
    static std::optional<std::string> BackendEmailToken();
    static void SetBackendEmailToken(std::optional<std::string_view> token);
    static int BackendEmailReceived();
    static void SetBackendEmailReceived(int count);
    static std::string OneSignalUserId();
    static void SetOneSignalUserId(std::string_view id);

    // ---- device measurements (milliseconds; -1 = never measured) ----
    static float minGpuSetPixelsDelay();
    static void SetminGpuSetPixelsDelay(float milliseconds);
    static float minGpuReadPixelsDelay();
    static void SetminGpuReadPixelsDelay(float milliseconds);
    static bool isSlowGPU4ReadPixels();
    // One of "320", "480", "640", "768", "1024", "1536", chosen once per run. The first choice
    // runs the texture upload test, which blocks for 2 (7 on a first run) uploads.
    static std::string BestResolution();
    static std::string SetBestResolution();
    // Chooses the resolution and starts the screen read-back test on the root component.
    static void StartGPUSpeedEstimation();
    // The read-back test for a region of that size in pixels; (0, 0) means a third of the
    // screen. Waits for the end of start-up, then measures over 1 (3 on a first run) frames.
    static engine::Routine CanDoTransitionWithReadPixels(float size_x, float size_y);

    // ---- migrations ----
    static bool IsScoresMigrated();
    static void SetIsScoresMigrated(bool value);
    static bool IsLvlBugMigrated();
    static void SetIsLvlBugMigrated(bool value);

    // ---- developer and test settings ----
    // The stored developer server choice (ApiServerEnum), unless this run chose one.
    static int ApiServer();
    static void SetApiServer(int server);
    // Chooses the server for this run only (the "--server" option); nothing is stored.
    static void SetApiServerForThisRun(ApiServerEnum server);
    static int ApiMode();
    static void SetApiMode(int mode);
    static bool IsOffline();
    static void SetIsOffline(bool value);
    static bool DisableCache();
    static void SetDisableCache(bool value);
    static bool DisableCloudFlare();
    static void SetDisableCloudFlare(bool value);
    static bool DisableCrashlyticsLogs();
    static void SetDisableCrashlyticsLogs(bool value);
    static bool AutoTestSysScenes();
    static void SetAutoTestSysScenes(bool value);
    static bool AccelerateTest();
    static void SetAccelerateTest(bool value);
    static bool AutoTestOnlyOneLesson();
    static void SetAutoTestOnlyOneLesson(bool value);
    static bool SendFailedTasksScreens();
    static void SetSendFailedTasksScreens(bool value);
    static bool SendAllTaskScreens();
    static void SetSendAllTaskScreens(bool value);
    static bool RestartAutotest();
    static void SetRestartAutotest(bool value);
    static bool CameraCountdown();
    static void SetCameraCountdown(bool value);
    static bool ShowSyntheticLessons();
};

} // namespace pelluvia
