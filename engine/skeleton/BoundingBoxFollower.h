#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>
#include <utility>
#include <vector>

namespace engine
{

// Keeps polygon trigger areas on one slotIndex of a skeleton. In the first LateUpdate that finds
// the slotIndex it adds one PolygonCollider2D to its object for every bounding-box attachment the
// skeleton's skins hold for that slotIndex; from then on, each LateUpdate (after the animation
// moved the bones) enables only the collider of the slotIndex's current attachment and moves its
// points onto the box's vertices, in this object's local space. Until the slotIndex is found, or
// when it shows no bounding box, every collider is disabled.
class BoundingBoxFollower final : public Cloneable<BoundingBoxFollower>
{
public:
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string slotName;
    bool isTrigger = true;

    // -1 until the slotIndex is found.
    int SlotIndex() const { return slotIndex; }
    // The enabled collider and the attachment it follows, or null.
    PolygonCollider2D* CurrentCollider() const;
    const Attachment* CurrentAttachment() const { return current; }
    // The current polygon in this object's local space; empty without a current box.
    const std::vector<Vec2>& CurrentPolygon() const { return polygon; }

    void LateUpdate() override;

private:
    bool Bind(const Skeleton& skeleton);

    int slotIndex = -1;
    const Attachment* current = nullptr;
    std::vector<std::pair<const Attachment*, Handle<PolygonCollider2D>>> colliders;
    std::vector<Vec2> polygon;
    std::vector<Vec2> scratch;
};

} // namespace engine
