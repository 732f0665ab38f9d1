#pragma once

#include "app/PelluviaBehaviour.h"

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

// A framed side panel parked off screen at the right, waiting to be slid in by dragging: the
// framed sliced sprite "texture_stroke" of the frame collection with a copy of it named
// "Circle" as a child and a 2D box collider. The derived panel adds its PanelBase subclass to
// the object from CreateGO and calls CreatePrefab. Scene units.
class PanelBase : public PelluviaBehaviour
{
public:
    static constexpr const char* frameCollection = "FrameCollection";
    static constexpr const char* frameSprite = "texture_stroke";

    // The new panel object `name` under parentTrf; panelHeight is not used here. Null without
    // a world.
    static engine::Object* CreateGO(std::string name, engine::Object* parentTrf, float panelHeight = 128.0f);

protected:
    // The frame becomes 1.5 screen widths by panelHeight, anchored middle left, its collider the
    // same size offset by half the width, and the panel waits at (screen width, 0, -20).
    virtual void CreatePrefab(float panelHeight);
};

} // namespace pelluvia
