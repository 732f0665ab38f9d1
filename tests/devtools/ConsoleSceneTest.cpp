/*
 * Opens the developer settings screen, drives it through its own handlers and checks what it
 * leaves in the settings, the storage, the log and the refresh signals. A typical test stores the
 * starting values, calls Open, presses a button through its handler and answers the confirmation
 * by index through DialogM. The fixture records each refresh that is asked, so a test can compare
 * the record with an exact list. AppConfig values are static, so a test that changes one puts it
 * back at the end.
 */
#include "tests/devtools/DevtoolsFixture.h"

#include "app/AppConfig.h"
#include "app/DeveloperBuild.h"
#include "devtools/ClearContent.h"
#include "devtools/ConsoleScene.h"
#include "home/HomeRequests.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using pelluvia::ConsoleScene;
using pelluvia::DialogM;
using pelluvia::PelluviaController;
using pelluvia::Settings;
using pelluvia::Storage;

class ConsoleSceneTest : public test::DevtoolsFixture
{
protected:
    void SetUp() override
    {
        DevtoolsFixture::SetUp();
        engine::Object& shell = driver->world.CreateObject("Shell");
        // Both catalogue signals write into the same list, so an expected {true} means one refresh
        // in all, forced, whichever way it was asked.
        pelluvia::HomeRequests::catalogueRefreshWanted.Subscribe(
            shell, [this](bool, bool force, std::uint64_t) { refreshes.push_back(force); });
        // The server switch's refresh, which calls back when it has ended.
        ConsoleScene::catalogueRefreshAsked.Subscribe(shell,
                                                      [this](bool, bool force, std::function<void(bool)> done)
                                                      {
                                                          refreshes.push_back(force);
                                                          // Kept instead of called, so that the test itself
                                                          // decides when the refresh ends and can look at the
                                                          // state before that.
                                                          refreshDone = std::move(done);
                                                      });
        ConsoleScene::languagesRefreshRequested.Subscribe(shell, [this] { ++languagesRefreshes; });
    }

    // The screen as PelluviaController::LoadSettings(true) opens it, after its first frame.
    ConsoleScene& Open()
    {
        engine::Object* object = driver->world.GetOrAddSystem<engine::Templates>().Instantiate(
            ConsoleScene::templatePath, objects);
        EXPECT_NE(object, nullptr);
        object->SetName("ConsoleScene");
        Frames();
        return *object->GetComponent<ConsoleScene>();
    }

    // The named action's confirmation, answered with the button at `index`.
    void Answer(ConsoleScene& screen, std::string_view action, int index)
    {
        screen.OnActionButton(action);
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_TRUE(DialogM::isShown()) << action;
        DialogM::ButtonPressed(index);
        // Long enough for work put off by some frames, such as the error of SendLogs, which comes
        // three frames after its button.
        Frames(30);
    }

    // An object of the screen by its area ("Info", "Actions") and names, wherever the scroll
    // view put it.
    engine::Object* Find(ConsoleScene& screen, std::string_view path)
    {
        // The first name must be a direct child of the screen, each later one is searched for
        // below the object found before it. For "Actions/SendLogs" the slash is at 7, so FindChild
        // gets "Actions"; the rest has no further slash, so FindDeep gets "SendLogs" whole and the
        // emptied rest ends the loop. A name that is not found gives null.
        const auto slash = path.find('/');
        engine::Object* found = screen.GetObject().FindChild(path.substr(0, slash));
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (found && !rest.empty())
        {
            const auto next = rest.find('/');
            found = found->FindDeep(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        return found;
    }

    std::vector<bool> refreshes;
    std::function<void(bool)> refreshDone;
    int languagesRefreshes = 0;
};

TEST_F(ConsoleSceneTest, OnlyDeveloperBuildsRegisterTheScreen)
{
    engine::Templates& templates = driver->world.GetOrAddSystem<engine::Templates>();
    engine::Templates fresh(driver->world);
    ConsoleScene::RegisterTemplate(fresh);
    EXPECT_EQ(fresh.Has(ConsoleScene::templatePath), pelluvia::kDeveloperBuild);
    EXPECT_EQ(templates.Has(ConsoleScene::templatePath), pelluvia::kDeveloperBuild);
}

TEST_F(ConsoleSceneTest, EachServerValueShowsItsButton)
{
    // Stored value first, button index second; the two numberings part at 3. The stored 3 falls to
    // button 0, the stored 4 belongs to button 3, and values without a button, here 7 and -1, also
    // give 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 3}, {7, 0}, {-1, 0}};
    for (const auto& [serverValue, button] : cases)
    {
        SCOPED_TRACE(serverValue);
        EXPECT_EQ(ConsoleScene::ServerButtonIndex(serverValue), button);
    }
}

TEST_F(ConsoleSceneTest, FreeSpaceIsShownInTheLargestUnitAboveTen)
{
    constexpr std::int64_t K = 1024;
    // A unit is taken when the size is strictly above ten of it, and the number is cut to whole
    // units. Exactly 10 GB is not above ten, so it is shown as 10 * 1024 = 10240 MB, while one
    // more byte gives "10 GB". Zero is a valid size; -1 stands for an unknown one.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "NO INFO AVAILABLE"},    {10 * K * K * K + 1, "10 GB"},
        {10 * K * K * K, "10240 MB"}, {10 * K * K + 1, "10 MB"},
        {10 * K * K, "10240 KB"},     {10 * K + 1, "10 KB"},
        {10 * K, "10240 bytes"},      {0, "0 bytes"}};
    for (const auto& [bytes, text] : cases)
    {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ConsoleScene::FreeSpaceText(bytes), text);
    }
}

TEST_F(ConsoleSceneTest, ThePreferencesSectionSpacesTheSavedVersions)
{
    Settings::SetIconsDownloaded(true);
    Settings::Store()->SetString("saved-lesson-versions", "5:1.2;7:2.0");
    // Compared as a whole, so an extra preference or another order fails too. The stored list has
    // no space after its semicolon; the shown one does.
    EXPECT_EQ(ConsoleScene::GetPreferencesAsString(),
              "lesson-icons-downloaded: True\nsaved-lesson-versions: 5:1.2; 7:2.0");
}

TEST_F(ConsoleSceneTest, TheScreenShowsItsSectionsActionsAndFlagBoxes)
{
    ConsoleScene& screen = Open();
    for (const char* path :
         {"Info/Git/Label", "Info/Storage/Value", "Info/AppInfo:/Value",
          "Info/ABtestInfo:", "Info/Preferences/Value", "Info/SystemInfo/Value", "Info/Features/Value",
          "Actions/SendLogs", "Actions/ClearAssets", "Actions/SwitchLocal", "Actions/OnlineOffline",
          "Actions/LoopedAutotestCheckBox", "Actions/AutoTestWelcomeCheckBox", "Actions/CloudFlareCheckBox",
          "Actions/ShowMemPanelCheckBox"})
        EXPECT_NE(Find(screen, path), nullptr) << path;
    EXPECT_EQ(Find(screen, "Actions/EntranceToLockedLessonsCheckBox"), nullptr)
        << "only in the adventure edition";
    EXPECT_EQ(screen.ActionButtons().size(), 8u) << "the server buttons are handled apart";
}

TEST_F(ConsoleSceneTest, TheAdventureEditionOffersEntranceToLockedLessons)
{
    // Set before Open, so that the screen is built with it. The check below is an EXPECT, which
    // does not return, so the reset in the last line is reached even when the checkbox is missing.
    pelluvia::AppConfig::isAdvetureMode = true;
    ConsoleScene& screen = Open();
    EXPECT_NE(Find(screen, "Actions/EntranceToLockedLessonsCheckBox"), nullptr);
    pelluvia::AppConfig::isAdvetureMode = false;
}

TEST_F(ConsoleSceneTest, TheTemporaryServerShowsAsProdAndPressingProdStoresProduction)
{
    // ServerButtonIndex(3) is 0, so the first button counts as current although the stored value
    // is not the 0 which that button stores.
    Settings::SetApiServer(3);
    ConsoleScene& screen = Open();
    ASSERT_NE(screen.ServerButton(0), nullptr);
    // The button of the current server is the disabled one, so the press is made through the
    // handler below.
    EXPECT_FALSE(screen.ServerButton(0)->Enabled());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(screen.ServerButton(i)->Enabled()) << i;
    screen.OnSwitchServer(0);
    DialogM::ButtonPressed(0);
    EXPECT_EQ(Settings::ApiServer(), 0);
    EXPECT_EQ(refreshes, (std::vector<bool>{true}));
}

TEST_F(ConsoleSceneTest, CancelInTheServerDialogKeepsTheServerButRefreshesButtonsAndCatalogue)
{
    Settings::SetApiServer(1);
    ConsoleScene& screen = Open();
    // The handler takes the button index, not the stored value: button 3 is the Local server,
    // which ServerButtonIndex gives for the stored 4.
    screen.OnSwitchServer(3);
    EXPECT_EQ(DialogM::Shown().title, "Switch to Local server");
    DialogM::ButtonPressed(1);
    EXPECT_EQ(Settings::ApiServer(), 1);
    EXPECT_EQ(screen.btnIdxLast, 1) << "the buttons show the current server again";
    EXPECT_FALSE(screen.ServerButton(1)->Enabled());
    EXPECT_TRUE(screen.ServerButton(3)->Enabled());
    EXPECT_EQ(refreshes, (std::vector<bool>{true}));
}

// The product edition fetches the new server's languages in the catalogue refresh's callback,
// not when the refresh is asked; other editions never do. Both answers of the dialog refresh.
TEST_F(ConsoleSceneTest, TheLanguagesOfANewServerAreFetchedOnlyWhenItsCatalogueRefreshEnded)
{
    const struct
    {
        pelluvia::AppFlavor flavor;
        int okOrCancel;
        int languagesAfterCallback;
    } cases[] = {
        {pelluvia::AppFlavor::Pelluvia, 0, 1},
        {pelluvia::AppFlavor::Pelluvia, 1, 1},
        {pelluvia::AppFlavor::Tovenka, 0, 0},
    };
    const pelluvia::AppFlavor before = pelluvia::AppConfig::flavor;
    // One screen serves the three rows, and both flavours are tried on it, so the flavour has to
    // be read at the switch or later, not when the screen is built.
    ConsoleScene& screen = Open();
    for (const auto& c : cases)
    {
        pelluvia::AppConfig::flavor = c.flavor;
        refreshes.clear();
        // Dropped so that the callback of the row before cannot pass for a new one in the ASSERT
        // below.
        refreshDone = nullptr;
        languagesRefreshes = 0;
        screen.OnSwitchServer(2);
        DialogM::ButtonPressed(c.okOrCancel);
        EXPECT_EQ(refreshes, (std::vector<bool>{true})) << c.okOrCancel;
        ASSERT_TRUE(refreshDone) << "the refresh is asked with a callback";
        EXPECT_EQ(languagesRefreshes, 0) << "not before the catalogue refresh has ended";
        refreshDone(true);
        EXPECT_EQ(languagesRefreshes, c.languagesAfterCallback);
    }
    pelluvia::AppConfig::flavor = before;
}

// The second button of every confirmation changes no stored data; those of "SendLogs",
// "ClearAssets", "ClearPrefs" and "ResetToPreloaded" are the test triggers and report their test
// problem (the deliberate out-of-range access of "SendLogs" three frames later), the others
// report nothing.
TEST_F(ConsoleSceneTest, TheSecondButtonsChangeNothingAndOnlyTheTestTriggersReportAProblem)
{
    Settings::SetDeveloperMode(true);
    Settings::SetApiServer(1);
    Storage::WriteString("/lessons/json/7.json", "{}");
    ConsoleScene& screen = Open();
    struct Row
    {
        const char* action;
        // Parts of the expected problem texts in the order they are logged; empty means that the
        // action must log no problem.
        std::vector<std::string> problems;
    };
    const Row rows[] = {
        {"SendLogs", {"Test exception: "}},
        {"SendTestReport", {}},
        {"ClearAssets", {"Just a test error!!"}},
        {"ClearPrefs", {"Test Crash: a test exception of the developer settings"}},
        {"ResetMigrateFlag", {}},
        {"ResetToPreloaded", {"Just a test warning!!"}},
        {"LoadFrom", {}},
        {"OnlineOffline", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.action);
        log.Clear();
        // Read before the press, since these two are toggled by the first buttons of LoadFrom and
        // OnlineOffline and have no fixed expected value here.
        const bool web = Settings::LoadAllFromWeb();
        const bool offline = Settings::IsOffline();
        // Set in each pass, so that a reset by the second button of ResetMigrateFlag would show.
        Settings::SetIsLvlBugMigrated(true);
        Answer(screen, row.action, 1);
        EXPECT_FALSE(DialogM::isShown());
        EXPECT_TRUE(Settings::DeveloperMode_noCache());
        EXPECT_EQ(Settings::ApiServer(), 1);
        EXPECT_EQ(Settings::LoadAllFromWeb(), web);
        EXPECT_EQ(Settings::IsOffline(), offline);
        EXPECT_TRUE(Settings::IsLvlBugMigrated());
        EXPECT_TRUE(Storage::FileExists("/lessons/json/7.json"));
        const std::vector<std::string> problems = log.Problems();
        // An ASSERT, because the loop below indexes row.problems with the positions of the logged
        // ones; more logged than expected would read past its end.
        ASSERT_EQ(problems.size(), row.problems.size());
        for (std::size_t k = 0; k < problems.size(); ++k)
            EXPECT_NE(problems[k].find(row.problems[k]), std::string::npos) << problems[k];
    }
}

TEST_F(ConsoleSceneTest, ClearAssetsKeepsTheResultsUnlessEverythingIsReset)
{
    ConsoleScene& screen = Open();
    const std::string result = "/results/default/en-us/lesson-7.json";
    // Button index, and whether the results stay. Button 1 is left out because it is the test
    // trigger, which deletes nothing.
    const std::pair<int, bool> cases[] = {{0, true}, {2, false}};
    for (const auto& [button, kept] : cases)
    {
        SCOPED_TRACE(button);
        // Written anew in each pass, as the pass before has deleted the lesson and a check on an
        // already absent file would prove nothing.
        Storage::WriteString(result, "{}");
        Storage::WriteString("/lessons/json/7.json", "{}");
        Answer(screen, "ClearAssets", button);
        EXPECT_FALSE(Storage::FileExists("/lessons/json/7.json"));
        EXPECT_EQ(Storage::FileExists(result), kept);
    }
}

TEST_F(ConsoleSceneTest, ClearPreferencesAlsoRemovesDeveloperMode)
{
    Settings::SetDeveloperMode(true);
    Settings::SetFlag("ShowMemPanel", true);
    ConsoleScene& screen = Open();
    Answer(screen, "ClearPrefs", 0);
    EXPECT_FALSE(Settings::DeveloperMode_noCache());
    EXPECT_FALSE(Settings::HasFlag("ShowMemPanel"));
    EXPECT_TRUE(pelluvia::ClearContent::IsHomeSceneNeedRefresh());
}

TEST_F(ConsoleSceneTest, TheDeliberateTestErrorIsLoggedAfterThreeFramesAndChangesNothing)
{
    Settings::SetDeveloperMode(true);
    ConsoleScene& screen = Open();
    screen.OnActionButton("SendLogs");
    // Answer is not used here: it runs thirty frames, and the check that nothing has been logged
    // yet needs the moment right after the press.
    DialogM::ButtonPressed(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0);
    Frames(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "Test exception"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Buttons = "), 0) << "nothing is read outside the list";
    EXPECT_TRUE(Settings::DeveloperMode_noCache());
}

TEST_F(ConsoleSceneTest, LoadFromAndOnlineOfflineToggleAndRelabel)
{
    ConsoleScene& screen = Open();
    // Looks the button up on each call, so it reads the caption as it is now. The caption names
    // what a press would do, not the present state: while online it reads "Go offline".
    const auto caption = [&](std::string_view name)
    {
        return Find(screen, "Actions/" + std::string(name))
            ->GetComponent<pelluvia::ButtonS_UI>()
            ->ButtonCaptionText();
    };
    EXPECT_EQ(caption("OnlineOffline"), u"Go offline");
    Answer(screen, "OnlineOffline", 0);
    EXPECT_TRUE(Settings::IsOffline());
    EXPECT_EQ(caption("OnlineOffline"), u"Go online");
    EXPECT_EQ(caption("LoadFrom"), u"Load all from web");
    Answer(screen, "LoadFrom", 0);
    EXPECT_TRUE(Settings::LoadAllFromWeb());
    EXPECT_EQ(caption("LoadFrom"), u"Load from storage");
}

TEST_F(ConsoleSceneTest, TheLoopedTestBoxDrivesOnlyItsFlag)
{
    ConsoleScene& screen = Open();
    auto* box = Find(screen, "Actions/LoopedAutotestCheckBox")->GetComponent<pelluvia::CheckBoxWithLabel>();
    ASSERT_NE(box, nullptr);
    box->ToggleCheck();
    EXPECT_TRUE(Settings::RestartAutotest());
    EXPECT_FALSE(Settings::AutoTest());
    box->ToggleCheck();
    EXPECT_FALSE(Settings::RestartAutotest());
}

TEST_F(ConsoleSceneTest, LeavingMarksTheNavigationChoiceOnlyWhenTheStyleInUseDiffers)
{
    ConsoleScene& screen = Open();
    // Style in use, stored style, and whether leaving must set the mark. The mark follows from the
    // first two being unequal, so {false, true} sets it just as {true, false} does.
    const std::tuple<bool, bool, bool> cases[] = {
        {true, true, false}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& [inUse, stored, marked] : cases)
    {
        SCOPED_TRACE(std::to_string(inUse) + std::to_string(stored));
        // Cleared first, so that a mark from the row before cannot pass for this one's.
        Settings::SetFlag("Navi_Mode_Setted", false);
        Settings::SetFlag("Navi_newMode", stored);
        PelluviaController::IsNewNavi = inUse;
        screen.OnSceneExit();
        EXPECT_EQ(Settings::HasFlag("Navi_Mode_Setted"), marked);
    }
}

TEST_F(ConsoleSceneTest, LeavingHomeInDeveloperModeForcesACatalogueRefresh)
{
    Settings::SetDeveloperMode(true);
    ConsoleScene& screen = Open();
    // Taken while the screen exists: the `screen` reference must not be used once OnHomeButton has
    // led to its removal, whereas the handle can still be asked whether its object lives.
    const engine::Handle<engine::Object> object = screen.GetObject();
    screen.OnHomeButton();
    Frames();
    EXPECT_EQ(refreshes, (std::vector<bool>{true}));
    EXPECT_FALSE(object) << "the screen is gone";
}

} // namespace
