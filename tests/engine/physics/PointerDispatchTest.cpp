#include "engine/physics/PointerDispatch.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/SphereCollider.h"

#include "tests/engine/physics/MessageRecorder.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using Journal = std::vector<std::string>;

class PointerDispatchTest : public ::testing::Test
{
protected:
    PointerDispatchTest()
    {
        Object& cameraObject = world.CreateObject("camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
    }

    // A flat 2 x 2 box button with a recorder.
    Object& Button(const std::string& name, Vec3 position)
    {
        Object& object = world.CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::BoxCollider>().size = {2, 2, 0};
        object.AddComponent<test::MessageRecorder>(journal);
        return object;
    }

    // One frame with the mouse over `worldPoint`; `down`/`up` inject button 0 changes.
    Journal Frame(Vec2 worldPoint, bool down = false, bool up = false)
    {
        const Vec3 pixel = camera->WorldToScreenPoint({worldPoint, 0.0f});
        world.GetInput().InjectMouseMove({pixel.x, pixel.y});
        if (down) world.GetInput().InjectMouseButton(0, true);
        if (up) world.GetInput().InjectMouseButton(0, false);
        driver.Step();
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    static Journal Without(Journal entries, const std::vector<std::string>& hidden)
    {
        std::erase_if(entries,
                      [&](const std::string& e)
                      {
                          const std::string message = e.substr(e.find(':') + 1);
                          return std::find(hidden.begin(), hidden.end(), message) != hidden.end();
                      });
        return entries;
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Camera* camera = nullptr;
    Journal journal;
};

const Vec2 OverA{-3.0f, 0.5f};
const Vec2 OverB{3.0f, -0.5f};
const Vec2 OverNothing{0.0f, 3.0f};

TEST_F(PointerDispatchTest, PressAndReleaseReachThePressedObject)
{
    struct FrameStep
    {
        Vec2 at;
        bool down;
        bool up;
    };
    struct Case
    {
        const char* name;
        std::vector<FrameStep> frames;
        Journal expected; // hover messages left out
    };
    const Case cases[] = {
        {"press and release on a",
         {{OverA, true, false}, {OverA, false, true}},
         {"a:down", "a:upAsButton", "a:up"}},
        {"release over b", {{OverA, true, false}, {OverB, false, true}}, {"a:down", "a:up"}},
        {"release over nothing", {{OverA, true, false}, {OverNothing, false, true}}, {"a:down", "a:up"}},
        {"away and back before release",
         {{OverA, true, false}, {OverB, false, false}, {OverA, false, true}},
         {"a:down", "a:upAsButton", "a:up"}},
        {"press over nothing, release on a", {{OverNothing, true, false}, {OverA, false, true}}, {}},
        {"press and release within one frame", {{OverB, true, true}}, {"b:down", "b:upAsButton", "b:up"}},
    };
    Button("a", {-3, 0, 0});
    Button("b", {3, 0, 0});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Journal all;
        for (const FrameStep& f : c.frames)
            for (const std::string& e : Frame(f.at, f.down, f.up))
                all.push_back(e);
        EXPECT_EQ(Without(all, {"enter", "over", "exit"}), c.expected);
        Frame(OverNothing);
    }
}

TEST_F(PointerDispatchTest, HoverEntersOversAndExits)
{
    Button("a", {-3, 0, 0});
    Button("b", {3, 0, 0});
    EXPECT_EQ(Frame(OverNothing), Journal{});
    EXPECT_EQ(Frame(OverA), (Journal{"a:enter", "a:over"}));
    EXPECT_EQ(Frame(OverA), Journal{"a:over"});
    EXPECT_EQ(Frame(OverB), (Journal{"a:exit", "b:enter", "b:over"}));
    EXPECT_EQ(Frame(OverB, true), (Journal{"b:down", "b:over"})) << "press comes before hover";
    EXPECT_EQ(Frame(OverNothing, false, true), (Journal{"b:up", "b:exit"}));
}

TEST_F(PointerDispatchTest, NearestColliderTakesThePointer)
{
    struct Case
    {
        const char* name;
        float buttonZ;
        bool overlay2D; // a handler-less 2D box, else a handler-less 3D sphere
        float overlayZ;
        bool buttonGetsIt;
    };
    const Case cases[] = {
        {"2D overlay in front protects the button", 0.0f, true, -1.0f, false},
        {"2D overlay behind", 0.0f, true, 1.0f, true},
        {"2D overlay at the same depth wins", 0.0f, true, 0.0f, false},
        {"3D sphere in front protects the button", 0.0f, false, -2.0f, false},
        {"3D sphere behind", -2.0f, false, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object& button = Button("button", {-3, 0, c.buttonZ});
        Object& overlay = world.CreateObject("overlay");
        overlay.SetPosition({-3, 0, c.overlayZ});
        if (c.overlay2D)
            overlay.AddComponent<engine::BoxCollider2D>().size = {20, 20};
        else
            overlay.AddComponent<engine::SphereCollider>().radius = 1.5f;
        Journal got = Frame(OverA, true);
        for (const std::string& e : Frame(OverA, false, true))
            got.push_back(e);
        EXPECT_EQ(std::count(got.begin(), got.end(), "button:down"), c.buttonGetsIt ? 1 : 0);
        EXPECT_EQ(std::count(got.begin(), got.end(), "button:upAsButton"), c.buttonGetsIt ? 1 : 0);
        world.DestroyImmediate(button);
        world.DestroyImmediate(overlay);
        Frame(OverNothing);
    }
}

TEST_F(PointerDispatchTest, MessagesSkipWhatIsOffOrGone)
{
    Object& a = Button("a", {-3, 0, 0});
    Button("b", {-3, 0, 1}); // right behind a

    // A disabled handler still hears its object's pointer messages.
    a.GetComponent<test::MessageRecorder>()->SetEnabled(false);
    EXPECT_EQ(Without(Frame(OverA, true), {"enter", "over"}), Journal{"a:down"});
    a.GetComponent<test::MessageRecorder>()->SetEnabled(true);
    Frame(OverA, false, true);

    // A disabled collider lets the pointer through to what is behind.
    a.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Without(Frame(OverA, true), {"enter", "over", "exit"}), Journal{"b:down"});
    Frame(OverA, false, true);
    a.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Frame(OverNothing);

    // The pressed object destroyed before release: no release, no crash.
    Frame(OverA, true);
    world.DestroyImmediate(a);
    EXPECT_EQ(Without(Frame(OverA, false, true), {"enter", "over"}), Journal{});
    EXPECT_EQ(world.GetSystem<engine::PointerDispatch>()->Pressed(), nullptr);
}

TEST_F(PointerDispatchTest, NothingIsUnderThePointerWithoutAMainCamera)
{
    Button("a", {-3, 0, 0});
    camera->SetEnabled(false);
    EXPECT_EQ(Frame(OverA, true), Journal{});
    camera->SetEnabled(true);
    world.GetInput().InjectMouseMove({-50.0f, 10.0f}); // outside the screen
    driver.Step();
    EXPECT_EQ(world.GetSystem<engine::PointerDispatch>()->Hovered(), nullptr);
}

} // namespace
