#pragma once

#include "engine/core/Colored.h"
#include "engine/render/Drawable.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

// Plays and draws one skeleton on its object: the object's local space is skeleton space
// (one scene unit per skeleton unit, as scaled at read). Each frame's Update advances the
// animation state by the frame's scaled delta times `timeScale` (0 stands still, negative
// plays backwards, 1000 runs to the end of a single pass at once), applies it and updates the
// bones' world transforms; followers read them in LateUpdate. Build draws the slots' region
// and mesh attachments in drawing order through the batched path, with the page texture and
// the slot's blending; a component material, when set, gives the shader and tint.
//
// Clone copies the pose and what each track plays (animation, loop, time), not the
// subscriptions to the state's notifications.
class SkeletonAnimation final : public Cloneable<SkeletonAnimation, Drawable>, public Colored
{
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // Makes a new skeleton in its setup pose and a new animation state. Replacing them ends
    // every subscription to the old state, so handlers must subscribe again. False, with the
    // reason in `error` and a warning, when `data` is null.
    bool Initialize(std::shared_ptr<const SkeletonData> data, std::string* error = nullptr);
    bool IsValid() const { return skeleton != nullptr; }

    // Null before a successful Initialize.
    Skeleton* GetSkeleton() const { return skeleton.get(); }
    AnimationState* GetState() const { return state.get(); }

    float timeScale = 1.0f;

    // Advances by `seconds` (times timeScale), applies and updates the world transforms.
    void Advance(float seconds);

    Color GetColor() const override;
    void SetColor(const Color& value) override;

    void Update() override;
    void Build(DrawBuilder& out) const override;

private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    mutable std::vector<Vec2> scratch;
};

} // namespace engine
