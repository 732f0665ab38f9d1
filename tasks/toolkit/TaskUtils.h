#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class PelSprite;

// Static screen-building helpers for tasks: overlays, panels and a shuffle.
class TaskUtils final
{
public:
    TaskUtils() = delete;

    // A flat sprite of overlaySize named `name` under parentTrf (a root when null), centred at
    // local z 1, tinted `color`, with the requested colliders, which swallow touches.
    static PelSprite* CreateOverlay(engine::Object* parentTrf, engine::Vec2 overlaySize,
                                    const engine::Color& color, std::string name, bool isBoxCollider,
                                    bool isBoxCollider2D);

    // A borderless plain panel tinted white, an object named after the sprite (which is not
    // drawn), width x height at (x, y, z) under parent, anchored at its upper centre when
    // anchorTop, else at its centre.
    static engine::Object* CreateCustomPanel(engine::Object* parent, float x, float y, float z, float width,
                                             float height, std::string_view spriteName, bool anchorTop);
    // A full-screen overlay "Overlay" (screen size plus padding, colliders on) at depth z, faded
    // from transparent to alpha in duration seconds.
    static PelSprite* OverlayFadeIn(engine::Object* parent, float z, float alpha, float duration);
    // Fades the overlay to transparent, then destroys it and calls callback; none does nothing.
    static void OverlayFadeOut(PelSprite* overlay, float duration, std::function<void()> callback);
};

} // namespace pelluvia
