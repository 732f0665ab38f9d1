/*
 * Gathers the helpers shared by the engagement scenes, all static and without state of their own.
 * Pointer and aspect values come from the main camera at the moment of the call. Pictures get a
 * collider of their own size so that rays can hit them, and the sway runs as a routine on whatever
 * object it is given. The skeleton helpers go from a character to its player, then to the engine
 * component and the entry on track 0, and quietly do nothing when a link of that chain is null.
 */
#include "engagement/EngagementSceneKit.h"

#include "app/PelluviaController.h"
#include "engagement/Captcha.h"
#include "settings/Localization.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

namespace pelluvia
{

engine::Vec3 EngagementSceneKit::PointerWorld()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return engine::Vec3(0.0f);
    const engine::Vec3 pointer = InputS::mousePosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
}

float EngagementSceneKit::AspectScale(float cameraAspect)
{
    return cameraAspect <= 0.5f ? 0.89f : 0.95f;
}

float EngagementSceneKit::CameraAspect()
{
    // An aspect of zero or less counts as no camera. The screen's own ratio is used then, and 1
    // when its height is zero, so the result never comes from a division by zero.
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        if (camera->Aspect() > 0.0f) return camera->Aspect();
    const float h = PelluviaController::ScreenHeight;
    return h > 0.0f ? PelluviaController::ScreenWidth / h : 1.0f;
}

PelSprite* EngagementSceneKit::PictureQuad(std::shared_ptr<engine::Texture> texture, engine::Vec2 size,
                                           engine::Object& parent, std::string_view name)
{
    if (!texture) return nullptr;
    PelSprite* sprite =
        PelSprite::CreateSpriteFromTexture(std::string(name), &parent, size, std::move(texture));
    if (!sprite) return nullptr;
    engine::Object& object = sprite->GetObject();
    engine::BoxCollider* box = object.GetComponent<engine::BoxCollider>();
    // A collider the sprite already has is resized and kept, so the object doesn't end up with
    // two.
    if (!box) box = &object.AddComponent<engine::BoxCollider>();
    box->size = {size.x, size.y, 0.0f};
    return sprite;
}

engine::Routine EngagementSceneKit::PhoneMotion(engine::Object& phone, float limit, float speedX,
                                                float speedY, float rotationDivisor)
{
    // The handle is asked again after each frame's wait, because the phone can be destroyed in
    // between; the loop then simply ends.
    engine::Handle<engine::Object> held(phone);
    float direction = 1.0f;
    while (engine::Object* object = held.Get())
    {
        const float dt = object->GetWorld().GetTime().deltaTime;
        engine::Vec3 p = object->LocalPosition();
        // One direction drives both axes, so the phone slides to and fro along a straight line.
        // With limit 10, speedX 5 and speedY 2 it needs 2 s from x = 0 to the limit, and y moves
        // by 4 meanwhile. The divisor must not be zero: at x = 10 a divisor of 5 gives an angle of
        // 2.
        if (std::fabs(p.x) > limit) direction = -direction;
        p.x += direction * speedX * dt;
        p.y += direction * speedY * dt;
        object->SetLocalPosition(p);
        object->SetLocalEulerAngles({0.0f, 0.0f, p.x / rotationDivisor});
        co_await engine::NextFrame();
    }
}

Captcha* EngagementSceneKit::ShowGate(engine::Object& parent, std::string_view okCaption)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    return Captcha::CreateCaptcha("Captcha", &parent, {0.0f, 0.0f, -200.0f}, {0.0f, -1.1f * H, -200.0f},
                                  {0.9f * W, 0.8f * H}, Localization::Translate("captcha_share_title"),
                                  Localization::Translate("captcha_share_note"), okCaption, "123456789.0<");
}

bool EngagementSceneKit::PointerIsDemo()
{
    return HandHelper::IsInstance() && !HandHelper::IsInAutoTest() &&
           HandHelper::Instance()->IsScriptRunning();
}

SkeletonAnimation* EngagementSceneKit::Player(engine::Object* character)
{
    if (!character) return nullptr;
    // A player on the object itself wins over one on a child.
    if (auto* player = character->GetComponent<SkeletonAnimation>()) return player;
    return character->GetComponentInChildren<SkeletonAnimation>();
}

engine::SkeletonAnimation* EngagementSceneKit::EngineSkeleton(const SkeletonAnimation* player)
{
    return player ? player->GetObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
}

void EngagementSceneKit::SetTrackTime(SkeletonAnimation* player, float seconds)
{
    engine::SkeletonAnimation* skeleton = EngineSkeleton(player);
    engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
    if (!state) return;
    // Only the entry now playing is moved; an animation set later on the track has an entry with
    // its own time.
    if (const auto entry = state->GetCurrent(0)) entry->trackTime = seconds;
}

void EngagementSceneKit::SetTimeScale(SkeletonAnimation* player, float timeScale)
{
    engine::SkeletonAnimation* skeleton = EngineSkeleton(player);
    engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
    if (!state) return;
    if (const auto entry = state->GetCurrent(0)) entry->timeScale = timeScale;
}

} // namespace pelluvia
