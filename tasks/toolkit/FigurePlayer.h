#pragma once

#include "engine/skeleton/SkeletonAnimation.h"
#include "tasks/reading/InlineSkeleton.h"

#include <memory>

namespace pelluvia
{

// The reading text's face of a skeleton built by the loader: plays on the tracks of the
// engine's skeleton component on the same object and raises animationCompleted when a single
// pass ends; a clone starts with no subscribers. Does nothing while that component is missing or holds no
// skeleton.
class FigurePlayer final : public InlineSkeleton
{
public:
    // A fresh player: the clone's subscribers are its own.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FigurePlayer>(); }

    // The first animation of the skeleton document.
    std::string DefaultAnimation() const override;
    void SetAnimation(int track, std::string_view name, bool loop, float timeScale) override;
    void ClearTracks() override;
    // The drawn attachments' vertices in the current pose (empty without any).
    engine::Aabb MeshBounds() const override;

    void Start() override;

private:
    engine::SkeletonAnimation* Engine() const;
    void Subscribe();

    const engine::AnimationState* subscribed = nullptr;
};

} // namespace pelluvia
