/*
 * Brings a mini-game up in stages and takes it down again. LoadMiniGame builds a root object with
 * the controller template under it, Init copies the settings into the shared MCtrl state, and a
 * LoadGameController on the same object fetches the level. InitControl comes after that, because
 * it reads the loader's level object; it adds audio, chooses between menu and play, and starts a
 * routine that hands the tile map to the follow camera. ExitFromGame destroys the root and reports
 * through the static shared block, which outlives a single controller.
 */
#include "games/minigame/MainController.h"

#include "app/Dbg.h"
#include "games/minigame/AudioControl.h"
#include "games/minigame/FollowCamera.h"
#include "games/minigame/LevelBuilder.h"
#include "games/minigame/LoadGameController.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/MainMenuCamera.h"
#include "games/minigame/MiniGamePrefabs.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/resources/Templates.h"

#include <cmath>

namespace pelluvia::Korvel2d
{

void MainController::Awake()
{
    GetWorld().GetTime().targetFrameRate = 60;
    // This path has an empty URL and no callback, so with LoadFromAssetBundle set, Init takes the
    // local bundle branch.
    if (isHierarchy) Init(LoadFromAssetBundle, useMainMenu, miniGameName, isDebugMode, {}, {});
}

void MainController::LoadMiniGame(bool fromBundle, bool withMenu, const std::string& name,
                                  const std::string& url, bool debugMode, Callback callback,
                                  const std::string& bundleSha256)
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        if (callback) callback(false);
        return;
    }
    engine::Object& root = world->CreateObject("MiniGameObj");
    // Recorded before Init runs, since Init looks for the menu under this root first.
    state.miniGameObj = &root;
    engine::Object* prefab =
        world->GetOrAddSystem<engine::Templates>().Instantiate("Prefabs/MainController", &root);
    MainController* controller = prefab ? prefab->GetComponentInChildren<MainController>(true) : nullptr;
    if (!controller)
    {
        if (callback) callback(false);
        return;
    }
    controller->Init(fromBundle, withMenu, name, debugMode, url, std::move(callback), bundleSha256);
}

void MainController::Init(bool fromBundle, bool withMenu, const std::string& name, bool debugMode,
                          const std::string& url, Callback callback, const std::string& bundleSha256)
{
    state.mainController = this;
    state.useMainMenu = withMenu;
    state.isDebugMode = debugMode;
    state.miniGameName = name;
    state.blueColor = HexToColor("000080");
    state.defColor = HexToColor("#8482ff");
    state.overColor = HexToColor("#ff8000");
    state.selColor = {0.0f, 1.0f, 1.0f, 1.0f};
    if (withMenu)
    {
        // A menu under this game's own root wins over one elsewhere in the world; the template is
        // the last resort.
        engine::Object* root = state.miniGameObj.Get();
        engine::Object* menuObj = root ? root->FindDeep("MainMenu") : nullptr;
        if (!menuObj) menuObj = GetWorld().Find("MainMenu");
        if (!menuObj)
            menuObj = GetWorld().GetOrAddSystem<engine::Templates>().Instantiate("Prefabs/MainMenu", nullptr);
        if (menuObj)
        {
            state.mainMenu = menuObj->GetComponent<MainMenu>();
            menuObj->AddComponent<MainMenuCamera>().Init();
        }
    }
    const bool inScene = GetWorld().Find(name) != nullptr;
    auto& loader = GetObject().AddComponent<LoadGameController>();
    loadGameController = &loader;
    // The loader takes over the callback here and Init returns at once. Any other URL, the empty
    // one included, falls through to the loads below, which finish before Init reports their
    // result itself.
    if (fromBundle && url.find("http") != std::string::npos)
    {
        loader.LoadFromUrl(url, name, withMenu, std::move(callback), bundleSha256);
        return;
    }
    bool loaded = false;
    if (fromBundle)
        loaded = loader.LoadFromAssetBundleLocaly(name, withMenu, url);
    else if (inScene)
        loaded = loader.LoadGameFromHierarchy(name, withMenu);
    else
        loaded = loader.LoadGameFromPrefab(name, withMenu);
    if (callback) callback(loaded);
}

void MainController::InitControl()
{
    GetWorld().GetScreen().fullScreen = true;
    auto& audio = GetObject().AddComponent<AudioControl>();
    // Set before the menu is touched: MainMenu::Show and Hide pick the music through this handle.
    state.audCrl = &audio;
    audio.Init();
    if (const LoadGameController* loader = loadGameController.Get())
        if (engine::Object* level = loader->gameLevelObj.Get())
            if (const auto* assets = level->GetComponent<LevelAssets>())
                if (engine::Object* root = state.miniGameObj.Get()) MiniGamePrefabs::DressHud(*root, *assets);
    MainMenu* menu = state.mainMenu.Get();
    if (!menu)
    {
        // Without a menu these lines do by hand what MainMenu::Hide does when play begins.
        audio.PlayLastMusic();
        state.isGamePause = false;
        if (engine::Camera* camera = state.f_camera.Get()) camera->SetEnabled(true);
    }
    else if (useMainMenu)
    {
        if (state.isGameStart)
            menu->Hide();
        else
            menu->Show(false);
    }
    else
        menu->Hide();
    engine::Object* root = state.miniGameObj.Get();
    engine::Object* friends = root ? root->FindDeep("Friends") : GetWorld().Find("Friends");
    state.FriendsTrf = friends;
    StartRoutine(InitTileMap(miniGameName.empty() ? state.miniGameName : miniGameName));
}

// The name is taken by value so that the routine has its own copy across the wait. Handles are
// looked up after the wait for the same reason: a pointer fetched earlier could be stale by then.
engine::Routine MainController::InitTileMap(std::string name)
{
    co_await engine::WaitSeconds(0.3f);
    const LoadGameController* loader = loadGameController.Get();
    engine::Object* level = loader ? loader->gameLevelObj.Get() : nullptr;
    engine::Object* tileMap = level ? level->FindDeep("TileMap_" + name) : nullptr;
    FollowCamera* follow = state.followCamera.Get();
    if (tileMap && follow)
        if (const auto* layer = tileMap->GetComponentInChildren<engine::TileMapRenderer>())
        {
            // Rounded, not truncated: a division that comes out as 63.9999 must give 64, not 63.
            const float cell = layer->tileSize.x / state.unitsPerTarget;
            follow->SetTileMapRect(*layer, static_cast<int>(std::lround(cell)));
        }
    if (!tileMap) Dbg::LogWarning("Korvel2d no tile map TileMap_" + name);
    if (AudioControl* audio = state.audCrl.Get()) audio->InitObjectAfterSetAssetBundle();
    if (follow) follow->InitObjectAfterSetAssetBundle();
    if (MainMenu* menu = state.mainMenu.Get(); menu && menu->IsShown())
        if (engine::Camera* camera = state.f_camera.Get()) camera->SetEnabled(false);
}

void MainController::ExitFromGame()
{
    // The root owns this controller: take what the call needs first.
    const Callback onExit = shared.OnExit;
    const bool finished = shared.isFinished;
    if (engine::Object* root = state.miniGameObj.Get()) GetWorld().Destroy(*root);
    if (onExit) onExit(finished);
}

void MainController::FinishGame()
{
    // Must precede ExitFromGame, which copies the flag before it destroys the root.
    shared.isFinished = true;
    ExitFromGame();
}

void MainController::GetOrfoSize(float camAspect, bool isPortrait, float& orfoSize, float& cameraShiftYcoef,
                                 float& followWidthCoef)
{
    orfoSize = 18.0f;
    cameraShiftYcoef = 0.12f;
    // NaN fails each comparison below and would land in an else branch, so it keeps the defaults
    // of 18 and 0.12, and followWidthCoef stays as the caller set it.
    if (std::isnan(camAspect)) return;
    followWidthCoef = 0.3f;
    // Examples: portrait 9:16 is 0.5625, just over the limit, and gives 19; landscape 4:3 (1.33)
    // gives 18.8, 3:2 gives 16 and 16:9 (1.78) gives 13, a view 26 units high.
    if (isPortrait)
    {
        orfoSize = camAspect <= 0.55f ? 21.0f : 19.0f;
        cameraShiftYcoef = camAspect <= 0.55f ? 0.12f : 0.15f;
    }
    else if (camAspect < 1.4f)
    {
        orfoSize = 18.8f;
        cameraShiftYcoef = 0.125f;
    }
    else if (camAspect < 1.7f)
    {
        orfoSize = 16.0f;
        cameraShiftYcoef = 0.13f;
    }
    else
    {
        orfoSize = 13.0f;
        cameraShiftYcoef = 0.1f;
    }
}

} // namespace pelluvia::Korvel2d
