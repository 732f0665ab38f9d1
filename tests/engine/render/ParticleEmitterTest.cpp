#include "engine/render/DrawBuilder.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

using engine::ParticleEmitter;

class ParticleEmitterTest : public ::testing::Test
{
protected:
    ParticleEmitter& Emitter()
    {
        auto& e = driver.world.CreateObject("stars").AddComponent<ParticleEmitter>();
        e.rateOverTime = 10;
        e.startLifetime = {1, 1};
        e.radius = 2;
        e.startSpeed = {1, 3};
        return e;
    }
    test::FrameDriver driver;
};

TEST_F(ParticleEmitterTest, SameSeedAndClockGiveTheSameParticles)
{
    ParticleEmitter& a = Emitter();
    ParticleEmitter& b = Emitter();
    driver.Steps(30, 0.02);
    ASSERT_GT(a.ParticleCount(), 0);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}

TEST_F(ParticleEmitterTest, RateLifetimeAndBurstsSetTheCount)
{
    ParticleEmitter& e = Emitter();
    e.bursts = {{0.5f, 7}};
    driver.Step(0.0); // Start: plays on awake
    driver.Steps(4, 0.1);
    EXPECT_EQ(e.ParticleCount(), 4) << "10 per second for 0.4 s";
    driver.Steps(2, 0.1);
    EXPECT_EQ(e.ParticleCount(), 6 + 7) << "the burst at 0.5 s";
    driver.Steps(10, 0.1);
    EXPECT_EQ(e.ParticleCount(), 10) << "each lives one second";
}

TEST_F(ParticleEmitterTest, StopEndsEmissionAndDestroyRemovesTheEmptyEmitter)
{
    ParticleEmitter& e = Emitter();
    e.stopAction = ParticleEmitter::StopAction::Destroy;
    engine::Handle<engine::Object> object(e.GetObject());
    driver.Steps(5, 0.1);
    e.Stop();
    EXPECT_FALSE(e.IsEmitting());
    const int left = e.ParticleCount();
    driver.Step(0.1);
    EXPECT_EQ(e.ParticleCount(), left) << "live particles go on, no new ones come";
    driver.Steps(12, 0.1);
    EXPECT_FALSE(object) << "destroyed once its last particle died";
}

TEST_F(ParticleEmitterTest, PausedTimeFreezesParticlesAndEmitDrawsAQuadEach)
{
    ParticleEmitter& e = Emitter();
    e.rateOverTime = 0;
    e.playOnAwake = false;
    e.Emit(3);
    driver.world.GetTime().timeScale = 0;
    const auto before = e.Particles()[0].position;
    driver.Steps(5, 0.1);
    EXPECT_EQ(e.Particles()[0].position, before);
    engine::DrawList list;
    engine::DrawBuilder builder(list);
    e.Build(builder);
    EXPECT_EQ(list.vertices.size(), 12u);
}

} // namespace
