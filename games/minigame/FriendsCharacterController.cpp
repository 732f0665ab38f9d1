/*
 * Moves the level's friends, keys and pickups and plays out their meetings with the player.
 * LateUpdate turns velocity, throws and gravity into steps, while the trigger handlers keep the
 * grounded flag that it reads. A key goes from the player's touch to PickUpToInventory, is thrown
 * on meeting the friend that wants it, and unlocks that friend when the two touch. The shared
 * state ties this together: the player's settings hold the carried key and the id of the friend
 * being talked to, and Inventory holds the single item in the slot.
 */
#include "games/minigame/FriendsCharacterController.h"

#include "app/Dbg.h"
#include "games/minigame/AudioClips.h"
#include "games/minigame/BubbleText.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FollowCamera.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/Inventory.h"
#include "games/minigame/RaycastCharacterController.h"
#include "games/minigame/ScoreHandler.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia::Korvel2d
{

using engine::LayerMask;

void FriendsCharacterController::Created()
{
    tr = &GetObject();
    velocity = engine::Vec3(0.0f);
    if (movement.isVertical)
        velocity.y = movement.walkSpeed;
    else
        velocity.x = movement.walkSpeed;
    // A probe with no transform of its own measures from this object.
    for (RaycastCollider& probe : sideColliders)
        if (!probe.transform.Get()) probe.transform = &GetObject();
    thisChSet = GetObject().GetComponent<CharacterSettings>();
    const CharacterSettings* settings = thisChSet.Get();
    // A locked friend sits on the background layer, one of the two that the side probes test;
    // UnLockKey moves it to the ignore layer, as here for an unlocked one.
    GetObject().SetLayer(settings && settings->isLocked ? backgroundLayer : ignoreLayer);
}

void FriendsCharacterController::Start()
{
    spriteAnimator = GetObject().GetComponent<engine::SpriteAnimator>();
    itemSprite = GetObject().GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteAnimator* animator = spriteAnimator.Get()) animator->Play();
}

void FriendsCharacterController::SetPause(bool value)
{
    paused = value;
    if (value)
    {
        velocity = engine::Vec3(0.0f);
        // Saves gravity before clearing it. A second pause without a resume between would save the
        // cleared value, so pauses have to be paired.
        isGravityLastState = isGravity;
        isGravity = false;
        return;
    }
    // Walking resumes in the positive direction, whatever the direction was before the pause.
    if (movement.isVertical)
        velocity.y = movement.walkSpeed;
    else
        velocity.x = movement.walkSpeed;
    // In debug mode gravity stays off after a resume.
    if (!MCtrl::state.isDebugMode) isGravity = isGravityLastState;
}

void FriendsCharacterController::MoveSideways(float d)
{
    GetObject().SetPosition(GetObject().Position() + engine::Vec3(d, 0.0f, 0.0f));
}

void FriendsCharacterController::MoveUp(float d)
{
    GetObject().SetPosition(GetObject().Position() + engine::Vec3(0.0f, d, 0.0f));
}

// Returns 1 if a probe on the positive side hits, -1 for the negative side, 0 for none or while
// paused. If both sides hit, the later probe in the list decides.
int FriendsCharacterController::ProbeSign(float offset, RC_Direction positive, RC_Direction negative) const
{
    if (paused) return 0;
    const std::uint32_t mask = LayerMask::Of(backgroundLayer) | LayerMask::Of(noPassLayer);
    int sign = 0;
    for (const RaycastCollider& probe : sideColliders)
    {
        if (probe.direction != positive && probe.direction != negative) continue;
        if (probe.IsColliding(mask, offset)) sign = probe.direction == positive ? 1 : -1;
    }
    return sign;
}

int FriendsCharacterController::IsNoPassUD(float offset) const
{
    return ProbeSign(offset, RC_Direction::UP, RC_Direction::DOWN);
}

int FriendsCharacterController::IsNoPassLR(float offset) const
{
    return ProbeSign(offset, RC_Direction::RIGHT, RC_Direction::LEFT);
}

// Unlike ProbeSign this takes probes of any direction and stops at the first hit.
bool FriendsCharacterController::IsNoPass(float offset) const
{
    if (paused) return false;
    const std::uint32_t mask = LayerMask::Of(backgroundLayer) | LayerMask::Of(noPassLayer);
    return std::any_of(sideColliders.begin(), sideColliders.end(),
                       [&](const RaycastCollider& probe) { return probe.IsColliding(mask, offset); });
}

void FriendsCharacterController::ReleaseFriend(int dirX)
{
    // Sets only a standing friend in motion; one already moving keeps its course.
    if (velocity.x == 0.0f) velocity.x = movement.walkSpeed * static_cast<float>(dirX);
}

void FriendsCharacterController::LateUpdate()
{
    if (MCtrl::state.isGamePause) return;
    frameTime = FrameTime();
    const float ft = frameTime;
    fallingTime = grounded ? 0.0f : fallingTime + ft;

    // A bounce skips the test of the next frame, so an object does not turn twice at one wall.
    const auto throttled = [](int& throttle)
    {
        // At -1 the test runs each time without counting. From 0 the first call counts to 1 and
        // skips, and the second reaches 2 and tests. A bounce stores -1 if the count was above 1,
        // otherwise 0.
        if (throttle == -1) return true;
        ++throttle;
        return throttle > 1;
    };
    // The counter comes last in the condition, so it does not advance while gravity is on or the
    // object is still.
    if (!isGravity && velocity.y != 0.0f && throttled(notCheckNextFrameForY))
    {
        const int side = IsNoPassUD(0.2f);
        // Turns only when moving towards the side that was hit; an object already leaving the wall
        // is not sent back into it.
        if ((side == -1 && velocity.y < 0.0f) || (side == 1 && velocity.y > 0.0f))
        {
            velocity.y = -velocity.y;
            directionY = -directionY;
            if (!paused)
            {
                notCheckNextFrameForY = notCheckNextFrameForY > 1 ? -1 : 0;
                // A fifth of a frame's step in the new direction starts it off the wall at once.
                MoveUp(ft * velocity.y * 0.2f);
            }
        }
    }
    // The limits are signed: -20 down and -12 up allow speeds from -20 to 12. The lower limit must
    // not exceed the upper, as std::clamp requires.
    velocity.y = std::clamp(velocity.y, movement.terminalVelocityDown, -movement.terminalVelocityUp);
    // Kept so that the grounded branch below can take this frame's vertical step back.
    const float s = velocity.y * ft;
    if (!paused && std::abs(velocity.y) > movement.skinSize) MoveUp(s);

    // The throw was added into velocity.x last frame, so the value is rebuilt here; otherwise the
    // throw would pile up from frame to frame.
    if (throwVelocity != 0.0f)
        velocity.x = 0.0f;
    else if (velocity.x != 0.0f)
        velocity.x = velocity.x > 0.0f ? movement.walkSpeed : -movement.walkSpeed;

    // A throw loses one unit of speed per second in either direction, so Throw(3) fades out after
    // three seconds.
    if (throwVelocity > 0.0f)
        throwVelocity = std::max(0.0f, throwVelocity - ft);
    else if (throwVelocity < 0.0f)
        throwVelocity = std::min(0.0f, throwVelocity + ft);

    // On landing, a walker drops the rest of the throw and walks on the way it was thrown. An
    // object with no walk speed keeps sliding, and wasThrow stays set until the throw has faded.
    if (grounded && wasThrow)
    {
        if (movement.walkSpeed != 0.0f)
        {
            velocity.x = movement.walkSpeed * (throwVelocity < 0.0f ? -1.0f : 1.0f);
            throwVelocity = 0.0f;
            wasThrow = false;
        }
        else if (throwVelocity == 0.0f)
            wasThrow = false;
    }
    velocity.x += throwVelocity;

    if (velocity.x != 0.0f && throttled(notCheckNextFrame))
    {
        const int side = IsNoPassLR(0.2f);
        // As with the vertical test, only a hit on the side it is heading for turns it.
        if ((side == -1 && velocity.x < 0.0f) || (side == 1 && velocity.x > 0.0f))
        {
            velocity.x = -velocity.x;
            directionX = -directionX;
            if (!paused)
            {
                notCheckNextFrame = notCheckNextFrame > 1 ? -1 : 0;
                MoveSideways(ft * velocity.x * 0.2f);
            }
        }
    }
    if (!paused && std::abs(velocity.x) > movement.skinSize) MoveSideways(velocity.x * ft);

    if (velocity.y <= 0.0f)
    {
        // Ground contact is known only after the move, so the step is undone and the fall cleared.
        // In the air gravity adds to the speed, which takes effect next frame.
        if (!paused && grounded)
        {
            MoveUp(-s);
            velocity.y = 0.0f;
            fallingTime = 0.0f;
        }
        else if (isGravity)
            velocity.y += ft * gravityY;
    }
    // The art faces left.
    if (spriteAnimator.Get() && velocity.x != 0.0f)
        if (engine::SpriteRenderer* sprite = itemSprite.Get()) sprite->flipX = velocity.x > 0.0f;
}

void FriendsCharacterController::ShowGreeting()
{
    CharacterSettings* settings = thisChSet.Get();
    BubbleText* bubble = MCtrl::state.bubbleText.Get();
    if (!settings) return;
    // A friend that has been unlocked thanks the player from then on instead of repeating its
    // request.
    if (settings->isWasLocked)
    {
        if (bubble) bubble->ShowBubble(settings, false, settings->thanksText, {}, -1.0f, false);
        PlayOneShot(nullptr, settings->thanksAudioClip.Get());
    }
    else
    {
        if (bubble) bubble->ShowBubble(settings, true, settings->Text, {}, -1.0f, false);
        PlayOneShot(nullptr, settings->helloAudioClip.Get());
    }
    Dbg::Log(yGreen("Friend '" + GetObject().Name() + "' says " +
                    (settings->isWasLocked ? settings->thanksText : settings->Text)));
}

void FriendsCharacterController::OnTriggerEnter(engine::Component& other)
{
    engine::Object& o = other.GetObject();
    if (isDebug && !o.Tag().empty() && o.Tag() != "Untagged")
        Dbg::Log(yMagenta("Friend '" + GetObject().Name() + "' Enter : " + o.Tag()));
    // Objects tagged Friend are left out because locked friends share the background layer and
    // would otherwise count as ground.
    if ((o.Layer() == backgroundLayer && !o.CompareTag("Friend")) || o.Layer() == climbLayer) grounded = true;
    CharacterSettings* settings = thisChSet.Get();
    if (!settings) return;
    if (o.CompareTag("Player"))
    {
        CharacterSettings* player = MCtrl::state.playerChSet.Get();
        if (!player)
        {
            Dbg::LogWarning("! No CharacterSettings !!!");
            return;
        }
        // Stores the opposite of the current direction: a friend moving right gets -1, so if it is
        // stopped here it walks left once the player leaves.
        directionX_OnEnter = velocity.x > 0.0f ? -1 : 1;
        directionY_OnEnter = velocity.y > 0.0f ? -1 : 1;
        if (settings->isLocked)
        {
            if (engine::SpriteRenderer* sprite = itemSprite.Get(); sprite && spriteAnimator.Get())
                if (auto* playerCtrl = o.GetComponentInParent<RaycastCharacterController>())
                {
                    // Has to come before the velocity is cleared, since it compares the two
                    // speeds. A player catching up from the left turns the friend left, one from
                    // the right turns it right.
                    const float pv = playerCtrl->Velocity().x;
                    if (pv > 0.0f && pv > velocity.x) sprite->flipX = false;
                    if (pv < 0.0f && pv < velocity.x) sprite->flipX = true;
                }
            velocity = engine::Vec3(0.0f);
            GetObject().SetLayer(backgroundLayer);
        }
        else
            GetObject().SetLayer(ignoreLayer);

        engine::Object* carried = player->key.Get();
        // Either the player carries exactly the object this friend wants, or debug mode is on, the
        // hands are empty and this is not itself a key.
        const bool delivers = (settings->key.Get() && carried && settings->key.Get() == carried) ||
                              (MCtrl::state.isDebugMode && !carried && !settings->isKey);
        if (delivers)
        {
            if (!settings->isPickImmediatly && !settings->Text.empty())
            {
                // Claims the player for this friend; OnTriggerExit hides the bubble only for the
                // friend whose id is stored here.
                player->enterInstanceId = GetObject().GetInstanceID();
                Dbg::Log(yYellow(" playerChSet.enterInstanceId & Throw " +
                                 std::to_string(player->enterInstanceId)));
            }
            // The throw does not unlock anything yet. That happens when the key's collider reaches
            // the friend, in the last branch of this method.
            engine::Object* thrown = carried ? carried : settings->key.Get();
            if (thrown)
                if (auto* thrownCtrl = thrown->GetComponent<FriendsCharacterController>())
                    thrownCtrl->Throw(3.0f);
        }
        // Comes before the check for text, so a pickup needs no text to be collected.
        if (settings->isPickImmediatly)
        {
            PickUpToScore();
            return;
        }
        if (settings->newMusicClip.Get()) PlayMusic(settings->newMusicClip.Get(), settings->musicVolume);
        if (settings->Text.empty()) return;
        // Throw puts the object at the player's position, so this trigger can fire straight away;
        // a thrown object must not claim the player then.
        if (!wasThrow)
        {
            player->enterInstanceId = GetObject().GetInstanceID();
            Dbg::Log(yYellow("playerChSet.enterInstanceId " + std::to_string(player->enterInstanceId)));
        }
        if (!settings->isKey)
        {
            ShowGreeting();
            return;
        }
        AudioClips* clips = MCtrl::state.audioClips.Get();
        PlayOneShot(clips ? clips->clip_Select.Get() : nullptr, settings->helloAudioClip.Get());
        // Without this a key just thrown would offer itself for pickup again.
        if (wasThrow) return;
        if (BubbleText* bubble = MCtrl::state.bubbleText.Get())
        {
            // The bubble may be answered after the key is gone, so the callback goes through a
            // handle.
            const engine::Handle<FriendsCharacterController> self(this);
            bubble->ShowBubble(
                settings, false, settings->Text,
                [self](int)
                {
                    if (FriendsCharacterController* key = self.Get()) key->PickUpToInventory();
                },
                -1.0f, false);
        }
        // The reward is zeroed once paid, so touching the key again adds nothing. A negative value
        // is left alone and is charged in OnTriggerStay.
        if (settings->healthScore > 0)
        {
            HealthHandler::AddPoints(settings->healthScore);
            settings->healthScore = 0;
        }
        if (settings->point > 0)
        {
            ScoreHandler::AddPoints(settings->point);
            settings->point = 0;
        }
        return;
    }
    // The key is matched by object name here, while delivery above compares the objects
    // themselves.
    if (o.CompareTag("Friend") && settings->key.Get() && o.Name() == settings->key.Get()->Name())
    {
        Dbg::Log(yYellow(" ----> open KEY !"));
        UnLockKey();
    }
}

void FriendsCharacterController::UnLockKey()
{
    CharacterSettings* settings = thisChSet.Get();
    if (!settings) return;
    settings->isLocked = false;
    if (engine::Object* keyObj = settings->key.Get())
    {
        auto* keySettings = keyObj->GetComponent<CharacterSettings>();
        // A key with nothing to say flies off along z and is destroyed as the 0.2 second tween
        // ends. One with a thanks text stays and becomes an ordinary talking friend with gravity.
        if (!keySettings || keySettings->thanksText.empty())
        {
            GetWorld().GetOrAddSystem<engine::TweenManager>().MoveZ(*keyObj, MCtrl::state.ScreenHeight * 0.5f,
                                                                    0.2f);
            GetWorld().Destroy(*keyObj, 0.2f);
        }
        else
        {
            keySettings->Text = keySettings->thanksText;
            keySettings->isKey = false;
            engine::Vec3 p = keyObj->LocalPosition();
            // A friend at local z -1 puts the key at -1.1, a little apart from it in depth.
            p.z = 1.1f * GetObject().LocalPosition().z;
            keyObj->SetLocalPosition(p);
            if (auto* keyCtrl = keyObj->GetComponent<FriendsCharacterController>()) keyCtrl->isGravity = true;
        }
    }
    // With the key cleared, neither a delivery nor a touch can unlock this friend a second time.
    settings->key = nullptr;
    if (CharacterSettings* player = MCtrl::state.playerChSet.Get()) player->key = nullptr;
    // From here on ShowGreeting picks the thanks text and sound.
    settings->isWasLocked = true;
    if (engine::SpriteRenderer* sprite = itemSprite.Get(); sprite && !settings->newSpriteName.empty())
        sprite->SetSprite(settings->newSpriteName);
    if (BubbleText* bubble = MCtrl::state.bubbleText.Get())
        bubble->ShowBubble(settings, false, settings->thanksText, {}, 1.5f, false);
    Dbg::Log(yGreen("UnLockKey() ShowBubble and hide throw 1.5 sec"));
    // Ends any damage this friend dealt in OnTriggerStay.
    settings->healthScore = 0;
    GetObject().SetLayer(ignoreLayer);
    PlayOneShot(nullptr, settings->thanksAudioClip.Get());
}

void FriendsCharacterController::Freeze()
{
    velocity = engine::Vec3(0.0f);
    SetPause(true);
}

void FriendsCharacterController::PickUpToInventory()
{
    // The slot holds one item, so the present one is thrown out first. Throw empties the slot,
    // clears the player's key and hides the inventory, so it must run before the lines below set
    // all three.
    if (FriendsCharacterController* current = Inventory::currentObjScrt.Get(); current && current != this)
        current->Throw(3.0f);
    CharacterSettings* settings = thisChSet.Get();
    AudioClips* clips = MCtrl::state.audioClips.Get();
    PlayOneShot(clips ? clips->clip_Select.Get() : nullptr,
                settings ? settings->helloAudioClip.Get() : nullptr);
    if (FollowCamera* camera = MCtrl::state.followCamera.Get()) camera->ShowInventory(true);
    if (engine::Object* inventory = MCtrl::state.inventoryTrf.Get())
    {
        GetObject().SetParent(inventory, false);
        GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
    }
    Inventory::currentObjScrt = this;
    grounded = false;
    if (BubbleText* bubble = MCtrl::state.bubbleText.Get()) bubble->HideBubble();
    Dbg::Log(yCyan("PickUpToInventory() -  HideBubble"));
    GetObject().SetLayer(backgroundLayer);
    // This is the reference that OnTriggerEnter compares with a friend's wanted key.
    if (CharacterSettings* player = MCtrl::state.playerChSet.Get()) player->key = &GetObject();
    Freeze();
}

void FriendsCharacterController::Throw(float strangth)
{
    GetObject().SetLayer(ignoreLayer);
    CharacterSettings* player = MCtrl::state.playerChSet.Get();
    if (engine::Object* friends = MCtrl::state.FriendsTrf.Get())
    {
        // Leaves the inventory slot for the friends' parent and takes the player's x and y, so the
        // throw starts from the player.
        GetObject().SetParent(friends, false);
        const engine::Vec3 at = player ? player->GetObject().LocalPosition() : GetObject().LocalPosition();
        GetObject().SetLocalPosition({at.x, at.y, -0.25f});
    }
    // Undoes the Freeze from the pickup; a paused object would not move in LateUpdate.
    SetPause(false);
    const engine::SpriteRenderer* playerSprite =
        player ? player->GetObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    // A mirrored player sprite faces right, and a missing one counts as facing left. At strength 3
    // the throw carries about 4.5 units if nothing cuts it short.
    const bool facesRight = playerSprite && playerSprite->flipX;
    throwVelocity = facesRight ? strangth : -strangth;
    wasThrow = true;
    Dbg::Log(yWhite("!!! - Throw() "));
    // Empties the player's hands and the slot together, so the two do not disagree about what is
    // carried.
    if (player) player->key = nullptr;
    MCtrl::state.EnteredKey = nullptr;
    Inventory::currentObjScrt = nullptr;
    grounded = false;
    if (FollowCamera* camera = MCtrl::state.followCamera.Get()) camera->ShowInventory(false);
}

void FriendsCharacterController::PickUpToScore()
{
    CharacterSettings* settings = thisChSet.Get();
    if (!settings) return;
    AudioClips* clips = MCtrl::state.audioClips.Get();
    engine::AudioClip* sound = settings->helloAudioClip.Get();
    // Without a sound of its own a pickup that heals plays clip_Nyam and others play clip_Bonus.
    if (!sound && clips)
        sound = settings->healthScore >= 1 ? clips->clip_Nyam.Get() : clips->clip_Bonus.Get();
    PlayOneShot(sound);
    if (settings->healthScore > 0) HealthHandler::AddPoints(settings->healthScore);
    if (settings->point > 0) ScoreHandler::AddPoints(settings->point);
    if (FollowCamera* camera = MCtrl::state.followCamera.Get())
    {
        GetObject().SetParent(&camera->GetObject(), false);
        // Parks the object out of view instead of destroying it: at a screen height of 36 it sits
        // at 36, while the view's top edge is at 18.
        GetObject().SetLocalPosition({-MCtrl::state.ScreenWidth / 2.0f, MCtrl::state.ScreenHeight, 2.0f});
    }
    // With its colliders off it cannot be touched again, which keeps the points from being paid
    // twice.
    for (auto* box : GetObject().GetComponents<engine::BoxCollider>())
        box->SetEnabled(false);
    Freeze();
}

void FriendsCharacterController::OnTriggerStay(engine::Component& other)
{
    if (MCtrl::state.isGamePause) return;
    engine::Object& o = other.GetObject();
    CharacterSettings* settings = thisChSet.Get();
    if (o.CompareTag("Player") && settings)
    {
        const double now = GetWorld().GetTime().RealtimeSinceStartup();
        // A harmful friend charges its negative healthScore at most once in two seconds of real
        // time. The time is not reset on exit, so stepping out and back in does not bring the next
        // hit forward.
        if (settings->healthScore < 0 && now - startReduceHealth > 2.0)
        {
            HealthHandler::AddPoints(settings->healthScore);
            startReduceHealth = now;
        }
        if (BubbleText* bubble = MCtrl::state.bubbleText.Get(); bubble && bubble->IsShown())
            bubble->UpdatePosition();
        CharacterSettings* player = MCtrl::state.playerChSet.Get();
        // An id of -1 means nobody holds the player. If two friends overlap and the one holding
        // the player is left, the other takes over here.
        if (player && player->enterInstanceId == -1 && !settings->Text.empty() && !wasThrow)
        {
            player->enterInstanceId = GetObject().GetInstanceID();
            if (isDebug) Dbg::Log(yRed("Friend '" + GetObject().Name() + "' Stay : " + o.Tag()));
        }
    }
    // Leaving one ground collider clears grounded even if another is still touched; this sets it
    // again.
    if (!grounded && (o.Layer() == backgroundLayer || o.Layer() == climbLayer) && !o.CompareTag("Friend"))
        grounded = true;
}

void FriendsCharacterController::OnTriggerExit(engine::Component& other)
{
    engine::Object& o = other.GetObject();
    if (isDebug && !o.Tag().empty() && o.Tag() != "Untagged")
        Dbg::Log(yGreen("Friend '" + GetObject().Name() + "' Exit : " + o.Tag()));
    CharacterSettings* settings = thisChSet.Get();
    if (o.CompareTag("Player"))
    {
        CharacterSettings* player = MCtrl::state.playerChSet.Get();
        // A thrown key does not close the bubble, which by then may belong to the friend it was
        // thrown to.
        if (player && settings && player->enterInstanceId == GetObject().GetInstanceID() &&
            (!settings->isKey || !wasThrow))
        {
            if (BubbleText* bubble = MCtrl::state.bubbleText.Get()) bubble->HideBubble();
            Dbg::Log(yCyan("Friend '" + GetObject().Name() + "' HideBubble"));
            player->enterInstanceId = -1;
            // Restarts a walker that was stopped at the meeting, in the direction stored on entry.
            // One still moving is left as it is.
            if (movement.walkSpeed > 0.0f)
            {
                if (movement.isVertical && velocity.y == 0.0f)
                    velocity.y = movement.walkSpeed * static_cast<float>(directionY_OnEnter);
                else if (!movement.isVertical && velocity.x == 0.0f)
                    velocity.x = movement.walkSpeed * static_cast<float>(directionX_OnEnter);
            }
        }
        return;
    }
    // Friends do not count as ground on entry, so leaving one must not clear the flag.
    if (o.CompareTag("Friend")) return;
    if (o.Layer() == backgroundLayer || o.Layer() == climbLayer) grounded = false;
}

} // namespace pelluvia::Korvel2d
