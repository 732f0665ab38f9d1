/*
 * Pins down when a destroy takes effect. The tests build objects in the fixture's world, destroy
 * an object or a component, and read handles or a destroy count before and after a frame step. A
 * deferred destroy marks its target at once but keeps handles valid until the frame ends; an
 * immediate one clears them on the spot. Counter writes through a pointer, so the count can be
 * read after the component is gone.
 */
#include "engine/core/World.h"

#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

using engine::Component;
using engine::Handle;
using engine::Object;

struct Counter final : Component
{
    explicit Counter(int* destroyedCount) : destroyed(destroyedCount) {}
    void OnDestroy() override { ++*destroyed; }
    int* destroyed;
};

class DestroyTest : public ::testing::Test
{
protected:
    test::FrameDriver driver;
    int destroyed = 0;
};

TEST_F(DestroyTest, DeferredDestroyWaitsForEndOfFrame)
{
    Object& parent = driver.world.CreateObject("parent");
    Object& child = driver.world.CreateObject("child", &parent);
    // The counter sits on the child while the parent is destroyed, so a count of 1 shows that the
    // destroy went down the tree and ran the hook once.
    child.AddComponent<Counter>(&destroyed);
    Handle<Object> parentHandle(parent);
    Handle<Object> childHandle(child);

    driver.world.Destroy(parent);
    EXPECT_TRUE(parentHandle) << "a deferred destroy leaves the object alive until the frame ends";
    EXPECT_TRUE(parent.IsBeingDestroyed());
    EXPECT_EQ(destroyed, 0);

    driver.Step();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(driver.world.Roots().empty());
}

TEST_F(DestroyTest, ImmediateDestroyClearsHandlesAtOnce)
{
    Object& parent = driver.world.CreateObject("parent");
    Object& child = driver.world.CreateObject("child", &parent);
    Handle<Counter> component(child.AddComponent<Counter>(&destroyed));

    driver.world.DestroyImmediate(child);
    EXPECT_FALSE(component);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(parent.FindChild("child"), nullptr);
}

TEST_F(DestroyTest, ComponentMayDestroyItsOwnObjectFromUpdate)
{
    struct SelfDestruct final : Component
    {
        void Update() override
        {
            // The object goes while its own component is still inside Update, so the member write
            // below needs the component's memory to outlast the destroy.
            GetWorld().DestroyImmediate(GetObject());
            // Still safe: memory is kept until the end of the frame.
            updatedAfterDestroy = IsDestroyed();
        }
        bool updatedAfterDestroy = false;
    };
    Object& object = driver.world.CreateObject("self");
    Handle<SelfDestruct> handle(object.AddComponent<SelfDestruct>());
    driver.Step();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(driver.world.Roots().empty());
}

TEST_F(DestroyTest, DelayedDestroyUsesScaledTime)
{
    Object& object = driver.world.CreateObject("delayed");
    Handle<Object> handle(object);
    driver.world.Destroy(object, 0.2f);
    driver.Step(0.1);
    EXPECT_TRUE(handle);
    // Of the 0.2 s delay, 0.1 s has passed. At scale 0 the 0.5 s step adds nothing, and the last
    // step brings the total to 0.21 s, just past the delay.
    driver.world.GetTime().timeScale = 0.0f;
    driver.Step(0.5);
    EXPECT_TRUE(handle) << "paused time holds a delayed destroy";
    driver.world.GetTime().timeScale = 1.0f;
    driver.Step(0.11);
    EXPECT_FALSE(handle);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject)
{
    Object& object = driver.world.CreateObject("keeper");
    Counter& counter = object.AddComponent<Counter>(&destroyed);
    Handle<Counter> handle(counter);
    driver.world.Destroy(counter);
    EXPECT_TRUE(handle);
    driver.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(driver.world.LiveComponentCount(), 0u);
}

TEST_F(DestroyTest, HandlesNeverResolveToALaterObjectInTheSameSlot)
{
    Object& first = driver.world.CreateObject("first");
    Handle<Object> old(first);
    driver.world.DestroyImmediate(first);
    // Ends the frame up to which destroyed memory is kept, so that the second object may take over
    // the first one's slot.
    driver.Step();
    Object& second = driver.world.CreateObject("second");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Handle<Object>(second));
    EXPECT_NE(old, Handle<Object>(second));
}

TEST_F(DestroyTest, WorldTeardownRunsOnDestroy)
{
    {
        // A driver of its own, since the world must be torn down before the count is read; the
        // count belongs to the fixture and outlives it.
        test::FrameDriver local;
        local.world.CreateObject("a").AddComponent<Counter>(&destroyed);
        local.world.CreateObject("b").AddComponent<Counter>(&destroyed);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
