#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Base of every app component that reacts to the pointer. The engine's collider reports
// become OnMouseDownS, OnMouseUpS and OnMouseUpAsButtonS (empty by default), and other code
// (the pointing hand, the automatic test) can fire the same operations without a pointer.
// A real press also keeps the screen awake; a simulated one does not.
class ComponentS : public engine::Component
{
public:
    virtual void OnMouseDownS() {}
    virtual void OnMouseUpS() {}
    virtual void OnMouseUpAsButtonS() {}

    void SetMouseDown();
    void SetMouseUp();
    // Press, click, release in that order, so a click handler runs before the release handler.
    void SetMouseUpAsButton();

    void OnMouseDown() final;
    void OnMouseUp() final;
    void OnMouseUpAsButton() final;
};

} // namespace pelluvia
