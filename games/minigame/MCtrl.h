#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color32.h"

#include <string>
#include <string_view>

namespace engine
{
class AudioClip;
class AudioSource;
} // namespace engine

namespace pelluvia::Korvel2d
{

class AudioClips;
class AudioControl;
class BubbleText;
class CharacterSettings;
class FollowCamera;
class MainController;
class MainMenu;
class MobileJoystick;

// Everything the mini-game's parts share, in one struct: cameras, screen geometry, audio, the
// player's settings, pause and start flags, the game's name and root object. Handles read as
// absent once their object of a finished run is gone; nothing clears the state between runs
// (each run overwrites what it sets).
struct MCtrlState
{
    float padding = 0.0f; // 1 % of ScreenHeight, world units
    engine::Handle<BubbleText> bubbleText;
    engine::Handle<engine::Camera> f_camera;
    engine::Handle<engine::Camera> mm_camera;
    engine::Handle<FollowCamera> followCamera;
    engine::Handle<engine::Object> inventoryTrf;
    engine::Handle<engine::Object> FriendsTrf;
    // World units per sprite pixel: 2 x 32 / 1024.
    float unitsPerTarget = 0.0625f;
    float ScreenHeight = 0.0f;
    float ScreenHeightUnSafe = 0.0f;
    float ScreenWidth = 0.0f;
    engine::Handle<engine::AudioSource> soundControl;
    engine::Handle<engine::AudioSource> musicControl;
    engine::Handle<AudioControl> audCrl;
    engine::Handle<AudioClips> audioClips;
    engine::Handle<CharacterSettings> playerChSet;
    engine::Vec3 playerStartPos{0.0f};
    float playerHeight = 0.0f;
    engine::Handle<engine::Object> EnteredKey;
    engine::Handle<MobileJoystick> mobileJoystick;
    engine::Handle<MainMenu> mainMenu;
    engine::Handle<MainController> mainController;
    float skyStarLocPosXdef = 0.0f;
    bool isGamePause = false;
    bool isGameStart = false;
    bool isDebugMode = false;
    bool useMainMenu = false;
    std::string miniGameName;
    engine::Handle<engine::Object> miniGameObj;
    engine::Color defColor{1.0f};
    engine::Color overColor{1.0f};
    engine::Color selColor{1.0f};
    engine::Color blueColor{1.0f};
};

// The common base of the mini-game's components and the holder of its shared state (one
// struct, reset by assigning a fresh one). Helpers for sounds, music, colours and coloured
// log lines.
class MCtrl : public engine::Component
{
public:
    static inline MCtrlState state;
    static void ResetForTests() { state = MCtrlState(); }

    // The physics world's vertical gravity (world units / s^2, negative).
    static constexpr float gravityY = -9.81f;
    // Frame times are capped here (seconds).
    static constexpr float maxFrameTime = 0.05f;
    // The physics layers of the mini-game's levels. Level data may use others for its surfaces
    // (the controllers carry their own numbers); these are the fixed ones.
    static constexpr int ignoreLayer = 2;

    static bool IsGamePause() { return state.isGamePause; }

    // Plays clipCustom once on the sound source when set, else clip when set, else nothing.
    static void PlayOneShot(engine::AudioClip* clip, engine::AudioClip* clipCustom = nullptr);
    // Loops clip on the music source at volume (clamped to 0..1) and records it as the music
    // to resume; nothing without a clip.
    static void PlayMusic(engine::AudioClip* clip, float volume);

    // "#rrggbb[aa]": "#" removed anywhere; fewer than 6 characters logs a warning and gives
    // transparent black; a pair that is not hexadecimal gives 0.
    static engine::Color32 HexToColor32(std::string_view hex);
    static engine::Color HexToColor(std::string_view hex);
    // "#RRGGBBAA".
    static std::string ColorToHex(engine::Color32 color);

    // A message wrapped in a colour tag for the log.
    static std::string yGreen(std::string_view message);
    static std::string yYellow(std::string_view message);
    static std::string yCyan(std::string_view message);
    static std::string yWhite(std::string_view message);
    static std::string yRed(std::string_view message);
    static std::string yMagenta(std::string_view message);

protected:
    MCtrl() = default;
    // The capped frame time of this frame.
    float FrameTime() const;
};

} // namespace pelluvia::Korvel2d
