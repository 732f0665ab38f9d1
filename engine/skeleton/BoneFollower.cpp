/*
 * Looks the bone up by name, keeps its index, and copies the bone's placement to the object on
 * each LateUpdate.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Object.h"

namespace engine
{

void BoneFollower::LateUpdate()
{
    SkeletonAnimation* animation = skeletonAnimation.Get();
    const Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
    if (!skeleton) return;
    // The search is repeated while the bone is missing and whenever boneName changes; otherwise
    // the kept index is used.
    if (bone < 0 || boundName != boneName)
    {
        bone = skeleton->FindBone(boneName);
        boundName = boneName;
        if (bone < 0) return;
    }
    const Bone& b = skeleton->bones[static_cast<std::size_t>(bone)];
    Object& self = GetObject();
    const Object& skeletonObject = animation->GetObject();
    // Bone positions are in the skeleton object's space, so that object's transform takes them
    // into the world.
    Vec3 world = skeletonObject.TransformPoint({b.worldX, b.worldY, 0.0f});
    if (!followZPosition) world.z = self.Position().z;
    self.SetPosition(world);
    if (followBoneRotation) self.SetLocalEulerAngles({0.0f, 0.0f, b.WorldRotation()});
    if (followLocalScale)
        self.SetLocalScale({b.WorldScaleX() * scaleCoefficient, b.WorldScaleY() * scaleCoefficient, 1.0f});
}

} // namespace engine
