#include "tasks/toolkit/TaskUtils.h"

#include "app/PelluviaController.h"
#include "ui/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

PelSprite* TaskUtils::CreateOverlay(engine::Object* parentTrf, engine::Vec2 overlaySize,
                                    const engine::Color& color, std::string name, bool isBoxCollider,
                                    bool isBoxCollider2D)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture(std::move(name), parentTrf, overlaySize, "",
                                                           isBoxCollider, isBoxCollider2D, engine::Vec4(0.0f),
                                                           false, engine::Anchor::MiddleCenter, false);
    if (!sprite) return nullptr;
    sprite->SetColor(color);
    sprite->GetObject().SetLocalPosition({0.0f, 0.0f, 1.0f});
    return sprite;
}

engine::Object* TaskUtils::CreateCustomPanel(engine::Object* parent, float x, float y, float z, float width,
                                             float height, std::string_view spriteName, bool anchorTop)
{
    PelSprite* panel = PelSprite::CreateSpriteFromTexture(
        std::string(spriteName), parent, {width, height}, "", false, false, engine::Vec4(0.0f), true,
        anchorTop ? engine::Anchor::UpperCenter : engine::Anchor::MiddleCenter, false);
    if (!panel) return nullptr;
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    panel->GetObject().SetLocalPosition({x, y, z});
    return &panel->GetObject();
}

PelSprite* TaskUtils::OverlayFadeIn(engine::Object* parent, float z, float alpha, float duration)
{
    const float pad = PelluviaController::padding;
    PelSprite* overlay = CreateOverlay(
        parent, {PelluviaController::ScreenWidth + pad, PelluviaController::ScreenHeightUnSafe + pad},
        {0.0f, 0.0f, 0.0f, 0.0f}, "Overlay", true, true);
    if (!overlay) return nullptr;
    overlay->GetObject().SetLocalPosition({0.0f, 0.0f, z});
    // The tween belongs to the sprite and tints the renderer its factory gave it.
    auto* renderer = overlay->GetObject().GetComponent<engine::SpriteRenderer>();
    overlay->GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*overlay, *renderer, alpha, duration);
    return overlay;
}

void TaskUtils::OverlayFadeOut(PelSprite* overlay, float duration, std::function<void()> callback)
{
    auto* renderer = overlay ? overlay->GetObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer) return;
    engine::World& world = overlay->GetWorld();
    const engine::Handle<engine::Object> object = &overlay->GetObject();
    world.GetOrAddSystem<engine::TweenManager>()
        .Fade(*overlay, *renderer, 0.0f, duration)
        .OnComplete(
            [object, callback = std::move(callback), &world]
            {
                if (engine::Object* gone = object.Get()) world.Destroy(*gone);
                if (callback) callback();
            });
}

} // namespace pelluvia
