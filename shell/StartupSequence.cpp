/*
 * Brings the app from launch to its first screen. Awake fills the shared statics and
 * subscriptions, then Start runs one coroutine, Run, whose numbered stages load documents, fonts,
 * audio channels and lessons, migrate the data of older installations and build the first screen.
 * Order matters: later stages use what earlier ones left in Main, Settings, Localization and
 * AppRoot::session, such as isHostReachable or the session's totals. The stage number, the splash
 * progress and the timing log advance side by side through the run.
 */
#include "shell/StartupSequence.h"

#include "app/AppConfig.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/CoroutineUtils.h"
#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/DeviceInfo.h"
#include "app/NeverSleep.h"
#include "app/PlatformAPIs.h"
#include "audio/BackgrdMusicController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "devtools/Console.h"
#include "devtools/DevPanel.h"
#include "engagement/DeepLinkCtrl.h"
#include "engagement/OneSignalHelper.h"
#include "engagement/PushDevServerLink.h"
#include "home/HomeScene.h"
#include "scores/PlayGamesScript.h"
#include "scores/Scores.h"
#include "settings/ABTesting.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/LoadingProgress.h"
#include "shell/Main.h"
#include "shell/OrientationHandler.h"
#include "shell/PelluviaStartup.h"
#include "storage/Storage.h"
#include "ui/dialogs/DialogM.h"
#include "ui/drawing/WidgetParts.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace pelluvia
{
namespace
{

// The analytics service's endpoint, kept by the client (which records this run's events itself).
constexpr std::string_view analyticsEndpoint = "https://analytics.pelluvia.org/2/httpapi";

// Compared with the old version as whole strings by RunVersionMigrations: an update from exactly
// one of these gets its finished-lesson counter repaired.
constexpr std::string_view counterRepairVersions[] = {Settings::APP_VERSION_CHRISTMAS18_RELEASE, "2.0.287",
                                                      "2.0.286"};

// False also when there is no preference store, so a migration that depends on a key is skipped
// rather than failing.
bool StoreHas(std::string_view key)
{
    const engine::Preferences* store = Settings::Store();
    return store && store->Has(key);
}

// Joins the parts with no separator. The result names stored values, so changing a part or the
// order would lose sight of what is already saved.
std::string KeyOf(std::string_view first, std::string_view second, std::string_view third)
{
    return std::string(first) + std::string(second) + std::string(third);
}

} // namespace

int StartupSequence::PatchOf(std::string_view version)
{
    std::size_t start = 0;
    for (int part = 0; part < 2; ++part)
    {
        start = version.find('.', start);
        if (start == std::string_view::npos) return 0;
        ++start;
    }
    // Without a third dot, find returns npos and the huge length is cut by substr to the end of
    // the string.
    const std::string_view patch = version.substr(start, version.find('.', start) - start);
    int value = 0;
    const auto [end, error] = std::from_chars(patch.data(), patch.data() + patch.size(), value);
    return error == std::errc() && end == patch.data() + patch.size() ? value : 0;
}

void StartupSequence::Awake()
{
    // When there is no Main, the set-up below is skipped; Start still launches Run, which reports
    // it and finishes.
    main = GetObject().GetComponent<Main>();
    if (!main) return;
    main->oneSignalHelper = GetObject().AddComponent<OneSignalHelper>();
    // The development server's push road sits beside the helper.
    GetObject().AddComponent<PushDevServerLink>();
    PelluviaController::isWebGl = false;
    PelluviaController::mainScript = main;
    AppRoot::session.scenesStack = {"init"};
    PelluviaController::mainCamera = GetWorld().MainCamera();
    PelluviaController::tempObj = GetWorld().CreateObject("Temp");
    PelluviaController::InitFontPref();
    Settings::UpdateCachedFlags();
    // Must come before the flavour, background and indicator position are read from AppConfig
    // further down.
    AppConfig::Init();
    // The first branded edition's hand waits longer before it comes back.
    if (AppConfig::flavor == AppFlavor::Tovenka) TaskScript::UseBrandedTimeouts();
    if (!AppConfig::isShowHomeBackGrd)
        if (engine::Camera* camera = PelluviaController::mainCamera.Get())
            camera->backgroundColor = ColorUtils::HexToColor("#36a7df");
    PlatformAPIs::Init();
    // The widgets that ignore input while the bar is shown ask through the query.
    LoadingIndicatorQuery::activeAsked.Subscribe(
        *this, [](bool& active) { active = PelluviaController::IsLoadingIndicatorActive(); });
    // Lets task screens ask for the loading bar through an event, without calling
    // PelluviaController themselves.
    TaskScreenEvents::loadingIndicatorRequested.Subscribe(*this,
                                                          [](bool shown)
                                                          {
                                                              if (shown)
                                                                  PelluviaController::ShowLoadingIndicator(
                                                                      false);
                                                              else
                                                                  PelluviaController::HideLoadingIndicator();
                                                          });
    main->ShowLoadingBar(false, false, AppConfig::loadingIndicatorPosY);
}

void StartupSequence::Start()
{
    StartRoutine(Run());
}

double StartupSequence::RealNow() const
{
    return GetWorld().GetTime().RealtimeSinceStartup();
}

// Rounds to the nearest millisecond by adding a half before the cast cuts the fraction: 0.0426 s
// becomes 42.6, then 43.1, and prints "43 ms". This holds for the non-negative times passed here.
std::string StartupSequence::Milliseconds(double seconds)
{
    return std::to_string(static_cast<long long>(seconds * 1000.0 + 0.5)) + " ms";
}

// Logs the time since the previous call, then restarts the measure, so consecutive calls divide
// the start-up without gaps. A call placed late charges the work before it to the wrong label.
void StartupSequence::LogStage(std::string_view work)
{
    const double now = RealNow();
    Dbg::Log("Start-up: stage " + std::to_string(stage) + ", " + std::string(work) + ": " +
             Milliseconds(now - stageStartedAt) + " (" + Milliseconds(now) + " after start).");
    stageStartedAt = now;
}

// Runs the stages one after another on the main thread, giving up the frame only at a co_await.
// Work between two awaits therefore blocks drawing. The stage field is set before the work it
// covers, so it tells where the start-up stands at any moment.
engine::Routine StartupSequence::Run()
{
    if (!main)
    {
        Dbg::LogWarning("StartupSequence: no Main on " + GetObject().Name());
        // Set here too, so that code watching the flag sees the sequence end even though nothing
        // was started.
        done = true;
        co_return;
    }
    Main& root = *main;
    engine::Object& rootObject = GetObject();

    stage = 0;
    Main::deepLinkCtrl = rootObject.AddComponent<DeepLinkCtrl>();
    root.stTime = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    LoadingProgress::Instance().SetProgress(0.0f);
    root.targetLoadingProgress = 0.0f;
    LoadingProgress::Instance().SetLogarithmProgress(true);
    // The splash is drawn before the rest of the stage, which it does not need (the log console,
    // the base objects, the feature document's fetch); its minimum time runs from here all the same.
    co_await engine::NextFrame{};
    // The widget pictures of every first screen (buttons, bars, lesson icons) decode on workers
    // while the stages run, instead of on the main thread while the first screen is built.
    WidgetParts::PreloadCollections(GetWorld(), {"ButtonIconCollection", WidgetParts::defaultCollection});
    PelluviaController::console = rootObject.AddComponent<Console>();
    // Logged once the console has opened the log file, so the file has the launch's timings too.
    if (!launchSteps.empty()) Dbg::Log("Start-up: before stage 0: " + launchSteps + ".");
    LogStage("window, renderer, audio output, the app's objects and the first frame");
    PelluviaController::InitBaseObjs();
    PelluviaController::InitSafeArea();
    root.UpdateAppLifecycleFlags();
    // Before the first download can start a writer of its own: what is left now was interrupted.
    if (const auto removed = engine::FileSystem::RemoveLeftoverTemporaries(Storage::GetAbsolutePath("")))
        Dbg::Log("Start-up: removed " + std::to_string(removed) + " leftover temporary files.");
    // Has to finish before the next two stages: applying the feature document sets
    // isHostReachable, which decides whether languages and app texts are fetched or taken from
    // what the device has.
    co_await root.GetAdditionalDataJsonIe();
    LogStage("log console and feature document");

    stage = 1;
    co_await root.GetLanguagesJsonIe();
    LogStage("language list");

    stage = 2;
    co_await root.GetAppTextsAndInitIe();
    LogStage("app texts");

    stage = 3;
    PelluviaController::InitFont();
    LogStage("fonts");
    if constexpr (kDeveloperBuild) root.CheckFirebase();
    // Comes after the text stage because its message is translated.
    if (!root.isHostReachable) DialogM::Show("info", "", Localization::Translate("NoInternet"), {"OK"}, true);
    Storage::GetFailTexture();
    LogStage("no-connection dialog and fail texture");
    // Waiting for the splash is logged apart from the work before it, so a slow bar is not
    // mistaken for slow loading. The targets rise from 30 to 85 over stages 3 to 6.
    co_await root.setTargetProgressAndWait(30.0f);
    LogStage("splash");

    stage = 4;
    PelluviaStartup::Init();
    LogStage("audio channels");
    co_await root.setTargetProgressAndWait(50.0f);
    LogStage("splash");

    stage = 5;
    Lesson::Init();
    LogStage("lessons");
    co_await root.setTargetProgressAndWait(70.0f);
    LogStage("splash");

    stage = 6;
    AppRoot::UpdateTotalsForLessons();
    LogStage("usage totals");
    co_await root.setTargetProgressAndWait(85.0f);
    LogStage("splash");

    stage = 7;
    Main::OnFeaturesUpdate();
    if (!rootObject.GetComponent<InputS>()) rootObject.AddComponent<InputS>();
    rootObject.AddComponent<NeverSleep>();
    OrientationHandler& orientation = rootObject.AddComponent<OrientationHandler>();
    orientation.orientationLast = engine::ScreenOrientation::Portrait;
    PelluviaController::_OrientationHandler = orientation;
    // A desktop build is standalone: its frame loop goes on while the window is in the background.
    PelluviaController::isStandalone = true;
    // Set up ahead of the AppStart and AppUpdated events sent below in this stage.
    if (AppConfig::EnableAmplitude)
        AnalyticsClient::Instance().Initialize(AppConfig::amplitudeApiKey, analyticsEndpoint);
    Main::UpdateUserProps(true);
    AppRoot::session.didStart = true;
    const AnalyticsClient::Properties startProperties = {
        {"appVersion", Settings::APP_VERSION()},
        {"devMode", std::string(Settings::DeveloperMode() ? "true" : "false")},
        {"bundleId", DeviceInfo::applicationIdentifier},
        {"deviceUniqueId", DeviceInfo::DeviceUniqueIdentifier()}};
    AppRoot::SendEvent("AppStart", startProperties);
    if (root.isFreshAppUpdate)
    {
        // The old version goes first and the start properties are copied behind it, so both events
        // carry the same description of the app and device.
        AnalyticsClient::Properties updated = {{"oldVersion", root.oldVersion}};
        updated.insert(updated.end(), startProperties.begin(), startProperties.end());
        AppRoot::SendEvent("AppUpdated", std::move(updated));
    }
    if (root.isFreshAppInstall)
    {
        // Nothing older to migrate: what the results folder holds is not this install's.
        LessonResult::RemoveAllFromLocal();
        // Marking both migrations as done keeps later launches, which no longer count as a fresh
        // install, from migrating data that was never in the old form.
        Settings::SetIsScoresMigrated(true);
        Settings::SetIsLvlBugMigrated(true);
    }
    Dbg::Log("App version " + Settings::APP_VERSION() + ", API " + Storage::ApiVersionUrlString() +
             ", wizard shown " + (root.isWizardShown ? "yes" : "no") + ", server " +
             (Settings::ProductionServer() ? "prod" : "stage") + ", all from web " +
             (Settings::LoadAllFromWeb() ? "yes" : "no"));
    if (root.isFreshAppUpdate) RunVersionMigrations(root);
    root.ReportAppInstall();
    MarkDataFolder(root);
    LogStage("analytics, install report and data folder");

    // The migrations of older installations; the branded editions never had the older files.
    bool checkB = false;
    if (!root.isFreshAppInstall && AppConfig::flavor == AppConfig::Flavor::Pelluvia)
    {
        if (!Settings::IsScoresMigrated() || !Settings::IsLvlBugMigrated())
        {
            // Read before the migration, which changes the flag. With scores not yet migrated the
            // stages run 8, 9, 10; with only the LvlBug step left they run 11, 12, 13. The
            // progress target goes back to 30 for this extra work.
            const bool isScoresMigrate = !Settings::IsScoresMigrated();
            co_await root.setTargetProgressAndWait(30.0f);
            stage = isScoresMigrate ? 8 : 11;
            // A failed migration is logged inside and does not throw here, so the start-up
            // continues either way.
            co_await MigrateScores(root, isScoresMigrate);
            stage = isScoresMigrate ? 9 : 12;
            co_await root.setTargetProgressAndWait(80.0f);
            stage = isScoresMigrate ? 10 : 13;
        }
        checkB = true;
    }
    bool checkC = checkB;
    if (checkB && StoreHas("lessons-published"))
    {
        Settings::MigratePublishedLessons(Storage::SerealizeObj);
        co_await root.setTargetProgressAndWait(87.0f);
        stage = 14;
    }
    if (checkC && StoreHas("assets-downloaded-for"))
    {
        Settings::MigrateLessonAssetsDownloaded(Storage::SerealizeObj);
        co_await root.setTargetProgressAndWait(95.0f);
        stage = 15;
    }
    // Must precede CompleteStart, which opens the first screen from the catalogue and the
    // isShowingWizard value prepared here.
    FinalPreparation(root);
    co_await root.setTargetProgressAndWait(100.0f);
    LogStage("splash");

    stage = 16;
    CompleteStart(root);
    LogStage("first screen built");
    // Set once the first screen is built, before the frame that draws it.
    done = true;
    // Resumed after the frame that drew the first screen.
    co_await engine::NextFrame{};
    LogStage("first screen's frame");
    Dbg::Log("Start-up: first screen drawn " +
             std::to_string(static_cast<long long>(GetWorld().GetTime().RealtimeSinceStartup() * 1000.0)) +
             " ms after start.");
}

// Runs the migration as a separate coroutine on the root and waits for its outcome, turning an
// exception into a warning. The done flags are written on success only, so after a failure the
// next launch tries again.
engine::Routine StartupSequence::MigrateScores(Main& root, bool isScoresMigrate)
{
    // Shared with the callback, which runs on the root's routine and may outlive this frame.
    const auto outcome = std::make_shared<std::optional<std::exception_ptr>>();
    CoroutineUtils::StartThrowingCoroutine(root, Scores::MigrateAllFromLessons(isScoresMigrate),
                                           [outcome](std::exception_ptr error) { *outcome = error; });
    // A plain pointer is enough for the wait, as the shared pointer in this routine's frame keeps
    // the value alive meanwhile.
    const std::optional<std::exception_ptr>* migrated = outcome.get();
    co_await engine::WaitUntil([migrated] { return migrated->has_value(); });
    if (const std::exception_ptr error = **outcome)
    {
        // Stays as it is when something other than a std::exception was thrown.
        std::string text = "unknown error";
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            text = e.what();
        }
        catch (...)
        {
        }
        Dbg::LogWarning(
            (isScoresMigrate ? "Scores migration threw exception: " : "LvlBug migration  threw exception: ") +
            text);
        co_return;
    }
    // The full scores migration covers the LvlBug step as well, so it sets both flags; a LvlBug
    // run sets just its own.
    if (isScoresMigrate) Settings::SetIsScoresMigrated(true);
    Settings::SetIsLvlBugMigrated(true);
}

// Applies repairs that depend on the version updated from. Called for a fresh update only, and it
// should stay so: the counter repair adds a stored total to the current one, and a second run
// would add it again.
void StartupSequence::RunVersionMigrations(const Main& root)
{
    const std::string& old = root.oldVersion;
    const std::string& current = Settings::APP_VERSION();
    const int patch = PatchOf(old);
    Dbg::Log("Test if need migration from <" + old + ">, patch " + std::to_string(patch) + " to <" + current +
             ">");
    // Patch 84 qualifies and 85 does not, unless the old version is one of the three named
    // releases. An unreadable version counts as patch 0 and qualifies too.
    if (patch < 85 || old == Settings::APP_VERSION_EASTER16_RELEASE ||
        old == Settings::APP_VERSION_CHRISTMAS16_PRERELEASE ||
        old == Settings::APP_VERSION_CHRISTMAS16_RELEASE)
    {
        Dbg::Log("Migration from " + old + " to " + current +
                 ": resetting app Dev flag and download flag for 6 lessons!");
        Settings::SetDeveloperMode(false);
        const std::vector<std::string> codes = Localization::GetAvailableLangShortCodes();
        // Clears the flag for the first two available languages, or fewer if the list is shorter:
        // at most 12 writes.
        for (const int number : {80, 81, 82, 55, 62, 66})
            for (std::size_t i = 0; i < codes.size() && i < 2; ++i)
                Lesson::SetAndSaveAssetsDownloadedForLang(number, codes[i], false);
    }
    if (std::find(std::begin(counterRepairVersions), std::end(counterRepairVersions), old) ==
        std::end(counterRepairVersions))
        return;
    Dbg::Log("Migration from " + old + " to " + current + ": fixing LessonFinished counter!");
    AppRoot::Session& session = AppRoot::session;
    session.sequenceOfLessonsFinished =
        Settings::GetString(KeyOf(AppRoot::lessonKey, AppRoot::finishedKey, AppRoot::sequenceKey), "");
    const std::string counts =
        Settings::GetString(KeyOf(AppRoot::lessonKey, AppRoot::doneMostKey, AppRoot::countsKey), "");
    // Both stored strings are needed; with either one empty the totals and saved keys stay
    // untouched.
    if (session.sequenceOfLessonsFinished.empty() || counts.empty()) return;
    Settings::SetString(KeyOf(AppRoot::lessonKey, AppRoot::doneMostKey, AppRoot::sequenceKey),
                        session.sequenceOfLessonsFinished);
    Settings::SetString(KeyOf(AppRoot::lessonKey, AppRoot::finishedKey, AppRoot::countsKey), counts);
    const int previous = session.totalLessonsFinished;
    session.totalLessonsFinished +=
        Settings::GetInt(KeyOf(AppRoot::lessonKey, AppRoot::doneMostKey, AppRoot::totalKey), 0);
    // A finished count below the done count is raised to it. With 4 finished, a stored total of 10
    // and 20 done, the sum is 14 and the result 20.
    session.totalLessonsFinished = std::max(session.totalLessonsFinished, session.totalLessonsDone);
    Settings::SetInt(KeyOf(AppRoot::lessonKey, AppRoot::finishedKey, AppRoot::totalKey),
                     session.totalLessonsFinished);
    Dbg::Log("Updating totalLessonsFinished from " + std::to_string(previous) + " to " +
                 std::to_string(session.totalLessonsFinished) + " doneMostCnts:" + counts,
             Dbg::Red, false);
}

// Keeps a marker file in the data folder that shows whether the folder survived between launches.
// A fresh install writes it, and so does an update that finds "/api"; other launches look for it
// and warn when it is gone.
void StartupSequence::MarkDataFolder(const Main& root)
{
    if (root.isFreshAppInstall || (root.isFreshAppUpdate && Storage::DirectoryExists("/api")))
    {
        Storage::SaveMagicFileToSandbox();
        PelluviaController::isSandboxExist = true;
        return;
    }
    PelluviaController::isSandboxExist = Storage::CheckSandboxExist();
    if (!PelluviaController::isSandboxExist)
        Dbg::LogDevWarning("magic file not exist by path: " + Storage::GetAbsolutePath(""),
                           "Sandbox is lost!", "sandbox", true);
}

void StartupSequence::FinalPreparation(Main& root)
{
    // Unpacking comes before the catalogue is read, so that a catalogue among the preloaded files
    // can be found.
    if (!Settings::PreloadedAssetsUnpacked())
    {
        Dbg::Log("Copying preloaded assets to the local storage.");
        Storage::UnpackPreloaded();
        LogStage("preloaded lessons unpacked");
    }
    // The first screen may reopen the last lesson at once: the catalogue is read here.
    ReadCatalogue();
    LogStage("catalogue read");
    // The wizard is shown when it is being tested or has not been shown yet; OpenFirstScreen reads
    // the result.
    root.isShowingWizard = root.isWizardTest || !root.isWizardShown;
    if (OneSignalHelper* helper = root.oneSignalHelper.Get())
        helper->StartRoutine(helper->InitPushNotifications(Settings::DevApp()));
    PelluviaController::soonStr = Localization::Translate("soon");
}

void StartupSequence::ReadCatalogue()
{
    const std::string language = Settings::Language();
    const int level = Settings::Level();
    const auto catalogue = Storage::GetStringFromStorage(Storage::GetLessonsJsonPath(language, level));
    // A missing or unreadable catalogue is not fatal: it is logged and the start-up goes on
    // without it.
    if (!catalogue || !Lesson::InitializeLessonsFromJson(*catalogue, true))
    {
        Dbg::LogWarning("Start-up: no catalogue of level " + std::to_string(level) + " in " + language + ".");
        return;
    }
    // Counted for the log line alone.
    int downloaded = 0;
    for (int i = 0; i < Lesson::Count(); ++i)
        if (const auto lesson = Lesson::GetLessonByIndex(i); lesson && lesson->IsDownloaded()) ++downloaded;
    Dbg::Log("Start-up: " + std::to_string(Lesson::Count()) + " lessons of level " + std::to_string(level) +
                 " in " + language + ", " + std::to_string(downloaded) + " downloaded.",
             Dbg::Green, false);
}

void StartupSequence::CompleteStart(Main& root)
{
    LoadingProgress::Instance().SetLogarithmProgress(false);
    root.didMainStartCompleted = true;
    PlatformAPIs::ClearAllDeliveredNotifications();
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get()) music->Init();
    if (!root.isFreshAppInstall && Settings::AutoTest()) Main::autoTestSwitchRequested.Raise(true);
    // The protection covers just the opening of the first screen, so a dialog already up, such as
    // the no-connection one, can outlast the change. It must be lifted again right after.
    DialogM::SetPreventDestroy(true);
    OpenFirstScreen(root);
    DialogM::SetPreventDestroy(false);
    HomeScene::InitLessonsIdxForScroll();
    if (Settings::DeveloperMode() || Settings::AutoTest())
        if (DevPanel* panel = DevPanel::Instance()) panel->CreatePanel();
    ABTesting::SetABtestingExperiments();
    ABTesting::TrySetNavModeFromExp();
    GetObject().AddComponent<PlayGamesScript>().Init();
    root.didMainStartCompletedWithHome = true;
    // Looked at once the home screen is in place, so a link has a screen to start from.
    root.CheckDeepLinkActivated();
    if (Settings::DeveloperMode() && !root.isFreshAppInstall)
        root.TryToUpdateLessonsJson(true, true, 0, nullptr);
}

// Chooses what the user sees first. Home is loaded on both paths; a wizard run or a missing age
// (below 1) puts a set-up screen on top, while a normal launch shows the welcome or goes back to
// the lesson.
void StartupSequence::OpenFirstScreen(Main& root)
{
    if (root.isShowingWizard || Settings::UserAge() < 1)
    {
        AppRoot::SetSceneNameAndSendEvent("HomeScene", false, true);
        root.LoadHome_noClearScene();
        // The language screen needs both flags: with isAvatarsScene off, isLangScene has no effect
        // and the account screen opens.
        if (AppConfig::isAvatarsScene)
        {
            if (AppConfig::isLangScene)
                PelluviaController::LoadLangScene();
            else
                PelluviaController::LoadAvatars();
        }
        else
        {
            PelluviaController::LoadAccount();
        }
        if (!AppConfig::isSubtitleBtn) Settings::SetInt("hideHeaderText", 1);
        return;
    }
    AppRoot::SetSceneNameAndSendEvent("HomeScene", false, false);
    BackController::Push(BackController::SceneType::Home, -1, -1);
    root.LoadHome_noClearScene();
    // The lesson is restarted only when no welcome was shown, so the two do not compete for the
    // screen.
    if (!root.ShowWelcomeIfNeeded(root.isNotificationTap(), false)) root.RestartLesson();
}

} // namespace pelluvia
