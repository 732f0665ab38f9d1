#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace engine
{

// Puts its object on a named bone of a skeleton in every LateUpdate (after the animation
// moved the bones): the bone's origin becomes the object's position (its z kept unless
// followZPosition), its world rotation the object's rotation about z when
// followBoneRotation, and with followLocalScale the bone's world scale times
// `scaleCoefficient` its local scale. Does nothing while the skeleton or bone is missing.
class BoneFollower final : public Cloneable<BoneFollower>
{
public:
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    bool followZPosition = false;
    bool followBoneRotation = true;
    bool followLocalScale = false;
    float scaleCoefficient = 1.0f;

    // -1 while the bone is not found.
    int BoneIndex() const { return bone; }

    void LateUpdate() override;

private:
    int bone = -1;
    std::string boundName;
};

} // namespace engine
