#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{

class Object;
class World;

// Sends Component's pointer hooks to the object under the mouse, once a frame in
// FramePhase::Input (right after input sampling, before fixed steps and Update). The first
// collider added to a world installs it, with Physics and Physics2D.
//
// Rules:
// - The pointer is the mouse position and mouse button 0 of Input, seen through
//   World::MainCamera(): a ray from the camera's near plane through the mouse position,
//   as long as farClip - nearClip, against the camera's culling mask. With no main camera,
//   or with the mouse outside its pixel rect, nothing is under the pointer.
// - The target is the object of the nearest collider on that ray: 3D colliders through
//   Physics::Raycast (triggers included unless Physics::queriesHitTriggers is off), 2D ones
//   in their object's plane through Physics2D::GetRayIntersection; at equal distance the 2D
//   one wins. Any collider blocks what lies behind it, whether or not its object handles
//   the hooks, which is what click-protection overlays rely on.
// - Press (button 0 went down this frame) over a target: OnMouseDown to it, and it becomes
//   the pressed object.
// - Release (button 0 no longer held; a press and release within one frame counts):
//   OnMouseUpAsButton to the pressed object if it is the target now, then OnMouseUp to it
//   wherever the pointer is. A press over nothing has no release.
// - Hover: when the target changes, OnMouseExit to the old one, then OnMouseEnter and
//   OnMouseOver to the new one; OnMouseOver to an unchanged target every frame.
// - Press and release come before hover within a frame. Targets are objects, so two
//   colliders of one object act as one. Messages follow MessageSender: every live
//   component of an active object, enabled or not; a destroyed or deactivated object gets
//   nothing more.
class PointerDispatch final : public FrameSystem
{
public:
    explicit PointerDispatch(World& owner);

    // Adds Physics, Physics2D and PointerDispatch to `target`, those it lacks. All three come
    // together with the first collider, so no later collider adds a system in mid-frame.
    static void Install(World& target);

    // The object under the pointer as of this frame's dispatch, and the pressed one; null
    // when none (or destroyed since).
    Object* Hovered() const { return hovered.Get(); }
    Object* Pressed() const { return pressed.Get(); }

    void OnPhase(FramePhase phase) override;

private:
    Object* Pick(Vec2 mouse) const;

    World& world;
    Handle<Object> hovered;
    Handle<Object> pressed;
};

} // namespace engine
