#pragma once

#include "platform/PlatformMessageReceiver.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class NativeMusicPlayer;
class PlatformAPIs;

// The static state of PlatformAPIs, with its values before Init.
struct PlatformAPIsState
{
    engine::Handle<PlatformAPIs> instance;
    engine::Handle<engine::Object> gameObj;
    engine::Handle<NativeMusicPlayer> nativeMusicPlayer;
    double lastTimeIsKnownFocusLossReset = -1.0;
    std::string dynlinkStr;
    bool isNewIndent = false;
    std::string natifLangShCode;
    bool isKnownFocusLossValue = false;
    int deepLinkSubscription = 0;
};

// The bridge to the phone platform's facts and services that the engine does not offer: build
// and device facts, the folder for saved files, memory figures, the store page, leaving the
// app, the music volume, the hand-over of background music to the native player, the share
// sheet, deep links and local notifications. It is also the receiver of the messages the
// platform's own code sends to the object "PlatformAPIs" by method name with one text argument.
//
// On this desktop the platform side is the stand-in of platform/ (PlatformSettings,
// DesktopActivity, ShareSheet, NotificationScheduler, DeepLinkEvents), which plays Android's
// part: the bridge takes its Android paths. A missing activity, folder or plug-in is a handled
// failure: a logged warning and a failure value, never a crash.
//
// Everything runs on the main thread. All operations but the message receivers are static.
class PlatformAPIs final : public engine::Component, public PlatformMessageReceiver
{
    static inline PlatformAPIsState state;

public:
    enum class ShareFileType
    {
        Picture = 0,
        Text = 1,
        Media = 2,
    };
    // Called when a file share has ended.
    using SharePicEnd = std::function<void()>;

    // Bytes; a platform without figures gives {used 123, free 0, app 123}.
    struct MemoryStats
    {
        std::int64_t usedRam = 0;
        std::int64_t freeRam = 0;
        std::int64_t appRam = 0;
    };

    // ---- events for the shell ----
    // A text share ended (did it help, the action, the destination).
    static inline engine::Signal<bool, std::string_view, std::string_view> textShareEnded;
    // The share sheet reported the app's text as shared: the share-app achievements follow.
    static inline engine::Signal<> appShared;
    // A deep link arrived while the app runs: it is followed once the first screen is open.
    static inline engine::Signal<> deepLinkArrived;
    // The platform started the app again with a view intent: the pending link is followed now.
    static inline engine::Signal<> deepLinkIntent;
    static inline engine::Signal<> notificationTapped;
    // The fragment of a deep link to follow ("/en-us/level1/97"), for the deep-link controller.
    static inline engine::Signal<std::string_view> deepLinkFragment;

    // ---- events for the audio, which owns the native music player ----
    // Raised by SetupBackgroundPlayback with the music player's object: the audio adds the
    // native player there and sets nativeMusicPlayer.
    static inline engine::Signal<engine::Object&> backgroundPlaybackSetUp;
    // The background-music calls below, each raised once with its arguments while the native
    // player is set up; an answer is written into the reference argument.
    static inline engine::Signal<std::string_view, bool> backgroundMusicSet;
    static inline engine::Signal<const std::function<void()>&> backgroundMusicOnStopSet;
    static inline engine::Signal<float> backgroundMusicPlayed;
    static inline engine::Signal<const std::function<void(float)>&> backgroundMusicStopped;
    static inline engine::Signal<bool&> backgroundMusicRestoringAsked;
    static inline engine::Signal<float&> backgroundMusicPositionTaken;

    // ---- static state (parts of the one state; ResetForTests assigns a fresh one) ----
    static inline engine::Handle<PlatformAPIs>& instance = state.instance;
    static inline engine::Handle<engine::Object>& gameObj = state.gameObj;
    // Set by the audio when it adds the native player.
    static inline engine::Handle<NativeMusicPlayer>& nativeMusicPlayer = state.nativeMusicPlayer;
    // Real seconds since start-up when the expected-focus-loss mark was last cleared; -1 never.
    static inline double& lastTimeIsKnownFocusLossReset = state.lastTimeIsKnownFocusLossReset;
    // The pending deep link, "" when none.
    static inline std::string& dynlinkStr = state.dynlinkStr;
    // A view intent arrived while the app was running.
    static inline bool& isNewIndent = state.isNewIndent;
    // Short code of the language whose arrival notification is scheduled, "" when none.
    static inline std::string& natifLangShCode = state.natifLangShCode;

    // The package of the app and its store page.
    static constexpr std::string_view storePageUrl = "market://details?id=com.Pelluvia.Pelluvia";
    // The beta-distribution page opened by developer builds (a build setting).
    static const std::string_view betaPageUrl;
    // Id of the notification about a newly arrived language.
    static constexpr int langNotificationId = 7777;

    // ==== device facts and system services ====

    // Creates the object "PlatformAPIs" with the bridge, then starts deep-link handling.
    static void Init();
    // "android": qualifies server switches.
    static std::string PlatformName();
    // An expected loss of app focus (the native keyboard or share sheet is up); reads true for
    // 0.5 s of real time after it was cleared.
    static bool isKnownFocusLoss();
    static void SetisKnownFocusLoss(bool value);
    static int GetAndroidSDKLevel();
    // The app's version code as decimal text; "ERR" when the package manager has none.
    static std::string GetVersionCode();
    // Country code of the device locale ("US"); "Error" when there is none.
    static std::string getLocale();
    // The folder for files the user saves or shares: the last removable, not emulated folder,
    // else the last emulated one. Nullopt (with a warning) when there is neither.
    static std::optional<std::string> GetDirForSaveFile();
    static MemoryStats GetMemoryStats();
    // Leaves the app (moves it to the back); a failure is a developer warning.
    static void ExitFromApp(bool isExitFromFullScreen);
    static void GoToRateApp(bool inAppReview);
    static void GoToAppUpdate();
    // True when the music volume is at most 0.2 (false when it cannot be read).
    static bool isOutputVolumeTooLow();

    // ---- background music (forwarded unchanged to the native player) ----
    // acBase is the music player (an AudioControlBase).
    static void SetupBackgroundPlayback(engine::Component& acBase);
    static void SetBackgroundMusicForPlay(std::string_view audioPath, bool isLoop);
    // One callback at a time: the last caller wins.
    static void SubscribeBackgroundMusicOnStop(std::function<void()> callback);
    // Start position in seconds.
    static void PlayBackgroundMusic(float time);
    static void StopBackgroundMusic(std::function<void(float)> callback);
    // True while the native player is being taken back (its position not yet reported).
    static bool IsRestoringBackgroundMusic();
    static float GetCurrentTimePosAndRelease();

    // ---- fixed answers ----
    // The push client's permission is Authorized.
    static bool isPushNotificationsPermissionGiven();
    static bool isOggAudioFormatSupported() { return false; }
    static bool SuggestGoingToSettings(std::string_view title, std::string_view message) { return false; }
    static void SetupAudioSession() {}
    static void OnEngineLoaded() {}

    // ==== sharing ====

    // Shares the app's text; the share-app achievement follows a result that says it was shared.
    static void Share(std::string_view text);
    static void ShareFile(std::string_view text, std::string_view subject, std::string_view filePath,
                          std::string_view toEmail, ShareFileType type);
    // Returns the id that UnSubscribeToShareFileEnd takes.
    int SubscribeToShareFileEnd(SharePicEnd callback);
    void UnSubscribeToShareFileEnd(int id);

    ShareFileType shareFileType = ShareFileType::Picture;

    // ---- messages from the platform (instance methods) ----
    void sendEmailCompleted(std::string_view result);
    void shareURLCompleted(std::string_view activity);
    void shareURLCancelled(std::string_view activity);
    void shareURLError(std::string_view error);
    void OnSharePictureRes(std::string_view result);
    void OnShareRes(std::string_view result);
    void OnNewIntent(std::string_view info);
    void OnNotificationTap(std::string_view message);
    bool ReceivePlatformMessage(std::string_view method, std::string_view argument) override;

    // ==== deep links ====

    static void ActivateDeepLink();
    static void onDeepLinkActivated(std::string_view url);
    static void OnDynamicLinkReceived(std::string_view url, bool userEscaped);
    // Hands the pending link (else the launching view intent's address, else "") to the
    // callback, then forgets it.
    static void GetDeepLink(const std::function<void(std::string)>& callback);

    // ==== local notifications ====

    // A notification at `utcMilliseconds` (engine clock), repeated every timeoutOfRepeatInMs
    // (0: once). A time less than 1 ms ahead is logged and ignored.
    static void ScheduleNotification(std::string_view text, std::int64_t utcMilliseconds,
                                     std::int64_t timeoutOfRepeatInMs);
    static void ClearAllNotifications();
    static void ClearAllDeliveredNotifications();
    static int localNotificationsCount();
    static void CheckNotifications();
    static void ResetLangNotifIfNeed(std::string_view langShCodeNew);
    // Schedules the notification about the first of `shortCodes` (the app's languages, in its
    // order) that the stored "lang_notif" list names. `names` are the languages' display names
    // in the same order and `message` the translated text that follows the name.
    static void CheckLangNotifications(const std::vector<std::string>& shortCodes,
                                       const std::vector<std::string>& names, std::string_view message);
    // The notification message format: Base64 of the text's UTF-8 bytes.
    static std::string EncodeNotificationText(std::string_view text);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static void ResetForTests();

private:
    void OnShareResult(bool didHelp, std::string_view action, std::string_view destination);
    void OnFileShareResult(std::string_view action, std::string_view destination);

    std::vector<std::pair<int, SharePicEnd>> OnShareFileEnd;
    int nextShareFileEndId = 1;
    int dynamicLinkSubscription = 0;
    static inline bool& isKnownFocusLossValue = state.isKnownFocusLossValue;
    static inline int& deepLinkSubscription = state.deepLinkSubscription;
};

} // namespace pelluvia
