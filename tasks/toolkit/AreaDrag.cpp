/*
 * Places a strip next to a selected object, then moves it with the pointer frame by frame. Awake
 * caches the camera and the widths that Init compares, so it has to run before Init. LateUpdate is
 * a small state machine around dragArea: a press sets it, a release clears it, and while it is set
 * the dragged object follows the pointer. The layout side chosen in Init decides which limits the
 * release and the movement test use.
 */
#include "tasks/toolkit/AreaDrag.h"

#include "app/AppConstants.h"
#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TiledSprite.h"

#include <cmath>
#include <vector>

namespace pelluvia
{

float AreaDrag::TiledWidth(const engine::Object& object) const
{
    const auto* tiled = object.GetComponent<engine::TiledSprite>();
    return tiled ? tiled->dimensions.x : 0.0f;
}

void AreaDrag::Awake()
{
    engine::Camera* camera = PelluviaController::mainCamera.Get();
    MainCamera = camera ? camera : GetWorld().MainCamera();
    areaWidth = TiledWidth(GetObject());
    ScreenWidth = PelluviaController::ScreenWidth;
}

void AreaDrag::Init(engine::Object& tSel, bool autoWidth, bool bLeftLayout)
{
    tSelected = &tSel;
    _LeftLayout = bLeftLayout;
    SelectedWidth = TiledWidth(tSel);
    engine::Object& strip = GetObject();
    // Widening only: on a screen of 400 with a selected width of 100, a strip of 250 grows to 300,
    // while one of 320 keeps its width and its button places.
    if (autoWidth && areaWidth < ScreenWidth - SelectedWidth)
    {
        const float width = ScreenWidth - SelectedWidth;
        if (auto* tiled = strip.GetComponent<engine::TiledSprite>()) tiled->dimensions.x = width;
        if (engine::Object* back = strip.FindChild("Backgrd"))
            if (auto* tiled = back->GetComponent<engine::TiledSprite>()) tiled->dimensions.x = width;
        areaWidth = width;
        // The strip's own collider comes first; the buttons follow.
        std::vector<engine::BoxCollider*> colliders =
            strip.GetComponentsInChildren<engine::BoxCollider>(true);
        if (colliders.size() > 1)
        {
            // The first button's scale stands for all of them, so the spacing comes out even when
            // the buttons share it.
            const float s = colliders[1]->GetObject().LocalScale().x;
            float sum = 0.0f;
            for (std::size_t k = 1; k < colliders.size(); ++k)
                sum += colliders[k]->size.x * s;
            // The strip's own collider makes the count one more than the buttons, which equals the
            // gaps including both ends. Width 100 with two buttons of 20 at scale 1 gives (100 -
            // 40) / 3 = 20, and centres at -30 and -70.
            const float gap = std::abs(width - sum) / static_cast<float>(colliders.size());
            float x = 0.0f;
            for (std::size_t k = 1; k < colliders.size(); ++k)
            {
                const float previous = k == 1 ? 0.0f : colliders[k - 1]->size.x;
                x -= k == 1 ? gap + s * colliders[k]->size.x / 2.0f
                            : gap + s * (previous + colliders[k]->size.x) / 2.0f;
                engine::Object& button = colliders[k]->GetObject();
                const engine::Vec3 at = button.LocalPosition();
                button.SetLocalPosition({x, at.y, at.z});
            }
        }
    }
    dragArea = nullptr;
    const engine::Vec3 at = strip.Position();
    if (_LeftLayout)
    {
        strip.SetPosition({areaWidth - ScreenWidth / 2.0f, at.y, at.z});
        // Cleared after the width above has used it, so the limits in LateUpdate fall on the
        // selected object's own x.
        SelectedWidth = 0.0f;
    }
    else
        strip.SetPosition({tSel.Position().x + SelectedWidth, at.y, at.z});
}

void AreaDrag::LateUpdate()
{
    posMouse = InputS::mousePosition();
    if (const engine::Camera* camera = MainCamera.Get()) posDrag = camera->ScreenToWorldPoint(posMouse);
    if (freeze) return;
    engine::Object& strip = GetObject();
    const engine::Object* selected = tSelected.Get();
    const float selectedX = selected ? selected->Position().x : 0.0f;

    if (InputS::GetMouseButtonDown(0) && !dragArea.Get())
    {
        isDragging = false;
        const engine::Camera* camera = MainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        if (camera && physics)
            if (const auto hit = physics->Raycast(camera->ScreenPointToRay({posMouse.x, posMouse.y}),
                                                  AppConstants::RayDistance);
                hit && hit->object)
            {
                const std::string& name = hit->object->Name();
                const bool onStrip = name == strip.Name();
                const bool onColour = name.find("color_") != std::string::npos;
                if (onStrip || onColour)
                {
                    engine::Object* dragged = onStrip ? &strip : hit->object->Parent();
                    dragArea = dragged;
                    // Keeping the grab offset stops a jump to the pointer: a strip at 10 grabbed
                    // at 25 stores 15, and a pointer at 40 puts it at 25.
                    dragAreaShiftPosX = posDrag.x - (dragged ? dragged->Position().x : 0.0f);
                    mouseDragStartedPosX = posMouse.x;
                    mouseDown = true;
                }
            }
    }
    else if (InputS::GetMouseButtonUp(0) && dragArea.Get())
    {
        engine::Vec3 at = strip.Position();
        if (_LeftLayout)
        {
            // The extra 0.5 lands the strip just inside the limit, because the movement test below
            // refuses a strip lying outside.
            if (at.x < selectedX - SelectedWidth)
                at.x = selectedX - SelectedWidth + 0.5f;
            else if (at.x - areaWidth > -ScreenWidth / 2.0f && at.x > selectedX - SelectedWidth)
                at.x = areaWidth - ScreenWidth / 2.0f - 0.5f;
        }
        else if (at.x > selectedX + SelectedWidth)
            at.x = selectedX + SelectedWidth;
        else if (at.x + areaWidth < ScreenWidth / 2.0f)
            at.x = ScreenWidth / 2.0f - areaWidth + 2.5f;
        strip.SetPosition(at);
        dragArea = nullptr;
        mouseDown = false;
        isDragging = false;
    }
    mouseDragShiftX = mouseDragStartedPosX - posMouse.x;
    engine::Object* dragged = dragArea.Get();
    if (!dragged || std::abs(mouseDragShiftX) <= 5.0f) return;
    isDragging = true;
    engine::Vec3 at = dragged->Position();
    // Tests where the strip is now, not where it would go, so one step may carry it past a limit;
    // it then stays there until the release brings it back.
    const bool inRange =
        _LeftLayout ? at.x >= selectedX - SelectedWidth / 2.0f && at.x - areaWidth <= -ScreenWidth / 2.0f
                    : at.x <= selectedX + SelectedWidth && at.x + areaWidth >= ScreenWidth / 2.0f;
    if (!inRange) return;
    at.x = posDrag.x - dragAreaShiftPosX;
    dragged->SetPosition(at);
}

} // namespace pelluvia
