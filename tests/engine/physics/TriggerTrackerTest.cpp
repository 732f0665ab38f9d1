/*
 * Runs the same overlap scenarios against 3D and 2D box colliders and compares the exact order of
 * enter, stay and exit messages. Each Dimension supplies the calls that differ; the fixture's Make
 * builds an object from them and gives it a recorder, and Step runs one fixed step and hands over
 * what was written to the shared journal. Zones are made before movers, and the expected lists
 * name the zone's message first. The last test feeds its own collider list straight to a
 * TriggerTracker to count how often bounds are asked for.
 */
#include "engine/physics/TriggerTracker.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"

#include "tests/engine/physics/MessageRecorder.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using engine::Component;
using engine::Object;
using engine::Vec3;
using Journal = std::vector<std::string>;

// One fixed step per frame.
constexpr double StepSeconds = 0.02;

struct Dimension
{
    const char* name;
    // A square of side `size` (a 1-deep box in 3D) as a trigger or a solid collider.
    Component& (*addSquare)(Object& object, float size, bool trigger);
    // Casts without a check, so the collider must come from addSquare of the same Dimension.
    void (*setTrigger)(Component& collider, bool trigger);
};

Component& AddSquare3D(Object& object, float size, bool trigger)
{
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = {size, size, 1.0f};
    box.isTrigger = trigger;
    return box;
}

Component& AddSquare2D(Object& object, float size, bool trigger)
{
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = {size, size};
    box.isTrigger = trigger;
    return box;
}

const Dimension Dimensions[] = {
    {"World3D", AddSquare3D,
     [](Component& c, bool trigger) { static_cast<engine::BoxCollider&>(c).isTrigger = trigger; }},
    {"Plane2D", AddSquare2D,
     [](Component& c, bool trigger) { static_cast<engine::BoxCollider2D&>(c).isTrigger = trigger; }},
};

class TriggerTrackerTest : public ::testing::TestWithParam<Dimension>
{
protected:
    // Adds the collider before the recorder: the tests reach the collider as Components().front().
    Object& Make(const std::string& name, float x, float size, bool trigger)
    {
        Object& object = world.CreateObject(name);
        object.SetPosition({x, 0, 0});
        GetParam().addSquare(object, size, trigger);
        object.AddComponent<test::MessageRecorder>(journal);
        return object;
    }
    // Runs one frame (one fixed step) and returns what was delivered since the last call.
    Journal Step()
    {
        driver.Step(StepSeconds);
        return Take();
    }
    Journal Take()
    {
        Journal taken;
        // Swapping empties the journal in place, so each message is returned once and later ones
        // still arrive in the same vector.
        taken.swap(journal);
        return taken;
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    Journal journal;
};

TEST_P(TriggerTrackerTest, EnterStayExitFollowTheOverlap)
{
    Object& zone = Make("zone", 0, 2, true);
    Object& mover = Make("mover", 10, 1, false);
    Component& moverCollider = *mover.Components().front();

    const Journal both_enter{"zone:enter:mover", "mover:enter:zone"};
    const Journal both_stay{"zone:stay:mover", "mover:stay:zone"};
    const Journal both_exit{"zone:exit:mover", "mover:exit:zone"};
    struct StepCase
    {
        const char* what;
        std::function<void()> act;
        Journal expected;
    };
    // Each entry starts from the state the one before left, so their order matters. The zone spans
    // x -1..1 and the mover is 1 wide: at 0.5 it covers 0..1 and overlaps; at 1.5 it covers 1..2
    // and shares just the edge x = 1, which counts as apart. A deactivated or destroyed mover
    // hears no exit, while one whose collider is merely disabled does. The deferred Destroy lets
    // the step deliver its stay first, then the zone's exit in the same frame.
    const StepCase steps[] = {
        {"apart", [] {}, {}},
        {"moves in",
         [&] {
             mover.SetPosition({0.5f, 0, 0});
         },
         both_enter},
        {"stays", [] {}, both_stay},
        {"only touches the edge",
         [&] {
             mover.SetPosition({1.5f, 0, 0});
         },
         both_exit},
        {"back in",
         [&] {
             mover.SetPosition({-0.5f, 0.5f, 0});
         },
         both_enter},
        {"collider disabled", [&] { moverCollider.SetEnabled(false); }, both_exit},
        {"collider enabled", [&] { moverCollider.SetEnabled(true); }, both_enter},
        {"mover deactivated: only the zone hears", [&] { mover.SetActive(false); }, {"zone:exit:mover"}},
        {"mover active again", [&] { mover.SetActive(true); }, both_enter},
        {"zone no longer a trigger", [&] { GetParam().setTrigger(*zone.Components().front(), false); },
         both_exit},
        {"zone a trigger again", [&] { GetParam().setTrigger(*zone.Components().front(), true); },
         both_enter},
        {"mover destroyed at the end of the frame",
         [&] { world.Destroy(mover); },
         {"zone:stay:mover", "mover:stay:zone", "zone:exit:mover"}},
        {"gone", [] {}, {}},
    };
    for (const StepCase& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Step(), step.expected);
    }
}

TEST_P(TriggerTrackerTest, DestroyingOnlyTheColliderEndsTheContactAtOnce)
{
    Object& zone = Make("zone", 0, 2, true);
    Make("mover", 0, 1, false);
    // Also drains the two enter messages, so that Take below sees the exits alone.
    ASSERT_EQ(Step().size(), 2u);

    // The exits are read with Take, with no step in between: they are delivered during the
    // destruction itself. The step after it must not repeat them.
    world.DestroyImmediate(*zone.Components().front());
    EXPECT_EQ(Take(), (Journal{"zone:exit:mover", "mover:exit:zone"}));
    EXPECT_EQ(Step(), Journal{});
}

TEST_P(TriggerTrackerTest, HandlerMayDestroyTheOtherSide)
{
    struct Remover final : Component
    {
        // Destroys the other object in the middle of the delivery. The mover therefore never gets
        // its own enter, and the zone gets its exit within the same step.
        void OnTriggerEnter(Component& other) override { GetWorld().DestroyImmediate(other.GetObject()); }
    };
    Object& zone = Make("zone", 0, 2, true);
    zone.AddComponent<Remover>();
    Make("mover", 0, 1, false);

    EXPECT_EQ(Step(), (Journal{"zone:enter:mover", "zone:exit:mover"}));
    EXPECT_EQ(Step(), Journal{});
}

TEST_P(TriggerTrackerTest, OnlyPairsWithATriggerOnDifferentObjectsCount)
{
    Make("solid a", 0, 2, false);
    // Covers x -0.5..1.5 and so overlaps "solid a" at -1..1, yet neither is a trigger.
    Make("solid b", 0.5f, 2, false);
    Object& self = Make("self", 20, 2, true);
    GetParam().addSquare(self, 1, false); // a second collider on the trigger's own object
    EXPECT_EQ(Step(), Journal{});

    // Spans x 20..21, inside the trigger's 19..21 and across the solid's 19.5..20.5. The solid
    // pair adds nothing, so each side hears one enter.
    Make("solid c", 20.5f, 1, false); // meets the trigger and the solid of "self"
    EXPECT_EQ(Step(), (Journal{"self:enter:solid c", "solid c:enter:self"}));
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Spaces, TriggerTrackerTest, ::testing::ValuesIn(Dimensions),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TriggerTrackerDepthTest, FlatBoxesMeetAtOneDepthIn3DAndAtAnyIn2D)
{
    struct Case
    {
        const char* name;
        bool twoD;
        float moverZ;
        bool meets;
    };
    const Case cases[] = {
        {"3D, same depth", false, 0.0f, true},
        {"3D, other depth", false, 1.0f, false},
        {"2D, other depth", true, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::FrameDriver driver;
        Journal journal;
        auto make = [&](const std::string& name, float z, bool trigger)
        {
            Object& o = driver.world.CreateObject(name);
            o.SetPosition({0, 0, z});
            if (c.twoD)
                o.AddComponent<engine::BoxCollider2D>().isTrigger = trigger;
            else
            {
                auto& box = o.AddComponent<engine::BoxCollider>();
                // No depth at all: two such boxes at z = 0 share a flat region of zero thickness
                // and still have to meet, unlike the squares above that share just an edge in x.
                box.size = {1, 1, 0};
                box.isTrigger = trigger;
            }
            o.AddComponent<test::MessageRecorder>(journal);
        };
        make("zone", 0.0f, true);
        make("mover", c.moverZ, false);
        driver.Step(StepSeconds);
        EXPECT_EQ(journal.size(), c.meets ? 2u : 0u);
    }
}

// A collider that counts how often its bounds are asked for.
class CountingCollider final : public Component
{
public:
    bool isTrigger = false;
    mutable int boundsAsked = 0;

    engine::Bounds Bounds() const
    {
        ++boundsAsked;
        return {GetObject().Position(), Vec3(1.0f)};
    }
};

TEST(TriggerTrackerStepTest, BoundsAreComputedOnlyWhileATriggerOrAContactIsThere)
{
    test::FrameDriver driver;
    CountingCollider& a = driver.world.CreateObject("a").AddComponent<CountingCollider>();
    CountingCollider& b = driver.world.CreateObject("b").AddComponent<CountingCollider>();
    const std::vector<CountingCollider*> colliders{&a, &b};
    engine::TriggerTracker tracker(engine::TriggerTracker::Space::World3D);
    // Reads and zeroes both counters, so each expectation covers just the steps since the last
    // call.
    auto asked = [&]
    {
        const int count = a.boundsAsked + b.boundsAsked;
        a.boundsAsked = b.boundsAsked = 0;
        return count;
    };

    tracker.StepColliders(colliders);
    EXPECT_EQ(asked(), 0) << "no trigger";

    a.isTrigger = true;
    tracker.StepColliders(colliders);
    // One request for each collider: the bounds of the one that is no trigger are needed too, to
    // test the pair.
    EXPECT_EQ(asked(), 2);
    EXPECT_TRUE(tracker.HasContacts());

    // The contact still has to end, so this step looks once more; the next does not.
    a.isTrigger = false;
    tracker.StepColliders(colliders);
    EXPECT_EQ(asked(), 2);
    EXPECT_FALSE(tracker.HasContacts());
    tracker.StepColliders(colliders);
    EXPECT_EQ(asked(), 0);

    a.isTrigger = true;
    a.SetEnabled(false);
    tracker.StepColliders(colliders);
    EXPECT_EQ(asked(), 0) << "a disabled trigger";
}

} // namespace
