/*
 * Turns taps and calls into a state, a tint on the sprite of the same object, and a callback.
 * Input goes through Toggle to SetState, the one path that raises OnToggling; Create and
 * DefineColors only repaint through Show.
 */
#include "ui/ToggleS.h"

#include "app/PelluviaController.h"
#include "ui/PelSprite.h"

#include "engine/core/Object.h"

namespace pelluvia
{

ToggleS* ToggleS::Create(engine::Object* parent, float x, float y, float z, float width, float height,
                         States state)
{
    // Both dimensions must be positive: 100 x 0 falls back to the default for both.
    const engine::Vec2 size =
        width > 0.0f && height > 0.0f
            ? engine::Vec2{width, height}
            : engine::Vec2{3.0f * PelluviaController::padding, 1.5f * PelluviaController::padding};
    PelSprite* back =
        PelSprite::CreateSpriteFromTexture("ToggleObject", parent, size, "", true, false, engine::Vec4(0.0f),
                                           true, engine::Anchor::MiddleCenter, false);
    if (!back) return nullptr;
    back->GetObject().SetLocalPosition({x, y, z});
    auto& toggle = back->GetObject().AddComponent<ToggleS>();
    toggle.state = state;
    toggle.Show();
    return &toggle;
}

void ToggleS::DefineColors(const engine::Color& off, const engine::Color& unknown, const engine::Color& on,
                           const engine::Color&)
{
    if (off.a > 0.0f) offColor = off;
    if (unknown.a > 0.0f) unknownColor = unknown;
    if (on.a > 0.0f) onColor = on;
    Show();
}

void ToggleS::SetState(States value)
{
    state = value;
    Show();
    // Runs last, so inside the handler State() and the tint already show the new value.
    if (OnToggling) OnToggling(state);
}

void ToggleS::Toggle()
{
    // Unknown counts as not on, so toggling from it gives On.
    SetState(state == States::On ? States::Off : States::On);
}

void ToggleS::OnMouseUpAsButtonS()
{
    Toggle();
}

void ToggleS::Show()
{
    if (auto* sprite = GetObject().GetComponent<PelSprite>())
        sprite->SetColor(state == States::On ? onColor : (state == States::Off ? offColor : unknownColor));
}

} // namespace pelluvia
