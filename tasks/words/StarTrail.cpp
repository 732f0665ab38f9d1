/*
 * Flies one particle object along a list of points as a routine of the owner component. Fly
 * replaces a flight under way, Stop ends it, and the particle object is kept between flights for
 * reuse.
 */
#include "tasks/words/StarTrail.h"

#include "app/PelluviaController.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace pelluvia
{

void StarTrail::Fly(engine::Component& owner, std::vector<engine::Vec3> points)
{
    if (points.size() < 2) return;
    trailCo.Stop();
    trailCo = owner.StartRoutine(AnimStarFly(owner, std::move(points)));
}

void StarTrail::Stop()
{
    trailCo.Stop();
    trailCo = {};
    if (CustomParticles* stars = trail.Get()) stars->Stop();
}

engine::Routine StarTrail::AnimStarFly(engine::Component& owner, std::vector<engine::Vec3> points)
{
    if (!trail) trail = engine::Handle<CustomParticles>(CustomParticles::CreateInstance(&owner.GetObject()));
    CustomParticles* stars = trail.Get();
    if (!stars) co_return;
    stars->PresetFlyStars();
    co_await engine::WaitSeconds(0.1f);
    // The particles can go away during a wait, so the handle is tested again after each wait
    // inside the flight before the star is touched.
    if (!trail) co_return;
    engine::Object& star = stars->GetObject();
    star.SetPosition({-PelluviaController::ScreenWidth / 2.0f - 50.0f, 0.0f, -450.0f});
    auto& tweens = owner.GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Vec3 from = star.Position();
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const engine::Vec3 to{std::round(points[k].x), std::round(points[k].y), -450.0f};
        // The time follows the distance, so the star keeps the same average speed on long and
        // short legs: 200 units take 1 s.
        const float seconds = k == 0 ? 0.3f : std::hypot(to.x - from.x, to.y - from.y) * secondsPerUnit;
        tweens.Move(star, to, seconds).SetEase(engine::Ease::InOutQuad);
        co_await engine::WaitSeconds(seconds);
        if (!trail) co_return;
        if (k == 0) stars->Play();
        from = to;
    }
    co_await engine::WaitSeconds(0.1f);
    if (CustomParticles* running = trail.Get()) running->Stop();
    // The routine drops its own handle as its last step.
    trailCo = {};
}

} // namespace pelluvia
