/*
 * Moves a box-shaped character through a small scene and checks where it stops and which sides
 * report contact. The fixture builds the floor, the wall and the character anew for each test.
 * Tests put the character at a known position, call Move or SimpleMove, and compare its position
 * with worked-out values, since both act on the object's transform directly.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using engine::CharacterMover;

// A floor whose top is at y 0 and a wall whose left face is at x 10; the character (half a
// unit to the sides, one unit up and down) starts at (0, 3, 0).
class CharacterMoverTest : public ::testing::Test
{
protected:
    // Sizes are full extents around the object's position. The floor, 2 high and centered at y -1,
    // therefore ends at 0, and the wall, 2 wide and centered at x 11, begins at 10. The expected
    // values in the tests depend on these numbers.
    void SetUp() override
    {
        engine::World& world = driver.world;
        world.GetOrAddSystem<engine::Physics>();
        engine::Object& floor = world.CreateObject("Floor");
        floor.SetPosition({0.0f, -1.0f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().size = {100.0f, 2.0f, 100.0f};
        engine::Object& wall = world.CreateObject("Wall");
        wall.SetPosition({11.0f, 5.0f, 0.0f});
        wall.AddComponent<engine::BoxCollider>().size = {2.0f, 10.0f, 100.0f};
        engine::Object& object = world.CreateObject("Character");
        object.SetPosition({0.0f, 3.0f, 0.0f});
        // Its own collider never blocks it.
        object.AddComponent<engine::BoxCollider>().size = {1.0f, 2.0f, 1.0f};
        mover = &object.AddComponent<CharacterMover>();
    }

    engine::Vec3 At() const { return mover->GetObject().Position(); }

    test::FrameDriver driver;
    CharacterMover* mover = nullptr;
};

TEST_F(CharacterMoverTest, MovesAsFarAsTheCollidersAllow)
{
    struct Case
    {
        const char* what;
        engine::Vec3 motion;
        engine::Vec3 end;
        std::uint8_t flags;
    };
    // The gap the mover keeps from a surface. Resting on the floor, the center is at 0 + 1 + 0.01
    // = 1.01; against the wall it is at 10 - 0.5 - 0.01 = 9.49.
    const float skin = 0.01f;
    // A blocked direction cuts just that part of the motion: pressed into the floor, the character
    // still covers its full 4 units along x. Contacts on two sides in one move are combined in the
    // flags.
    const Case cases[] = {
        {"free in the air", {1.0f, 0.5f, -2.0f}, {1.0f, 3.5f, -2.0f}, CharacterMover::None},
        {"down onto the floor", {0.0f, -5.0f, 0.0f}, {0.0f, 1.0f + skin, 0.0f}, CharacterMover::Below},
        {"into the wall", {20.0f, 0.0f, 0.0f}, {9.5f - skin, 3.0f, 0.0f}, CharacterMover::Sides},
        {"along the floor while pressed into it",
         {4.0f, -5.0f, 0.0f},
         {4.0f, 1.0f + skin, 0.0f},
         CharacterMover::Below},
        {"into the wall and the floor at once",
         {20.0f, -5.0f, 0.0f},
         {9.5f - skin, 1.0f + skin, 0.0f},
         CharacterMover::Sides | CharacterMover::Below},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows start from the same place, whatever the one before did.
        mover->GetObject().SetPosition({0.0f, 3.0f, 0.0f});
        EXPECT_EQ(mover->Move(c.motion), c.flags);
        EXPECT_NEAR(At().x, c.end.x, 1e-4f);
        EXPECT_NEAR(At().y, c.end.y, 1e-4f);
        EXPECT_NEAR(At().z, c.end.z, 1e-4f);
        // IsGrounded reports the outcome of the latest Move, so it must go back to false after a
        // row without floor contact.
        EXPECT_EQ(mover->IsGrounded(), (c.flags & CharacterMover::Below) != 0);
    }
}

TEST_F(CharacterMoverTest, TriggersAndOtherLayersDoNotBlock)
{
    engine::Object& zone = driver.world.CreateObject("Zone");
    zone.SetPosition({3.0f, 3.0f, 0.0f});
    zone.AddComponent<engine::BoxCollider>().isTrigger = true;
    mover->Move({2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(At().x, 2.0f, 1e-4f) << "a trigger lets the character through";

    // With the floor off the mask, the fall of 5 from y 3 is not cut short and ends at -2.
    mover->layerMask = 1u << 5;
    mover->GetObject().SetPosition({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(mover->Move({0.0f, -5.0f, 0.0f}), CharacterMover::None);
    EXPECT_NEAR(At().y, -2.0f, 1e-4f) << "the floor is not on the mask's layer";
}

TEST_F(CharacterMoverTest, SimpleMoveGoesTheSameDistanceAtEveryFrameRate)
{
    for (const int fps : {30, 60, 144})
    {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        // Rests the skin's width above the floor, with the wall far ahead.
        mover->GetObject().SetPosition({-20.0f, 1.0f + 0.01f, 0.0f});
        for (int i = 0; i < fps; ++i)
        {
            // SimpleMove takes a speed and no time, so the frame length has to come from the step
            // before it. At 30 fps one second is 30 moves of 0.1, which leads from -20 to -17.
            driver.Step(1.0 / fps);
            mover->SimpleMove({3.0f, 0.0f, 0.0f});
        }
        // Looser than in the other tests, as up to 144 small additions gather rounding error.
        EXPECT_NEAR(At().x, -17.0f, 1e-3f);
    }
}

} // namespace
