#include "tests/shell/ShellFixture.h"

#include "app/BackController.h"
#include "content/TaskBehaviour.h"
#include "content/TaskScreens.h"
#include "engagement/DeepLinkCtrl.h"
#include "games/minigame/MCtrl.h"
#include "content/Lesson.h"
#include "home/HomeScene.h"
#include "player/LessonNavigation.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "shell/AppTemplates.h"
#include "shell/BackKey.h"
#include "shell/LoadingProgress.h"
#include "shell/Main.h"
#include "storage/DownloadScript.h"
#include "tasks/framework/TaskErrorScript.h"
#include "tasks/stories/SystemScene.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Type = BackController::SceneType;

// The app after a start without network on a fresh data folder: the preloaded lessons 101 to
// 104, the home screen under the Objects root, the back list [Home] and the name stack
// ["HomeScene"] (the first screen is the home screen: an age is stored).
class ScreenLoadersTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartOfflineAtHome();
        MarkEvents();
    }

    static std::vector<std::string> Names() { return AppRoot::session.scenesStack; }
    static std::vector<Type> BackTypes()
    {
        std::vector<Type> types;
        for (const auto& entry : BackController::Entries())
            types.push_back(entry.type);
        return types;
    }
    // The "loadScene" events since the last MarkEvents, by scene.
    void MarkEvents() { eventsMark = AnalyticsClient::Instance().Events().size(); }
    std::vector<std::string> LoadSceneEvents() const
    {
        std::vector<std::string> scenes;
        const auto& events = AnalyticsClient::Instance().Events();
        for (std::size_t i = eventsMark; i < events.size(); ++i)
            if (events[i].name == "loadScene") scenes.push_back(Text(events[i].properties, "scene"));
        return scenes;
    }
    std::size_t eventsMark = 0;
    engine::Object& Objects() { return *PelluviaController::objectsTrf.Get(); }
    bool HasChild(std::string_view name) { return Objects().FindChild(name) != nullptr; }
};

TEST_F(ScreenLoadersTest, TheStartLeavesTheHomeScreenRecordedAndTheBackListArmedToLeave)
{
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
    EXPECT_EQ(BackTypes(), (std::vector<Type>{Type::Home}));
    EXPECT_TRUE(BackController::isNextExit);
    EXPECT_TRUE(HomeScene::isGameObject());
    EXPECT_FALSE(HomeScene::IsHidden());
    EXPECT_TRUE(main->didMainStartCompleted);
    EXPECT_TRUE(main->didMainStartCompletedWithHome);
}

// Each loader records its name (restarting the stack unless an overlay), pushes its back entry
// where the back key returns to the screen, then builds the screen.
TEST_F(ScreenLoadersTest, EachLoaderRecordsItsNameAndBackEntryThenBuilds)
{
    struct Row
    {
        const char* name;
        void (*load)();
        bool overlay;
        Type backEntry;
    };
    const Row rows[] = {
        {"SettingsScene", [] { PelluviaController::LoadSettings(false); }, false, Type::Settings},
        {"InfoScene", [] { PelluviaController::LoadInfoScene(); }, true, Type::None},
        {"HowToPlay", [] { PelluviaController::LoadHowToPlay(); }, true, Type::HowToPlay},
        {"AboutScene", [] { PelluviaController::LoadAbout(); }, true, Type::About},
        {"AccountScene", [] { PelluviaController::LoadAccount(); }, true, Type::UserInfo},
        {"LangScene", [] { PelluviaController::LoadLangScene(); }, true, Type::Language},
        // The avatar step itself leaves one user-info entry on the back list.
        {"AvatarsScene", [] { PelluviaController::LoadAvatars(); }, true, Type::UserInfo},
        {"ChatList", [] { PelluviaController::LoadChatList(); }, true, Type::Chat},
        {"ShareScene", [] { PelluviaController::LoadShareScene(); }, true, Type::None},
        {"RateScene", [] { PelluviaController::LoadRateScene(); }, true, Type::None},
        {"WelcomeScene", [] { PelluviaController::LoadWelcomeScene(); }, true, Type::None},
        {"LanguageScene", [] { PelluviaController::LoadLanguageSelection(); }, true, Type::None},
        {"HomeScene", [] { PelluviaController::LoadHome(true); }, false, Type::Home},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PelluviaController::LoadHome(true);
        MarkEvents();
        BackController::Clear();
        BackController::Push(Type::Home);
        const std::vector<std::string> before = Names();

        row.load();

        std::vector<std::string> expected = row.overlay ? before : std::vector<std::string>{};
        expected.emplace_back(row.name);
        // A system scene that is not downloaded goes home again; its name was recorded first.
        const std::vector<std::string> events = LoadSceneEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), row.name);
        if (events.size() == 1)
        {
            EXPECT_EQ(Names(), expected);
        }
        if (row.backEntry != Type::None)
        {
            EXPECT_EQ(BackController::Entries().front().type, row.backEntry);
        }
    }
}

TEST_F(ScreenLoadersTest, TheSettingsScreenIsBuiltAfterItsNameAndTheHomeScreenHides)
{
    PelluviaController::LoadSettings(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SettingsScene"}));
    EXPECT_EQ(LoadSceneEvents(), (std::vector<std::string>{"SettingsScene"}));
    EXPECT_TRUE(HomeScene::IsHidden());
    EXPECT_TRUE(HomeScene::isGameObject()) << "hidden, not destroyed";
}

// Opening How to play from the info menu stacks both names; closing the page takes one off
// and announces the screen below again.
TEST_F(ScreenLoadersTest, AnOverlayClosedReturnsToTheScreenBelow)
{
    PelluviaController::LoadInfoScene();
    PelluviaController::LoadHowToPlay();
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene", "InfoScene", "HowToPlay"}));
    PelluviaController::UnloadTopScene();
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene", "InfoScene"}));
    EXPECT_EQ(LoadSceneEvents().back(), "InfoScene");
}

TEST_F(ScreenLoadersTest, CleaningKeepsOnlyTheNamedChildrenOfTheObjectsRoot)
{
    for (const char* name : {"HomeBackground", "MyHomeThing", "home_lower", "LessonScene", "stars_score",
                             "TopBar", "BorderTvk", "TopBarX", "Other"})
        driver.world.CreateObject(name).SetParent(&Objects(), false);
    main->CleanScene();
    driver.Step();
    for (const char* kept :
         {"HomeBackground", "MyHomeThing", "LessonScene", "stars_score", "TopBar", "BorderTvk"})
        EXPECT_TRUE(HasChild(kept)) << kept;
    for (const char* gone : {"home_lower", "TopBarX", "Other"})
        EXPECT_FALSE(HasChild(gone)) << gone;
}

// A lesson loads after its number is set; the name is recorded only once the scene exists.
TEST_F(ScreenLoadersTest, ALessonIsBuiltFirstAndRecordedAfterwards)
{
    const auto lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson);
    lesson->SetCurrent(lesson->groupName);
    PelluviaController::LoadLesson(false);
    EXPECT_TRUE(PelluviaController::_LessonScene);
    EXPECT_EQ(Names(), (std::vector<std::string>{"LessonScene"}));
    EXPECT_EQ(LoadSceneEvents(), (std::vector<std::string>{"LessonScene"}));
    EXPECT_FALSE(HomeScene::isGameObject()) << "a regular lesson destroys the home screen";
    EXPECT_EQ(BackTypes(), (std::vector<Type>{Type::LessonInfo, Type::Home}))
        << "the loader pushes nothing; the lesson scene pushes its information screen";
}

// With no pending lesson number there is no lesson to build the scene for: home instead.
TEST_F(ScreenLoadersTest, ALessonWithoutANumberGoesHome)
{
    struct Row
    {
        const char* what;
        bool isSysLesson;
        int currentNumber;
        int jumpToLessonNo;
    };
    for (const Row& row : {Row{"system lesson, no jump", true, 101, 0}, Row{"no current lesson", false, 0, 0},
                           Row{"unknown jump", false, 101, 999}})
    {
        SCOPED_TRACE(row.what);
        Lesson::catalogue.currentNumber = row.currentNumber;
        main->jumpToLessonNo = row.jumpToLessonNo;
        MarkEvents();
        PelluviaController::LoadLesson(row.isSysLesson);
        EXPECT_FALSE(PelluviaController::_LessonScene);
        EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
        EXPECT_EQ(LoadSceneEvents(), (std::vector<std::string>{"HomeScene"}));
        EXPECT_TRUE(HomeScene::isGameObject());
        EXPECT_FALSE(HomeScene::IsHidden());
    }
}

TEST_F(ScreenLoadersTest, ASystemSceneThatIsNotDownloadedGoesHomeWithAWarning)
{
    // The sample catalogue has no notify lesson.
    PelluviaController::LoadNotifyScene();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Scene NotifyScene doesn't exist in en language"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
    EXPECT_FALSE(HomeScene::IsHidden());
}

// In developer mode a system scene that does not open also says why: a message box when no
// lesson holds the scene, the network message when its lesson is not downloaded.
TEST_F(ScreenLoadersTest, InDeveloperModeASystemSceneThatDoesNotOpenSaysWhy)
{
    std::vector<std::string> networkHints;
    engine::Object& listener = driver.world.CreateObject("Hint listener");
    DownloadScript::checkNetworkMessageRequested.Subscribe(
        listener, [&](std::string_view, std::string_view, std::string_view subhint, bool)
        { networkHints.emplace_back(subhint); });
    const std::string message = "Scene NotifyScene doesn't exist in en language";
    struct Row
    {
        const char* what;
        bool developerMode;
        bool registered;
        bool systemSceneBox;
        bool networkMessage;
    };
    for (const Row& row : {Row{"not in developer mode", false, false, false, false},
                           Row{"no lesson holds the scene", true, false, true, false},
                           Row{"its lesson is not downloaded", true, true, false, true}})
    {
        SCOPED_TRACE(row.what);
        Settings::SetDeveloperMode(row.developerMode);
        if (row.registered)
        {
            auto lesson = std::make_shared<Lesson>();
            lesson->number = 999;
            lesson->language = "en";
            Lesson::catalogue.systemTaskDic[SystemLesson::NotifyScene] = "999/1";
            Lesson::catalogue.systemScene2LessonsMap[SystemLesson::NotifyScene] = lesson;
        }
        const int boxesBefore = MessageBox::ShownCount();
        networkHints.clear();
        main->LoadSystemScene(SystemLesson::NotifyScene);
        const bool systemSceneBox =
            MessageBox::ShownCount() > boxesBefore && MessageBox::LastShown().title == "System scene";
        EXPECT_EQ(systemSceneBox, row.systemSceneBox);
        if (systemSceneBox)
        {
            EXPECT_EQ(MessageBox::LastShown().hint, message);
        }
        EXPECT_EQ(networkHints, std::vector<std::string>(row.networkMessage ? 1 : 0, message));
    }
}

// Going home from a regular lesson runs the engagement check; from a system lesson, or when
// the caller asks for none, it does not.
TEST_F(ScreenLoadersTest, GoingHomeFromARegularLessonRunsTheEngagementCheck)
{
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson);
    const auto checks = [&] { return log.Count(engine::LogLevel::Log, "========== MaybeShowSystemScene"); };
    struct Row
    {
        const char* what;
        bool isSystem;
        bool forceNotLoadSysScene;
        int checks;
    };
    for (const Row& row : {Row{"regular lesson", false, false, 1}, Row{"system lesson", true, false, 0},
                           Row{"regular lesson, no check asked", false, true, 0}})
    {
        SCOPED_TRACE(row.what);
        lesson->SetCurrent("");
        PelluviaController::LoadLesson(false);
        LessonScene* scene = PelluviaController::_LessonScene.Get();
        ASSERT_TRUE(scene && scene->lesson);
        scene->lesson->isSystem = row.isSystem;
        const int before = checks();
        PelluviaController::LoadHome(row.forceNotLoadSysScene);
        EXPECT_EQ(checks() - before, row.checks);
    }
}

// ---- the back key ----

// Sequences of screens, then back presses: the screen names after each press, and whether
// the next press leaves the app.
TEST_F(ScreenLoadersTest, BackPressesWalkTheBackList)
{
    struct Row
    {
        const char* what;
        std::vector<void (*)()> screens;
        int presses;
        std::vector<std::string> names;
        std::vector<Type> list;
        bool nextExit;
    };
    const auto settings = [] { PelluviaController::LoadSettings(false); };
    const auto about = [] { PelluviaController::LoadAbout(); };
    const auto howToPlay = [] { PelluviaController::LoadHowToPlay(); };
    const Row rows[] = {
        {"home, settings, back", {settings}, 1, {"HomeScene"}, {Type::Home}, true},
        // The page the back key reopens is recorded over the names of both pages.
        {"how to play, about, back",
         {howToPlay, about},
         1,
         {"HomeScene", "HowToPlay", "AboutScene", "HowToPlay"},
         {Type::HowToPlay, Type::Home},
         false},
        {"how to play, about, back twice", {howToPlay, about}, 2, {"HomeScene"}, {Type::Home}, true},
    };
    // The games sign-in question, answered before, does not stand between the key and the list.
    Settings::SetInt("UserHasAskedAboutGoogleSignIn", 1);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PelluviaController::LoadHome(true);
        BackController::Clear();
        BackController::Push(Type::Home);
        for (auto* open : row.screens)
            open();
        for (int i = 0; i < row.presses; ++i)
            BackKey::DoBack();
        EXPECT_EQ(Names(), row.names);
        EXPECT_EQ(BackTypes(), row.list);
        EXPECT_EQ(BackController::isNextExit, row.nextExit);
    }
}

TEST_F(ScreenLoadersTest, BackOnTheHomeScreenLeavesTheAppAndResetsTheList)
{
    BackController::Push(Type::Settings);
    BackController::Push(Type::Home);
    ASSERT_TRUE(BackController::isNextExit);
    BackKey::DoBack();
    EXPECT_EQ(BackTypes(), (std::vector<Type>{Type::Home}));
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "BackController --- Pop  Quit!!!"), 1);
}

TEST_F(ScreenLoadersTest, BackWithADialogOnlyClosesTheDialog)
{
    PelluviaController::LoadSettings(false);
    ASSERT_TRUE(DialogM::Show("info", "", "text", {"OK"}, true));
    const auto before = BackController::Entries();
    BackKey::DoBack();
    EXPECT_EQ(BackController::Entries(), before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SettingsScene"}));
}

// While the mini-game runs a press still closes a dialog over it and marks the press, but
// never changes the screen.
TEST_F(ScreenLoadersTest, WhileTheMiniGameRunsBackOnlyClosesDialogs)
{
    PelluviaController::LoadSettings(false);
    engine::Object& game = driver.world.CreateObject("MiniGame");
    Korvel2d::MCtrl::state.miniGameObj = &game;
    ASSERT_TRUE(DialogM::Show("info", "", "text", {"OK"}, true));
    BackController::isBackPrevent = false;
    BackKey::DoBack();
    EXPECT_FALSE(DialogM::isShown()) << "the dialog closes first";
    EXPECT_TRUE(BackController::isBackPrevent);
    BackKey::DoBack();
    EXPECT_EQ(Names(), (std::vector<std::string>{"SettingsScene"})) << "the game keeps the screen";
    Korvel2d::MCtrl::state.miniGameObj = {};
    BackKey::DoBack();
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
}

TEST_F(ScreenLoadersTest, BackIsIgnoredWhileTheLoadingBarShows)
{
    PelluviaController::LoadSettings(false);
    PelluviaController::ShowLoadingIndicator(false);
    ASSERT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    BackKey::DoBack();
    EXPECT_EQ(Names(), (std::vector<std::string>{"SettingsScene"}));
    PelluviaController::HideLoadingIndicator();
    BackKey::DoBack();
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
}

// The Escape key is the back key while the stored flag says so, once the start has completed.
TEST_F(ScreenLoadersTest, TheEscapeKeyPressesBackOnlyWithTheStoredFlag)
{
    struct Row
    {
        int flag;
        bool started;
        std::vector<std::string> names;
    };
    for (const Row& row :
         {Row{0, true, {"SettingsScene"}}, Row{1, false, {"SettingsScene"}}, Row{1, true, {"HomeScene"}}})
    {
        SCOPED_TRACE(testing::Message() << row.flag << " " << row.started);
        PelluviaController::LoadSettings(false);
        Settings::SetInt("BackController", row.flag);
        main->didMainStartCompleted = row.started;
        PressKey(engine::Key::Escape);
        EXPECT_EQ(Names(), row.names);
    }
}

TEST_F(ScreenLoadersTest, TheDeveloperArrowKeysStepTheEffectNumberWithinItsRange)
{
    Settings::SetDeveloperMode(true);
    PelluviaController::iNumEff = 4;
    PressKey(engine::Key::RightArrow);
    EXPECT_EQ(PelluviaController::iNumEff, 5);
    PressKey(engine::Key::RightArrow);
    EXPECT_EQ(PelluviaController::iNumEff, 5) << "raised only while 4 or less";
    PressKey(engine::Key::LeftArrow);
    PressKey(engine::Key::LeftArrow);
    EXPECT_EQ(PelluviaController::iNumEff, 3);
    PressKey(engine::Key::LeftArrow);
    EXPECT_EQ(PelluviaController::iNumEff, 3) << "lowered only while 4 or more";
}

// Back to a lesson entry of a lesson no longer on screen restarts that lesson at the task.
TEST_F(ScreenLoadersTest, BackToTheInformationOfALessonNotOnScreenRestartsIt)
{
    BackController::Push(Type::LessonInfo, 101, -1);
    BackController::Push(Type::Settings);
    BackKey::DoBack();
    ASSERT_TRUE(PelluviaController::_LessonScene);
    ASSERT_TRUE(PelluviaController::_LessonScene->lesson);
    EXPECT_EQ(PelluviaController::_LessonScene->lesson->number, 101);
    EXPECT_EQ(main->jumpToLessonNo, 0) << "the scene took the jump target over";
    EXPECT_EQ(Names(), (std::vector<std::string>{"LessonScene"}));
}

// The lesson scene's questions and reports about the pending jump, the deep link and the last
// lesson reach the root component and the home screen's state.
TEST_F(ScreenLoadersTest, TheLessonScenesJumpAndLinkReportsReachTheRoot)
{
    main->jumpToLessonNo = 102;
    main->jumpToTaskId = 5;
    LessonPlayerEvents::JumpTarget target;
    LessonPlayerEvents::jumpTargetAsked.Raise(target);
    EXPECT_EQ(target.jumpToLessonNo, 102);
    EXPECT_EQ(target.jumpToTaskId, 5);
    LessonPlayerEvents::jumpTargetChanged.Raise(LessonPlayerEvents::JumpTarget{0, 5, 0});
    EXPECT_EQ(main->jumpToLessonNo, 0);
    EXPECT_EQ(main->jumpToTaskId, 5);

    if (!Main::deepLinkCtrl) Main::deepLinkCtrl = &main->GetObject().AddComponent<DeepLinkCtrl>();
    Main::deepLinkCtrl.Get()->isGotoComplete = false;
    LessonPlayerEvents::deepLinkCompleted.Raise();
    EXPECT_TRUE(Main::deepLinkCtrl.Get()->isGotoComplete);

    LessonPlayerEvents::lessonNumberLastChanged.Raise(103);
    EXPECT_EQ(HomeScene::state.lessonNumberLast, 103);
}

// The shell's screens are known after the wiring, the error task screen from the app's
// template table.
TEST_F(ScreenLoadersTest, TheShellScreensAndTheErrorTaskScreenAreRegistered)
{
    EXPECT_TRUE(TaskScreens::Has("WelcomeScene"));
    auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
    AppTemplates::Register(templates);
    engine::Object* error = templates.Instantiate(TaskBehaviour::errorTemplatePath, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->GetComponent<TaskErrorScript>(), nullptr);
    driver.world.Destroy(*error);
}

// A percent the scenes set shows on the loading bar at once.
TEST_F(ScreenLoadersTest, TheScenesLoadingPercentReachesTheLoadingBar)
{
    AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    PelluviaController::ShowLoadingIndicator(false);
    driver.Step();
    ASSERT_NE(LoadingProgress::IsInstance(), nullptr);
    GenericScene::loadingProgressSet.Raise(40);
    EXPECT_FLOAT_EQ(LoadingProgress::Instance().ProgressValue(), 40.0f);
}

// A system scene that closes without a restart leaves the lesson under it for home.
TEST_F(ScreenLoadersTest, ASystemScenesLeaveGoesHomeFromTheLesson)
{
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson);
    lesson->SetCurrent("");
    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(PelluviaController::_LessonScene);
    ASSERT_TRUE(RunUntil([] { return PelluviaController::_LessonNavigation.Get() != nullptr; }, 0.1));
    SystemScene::leaveAsked.Raise(false);
    EXPECT_TRUE(RunUntil([] { return !PelluviaController::_LessonScene; }, 0.1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeScene"}));
}

} // namespace
} // namespace pelluvia::test
