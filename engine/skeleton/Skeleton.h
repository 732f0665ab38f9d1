#pragma once

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

// A bone's current pose: local values as BoneData's, and its world transform in skeleton
// space (x right, y up): a point p of the bone's space lies at (a p.x + b p.y + worldX,
// c p.x + d p.y + worldY).
struct Bone
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    float WorldRotation() const; // degrees
    float WorldScaleX() const;   // length of the bone's x axis in skeleton space
    float WorldScaleY() const;
};

// A slot's current colour and attachment.
struct Slot
{
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    const Attachment* attachment = nullptr;
};

// One posable instance of a skeleton data: bones, slots, the drawing order and the skin. A
// plain value (copies pose independently); the data is shared. Bones' world transforms are
// current after UpdateWorldTransform.
class Skeleton final
{
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> skeletonData);

    const SkeletonData& Data() const { return *data; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }

    std::vector<Bone> bones; // in the data's order
    std::vector<Slot> slots; // in the data's (setup) order
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Skeleton space: the root bones are placed by this offset and flip (-1 mirrors).
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    // Slot indexes in drawing order, first drawn first.
    const std::vector<int>& DrawOrder() const { return drawOrder; }
    void SetDrawOrder(const std::vector<int>& order);
    // Changes each time the drawing order changes (to tell a new order cheaply).
    std::uint64_t DrawOrderRevision() const { return drawOrderRevision; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // The skin looked in first, then the default skin; null for the default alone. False when
    // there is no skin of that name. Slots showing setup attachments take the new skin's.
    bool SetSkin(std::string_view skinName);
    const Skin* GetSkin() const { return skin; }
    const Attachment* GetAttachment(int slot, std::string_view attachmentName) const;
    // Shows `attachmentName` ("" for none) on the slot; false when either is unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    int FindBone(std::string_view name) const { return data->FindBone(name); }
    int FindSlot(std::string_view name) const { return data->FindSlot(name); }

    // Skeleton-space positions of a mesh or bounding box (by the slot's bone, or its weights),
    // or of a region's four corners, written to `out` (resized).
    void ComputeWorldVertices(int slot, const Attachment& attachment, std::vector<Vec2>& out) const;
    // The slot of the last-drawn bounding box that holds `point` (skeleton space), or -1.
    int HitBoundingBox(Vec2 point) const;

private:
    std::shared_ptr<const SkeletonData> data;
    const Skin* skin = nullptr;
    // Per slot its setup attachment under the current skin (null for none), looked up by
    // name once per skin rather than at every setup pose.
    std::vector<const Attachment*> setupAttachments;
    void FindSetupAttachments();
    std::vector<int> drawOrder;
    std::uint64_t drawOrderRevision = 0;
};

} // namespace engine
