#pragma once

#include "games/minigame/MCtrl.h"

#include "engine/core/RoutineHandle.h"
#include "engine/core/Routine.h"

namespace engine
{
class SpriteRenderer;
class TileMapRenderer;
} // namespace engine

namespace pelluvia
{
class IPelText;
}

namespace pelluvia::Korvel2d
{

// The game view: an orthographic camera that follows the player through the level (a dead
// zone across, none up and down, never past the level's edges), with its HUD ("GameMenu":
// background, sky star, inventory slot, score and heart panels, optional menu panel) laid out
// for the orientation, and the exit question. Follows in the physics step.
class FollowCamera final : public MCtrl
{
public:
    engine::Handle<engine::Object> target;
    engine::Handle<engine::Object> svetaChetaTrf;
    float cameraShiftYcoef = 0.12f;
    engine::Rect rectTileMap{0.0f, 0.0f, 0.0f, 0.0f};
    float camPosX = 0.0f;
    float camPosY = 0.0f;
    float noFollowWidth = 0.0f;
    float bgdWidth = 0.0f;
    float bgdCoeff = 0.0f;
    engine::Handle<engine::Object> bgdTrf;
    engine::Handle<engine::Object> heartPanelTrf;
    engine::Handle<engine::Object> scorePanelTrf;
    engine::Handle<engine::Object> menuPanelTrf;
    engine::Handle<engine::Object> skyStarTrf;
    engine::Handle<engine::SpriteRenderer> inventorySpr;
    // The hidden, empty diagnostic text "DebugText" under the HUD; null without a HUD.
    IPelText* debugText = nullptr;
    int orientationLast = -1;
    engine::RoutineHandle InitCo;
    bool isInSvSheta = false;
    bool isCompleteSkyStarMove = false;

    void InitObjectAfterSetAssetBundle();
    // The level's extent from its tile map: tiles of partitionPixels at unitsPerTarget.
    void SetTileMapRect(const engine::TileMapRenderer& tileMapScript, int partitionPixels);
    void UpdateCamPos(bool isForce);
    void ResizeOnOrient(bool isForce);
    void InitScr(bool isPortrait);
    void BackgrdFollowUpdate();
    void ShowInventory(bool value);
    void ShowExitMenu();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine InitIE(bool isPortrait, bool isForce);
    void SkyStarStep();
};

} // namespace pelluvia::Korvel2d
