#pragma once

#include "games/minigame/MCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <random>
#include <vector>

namespace engine
{
class BoxCollider;
class DepthMask;
class SpriteRenderer;
} // namespace engine

namespace pelluvia
{
class IPelText;
}

namespace pelluvia::Korvel2d
{

class BtnHelper;

// The mini-game's menu, used when the game runs with a menu (MCtrl useMainMenu): a title
// screen with start, about and exit, an about screen with the game's text and the maker's
// logo, and a loading screen whose introductory text scrolls up before the game starts. While
// shown it pauses the game, turns the game camera off, plays the menu music and animates a
// demo (falling toys, then the level's characters walking across). Show(true) brings it back
// as a pause screen with "continue" instead of "start". The app's mini-game task starts its
// games without a menu. Sizes are world units of the menu camera; random choices come from
// the menu's own seeded generator, so a run repeats.
class MainMenu final : public MCtrl
{
public:
    enum class ScreenType
    {
        Main = 0,
        About = 1,
        Loading = 2,
    };

    // Seconds the loading text takes to scroll up; depth of the loading screen's view masks
    // in paddings.
    static constexpr float loadingScrollSeconds = 20.0f;
    // Text keys of the game's text table.
    static constexpr std::string_view titleKey = "Название игры";

    engine::Handle<engine::AudioClip> music_Menu;
    engine::Handle<BtnHelper> btnStartScrt;
    engine::Handle<BtnHelper> btnAboutScrt;
    engine::Handle<BtnHelper> btnExitScrt;
    engine::Handle<BtnHelper> btnBackScrt;
    engine::Handle<BtnHelper> btnGoScrt;
    std::vector<engine::Handle<BtnHelper>> menuButtons;
    engine::Handle<engine::SpriteRenderer> bgrdSpr;
    engine::Handle<engine::SpriteRenderer> pelluviaSpr;
    engine::Handle<engine::BoxCollider> bc;
    engine::Handle<engine::Component> menuTitleTextM;
    engine::Handle<engine::Component> aboutTextM;
    engine::Handle<engine::Component> loadingTextM;
    engine::Handle<engine::Component> pelluviaTextM;
    bool isContinueMode = false;
    std::vector<engine::Handle<engine::DepthMask>> masks;
    ScreenType screenType = ScreenType::Main;
    engine::Handle<engine::Object> loadingScrTrf;
    engine::Handle<engine::Object> aboutScrTrf;
    engine::RoutineHandle DemoCo;
    engine::RoutineHandle SnowCo;
    engine::RoutineHandle DemoFriendsCo;
    engine::Handle<engine::Object> demoToyTrf;
    engine::Handle<engine::Object> demoTrf;

    // Builds the menu; called by MainMenuCamera::Init.
    void Init();
    void Show(bool isContinue);
    void Hide();
    void ResizeScene(bool isPortrait, bool isReinitCam);
    // Ends the loading screen and starts the game.
    void GoToGame();
    bool IsShown() const { return isShown; }

    // The exit button: the application quits (an Android build would send its activity to the
    // background instead).
    static void QuitFromApp();

    void Update() override;
    void OnMouseOver() override;
    void OnMouseUp() override;

private:
    void ShowMenuScreen(bool isVisible);
    void OnStart();
    void OnAbout();
    void OnBackFromAbout();
    void ShowLoadingScreen();
    void SetTitleTextPos();
    void SetAboutScreen();
    void LayoutLoadingScreen();
    void ResetButtonColors();
    void DemoInit();
    void StopDemo();
    float Random(float lo, float hi);
    int RandomInt(int lo, int hiInclusive);
    engine::Routine DemoIe();
    engine::Routine SnowIe();
    engine::Routine DemoFriendsIe();

    bool isShown = false;
    std::mt19937 random{42};
};

} // namespace pelluvia::Korvel2d
