/*
 * Checks the particle emitter wrapper and the handler that sweeps it across the screen.
 * CustomParticles::CreateInstance builds a paused emitter with base settings; presets and colours
 * then change those settings, and emission starts only with Play or with the handler's sweep.
 * ParticlesHandler moves the object that holds the particles and stops the emitter at half of the
 * static PelluviaController::ScreenWidth, so that width is set before a sweep starts.
 */
#include "tasks/toolkit/CustomParticles.h"

#include "tasks/toolkit/ParticlesHandler.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class CustomParticlesTest : public ScreenWorldTest
{
};

TEST_F(CustomParticlesTest, TheEmitterStartsPausedAtTheRootWithTheBaseSetUp)
{
    // With a null parent the emitter's object becomes a root of the world, placed at the origin.
    CustomParticles* particles = CustomParticles::CreateInstance(nullptr);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetObject().Name(), "ParticleEmitter");
    EXPECT_EQ(particles->GetObject().Parent(), nullptr);
    EXPECT_EQ(particles->GetObject().LocalPosition(), engine::Vec3(0, 0, 0));
    engine::ParticleEmitter* emitter = particles->Emitter();
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(emitter->startSize, engine::Vec2(4, 25));
    EXPECT_EQ(emitter->radius, 50.0f);
    EXPECT_EQ(emitter->velocity, engine::Vec3(0, -70, 0));
    EXPECT_EQ(emitter->stopAction, engine::ParticleEmitter::StopAction::Destroy);
    // The two points fit a straight fade from full alpha at 0.2 of the lifetime to nothing at its
    // end: 0.6 is half way between, so the alpha is 0.5.
    EXPECT_NEAR(emitter->colorOverLifetime.Evaluate(0.2f).a, 1.0f, 1e-4f);
    EXPECT_NEAR(emitter->colorOverLifetime.Evaluate(0.6f).a, 0.5f, 1e-4f);
    // The same ten steps are run before and after Play. No particles in the first run shows that
    // the emitter really waits, because ten steps are enough to emit some once it plays.
    driver.Steps(10);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    particles->Play();
    driver.Steps(10);
    EXPECT_GT(emitter->ParticleCount(), 0);
}

TEST_F(CustomParticlesTest, AMissingTextureIsLogged)
{
    // The capture has to exist before the emitter is created, since the message is logged during
    // creation.
    engine::LogCapture log;
    CustomParticles::CreateInstance(nullptr, "Textures/none_such");
    EXPECT_TRUE(log.Mentions("!!! There is no texture by path=Textures/none_such"));
}

TEST_F(CustomParticlesTest, PresetsRetuneTheEmitterAndStayPaused)
{
    struct Case
    {
        void (CustomParticles::*preset)();
        float lifetime;
        float rate;
        engine::Vec2 size;
        // Whether the stop action is Destroy after the preset. The base set-up already has
        // Destroy, so a false here means the preset changed it.
        bool destroys;
        // Whether the particles change size over their lifetime. This is off in the pointer row
        // because a new emitter has it off, not because that preset clears it.
        bool shrinks;
    };
    const Case cases[] = {
        {&CustomParticles::PresetPointer, 1.0f, 70, {25, 25}, false, false},
        {&CustomParticles::PresetSeaBattle, 1.0f, 60, {35, 155}, true, true},
        {&CustomParticles::PresetFlyStars, 0.8f, 70, {25, 45}, true, true},
        {&CustomParticles::PresetSmoke, 1.0f, 90, {90, 155}, false, true},
    };
    for (const Case& c : cases)
    {
        // Each row needs a fresh emitter: presets write over the current settings and do not reset
        // the rest, so a shared one would carry values from row to row.
        CustomParticles* particles = CustomParticles::CreateInstance(nullptr);
        (particles->*c.preset)();
        engine::ParticleEmitter* emitter = particles->Emitter();
        EXPECT_EQ(emitter->startLifetime.x, c.lifetime);
        EXPECT_EQ(emitter->rateOverTime, c.rate);
        EXPECT_EQ(emitter->startSize, c.size);
        EXPECT_EQ(emitter->stopAction == engine::ParticleEmitter::StopAction::Destroy, c.destroys);
        EXPECT_EQ(particles->SizeOverLifetime(), c.shrinks);
        // In world space, particles already emitted stay where they are when the emitter moves,
        // which leaves a trail behind it.
        EXPECT_EQ(emitter->simulationSpace, engine::ParticleEmitter::SimulationSpace::World);
        EXPECT_FALSE(emitter->IsPlaying());
    }
    // The pointer preset after the sea battle keeps the particles shrinking.
    CustomParticles* both = CustomParticles::CreateInstance(nullptr);
    // The pointer preset does not touch the size setting, so the result depends on which preset
    // ran before it.
    both->PresetSeaBattle();
    both->PresetPointer();
    EXPECT_TRUE(both->SizeOverLifetime());
}

TEST_F(CustomParticlesTest, ColoursFadeOnlyToAGivenEndColour)
{
    CustomParticles* particles = CustomParticles::CreateInstance(nullptr);
    // One colour makes the gradient constant and replaces the base fade, so the alpha is still 1
    // at the end of the lifetime.
    particles->SetColors({1, 0, 0, 1});
    EXPECT_EQ(particles->Emitter()->colorOverLifetime.Evaluate(1.0f), (engine::Color{1, 0, 0, 1}));
    // With an end colour the gradient reaches it exactly, including its own alpha of 0.5.
    particles->SetColors({1, 0, 0, 1}, {0, 0, 1, 0.5f});
    const engine::Color end = particles->Emitter()->colorOverLifetime.Evaluate(1.0f);
    EXPECT_EQ(end, (engine::Color{0, 0, 1, 0.5f}));
}

TEST_F(CustomParticlesTest, TheHandlerSweepsTheRightHalfAndThenStops)
{
    // The sweep ends at half this width, x 500. The value is static and shared, so it is set
    // before the handler starts.
    PelluviaController::ScreenWidth = 1000.0f;
    engine::Object& holder = World().CreateObject("sweep");
    CustomParticles* particles = CustomParticles::CreateInstance(&holder);
    ParticlesHandler& handler = holder.AddComponent<ParticlesHandler>();
    // The argument is the height of the sweep and shows up as the holder's y. Starting the sweep
    // also starts the emitter, with no separate Play.
    handler.StartHorizontalEmission(20.0f);
    EXPECT_TRUE(particles->Emitter()->IsPlaying());
    driver.Steps(60);
    // The holder moves at 400 units per second and sixty steps make one second, hence x 400, with
    // room for about one step of 6.7 units either way.
    EXPECT_NEAR(holder.Position().x, 400.0f, 8.0f);
    EXPECT_EQ(holder.Position().y, 20.0f);
    // At full speed 80 steps would reach about 533, past the limit of 500, so by now the sweep has
    // ended and the emitter has stopped.
    driver.Steps(20);
    EXPECT_LE(holder.Position().x, 500.0f);
    EXPECT_FALSE(particles->Emitter()->IsPlaying());
}

TEST_F(CustomParticlesTest, TheHandlerStillMovesOntoTheScreensHalfWidth)
{
    PelluviaController::ScreenWidth = 1000.0f;
    engine::Object& holder = World().CreateObject("sweep");
    CustomParticles* particles = CustomParticles::CreateInstance(&holder);
    ParticlesHandler& handler = holder.AddComponent<ParticlesHandler>();
    handler.StartHorizontalEmission();
    // Steps of 100 units land exactly on x 500, which is still inside the sweep.
    driver.Steps(5, 0.25);
    EXPECT_FLOAT_EQ(holder.Position().x, 500.0f);
    EXPECT_TRUE(particles->Emitter()->IsPlaying());
    // The next step would go to 600. The handler stops the emitter and leaves the holder at 500
    // instead of moving past the limit.
    driver.Step(0.25);
    EXPECT_FLOAT_EQ(holder.Position().x, 500.0f);
    EXPECT_FALSE(particles->Emitter()->IsPlaying());
}

} // namespace
} // namespace pelluvia::test
