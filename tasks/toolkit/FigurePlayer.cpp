/*
 * Plays animations on the engine's skeleton component of the same object and passes on the end of
 * single passes as animationCompleted. Start and SetAnimation both go through Subscribe, so the
 * completion handler is in place whichever of them runs first. Every access looks the component up
 * again through Engine, whose null result the callers turn into an early return or an empty value.
 */
#include "tasks/toolkit/FigurePlayer.h"

#include "engine/core/Object.h"

namespace pelluvia
{

engine::SkeletonAnimation* FigurePlayer::Engine() const
{
    auto* animation = GetObject().GetComponent<engine::SkeletonAnimation>();
    return animation && animation->IsValid() ? animation : nullptr;
}

void FigurePlayer::Start()
{
    Subscribe();
}

void FigurePlayer::Subscribe()
{
    engine::SkeletonAnimation* animation = Engine();
    // The state last listened to is remembered, so a repeated call adds no second handler and a
    // completion is raised once. A different state gets a subscription of its own.
    if (!animation || animation->GetState() == subscribed) return;
    subscribed = animation->GetState();
    animation->GetState()->onComplete.Subscribe(*this,
                                                [this](engine::TrackEntry& entry)
                                                {
                                                    if (!entry.loop)
                                                        animationCompleted.Raise(entry.TrackIndex(),
                                                                                 entry.GetAnimation().name);
                                                });
}

std::string FigurePlayer::DefaultAnimation() const
{
    const engine::SkeletonAnimation* animation = Engine();
    if (!animation) return {};
    const auto& animations = animation->GetSkeleton()->Data().animations;
    return animations.empty() ? std::string() : animations.front().name;
}

void FigurePlayer::SetAnimation(int track, std::string_view name, bool loop, float timeScale)
{
    engine::SkeletonAnimation* animation = Engine();
    if (!animation || name.empty()) return;
    Subscribe();
    // The time scale belongs to the component, so it changes the speed of all tracks; it stays as
    // it was when the track does not take the animation.
    if (animation->GetState()->SetAnimation(track, name, loop)) animation->timeScale = timeScale;
}

void FigurePlayer::ClearTracks()
{
    if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->ClearTracks();
}

engine::Aabb FigurePlayer::MeshBounds() const
{
    engine::Aabb bounds;
    const engine::SkeletonAnimation* animation = Engine();
    if (!animation) return bounds;
    const engine::Skeleton& skeleton = *animation->GetSkeleton();
    std::vector<engine::Vec2> points;
    // The draw order holds slot indices. Bounding boxes are tap shapes, not pictures, so they must
    // not widen the result.
    for (const int s : skeleton.DrawOrder())
    {
        const engine::Attachment* a = skeleton.slots[static_cast<std::size_t>(s)].attachment;
        if (!a || a->kind == engine::AttachmentKind::BoundingBox) continue;
        skeleton.ComputeWorldVertices(s, *a, points);
        for (const engine::Vec2 p : points)
            bounds.Encapsulate({p, 0.0f});
    }
    return bounds;
}

} // namespace pelluvia
