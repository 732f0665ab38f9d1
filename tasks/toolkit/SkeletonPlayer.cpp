/*
 * Offers the app's SkeletonAnimation interface on top of the engine component of the same name.
 * Each call fetches the component anew through Engine, so nothing is cached here. The getters read
 * the current entry of track 0 and give an empty name or 0 when there is none.
 */
#include "tasks/toolkit/SkeletonPlayer.h"

#include "engine/core/Object.h"

namespace pelluvia
{

engine::SkeletonAnimation* SkeletonPlayer::Engine() const
{
    auto* animation = GetObject().GetComponent<engine::SkeletonAnimation>();
    // Callers use the state without a further check, so an invalid component has to count as
    // missing.
    return animation && animation->IsValid() ? animation : nullptr;
}

void SkeletonPlayer::SetAnimation(std::string_view name, bool loop, float timeScale)
{
    engine::SkeletonAnimation* animation = Engine();
    if (!animation) return;
    // The speed applies to the whole component, not just to track 0.
    animation->timeScale = timeScale;
    animation->GetState()->SetAnimation(0, name, loop);
}

void SkeletonPlayer::ClearTracks()
{
    if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->ClearTracks();
}

std::string SkeletonPlayer::CurrentAnimation() const
{
    const engine::SkeletonAnimation* animation = Engine();
    const auto entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
    return entry ? entry->GetAnimation().name : std::string();
}

float SkeletonPlayer::TrackTime() const
{
    const engine::SkeletonAnimation* animation = Engine();
    const auto entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
    return entry ? entry->trackTime : 0.0f;
}

float SkeletonPlayer::AnimationEnd() const
{
    const engine::SkeletonAnimation* animation = Engine();
    const auto entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
    return entry ? entry->animationEnd : 0.0f;
}

} // namespace pelluvia
