#include "tests/shell/ShellFixture.h"

#include "app/DeveloperBuild.h"
#include "devtools/ClearContent.h"
#include "devtools/ConsoleScene.h"
#include "devtools/DevPanel.h"
#include "engagement/DeepLinkCtrl.h"
#include "settings/Localization.h"
#include "social/DBChat.h"
#include "social/DBChatRoom.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "social/LoginDialog.h"
#include "storage/Storage.h"
#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace pelluvia::test
{
namespace
{

// A known user's start on the fake clock with the shipped resources and the whole app wiring;
// the staging host is the loopback server, which answers nothing unless a test sets files.
class DevtoolsShellTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        KnownUser();
    }
};

// The last start-up stage builds the developer panel in developer mode or while the automatic
// test is on, and only in a developer build.
class StartPanelTest : public DevtoolsShellTest, public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
};

TEST_P(StartPanelTest, TheStartBuildsThePanelInDeveloperModeOrDuringTheAutoTest)
{
    const auto [developerMode, autoTest] = GetParam();
    Settings::SetDeveloperMode(developerMode);
    Settings::SetAutoTest(autoTest);
    ASSERT_TRUE(StartApp());
    const bool wanted = kDeveloperBuild && (developerMode || autoTest);
    ASSERT_EQ(DevPanel::IsInstance(), wanted);
    if (wanted)
    {
        EXPECT_TRUE(DevPanel::Instance()->IsBuilt());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartPanelTest,
                         ::testing::Values(std::make_tuple(false, false), std::make_tuple(true, false),
                                           std::make_tuple(false, true)));

// A panel pushed in leaves the developer keys on; only a panel pulled out all the way keeps
// them quiet (its fields take the typing).
TEST_F(DevtoolsShellTest, TheDeveloperKeysPauseOnlyWhileThePanelIsPulledOut)
{
    if constexpr (!kDeveloperBuild) GTEST_SKIP() << "no panel in a release build";
    Settings::SetDeveloperMode(true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(DevPanel::IsInstance());
    int toggles = 0;
    engine::Object& listener = driver.world.CreateObject("Listener");
    Main::testVideoToggleRequested.Subscribe(listener, [&toggles] { ++toggles; });

    PressKey(engine::Key::V);
    EXPECT_EQ(toggles, 1) << "panel pushed in";

    DraggablePanel& slide = *DevPanel::Instance()->panel;
    slide.AnimToShowPanel(0.5f, false);
    driver.Steps(60);
    ASSERT_TRUE(DevPanel::IsShown());
    PressKey(engine::Key::V);
    EXPECT_EQ(toggles, 1) << "panel pulled out";
}

// The developer keys stay quiet while the sign-in dialog takes the typing or a chat room is open.
TEST_F(DevtoolsShellTest, TheDeveloperKeysPauseForTheSignInDialogAndAnOpenChatRoom)
{
    Settings::SetDeveloperMode(true);
    ASSERT_TRUE(StartApp());
    int toggles = 0;
    engine::Object& listener = driver.world.CreateObject("Listener");
    Main::testVideoToggleRequested.Subscribe(listener, [&toggles] { ++toggles; });

    ASSERT_NE(LoginDialog::Instance(), nullptr);
    PressKey(engine::Key::V);
    EXPECT_EQ(toggles, 0) << "sign-in dialog";
    LoginDialog::DestroyInstance();
    driver.Steps(1);

    DBChat::currentRoom() = std::make_shared<DBChatRoom>("room");
    PressKey(engine::Key::V);
    EXPECT_EQ(toggles, 0) << "chat room";
    DBChat::currentRoom() = nullptr;

    PressKey(engine::Key::V);
    EXPECT_EQ(toggles, 1) << "neither";
}

// The panel's "GoTo" reaches the deep-link controller, and the clearing of downloaded content
// resets the reminders and forgets every pending catalogue fetch.
TEST_F(DevtoolsShellTest, TheGoToAndTheClearingReachTheShell)
{
    ASSERT_TRUE(StartApp());
    DeepLinkCtrl* links = Main::deepLinkCtrl.Get();
    ASSERT_NE(links, nullptr);
    const int gotos = links->gotoCount;
    DevPanel::deepLinkGotoRequested.Raise("#/en-us/level1/102");
    EXPECT_EQ(links->gotoCount, gotos + 1);
    EXPECT_EQ(links->lastHash, "#/en-us/level1/102");
    EXPECT_FALSE(links->lastIsExDeepLink);

    Settings::SetUserNotifyMinute(600);
    Settings::SetUserNotifyTimeActuallySetSecUtc(1000);
    Settings::SetWelcomeShownTimeSecUtc(2000);
    Settings::SetWelcomeRewardAcceptedTimeSecUtc(3000);
    ClearContent::notificationsResetRequested.Raise();
    EXPECT_EQ(Settings::UserNotifyMinute(), Settings::UserNotifyTimeNotYetSet);
    EXPECT_EQ(Settings::UserNotifyTimeActuallySetSecUtc(), -1);
    EXPECT_EQ(Settings::WelcomeShownTimeSecUtc(), -1);
    EXPECT_EQ(Settings::WelcomeRewardAcceptedTimeSecUtc(), -1);

    main->updatingL1Table["en"] = 1;
    main->updatingL1Table["ru"] = 2;
    ClearContent::catalogueUpdateCancelRequested.Raise();
    EXPECT_TRUE(main->updatingL1Table.empty()) << "every language, not one";
}

// After a server switch the developer screen asks for the languages document again.
TEST_F(DevtoolsShellTest, TheServerSwitchFetchesTheLanguagesAgain)
{
    ASSERT_TRUE(StartApp());
    server->SetFile(Storage::GetLanguagesJsonPath() + "languages.json",
                    R"({"languages":[{"name":"de","locales":[{"name":"de-de","client_short_name":"de"}]}]})");
    main->isHostReachable = true;
    ConsoleScene::languagesRefreshRequested.Raise();
    const auto& codes = Localization::availableLangShortCodes;
    EXPECT_TRUE(RunUntil([&] { return std::find(codes.begin(), codes.end(), "de") != codes.end(); }, 0.1));
}

} // namespace
} // namespace pelluvia::test
