#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// A draggable sticker: its home (local to its parent, scene units) and home width, the item it
// stands for, a flight home at 1000 units a second that never overshoots, and sticking onto a
// placeholder with the placeholder's width. Its object carries a box collider and either a
// sliced sprite (resized with the box) or a picture of child objects (the object is scaled),
// given by the task that makes it; a blank marker may stand at home while it is away. Widths are
// the box's in the parent's units. Main thread only; it lives with its object.
class StickerScript final : public PelluviaController
{
public:
    void ResetPosition();
    // Back to the home width origW.
    void ResetSize();
    // Sticks onto placeholder (a box collider and a StickerPlaceholderScript, under a parent
    // placed as the sticker's): its width, its place (the box centred on it) 2 units in front
    // of home depth, and recorded there.
    void PlaceTo(engine::Object& placeholder);

    float origX = 0.0f;
    float origY = 0.0f;
    float origZ = 0.0f;
    float origW = 0.0f;
    float origH = 0.0f;
    int stickerId = 0;
    std::string stickerName;
    bool returning = false;
    engine::Handle<engine::Object> blankObj;

protected:
    void Update() override;

private:
    float Width() const;
    void Scale(float f);
};

} // namespace pelluvia
