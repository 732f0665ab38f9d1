#pragma once

#include "games/minigame/MCtrl.h"
#include "games/minigame/RaycastCollider.h"

#include "engine/core/Signal.h"

#include <vector>

namespace engine
{
class SpriteAnimator;
class SpriteRenderer;
} // namespace engine

namespace pelluvia::Korvel2d
{

class FriendsCharacterController;
class RaycastCharacterInput;

enum class CharacterState
{
    IDLE = 0,
    WALKING = 1,
    RUNNING = 2,
    JUMPING = 3,
    FALLING = 4,
    SLIDING = 5,
    HOLDING = 6,
    CLIMBING = 7,
    WALL_JUMPING = 8,
};

// Speeds in world units per second, accelerations per second squared.
struct MovementDetails
{
    float walkSpeed = 3.0f;
    float runSpeed = 5.0f;
    float acceleration = 75.0f;
    // Divides the horizontal speed once per 1/60 s (scaled to the frame's length).
    float drag = 1.15f;
    float terminalVelocityUp = -10.0f; // stored negative
    float terminalVelocityDown = -10.0f;
    float skinSize = 0.001f;
};

struct JumpDetails
{
    bool canDoubleJump = false;
    bool canWallJump = false;
    float jumpVelocity = 10.0f;
    float doubleJumpVelocity = 8.0f;
    float jumpTimer = 0.2f;
    float jumpHeldTime = 0.25f;
    float jumpFrameVelocity = 25.0f;
    float wallJumpTime = 0.33f;
    float drag = 1.01f;
};

struct SlopeDetails
{
    bool allowSlopes = false;
    float slopeLookAhead = 0.5f;
    float groundError = 0.05f;
    float rotationSpeed = 0.25f;
};

struct ClimbDetails
{
    bool autoStick = false;
    bool allowClimbing = true;
    float speed = 2.5f;
    int collidersRequired = 5;
};

// The kinematic controller of the player: every late step it moves its object by its
// velocity and resolves contacts with short probes (feet, head, sides) against the level's
// layers: background (solid), pass-through (carries from above), water (swimming) and
// climbable. It reads its intent from a RaycastCharacterInput and faces and animates the
// sprite. Frame times are capped at 0.05 s. Drag and acceleration are scaled by the frame's
// length, so movement is the same at any frame rate.
class RaycastCharacterController final : public MCtrl
{
public:
    using CharacterControllerEventDelegate = engine::Signal<CharacterState>;

    std::vector<RaycastCollider> feetColliders;
    std::vector<RaycastCollider> headColliders;
    std::vector<RaycastCollider> sideColliders;
    MovementDetails movement;
    JumpDetails jump;
    SlopeDetails slopes;
    ClimbDetails climbing;
    int backgroundLayer = 10;
    int passThroughLayer = 11;
    int passWaterLayer = 4;
    int climableLayer = 8;
    engine::Handle<FriendsCharacterController> myParent;
    bool controllerActive = true;
    engine::Handle<RaycastCharacterInput> characterInput;
    bool sendAnimationEventsEachFrame = false;
    float accelWizard = 1.0f;
    bool isWaterLayer = false;
    float frameTime = 0.0f;
    engine::Vec3 velocity{0.0f};
    int jumpCount = 0;
    float jumpHeldTimer = 0.0f;
    float jumpButtonTimer = 0.0f;
    float fallingTime = 0.0f;
    float wallJumpTimer = 0.0f;
    float currentDrag = 1.15f;
    engine::Handle<engine::SpriteAnimator> spriteAnimator;
    bool isWaterEnter = false;
    bool isDebug = false;
    CharacterControllerEventDelegate Run, Walk, Slide, Idle, Jump, Fall, Hold, Climb, WallJump;
    engine::Handle<engine::SpriteRenderer> playerSprite;
    bool isClimbingGround = false;
    bool grndPrev = false;
    int isDirLast = 0;
    double startJitterTestTime = 0.0;
    int jitterCount = 0;
    bool isClimbingLayer = false;
    float flickerTimeout = 3.0f;
    bool isPlayWaterEffect = false;
    engine::Handle<engine::Object> EnteredFriend;

    static constexpr float groundedLookAhead = 0.25f;
    static constexpr float maxSpeedForIdle = 0.1f;

    CharacterState State() const { return state; }
    void SetState(CharacterState value);
    engine::Vec2 Velocity() const { return {velocity.x, velocity.y}; }
    void SetVelocity(engine::Vec2 value) { velocity = {value.x, value.y, 0.0f}; }
    void SetDrag(float drag) { currentDrag = drag; }
    bool IsGrounded(float offset) const;
    bool IsClimbGrounded(float offset) const;
    void ApplyGravity(float coef);

    // The set-up of creation; the level reader runs it again once it has set the fields.
    void Created();
    void Awake() override { Created(); }
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerStay(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

private:
    void MoveInXDirection(bool grounded);
    void MoveInYDirection(bool grounded);
    void Animate();
    void MoveSideways(float d);
    void MoveUp(float d);
    // In water under the vertical input `y`: sinks at half the climbing speed or rises at the
    // climbing speed / 1.2 for the frame time `ft` (seconds), the vertical velocity stopped; `m`
    // becomes the distance moved up (negative down) and stays as it was without input.
    void SwimOnInput(float y, float ft, float& m);
    bool FeetHit(int layer, float offset) const;
    void Tint(float alpha);
    // The frame's drag divisor scaled to its length (drag once per 1/60 s).
    float DragFactor(float drag) const;

    CharacterState state = CharacterState::IDLE;
};

} // namespace pelluvia::Korvel2d
