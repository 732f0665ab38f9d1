/*
 * Bridges the app and the platform: callers ask static methods for device facts, music, sharing,
 * links and notifications, and answers come back later through signals or named messages. Init
 * builds the one component instance that the share calls need, then starts listening for deep
 * links. A share notes its file type on that instance before the sheet opens, and the result
 * message is routed by that type. An incoming link is stored first and announced second, and it
 * stays stored until GetDeepLink hands it over. Most requests without an activity, scheduler or
 * music player end in a warning or a neutral value.
 */
#include "app/PlatformAPIs.h"

#include "app/AndroidActivity.h"
#include "app/AndroidPlugin.h"
#include "app/AppRoot.h"
#include "app/CoreSettings.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "platform/DeepLinkEvents.h"
#include "platform/DesktopActivity.h"
#include "platform/NotificationScheduler.h"
#include "platform/PlatformSettings.h"
#include "platform/PushClient.h"
#include "platform/ShareSheet.h"
#include "platform/SoftKeyboard.h"
#include "platform/SystemBrowser.h"
#include "platform/TimeUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/io/Preferences.h"

#include <algorithm>
#include <cctype>

#ifndef PELLUVIA_BETA_PAGE_URL
// Used only when the build does not define its own page. A replacement must also be a string
// literal, since betaPageUrl is a view that keeps no copy of the text.
#define PELLUVIA_BETA_PAGE_URL "market://details?id=com.Pelluvia.Pelluvia"
#endif

namespace pelluvia
{

const std::string_view PlatformAPIs::betaPageUrl = PELLUVIA_BETA_PAGE_URL;

namespace
{

std::string Upper(std::string_view text)
{
    std::string upper(text);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // bytes of non-ASCII text become where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Case is ignored and the match is a substring, so the full "android.intent.action.VIEW" passes,
// as does a longer text that merely contains it, such as the info given to OnNewIntent.
bool IsViewAction(std::string_view text)
{
    return Upper(text).find("ACTION.VIEW") != std::string::npos;
}

// The native player is the audio's: only its handle's liveness is read here.
bool HasMusicPlayer()
{
    const bool alive = engine::Instance::Resolve(PlatformAPIs::nativeMusicPlayer.RawSlot()) != nullptr;
    // Logged at each call made without a player, so polling IsRestoringBackgroundMusic in that
    // state repeats the warning.
    if (!alive) Dbg::LogWarning("The native music player is not set up");
    return alive;
}

} // namespace

// ==== device facts and system services ====

void PlatformAPIs::Init()
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        Dbg::LogWarning("PlatformAPIs.Init needs a world");
        return;
    }
    engine::Object& object = world->CreateObject("PlatformAPIs");
    // Share and ShareFile read this instance; until it is set they only log a warning.
    instance = &object.AddComponent<PlatformAPIs>();
    gameObj = &object;
    // Comes last because a link that launched the app is announced inside this call, so listeners
    // then find instance and gameObj already set.
    ActivateDeepLink();
}

std::string PlatformAPIs::PlatformName()
{
    return "android";
}

// Stays true for half a second after the flag is cleared, covering focus events that arrive
// slightly late. Cleared at 12.0 s, it still answers true at 12.4 and false from 12.5. A negative
// reset time counts as no reset.
bool PlatformAPIs::isKnownFocusLoss()
{
    if (isKnownFocusLossValue) return true;
    return lastTimeIsKnownFocusLossReset >= 0.0 &&
           TimeUtils::RealtimeSinceStartup() - lastTimeIsKnownFocusLossReset < 0.5;
}

void PlatformAPIs::SetisKnownFocusLoss(bool value)
{
    isKnownFocusLossValue = value;
    // Each clearing restarts the half-second window, even when the flag was already false.
    if (!value) lastTimeIsKnownFocusLossReset = TimeUtils::RealtimeSinceStartup();
}

int PlatformAPIs::GetAndroidSDKLevel()
{
    return PlatformSettings::Instance().sdkLevel;
}

std::string PlatformAPIs::GetVersionCode()
{
    // The configured value wins over the one compiled in; "ERR" is returned when neither is there,
    // so callers must not assume the text is a number.
    const std::string& configured = PlatformSettings::Instance().versionCode;
    if (!configured.empty()) return configured;
#ifdef PELLUVIA_VERSION_CODE
    return PELLUVIA_VERSION_CODE;
#else
    return "ERR";
#endif
}

std::string PlatformAPIs::getLocale()
{
    // The result is the country, not a language code, and the text "Error" stands for an unknown
    // one.
    const std::string country = PlatformSettings::Instance().Country();
    return country.empty() ? std::string("Error") : country;
}

// Prefers real removable storage over emulated storage. A folder flagged both ways counts as
// emulated only, and one flagged neither way is ignored. The loop does not stop early, so among
// several folders of one kind the last is taken. Empty without an activity or a suitable folder.
std::optional<std::string> PlatformAPIs::GetDirForSaveFile()
{
    if (!AndroidActivity::activityObj()) return std::nullopt;
    std::optional<std::string> emulated, removable;
    for (const PlatformSettings::ExternalFolder& folder : PlatformSettings::Instance().ExternalFilesDirs())
    {
        if (folder.emulated) emulated = folder.path;
        if (folder.removable && !folder.emulated) removable = folder.path;
    }
    const std::optional<std::string> chosen = removable ? removable : emulated;
    if (!chosen)
    {
        Dbg::LogWarning("GetDirForSaveFile: no external files folder");
        return std::nullopt;
    }
    // The platform creates the folders it hands out.
    engine::FileSystem::CreateFolders(*chosen);
    return chosen;
}

PlatformAPIs::MemoryStats PlatformAPIs::GetMemoryStats()
{
    MemoryStats stats{0, 0, 123};
    const DesktopActivity* activity = AndroidActivity::activityObj();
    const auto info = activity ? activity->GetMemoryInfo() : std::nullopt;
    if (info)
    {
        stats.freeRam = info->availMem;
        // appRam receives the system's total memory, which makes usedRam below total minus
        // available: 8000 total with 3000 available gives 5000.
        stats.appRam = info->totalMem;
    }
    else
    {
        // Failure does not stop the method: the initial figures stay and usedRam is still computed
        // from them, so the caller gets a filled structure either way.
        Dbg::LogDevWarning(std::string("failed getMemoryInfo ") +
                               (activity ? "the system reports no memory figures" : "no current activity"),
                           "failed getMemoryInfo", "getMemoryInfo", true);
    }
    stats.usedRam = stats.appRam - stats.freeRam;
    return stats;
}

void PlatformAPIs::ExitFromApp(bool)
{
    DesktopActivity* activity = AndroidActivity::activityObj();
    if (!activity)
    {
        Dbg::LogDevWarning("failed ExitFromApp no current activity", "failed ExitFromApp", "moveTaskToBack",
                           true);
        return;
    }
    // The task goes to the background; nothing here ends the process, so static state may still be
    // there when the user returns.
    activity->moveTaskToBack(true);
}

void PlatformAPIs::GoToRateApp(bool)
{
    Dbg::Log("Leaving the app to go to Rate App");
    SystemBrowser::Open(storePageUrl);
}

void PlatformAPIs::GoToAppUpdate()
{
    Dbg::Log("Leaving the app to go to App Store");
    // devApp sends testers to the beta page, which the build can override; everyone else gets the
    // same store page as GoToRateApp.
    SystemBrowser::Open(CoreSettings::devApp ? betaPageUrl : storePageUrl);
}

bool PlatformAPIs::isPushNotificationsPermissionGiven()
{
    return PushClient::Permission() == PushPermission::Authorized;
}

bool PlatformAPIs::isOutputVolumeTooLow()
{
    const float volume = AndroidPlugin::getMusicVolume();
    // Both ends are included, so 0 and 0.2 count as too low. A negative reading does not: -1 gives
    // false, and no low-volume hint follows from it.
    return volume >= 0.0f && volume <= 0.2f;
}

// ---- background music ----

void PlatformAPIs::SetupBackgroundPlayback(engine::Component& acBase)
{
    // Raised without the HasMusicPlayer check that the calls below make, so it also works before a
    // player exists.
    backgroundPlaybackSetUp.Raise(acBase.GetObject());
}

void PlatformAPIs::SetBackgroundMusicForPlay(std::string_view audioPath, bool isLoop)
{
    if (HasMusicPlayer()) backgroundMusicSet.Raise(audioPath, isLoop);
}

void PlatformAPIs::SubscribeBackgroundMusicOnStop(std::function<void()> callback)
{
    if (HasMusicPlayer()) backgroundMusicOnStopSet.Raise(callback);
}

void PlatformAPIs::PlayBackgroundMusic(float time)
{
    if (HasMusicPlayer()) backgroundMusicPlayed.Raise(time);
}

void PlatformAPIs::StopBackgroundMusic(std::function<void(float)> callback)
{
    // Without a player the callback is dropped uncalled, so a caller must not depend on it to
    // continue.
    if (HasMusicPlayer()) backgroundMusicStopped.Raise(callback);
}

bool PlatformAPIs::IsRestoringBackgroundMusic()
{
    bool restoring = false;
    // The signal carries the question and the listener answers by writing into the local variable.
    // It stays false without a player or a listener.
    if (HasMusicPlayer()) backgroundMusicRestoringAsked.Raise(restoring);
    return restoring;
}

float PlatformAPIs::GetCurrentTimePosAndRelease()
{
    // Zero is also the answer when there is no player or no listener, so it cannot be told apart
    // from a track at its start.
    float position = 0.0f;
    if (HasMusicPlayer()) backgroundMusicPositionTaken.Raise(position);
    return position;
}

// ==== sharing ====

void PlatformAPIs::Share(std::string_view text)
{
    PlatformAPIs* bridge = instance.Get();
    if (!bridge)
    {
        Dbg::LogWarning("Share: the platform bridge is not initialised");
        return;
    }
    // Must be set before the sheet opens, because OnShareResult picks its route by it. The one
    // field serves all shares, so a result is treated as belonging to the latest type set.
    bridge->shareFileType = ShareFileType::Text;
    Dbg::Log("going to Share App");
    ShareSheet::Open({}, text, {}, {});
}

void PlatformAPIs::ShareFile(std::string_view text, std::string_view subject, std::string_view filePath,
                             std::string_view toEmail, ShareFileType type)
{
    PlatformAPIs* bridge = instance.Get();
    if (!bridge)
    {
        Dbg::LogWarning("ShareFile: the platform bridge is not initialised");
        return;
    }
    bridge->shareFileType = type;
    Dbg::Log("Share  " + std::string(filePath), Dbg::Cyan, false);
    // The sheet takes the file path first and the subject last, unlike this method's own
    // parameters. All are text views, so a swapped pair would still compile.
    ShareSheet::Open(filePath, text, toEmail, subject);
}

int PlatformAPIs::SubscribeToShareFileEnd(SharePicEnd callback)
{
    OnShareFileEnd.emplace_back(nextShareFileEndId, std::move(callback));
    // Returns the id just stored and then advances the counter: if it stood at 5, the caller gets
    // 5 and the next one 6. The id is what identifies the entry, since std::function objects
    // cannot be compared with each other.
    return nextShareFileEndId++;
}

void PlatformAPIs::UnSubscribeToShareFileEnd(int id)
{
    // An unknown or already removed id changes nothing, so unsubscribing twice is harmless.
    std::erase_if(OnShareFileEnd, [id](const auto& entry) { return entry.first == id; });
}

void PlatformAPIs::OnShareResult(bool didHelp, std::string_view action, std::string_view destination)
{
    if (shareFileType != ShareFileType::Text)
    {
        // File shares drop didHelp; the action text alone tells success from cancelling in the
        // analytics event.
        OnFileShareResult(action, destination);
        return;
    }
    textShareEnded.Raise(didHelp, action, destination);
    // Only a share the sheet reports as done earns the share-app achievement.
    if (didHelp && action == "shared") appShared.Raise();
}

void PlatformAPIs::OnFileShareResult(std::string_view action, std::string_view destination)
{
    // Each type other than Picture is reported as a share from the shop. sendEmailCompleted and
    // OnSharePictureRes come here directly, whatever type was set last.
    const bool picture = shareFileType == ShareFileType::Picture;
    AppRoot::SendEvent(picture ? "shareResults" : "shareFromShop",
                       {{"request", std::string(picture ? "shareColoring" : "sharePurchases")},
                        {"action", std::string(action)},
                        {"destination", std::string(destination)}});
    // A callback may unsubscribe itself.
    const auto callbacks = OnShareFileEnd;
    // Walks the copy, so a callback removed during the round still runs in it and one added waits
    // for the next result. Callbacks learn only that the share ended: they also run after a cancel
    // or an error.
    for (const auto& [id, callback] : callbacks)
        if (callback) callback();
}

// ---- messages from the platform ----

void PlatformAPIs::sendEmailCompleted(std::string_view result)
{
    OnFileShareResult(result, "contest_email");
}

void PlatformAPIs::shareURLCompleted(std::string_view activity)
{
    OnShareResult(true, "shared", activity);
}

void PlatformAPIs::shareURLCancelled(std::string_view activity)
{
    OnShareResult(false, "cancelled", activity);
}

void PlatformAPIs::shareURLError(std::string_view error)
{
    // The error text travels in the destination argument and so reaches the listeners or the
    // analytics event.
    OnShareResult(false, "error", error);
}

void PlatformAPIs::OnSharePictureRes(std::string_view)
{
    // The result text is ignored: the event goes out with an empty action and destination, and the
    // subscribers still run.
    OnFileShareResult({}, {});
}

void PlatformAPIs::OnShareRes(std::string_view result)
{
    Dbg::Log("<color=#00FF00ff> OnShareRes = " + std::string(result) + " </color>");
    // Bypasses OnShareResult and reports false, so this message never raises appShared, whatever
    // the text says.
    textShareEnded.Raise(false, "unkn_andr", result);
}

void PlatformAPIs::OnNewIntent(std::string_view info)
{
    if (info.empty() || !IsViewAction(info)) return;
    // Set before the signal so that listeners see it. It stays set until GetDeepLink runs, and
    // meanwhile OnDynamicLinkReceived announces its links at once.
    isNewIndent = true;
    deepLinkIntent.Raise();
}

void PlatformAPIs::OnNotificationTap(std::string_view)
{
    notificationTapped.Raise();
    // An empty code matches whichever language was last notified, so a tap clears that language's
    // entry.
    ResetLangNotifIfNeed({});
}

bool PlatformAPIs::ReceivePlatformMessage(std::string_view method, std::string_view argument)
{
    using Receiver = void (PlatformAPIs::*)(std::string_view);
    // Names must match exactly, including case. A new platform message needs a row here; without
    // one the caller gets false and nothing runs.
    static constexpr std::pair<std::string_view, Receiver> receivers[] = {
        {"sendEmailCompleted", &PlatformAPIs::sendEmailCompleted},
        {"shareURLCompleted", &PlatformAPIs::shareURLCompleted},
        {"shareURLCancelled", &PlatformAPIs::shareURLCancelled},
        {"shareURLError", &PlatformAPIs::shareURLError},
        {"OnSharePictureRes", &PlatformAPIs::OnSharePictureRes},
        {"OnShareRes", &PlatformAPIs::OnShareRes},
        {"OnNewIntent", &PlatformAPIs::OnNewIntent},
        {"OnNotificationTap", &PlatformAPIs::OnNotificationTap},
    };
    for (const auto& [name, receiver] : receivers)
        if (name == method)
        {
            (this->*receiver)(argument);
            return true;
        }
    return false;
}

// ==== deep links ====

void PlatformAPIs::ActivateDeepLink()
{
    // Dropping the earlier subscription first keeps a repeated call from delivering each link
    // twice.
    DeepLinkEvents::UnsubscribeDeepLinkActivated(deepLinkSubscription);
    deepLinkSubscription =
        DeepLinkEvents::SubscribeDeepLinkActivated([](const std::string& url) { onDeepLinkActivated(url); });
    // The link that started the app is held in a field, so it is passed on by hand along the same
    // path as later ones.
    if (!DeepLinkEvents::launchUrl.empty()) onDeepLinkActivated(DeepLinkEvents::launchUrl);
}

void PlatformAPIs::onDeepLinkActivated(std::string_view url)
{
    // Stored before the signal because a listener may call GetDeepLink right away. Only one link
    // is held: a newer one replaces an unread one.
    dynlinkStr = std::string(url);
    deepLinkArrived.Raise();
}

void PlatformAPIs::OnDynamicLinkReceived(std::string_view url, bool userEscaped)
{
    dynlinkStr = std::string(url);
    // The platform is Android: a dynamic link alone waits for the next check.
    if (isNewIndent) deepLinkIntent.Raise();
    Dbg::LogWarning("Received dynamic link: " + std::string(url) +
                    "   UserEscaped = " + (userEscaped ? "True" : "False"));
}

// Takes the pending link: the stored one first, else the data of the activity's intent if its
// action is a view. The callback also runs when nothing was found, with an empty string.
void PlatformAPIs::GetDeepLink(const std::function<void(std::string)>& callback)
{
    std::string link = dynlinkStr;
    if (link.empty())
    {
        const DesktopActivity* activity = DesktopActivity::Current();
        if (!activity)
            Dbg::LogWarning("Error GetDeepLink: no current activity");
        else if (activity->intentAction.empty())
            Dbg::LogWarning("Error GetDeepLink: the intent has no action");
        else if (IsViewAction(activity->intentAction))
            link = activity->intentData;
    }
    if (callback) callback(link);
    // Cleared only after the callback, which therefore still sees the stored link and isNewIndent
    // as they were. From here on the link counts as handled.
    dynlinkStr.clear();
    isNewIndent = false;
}

// ==== local notifications ====

std::string PlatformAPIs::EncodeNotificationText(std::string_view text)
{
    return engine::Hash::Base64Encode(text);
}

void PlatformAPIs::ScheduleNotification(std::string_view text, std::int64_t utcMilliseconds,
                                        std::int64_t timeoutOfRepeatInMs)
{
    const std::string encoded = EncodeNotificationText(text);
    // Turns an absolute UTC time into a delay. With the clock at 1,000,000 ms, a target of
    // 1,060,000 gives 60,000; a target equal to the clock gives 0 and is refused below, like one
    // in the past.
    const std::int64_t delay = utcMilliseconds - TimeUtils::UtcMilliseconds();
    if (delay < 1)
    {
        Dbg::Log("!!! ScheduleNotification(" + std::to_string(delay) + ", " + encoded + ") Not Set!!!",
                 Dbg::Red, false);
        return;
    }
    if (NotificationScheduler* scheduler = NotificationScheduler::Current())
        scheduler->ScheduleSingle(delay, encoded, timeoutOfRepeatInMs);
}

void PlatformAPIs::ClearAllNotifications()
{
    // Shown notifications and scheduled ones are separate sets in the scheduler, so clearing
    // everything takes both calls.
    ClearAllDeliveredNotifications();
    if (NotificationScheduler* scheduler = NotificationScheduler::Current()) scheduler->CancelAll();
}

void PlatformAPIs::ClearAllDeliveredNotifications()
{
    if (NotificationScheduler* scheduler = NotificationScheduler::Current()) scheduler->ClearDelivered();
}

int PlatformAPIs::localNotificationsCount()
{
    const NotificationScheduler* scheduler = NotificationScheduler::Current();
    return scheduler ? scheduler->ShownCount() : 0;
}

void PlatformAPIs::CheckNotifications()
{
    const int count = localNotificationsCount();
    if (count >= 1) Dbg::Log("Notifications count = " + std::to_string(count), Dbg::Green, false);
}

void PlatformAPIs::CheckLangNotifications(const std::vector<std::string>& shortCodes,
                                          const std::vector<std::string>& names, std::string_view message)
{
    // "lang_notif" holds language codes, each closed by a semicolon, such as "fr;de;". A missing
    // store reads as an empty list and ends the check.
    const std::string codesText = CoreSettings::store ? CoreSettings::store->GetString("lang_notif") : "";
    Dbg::Log("Local_notification: CheckLangNotif langsCodesStr = " + codesText);
    if (codesText.empty()) return;
    std::string code;
    std::size_t position = 0;
    const std::vector<std::string>& codes = shortCodes;
    // The order of shortCodes decides, not that of the stored text: with "fr;de;" stored and en,
    // de, fr passed, de is chosen at position 1 and names[1] goes into the message. The two
    // vectors must therefore run in parallel.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codesText.find(codes[i] + ";") != std::string::npos)
        {
            code = codes[i];
            position = i;
            break;
        }
    Dbg::Log("Local_notification: CheckLangNotif langShCode = " + code);
    if (code.empty()) return;

    NotificationScheduler* scheduler = NotificationScheduler::Current();
    if (!scheduler || position >= names.size())
    {
        Dbg::LogWarning(
            "Convert.ToBase64String error for notification:no notification scheduler or language name");
        // Forgetting the code keeps a later tap from removing a store entry for a notification
        // that was not scheduled.
        natifLangShCode.clear();
        return;
    }
    NotificationScheduler::Notification notification;
    notification.id = langNotificationId;
    notification.repeatMilliseconds = 15000;
    notification.title = std::string(NotificationScheduler::productName);
    notification.encodedText = EncodeNotificationText(names[position] + " " + std::string(message));
    notification.largeIcon = "big_icon";
    notification.channel = "default";
    scheduler->Schedule(std::move(notification), 5000);
    // Remembered so that ResetLangNotifIfNeed knows which entry to remove; scheduling itself
    // leaves "lang_notif" unchanged.
    natifLangShCode = code;
    Dbg::Log("Set NEW LANG ''" + code + "'' Notification!!!");
}

void PlatformAPIs::ResetLangNotifIfNeed(std::string_view langShCodeNew)
{
    // Goes on only when a language was notified and the new code is empty or that same language.
    // After a notification for de, switching to fr leaves the list alone.
    if (natifLangShCode.empty() || !(langShCodeNew.empty() || langShCodeNew == natifLangShCode)) return;
    engine::Preferences* store = CoreSettings::store;
    if (!store) return;
    std::string codes = store->GetString("lang_notif");
    const std::string entry = natifLangShCode + ";";
    // Erasing moves the rest of the text to the same position, so the search resumes there without
    // advancing. For de, "de;de;fr;" loses both entries and becomes "fr;".
    for (std::size_t at = codes.find(entry); at != std::string::npos; at = codes.find(entry, at))
        codes.erase(at, entry.size());
    store->SetString("lang_notif", codes);
}

// ==== frame hooks ====

void PlatformAPIs::Update()
{
    // The desktop keyboard types into the native input line while it is open.
    if (DesktopActivity* activity = DesktopActivity::Current())
        if (SoftKeyboard* keyboard = activity->keyb(); keyboard && keyboard->isActive())
            keyboard->Type(GetWorld().GetInput().InputString());
}

void PlatformAPIs::OnEnable()
{
    // Tied to the component being enabled, unlike the deep-link subscription, which
    // ActivateDeepLink manages.
    dynamicLinkSubscription = DeepLinkEvents::SubscribeDynamicLinkReceived(
        [](const std::string& url, bool userEscaped) { OnDynamicLinkReceived(url, userEscaped); });
}

void PlatformAPIs::OnDisable()
{
    DeepLinkEvents::UnsubscribeDynamicLinkReceived(dynamicLinkSubscription);
    dynamicLinkSubscription = 0;
}

void PlatformAPIs::ResetForTests()
{
    // The subscription is registered in DeepLinkEvents, so a fresh state alone would leave the old
    // callback active in the next test.
    DeepLinkEvents::UnsubscribeDeepLinkActivated(deepLinkSubscription);
    state = PlatformAPIsState{};
}

} // namespace pelluvia
