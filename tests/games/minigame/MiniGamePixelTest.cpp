/*
 * Plays the mini-game inside a real window and saves pictures of its screens, with checks on state
 * beside them. The fixture opens the sample lesson and registers the controller and menu
 * templates. Some tests then load the level directly from a folder through LoadLevel, while others
 * go through the TaskMiniGameScript screen and its download. What the game is doing is read from
 * the static MCtrl::state and from the shared score, health and controller objects. Tests skip
 * themselves when the window cannot be opened.
 */
#include "games/minigame/BtnHelper.h"
#include "games/minigame/BubbleText.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/PelluviaLogo.h"
#include "games/minigame/MiniGamePrefabs.h"
#include "games/minigame/ScoreHandler.h"
#include "games/minigame/TaskMiniGameScript.h"
#include "app/ColorUtils.h"
#include "content/tasks/BackgroundImage.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Input.h"
#include "engine/render/Text.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/io/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"

#include "tests/support/TestServer.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using Korvel2d::MCtrl;

// Sample lesson 161: the mini-game task's screen, and its level "lost_sheep" played from the
// built bundle, shot under a private display.
class MiniGamePixelTest : public SampleTaskPixelTest
{
protected:
    void SetUp() override
    {
        SampleTaskPixelTest::SetUp();
        // A fatal failure inside a called function ends only that function. The macro passes it
        // on, so SetUp stops here when the lesson cannot be opened.
        ASSERT_NO_FATAL_FAILURE(OpenSampleTask(1, 161));
        driver.world.GetOrAddSystem<engine::Physics>();
        driver.world.GetOrAddSystem<engine::Templates>().Register(
            "Prefabs/MainController",
            [](engine::World& w, engine::Object* parent) -> engine::Object&
            { return Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
        // The menu is a template of its own, separate from the controller's.
        driver.world.GetOrAddSystem<engine::Templates>().Register(
            "Prefabs/MainMenu",
            [](engine::World& w, engine::Object* parent) -> engine::Object&
            { return Korvel2d::MiniGamePrefabs::BuildMainMenu(w, parent); });
    }

    // The level from the built content's bundle folder, as a local bundle.
    bool LoadLevel(bool withMenu = false)
    {
        bool loaded = false;
        Korvel2d::MainController::LoadMiniGame(
            true, withMenu, "lost_sheep", (::test::SourceDir() / "content-build/server/minigames").string(),
            false, [&](bool ok) { loaded = ok; });
        return loaded;
    }
};

TEST_F(MiniGamePixelTest, TheTaskShowsItsDescriptionPictureAndStartButton)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    auto& screen = StartIn<TaskMiniGameScript>(shot);
    shot.Steps(30);
    ButtonS_UI* start = screen.StartButton();
    // Fatal, because the next line goes through the pointer.
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(driver.world.Find("descripText"));
    EXPECT_TRUE(driver.world.Find("gameSpr"));
    shot.Save("games-minigame-task");
}

TEST_F(MiniGamePixelTest, TheLevelRunsUnderTheFollowCameraWithItsHud)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_TRUE(LoadLevel());
    shot.Steps(60);
    engine::Object* player = MCtrl::state.miniGameObj->FindDeep("AnimatedPlayer");
    ASSERT_TRUE(player);
    // Taken after the first sixty steps, so the distance checked at the end does not include the
    // player settling into place.
    const float startX = player->Position().x;
    shot.Save("games-minigame-start");

    // Right held and a jump now and then, as the automatic test plays: over the blocks, apples
    // gathered, up to the sheep, who speaks in her bubble.
    engine::Input& input = driver.world.GetInput();
    input.InjectKey(engine::Key::RightArrow, true);
    engine::Object* sheep = MCtrl::state.miniGameObj->FindDeep("sheep");
    ASSERT_TRUE(sheep);
    // Stops one unit short of the sheep, or after 60 * 20 = 1200 steps. A player who gets stuck
    // therefore ends the loop and fails the distance check below instead of running for ever.
    for (int i = 0; i < 60 * 20 && player->Position().x < sheep->Position().x - 1.0f; ++i)
    {
        // Space is down for 15 steps and up for 12: steps 0 to 14 press it, 15 to 26 release it,
        // and 27 presses again. The gaps turn it into separate jumps and not one long press.
        input.InjectKey(engine::Key::Space, i % 27 < 15);
        shot.Steps(1);
    }
    // The loop can end in the middle of a press, for example at step 5 of a cycle, so both keys
    // are let go before the scene is given time to come to rest.
    input.InjectKey(engine::Key::Space, false);
    input.InjectKey(engine::Key::RightArrow, false);
    shot.Steps(20);
    EXPECT_GT(player->Position().x, startX + 40.0f);
    EXPECT_GE(Korvel2d::ScoreHandler::shared.points, 20) << "two apples on the way";
    Korvel2d::BubbleText* bubble = MCtrl::state.bubbleText.Get();
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->IsShown());
    shot.Save("games-minigame-sheep");
}

// On a wide and on a tall window the counters' white numbers stand on a dark rim a reader sees
// (at least 2 pixels) over the sky, the heart and the score panel, inside the window.
TEST_F(MiniGamePixelTest, TheCountersNumbersReadInsideTheWindow)
{
    struct Case
    {
        int width;
        int height;
        const char* name;
    };
    for (const Case c :
         {Case{1280, 720, "games-minigame-run-1280x720"}, Case{720, 1280, "games-minigame-run-720x1280"}})
    {
        SCOPED_TRACE(c.name);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, c.width, c.height)) GTEST_SKIP() << shot.SkipReason();
        ASSERT_TRUE(LoadLevel());
        engine::Input& input = driver.world.GetInput();
        input.InjectKey(engine::Key::RightArrow, true);
        // Walks for a while first, so that the counters are measured with the camera away from
        // where it started.
        shot.Steps(90);
        input.InjectKey(engine::Key::RightArrow, false);
        shot.Steps(10);
        shot.Save(c.name);
        const engine::Camera* camera = MCtrl::state.f_camera.Get();
        ASSERT_NE(camera, nullptr);
        // An orthographic camera's size is half the height it shows, so the window's height in
        // pixels is divided by twice that size. With a size of 5, a window 720 pixels high would
        // have 72 pixels to a unit.
        const float pixelsPerUnit = static_cast<float>(c.height) / (2.0f * camera->orthographicSize);
        // Read after the last step, because the camera follows the player and the counters are
        // compared with where it is now.
        const engine::Vec3 centre = camera->GetObject().Position();
        for (engine::Component* number :
             {Korvel2d::ScoreHandler::shared.text.Get(), Korvel2d::HealthHandler::shared.text.Get()})
        {
            ASSERT_NE(number, nullptr);
            const auto* drawn = number->GetObject().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr);
            ASSERT_TRUE(drawn->settings.outline.enabled);
            EXPECT_GE(ColorUtils::ContrastRatio(drawn->settings.color, drawn->settings.outline.color), 4.5f);
            const float scale = number->GetObject().LossyScale().x;
            // The rim's distance is in the text's own units. The scale turns it into world units
            // and pixelsPerUnit into pixels: 0.04 at scale 1 and 72 pixels to a unit would make
            // 2.88, enough for the limit of 2.
            EXPECT_GE(drawn->settings.outline.distance.x * scale * pixelsPerUnit, 2.0f);
            // The number is right-aligned at its position.
            const engine::Vec3 at = number->GetObject().Position();
            // As the position is the right end of the number, more digits grow to the left and
            // cannot push it over this edge. The halves come from measuring from the camera's
            // centre.
            EXPECT_LE(at.x, centre.x + MCtrl::state.ScreenWidth / 2.0f);
            EXPECT_LE(at.y, centre.y + MCtrl::state.ScreenHeight / 2.0f);
        }
        // Removes the whole game, so that the second window size loads and lays out one of its
        // own.
        MCtrl::state.miniGameObj->GetWorld().DestroyImmediate(*MCtrl::state.miniGameObj.Get());
        shot.Steps(2);
    }
}

// "Finished" belongs to one task; a bundle that cannot be had ends the game at once as not
// done, with the download-failed message, and the task screen comes back.
TEST_F(MiniGamePixelTest, EachTaskStartsUnfinishedAndAFailedDownloadEndsTheGameNotDone)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // Left over on purpose, as if an earlier task had been completed. Starting the screen has to
    // clear it, or this task would count as done before it was played.
    Korvel2d::MainController::shared.isFinished = true;
    auto& screen = StartIn<TaskMiniGameScript>(shot);
    EXPECT_FALSE(Korvel2d::MainController::shared.isFinished);
    int messages = 0;
    // Has to be in place before LoadGame, which is what leads to the message.
    DownloadScript::checkNetworkMessageRequested.Subscribe(
        driver.world.CreateObject("messages"),
        [&](std::string_view, std::string_view, std::string_view, bool) { ++messages; });
    screen.LoadGame();
    // The game counts as running as soon as it is asked for, while its bundle is still being
    // fetched. The failure shows up only in the frames stepped below.
    EXPECT_TRUE(screen.IsGameRunning());
    EXPECT_FALSE(screen.StartButton()->GetObject().ActiveSelf());
    ASSERT_TRUE(driver.StepUntil([&] { return !screen.IsGameRunning(); }, 1.0 / 60.0,
                                 std::chrono::microseconds(500), std::chrono::seconds(20)));
    // Further frames after the game has ended, so that a repeated message would be counted as
    // well.
    shot.Steps(5);
    EXPECT_FALSE(screen.IsAllCorrect());
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(MCtrl::state.miniGameObj.Get());
    EXPECT_TRUE(screen.StartButton()->GetObject().ActiveSelf());
    EXPECT_NE(screen.currStatus, TaskResult::Status::Done);
}

// Started from the task screen, the game alone shows: the lesson's picture, which stands
// outside the lesson scene (here the fixture has none), goes with the scene and comes back with
// it when the game ends.
TEST_F(MiniGamePixelTest, TheLessonsPictureGivesWayToTheGameAndComesBack)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ::test::TestServer server(root / "server");
    server.Start();
    // Sends the download to the local server. The host and the choice of the staging server work
    // together, and both have to be set before the screen starts loading.
    ServerHosts::staging = server.Host();
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
    const auto bundle = engine::FileSystem::ReadBytes(::test::SourceDir() /
                                                      "content-build/server/minigames/linux_lost_sheep");
    ASSERT_TRUE(bundle);
    server.SetFile("/minigames/linux_lost_sheep", *bundle);
    engine::Texture red(16, 16);
    red.Fill(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    const auto png = engine::ImageCodec::EncodePng(red);
    // The picture's bytes are copied by range, so zero bytes inside the PNG do not cut the string
    // short.
    WriteData("/pictures/lesson.png", std::string(png.begin(), png.end()));
    BackgroundImage picture{nullptr};
    picture.bgPath = "/pictures/lesson.png";
    picture.fit = "stretch";
    BackgroundImageScript::Instance().InitWithTask(&picture, {0.0f, 0.0f, 0.0f});
    auto& screen = StartIn<TaskMiniGameScript>(shot);
    screen.LoadGame();
    // Waits for the root and the controller together, since the controller is used further down
    // and the download takes an unknown number of frames.
    ASSERT_TRUE(
        driver.StepUntil([&] { return MCtrl::state.miniGameObj.Get() && MCtrl::state.mainController.Get(); },
                         1.0 / 60.0, std::chrono::microseconds(500), std::chrono::seconds(20)));
    shot.Steps(60);
    ASSERT_TRUE(screen.IsGameRunning());
    // The picture's object still has to exist while the game runs: it is switched off and not
    // destroyed, and the same accessor is used again at the end to see it active.
    ASSERT_NE(BackgroundImageScript::isGameObject(), nullptr);
    EXPECT_FALSE(BackgroundImageScript::isGameObject()->ActiveSelf());
    Korvel2d::MainController* controller = MCtrl::state.mainController.Get();
    ASSERT_NE(controller, nullptr);
    // Leaves in the middle of the game, without finishing it. The pointer is not used after this
    // call, because leaving takes the game's objects down.
    controller->ExitFromGame();
    shot.Steps(10);
    EXPECT_FALSE(screen.IsGameRunning());
    EXPECT_TRUE(BackgroundImageScript::isGameObject()->ActiveSelf());
}

// The menu of a game started with one: title screen, about screen (Escape goes back), the
// loading screen, and the game once "go" is pressed.
TEST_F(MiniGamePixelTest, TheMenuLeadsThroughAboutAndLoadingIntoTheGame)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_TRUE(LoadLevel(true));
    shot.Steps(30);
    Korvel2d::MainMenu* menu = MCtrl::state.mainMenu.Get();
    ASSERT_TRUE(menu);
    // A controller made from the template leaves its menu hidden until the game asks for it.
    EXPECT_FALSE(menu->IsShown());
    // The test stands in for the game here and asks for the menu itself. Showing it is expected to
    // pause the game and switch off the follow camera.
    menu->Show(false);
    shot.Steps(10);
    EXPECT_TRUE(MCtrl::state.isGamePause);
    EXPECT_FALSE(MCtrl::state.f_camera->Enabled());
    EXPECT_EQ(menu->screenType, Korvel2d::MainMenu::ScreenType::Main);
    shot.Save("games-minigame-menu");

    // The buttons' handlers are called directly, so the test does not depend on where the buttons
    // lie in the window. The steps afterwards leave time for the change of screen.
    menu->btnAboutScrt->OnClick();
    shot.Steps(60);
    EXPECT_EQ(menu->screenType, Korvel2d::MainMenu::ScreenType::About);
    EXPECT_TRUE(menu->aboutScrTrf.Get());
    shot.Save("games-minigame-about");
    int gates = 0;
    // Subscribed before the logo is clicked. The listener only counts the request, so nothing
    // beyond the gate is opened by the test.
    Korvel2d::PelluviaLogo::gateAsked.Subscribe(driver.world.CreateObject("gate"),
                                                [&](Korvel2d::PelluviaLogo&) { ++gates; });
    menu->pelluviaSpr->GetObject().GetComponent<Korvel2d::PelluviaLogo>()->OnMouseUpAsButton();
    EXPECT_EQ(gates, 1) << "the maker's page is behind the parental gate";
    // The key is held for two steps and then released for two, so that the press is seen and is
    // over before the next button is used.
    driver.world.GetInput().InjectKey(engine::Key::Escape, true);
    shot.Steps(2);
    driver.world.GetInput().InjectKey(engine::Key::Escape, false);
    shot.Steps(2);
    EXPECT_EQ(menu->screenType, Korvel2d::MainMenu::ScreenType::Main);

    // Starting does not lead straight into play. The level was loaded at the top of the test, yet
    // after 120 steps the loading screen is still up, waiting for the "go" button.
    menu->btnStartScrt->OnClick();
    shot.Steps(120);
    EXPECT_EQ(menu->screenType, Korvel2d::MainMenu::ScreenType::Loading);
    shot.Save("games-minigame-loading");
    menu->btnGoScrt->OnClick();
    shot.Steps(10);
    EXPECT_FALSE(menu->IsShown());
    // Pressing "go" undoes what the menu did: the pause ends and the camera is on again, and the
    // game now counts as started.
    EXPECT_TRUE(MCtrl::state.isGameStart);
    EXPECT_FALSE(MCtrl::state.isGamePause);
    EXPECT_TRUE(MCtrl::state.f_camera->Enabled());
}

} // namespace
} // namespace pelluvia::test
