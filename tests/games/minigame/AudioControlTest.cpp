/*
 * Checks how the mini-game's audio controller picks the clip for its one music source as play
 * moves between level music, a given clip and the menu. Each test builds a small world, and the
 * controller, the menu and the sources find each other through the shared MCtrl::state. Init
 * creates the sources, and a later InitObjectAfterSetAssetBundle looks up the level's default
 * clip, so tests that need that default make the second call themselves. The last test drives the
 * same switches through the menu's Show and Hide instead of calling the controller directly.
 */
#include "games/minigame/AudioControl.h"

#include "games/minigame/CharacterSettings.h"
#include "games/minigame/MainMenu.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using pelluvia::Korvel2d::AudioControl;
using pelluvia::Korvel2d::CharacterSettings;
using pelluvia::Korvel2d::MainMenu;
using pelluvia::Korvel2d::MCtrl;

std::unique_ptr<engine::AudioClip> Clip(const std::string& name)
{
    // 48000 * 4 samples on one channel at 48000 a second last 4 s, so a clip does not reach its
    // end within the short runs below.
    const std::vector<float> samples(48000 * 4, 0.05f);
    return engine::AudioClip::FromSamples(name, samples, 1, 48000);
}

// The mini-game root with the controller's audio, a level whose "spr_angel_first_music"
// names the level music, and clips of four seconds.
class AudioControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // MCtrl::state outlives a single test, so it is cleared before the new world's objects are
        // put into it.
        test::ResetAppState();
        engine::World& world = driver.world;
        world.GetOrAddSystem<engine::AudioSystem>();
        engine::Object& root = world.CreateObject("MiniGame");
        MCtrl::state.miniGameObj = root;
        engine::Object& angel = world.CreateObject("spr_angel_first_music", &root);
        // The component gets a plain pointer; the fixture keeps ownership of the clip.
        angel.AddComponent<CharacterSettings>().newMusicClip = levelMusic.get();
        engine::Object& controller = world.CreateObject("MainController", &root);
        audio = &controller.AddComponent<AudioControl>();
        MCtrl::state.audCrl = *audio;
        audio->Init();
    }
    void TearDown() override { test::ResetAppState(); }

    // Dereferences the shared handle, so it may be called only after Init has filled musicControl.
    engine::AudioSource& Music() const { return *MCtrl::state.musicControl.Get(); }

    std::unique_ptr<engine::AudioClip> levelMusic = Clip("level");
    std::unique_ptr<engine::AudioClip> friendMusic = Clip("friend");
    std::unique_ptr<engine::AudioClip> menuMusic = Clip("menu");
    // Declared after the clips and so destroyed before them: the world's sources never outlive the
    // clips they point to.
    test::FrameDriver driver;
    AudioControl* audio = nullptr;
};

TEST_F(AudioControlTest, InitAddsTheEffectAndTheMusicSourcesAndTheLevelNamesItsMusic)
{
    ASSERT_NE(MCtrl::state.soundControl.Get(), nullptr);
    ASSERT_NE(MCtrl::state.musicControl.Get(), nullptr);
    EXPECT_NE(MCtrl::state.soundControl.Get(), MCtrl::state.musicControl.Get());
    EXPECT_EQ(audio->music_M22.Get(), nullptr);
    audio->InitObjectAfterSetAssetBundle();
    EXPECT_EQ(audio->music_M22.Get(), levelMusic.get());
}

TEST_F(AudioControlTest, ALevelWithoutItsMusicObjectKeepsNoDefaultAndPlaysNothing)
{
    // The object has to be gone before the lookup on the next line, or its clip would still become
    // the default.
    driver.world.DestroyImmediate(*driver.world.Find("spr_angel_first_music"));
    audio->InitObjectAfterSetAssetBundle();
    EXPECT_EQ(audio->music_M22.Get(), nullptr);
    audio->PlayGameMusic(nullptr, false);
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(AudioControlTest, GameMusicAlwaysLoopsAndNoClipMeansTheLevelsDefault)
{
    audio->InitObjectAfterSetAssetBundle();
    audio->PlayGameMusic(friendMusic.get(), false);
    EXPECT_EQ(Music().Clip(), friendMusic.get());
    EXPECT_TRUE(Music().Loop()) << "looping whatever isLoop says";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(audio->lastAudioClip.Get(), friendMusic.get());

    audio->PlayGameMusic(nullptr, true);
    EXPECT_EQ(Music().Clip(), levelMusic.get());
    // The null argument is remembered, not the level clip that replaced it, so PlayLastMusic goes
    // through the fallback again.
    EXPECT_EQ(audio->lastAudioClip.Get(), nullptr) << "the clip as given";
    audio->PlayLastMusic();
    EXPECT_EQ(Music().Clip(), levelMusic.get()) << "the next resume plays the default again";
}

TEST_F(AudioControlTest, TheMenuSwitchesToItsMusicAndHidingItResumesTheLastMusicFromItsStart)
{
    audio->InitObjectAfterSetAssetBundle();
    engine::Object& menuObject = driver.world.CreateObject("MainMenu", MCtrl::state.miniGameObj.Get());
    MainMenu& menu = menuObject.AddComponent<MainMenu>();
    MCtrl::state.mainMenu = menu;

    audio->PlayGameMusic(friendMusic.get(), false);
    driver.Steps(60);
    ASSERT_GT(Music().Time(), 0.5);
    // music_Menu is still unset here, so the friend clip stays on the source.
    audio->PlayMenuMusic();
    EXPECT_EQ(Music().Clip(), friendMusic.get()) << "a menu without music changes nothing";
    menu.music_Menu = menuMusic.get();
    audio->PlayMenuMusic();
    EXPECT_EQ(Music().Clip(), menuMusic.get());
    EXPECT_TRUE(Music().Loop());
    EXPECT_TRUE(Music().IsPlaying());
    // Moves the menu clip's clock on as well: 60 steps passed 0.5 s, so 30 pass about 0.25 s, and
    // a position carried over from either clip would fail the 0.05 s check.
    driver.Steps(30);

    audio->PlayLastMusic();
    EXPECT_EQ(Music().Clip(), friendMusic.get());
    EXPECT_LT(Music().Time(), 0.05) << "from its beginning";
    EXPECT_TRUE(Music().IsPlaying());
}

// The menu as the game shows and hides it: its music and the pause while it is shown, the
// game's music, the game camera and play again once it is hidden.
TEST_F(AudioControlTest, ShowingTheMenuPausesWithItsMusicAndHidingItResumesTheGame)
{
    audio->InitObjectAfterSetAssetBundle();
    engine::Object& menuObject = driver.world.CreateObject("MainMenu", MCtrl::state.miniGameObj.Get());
    MainMenu& menu = menuObject.AddComponent<MainMenu>();
    menu.music_Menu = menuMusic.get();
    MCtrl::state.mainMenu = menu;
    engine::Camera& camera = driver.world.CreateObject("GameCamera").AddComponent<engine::Camera>();
    MCtrl::state.f_camera = camera;
    // Makes the friend clip the last music, so the clip found after Hide can be told from the
    // level's default.
    audio->PlayGameMusic(friendMusic.get(), false);

    menu.Show(false);
    EXPECT_TRUE(menu.IsShown());
    EXPECT_TRUE(MCtrl::state.isGamePause);
    EXPECT_FALSE(camera.Enabled());
    EXPECT_EQ(Music().Clip(), menuMusic.get());
    driver.Steps(30);

    menu.Hide();
    EXPECT_FALSE(menu.IsShown());
    EXPECT_FALSE(menuObject.ActiveSelf());
    EXPECT_FALSE(MCtrl::state.isGamePause);
    EXPECT_TRUE(camera.Enabled());
    EXPECT_EQ(Music().Clip(), friendMusic.get());
    EXPECT_TRUE(Music().IsPlaying());
}

} // namespace
