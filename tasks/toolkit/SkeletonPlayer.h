#pragma once

#include "engine/core/Handle.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tasks/toolkit/SkeletonAnimation.h"

namespace pelluvia
{

// The app's face of a skeleton built by the loader: drives the engine's skeleton component on
// the same object through track 0 (the screens' track). Does nothing while that component is
// missing or holds no skeleton.
class SkeletonPlayer final : public engine::Cloneable<SkeletonPlayer, SkeletonAnimation>
{
public:
    void SetAnimation(std::string_view name, bool loop, float timeScale) override;
    void ClearTracks() override;
    std::string CurrentAnimation() const override;
    float TrackTime() const override;
    float AnimationEnd() const override;

    // The engine component it drives, or null.
    engine::SkeletonAnimation* Engine() const;
};

} // namespace pelluvia
