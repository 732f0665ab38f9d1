/*
 * Follows the bounding boxes of one skeleton slot with polygon colliders. LateUpdate drives the
 * work: it calls Bind until the slot is found, then compares the slot's attachment pointer with
 * those Bind stored and poses the one that matches. Both current and polygon are rebuilt in each
 * LateUpdate, so the getters describe the last one that ran.
 */
#include "engine/skeleton/BoundingBoxFollower.h"

#include "engine/core/Object.h"

namespace engine
{

PolygonCollider2D* BoundingBoxFollower::CurrentCollider() const
{
    for (const auto& [attachment, collider] : colliders)
        if (attachment == current) return collider.Get();
    return nullptr;
}

bool BoundingBoxFollower::Bind(const Skeleton& skeleton)
{
    const int found = skeleton.FindSlot(slotName);
    if (found < 0) return false;
    // Written only on success, so a failed Bind is tried again in the next LateUpdate. The loop
    // takes the boxes of every skin, so a later SetSkin needs no new binding.
    slotIndex = found;
    for (const Skin& skin : skeleton.Data().skins)
        for (const std::string& name : skin.Names(slotIndex))
        {
            const Attachment* a = skin.Find(slotIndex, name);
            if (!a || a->kind != AttachmentKind::BoundingBox) continue;
            auto& collider = GetObject().AddComponent<PolygonCollider2D>();
            collider.isTrigger = isTrigger;
            collider.SetEnabled(false);
            colliders.emplace_back(a, Handle<PolygonCollider2D>(collider));
        }
    return true;
}

void BoundingBoxFollower::LateUpdate()
{
    SkeletonAnimation* animation = skeletonAnimation.Get();
    const Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
    if (!skeleton || (slotIndex < 0 && !Bind(*skeleton)))
    {
        current = nullptr;
        polygon.clear();
        for (const auto& [attachment, collider] : colliders)
            if (collider) collider->SetEnabled(false);
        return;
    }
    const Attachment* shown = skeleton->slots[static_cast<std::size_t>(slotIndex)].attachment;
    current = nullptr;
    polygon.clear();
    for (const auto& [attachment, collider] : colliders)
    {
        PolygonCollider2D* c = collider.Get();
        if (!c) continue;
        const bool on = attachment == shown;
        if (c->Enabled() != on) c->SetEnabled(on);
        if (!on) continue;
        current = attachment;
        skeleton->ComputeWorldVertices(slotIndex, *attachment, scratch);
        const Object& from = animation->GetObject();
        const Object& to = GetObject();
        for (const Vec2 p : scratch)
        {
            // Goes through world space, since the two objects may be placed differently. With
            // unrotated, unscaled objects at x 10 (skeleton) and x 4 (this one), a vertex at x 1
            // becomes 11, then 7.
            const Vec3 local = to.InverseTransformPoint(from.TransformPoint({p, 0.0f}));
            polygon.emplace_back(local.x, local.y);
        }
        c->points = polygon;
    }
}

} // namespace engine
