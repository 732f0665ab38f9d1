#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

// A relay for an object in a scroll view that is tapped through its collider: a release after
// a press on the object raises OnClickScroll with the object, unless the pointer dragged in
// between (moved dragThresholdPixels or more from where it went down), which a scroll is.
// Nothing in the app subscribes; developer scenes may. Main thread only.
class ScrollUIEv final : public PelluviaBehaviour
{
public:
    // The usual drag threshold of a pointer on a touch screen, in screen pixels.
    static constexpr float dragThresholdPixels = 10.0f;

    // A plain click (no drag) on the object; subscriptions end with their owner.
    static inline engine::Signal<engine::Object&> OnClickScroll;

    // A drag happened since the last press.
    bool bDrag = false;

    void OnDrag() { bDrag = true; }

protected:
    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update() override;

private:
    bool pressed = false;
    engine::Vec2 pressPosition{0.0f};
};

} // namespace pelluvia
