/*
 * Makes a framed side panel and parks it one screen width to the right. CreateGO comes first:
 * CreatePrefab resizes the renderer and collider found on that object and skips whichever is
 * absent.
 */
#include "ui/dialogs/PanelBase.h"

#include "app/PelluviaController.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace pelluvia
{

engine::Object* PanelBase::CreateGO(std::string name, engine::Object* parentTrf, float)
{
    PelSprite* frame = PelSprite::CreateSpriteFromCollection(std::move(name), parentTrf, {128.0f, 128.0f},
                                                             frameCollection, frameSprite);
    if (!frame) return nullptr;
    engine::Object& panel = frame->GetObject();
    PelSprite* circle = PelSprite::CreateSpriteFromCollection("Circle", &panel, {128.0f, 128.0f},
                                                              frameCollection, frameSprite);
    // A circle 128 wide sits at x 64, its left edge on the frame's origin, one unit nearer the
    // viewer.
    circle->GetObject().SetLocalPosition({circle->Size().x / 2.0f, 0.0f, -1.0f});
    panel.AddComponent<engine::BoxCollider2D>();
    return &panel;
}

void PanelBase::CreatePrefab(float panelHeight)
{
    engine::Object& panel = GetObject();
    const float width = 1.5f * PelluviaController::ScreenWidth;
    if (auto* renderer = panel.GetComponent<engine::SpriteRenderer>())
    {
        renderer->size = {width, panelHeight};
        if (const auto& sprite = renderer->GetSprite())
        {
            // The sprite may be shared with other users of the collection, so a copy gets the new
            // pivot. The panel then stretches rightwards from its origin.
            auto moved = std::make_shared<engine::Sprite>(sprite->GetTexture(), sprite->PixelRect(),
                                                          engine::AnchorPivot(engine::Anchor::MiddleLeft),
                                                          sprite->PixelsPerUnit(), sprite->Border());
            moved->name = sprite->name;
            renderer->SetSprite(std::move(moved));
        }
    }
    if (auto* collider = panel.GetComponent<engine::BoxCollider2D>())
    {
        collider->size = {width, panelHeight};
        // The collider is centred on its offset: a screen width of 1000 gives 1500 wide and an
        // offset of 750, covering 0 to 1500 like the frame.
        collider->offset = {width / 2.0f, 0.0f};
    }
    panel.SetLocalPosition({PelluviaController::ScreenWidth, 0.0f, -20.0f});
}

} // namespace pelluvia
