#pragma once

#include "games/minigame/MCtrl.h"

#include <functional>
#include <string>

namespace pelluvia::Korvel2d
{

class LoadGameController;

// The exit subscriber and whether the level was finished; both kept for the process.
struct MainControllerShared
{
    std::function<void(bool)> OnExit;
    bool isFinished = false;
};

// Loads a level, sets up the mini-game (menu, audio, tile map, camera) and ends it. The exit
// subscriber hears whether the level was finished.
class MainController final : public MCtrl
{
public:
    using Callback = std::function<void(bool)>;

    bool isHierarchy = false;
    bool LoadFromAssetBundle = false;
    bool useMainMenu = false;
    bool isDebugMode = false;
    std::string miniGameName;
    bool isBgr = false;
    bool DisableAudioListener = false;
    engine::Handle<LoadGameController> loadGameController;

    using Shared = MainControllerShared;
    static inline Shared shared;
    static void ResetForTests() { shared = Shared(); }

    // A new root "MiniGameObj" (MCtrl miniGameObj) with the "Prefabs/MainController" template
    // under it, whose controller is initialised with these arguments. `bundleSha256` is the
    // hash the task gives for the bundle ("" checks none). Nothing happens (false to the
    // callback) without the template.
    static void LoadMiniGame(bool LoadFromAssetBundle, bool useMainMenu, const std::string& miniGameName,
                             const std::string& url, bool isDebugMode, Callback callback,
                             const std::string& bundleSha256 = {});
    void Init(bool LoadFromAssetBundle, bool useMainMenu, const std::string& miniGameName, bool isDebugMode,
              const std::string& url, Callback callback, const std::string& bundleSha256 = {});
    // Once the level object exists and its texts are read: full screen, audio, the menu or
    // straight to playing, then the tile map after 0.3 s.
    void InitControl();
    static void SubscribeOnExit(Callback callback) { shared.OnExit = std::move(callback); }
    // Destroys the root, then tells the subscriber whether the level was finished.
    void ExitFromGame();
    void FinishGame();
    // The game camera's orthographic size and framing for a screen aspect (width / height).
    static void GetOrfoSize(float camAspect, bool isPortrait, float& orfoSize, float& cameraShiftYcoef,
                            float& followWidthCoef);

    void Awake() override;

private:
    engine::Routine InitTileMap(std::string name);
};

} // namespace pelluvia::Korvel2d
