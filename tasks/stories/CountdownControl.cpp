/*
 * Shows a number inside a ring and counts it down as the owner feeds it time steps. CreateObj
 * makes the object and builds its view; from then on CoundownUpdate moves the fill towards 1 and,
 * on the call after the ring is full, lowers the number. The stored fill and the material's value
 * change together in SetFill, so the two agree.
 */
#include "tasks/stories/CountdownControl.h"

#include "app/PelluviaController.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

namespace pelluvia
{

CountdownControl* CountdownControl::CreateObj(std::string_view name, engine::Object* parentTrf, int timeCount)
{
    if (!parentTrf) return nullptr;
    engine::Object& object = parentTrf->GetWorld().CreateObject(std::string(name), parentTrf);
    auto& countdown = object.AddComponent<CountdownControl>();
    countdown.CreatePrefab(timeCount);
    return &countdown;
}

void CountdownControl::CreatePrefab(int timeCount)
{
    // The view lies in its own child "prefCountDown", which carries the 1.8 scale, so the
    // component's object keeps the place and scale its owner gives it.
    engine::Object& root = GetWorld().CreateObject("prefCountDown", &GetObject());
    root.SetLocalPosition({0.0f, 0.0f, 0.0f});
    engine::Object& ring = root.GetWorld().CreateObject("overlay", &root);
    TaskUtils::CreateSpriteQuad(nullptr, {ringSide, ringSide}, &ring, "RadialFill");
    if (auto* renderer = ring.GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
    {
        overlayImage = renderer->material;
        overlayImage->color = {1.0f, 0.85f, 0.45f, 0.9f};
    }
    // Called once the material is held, so that the ring itself starts empty too and not the
    // stored value alone.
    SetFill(0.0f);
    _timeCount = timeCount;
    titleText = UTextCreate::CreateUiTextGO(&root, "titleText", false);
    if (titleText)
    {
        titleText->SetTextContainerSize({0.9f * ringSide, 0.12f * ringSide});
        titleText->SetVerticalOverflow(1);
        titleText->FontSize(45, 45);
        titleText->SetAlignment(static_cast<int>(engine::TextAlignment::MiddleCenter));
        titleText->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        titleText->SetText(std::to_string(timeCount));
        titleText->Object().SetLocalPosition({0.0f, 0.0f, -PelluviaController::padding / 5.0f});
        titleText->SetCanvasOverrideSorting(true);
    }
    root.SetLocalScale(engine::Vec3(1.8f));
}

void CountdownControl::SetFill(float value)
{
    fill = std::clamp(value, 0.0f, 1.0f);
    if (overlayImage) overlayImage->SetFloat("_FillAmount", fill);
}

void CountdownControl::CoundownUpdate(float timeStep)
{
    // The exact comparison holds because SetFill clamps: a sum at or past 1 is stored as exactly
    // 1. With steps of 0.3 the fill goes 0.3, 0.6, 0.9, 1; the fifth call lowers the number and
    // leaves the fill at 0.3.
    if (fill == 1.0f)
    {
        SetFill(0.0f);
        --_timeCount;
        if (titleText) titleText->SetText(std::to_string(_timeCount));
    }
    SetFill(fill + timeStep);
}

} // namespace pelluvia
