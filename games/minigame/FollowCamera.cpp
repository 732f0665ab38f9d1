/*
 * Places the camera and its HUD from the player's position and the window's aspect. Awake finds
 * the HUD parts, InitObjectAfterSetAssetBundle finds the player, and SetTileMapRect supplies the
 * level extent, without which the camera is not moved. Each FixedUpdate then checks the
 * orientation, follows the player, scrolls the background and steps the sky star. InitScr writes
 * the screen size and padding into the shared state; following, layout and star all measure with
 * them, so a resize has to come first.
 */
#include "games/minigame/FollowCamera.h"

#include "games/minigame/AudioControl.h"
#include "games/minigame/BubbleText.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/ClickHelper.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/MobileJoystick.h"
#include "games/minigame/ScoreHandler.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace pelluvia::Korvel2d
{

void FollowCamera::Awake()
{
    state.f_camera = GetObject().GetComponent<engine::Camera>();
    state.followCamera = this;
    if (engine::Object* debugBack = GetWorld().Find("DebugBackGrd"))
    {
        // The backdrop survives if there is a main controller with isBgr set; with no controller
        // it is destroyed as well.
        const MainController* controller = state.mainController.Get();
        if (!controller || !controller->isBgr) GetWorld().Destroy(*debugBack);
    }
    engine::Object* menu = GetObject().FindChild("GameMenu");
    // Without a GameMenu the rest is skipped, the joystick lookup included. The HUD handles then
    // stay empty, which is why later methods test them before use.
    if (!menu) return;
    bgdTrf = menu->FindChild("BackGrd");
    skyStarTrf = menu->FindChild("SkyStar");
    debugText = UTextCreate::CreateUiTextGO(menu, "DebugText", true);
    if (debugText)
    {
        debugText->Transf().SetLocalPosition({0.0f, 0.0f, -1.0f});
        debugText->SetText(std::string_view());
        debugText->SetVisible(false);
    }
    if (engine::Object* inventory = menu->FindChild("Inventory"))
    {
        state.inventoryTrf = inventory;
        inventorySpr = inventory->GetComponent<engine::SpriteRenderer>();
    }
    // The three panels share this action: the main menu if there is one and useMainMenu is set,
    // otherwise the exit question.
    const auto openMenuOrExit = [this]
    {
        MainMenu* mainMenu = state.mainMenu.Get();
        if (mainMenu && state.useMainMenu)
            mainMenu->Show(true);
        else
            ShowExitMenu();
    };
    if (engine::Object* panel = menu->FindChild("ScorePanel"))
    {
        scorePanelTrf = panel;
        ScoreHandler::Init(0);
        panel->AddComponent<ClickHelper>().SubscribeOnClick(openMenuOrExit);
    }
    if (engine::Object* panel = menu->FindChild("HeartPanel"))
    {
        heartPanelTrf = panel;
        HealthHandler::Init(100);
        panel->AddComponent<ClickHelper>().SubscribeOnClick(openMenuOrExit);
    }
    if (engine::Object* panel = menu->FindChild("MenuPanel"))
    {
        menuPanelTrf = panel;
        panel->AddComponent<ClickHelper>().SubscribeOnClick(openMenuOrExit);
    }
    state.mobileJoystick = GetObject().GetComponentInChildren<MobileJoystick>(true);
}

void FollowCamera::Start()
{
    ShowInventory(false);
    // This is the x the star returns to after a flight; InitScr stores it again after placing the
    // star.
    if (engine::Object* star = skyStarTrf.Get()) state.skyStarLocPosXdef = star->LocalPosition().x;
}

void FollowCamera::InitObjectAfterSetAssetBundle()
{
    engine::Object* root = state.miniGameObj.Get();
    // With a mini-game root the search stays below it; otherwise it covers the whole world.
    const auto find = [&](std::string_view name) -> engine::Object*
    { return root ? root->FindDeep(name) : GetWorld().Find(name); };
    engine::Object* player = find("AnimatedPlayer");
    target = player;
    svetaChetaTrf = find("spr_svet_cheta");
    if (!player) return;
    state.playerChSet = player->GetComponent<CharacterSettings>();
    state.playerStartPos = player->LocalPosition();
    camPosX = player->Position().x;
    // These starting values stay in force if UpdateCamPos finds the player too close to a level
    // edge to follow. At a screen height of 36 and a coefficient of 0.12 the camera sits 4.32
    // above the player.
    camPosY = player->Position().y + state.ScreenHeight * cameraShiftYcoef;
    UpdateCamPos(true);
    state.playerStartPos = player->LocalPosition();
    if (engine::Object* start = find("PosForStart"))
    {
        // The marker gives x and y while the player keeps its own z, and the stored start position
        // is replaced to match.
        const engine::Vec3 at = start->LocalPosition();
        player->SetLocalPosition({at.x, at.y, player->LocalPosition().z});
        state.playerStartPos = player->LocalPosition();
    }
    const MainMenu* menu = state.mainMenu.Get();
    if (!menu || !menu->IsShown())
        if (AudioControl* audio = state.audCrl.Get()) audio->PlayLastMusic();
}

void FollowCamera::SetTileMapRect(const engine::TileMapRenderer& tileMapScript, int partitionPixels)
{
    const float u = state.unitsPerTarget;
    const engine::Vec3 p = tileMapScript.GetObject().Position();
    const float cell = u * static_cast<float>(partitionPixels);
    const float b = cell / 2.0f;
    // With a cell of 1 unit, a 40 by 20 map at the origin gives x 0, y -0.5, width 39.5 and height
    // 19.5: half a cell comes off both sizes.
    rectTileMap = {p.x, p.y - b, cell * static_cast<float>(tileMapScript.Width()) - b,
                   cell * static_cast<float>(tileMapScript.Height()) - b};
    if (engine::Object* back = bgdTrf.Get())
        if (auto* box = back->GetComponent<engine::BoxCollider>())
            bgdWidth = box->size.x * back->LocalScale().x;
    // Background units scrolled per unit of camera travel. The test avoids dividing by a zero
    // width, and 0 leaves the background still.
    bgdCoeff = rectTileMap.width > 0.0f ? bgdWidth / rectTileMap.width : 0.0f;
}

void FollowCamera::FixedUpdate()
{
    UpdateCamPos(false);
    SkyStarStep();
}

void FollowCamera::UpdateCamPos(bool isForce)
{
    // Runs before the early return, so the HUD is laid out even when there is no player or level
    // extent yet.
    ResizeOnOrient(isForce);
    engine::Object* player = target.Get();
    if (!player || rectTileMap.width == 0.0f) return;
    const float tx = player->Position().x;
    const float SW = state.ScreenWidth;
    const float N = noFollowWidth;
    const float cx = GetObject().Position().x;
    const engine::Rect& R = rectTileMap;
    // Follows across only where the view fits the level. With a screen 20 wide, a dead zone of 4
    // and a level from 0 to 100, that is player x from 8 to 92; beyond it camPosX keeps its last
    // value.
    if (tx + N / 2.0f - SW / 2.0f >= R.x && tx - N / 2.0f + SW / 2.0f <= R.x + R.width)
    {
        // The camera trails the player by half the dead zone: at x 10 with a zone of 4, a player
        // at 12 moves nothing and one at 13 pulls it to 11.
        if (tx > cx + N / 2.0f)
            camPosX = tx - N / 2.0f;
        else if (tx < cx - N / 2.0f)
            camPosX = tx + N / 2.0f;
        else if (camPosX - SW / 2.0f < 0.0f)
            camPosX = SW / 2.0f;
    }
    const float ty = player->Position().y;
    const float SH = state.ScreenHeight;
    // There is no dead zone here: y follows directly while half a screen above and below the
    // player lies inside the level, and otherwise holds.
    if (ty - SH / 2.0f >= R.y && ty + SH / 2.0f <= R.y + R.height) camPosY = ty + SH * cameraShiftYcoef;
    GetObject().SetPosition({camPosX, camPosY, -50.0f});
    // Needs the position just set, because the scroll is computed from the camera's x.
    BackgrdFollowUpdate();
}

void FollowCamera::BackgrdFollowUpdate()
{
    engine::Object* back = bgdTrf.Get();
    if (!back) return;
    const engine::Vec3 p = back->LocalPosition();
    // At camera x 0 the background's centre is half its width to the right; at an x equal to the
    // level width it is half its width to the left.
    back->SetLocalPosition({bgdWidth / 2.0f - GetObject().Position().x * bgdCoeff, p.y, p.z});
}

void FollowCamera::ResizeOnOrient(bool isForce)
{
    const engine::Camera* camera = state.f_camera.Get();
    // The desktop reports no device orientation: the window's aspect decides.
    const int orientation = camera && camera->Aspect() < 1.0f ? 1 : 3; // portrait, landscape left
    // orientationLast starts at -1, so the first call gets through even when it is not forced.
    if (!isForce && orientation == orientationLast) return;
    orientationLast = orientation;
    // Stops a pending layout for the previous orientation, which could otherwise finish after the
    // new one and overwrite it.
    if (InitCo.IsRunning()) StopRoutine(InitCo);
    if (isForce)
        InitScr(orientation == 1);
    else
        InitCo = StartRoutine(InitIE(orientation == 1, isForce));
}

engine::Routine FollowCamera::InitIE(bool isPortrait, bool)
{
    // Waits for the aspect to agree with the requested orientation, then one frame more. An aspect
    // of exactly 1 satisfies neither case, so the layout then comes after the full 500 frames.
    for (int frame = 0; frame < 500; ++frame)
    {
        const engine::Camera* camera = state.f_camera.Get();
        const float aspect = camera ? camera->Aspect() : 1.0f;
        if (isPortrait ? aspect < 1.0f : aspect > 1.0f)
        {
            co_await engine::NextFrame();
            break;
        }
        co_await engine::NextFrame();
    }
    InitScr(isPortrait);
    InitCo = {};
}

void FollowCamera::InitScr(bool isPortrait)
{
    engine::Camera* camera = state.f_camera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    float orfoSize = 18.0f;
    float followCoef = 1.0f;
    MainController::GetOrfoSize(aspect, isPortrait, orfoSize, cameraShiftYcoef, followCoef);
    camera->orthographicSize = orfoSize;
    if (MobileJoystick* joystick = state.mobileJoystick.Get()) joystick->InitOnOrient(isPortrait);
    // The orthographic size is half the view's height: 18 gives a height of 36 and, at an aspect
    // of 1.5, a width of 54 and a padding of 0.36.
    state.ScreenHeight = state.ScreenHeightUnSafe = 2.0f * orfoSize;
    state.ScreenWidth = state.ScreenHeight * aspect;
    state.padding = state.ScreenHeight * 0.01f;
    noFollowWidth = state.ScreenWidth * followCoef;
    const float SW = state.ScreenWidth;
    const float SH = state.ScreenHeight;
    const float p = state.padding;
    const bool A = aspect > 1.0f;
    const auto place = [](engine::Object* o, float x, float y)
    {
        if (o) o->SetLocalPosition({x, y, o->LocalPosition().z});
    };
    // Positions count from the centre of the view. At a width of 54 in landscape the heart panel
    // goes to x 18, the score panel to 9 and the menu panel to -9.
    const float c = A ? SW / 6.0f : p / 2.0f;
    place(heartPanelTrf.Get(), SW / 2.0f - c, SH / 2.0f - p / 2.0f);
    place(scorePanelTrf.Get(), SW / 2.0f - (A ? SW / 3.0f : SW / 4.0f), SH / 2.0f - p / 2.0f);
    if (engine::Object* menu = menuPanelTrf.Get())
    {
        const float z =
            scorePanelTrf.Get() ? scorePanelTrf.Get()->LocalPosition().z : menu->LocalPosition().z;
        menu->SetLocalPosition({SW / 2.0f - (A ? SW / 1.5f : SW / 2.0f), SH / 2.0f - p / 2.0f, z});
    }
    if (engine::Object* inventory = state.inventoryTrf.Get())
    {
        const auto* box = inventory->GetComponent<engine::BoxCollider>();
        const float w = box ? box->size.x : 0.0f;
        const float h = box ? box->size.y : 0.0f;
        // Half the slot's width and height are added in so that its edges, not its centre, keep
        // the margin from the screen's left and top.
        place(inventory, c + w / 2.0f - SW / 2.0f, SH / 2.0f - h / 2.0f - p / 2.0f);
    }
    if (engine::Object* star = skyStarTrf.Get())
    {
        const auto* sprite = star->GetComponent<engine::SpriteRenderer>();
        const engine::Rect r = sprite ? sprite->LocalRect() : engine::Rect{};
        place(star, SW / 2.0f - r.width / 2.0f - (A ? SW / 20.0f : p),
              SH / 2.0f - r.height / 2.0f - (A ? 0.0f : 1.25f * p));
        state.skyStarLocPosXdef = star->LocalPosition().x;
    }
    // Comes last, when the shared screen sizes and the HUD positions are already the new ones.
    if (MainMenu* menu = state.mainMenu.Get()) menu->ResizeScene(isPortrait, true);
}

void FollowCamera::SkyStarStep()
{
    engine::Object* star = skyStarTrf.Get();
    if (!star) return;
    const engine::Vec3 cam = GetObject().Position();
    const float SW = state.ScreenWidth;
    const float SH = state.ScreenHeight;
    const engine::Object* destination = svetaChetaTrf.Get();
    // With no destination object the world origin stands in for it.
    const engine::Vec3 D = destination ? destination->Position() : engine::Vec3(0.0f);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Tests the right and top edges of the view alone, so a destination that has passed out to the
    // left or below still counts as reached.
    if (D.x < cam.x + SW / 2.0f && D.y < cam.y + SH / 2.0f)
    {
        if (isCompleteSkyStarMove)
        {
            // The star hangs under the camera and would drift along with it, so after the flight
            // its world x is pinned to the destination in each step.
            const engine::Vec3 p = star->Position();
            star->SetPosition({D.x, p.y, p.z});
        }
        else if (!isInSvSheta && std::abs(star->Position().x - D.x) > 5.0f * state.padding)
        {
            // Marks the flight as started, so later physics steps do not launch a second tween
            // over it.
            isInSvSheta = true;
            const engine::Handle<FollowCamera> self(this);
            tweens.MoveX(*star, D.x, 3.0f)
                .OnComplete(
                    [self]
                    {
                        if (FollowCamera* camera = self.Get()) camera->isCompleteSkyStarMove = true;
                    });
        }
        return;
    }
    // Clearing both flags lets the star fly again the next time the destination comes into range.
    isInSvSheta = false;
    isCompleteSkyStarMove = false;
    if (std::abs(star->LocalPosition().x - state.skyStarLocPosXdef) > state.padding)
        tweens.LocalMoveX(*star, state.skyStarLocPosXdef, 3.0f);
}

void FollowCamera::ShowInventory(bool value)
{
    if (engine::SpriteRenderer* inventory = inventorySpr.Get()) inventory->SetEnabled(value);
}

void FollowCamera::ShowExitMenu()
{
    BubbleText* bubble = state.bubbleText.Get();
    if (!bubble) return;
    // The answer arrives later, when the bubble may be gone, hence the handle.
    const engine::Handle<BubbleText> bubbleHandle(bubble);
    bubble->ShowBubble(
        nullptr, true, "Выйти из игры?",
        [bubbleHandle](int button)
        {
            // Either button closes the bubble; button 0 goes on to leave the game.
            if (BubbleText* b = bubbleHandle.Get()) b->HideBubble();
            if (button == 0)
                if (MainController* controller = state.mainController.Get()) controller->ExitFromGame();
        },
        7.0f, true);
}

} // namespace pelluvia::Korvel2d
