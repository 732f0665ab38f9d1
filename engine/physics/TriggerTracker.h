#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Bounds.h"

#include <vector>

namespace engine
{

class Component;

// The trigger contacts of one physics world (3D or 2D) and the messages they produce.
//
// Each fixed step the owning system hands in its colliders that are enabled on active
// objects. Two of them are in contact when at least one is a trigger, they belong to
// different objects, and their world bounds overlap (Bounds::Overlaps in 3D,
// Bounds::OverlapsXY in 2D, depth ignored). Shapes are compared by their world-aligned
// bounds, so a rotated box counts as the box around it and a circle as its square.
//
// Per step, OnTriggerExit for contacts that ended (including a side that was disabled or
// deactivated), then OnTriggerEnter for new ones, then OnTriggerStay for those that go on,
// each in the order the contacts began. A message goes to every component of each side's
// object (see MessageSender), with the other collider as its argument, the trigger's side
// first (the earlier created, when both are triggers).
//
// A collider being destroyed ends its contacts at once (Forget), while it still resolves:
// OnTriggerExit goes to the other side, and to its own object's components when only the
// collider goes. The collider passed then is mid-destruction; use it during the call only.
// While the world itself is torn down, the owning system does not call Forget: no exits.
class TriggerTracker final
{
public:
    enum class Space
    {
        World3D,
        Plane2D,
    };

    struct Candidate
    {
        Component* collider = nullptr;
        engine::Bounds bounds;
        bool isTrigger = false;
    };

    explicit TriggerTracker(Space overlapSpace) : space(overlapSpace) {}

    // One fixed step; `candidates` in creation order.
    void Step(const std::vector<Candidate>& candidates);
    // `collider` is being destroyed: its contacts end now.
    void Forget(Component& collider);

private:
    struct Contact
    {
        Handle<Component> first;
        Handle<Component> second;
    };
    enum class Kind
    {
        Enter,
        Stay,
        Exit,
    };

    std::vector<Contact> Overlapping(const std::vector<Candidate>& candidates) const;
    static void Deliver(const Contact& contact, Kind kind);

    Space space;
    std::vector<Contact> contacts;
};

} // namespace engine
