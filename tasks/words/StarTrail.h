#pragma once

#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <vector>

namespace engine
{
class Component;
}

namespace pelluvia
{

// The trail of stars that shows a child where a word lies: after 0.1 s a star comes in from off
// the left edge of the screen and flies through the points (scene units) in turn, 0.3 s to the
// first and then secondsPerUnit per unit of the way (in-out quadratic, whole-unit positions); its
// particles play from the first point until 0.1 s after the last. The routine and the particles
// belong to the owner component given to Fly (the particles under its object).
class StarTrail final
{
public:
    static constexpr float secondsPerUnit = 0.005f;

    // Nothing for fewer than two points; a trail under way starts again.
    void Fly(engine::Component& owner, std::vector<engine::Vec3> points);
    // The trail under way ends where it is (its particles stop).
    void Stop();
    bool IsRunning() const { return trailCo.IsRunning(); }
    // Null until the first trail.
    CustomParticles* Particles() const { return trail.Get(); }

private:
    engine::Routine AnimStarFly(engine::Component& owner, std::vector<engine::Vec3> points);

    engine::Handle<CustomParticles> trail;
    engine::RoutineHandle trailCo;
};

} // namespace pelluvia
