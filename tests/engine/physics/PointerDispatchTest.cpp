/*
 * Drives mouse input through whole frames and checks which pointer messages reach which object,
 * and in what order. Recorders on the objects write entries such as "a:down" into one shared
 * journal; a frame helper injects the mouse state, steps the driver and hands back what was
 * written. Most tests compare that list with an expected one, sometimes with the hover messages
 * filtered out. The cases cover press and release, hover, competing colliders, disabled or
 * destroyed targets, and scenes that change under a mouse that stays put.
 */
#include "engine/physics/PointerDispatch.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SphereCollider.h"

#include "tests/engine/physics/MessageRecorder.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // The body runs after the members declared further down are initialised, so `world` is usable
    // here. Pointer rays need a camera tagged as the main one; at z = -10 it looks onto the plane
    // z = 0 where the buttons stand.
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
        // The point is taken on the plane z = 0 and projected through the camera as it is now. If
        // the camera moves, the same world point gives another pixel; a test that needs a still
        // mouse uses `FrameAt` instead.
        const Vec3 pixel = camera->WorldToScreenPoint({worldPoint, 0.0f});
        return FrameAt({pixel.x, pixel.y}, down, up);
    }
    // The same with the mouse at `pixel`.
    Journal FrameAt(Vec2 pixel, bool down = false, bool up = false)
    {
        // The move is injected first, then down, then up. With both flags set, the frame carries a
        // complete click at the new position.
        world.GetInput().InjectMouseMove(pixel);
        if (down) world.GetInput().InjectMouseButton(0, true);
        if (up) world.GetInput().InjectMouseButton(0, false);
        driver.Step();
        Journal taken;
        // Swapping empties the journal for the next frame. Only this place clears it, so entries
        // written between two frames, for example while an object is destroyed, show up in the
        // later result.
        taken.swap(journal);
        return taken;
    }

    // Drops entries by the part after the first colon, so hiding "enter" removes "a:enter" and
    // "b:enter" alike. An entry without a colon is compared whole, since `npos + 1` wraps to 0.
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

// With 2 x 2 buttons at x = -3 and x = 3, the first two points lie inside one button each, off its
// centre; (0, 3) is clear of both.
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
    // A release sends "upAsButton" before "up", and only if the pointer is then over the pressed
    // object; where it went in between does not matter. "up" goes to the pressed object even when
    // the release is elsewhere. A press over nothing leaves a later release over "a" without
    // effect.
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
    // Both buttons live through all the cases, so pointer state has to be cleared after each one.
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
        // Moves the pointer off the buttons and throws away the resulting exit message, so the
        // next case starts with nothing hovered and an empty journal.
        Frame(OverNothing);
    }
}

TEST_F(PointerDispatchTest, HoverEntersOversAndExits)
{
    Button("a", {-3, 0, 0});
    Button("b", {3, 0, 0});
    EXPECT_EQ(Frame(OverNothing), Journal{});
    // The first frame over an object brings both messages; later ones bring "over" alone.
    EXPECT_EQ(Frame(OverA), (Journal{"a:enter", "a:over"}));
    EXPECT_EQ(Frame(OverA), Journal{"a:over"});
    // The old object is left before the new one is entered, within the same frame.
    EXPECT_EQ(Frame(OverB), (Journal{"a:exit", "b:enter", "b:over"}));
    EXPECT_EQ(Frame(OverB, true), (Journal{"b:down", "b:over"})) << "press comes before hover";
    // The release reaches the pressed "b" although the pointer has already left it, and comes
    // before the exit. There is no "upAsButton", because the pointer is over nothing.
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
    // The overlay has no recorder, yet it still takes the pointer from a button behind it. The
    // sphere is compared by its surface, not its centre: with radius 1.5 at z = -2 it reaches
    // about z = -3.5, in front of the button at 0. At z = 0 it reaches about -1.5, behind the
    // button at -2.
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
        // Press and release are joined in one list and then counted, so hover messages and their
        // order play no part here.
        Journal got = Frame(OverA, true);
        for (const std::string& e : Frame(OverA, false, true))
            got.push_back(e);
        EXPECT_EQ(std::count(got.begin(), got.end(), "button:down"), c.buttonGetsIt ? 1 : 0);
        EXPECT_EQ(std::count(got.begin(), got.end(), "button:upAsButton"), c.buttonGetsIt ? 1 : 0);
        world.DestroyImmediate(button);
        world.DestroyImmediate(overlay);
        // Without this frame, the journal and the hover state of the destroyed objects would run
        // into the next case.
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
    // Releases the button and discards the messages, so the next press is a new one.
    Frame(OverA, false, true);

    // A disabled collider lets the pointer through to what is behind.
    a.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // "exit" is hidden here as well, because the pointer passes from "a" to "b" in this frame.
    EXPECT_EQ(Without(Frame(OverA, true), {"enter", "over", "exit"}), Journal{"b:down"});
    Frame(OverA, false, true);
    // Puts "a" back in front and then moves the pointer away, so the last part begins from a clean
    // hover state.
    a.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Frame(OverNothing);

    // The pressed object destroyed before release: no release, no crash.
    Frame(OverA, true);
    world.DestroyImmediate(a);
    // With "a" gone, "b" lies under the pointer at the release. It gets hover messages, which are
    // hidden, but no "up", since it was not the one pressed. "exit" is not hidden, so the
    // destroyed object must not report one either.
    EXPECT_EQ(Without(Frame(OverA, false, true), {"enter", "over"}), Journal{});
    // The press must be forgotten too; a pointer kept here would refer to a destroyed object.
    EXPECT_EQ(world.GetSystem<engine::PointerDispatch>()->Pressed(), nullptr);
}

TEST_F(PointerDispatchTest, NothingIsUnderThePointerWithoutAMainCamera)
{
    Button("a", {-3, 0, 0});
    // Disabling the component is enough to leave the dispatch without a camera. The helper can
    // still turn the world point into a pixel through its own pointer.
    camera->SetEnabled(false);
    EXPECT_EQ(Frame(OverA, true), Journal{});
    camera->SetEnabled(true);
    // Injected directly as a pixel, because the position has to be off the screen rather than over
    // some world point.
    world.GetInput().InjectMouseMove({-50.0f, 10.0f}); // outside the screen
    driver.Step();
    EXPECT_EQ(world.GetSystem<engine::PointerDispatch>()->Hovered(), nullptr);
}

TEST_F(PointerDispatchTest, ScreenChangesUnderAStillPointerEnterAndExit)
{
    // Each change is made before a frame with the mouse where it was; the hover messages of that
    // frame follow.
    struct Step
    {
        // `std::function` rather than a function pointer, because the changes capture the objects
        // they act on.
        std::function<void()> change;
        Journal expected;
    };
    struct Case
    {
        const char* name;
        // Building is delayed until the case runs; otherwise the objects of every case would stand
        // in the world together.
        std::function<std::vector<Step>()> build; // makes the scene, returns its steps
    };
    const auto still = [] {};
    // Despite its name it adds no collider, only a recorder; the caller attaches the shape under
    // test.
    const auto plainBox = [this](const char* name, Vec3 at) -> Object&
    {
        Object& object = world.CreateObject(name);
        object.SetPosition(at);
        object.AddComponent<test::MessageRecorder>(journal);
        return object;
    };
    const Case cases[] = {
        {"a 3D box slides under the pointer and away",
         [&]
         {
             // `a` is itself a reference, so capturing it by reference binds to the object, which
             // outlives this function. A local pointer captured that way would dangle when the
             // steps run, which is why other cases capture `box` by value.
             Object& a = Button("a", {-10, 0, 0});
             return std::vector<Step>{{still, {}},
                                      {[&a] {
                                           a.SetPosition({-3, 0, 0});
                                       },
                                       {"a:enter", "a:over"}},
                                      {still, {"a:over"}},
                                      {[&a] {
                                           a.SetPosition({10, 0, 0});
                                       },
                                       {"a:exit"}},
                                      {still, {}}};
         }},
        {"its parent carries a 3D box in",
         [&]
         {
             Object& parent = world.CreateObject("parent");
             parent.SetPosition({-10, 0, 0});
             // The enter expected after the parent moves to x = -3 needs `SetParent` to keep the
             // button's world position, leaving it at the parent's own spot. Scaling the parent to
             // 0.1 then cuts the half height to 0.1, below the pointer's y of 0.5.
             Button("a", {-10, 0, 0}).SetParent(&parent);
             return std::vector<Step>{{still, {}},
                                      {[&parent] {
                                           parent.SetPosition({-3, 0, 0});
                                       },
                                       {"a:enter", "a:over"}},
                                      {[&parent] {
                                           parent.SetLocalScale({0.1f, 0.1f, 1});
                                       },
                                       {"a:exit"}}};
         }},
        {"a 3D box grows, moves its centre and shrinks",
         [&]
         {
             auto* collider = Button("a", {0, 0, 0}).GetComponent<engine::BoxCollider>();
             // These refer straight to the collider's fields, which are changed by plain
             // assignment with no setter to announce it. A width of 7 reaches x = -3.5 and covers
             // the pointer at -3; a width of 2 reaches only -1, until the centre itself moves to
             // -3.
             auto& box = collider->size;
             auto& centre = collider->center;
             return std::vector<Step>{{still, {}},
                                      {[&box] {
                                           box = {7, 2, 0};
                                       },
                                       {"a:enter", "a:over"}},
                                      {[&box] {
                                           box = {2, 2, 0};
                                       },
                                       {"a:exit"}},
                                      {[&centre] {
                                           centre = {-3, 0, 0};
                                       },
                                       {"a:enter", "a:over"}}};
         }},
        {"a sphere swells",
         [&]
         {
             auto& sphere = plainBox("s", {0, 0, 0}).AddComponent<engine::SphereCollider>();
             sphere.radius = 1.0f;
             // The pointer is about 3.04 units from the centre in the plane z = 0: outside radius
             // 1, inside radius 4.
             return std::vector<Step>{{still, {}},
                                      {[&sphere] { sphere.radius = 4.0f; }, {"s:enter", "s:over"}}};
         }},
        {"a 2D box grows, then its offset takes it away",
         [&]
         {
             auto& box = plainBox("b", {0, 0, 0}).AddComponent<engine::BoxCollider2D>();
             // 8 wide, the box spans x from -4 to 4 and covers the pointer; the offset of 5 shifts
             // that span to 1 to 9.
             return std::vector<Step>{{still, {}},
                                      {[&box] {
                                           box.size = {8, 2};
                                       },
                                       {"b:enter", "b:over"}},
                                      {[&box] {
                                           box.offset = {5, 0};
                                       },
                                       {"b:exit"}}};
         }},
        {"a polygon gets a corner under the pointer",
         [&]
         {
             auto& shape = plainBox("p", {0, 0, 0}).AddComponent<engine::PolygonCollider2D>();
             shape.points = {{0, 0}, {1, 0}, {0, 1}};
             return std::vector<Step>{{still, {}},
                                      {[&shape]
                                       {
                                           // Single points are edited in place, so the list keeps
                                           // its length. The slanted edge from (0, 0) to (-6, 2)
                                           // is at y = 1 where x = -3, so the pointer at y = 0.5
                                           // falls inside the triangle.
                                           shape.points[1] = {-6, 0};
                                           shape.points[2] = {-6, 2};
                                       },
                                       {"p:enter", "p:over"}}};
         }},
        {"a collider switched off and on, its object deactivated and activated",
         [&]
         {
             Object& a = Button("a", {-3, 0, 0});
             auto* box = a.GetComponent<engine::BoxCollider>();
             // Switching the collider off still sends an exit, while deactivating the whole object
             // sends nothing. Both start with a new enter when undone.
             return std::vector<Step>{{still, {"a:enter", "a:over"}},
                                      {[box] { box->SetEnabled(false); }, {"a:exit"}},
                                      {[box] { box->SetEnabled(true); }, {"a:enter", "a:over"}},
                                      {[&a] { a.SetActive(false); }, {}},
                                      {[&a] { a.SetActive(true); }, {"a:enter", "a:over"}}};
         }},
        {"a layer the camera does not see, a trigger the rays skip",
         [&]
         {
             Object& a = Button("a", {-3, 0, 0});
             auto* box = a.GetComponent<engine::BoxCollider>();
             // Changes that do not hide the box must leave the hover running. Layer 5 alone
             // matters only once the camera's mask drops bit 5, and the trigger flag only once
             // `queriesHitTriggers` is off.
             return std::vector<Step>{
                 {still, {"a:enter", "a:over"}},
                 {[&a] { a.SetLayer(5); }, {"a:over"}},
                 {[this] { camera->cullingMask = ~(1u << 5); }, {"a:exit"}},
                 {[this] { camera->cullingMask = ~0u; }, {"a:enter", "a:over"}},
                 {[box] { box->isTrigger = true; }, {"a:over"}},
                 {[this] { world.GetSystem<engine::Physics>()->queriesHitTriggers = false; }, {"a:exit"}}};
         }},
        {"an overlay comes in front and goes",
         [&]
         {
             Button("a", {-3, 0, 0});
             // The overlay has no recorder, so its arrival shows only as the exit of "a". The last
             // step looks it up by name, since the reference is local to the step that created it.
             return std::vector<Step>{
                 {still, {"a:enter", "a:over"}},
                 {[&]
                  {
                      Object& overlay = world.CreateObject("overlay");
                      overlay.SetPosition({0, 0, -1});
                      overlay.AddComponent<engine::BoxCollider2D>().size = {20, 20};
                  },
                  {"a:exit"}},
                 {[&] { world.DestroyImmediate(*world.Find("overlay")); }, {"a:enter", "a:over"}}};
         }},
        {"the camera moves past a still box",
         [&]
         {
             Button("a", {-3, 0, 0});
             // The mouse keeps its pixel, so a camera moved 5 to the right looks at x = -3 + 5 = 2
             // on the plane z = 0, outside the box that spans -4 to -2.
             return std::vector<Step>{{still, {"a:enter", "a:over"}},
                                      {[this] {
                                           camera->GetObject().SetPosition({5, 0, -10});
                                       },
                                       {"a:exit"}}};
         }},
        {"the hovered object is destroyed and another takes its place",
         [&]
         {
             Button("a", {-3, 0, 0});
             // The replacement stands in the same spot, so the dispatch has to tell the objects
             // apart: "c" gets a fresh enter, and the destroyed "a" gets no exit.
             return std::vector<Step>{{still, {"a:enter", "a:over"}},
                                      {[&]
                                       {
                                           world.DestroyImmediate(*world.Find("a"));
                                           Button("c", {-3, 0, 0});
                                       },
                                       {"c:enter", "c:over"}}};
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Worked out once, before the steps run, so that the mouse stays on this pixel even when a
        // step moves the camera.
        const Vec3 pixel = camera->WorldToScreenPoint({OverA, 0.0f});
        const std::vector<Step> steps = c.build();
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            steps[i].change();
            EXPECT_EQ(FrameAt({pixel.x, pixel.y}), steps[i].expected) << "step " << i;
        }
        // A fresh scene for the next case.
        std::vector<Object*> roots;
        for (const auto& root : world.Roots())
            if (root.get() != &camera->GetObject()) roots.push_back(root.get());
        for (Object* root : roots)
            world.DestroyImmediate(*root);
        // Undoes the camera and query settings that some cases change; they are not tied to the
        // destroyed objects and would carry over.
        camera->GetObject().SetPosition({0, 0, -10});
        camera->cullingMask = ~0u;
        world.GetSystem<engine::Physics>()->queriesHitTriggers = true;
        // Comes after the camera is reset, because the pixel is computed through it. The frame
        // over the emptied scene ends the old hover, clears the journal and leaves the mouse where
        // the next case expects it.
        Frame(OverA);
    }
}

} // namespace
