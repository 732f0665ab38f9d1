/*
 * Switches the app between its screens, reopens lessons, decides when to welcome the user back,
 * paces the splash progress and reads the developer keys. The loaders hide or destroy the home
 * screen, empty the Objects root with CleanScene and build the next screen; system scenes open
 * through the deep-link controller instead. jumpToLessonNo and jumpToTaskId carry a wanted lesson
 * into LoadLesson and are reset on the way home. Until didMainStartCompleted is set, Update drives
 * the splash, the back key has no effect and the welcome check refuses. Document, catalogue, chat
 * and install work is forwarded to other classes.
 */
#include "shell/Main.h"

#include "app/AppConfig.h"
#include "app/BackController.h"
#include "app/DeveloperFlags.h"
#include "platform/TimeUtils.h"
#include "player/LessonNavigation.h"
#include "audio/AudioControlBase.h"
#include "devtools/DevPanel.h"
#include "engagement/AvatarsScene.h"
#include "engagement/DeepLinkCtrl.h"
#include "engagement/EngagementFlow.h"
#include "engagement/UserInfoScript.h"
#include "home/HomeScene.h"
#include "player/LessonScene.h"
#include "player/TransitionScreen.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "shell/InfoScene.h"
#include "shell/LangSelectionScene.h"
#include "shell/SettingsScene.h"
#include "storage/DownloadScript.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/media/TextScene.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/SimpleTimer.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "platform/AuthService.h"
#include "platform/RtDatabase.h"
#include "app/UsageCounters.h"
#include "content/Lesson.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "shell/AnalyticsEvents.h"
#include "shell/BackKey.h"
#include "shell/CatalogueRefresh.h"
#include "shell/ChatRouting.h"
#include "shell/InstallReport.h"
#include "shell/LoadingProgress.h"
#include "shell/StarsFlyEffect.h"
#include "shell/StartupDocuments.h"
#include "social/Account.h"
#include "social/DBChat.h"
#include "social/LoginDialog.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <algorithm>

namespace pelluvia
{

Main::State Main::state;

// ---- analytics user properties and usage counters ----

void Main::UpdateUserProps(bool all)
{
    AnalyticsEvents::UpdateUserProps(all);
}

void Main::UpdateAppTime()
{
    UsageCounters::UpdateAppTime(*this);
}

int Main::LessonStarted(const Lesson& lesson)
{
    return LessonStarted(lesson.number, lesson.language);
}

int Main::LessonFinished(const Lesson& lesson)
{
    return LessonFinished(lesson.number, lesson.language);
}

int Main::LessonDoneMost(const Lesson& lesson)
{
    return LessonDoneMost(lesson.number, lesson.language);
}

int Main::LessonDone(const Lesson& lesson)
{
    return LessonDone(lesson.number, lesson.language);
}

int Main::DownloadsStarted(const Lesson& lesson)
{
    return DownloadsStarted(lesson.number, lesson.language);
}

int Main::DownloadsFinished(const Lesson& lesson)
{
    return DownloadsFinished(lesson.number, lesson.language);
}

int Main::DownloadsDone(const Lesson& lesson)
{
    return DownloadsDone(lesson.number, lesson.language);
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
    PlatformAPIs::GetDeepLink(
        [](std::string link)
        {
            // The fragment is what lies between the first "/#" and the next one, or the end of the
            // link: "x/#a/b/#c" gives "a/b". A link without the mark, or with nothing after it, is
            // dropped silently.
            const std::size_t start = link.find("/#");
            if (start == std::string::npos) return;
            const std::size_t end = link.find("/#", start + 2);
            const std::string fragment =
                link.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
            if (fragment.empty()) return;
            // The link is not kept for later: when nobody has subscribed yet it is lost, with a
            // warning in the log.
            if (PlatformAPIs::deepLinkFragment.SubscriberCount() > 0)
                PlatformAPIs::deepLinkFragment.Raise(fragment);
            else
                Dbg::LogWarning("Deep link " + link + " ignored: no deep-link controller");
        });
}

// The first argument is ignored. Whether this was a rate or a share request comes from
// isRateAppQuestion, which LoadShareScene and LoadRateScene set before they open their scene, so
// the event describes the one opened last.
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
    didGetNotificationTap = true;
    // During start-up the flag is read by the first screen's welcome-back check instead.
    if (didMainStartCompleted &&
        static_cast<float>(TimeUtils::RealtimeSinceStartup()) - timeOfLastForegroundEvent < 3.0f)
        ShowWelcomeIfNeeded(true, false);
}

bool Main::isNotificationTap() const
{
    return didGetNotificationTap || PlatformAPIs::localNotificationsCount() > 0;
}

// ---- screen loaders ----

namespace
{

std::string_view SystemLessonName(SystemLesson scene)
{
    // There is no default case, so a compiler with switch warnings can point out a newly added
    // enumerator. The return after the switch covers values outside the enum.
    switch (scene)
    {
    case SystemLesson::None:
        return "None";
    case SystemLesson::MusicScene:
        return "MusicScene";
    case SystemLesson::VideoScene:
        return "VideoScene";
    case SystemLesson::DefaultMusic:
        return "DefaultMusic";
    case SystemLesson::ShareScene:
        return "ShareScene";
    case SystemLesson::WizardScene:
        return "WizardScene";
    case SystemLesson::UserInfo:
        return "UserInfo";
    case SystemLesson::RateScene:
        return "RateScene";
    case SystemLesson::WelcomeScene:
        return "WelcomeScene";
    case SystemLesson::NotifyScene:
        return "NotifyScene";
    case SystemLesson::EncourageScene:
        return "EncourageScene";
    case SystemLesson::PaperScene:
        return "PaperScene";
    case SystemLesson::LabScene:
        return "LabScene";
    case SystemLesson::StoryScene:
        return "StoryScene";
    case SystemLesson::AllScenes:
        return "AllScenes";
    case SystemLesson::Shop:
        return "Shop";
    }
    return "None";
}

// Decides by object name what CleanScene leaves under the Objects root. "Home" and "_score" match
// anywhere in the name, so a new object whose name happens to contain either one stays as well;
// the other names must match exactly. "BorderTvk" is the frame that SetFlavorFrame creates once
// and then moves from screen to screen.
bool SurvivesCleaning(std::string_view name)
{
    return name.find("Home") != std::string_view::npos || name == "LessonScene" ||
           name.find("_score") != std::string_view::npos || name == "TopBar" || name == "BorderTvk";
}

void UnloadUnusedAssets()
{
    if (engine::World* world = engine::World::Current())
        world->GetOrAddSystem<engine::Resources>().UnloadUnusedAssets();
}

// Empties the handle as well as destroying the page. OpenTextPage depends on this: a handle that
// is set afterwards means that a new page was built.
void ReplaceInfoPage(engine::Handle<engine::Object>& infoObj)
{
    if (engine::Object* page = infoObj.Get()) page->GetWorld().Destroy(*page);
    infoObj = {};
}

} // namespace

// Clears away the current screen and whatever lies over it. The helpers with an instance of their
// own go first through their own teardown, then the remaining children of the Objects root by
// name. The home screen survives, so a loader has to hide or destroy it itself.
void Main::CleanScene()
{
    if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    HandHelper::DestroyGO();
    TransitionScreen::DestroyInstance();
    LessonScene::DestroyInstance(true);
    if (InputDialog::isInstance()) InputDialog::DestroyInstance();
    if (DialogM::isShown()) DialogM::Destroy();

    if (engine::Object* objects = objectsTrf.Get())
    {
        // Collected first and destroyed in a second loop, so that the walk over Children() does
        // not run on a list that Destroy may change.
        std::vector<engine::Object*> doomed;
        for (const auto& child : objects->Children())
            if (!SurvivesCleaning(child->Name())) doomed.push_back(child.get());
        for (engine::Object* child : doomed)
            objects->GetWorld().Destroy(*child);
    }

    // A score panel that is still there is made invisible rather than destroyed here; a screen
    // that needs it has to set its visibility mode again.
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
        diamonds->SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
    if (StarScorePanel* stars = StarScorePanel::Instance())
        stars->SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
    if (unloadUnusedAssetsNewMode()) UnloadUnusedAssets();
}

void Main::LoadHome(bool forceNotLoadSysScene)
{
    if (AudioControlBase* voice = voiceOverAudio.Get()) voice->StopAudio();
    // Must be read before CleanScene, which destroys the lesson scene. The shared pointer keeps
    // the lesson alive for the check, and the current lesson stands in when no scene is open.
    const LessonScene* scene = _LessonScene.Get();
    const std::shared_ptr<Lesson> left = scene && scene->lesson ? scene->lesson : Lesson::GetCurrent();
    const bool isSystem = left && left->isSystem;

    CleanScene();
    HomeScene::MaybeRefreshLessons(false);
    LoadHome_noClearScene();
    PelluviaController::HideLoadingIndicator();

    bool openedSystemScene = false;
    // A subscriber reports through openedSystemScene that it opened a scene. It starts as false,
    // so home stays when nobody answers. The question is skipped when the user comes from a system
    // lesson, so that leaving one does not lead straight into another.
    if (!isSystem && !forceNotLoadSysScene) systemSceneCheckRequested.Raise(false, openedSystemScene);
    // A second unload after the one in CleanScene, made when home really stays; a system scene
    // that has just opened is spared it.
    if (!openedSystemScene && unloadUnusedAssetsNewMode()) UnloadUnusedAssets();

    BackController::isBackPrevent = false;
    if (DeepLinkCtrl* deepLinks = deepLinkCtrl.Get()) deepLinks->isGotoComplete = true;
    HomeScene::CheckNewChatMessages();
}

void Main::LoadHome_noClearScene()
{
    // -1 asks SetFlavorFrame for the default depth, undoing the depth that the settings screen
    // gave the frame.
    SetFlavorFrame(-1.0f);
    // Coming home ends a jump to one task. Without the reset the next LoadLesson would still
    // prefer jumpToLessonNo to the lesson the user picks. Task id 0 counts as a valid target here,
    // so it is the lesson number 0 that means "no jump".
    if (jumpToLessonNo > 0 && jumpToTaskId >= 0)
    {
        jumpToLessonNo = 0;
        jumpToTaskId = 0;
        Dbg::Log("Done showing specific task, showing home screen.");
    }
    DialogM::Destroy();
    // False shows the home screen again; the other loaders pass true to hide it.
    HomeScene::HideScene(false);
}

// Opens the lesson that the jump or the catalogue names and returns false when there is none. The
// checks come before the first change, so a refusal leaves the present screen as it was.
bool Main::LoadLesson(bool isSysLesson)
{
    // A jump beats the catalogue: with currentNumber 96 and no jump, 96 opens; with jumpToLessonNo
    // 97, 97 opens. A system lesson takes its number from the jump alone, so 0 there is refused
    // below.
    const int number = isSysLesson || jumpToLessonNo > 0 ? jumpToLessonNo : Lesson::catalogue.currentNumber;
    // A link that changed the level has emptied the catalogue: the lesson scene then finds the
    // linked lesson in the stored catalogue itself, and goes home with a message without it.
    const bool isFoundByScene = jumpToLessonNo > 0 && jumpToTaskId >= 0 && Lesson::Count() < 1;
    if (number <= 0 || (!isFoundByScene && !Lesson::GetLessonByNumber(number)))
    {
        Dbg::LogWarning("LoadLesson: no lesson " + std::to_string(number) + " to open.");
        return false;
    }
    // For a system lesson the home screen is hidden and kept, whatever the setting says, so that
    // it need not be rebuilt on the way back.
    if (isSysLesson || Settings::HasFlag("KeepHomeScene"))
    {
        HomeScene::HideScene(true);
        CleanScene();
    }
    else
    {
        // Needs its own call because CleanScene spares objects with "Home" in their name.
        HomeScene::DestroyInstance();
        CleanScene();
    }
    // Changed after the old lesson scene is gone and before the new one is created, so neither
    // sees the number of the other.
    Lesson::catalogue.currentNumber = number;

    if (engine::Object* objects = objectsTrf.Get()) LessonScene::CreateInstance(*objects, isSysLesson);
    if (ButtonS* diamondButton = DiamondScorePanel::ButtonScript()) diamondButton->SetIsPaused(true);
    return true;
}

void Main::LoadSettings(bool isDevSettings)
{
    // The frame can be placed before CleanScene because it survives the cleaning. It sits half a
    // padding from the settings screen's depth.
    SetFlavorFrame(settingsScenePosZ + padding * 0.5f);
    CleanScene();
    HomeScene::HideScene(true);
    if (isDevSettings)
    {
        if (engine::World* world = engine::World::Current())
            if (engine::Object* consoleScene =
                    world->GetOrAddSystem<engine::Templates>().Instantiate("Prefabs/Scenes/Console"))
            {
                consoleScene->SetName("ConsoleScene");
                consoleScene->SetParent(objectsTrf.Get(), false);
            }
        return;
    }
    SettingsScene::CreateSceneInstance(Localization::Translate("SettingsScene"));
}

void Main::OpenTextPage(std::string_view nameScene, std::string_view titleStr, std::vector<std::string> lines)
{
    // The subscriber builds the page and puts it into infoObj. The check below works because the
    // callers emptied that handle first; an old page left in it would hide a failure.
    textPageRequested.Raise(nameScene, titleStr, lines, infoObj);
    if (!infoObj) Dbg::LogWarning(std::string(nameScene) + ": no text page was built.");
}

void Main::LoadInfoScene()
{
    CleanScene();
    HomeScene::HideScene(true);
    InfoScene::CreateSceneInstance(Localization::Translate("InfoScene"));
}

void Main::LoadHowToPlay()
{
    // Unlike LoadInfoScene, this does not call CleanScene: the objects of the screen underneath
    // stay, and just the previous text page is replaced.
    ReplaceInfoPage(infoObj);
    HomeScene::HideScene(true);
    OpenTextPage("HowToPlayScene", Localization::Translate("HowToPlay"),
                 Localization::ArrayTranslate("InfoLessonsText"));
}

void Main::LoadAbout()
{
    ReplaceInfoPage(infoObj);
    OpenTextPage("AboutScene", Localization::Translate("About"),
                 Localization::ArrayTranslate("AboutLessonsText"));
}

void Main::LoadTextStory(std::string_view nameScene, std::string_view titleStr, std::string_view sVerse,
                         std::string_view sRef)
{
    ReplaceInfoPage(infoObj);
    // Tested after the old page is gone, so a call without an open lesson still closes the page
    // that was showing.
    if (!_LessonScene) return;
    if (TextScene* page = TextScene::CreateBibleTextScene(nameScene, titleStr, sVerse, sRef))
        infoObj = page->GetObject();
}

void Main::LoadAccount()
{
    HomeScene::HideScene(true);
    CleanScene();
    if (UserInfoScript* userInfo = UserInfoScript::Instance()) userInfo->InitScene();
}

void Main::LoadLangScene()
{
    HomeScene::HideScene(true);
    CleanScene();
    // No scene is handed over to return to, since CleanScene has just removed the ordinary
    // screens.
    LangSelectionScene::CreateSceneInstance(nullptr);
}

void Main::LoadAvatars()
{
    HomeScene::HideScene(true);
    CleanScene();
    SetFlavorFrame(-1.0f);
    if (AvatarsScene* avatars = AvatarsScene::Instance()) avatars->InitScene();
}

void Main::LoadChatList()
{
    ChatRouting::LoadChatList(*this);
}

void Main::CheckFirebase()
{
    // Chat needs both services. If either is missing, firebaseReady is left untouched and the chat
    // routine is not started.
    if (!RtDatabase::DefaultInstance() || !AuthService::DefaultInstance())
    {
        Dbg::LogWarning("Could not resolve all Firebase dependencies: Unavailable");
        return;
    }
    // Set before the routine starts, so that code running inside it already finds the flag.
    PelluviaController::firebaseReady = true;
    StartRoutine(TryInitChat());
}

engine::Routine Main::TryInitChat()
{
    return ChatRouting::TryInitChat(*this);
}

void Main::LoadShareScene()
{
    HomeScene::HideScene(true);
    isRateAppQuestion = false;
    LoadSystemScene(SystemLesson::ShareScene);
}

void Main::LoadRateScene()
{
    HomeScene::HideScene(true);
    isRateAppQuestion = true;
    LoadSystemScene(SystemLesson::RateScene);
}

void Main::LoadWelcomeScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::WelcomeScene);
}

void Main::LoadNotifyScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::NotifyScene);
}

void Main::LoadPaperScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::PaperScene);
}

void Main::LoadLabScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::LabScene);
}

void Main::LoadShopScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::Shop);
}

void Main::LoadAudioStoryScene()
{
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::StoryScene);
}

void Main::LoadWizard()
{
    PelluviaController::ShowLoadingIndicatorSimple();
    HomeScene::HideScene(true);
    LoadSystemScene(SystemLesson::WizardScene);
}

// Opens a system scene when its content is ready and otherwise falls back to home. Every user gets
// the fallback and a log line, but the message box is for developer mode.
void Main::LoadSystemScene(SystemLesson sceneName)
{
    if (Lesson::IsSystemSceneReady(sceneName))
    {
        LoadSystemSceneImmediate(sceneName);
        return;
    }
    const std::string message = "Scene " + std::string(SystemLessonName(sceneName)) + " doesn't exist in " +
                                Settings::Language() + " language";
    Dbg::LogWarning(message);
    // True stops the home loader from asking for another system scene, which could be unready too
    // and lead back here.
    PelluviaController::LoadHome(true);
    HomeScene::HideScene(false);
    if (!Settings::DeveloperMode()) return;
    const auto& tasks = Lesson::catalogue.systemTaskDic;
    const auto lesson = Lesson::catalogue.systemScene2LessonsMap.find(sceneName);
    const bool downloaded = lesson != Lesson::catalogue.systemScene2LessonsMap.end() && lesson->second &&
                            lesson->second->IsDownloaded();
    // Picks the message by whether a download could help. With no task known for the scene, or
    // with its lesson already on the device, the network is not the cause and a plain message is
    // shown; otherwise the user is pointed to the connection.
    if (tasks.find(sceneName) == tasks.end() || downloaded)
        MessageBox::Show(message, "System scene", 0, "", false);
    else
        DownloadScript::DownloadFailedCheckNetworkMessage(message, false);
}

// Does not test readiness; LoadSystemScene does that first. A scene without a task in the
// catalogue is ignored.
void Main::LoadSystemSceneImmediate(SystemLesson sceneName)
{
    const auto& tasks = Lesson::catalogue.systemTaskDic;
    const auto task = tasks.find(sceneName);
    if (task == tasks.end()) return;
    const auto lesson = Lesson::catalogue.systemScene2LessonsMap.find(sceneName);
    const std::string language = lesson != Lesson::catalogue.systemScene2LessonsMap.end() && lesson->second
                                     ? lesson->second->language
                                     : "";
    if (DeepLinkCtrl* deepLinks = deepLinkCtrl.Get())
        deepLinks->Goto("#/" + language + "/level/" + task->second, true, false, false);
}

void Main::OnAccountSceneDone()
{
    UnloadTopSceneAndReturnToPrevious();
    // The account screen is also opened outside the wizard, and closing it then must not mark the
    // wizard as done. The stored value is what UpdateAppLifecycleFlags reads at the next start.
    if (!isShowingWizard) return;
    isWizardShown = true;
    isShowingWizard = false;
    Settings::SetInt("wizard_shown", 1);
}

// ---- start-up role ----

void Main::UpdateAppLifecycleFlags()
{
    isWizardShown = Settings::GetInt("wizard_shown", 0) == 1;
    // An empty stored version means a fresh install, a different one an update; the comparison is
    // for inequality, so going back to an older build counts as an update too. The first-install
    // version is written once and then kept.
    const std::string appVersion = Settings::GetString("app_version", "");
    const std::string firstVersion = Settings::GetString("first_install_app_version", "");
    if (appVersion.empty())
    {
        isFreshAppInstall = true;
        if (firstVersion.empty()) Settings::SetString("first_install_app_version", Settings::APP_VERSION());
    }
    else if (appVersion != Settings::APP_VERSION())
    {
        isFreshAppUpdate = true;
    }
    if (isFreshAppInstall || isFreshAppUpdate)
    {
        // Storing the running version makes the two flags true for this run alone; the next start
        // finds equal versions.
        Settings::SetString("app_version", Settings::APP_VERSION());
        // A developer build switches developer mode on again after each install or update, even if
        // it was turned off in between.
        if (Settings::DevApp())
        {
            Settings::SetDeveloperMode(true);
            Settings::SetInt(DeveloperFlags::NaviNewMode, 1);
            Settings::SetInt(DeveloperFlags::NaviModeDevSetted, 1);
        }
    }
    // Taken from the local copy, because the setting itself may have been overwritten above.
    oldVersion = appVersion;
}

void Main::OnFeaturesUpdate()
{
    UpdateLocalizableTexts();
}

// Opens the welcome scene when it is downloaded and due, and returns whether it did. forceShow
// replaces the timing test but not the other conditions: start-up must be complete, the scene must
// not be showing already, the user's age must be set to at least 1, and the feature flag must not
// hide it.
bool Main::ShowWelcomeIfNeeded(bool afterTap, bool forceShow)
{
    if (!didMainStartCompleted || LastActiveScene() == "WelcomeScene" || Settings::UserAge() < 1 ||
        Features::HasFlag("hideWelcome"))
        return false;
    const bool ready = Lesson::IsSystemSceneDownloaded(SystemLesson::WelcomeScene);
    // Evaluated even when the scene is not ready or is forced, because the test also starts the
    // welcome clock the first time it runs.
    const bool due = TestIfShouldShowWelcome(afterTap);
    if (!ready || !(forceShow || due)) return false;
    Dbg::Log(std::string("Will be showing welcomeScene") +
                 (afterTap ? " because notification was tapped" : ""),
             Dbg::Green, false);
    PelluviaController::LoadWelcomeScene();
    // Restarts the waiting time, so the next foreground event does not show the scene again at
    // once.
    Settings::SetWelcomeShownTimeSecUtc(TimeUtils::EpochSeconds());
    return true;
}

bool Main::TestIfShouldShowWelcome(bool afterTap) const
{
    const std::int64_t now = TimeUtils::EpochSeconds();
    const std::int64_t fg = Settings::LastTimeRunningInForeground();
    // Without a recorded foreground time this is 0, which does not exceed the default minimum of
    // 60 s, so a first start shows no welcome.
    const std::int64_t background = fg > 0 ? now - fg : 0;
    const std::int64_t minBg = Features::GetInt("welcomeMinBg", 60);
    // The short waits of 120 s and 420 s need both the automatic test of system scenes and
    // developer mode; otherwise the feature values apply.
    const bool testTimings = Settings::AutoTestSysScenes() && Settings::DeveloperMode();
    const std::int64_t sinceLastLimit = testTimings ? 120 : Features::GetInt("welcomeTimeSinceLast", 3600);
    const std::int64_t sinceRewardLimit = testTimings ? 420 : Features::GetInt("rewardTimeSinceLast", 25200);
    const std::int64_t notifySet = Settings::UserNotifyTimeActuallySetSecUtc();
    // Starts the clock on the first check. sinceWelcome is then 0, and with the default limit more
    // than 3600 s must pass before welcomeOld can become true.
    if (Settings::WelcomeShownTimeSecUtc() < 1) Settings::SetWelcomeShownTimeSecUtc(now);
    const std::int64_t sinceWelcome = now - Settings::WelcomeShownTimeSecUtc();
    const std::int64_t sinceRewardAccepted = now - Settings::WelcomeRewardAcceptedTimeSecUtc();
    const bool welcomeOld = sinceWelcome > sinceLastLimit;
    const bool rewardOld = sinceRewardAccepted > sinceRewardLimit;
    // True when the app left the foreground more than minBg before the notification time and that
    // time has now passed. With fg 1000, minBg 60, notification 1100 and now 1200 it holds, as
    // 1060 < 1100 <= 1200. With the notification at 1050 it fails: the user had left too shortly
    // before.
    const bool wokeAfterNotif = fg > 0 && now >= notifySet && fg + minBg < notifySet && notifySet >= 0;
    // A long enough absence is needed in each case. Then one of three reasons must hold: the
    // notification time passed meanwhile, a tap with the last welcome long ago, or both the last
    // welcome and the last accepted reward long ago. By default, 2 hours after a welcome a tap is
    // enough, while without one the reward must be over 7 hours old.
    const bool result =
        background > minBg && (wokeAfterNotif || (welcomeOld && afterTap) || (welcomeOld && rewardOld));
    if (result)
    {
        // Serves the log line alone. When several reasons hold, the tap is named first.
        const std::string reason = welcomeOld && afterTap ? "afterTap"
                                   : wokeAfterNotif       ? "wokeAfterNotif"
                                                          : "enoughSinceWelc";
        Dbg::Log("Will be showing welcomeScene because of <" + reason + ">, delays were " +
                     std::to_string(sinceWelcome) + " and " + std::to_string(background) +
                     " sec, actuallySetSecUtc=" + std::to_string(notifySet),
                 Dbg::Green, false);
    }
    return result;
}

bool Main::RestartLesson()
{
    const int lessonNo = Settings::LastLessonId();
    const int taskId = Settings::LastTaskId();
    // A negative task id normally means there is nothing to resume. When the next lesson follows
    // an engagement screen it is accepted and handed on to StartSpecificLesson.
    if (lessonNo < 1 || (taskId < 0 && !startingNextLessonAfterEngagement)) return false;
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(lessonNo);
    std::string reason;
    // The null test has to come first, since the later ones use the lesson. The first obstacle
    // found is the one logged, and a lesson without one is opened from the last branch.
    if (!lesson)
        reason = "null";
    else if (!lesson->IsDownloaded())
        reason = "not downloadled";
    else if (lesson->isSystem)
        reason = "system";
    else if (!lesson->IsVisible())
        reason = "not visible";
    else
        return StartSpecificLesson(lessonNo, taskId, false);
    Dbg::Log("can't show previous lesson as it's " + reason, Dbg::Cyan, false);
    return false;
}

void Main::RestartLessonOrGoHome(bool isRestart)
{
    if (isRestart || startingNextLessonAfterEngagement)
    {
        const bool opened = RestartLesson();
        // Cleared after RestartLesson, which reads it to accept a negative task id, and cleared
        // even if that failed, so that the exception holds for one attempt.
        startingNextLessonAfterEngagement = false;
        if (opened) return;
    }
    if (LessonNavigation::IsInstance()) LessonNavigation::Instance().GoHome();
}

// Returns false, with the screen untouched, when the lesson is unknown or not downloaded.
// isDirectToTask marks the start as a jump, which LoadHome_noClearScene later ends.
bool Main::StartSpecificLesson(int lessonId, int taskId, bool isDirectToTask)
{
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(lessonId);
    if (!lesson || !lesson->IsDownloaded()) return false;
    CleanScene();
    jumpToLessonNo = isDirectToTask ? lessonId : 0;
    jumpToTaskId = taskId;
    // Must precede LoadLesson: without a direct jump jumpToLessonNo is 0, and LoadLesson then
    // opens the catalogue's current lesson.
    lesson->SetCurrent(lesson->groupName);
    PelluviaController::LoadLesson(false);
    Dbg::Log("Restarting a lesson #" + std::to_string(lesson->number) + " at task #" +
             std::to_string(taskId));
    lesson->PredownloadNextLesson();
    return true;
}

// Makes the linked lesson current but does not open it. If it is missing or not downloaded, the
// current lesson stays as it is.
void Main::LoadLessonFromDeepLink(bool)
{
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(jumpToLessonNo);
    if (lesson && lesson->IsDownloaded()) lesson->SetCurrent(lesson->groupName);
}

void Main::ResetLastLessonId()
{
    Settings::SetLastLessonId(0);
    Settings::SetLastTaskId(0);
    jumpToLessonNo = 0;
    jumpToTaskId = 0;
}

// ---- splash and loading indicators ----

namespace
{

// The clock shared by the splash animation and the finger holds. It reads 0 without a world, so
// the results are meant to be compared with each other.
float RealNow()
{
    engine::World* world = engine::World::Current();
    return world ? static_cast<float>(world->GetTime().RealtimeSinceStartup()) : 0.0f;
}

} // namespace

void Main::ShowLoadingBar(bool bHidden, bool isSimple, float localPosY)
{
    LoadingProgress::Instance().ShowA(bHidden, isSimple, localPosY, true);
}

void Main::HideLoadingBar()
{
    LoadingProgress::Instance().Hide();
}

void Main::ShowSpinner()
{
    // Repeated calls share one spinner. They are not counted, so a single HideSpinner removes it.
    if (!simpleTimerObj) simpleTimerObj = SimpleTimer::CreateInstance(nullptr);
}

void Main::HideSpinner()
{
    if (engine::Object* timer = simpleTimerObj.Get()) timer->GetWorld().Destroy(*timer);
    simpleTimerObj = {};
}

bool Main::IsLoadingBarActive() const
{
    // Asks IsInstance because Instance would create the bar just to answer the question.
    const engine::Object* bar = LoadingProgress::IsInstance();
    return bar && bar->ActiveSelf();
}

// Ends a loading stage at pct, waiting when the stage went faster than its share of
// minProgressAnimationTime. It first sets the values from which SplashProgressAt interpolates,
// then sleeps while Update moves the bar.
engine::Routine Main::setTargetProgressAndWait(float pct)
{
    const float old = targetLoadingProgress;
    animatedLoadingProgress = old;
    targetLoadingProgress = pct;
    const float delta = pct - old;
    const float now = RealNow();
    const float elapsed = now - stTime;
    stTime = now;
    // If minProgressAnimationTime is 4 s, going from 20 to 70 has a share of 2 s. A stage that
    // took 0.5 s waits another 1.5 s, which is worth 37.5 percent, so the bar starts at 32.5 and
    // climbs to 70 during the wait. A stage that took 2 s or more does not wait and goes straight
    // to 70.
    const float share = delta / 100.0f * minProgressAnimationTime;
    const float wait = std::max(0.0f, share - elapsed);
    additionalSplashProgressTime = wait;
    // A stage that repeats the previous target has no share to animate.
    additionalSplashProgressPct = share > 0.0f ? delta * wait / share : 0.0f;
    animatedLoadingProgress = old + delta - additionalSplashProgressPct;
    if (wait > 0.0f) co_await engine::WaitRealSeconds(wait);
    stTime = RealNow();
}

float Main::SplashProgressAt(float now) const
{
    // Without a wait there is nothing to interpolate, and the division below would be by zero.
    if (additionalSplashProgressTime == 0.0f) return animatedLoadingProgress;
    return animatedLoadingProgress +
           additionalSplashProgressPct * (now - stTime) / additionalSplashProgressTime;
}

Main* Main::GetInstance()
{
    // The cast is unchecked, so the AppRoot instance has to be a Main. Null stays null.
    return static_cast<Main*>(AppRoot::GetInstance());
}

void Main::Update()
{
    if (!didMainStartCompleted) DriveSplash();
    UpdateAppTime();
    const engine::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(engine::Key::Escape) && IsBackController())
    {
        // Leaves the whole Update, so the developer keys are skipped in that frame too.
        if (!didMainStartCompleted) return;
        BackKey::DoBack();
    }
    if (!Settings::DeveloperMode()) return;
    DeveloperKeys(input);
    DeveloperHolds(input);
    // The two limits overlap at 4: the right arrow stops at 5 and the left arrow at 3.
    if (input.GetKeyDown(engine::Key::RightArrow) && iNumEff <= 4) ++iNumEff;
    if (input.GetKeyDown(engine::Key::LeftArrow) && iNumEff >= 4) --iNumEff;
}

void Main::OnApplicationStateChange(bool isBgEvent, std::string_view eventName, std::string_view flavor,
                                    float delta)
{
    if (isBgEvent)
    {
        EngagementFlow::EngagementFlow_OnBackground(delta);
    }
    else
    {
        session.totalTimeSpentInBackground += delta;
        // The first foreground event may arrive before start-up is complete and is let through;
        // later ones wait for didMainStartCompleted.
        if (didMainStartCompleted || EngagementFlow::state.isFirstForeground) OnForegroundFlow(delta);
    }
    // Sent last, so the scene and lesson fields are read after the foreground or background flow
    // has run.
    SendEvent(eventName, {{"flavor", std::string(flavor)},
                          {"timeInMode", delta},
                          {"scene", LastActiveScene()},
                          {"startLessonID", session.lastActiveLesson},
                          {"taskID", session.lastActiveTask},
                          {"taskType", session.lastActiveTaskType},
                          {"endLessonID", session.lastFinishedLesson}});
}

void Main::OnForegroundFlow(float delta)
{
    // The first foreground skips these steps, because it may come while start-up is still under
    // way. The token refresh and the engagement flow below run each time.
    if (!EngagementFlow::state.isFirstForeground)
    {
        TryToUpdateLessonsJson(false, false, 0, nullptr);
        ABTesting::TrySetNavModeFromExp();
        ShowWelcomeIfNeeded(isNotificationTap(), false);
        PlatformAPIs::SetupAudioSession();
    }
    Account::Current().RefreshEmailToken(false);
    EngagementFlow::EngagementFlow_OnForeground(*this, delta);
}

void Main::OnApplicationQuit()
{
    // This can turn the stored flag on but not off: without the feature the earlier value stays.
    if (Features::HasFlag("enableNewFont")) Settings::SetInt(DeveloperFlags::IsNewFont, 1);
    SendEvent("appQuit", {});
}

void Main::DriveSplash()
{
    // Without a splash there is no bar to drive (asking would create one).
    if (!LoadingProgress::IsInstance()) return;
    const float shown = SplashProgressAt(RealNow());
    // An exact comparison is enough here, because SplashProgressAt returns the same stored value
    // as long as no wait is being animated.
    if (shown == progressLast) return;
    progressLast = shown;
    LoadingProgress::Instance().SetProgress(shown);
}

namespace
{

constexpr int developerTaskIds[] = {4783, 1546, 1077, 885, 1542, 1046, 1118};
constexpr std::string_view developerLanguages[] = {"en-us", "ru-ru", "en-gb", "uk-ua"};
constexpr std::string_view developerLinks[] = {"",
                                               "",
                                               "#",
                                               "#stage/",
                                               "#prod/en-us",
                                               "#/ru-ru",
                                               "#/ru-ru?file_ts=1",
                                               "#/uk-ua/level2",
                                               "#/ru-ru/levelA",
                                               "#/uk-ua/level1/97",
                                               "#/ru-ru/level1/96",
                                               "#/uk-ua/level1/97/1269",
                                               "#stage/ru-ru/level1/96/1546",
                                               "#prod/uk-ua/level1/97/1271?file_ts=2",
                                               "#/uk-ua/level1/97/1271?file_ts=3",
                                               "#/ru-ru/level1/105",
                                               "#/ru-ru/level1/105/1099",
                                               "#/en-us/level1/340/6042",
                                               "#/ru-ru//414/6029"};

// Letter keys double as shortcuts, so they are switched off where the user may be typing: in the
// dialogs, in tasks with text input and in chat. The developer panel and the lessons list block
// them too.
bool DeveloperKeysAllowed()
{
    if (DevPanel::IsShown() || AppRoot::LastActiveScene() == "LessonsListScene" ||
        InputDialog::isInstance() || LoginDialog::IsInstance())
        return false;
    if (PelluviaController::_LessonScene)
    {
        const std::string& type = AppRoot::session.lastActiveTaskType;
        if (type == "crossword" || type == "input_text") return false;
    }
    if (DBChat::currentRoom()) return false;
    const engine::Object* objects = PelluviaController::objectsTrf.Get();
    return !(objects && objects->FindChild("Chat"));
}

} // namespace

void Main::DeveloperKeys(const engine::Input& input)
{
    if (!DeveloperKeysAllowed()) return;
    DeepLinkCtrl* deepLinks = deepLinkCtrl.Get();
    // Goes to the task and language chosen at the moment. G steps through the tasks and L through
    // the languages, each keeping the other's choice: index 1 in both gives
    // "#/ru-ru/level/96/1546".
    const auto gotoTask = [&]
    {
        if (deepLinks)
            deepLinks->Goto("#/" + std::string(developerLanguages[gotoLnsIdx]) + "/level/96/" +
                            std::to_string(developerTaskIds[gotoTasksIdx]));
    };
    if (input.GetKeyDown(engine::Key::C)) logConsoleRequested.Raise();
    if (input.GetKeyDown(engine::Key::V)) testVideoToggleRequested.Raise();
    if (input.GetKeyDown(engine::Key::P)) PelluviaController::LoadPaperScene();
    if (input.GetKeyDown(engine::Key::W)) ShowWelcomeIfNeeded(false, true);
    if (input.GetKeyDown(engine::Key::T))
    {
        // With Shift the speed-up follows the state about to be set: on when the test is being
        // switched on, off when it is being switched off. It reads AutoTest, so it has to come
        // before the switch is raised.
        if (input.GetKey(engine::Key::LeftShift)) Settings::SetAccelerateTest(!Settings::AutoTest());
        autoTestSwitchRequested.Raise(!Settings::AutoTest());
    }
    if (input.GetKeyDown(engine::Key::B)) PelluviaController::LoadLabScene();
    if (input.GetKeyDown(engine::Key::G))
    {
        // Steps before it goes, so the first press from index 0 opens entry 1; after the last
        // entry it wraps to 0.
        gotoTasksIdx = (gotoTasksIdx + 1) % static_cast<int>(std::size(developerTaskIds));
        gotoTask();
    }
    if (input.GetKeyDown(engine::Key::L))
    {
        gotoLnsIdx = (gotoLnsIdx + 1) % static_cast<int>(std::size(developerLanguages));
        gotoTask();
    }
    if (input.GetKeyDown(engine::Key::J))
    {
        gotoLinksIdx = (gotoLinksIdx + 1) % static_cast<int>(std::size(developerLinks));
        // Index 0 stands for no link at all.
        if (gotoLinksIdx > 0 && deepLinks) deepLinks->Goto(developerLinks[gotoLinksIdx]);
    }
}

// Recognises holds with four or five fingers, and acts once all are lifted. Four fingers down at
// 10.0 s and up at 11.6 s switch the automatic test, as 1.6 s reaches the 1.5 s limit; five
// fingers need 3 s and ask for the log console.
void Main::DeveloperHolds(const engine::Input& input)
{
    const float now = RealNow();
    const int touches = input.TouchCount();
    if (touches == 4 && !isTouch4)
    {
        isTouch4 = true;
        timeSinceTouch4Start = now;
    }
    if (touches == 5 && !isTouch5)
    {
        isTouch5 = true;
        // Fingers land one after another, so a five-finger hold often passes through four;
        // dropping that hold keeps it from firing too. On lifting, four may be counted again, but
        // with a new start time, so that hold has to last 1.5 s of its own.
        isTouch4 = false;
        timeSinceTouch5Start = now;
    }
    if (touches != 0) return;
    if (isTouch4 && now - timeSinceTouch4Start >= 1.5f) autoTestSwitchRequested.Raise(!Settings::AutoTest());
    if (isTouch5 && now - timeSinceTouch5Start >= 3.0f) logConsoleRequested.Raise();
    isTouch4 = false;
    isTouch5 = false;
}

// The labels are stored already translated, so this has to run again after a change of language.
// Clearing the list first keeps a repeated call from doubling the entries.
void Main::RebuildLocalizableTexts()
{
    const std::string label = Localization::Translate("Level");
    std::vector<Settings::DifficultyLevel>& difficultyLevels = state.difficultyLevels;
    difficultyLevels.clear();
    // Ids count from 0 and labels from 1: with three levels, ids 0 to 2 read 1 to 3, and the
    // universal level, if shown, takes the next id, 3.
    for (int j = 0; j < Features::difficultyLevels; ++j)
        difficultyLevels.push_back({j, label + ": " + std::to_string(j + 1)});
    if (Settings::ShowUniversalLevel())
        difficultyLevels.push_back(
            {Features::difficultyLevels, label + ": " + (Settings::Language() == "ru" ? "ВСЕ" : "ALL")});
}

void Main::SetFlavorFrame(float posZ)
{
    // Created on first use, and again if the sprite is gone; otherwise the existing frame is just
    // moved.
    if (AppConfig::EnableHomeSceneBorder && !borderSpr)
        borderSpr = PelSprite::CreateSpriteFromTexture(
            "BorderTvk", objectsTrf.Get(), {ScreenWidth, ScreenHeight}, "Textures/border_tvk", false, false,
            engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    PelSprite* border = borderSpr.Get();
    if (!border) return;
    // -1 is a marker for the default depth, one padding from the navigation bar, so it cannot be
    // used as a real depth.
    if (posZ == -1.0f) posZ = naviBarPosZ + padding;
    borderFramePosZ = posZ;
    border->GetObject().SetLocalPosition({0.0f, 0.0f, posZ});
}

void Main::ResetForTests()
{
    // Assigning a fresh State drops the flags, jump numbers and handles kept in it; the base class
    // and the two helpers hold static values of their own and are reset separately.
    state = State{};
    AppRoot::ResetForTests();
    AnalyticsEvents::ResetForTests();
    StarsFlyEffect::ResetForTests();
}

} // namespace pelluvia
