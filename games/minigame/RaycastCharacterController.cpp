/*
 * Moves the player once per late step, first sideways and then vertically, and then animates it
 * from the input. Both passes add the motion of the friend in myParent, apply the velocity, and
 * only then probe for contacts and push the object back out. The vertical pass chooses myParent,
 * so the horizontal pass uses that choice one step later. Trigger callbacks keep the water and
 * climbing flags that select the kind of gravity, swimming, climbing and jump. A jump is handled
 * near the end of the vertical pass, so its speed first moves the player in the next step.
 */
#include "games/minigame/RaycastCharacterController.h"

#include "app/Dbg.h"
#include "games/minigame/AudioClips.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/RaycastCharacterInput.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace pelluvia::Korvel2d
{

using engine::LayerMask;

namespace
{
// Per-frame factors of the original tuning are per 1/60 s.
constexpr float referenceFrame = 1.0f / 60.0f;
} // namespace

// Raises the event before the new state is stored, so handlers receive the previous state and
// State() still returns it. Setting the same state again raises nothing unless
// sendAnimationEventsEachFrame is on or the state is one of the two jumps.
void RaycastCharacterController::SetState(CharacterState value)
{
    const int v = static_cast<int>(value);
    // A value outside 0..8 is stored without an event, because it would index past the nine
    // entries below.
    if (v < 0 || v > 8)
    {
        state = value;
        return;
    }
    if (value != state || sendAnimationEventsEachFrame || value == CharacterState::JUMPING ||
        value == CharacterState::WALL_JUMPING)
    {
        // The order must follow the numbers of CharacterState: JUMPING is 3 and so picks Jump. A
        // new state needs its entry here and a wider range check above.
        CharacterControllerEventDelegate* events[] = {&Idle,  &Walk, &Run,   &Jump,    &Fall,
                                                      &Slide, &Hold, &Climb, &WallJump};
        events[v]->Raise(state);
    }
    state = value;
}

float RaycastCharacterController::DragFactor(float drag) const
{
    // At 1/30 s a drag of 1.15 becomes 1.15 squared, 1.3225, the same as dividing twice at 1/60 s.
    // It reads frameTime, which LateUpdate must have set first.
    return std::pow(drag, frameTime / referenceFrame);
}

bool RaycastCharacterController::FeetHit(int layer, float offset) const
{
    // One touching foot probe is enough, so the player still counts as supported with a foot over
    // an edge.
    for (const RaycastCollider& probe : feetColliders)
        if (probe.IsColliding(LayerMask::Of(layer), offset)) return true;
    return false;
}

bool RaycastCharacterController::IsGrounded(float offset) const
{
    return FeetHit(backgroundLayer, offset);
}

bool RaycastCharacterController::IsClimbGrounded(float offset) const
{
    return FeetHit(climableLayer, offset);
}

void RaycastCharacterController::ApplyGravity(float coef)
{
    // Uses the length of the latest measured step and the same 1.8 multiplier as the vertical
    // pass.
    velocity.y += frameTime * gravityY * coef * 1.8f;
}

// Running it again clears the velocity and reads movement.drag afresh, but probes that already
// have a transform keep it.
void RaycastCharacterController::Created()
{
    velocity = engine::Vec3(0.0f);
    currentDrag = movement.drag;
    for (auto* set : {&feetColliders, &headColliders, &sideColliders})
        for (RaycastCollider& probe : *set)
            if (!probe.transform.Get()) probe.transform = &GetObject();
}

void RaycastCharacterController::Start()
{
    spriteAnimator = GetObject().GetComponent<engine::SpriteAnimator>();
    playerSprite = GetObject().GetComponent<engine::SpriteRenderer>();
    // The absolute scale keeps the shared height from turning negative when the object is mirrored
    // vertically.
    if (auto* box = GetObject().GetComponentInChildren<engine::BoxCollider>())
        MCtrl::state.playerHeight = box->size.y * std::abs(box->GetObject().LossyScale().y);
    // An input assigned beforehand wins over one found on the same object.
    if (!characterInput.Get()) characterInput = GetObject().GetComponent<RaycastCharacterInput>();
}

// Sets the position with no collision test; the caller has to probe afterwards and correct.
void RaycastCharacterController::MoveSideways(float d)
{
    GetObject().SetPosition(GetObject().Position() + engine::Vec3(d, 0.0f, 0.0f));
}

// With the default climbing speed of 2.5 the player sinks at 1.25 and rises at about 2.08 units
// per second. A positive m also makes the caller run its head probes, although velocity.y is zero
// by then.
void RaycastCharacterController::SwimOnInput(float y, float ft, float& m)
{
    if (y < 0.0f)
    {
        velocity.y = 0.0f;
        m = -0.5f * climbing.speed * ft;
        MoveUp(m);
    }
    if (y > 0.0f)
    {
        velocity.y = 0.0f;
        m = climbing.speed / 1.2f * ft;
        MoveUp(m);
    }
}

void RaycastCharacterController::MoveUp(float d)
{
    GetObject().SetPosition(GetObject().Position() + engine::Vec3(0.0f, d, 0.0f));
}

void RaycastCharacterController::Tint(float alpha)
{
    // Replaces the whole colour, so a tint set elsewhere on this sprite is lost.
    if (engine::SpriteRenderer* sprite = playerSprite.Get()) sprite->color = {1.0f, 1.0f, 1.0f, alpha};
}

void RaycastCharacterController::LateUpdate()
{
    if (MCtrl::state.isGamePause) return;
    // Measured before the controllerActive check, so the drag and gravity helpers don't work with
    // an old length while the controller is inactive. A pause returns earlier and leaves it as it
    // was.
    frameTime = FrameTime();
    if (!controllerActive) return;
    // Sampled before anything moves and handed to both passes; the vertical pass then refines its
    // own copy from the contacts it finds.
    const bool grounded = IsGrounded(slopes.groundError);
    grndPrev = grounded;
    isClimbingGround = IsClimbGrounded(slopes.groundError);
    fallingTime = grounded ? 0.0f : fallingTime + frameTime;
    MoveInXDirection(grounded);
    MoveInYDirection(grounded);
    Animate();
}

// Carries, accelerates, moves, then resolves walls. The position may overlap a wall until the side
// probes below have run, so nothing that relies on a clear position belongs before them.
void RaycastCharacterController::MoveInXDirection(bool grounded)
{
    const float ft = frameTime;
    const float steps = ft / referenceFrame;
    RaycastCharacterInput* input = characterInput.Get();
    const float x = input ? input->x() : 0.0f;
    const float y = input ? input->y() : 0.0f;
    if (FriendsCharacterController* parent = myParent.Get()) MoveSideways(ft * parent->Velocity().x);

    if (x != 0.0f)
    {
        // In the air the weaker jump drag applies only while there is sideways input; without it
        // the player slows down with the ordinary drag.
        if (jumpCount >= 1) currentDrag = jump.drag;
        // From rest on the ground with the defaults, x = 1 and 1/60 s steps, the speed goes to 1.5
        // / 1.15 = 1.30, then 2.44, and the third step would give 3.42 and is held at the limit of
        // 3.0.
        float v = (velocity.x + movement.acceleration * 0.02f * x * steps) / DragFactor(currentDrag);
        if (isWaterLayer) v *= std::pow(0.8f, steps);
        // The size of the input picks the gait: up to 1 either way walks, and anything beyond that
        // runs with runSpeed as its limit.
        if (x >= -1.0f && x <= 1.0f)
        {
            // A boost above 1 counts half here: accelWizard 3 gives 1.5 and a walking limit of 4.5
            // instead of 3.0.
            const float a = accelWizard > 1.0f ? accelWizard / 2.0f : accelWizard;
            const float limit = a * movement.walkSpeed;
            // A speed already past the walking limit, as after a run, fades by drag instead of
            // dropping to the limit at once.
            if (velocity.x > limit || velocity.x < -limit)
                velocity.x /= DragFactor(currentDrag);
            else
                // The limit is the same both ways (the boost once let rightward speed run past it).
                velocity.x = std::clamp(v, -limit, limit);
        }
        else
            velocity.x = std::clamp(v, -movement.runSpeed, movement.runSpeed);
    }
    else
        velocity.x /= DragFactor(currentDrag);

    if (isClimbingLayer && !grounded && y > 0.0f) velocity.x *= std::pow(0.65f, steps);
    // Division by drag only approaches zero, so speeds within skinSize are treated as standing
    // still to prevent endless creeping.
    if (std::abs(velocity.x) > movement.skinSize) MoveSideways(velocity.x * ft);

    float f = 0.0f;
    // The first side probe with a non-zero overlap decides and the others are skipped. A probe of
    // length 0.5 that hits a wall on the right at 0.4, normal -1, gives a push of -0.1, to the
    // left.
    for (const RaycastCollider& probe : sideColliders)
    {
        const engine::RaycastHit hit = probe.GetCollision(LayerMask::Of(backgroundLayer));
        const float push = hit.collider ? hit.normal.x * (probe.distance - hit.distance) : 0.0f;
        if (push != 0.0f)
        {
            f = push;
            break;
        }
    }
    if (f > movement.skinSize)
    {
        // Takes the larger of the overlap and the step just made into the wall: at velocity.x = -3
        // and 1/60 s the step is 0.05, so an overlap of 0.02 still moves the player 0.05.
        MoveSideways(std::max(-velocity.x * ft, f));
        wallJumpTimer = jump.wallJumpTime;
        // Counts a change of push direction, which happens when the player is squeezed from both
        // sides. The first push finds isDirLast at 0 and counts nothing.
        if (isDirLast == -1) ++jitterCount;
        isDirLast = 1;
    }
    else if (f < -movement.skinSize)
    {
        MoveSideways(std::min(-velocity.x * ft, f));
        wallJumpTimer = jump.wallJumpTime;
        if (isDirLast == 1) ++jitterCount;
        isDirLast = -1;
    }
    // Only speed directed into the wall is cancelled, so the player can walk away from it without
    // losing speed.
    if ((f > 0.0f && velocity.x < 0.0f) || (f < 0.0f && velocity.x > 0.0f))
    {
        velocity.x = 0.0f;
        Dbg::Log("velocity.x = 0");
    }

    const double now = GetWorld().GetTime().RealtimeSinceStartup();
    // Direction changes are counted in windows of half a second of real time. Seven in one window
    // release the entered friend, with 1 if it stands to the right and -1 otherwise; six do
    // nothing, and the count never carries over to the next window.
    if (now - startJitterTestTime > 0.5)
    {
        if (jitterCount > 6)
        {
            if (isDebug) Dbg::Log(yRed("!!! JITTER !!!"));
            if (engine::Object* friendObj = EnteredFriend.Get())
                if (auto* friendCtrl = friendObj->GetComponent<FriendsCharacterController>())
                    friendCtrl->ReleaseFriend(friendObj->Position().x > GetObject().Position().x ? 1 : -1);
        }
        startJitterTestTime = now;
        jitterCount = 0;
    }
    // Every pass ends on the ordinary drag, so a value from SetDrag or the jump drag lasts for one
    // horizontal pass at most.
    currentDrag = movement.drag;
}

// Limits the speed and moves first, then resolves the feet, the head and the jump in that order.
// Later stages read the grounded, parent and m values that earlier ones changed, so the order
// matters.
void RaycastCharacterController::MoveInYDirection(bool grounded)
{
    const float ft = frameTime;
    const float steps = ft / referenceFrame;
    RaycastCharacterInput* input = characterInput.Get();
    const float y = input ? input->y() : 0.0f;
    const float g = gravityY;
    FriendsCharacterController* parent = myParent.Get();
    if (parent) MoveUp(ft * parent->Velocity().y);

    if (isWaterLayer)
    {
        // terminalVelocityUp is stored negative, so dividing it by -1.3 gives a positive ceiling
        // on rising, about 7.69 by default.
        if (velocity.y < movement.terminalVelocityDown / 10.0f)
            velocity.y = movement.terminalVelocityDown / 7.0f;
        else if (velocity.y > movement.terminalVelocityUp / -1.3f)
            velocity.y = movement.terminalVelocityUp / -1.3f;
        // The countdown runs from 3.0 in unscaled time. Between 0.4 and 0.3 the sprite turns faint
        // and 4 points are lost; below 0.1 it is restored and the cycle restarts, so staying under
        // costs points about every 2.9 s.
        if (flickerTimeout > 0.01f)
        {
            flickerTimeout -= GetWorld().GetTime().unscaledDeltaTime;
            if (flickerTimeout > 0.3f && flickerTimeout <= 0.4f)
            {
                Tint(0.2f);
                // The faint phase spans several frames, and this flag limits the loss to one per
                // cycle.
                if (!isPlayWaterEffect)
                {
                    isPlayWaterEffect = true;
                    HealthHandler::AddPoints(-4);
                }
            }
            if (flickerTimeout < 0.1f)
            {
                Tint(0.99f);
                flickerTimeout = 3.0f;
                isPlayWaterEffect = false;
            }
        }
    }
    else
    {
        // Leaving the water restarts the countdown, so a dip shorter than about 2.6 s costs
        // nothing. The clamp comes before the move and therefore also limits a jump speed set in
        // the previous step.
        velocity.y = std::clamp(velocity.y, movement.terminalVelocityDown, -movement.terminalVelocityUp);
        Tint(1.0f);
        flickerTimeout = 3.0f;
    }

    if (std::abs(velocity.y) > movement.skinSize) MoveUp(velocity.y * ft);

    float m = 0.0f;
    // The feet are probed only while not rising, and the side and head probes test the background
    // layer alone. A pass-through platform can therefore be crossed from below and still be landed
    // on from above.
    if (velocity.y <= 0.0f)
    {
        std::uint32_t mask =
            LayerMask::Of(passThroughLayer) | LayerMask::Of(passWaterLayer) | LayerMask::Of(backgroundLayer);
        if (climbing.allowClimbing) mask |= LayerMask::Of(climableLayer);
        bool groundFound = false;
        bool sameLayer = true;
        int lastLayer = -1;
        for (const RaycastCollider& probe : feetColliders)
        {
            const engine::RaycastHit hit = probe.GetCollision(mask, slopes.slopeLookAhead);
            if (!hit.collider) continue;
            const int layer = hit.object->Layer();
            if (lastLayer >= 0 && layer != lastLayer) sameLayer = false;
            lastLayer = layer;
            // The look-ahead also reports surfaces beyond the probe's end, which come out
            // negative: a probe of length 1 lifts by 0.1 for a hit at 0.9, while a hit at 1.2
            // gives -0.2 and is no ground.
            const float p = hit.normal.y * (probe.distance - hit.distance);
            // The deepest overlap wins. Climbable surfaces never become ground here, but they
            // still count for sameLayer.
            if (p > m && layer != climableLayer)
            {
                m = p;
                // The deepest ground also decides who carries the player: a friend becomes the
                // parent, and other ground drops the previous one.
                if (hit.object->CompareTag("Friend"))
                {
                    auto* friendCtrl = hit.object->GetComponent<FriendsCharacterController>();
                    if (friendCtrl != myParent.Get()) myParent = friendCtrl;
                }
                else
                    myParent = nullptr;
                groundFound = true;
            }
        }
        parent = myParent.Get();
        const CharacterSettings* parentSettings = parent ? parent->thisChSet.Get() : nullptr;
        if (groundFound)
        {
            // With the feet on nothing but the water layer, the player isn't lifted onto the
            // surface but moves by input.
            if (sameLayer && lastLayer == passWaterLayer)
            {
                if (isClimbingLayer && y > 0.0f)
                {
                    velocity.y = 0.0f;
                    m = climbing.speed * ft;
                    MoveUp(m);
                }
                SwimOnInput(y, ft, m);
            }
            else if (!parent || (parentSettings && (parentSettings->isLocked || parentSettings->isTopFeet)))
            {
                // Lifts by the overlap just found. A friend that is neither locked nor isTopFeet
                // doesn't get here and leaves the player ungrounded.
                MoveUp(m);
                velocity.y = 0.0f;
                grounded = true;
                fallingTime = 0.0f;
            }
            else
                grounded = false;
        }
        else
        {
            // Half gravity pulls a swimmer down, but any vertical input then zeroes the speed and
            // replaces it with a stroke.
            if (isWaterLayer && !isClimbingLayer)
            {
                velocity.y += ft * g * 0.5f * 1.8f;
                SwimOnInput(y, ft, m);
            }
            else if (isClimbingLayer)
            {
                if (!grounded)
                {
                    if (y > 0.0f)
                    {
                        velocity.y = 0.0f;
                        m = climbing.speed * ft;
                        MoveUp(m);
                    }
                    else if (y < 0.0f)
                    {
                        velocity.y = 0.0f;
                        m = -climbing.speed * ft;
                        MoveUp(m);
                    }
                    else
                    {
                        velocity.y += ft * g * 1.8f;
                        // Without input the player slides down a climbable, no faster than -10 /
                        // 1.8, about -5.56, by default.
                        velocity.y = std::max(velocity.y, movement.terminalVelocityDown / 1.8f);
                    }
                    fallingTime = 0.0f;
                }
                else if (y > 0.0f)
                {
                    velocity.y = 0.0f;
                    m = climbing.speed * ft;
                    MoveUp(m);
                }
            }
            else
                velocity.y += ft * g * 1.8f;
            if (myParent.Get())
            {
                // One missed contact doesn't drop the carrier: it stays while the feet find the
                // background layer within 0.25, so a small gap doesn't detach the player.
                const bool isGrnd = IsGrounded(groundedLookAhead);
                if (isDebug) Dbg::Log(std::string(" isGrnd = ") + (isGrnd ? "true" : "false"));
                if (!isGrnd)
                {
                    if (isDebug) Dbg::Log(yCyan(" ! --- myParent = NULL !"));
                    myParent = nullptr;
                }
            }
        }
    }
    else
    {
        // Only water and climbables are handled here; a plain rise gets its gravity after the head
        // probes.
        if (isWaterLayer && !isClimbingLayer)
            velocity.y += ft * g * 0.3f * 1.8f;
        else if (isClimbingLayer)
        {
            if (y > 0.0f)
            {
                m = climbing.speed * ft;
                velocity.y *= std::pow(0.95f, steps);
                MoveUp(m);
            }
            else if (!(y < 0.0f && state != CharacterState::JUMPING))
                velocity.y += ft * g * 1.8f;
            fallingTime = 0.0f;
        }
    }

    bool headHit = false;
    parent = myParent.Get();
    // The head is also tested when the ground lift, a stroke or a rising friend moved the player
    // up, not just on a jump.
    if (velocity.y > 0.0f || m > 0.0f || (parent && parent->Velocity().y > 0.0f))
    {
        float hm = 0.0f;
        for (const RaycastCollider& probe : headColliders)
        {
            const engine::RaycastHit hit = probe.GetCollision(LayerMask::Of(backgroundLayer));
            const float p = hit.collider ? hit.normal.y * (probe.distance - hit.distance) : 0.0f;
            // A ceiling's normal points down, so overlaps are negative and the lowest is the
            // deepest.
            if (p < -movement.skinSize && p < hm)
            {
                hm = p;
                headHit = true;
                Dbg::Log(yCyan(" ! --- hasHitHead = true  velocity.y = " + std::to_string(velocity.y) +
                               " maxForce = " + std::to_string(hm)));
            }
        }
        if (headHit)
        {
            if (isWaterLayer && !isClimbingLayer)
            {
                if (y > 0.0f || state == CharacterState::JUMPING)
                {
                    // Takes back the distance of one upward stroke rather than the measured
                    // overlap.
                    MoveUp(climbing.speed / -1.2f * ft);
                    velocity.y = 0.0f;
                }
            }
            else if (velocity.y >= 0.0f)
            {
                MoveUp(hm);
                velocity.y = 0.0f;
                // Lets go of the climbable for the rest of this step; OnTriggerStay sets the flag
                // again while the overlap lasts.
                isClimbingLayer = false;
            }
        }
        // This also runs after a landing, since m then holds the lift. With a negative gravityY,
        // the small downward speed presses the feet into the ground again in the next step and
        // keeps the contact alive.
        if ((!isClimbingLayer && !isWaterLayer) || (y > 0.0f && state == CharacterState::JUMPING))
            velocity.y += ft * g * 1.8f;
    }

    if (!headHit && input)
    {
        if (input->jumpButtonDown())
        {
            if (isDebug)
                Dbg::Log(" ! --- jumpButton   velocity.y = " + std::to_string(velocity.y) +
                         " grounded = " + (grounded ? "true" : "false"));
            // The sound is chosen before the branches below because they raise jumpCount, which
            // this check needs at 0.
            if (AudioClips* clips = MCtrl::state.audioClips.Get();
                clips && clips->clip_Jump.Get() && jumpCount == 0 && jumpButtonTimer <= 0.0f)
            {
                if (grounded || (isClimbingGround && !isClimbingLayer))
                    PlayOneShot(clips->clip_Jump.Get());
                else if (isWaterLayer)
                    PlayOneShot(clips->clip_Water.Get());
            }
            const CharacterSettings* parentSettings = parent ? parent->thisChSet.Get() : nullptr;
            const bool topFeet = parentSettings && parentSettings->isTopFeet;
            const auto velocityY = [this] { return " velocity.y = " + std::to_string(velocity.y); };
            // The branches are tried in order: ground, second jump in the air, water, climbable.
            // Each one clears myParent, so the friend stops carrying the player.
            if ((grounded || topFeet) && !isWaterLayer && !isClimbingLayer && jumpCount == 0 &&
                jumpButtonTimer <= 0.0f)
            {
                if (isDebug)
                    Dbg::Log(std::string("JUMP grounded = ") + (grounded ? "true" : "false") +
                             " myParent = " +
                             (parent ? std::string("true  isTopFeet = ") + (topFeet ? "true" : "false")
                                     : std::string("false")) +
                             velocityY());
                myParent = nullptr;
                velocity.y = jump.jumpVelocity * (accelWizard > 1.0f ? 2.0f * accelWizard : 1.0f);
                jumpCount = 1;
                jumpHeldTimer = 0.0f;
                jumpButtonTimer = jump.jumpTimer;
            }
            else if (jumpCount == 1 && jump.canDoubleJump && !isClimbingLayer)
            {
                if (isDebug) Dbg::Log("canDoubleJump   !isClimbingLayer  --- jumpButtonDown " + velocityY());
                myParent = nullptr;
                // A count of 2 rules out a third jump and also the held-button boost, which
                // requires 1.
                jumpCount = 2;
                velocity.y = jump.doubleJumpVelocity;
            }
            else if (jumpCount == 0 && isWaterLayer && jumpButtonTimer <= 0.0f)
            {
                if (isDebug) Dbg::Log("isWaterLayer   --- jumpButtonDown " + velocityY());
                myParent = nullptr;
                jumpCount = 1;
                // By default a water jump starts at 4 instead of 10 and blocks the next one for
                // 0.26 s instead of 0.2.
                velocity.y = 0.4f * jump.jumpVelocity;
                jumpHeldTimer = 0.0f;
                jumpButtonTimer = 1.3f * jump.jumpTimer;
            }
            else if (jumpCount == 0 && jumpButtonTimer <= 0.0f &&
                     ((grounded && isClimbingLayer) || (isClimbingGround && !isClimbingLayer)))
            {
                if (isDebug)
                    Dbg::Log("isClimbingLayer  grounded  --- jumpButtonDown " + velocityY() +
                             " grounded = " + (grounded ? "true" : "false"));
                myParent = nullptr;
                velocity.y = 0.35f * jump.jumpVelocity * (accelWizard > 1.0f ? 1.4f * accelWizard : 1.0f);
                jumpCount = 1;
                jumpHeldTimer = 0.0f;
                jumpButtonTimer = jump.jumpTimer;
            }
            SetState(CharacterState::JUMPING);
        }
        else if (input->jumpButtonHeld())
        {
            if (isDebug) Dbg::Log(" ! --- jumpButtonHeld   velocity.y = " + std::to_string(velocity.y));
            const float dt = GetWorld().GetTime().unscaledDeltaTime;
            if (jumpHeldTimer < jump.jumpHeldTime && jumpCount == 1)
            {
                // The boost shrinks as the button stays down and ends at jumpHeldTime. Held
                // throughout, the defaults add about 25 * 0.25 * 0.25 / 2 = 0.78 to the speed.
                velocity.y += jump.jumpFrameVelocity * dt * (jump.jumpHeldTime - jumpHeldTimer);
                jumpHeldTimer += dt;
            }
        }
    }

    if (jumpButtonTimer > 0.0f) jumpButtonTimer -= ft;
    // The timer keeps the count from being reset just after take-off, while the feet are still
    // close enough to the ground to count as grounded.
    if (jumpButtonTimer <= 0.0f && (grounded || isWaterLayer || isClimbingGround)) jumpCount = 0;
}

// Follows the input and not the velocity, so a player who falls or is carried without input shows
// a stopped animation. With vertical input alone, up faces right and down faces left.
void RaycastCharacterController::Animate()
{
    RaycastCharacterInput* input = characterInput.Get();
    const float x = input ? input->x() : 0.0f;
    const float y = input ? input->y() : 0.0f;
    engine::SpriteAnimator* animator = spriteAnimator.Get();
    engine::SpriteRenderer* sprite = playerSprite.Get();
    if (x == 0.0f && y == 0.0f)
    {
        if (animator) animator->Stop();
        return;
    }
    // The art faces left: facing right mirrors it.
    if (sprite) sprite->flipX = x != 0.0f ? x > 0.0f : y > 0.0f;
    if (!animator) return;
    animator->Play();
    // Sideways input takes precedence: 0.7 plays at 8 and 0.4 at 5, while purely vertical movement
    // plays at 7.
    animator->frameRate = x != 0.0f ? (std::abs(x) > 0.5f ? 8.0f : 5.0f) : 7.0f;
}

void RaycastCharacterController::OnTriggerEnter(engine::Component& other)
{
    engine::Object& o = other.GetObject();
    if (o.Layer() == climableLayer)
    {
        isClimbingLayer = true;
        if (isDebug) Dbg::Log(yGreen("enter climbing area"));
    }
    else if (o.Layer() == passWaterLayer)
    {
        isWaterLayer = true;
        isWaterEnter = true;
        if (isDebug) Dbg::Log(yCyan("enter water " + o.Name()));
    }
    if (!o.CompareTag("Friend")) return;
    // Searched upwards too, because the tagged collider may be a child of the object that holds
    // the settings.
    auto* settings = o.GetComponentInParent<CharacterSettings>();
    if (!settings) return;
    if (isDebug) Dbg::Log(yMagenta("enter friend " + o.Name()));
    if (settings->isLocked)
    {
        EnteredFriend = &o;
        velocity = engine::Vec3(0.0f);
    }
    else if (settings->isKey)
    {
        MCtrl::state.EnteredKey = &o;
        if (o.Name() == "vifliem_star") accelWizard = 3.0f;
    }
    else if (o.Name() == "spr_Exit")
    {
        // Reached only by an object tagged Friend whose settings are neither locked nor a key. The
        // menu is preferred, and the game is finished directly when there is no menu or it is
        // switched off.
        MainMenu* menu = MCtrl::state.mainMenu.Get();
        if (menu && MCtrl::state.useMainMenu)
            menu->Show(true);
        else if (MainController* controller = MCtrl::state.mainController.Get())
            controller->FinishGame();
    }
}

// Sets the flags again on every stay, because a head hit or leaving one of two overlapping areas
// clears them while the player is still inside the other.
void RaycastCharacterController::OnTriggerStay(engine::Component& other)
{
    const int layer = other.GetObject().Layer();
    if (layer == climableLayer)
        isClimbingLayer = true;
    else if (layer == passWaterLayer)
        isWaterLayer = true;
}

void RaycastCharacterController::OnTriggerExit(engine::Component& other)
{
    engine::Object& o = other.GetObject();
    if (o.Layer() == climableLayer)
        isClimbingLayer = false;
    else if (o.Layer() == passWaterLayer)
    {
        Dbg::Log(yCyan("exit water " + o.Name()));
        isWaterLayer = false;
        isWaterEnter = false;
    }
    if (o.CompareTag("Friend"))
    {
        EnteredFriend = nullptr;
        MCtrl::state.EnteredKey = nullptr;
    }
}

} // namespace pelluvia::Korvel2d
