/*
 * Makes a reward figure, trying the animated skeleton first and falling back to a still picture of
 * the same character, mood and box.
 */
#include "player/RewardCharacter.h"

#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{
namespace
{

// Skeleton units from the characters' feet to the top of their hair.
constexpr float characterHeight = 218.0f;

} // namespace

engine::Object* RewardCharacter::Create(engine::Object& parent, const std::string& name, bool isGirl,
                                        bool glad, float side, bool middleAnchored)
{
    engine::Object& holder = parent.GetWorld().CreateObject(name, &parent);
    // Scales the skeleton so that its 218 units become 0.85 of the box: a side of 436 gives 1.7, a
    // figure about 371 units tall.
    if (engine::Object* figure = SpineLoader::BuildFromResources(
            holder, isGirl ? "Spine/lirra/skeleton" : "Spine/bodo/skeleton", 0.85f * side / characterHeight))
    {
        // The figure's origin is at its feet, so a centred box needs it moved down by half a side.
        figure->SetLocalPosition({0.0f, middleAnchored ? -0.5f * side : 0.0f, 0.0f});
        if (auto* animation = figure->GetComponent<SkeletonAnimation>())
            animation->SetAnimation(glad ? "glad" : "sad", true, 1.0f);
        return &holder;
    }
    // The empty holder goes at once, so that no second object of the same name stays beside the
    // picture.
    parent.GetWorld().DestroyImmediate(holder);
    const auto anchor = middleAnchored ? TaskUtils::Anchor::MiddleCenter : TaskUtils::Anchor::LowerCenter;
    return TaskUtils::CreateSpriteFromCollection(
        name, &parent, {side, side}, "", std::string(isGirl ? "Lirra" : "Bodo") + (glad ? "_glad" : "_sad"),
        0.0f, static_cast<int>(anchor), true, false, 1.0f);
}

} // namespace pelluvia
