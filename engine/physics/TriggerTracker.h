#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <functional>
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
        // A sparse shape's closer test against the other side's bounds; empty for shapes
        // that fill their bounds.
        std::function<bool(const engine::Bounds&)> overlaps;
    };

    explicit TriggerTracker(Space overlapSpace) : space(overlapSpace) {}

    // One fixed step; `candidates` in creation order.
    void Step(const std::vector<Candidate>& candidates);
    // `collider` is being destroyed: its contacts end now.
    void Forget(Component& collider);
    bool HasContacts() const { return !contacts.empty(); }

    // The owning system's side of both calls, shared by the 3D and 2D systems. `colliders`
    // are the system's live ones in creation order. StepColliders is one fixed step over
    // those enabled on active objects; with no active trigger and no contact to end it
    // computes no bounds. RemoveCollider drops `component` from `colliders` if it is one of
    // them and, unless the world is being torn down, forgets it.
    template <class ColliderT>
    void StepColliders(const std::vector<ColliderT*>& colliders);
    template <class ColliderT>
    void RemoveCollider(std::vector<ColliderT*>& colliders, Component& component, bool worldTearingDown);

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

template <class ColliderT>
void TriggerTracker::StepColliders(const std::vector<ColliderT*>& colliders)
{
    if (!HasContacts() &&
        std::none_of(colliders.begin(), colliders.end(),
                     [](const ColliderT* c) { return c->isTrigger && c->IsActiveAndEnabled(); }))
        return;
    std::vector<Candidate> candidates;
    for (ColliderT* collider : colliders)
        if (collider->IsActiveAndEnabled())
        {
            Candidate candidate{collider, collider->Bounds(), collider->isTrigger, {}};
            if constexpr (requires(const ColliderT& c, const engine::Bounds& b) { c.OverlapsBounds(b); })
                candidate.overlaps = [collider](const engine::Bounds& b) { return collider->OverlapsBounds(b); };
            candidates.push_back(std::move(candidate));
        }
    Step(candidates);
}

template <class ColliderT>
void TriggerTracker::RemoveCollider(std::vector<ColliderT*>& colliders, Component& component,
                                    bool worldTearingDown)
{
    const auto it = std::find(colliders.begin(), colliders.end(), dynamic_cast<ColliderT*>(&component));
    if (it == colliders.end()) return;
    colliders.erase(it);
    // A scene being torn down sends no exits: the other side may be half gone already.
    if (!worldTearingDown) Forget(component);
}

} // namespace engine
