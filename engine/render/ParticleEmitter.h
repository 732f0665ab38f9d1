#pragma once

#include "engine/core/Colored.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine
{

// Textured particles, simulated in Update on scaled time (so a fake clock makes them
// deterministic, given the same seed) and drawn as camera-facing quads. Particles start in
// a disc of `radius` around the emitter, moving outward (straight along startDirection
// when radius is 0) at startSpeed, plus `velocity` (units per second) over their life.
// Ranges are (min, max), picked uniformly per particle. Lengths in local units; with
// SimulationSpace::World particles keep their world place when the emitter moves.
class ParticleEmitter final : public Cloneable<ParticleEmitter, Drawable>, public Colored
{
public:
    enum class SimulationSpace
    {
        Local,
        World,
    };
    enum class StopAction
    {
        None,
        Destroy, // destroys the object once stopped and empty
    };
    struct Burst
    {
        float time = 0.0f; // seconds into the cycle
        int count = 0;
    };
    struct Particle
    {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f; // degrees
        Color color{};
    };

    std::shared_ptr<Texture> texture;
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    Vec2 startLifetime{1.0f, 1.0f};
    Vec2 startSpeed{5.0f, 5.0f};
    Vec2 startSize{1.0f, 1.0f};
    Vec2 startRotation{0.0f, 0.0f};
    float rotationSpeed = 0.0f; // degrees per second
    Color startColor{};
    Gradient colorOverLifetime; // multiplies startColor when it has keys
    float endSizeScale = 1.0f;  // size at the end of life, times the start size
    float radius = 0.0f;
    Vec3 startDirection{0.0f, 1.0f, 0.0f};
    Vec3 velocity{0.0f};
    float rateOverTime = 10.0f;    // particles per second
    float rateOverDistance = 0.0f; // particles per unit the emitter moves
    std::vector<Burst> bursts;     // in time order; each fires once per cycle
    bool emissionEnabled = true;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    StopAction stopAction = StopAction::None;
    bool oldestInFront = false;
    std::uint32_t seed = 1;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused = true; }
    void Clear() { particles.clear(); }
    // Emits now, whether playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (Update calls it with the frame's scaled delta).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const { return playing && emissionEnabled; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    Color GetColor() const override { return startColor; }
    void SetColor(const Color& value) override { startColor = value; }

    void Start() override;
    void Update() override;
    void Build(DrawBuilder& out) const override;

private:
    float Random(Vec2 range);
    void Spawn();
    Vec3 EmitterPosition() const;

    std::vector<Particle> particles;
    std::mt19937 rng{1};
    bool playing = false;
    bool paused = false;
    bool started = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;
    Vec3 lastPosition{0.0f};
    std::size_t nextBurst = 0;
};

} // namespace engine
