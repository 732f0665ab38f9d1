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
// placeholder with the placeholder's width. Its object carries a sliced sprite and a box
// collider, given by the task that makes it; a blank marker may stand at home while it is away.
// Main thread only; it lives with its object.
class StickerScript final : public PelluviaController
{
public:
    void ResetPosition();
    // Back to the home width: sprite scale, box size and box centre by origW / box width.
    void ResetSize();
    // Sticks onto placeholder (a box collider and a StickerPlaceholderScript): its width, its
    // place (the box centred on it) 2 units in front of home depth, and recorded there.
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
    void Scale(float f);
};

// The placeholder partner of StickerScript: which sticker belongs here and which is stuck here.
class StickerPlaceholderScript final : public engine::Component
{
public:
    int stickerId = 0;
    std::string stickerName;
    engine::Handle<StickerScript> stickerSticked;
};

// The placeholder record of the match-stickers screen: the item that belongs here (by its
// second-part text), the sticker last placed here, the sticker sitting here now (its index in
// the screen's list, -1 free) and this placeholder's own index.
class StickerPhScript final : public engine::Component
{
public:
    struct StickerSpt
    {
        int stickerId = 0;
        std::u16string stickerName;
    };

    int stickerId = 0;
    std::u16string stickerName;
    StickerSpt stickerSticked;
    int itemId = -1;
    int id = -1;
};

} // namespace pelluvia
