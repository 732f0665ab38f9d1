#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class Camera;
class Object;
} // namespace engine

namespace pelluvia
{

// Makes the strip of tool buttons beside a selected tool (its object, a tiled sprite with a
// child "Backgrd") draggable sideways within the screen: a press on the strip or on one of its
// "color_" buttons starts a drag, which moves the strip once the pointer has moved more than 5
// pixels; the release snaps it back into its range. Runs after each frame's updates; world
// units except where pixels are said.
class AreaDrag final : public PelluviaBehaviour
{
public:
    // Puts the strip beside tSel (left of the screen with bLeftLayout); with autoWidth it is
    // widened to the rest of the screen and its buttons spread evenly.
    void Init(engine::Object& tSel, bool autoWidth, bool bLeftLayout = false);
    // A press on the strip has moved it.
    bool isDrag() const { return isDragging; }

    // Set by the owning menu while it is busy: presses and releases are ignored.
    bool freeze = false;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float TiledWidth(const engine::Object& object) const;

    engine::Vec3 posMouse{0.0f};
    engine::Handle<engine::Camera> MainCamera;
    float areaWidth = 0.0f;
    float SelectedWidth = 0.0f;
    bool _LeftLayout = false;
    engine::Handle<engine::Object> tSelected;
    float ScreenWidth = 0.0f;
    engine::Vec3 posDrag{0.0f};
    engine::Handle<engine::Object> dragArea;
    float dragAreaShiftPosX = 0.0f;
    float mouseDragStartedPosX = 0.0f;
    float mouseDragShiftX = 0.0f;
    bool mouseDown = false;
    bool isDragging = false;
};

} // namespace pelluvia
