/*
 * Turns the mouse state into pointer hooks once per input phase: it picks the object under the
 * mouse, then handles press, release and hover in that order. The pressed and hovered objects
 * persist between frames as handles, so an object destroyed by a handler or between frames reads
 * as null instead of dangling.
 */
#include "engine/physics/PointerDispatch.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MessageSender.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace engine
{

PointerDispatch::PointerDispatch(World& owner) : world(owner)
{
}

void PointerDispatch::Install(World& target)
{
    target.GetOrAddSystem<Physics>();
    target.GetOrAddSystem<Physics2D>();
    target.GetOrAddSystem<PointerDispatch>();
}

Object* PointerDispatch::Pick(Vec2 mouse) const
{
    const Camera* camera = world.MainCamera();
    if (!camera || !camera->PixelRect().Contains(mouse)) return nullptr;
    const Ray ray = camera->ScreenPointToRay(mouse);
    const float length = camera->farClip - camera->nearClip;

    std::optional<RaycastHit> hit3D;
    if (const Physics* physics = world.GetSystem<Physics>())
        hit3D = physics->Raycast(ray, length, camera->cullingMask);
    std::optional<RaycastHit2D> hit2D;
    if (const Physics2D* physics2D = world.GetSystem<Physics2D>())
        hit2D = physics2D->GetRayIntersection(ray, length, camera->cullingMask);

    // Both distances run along the same normalised ray from the same origin, so they compare
    // directly; <= gives the 2D hit the tie.
    if (hit2D && (!hit3D || hit2D->distance <= hit3D->distance)) return hit2D->object;
    return hit3D ? hit3D->object : nullptr;
}

void PointerDispatch::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Input) return;
    const Input& input = world.GetInput();
    // Picked once, before any handler runs, so the whole frame uses this target even if a handler
    // moves objects.
    const Handle<Object> target(Pick(input.MousePosition()));

    if (input.GetMouseButtonDown(0) && target)
    {
        pressed = target;
        MessageSender::Send(*target, "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
    }
    // Tests that the button is not held rather than a release event, so a press and release within
    // one frame passes through both blocks.
    if (!input.GetMouseButton(0) && pressed)
    {
        const Handle<Object> released = pressed;
        // Cleared before the messages go out, so handlers already see Pressed() as null.
        pressed.Reset();
        if (released && released == target)
            MessageSender::Send(*released, "OnMouseUpAsButton", [](Component& c) { c.OnMouseUpAsButton(); });
        if (released) MessageSender::Send(*released, "OnMouseUp", [](Component& c) { c.OnMouseUp(); });
    }

    // Handlers above may have destroyed either object; dead handles read as absent here.
    const Handle<Object> previous = hovered;
    // Stored before the hover messages, so an exit handler that asks Hovered() gets the new
    // target.
    hovered = target;
    if (previous == target && target)
    {
        MessageSender::Send(*target, "OnMouseOver", [](Component& c) { c.OnMouseOver(); });
        return;
    }
    if (previous && !(previous == target))
        MessageSender::Send(*previous, "OnMouseExit", [](Component& c) { c.OnMouseExit(); });
    if (target)
    {
        MessageSender::Send(*target, "OnMouseEnter", [](Component& c) { c.OnMouseEnter(); });
        // Checked again because an enter handler may have destroyed the target.
        if (target) MessageSender::Send(*target, "OnMouseOver", [](Component& c) { c.OnMouseOver(); });
    }
}

} // namespace engine
