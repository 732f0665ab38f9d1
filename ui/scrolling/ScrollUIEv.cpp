/*
 * Tells a tap from a drag by polling: a press stores the pointer position, Update measures from it
 * until the threshold is reached, and the release reads the result.
 */
#include "ui/scrolling/ScrollUIEv.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

void ScrollUIEv::OnMouseDown()
{
    bDrag = false;
    pressed = true;
    pressPosition = GetWorld().GetInput().MousePosition();
}

void ScrollUIEv::Update()
{
    if (!pressed || bDrag) return;
    const engine::Input& input = GetWorld().GetInput();
    if (!input.GetMouseButton(0)) return;
    const engine::Vec2 moved = input.MousePosition() - pressPosition;
    // Squares are compared to avoid a root: a move of (6, 8) gives 100 and already counts as a
    // drag.
    if (moved.x * moved.x + moved.y * moved.y >= dragThresholdPixels * dragThresholdPixels) OnDrag();
}

void ScrollUIEv::OnMouseUp()
{
    pressed = false;
    if (!bDrag) OnClickScroll.Raise(GetObject());
}

} // namespace pelluvia
