/*
 * Gives a sliding panel its visible body and its 2D drag collider, and turns show and hide
 * requests into the slides of DraggingHandler. Either creation method makes the body, stores it in
 * panelBody and finishes in InitPanel, which relies on that handle. The slides run on their own
 * after ShowPanel or HidePanel returns; the two routines poll the state that the slide's
 * completion sets.
 */
#include "tasks/toolkit/DraggablePanel.h"

#include "app/PelluviaController.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SlicedSprite.h"

#include <string>

namespace pelluvia
{

namespace
{

// The body's panels come from the toolkit's default collection.
constexpr std::string_view defaultCollection = "ButtonIconCollection";

} // namespace

engine::Object* DraggablePanel::CreateBaseObj(engine::Vec2 size, const engine::Color& color,
                                              engine::Object* parentTrf, float radiusScale,
                                              std::string_view name, bool isCollider3d, bool isCollider2D,
                                              int anchor)
{
    // The extra height goes to the body alone, while InitPanel still receives the plain size. With
    // a height of 100 and a padding of 20 the body is 108 high, but the 2D collider and Size()
    // stay at 100.
    const float height = size.y + (radiusScale > 0.0f ? 0.4f * PelluviaController::padding : 0.0f);
    engine::Object* body = TaskUtils::CreatePanel(&GetObject(), {0.0f, 0.0f, -0.5f}, {size.x, height},
                                                  radiusScale, PelluviaColors::BlackTransp, 0);
    if (!body) return nullptr;
    // Must be set before InitPanel, which colours and anchors the body through PanelBody() and
    // would skip those steps on a null handle.
    panelBody = body;
    InitPanel(name, parentTrf, size, color, isCollider3d, isCollider2D, anchor);
    return body;
}

engine::Object* DraggablePanel::CreateBaseTk2dObj(std::string_view spriteName, engine::Vec2 size,
                                                  const engine::Color& color, engine::Object* parentTrf,
                                                  std::string_view name, bool isCollider3d, bool isCollider2D,
                                                  int anchor, float extendedSizeY)
{
    const std::string bodyName = name.empty() ? std::string("DraggablePanel") : std::string(name);
    engine::Object* body = TaskUtils::CreateSpriteFromCollection(
        bodyName, &GetObject(), {size.x, size.y + extendedSizeY}, defaultCollection, spriteName, 0.5f, anchor,
        false, isCollider3d);
    if (!body) return nullptr;
    body->SetLocalPosition({0.0f, 0.0f, 0.0f});
    panelBody = body;
    InitPanel(name, parentTrf, size, color, isCollider3d, isCollider2D, anchor);
    return body;
}

void DraggablePanel::InitPanel(std::string_view name, engine::Object* parentTrf, engine::Vec2 size,
                               const engine::Color& color, bool isCollider3d, bool isCollider2D, int anchor)
{
    if (engine::Object* body = PanelBody())
    {
        SetColor(color);
        if (auto* sliced = body->GetComponent<engine::SlicedSprite>())
            sliced->anchor = static_cast<engine::Anchor>(anchor);
        // The body may have come with a 3D box already; it is removed here when the caller wants
        // none.
        if (!isCollider3d)
            if (auto* collider = body->GetComponent<engine::BoxCollider>())
                GetWorld().DestroyImmediate(*collider);
    }
    if (isCollider2D)
    {
        const std::string base = name.empty() ? std::string("DraggablePanel") : std::string(name);
        // DragController accepts a press when the hit object's name occurs inside the drag names,
        // so these must contain the full name built here, such as "DraggablePanelProt2d" for an
        // unnamed panel.
        engine::Object& protect = GetWorld().CreateObject(base + "Prot2d", &GetObject());
        auto& collider = protect.AddComponent<engine::BoxCollider2D>();
        collider.size = size;
        const bool upperCenter = anchor == static_cast<int>(TaskUtils::Anchor::UpperCenter);
        // A body anchored at its upper centre hangs below its origin, so the box moves down by
        // half: a height of 100 puts it at y = -50. For other anchors it stays centred on the
        // origin.
        protect.SetLocalPosition({0.0f, upperCenter ? -size.y / 2.0f : 0.0f, 0.0f});
        collider2d = &collider;
    }
    _size = size;
    panelHeight = size.y;
    GetObject().SetParent(parentTrf, true);
}

engine::Object* DraggablePanel::PanelBody() const
{
    return panelBody.Get();
}

engine::BoxCollider2D* DraggablePanel::Collider2d() const
{
    return collider2d.Get();
}

void DraggablePanel::ShowPanel(float duration)
{
    AnimToShowPanel(duration, false);
}

void DraggablePanel::HidePanel(float duration)
{
    AnimToHidePanel(duration, StateOfShow::Hidden);
}

// Resizes the body only; the 2D collider and the shared panelHeight keep the values from
// InitPanel. The size is stored even when there is no body.
void DraggablePanel::SetSize(engine::Vec2 value)
{
    _size = value;
    engine::Object* body = PanelBody();
    if (!body) return;
    if (auto* sprite = body->GetComponent<PelSprite>())
        sprite->SetSize(value);
    else if (auto* sliced = body->GetComponent<engine::SlicedSprite>())
    {
        const engine::Vec3 scale = body->LocalScale();
        // The object's scale multiplies the sprite's dimensions, so it is divided out: a width of
        // 200 at scale 0.5 needs dimensions of 400. The scale must not be zero on either axis.
        sliced->dimensions = {value.x / scale.x, value.y / scale.y};
    }
}

void DraggablePanel::SetColor(const engine::Color& color)
{
    engine::Object* body = PanelBody();
    if (!body) return;
    if (auto* sprite = body->GetComponent<PelSprite>())
        sprite->SetColor(color);
    else if (auto* sliced = body->GetComponent<engine::SlicedSprite>())
        sliced->color = color;
}

// Calls the virtual ShowPanel, so a subclass's override is what runs. A panel already shown
// finishes without waiting a frame, and the time limit ends the wait without changing the state.
engine::Routine DraggablePanel::ShowPanelIe(float duration)
{
    ShowPanel(duration);
    float elapsed = 0.0f;
    while (!IsPanelShown())
    {
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().deltaTime;
        if (elapsed > 10.0f) co_return;
    }
}

engine::Routine DraggablePanel::HidePanelIe(float duration)
{
    HidePanel(duration);
    float elapsed = 0.0f;
    // Only the state Hidden ends this wait early. An override that comes to rest in ChildShown
    // keeps it running until the time limit.
    while (!IsPanelHidden())
    {
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().deltaTime;
        if (elapsed > 10.0f) co_return;
    }
}

} // namespace pelluvia
