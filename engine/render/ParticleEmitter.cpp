/*
 * Simulates particles and draws them as rotated squares. Update feeds the frame time to Simulate,
 * which ages and moves the living particles, then emits new ones by time, by distance travelled
 * and by bursts. Spawn stores positions in world or local space according to simulationSpace, and
 * Build picks its matrix by the same setting, so the two must stay in step. Stopping ends emission
 * only; particles already alive run out their lifetimes unless they are cleared.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

void ParticleEmitter::Start()
{
    // If Play has already run, even if Stop followed it, `started` keeps Start from beginning the
    // cycle again.
    if (playOnAwake && !started) Play();
}

void ParticleEmitter::Play()
{
    // A paused emitter gets past this test but skips the reset below, so it resumes with its
    // clock, random sequence and next burst intact.
    if (playing && !paused) return;
    started = true;
    if (!playing)
    {
        // A fresh cycle restarts the random sequence: the same seed gives the same show.
        rng.seed(seed);
        cycleTime = 0.0f;
        emitDebt = 0.0f;
        nextBurst = 0;
        // Without this, distance covered while stopped would count towards rateOverDistance.
        lastPosition = GetObject().Position();
    }
    playing = true;
    paused = false;
}

void ParticleEmitter::Stop(bool clear)
{
    playing = false;
    paused = false;
    if (clear) particles.clear();
}

float ParticleEmitter::Random(Vec2 range)
{
    // A float holds 24-bit integers exactly, so the quotient stays below 1. A range of 2 to 6 with
    // unit 0.25 gives 3.
    const float unit = static_cast<float>(rng() >> 8) / 16777216.0f; // 24 bits, 0..1
    return range.x + (range.y - range.x) * unit;
}

Vec3 ParticleEmitter::EmitterPosition() const
{
    return simulationSpace == SimulationSpace::World ? GetObject().Position() : Vec3(0.0f);
}

void ParticleEmitter::Spawn()
{
    // Particles over the limit are dropped, not postponed: Simulate has already taken them off
    // emitDebt.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle p;
    Vec3 direction = glm::length(startDirection) > 0.0f ? glm::normalize(startDirection) : Vec3(0, 1, 0);
    Vec3 offset{0.0f};
    if (radius > 0.0f)
    {
        const float angle = Random({0.0f, glm::two_pi<float>()});
        // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        const float r = radius * std::sqrt(Random({0.0f, 1.0f}));
        // With a radius, particles fly outwards from the centre and startDirection has no effect.
        direction = {std::cos(angle), std::sin(angle), 0.0f};
        offset = direction * r;
    }
    if (simulationSpace == SimulationSpace::World)
    {
        const Object& o = GetObject();
        offset = o.TransformDirection(offset);
        // A transform that collapses the direction to zero length cannot be normalised, so the
        // untransformed direction is used.
        direction = glm::length(o.TransformDirection(direction)) > 0
                        ? glm::normalize(o.TransformDirection(direction))
                        : direction;
    }
    p.position = EmitterPosition() + offset;
    // The order of these Random calls decides what a seed produces; reordering them or adding one
    // changes the show.
    p.velocity = direction * Random(startSpeed);
    // The minimum keeps the division by lifetime in Build away from zero.
    p.lifetime = std::max(Random(startLifetime), 1e-3f);
    p.size = Random(startSize);
    p.rotation = Random(startRotation);
    p.color = startColor;
    particles.push_back(p);
}

void ParticleEmitter::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEmitter::Simulate(float seconds)
{
    if (paused || seconds <= 0.0f) return;
    // Existing particles move before new ones are emitted, so a newcomer starts its first frame at
    // age 0 and at its spawn point.
    for (Particle& p : particles)
    {
        p.age += seconds;
        p.position += (p.velocity + velocity) * seconds;
        p.rotation += rotationSpeed * seconds;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing)
    {
        cycleTime += seconds;
        if (emissionEnabled)
        {
            emitDebt += rateOverTime * seconds;
            const Vec3 here = GetObject().Position();
            emitDebt += rateOverDistance * glm::length(here - lastPosition);
            lastPosition = here;
            // The fraction is carried over: 10 per second over steps of 0.25 s owes 2.5, so 2 are
            // emitted, and the next step owes 3.
            const int due = static_cast<int>(emitDebt);
            emitDebt -= static_cast<float>(due);
            Emit(due);
            // Stops at the first burst that is not yet due, so bursts must be sorted by time or a
            // late one holds back those behind it.
            for (; nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime; ++nextBurst)
                Emit(bursts[nextBurst].count);
        }
        if (cycleTime >= duration)
        {
            if (looping)
            {
                // Keeps the overshoot so that loops do not drift: 5.02 with a duration of 5
                // continues at 0.02. The lower limit avoids fmod by zero.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                nextBurst = 0;
            }
            else
            {
                playing = false;
            }
        }
    }
    // Waits for the last particle to die; `started` spares an emitter that has not played yet.
    if (!playing && particles.empty() && stopAction == StopAction::Destroy && started)
        GetWorld().Destroy(GetObject());
}

void ParticleEmitter::Update()
{
    Simulate(GetWorld().GetTime().deltaTime);
}

void ParticleEmitter::Build(DrawBuilder& out) const
{
    if (particles.empty()) return;
    // These positions are already in world space, so the object's own matrix must not be applied
    // again.
    if (simulationSpace == SimulationSpace::World) out.SetLocalToWorld(Mat4(1.0f));
    DrawState state = DrawState::FromMaterial(material.get(), texture.get());
    out.SetState(state);
    const Color m = material ? material->color : Color{};
    auto draw = [&](const Particle& p)
    {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color g = colorOverLifetime.Empty() ? Color{} : colorOverLifetime.Evaluate(life);
        const Color c{p.color.r * g.r * m.r, p.color.g * g.g * m.g, p.color.b * g.b * m.b,
                      p.color.a * g.a * m.a};
        // Size goes linearly from 1 to endSizeScale times the start size: with endSizeScale 0.5, a
        // particle halfway through its life is drawn at 0.75.
        const float half = 0.5f * p.size * (1.0f + (endSizeScale - 1.0f) * life);
        const float a = glm::radians(p.rotation);
        // y is x turned by 90 degrees, so the two half-axes always form a square.
        const Vec2 x{std::cos(a) * half, std::sin(a) * half}, y{-x.y, x.x};
        const Vec2 o{p.position.x, p.position.y};
        const Vec2 corners[4] = {o - x - y, o - x + y, o + x - y, o + x + y};
        static constexpr Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        std::uint32_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = out.Vertex({corners[i], p.position.z}, uv[i], uv[i], Color32::From(c));
        out.Triangle(v[0], v[1], v[2]);
        out.Triangle(v[3], v[2], v[1]);
    };
    // New particles are appended and expiry keeps their order, so walking backwards draws the
    // oldest last, over the newer ones.
    if (oldestInFront)
        std::for_each(particles.rbegin(), particles.rend(), draw);
    else
        std::for_each(particles.begin(), particles.end(), draw);
}

} // namespace engine
