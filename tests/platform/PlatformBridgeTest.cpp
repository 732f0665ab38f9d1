/*
 * Checks the traffic between the app and its platform: sharing, deep links, notifications, device
 * facts, keyboard and volume. Calls go out through static methods of PlatformAPIs and
 * AndroidPlugin, and many answers come back as named messages with a text argument, sent by a test
 * directly or delivered in a later driver step. Tests therefore step the driver before they look
 * at such results. Device facts come from PlatformSettings, which tests change in place to play
 * another device or one without an activity or plug-in.
 */
#include "tests/app/ServicesFixture.h"

#include "app/AndroidPlugin.h"
#include "app/PlatformAPIs.h"
#include "engagement/DeepLinkCtrl.h"
#include "platform/DeepLinkEvents.h"
#include "platform/DesktopActivity.h"
#include "platform/NotificationScheduler.h"
#include "platform/PlatformMessages.h"
#include "platform/PlatformSettings.h"
#include "platform/ShareSheet.h"
#include "platform/SoftKeyboard.h"
#include "platform/SystemBrowser.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "shell/ShellWiring.h"

#include "engine/io/Preferences.h"

namespace pelluvia::test
{
namespace
{

using Achievement = PelluviaController::AchievementsIds;

class PlatformBridgeTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the lines below use its main and driver.
        ServicesTest::SetUp();
        ShellWiring::Connect(main->GetObject());
        // This text is what the sharing test later expects to find among the reported
        // achievements.
        PlayGamesScript::state.achievementIds = {{Achievement::ShareApp, "games-share-id"}};
        PelluviaController::achievementHandler = &main->GetObject().AddComponent<AchievementsHandler>();
        AppRoot::session.didStart = true;
        deepLinks = &driver.world.CreateObject("DeepLinks").AddComponent<DeepLinkCtrl>();
    }

    // Creates the instance on first use. Messages are addressed to "PlatformAPIs" by name, so
    // tests that send them call this first. The launch link test calls Init itself, because its
    // link has to be in place before that.
    PlatformAPIs& Bridge()
    {
        if (!PlatformAPIs::instance) PlatformAPIs::Init();
        return *PlatformAPIs::instance.Get();
    }
    bool ShareAchieved() const
    {
        return PelluviaController::achievementHandler->IsUnlocked(Achievement::ShareApp);
    }
    // Dereferences the current scheduler, so one must exist when a test calls this.
    NotificationScheduler& Scheduler() { return *NotificationScheduler::Current(); }

    DeepLinkCtrl* deepLinks = nullptr;
};

// ---- sharing ----

TEST_F(PlatformBridgeTest, AnAppShareThatSucceedsEarnsTheAchievement)
{
    PlayGamesScript::state.signedIn = true;
    Bridge();
    PlatformAPIs::Share("Try this app");
    // Sharing does not finish inside the call: the result and the achievement come with the
    // following steps.
    EXPECT_FALSE(ShareAchieved());
    driver.Steps(2);
    const auto shares = Events("shareAction");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(Text(shares[0].properties, "action"), "shared");
    EXPECT_EQ(Text(shares[0].properties, "destination"), "shared_folder");
    EXPECT_TRUE(ShareAchieved());
    // The achievement is unlocked in the app and also reported under its outside id, with the
    // player signed in.
    EXPECT_EQ(PlayGamesScript::state.reported, std::vector<std::string>({"games-share-id"}));
    const auto files = engine::FileSystem::ListFiles(ShareSheet::Folder());
    // The list is tested for presence before its size is read, since listing a folder can give
    // nothing.
    ASSERT_TRUE(files && files->size() == 1);
    EXPECT_EQ(*engine::FileSystem::ReadText(files->front()), "Try this app");
}

TEST_F(PlatformBridgeTest, ShareResultsGoWhereTheShareKindSays)
{
    struct Case
    {
        PlatformAPIs::ShareFileType kind;
        const char* method;
        const char* argument;
        const char* event;
        const char* request;
        const char* action;
        const char* destination;
        int endCalls;
    };
    // The share kind picks the event: Media goes to shareFromShop, Picture to shareResults and
    // Text to shareAction. The last row shows the exception: OnShareRes reports a plain share even
    // while the kind is Picture. Results of file shares call the end subscribers once, those of a
    // plain share do not. OnSharePictureRes leaves action and destination empty for "-1" and for
    // "0" alike.
    const Case cases[] = {
        {PlatformAPIs::ShareFileType::Media, "shareURLCompleted", "A", "shareFromShop", "sharePurchases",
         "shared", "A", 1},
        {PlatformAPIs::ShareFileType::Picture, "shareURLError", "no app", "shareResults", "shareColoring",
         "error", "no app", 1},
        {PlatformAPIs::ShareFileType::Picture, "OnSharePictureRes", "-1", "shareResults", "shareColoring", "",
         "", 1},
        {PlatformAPIs::ShareFileType::Picture, "OnSharePictureRes", "0", "shareResults", "shareColoring", "",
         "", 1},
        {PlatformAPIs::ShareFileType::Media, "sendEmailCompleted", "sent", "shareFromShop", "sharePurchases",
         "sent", "contest_email", 1},
        {PlatformAPIs::ShareFileType::Text, "shareURLCancelled", "B", "shareAction", "share", "cancelled",
         "B", 0},
        {PlatformAPIs::ShareFileType::Picture, "OnShareRes", "R", "shareAction", "share", "unkn_andr", "R",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " " + c.argument);
        // Clears the events of the previous row, so that the count of one below belongs to this
        // row.
        AnalyticsClient::Instance().ResetForTests();
        PlatformAPIs& bridge = Bridge();
        // Set by hand in place of starting a real share, so the message alone decides the outcome.
        bridge.shareFileType = c.kind;
        int endCalls = 0;
        const int id = bridge.SubscribeToShareFileEnd([&endCalls] { ++endCalls; });
        ASSERT_TRUE(PlatformMessages::Send("PlatformAPIs", c.method, c.argument));
        // The subscriber refers to endCalls, which ends with this round of the loop, so it has to
        // be removed before then.
        bridge.UnSubscribeToShareFileEnd(id);
        const auto events = Events(c.event);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(Text(events[0].properties, "request"), c.request);
        EXPECT_EQ(Text(events[0].properties, "action"), c.action);
        EXPECT_EQ(Text(events[0].properties, "destination"), c.destination);
        EXPECT_EQ(endCalls, c.endCalls);
        // Looks for the event of the other route, to show that a result is not reported twice.
        EXPECT_TRUE(Events(std::string(c.event) == "shareAction" ? "shareResults" : "shareAction").empty());
        // The plain share rows end as cancelled or unkn_andr, and the rows that end as shared or
        // sent belong to file shares, so none earns the achievement.
        EXPECT_FALSE(ShareAchieved());
    }
}

TEST_F(PlatformBridgeTest, AFileShareSavesTheFileAndItsNote)
{
    const auto picture = root / "picture.png";
    ASSERT_TRUE(engine::FileSystem::WriteText(picture, "pixels"));
    Bridge();
    int ended = 0;
    Bridge().SubscribeToShareFileEnd([&ended] { ++ended; });
    PlatformAPIs::ShareFile("Look!", "My picture", picture.string(), "art@example.org",
                            PlatformAPIs::ShareFileType::Picture);
    driver.Steps(2);
    EXPECT_EQ(ended, 1);
    const auto files = engine::FileSystem::ListFiles(ShareSheet::Folder());
    ASSERT_TRUE(files && files->size() == 2);
    // The shared file is listed before its note. The note holds the address and the subject, then
    // an empty line and the text.
    EXPECT_EQ(*engine::FileSystem::ReadText((*files)[0]), "pixels");
    EXPECT_EQ(*engine::FileSystem::ReadText((*files)[1]),
              "To: art@example.org\nSubject: My picture\n\nLook!");
    // A file that does not exist still ends in an event, with the action "error", under the event
    // of its kind.
    PlatformAPIs::ShareFile("", "", (root / "missing.png").string(), "", PlatformAPIs::ShareFileType::Media);
    driver.Steps(2);
    EXPECT_EQ(Text(Events("shareFromShop").back().properties, "action"), "error");
}

TEST_F(PlatformBridgeTest, UnknownMessagesAreRefused)
{
    // With the target in place, the first refusal is due to the method's name and the second to
    // the target's.
    Bridge();
    EXPECT_FALSE(PlatformMessages::Send("PlatformAPIs", "noSuchMethod", ""));
    EXPECT_FALSE(PlatformMessages::Send("Nobody", "shareURLCompleted", ""));
}

// ---- deep links ----

TEST_F(PlatformBridgeTest, TheLaunchLinkIsFollowedAtTheEndOfStartUp)
{
    // The link is set before Init, as when the app is started by a link. It is then held back
    // until start-up is marked complete and CheckDeepLinkActivated asks for it, so the count is
    // still 0 after Init.
    DeepLinkEvents::launchUrl = "https://pelluvia.example/app/#/en-us/level1/97";
    PlatformAPIs::Init();
    EXPECT_EQ(deepLinks->gotoCount, 0);
    main->didMainStartCompletedWithHome = true;
    main->CheckDeepLinkActivated();
    EXPECT_EQ(deepLinks->lastHash, "/en-us/level1/97");
    EXPECT_TRUE(deepLinks->lastIsExDeepLink);
    // Handed out once.
    main->CheckDeepLinkActivated();
    EXPECT_EQ(deepLinks->gotoCount, 1);
}

TEST_F(PlatformBridgeTest, LinksWhileRunningAreFollowedAtOnce)
{
    Bridge();
    main->didMainStartCompletedWithHome = true;
    // A null second value means the link must not be followed. In the first link the part between
    // the two # signs is used and its closing slash dropped, which gives /ru-ru/level2/5/3. A link
    // with no # or with nothing after it is ignored.
    const std::pair<const char*, const char*> links[] = {
        {"pelluvia://open/#/ru-ru/level2/5/3/#ignored", "/ru-ru/level2/5/3"},
        {"pelluvia://open/no-fragment", nullptr},
        {"pelluvia://open/#", nullptr},
    };
    for (const auto& [url, fragment] : links)
    {
        SCOPED_TRACE(url);
        const int before = deepLinks->gotoCount;
        DeepLinkEvents::ActivateDeepLink(url);
        if (fragment)
            EXPECT_EQ(deepLinks->lastHash, fragment);
        else
            EXPECT_EQ(deepLinks->gotoCount, before);
    }
}

TEST_F(PlatformBridgeTest, ADynamicLinkWaitsForAViewIntent)
{
    Bridge();
    DeepLinkEvents::ReceiveDynamicLink("https://x/#/en-us/level1/4", false);
    // Receiving the link just logs it and keeps it. The first CheckDeepLinkActivated below hands
    // it over, and the second finds nothing left.
    EXPECT_EQ(deepLinks->gotoCount, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Received dynamic link: https://x/#/en-us/level1/4   UserEscaped = False"),
              1);
    main->CheckDeepLinkActivated();
    EXPECT_EQ(deepLinks->lastHash, "/en-us/level1/4");
    main->CheckDeepLinkActivated();
    EXPECT_EQ(deepLinks->gotoCount, 1);
}

TEST_F(PlatformBridgeTest, AViewIntentInAnyLetterCaseDeliversItsAddress)
{
    Bridge();
    // The action is written here with a small "view", and it must still count as a view intent.
    DesktopActivity::Current()->NewIntent("android.intent.action.view", "pelluvia://a/#/en-us/level1/8");
    driver.Steps(2);
    EXPECT_EQ(deepLinks->lastHash, "/en-us/level1/8");
    // The mark is cleared once the address has been delivered.
    EXPECT_FALSE(PlatformAPIs::isNewIndent);
    ASSERT_TRUE(
        PlatformMessages::Send("PlatformAPIs", "OnNewIntent", "Intent { act=android.intent.action.MAIN }"));
    // The message itself is accepted, but MAIN is not a view action, so no second link is
    // followed.
    EXPECT_EQ(deepLinks->gotoCount, 1);
}

TEST_F(PlatformBridgeTest, WithoutAnActivityAPendingLinkStillComes)
{
    PlatformSettings::Instance().activity = false;
    // A start value other than the empty text tells a callback that got an empty link from one
    // that never ran. It runs within the call, as no step follows.
    std::string received = "unset";
    PlatformAPIs::GetDeepLink([&received](std::string link) { received = std::move(link); });
    EXPECT_EQ(received, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error GetDeepLink: no current activity"), 1);
}

// ---- notifications ----

TEST_F(PlatformBridgeTest, ANotificationIsShownWhenDueAndATapReachesTheApp)
{
    Bridge();
    const std::int64_t now = driver.clock.UtcMilliseconds();
    PlatformAPIs::ScheduleNotification("Time to learn — ура!", now + 60000, 0);
    ASSERT_EQ(Scheduler().Pending().size(), 1u);
    // The text holds letters outside ASCII and must come through unchanged.
    EXPECT_EQ(Scheduler().Pending()[0].text, "Time to learn — ура!");
    EXPECT_EQ(Scheduler().Pending()[0].title, "Pelluvia");
    // The notification is due 60 seconds ahead: after 59 steps of one second it is still pending,
    // and two more bring the clock to 61.
    driver.Steps(59, 1.0);
    EXPECT_EQ(PlatformAPIs::localNotificationsCount(), 0);
    driver.Steps(2, 1.0);
    EXPECT_EQ(PlatformAPIs::localNotificationsCount(), 1);
    EXPECT_TRUE(Scheduler().Pending().empty());
    EXPECT_TRUE(Scheduler().Tap(Scheduler().Shown()[0].id));
    // The tap reaches the app through later steps, not inside Tap.
    driver.Steps(2);
    EXPECT_TRUE(main->didGetNotificationTap);
}

TEST_F(PlatformBridgeTest, ATimeInThePastSchedulesNothing)
{
    // A time equal to the present already counts as past, so nothing is scheduled and the log says
    // so.
    PlatformAPIs::ScheduleNotification("late", driver.clock.UtcMilliseconds(), 0);
    EXPECT_TRUE(Scheduler().Pending().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Not Set!!!"), 1);
    // At SDK level 22 the count stays 0, although the time 10 milliseconds ahead has passed after
    // the step of one second.
    PlatformSettings::Instance().sdkLevel = 22;
    PlatformAPIs::ScheduleNotification("soon", driver.clock.UtcMilliseconds() + 10, 0);
    driver.Step(1.0);
    EXPECT_EQ(PlatformAPIs::localNotificationsCount(), 0);
    PlatformAPIs::ClearAllNotifications();
    EXPECT_TRUE(Scheduler().Shown().empty());
}

TEST_F(PlatformBridgeTest, TheNewLanguageNotificationFollowsTheAppsLanguageOrder)
{
    Bridge();
    InstallLanguages({"en", "xx", "yy"}, {"en-us", "xx-xx", "yy-yy"});
    Localization::localizedLocalesNames = {"English", "Xish", "Yish"};
    // The stored list names yy first, but xx is chosen because it comes earlier in the app's own
    // list of languages.
    Store().SetString("lang_notif", "yy;xx;");
    PlatformAPIs::CheckLangNotifications(Localization::availableLangShortCodes,
                                         Localization::GetAvailableTranslatedLangNames(),
                                         Localization::Translate("NotificationAboutNewLang"));
    EXPECT_EQ(PlatformAPIs::natifLangShCode, "xx");
    ASSERT_EQ(Scheduler().Pending().size(), 1u);
    const auto& notification = Scheduler().Pending()[0];
    EXPECT_EQ(notification.id, PlatformAPIs::langNotificationId);
    EXPECT_EQ(notification.repeatMilliseconds, 15000);
    EXPECT_EQ(notification.fireUtcMilliseconds, driver.clock.UtcMilliseconds() + 5000);
    // The text is the language's name, a space and the translated phrase; here the phrase is its
    // own key.
    EXPECT_EQ(notification.text, "Xish NotificationAboutNewLang");

    // yy is not the language that was announced, so choosing it leaves the stored list alone. The
    // tap below removes xx, the announced one, and keeps yy.
    PlatformAPIs::ResetLangNotifIfNeed("yy");
    EXPECT_EQ(Store().GetString("lang_notif"), "yy;xx;");
    ASSERT_TRUE(PlatformMessages::Send("PlatformAPIs", "OnNotificationTap", ""));
    EXPECT_EQ(Store().GetString("lang_notif"), "yy;");
}

TEST_F(PlatformBridgeTest, ChoosingTheNotifiedLanguageRemovesEveryEntryOfIt)
{
    Bridge();
    InstallLanguages({"en", "xx", "yy"}, {"en-us", "xx-xx", "yy-yy"});
    Localization::localizedLocalesNames = {"English", "Xish", "Yish"};
    // Asked for twice: both entries go, or the next run would announce the language again.
    Store().SetString("lang_notif", "xx;yy;xx;");
    PlatformAPIs::CheckLangNotifications(Localization::availableLangShortCodes,
                                         Localization::GetAvailableTranslatedLangNames(),
                                         Localization::Translate("NotificationAboutNewLang"));
    ASSERT_EQ(PlatformAPIs::natifLangShCode, "xx");
    PlatformAPIs::ResetLangNotifIfNeed("xx");
    EXPECT_EQ(Store().GetString("lang_notif"), "yy;");
}

// ---- device facts and plug-ins ----

TEST_F(PlatformBridgeTest, TheFocusLossMarkOutlivesItsResetByHalfASecond)
{
    EXPECT_FALSE(PlatformAPIs::isKnownFocusLoss());
    PlatformAPIs::SetisKnownFocusLoss(true);
    EXPECT_TRUE(PlatformAPIs::isKnownFocusLoss());
    PlatformAPIs::SetisKnownFocusLoss(false);
    // The mark holds for half a second after it is set to false: it is still there at 0.49 and
    // gone at 0.51.
    driver.Step(0.49);
    EXPECT_TRUE(PlatformAPIs::isKnownFocusLoss());
    driver.Step(0.02);
    EXPECT_FALSE(PlatformAPIs::isKnownFocusLoss());
}

TEST_F(PlatformBridgeTest, TheSaveFolderPrefersARemovableCard)
{
    auto& settings = PlatformSettings::Instance();
    const std::string emulated = (root / "internal").string(), card = (root / "card").string();
    settings.externalFilesDirs = {{emulated, false, true}, {card, true, false}};
    // The card wins although it is listed second.
    EXPECT_EQ(PlatformAPIs::GetDirForSaveFile(), card);
    // The test does not make this folder itself; asking for the save folder is expected to have
    // made it.
    EXPECT_TRUE(engine::FileSystem::IsFolder(card));
    settings.externalFilesDirs = {{emulated, false, true}};
    EXPECT_EQ(PlatformAPIs::GetDirForSaveFile(), emulated);
    // With neither flag set an entry is no candidate, so there is no folder to return. Without an
    // activity there is none either, even for an entry that was accepted before.
    settings.externalFilesDirs = {{card, false, false}};
    EXPECT_EQ(PlatformAPIs::GetDirForSaveFile(), std::nullopt);
    settings.activity = false;
    settings.externalFilesDirs = {{emulated, false, true}};
    EXPECT_EQ(PlatformAPIs::GetDirForSaveFile(), std::nullopt);
}

TEST_F(PlatformBridgeTest, MemoryFiguresAreReadOnEveryCall)
{
    auto& settings = PlatformSettings::Instance();
    settings.availMem = 1000;
    settings.totalMem = 4000;
    auto stats = PlatformAPIs::GetMemoryStats();
    EXPECT_EQ(stats.freeRam, 1000);
    // Used memory is the total less what is available: 4000 - 1000 = 3000.
    EXPECT_EQ(stats.usedRam, 3000);
    settings.availMem = 1500;
    EXPECT_EQ(PlatformAPIs::GetMemoryStats().freeRam, 1500);
    settings.activity = false;
    stats = PlatformAPIs::GetMemoryStats();
    EXPECT_EQ(stats.appRam, 123);
    // Without an activity the system figures cannot be read, and used memory takes the app's own
    // figure instead.
    EXPECT_EQ(stats.usedRam, 123);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "failed getMemoryInfo"), 1);
}

TEST_F(PlatformBridgeTest, KeyboardAndVolumeAnswersWithAndWithoutThePlugin)
{
    PelluviaController::padding = 9.9f;
    auto& settings = PlatformSettings::Instance();
    settings.keyboardHeight = 320;
    // Before the keyboard is opened its height of 320 is left out and just the padding counts, cut
    // from 9.9 to 9. Once open, the sum is 320 + 9 = 329.
    EXPECT_EQ(AndroidPlugin::getKeyboardHeight(), 9);
    EXPECT_EQ(AndroidPlugin::OpenKeyboard(false, 0xFF000000, static_cast<int>(0xFFFAFAFA), 40, 20), "ok");
    EXPECT_EQ(AndroidPlugin::getKeyboardHeight(), 329);
    // The padding is cut before it is added: a report of -10 stays below 1, a hidden keyboard.
    settings.keyboardHeight = -10;
    EXPECT_EQ(AndroidPlugin::getKeyboardHeight(), -1);
    settings.keyboardHeight = 320;
    Bridge();
    driver.world.GetInput().InjectText("héllo\b!");
    driver.Step();
    // The backspace removes the "o" before it, so "héllo", a backspace and "!" become "héll!".
    EXPECT_EQ(AndroidPlugin::getText(), "héll!");
    EXPECT_EQ(AndroidPlugin::hideKeyboard(), 0);
    EXPECT_FALSE(AndroidPlugin::isActive());

    // The limit itself is still too low: 0.2 counts, 0.21 does not.
    const std::pair<float, bool> volumes[] = {{0.2f, true}, {0.21f, false}, {0.0f, true}};
    for (const auto& [volume, low] : volumes)
    {
        settings.musicVolume = volume;
        EXPECT_EQ(PlatformAPIs::isOutputVolumeTooLow(), low) << volume;
    }
    settings.keyboardPlugin = false;
    EXPECT_EQ(AndroidPlugin::getMusicVolume(), -1.0f);
    // Without the plug-in the volume reads as -1, which means unknown and must not count as too
    // low, although it is below the limit.
    EXPECT_FALSE(PlatformAPIs::isOutputVolumeTooLow());
    EXPECT_NE(AndroidPlugin::OpenKeyboard(false, 0, 0, 0, 0), "ok");
    EXPECT_EQ(AndroidPlugin::getKeyboardHeight(), 0);
    EXPECT_FALSE(AndroidPlugin::isActive());
}

TEST_F(PlatformBridgeTest, FactsComeFromTheSettingsFile)
{
    ASSERT_TRUE(engine::FileSystem::WriteText(root / "data" / "platform.json",
                                              R"({"sdkLevel":21,"versionCode":"77","country":"AT",)"
                                              R"("systemLanguage":"German","musicVolume":0.5})"));
    // Drops the settings held in memory, so that the next question reads the file just written.
    PlatformSettings::ResetForTests();
    EXPECT_EQ(PlatformAPIs::GetAndroidSDKLevel(), 21);
    EXPECT_EQ(PlatformAPIs::GetVersionCode(), "77");
    EXPECT_EQ(PlatformAPIs::getLocale(), "AT");
    // The language follows the country in the file, AT, and not its systemLanguage, German.
    EXPECT_EQ(Localization::GetSystemLanguage(), "at");
    EXPECT_EQ(AndroidPlugin::getMusicVolume(), 0.5f);
    ASSERT_TRUE(engine::FileSystem::WriteText(root / "data" / "platform.json", "{broken"));
    PlatformSettings::ResetForTests();
    // A file that cannot be parsed must not stop the app: the level falls back to 30, not to the
    // 21 read before.
    EXPECT_EQ(PlatformAPIs::GetAndroidSDKLevel(), 30);
}

TEST_F(PlatformBridgeTest, LeavingTheAppClosesTheWindowAndTheStorePageIsOnlyNamed)
{
    PlatformAPIs::ExitFromApp(false);
    EXPECT_TRUE(driver.world.QuitRequested());
    PlatformAPIs::GoToRateApp(true);
    // The address is recorded here, and the test compares the whole list, so nothing else may have
    // been opened.
    EXPECT_EQ(SystemBrowser::Opened(),
              std::vector<std::string>({"market://details?id=com.Pelluvia.Pelluvia"}));
    PlatformSettings::Instance().activity = false;
    PlatformAPIs::ExitFromApp(false);
    // The quit request from the first call is still set, so the log line is what shows that this
    // second call failed.
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "failed ExitFromApp"), 1);
}

} // namespace
} // namespace pelluvia::test
