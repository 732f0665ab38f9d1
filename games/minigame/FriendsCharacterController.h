#pragma once

#include "games/minigame/MCtrl.h"
#include "games/minigame/RaycastCollider.h"

#include <vector>

namespace engine
{
class SpriteAnimator;
class SpriteRenderer;
} // namespace engine

namespace pelluvia::Korvel2d
{

class CharacterSettings;

// Moves a level object tagged "Friend" (a walking friend, a locked friend, a key, a
// collectable) and reacts when the player or another object touches its trigger: greets in
// the bubble, stops when locked, is picked up, carried and thrown, unlocks with its key, is
// collected for health and points. Speeds in world units per second.
class FriendsCharacterController final : public MCtrl
{
public:
    struct MovementDetails
    {
        bool isVertical = false;
        float walkSpeed = 3.0f;
        float runSpeed = 5.0f;
        float terminalVelocityUp = -10.0f;
        float terminalVelocityDown = -10.0f;
        float skinSize = 0.001f;
    };

    std::vector<RaycastCollider> sideColliders;
    int backgroundLayer = 10;
    int noPassLayer = 9;
    int ignoreLayer = 2;
    int climbLayer = 8;
    MovementDetails movement;
    engine::Handle<engine::Object> tr;
    float frameTime = 0.0f;
    engine::Vec3 velocity{0.0f};
    float fallingTime = 0.0f;
    engine::Handle<engine::SpriteAnimator> spriteAnimator;
    engine::Handle<engine::SpriteRenderer> itemSprite;
    engine::Handle<CharacterSettings> thisChSet;
    bool isGravity = true;
    bool isDebug = false;
    bool grounded = false;
    int directionX = 1;
    int directionY = 1;
    int directionX_OnEnter = -2;
    int directionY_OnEnter = -2;
    int notCheckNextFrame = -1;
    int notCheckNextFrameForY = -1;
    float throwVelocity = 0.0f;
    bool wasThrow = false;
    bool isGravityLastState = false;
    double startReduceHealth = 0.0;

    bool Pause() const { return paused; }
    void SetPause(bool value);
    void PickUpToInventory();
    void Throw(float strangth);
    void PickUpToScore();
    void UnLockKey();
    void ReleaseFriend(int dirX);
    int IsNoPassUD(float offset) const;
    int IsNoPassLR(float offset) const;
    bool IsNoPass(float offset) const;
    engine::Vec2 Velocity() const { return {velocity.x, velocity.y}; }

    // The set-up of creation; the level reader runs it again once it has set the fields.
    void Created();
    void Awake() override { Created(); }
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerStay(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

private:
    void MoveSideways(float d);
    void MoveUp(float d);
    void Freeze();
    int ProbeSign(float offset, RC_Direction positive, RC_Direction negative) const;
    void ShowGreeting();

    bool paused = false;
};

} // namespace pelluvia::Korvel2d
