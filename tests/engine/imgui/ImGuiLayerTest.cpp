/*
 * Runs a small game world frame by frame with an ImGui window above it and checks what is drawn,
 * when the renderer may rest and who receives the pointer. The fixture answers the layer's
 * question whether something is open from windowOpen, and builds the window in the layer's drawing
 * callback, which also records where the button lies. The pointer helpers inject input and then
 * step a frame, because input takes effect as frames run. Tests that aim at the button first step
 * a few frames, since its position is unknown until the window has been built.
 */
#include "engine/imgui/ImGuiLayer.h"

#include "tests/support/FrameDriver.h"

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/imgui/ImGuiOverlay.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PointerDispatch.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Counts the presses the game sees: in Update through Input, and as collider hooks.
class GameTaps final : public engine::Component
{
public:
    // The two counts cover separate routes to the game, polling Input and the pointer's collider
    // hooks. Input over a window has to be kept from both.
    int updatePresses = 0;
    int colliderPresses = 0;
    void Update() override
    {
        if (GetWorld().GetInput().GetMouseButtonDown(0)) ++updatePresses;
    }
    void OnMouseDown() override { ++colliderPresses; }
};

// A 1280 x 720 screen seen by an unrotated camera (one unit a pixel), a full-screen game
// object with a collider under everything, and a layer with one window "Tools" at
// (100, 100) of 300 x 200 pixels holding a button.
class ImGuiLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::World& world = driver.world;
        world.GetOrAddSystem<engine::Renderer>();
        engine::Object& cameraObject = world.CreateObject("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        // Half of the screen's 720 pixels, which makes one unit one pixel and lets the 1280 x 720
        // collider fill the view.
        camera.orthographicSize = 360.0f;
        camera.farClip = 1000.0f;
        engine::Object& game = world.CreateObject("Game");
        game.AddComponent<engine::BoxCollider2D>().size = {1280.0f, 720.0f};
        taps = &game.AddComponent<GameTaps>();
        layer = &engine::ImGuiLayer::Of(world);
        owner = &world.CreateObject("Owner");
        // Keeps an answer of true that is already there, so this handler cannot close what another
        // one wants open.
        layer->openAsked.Subscribe(*owner, [this](bool& open) { open = open || windowOpen; });
        layer->windowsDrawn.Subscribe(
            *owner,
            [this]
            {
                ++windowsBuilt;
                // Position and size are set again in each frame the window is built, so a drag
                // that starts on the window cannot move it away from the coordinates the tests
                // use.
                ImGui::SetNextWindowPos({100.0f, 100.0f});
                ImGui::SetNextWindowSize({300.0f, 200.0f});
                ImGui::Begin("Tools");
                ImGui::Text("Привет, world");
                // Far wider than the window's 300 pixels, so that clipping at the border has
                // something to cut.
                ImGui::Text("%s", std::string(80, 'W').c_str());
                if (ImGui::Button("Press me", {200.0f, 60.0f})) ++buttonClicks;
                // ImGui measures y from the top and Input from the bottom, so the middle is turned
                // over with 720 - y.
                buttonMiddle = {(ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                                720.0f - (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2};
                ImGui::End();
            });
    }

    // The pointer, a frame each step; pixels from the lower-left corner, as Input has them.
    void MoveTo(engine::Vec2 pixels)
    {
        driver.world.GetInput().InjectMouseMove(pixels);
        driver.Step();
    }
    void Press(engine::Vec2 pixels)
    {
        // The pointer arrives in a frame of its own, so ImGui already knows what lies under it
        // when the button goes down.
        MoveTo(pixels);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step();
    }
    void Release()
    {
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step();
    }
    void Tap(engine::Vec2 pixels)
    {
        Press(pixels);
        Release();
    }

    // Holds the world; the layer, owner and taps pointers below refer to things inside it and own
    // nothing.
    test::FrameDriver driver;
    engine::ImGuiLayer* layer = nullptr;
    engine::Object* owner = nullptr;
    GameTaps* taps = nullptr;
    bool windowOpen = true;
    int windowsBuilt = 0;
    int buttonClicks = 0;
    // The button's middle in Input's pixels (from the lower-left corner).
    engine::Vec2 buttonMiddle{0.0f};
};

TEST_F(ImGuiLayerTest, AnOpenWindowProducesDrawDataThatTheOverlayDraws)
{
    driver.Steps(3);
    EXPECT_EQ(windowsBuilt, 3);
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_GT(layer->TriangleCount(), 0u);
    ASSERT_NE(layer->Overlay(), nullptr);
    // Vertices are in ImGui's coordinates, from the upper-left corner. The window spans 100 to 400
    // across and 100 to 300 down; the limits add one pixel and a little for rounding.
    for (const engine::ImGuiOverlay::Vertex& v : layer->Overlay()->Vertices())
    {
        // The line wider than the window is cut at its border (the frame's fringe may lie
        // a pixel outside).
        EXPECT_GE(v.position.x, 99.0f - 0.01f);
        EXPECT_LE(v.position.x, 401.0f + 0.01f);
        EXPECT_GE(v.position.y, 99.0f - 0.01f);
        EXPECT_LE(v.position.y, 301.0f + 0.01f);
    }
    const auto& drawn = driver.world.GetSystem<engine::Renderer>()->DrawOrder();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [this](const auto& record)
                            { return record.drawable.Get() == layer->Overlay(); }));
}

TEST_F(ImGuiLayerTest, TheOverlayIsDrawnOnceAfterEveryCameraOfTheGame)
{
    // A game camera that draws after the main one, as an interface camera would.
    engine::Object& later = driver.world.CreateObject("InterfaceCamera");
    later.SetLocalPosition({0.0f, 0.0f, -500.0f});
    engine::Camera& interfaceCamera = later.AddComponent<engine::Camera>();
    interfaceCamera.orthographicSize = 360.0f;
    interfaceCamera.clearColor = false;
    // Above the main camera's depth, so that the overlay's camera has to come after more than the
    // main one.
    interfaceCamera.depth = 5.0f;
    driver.Steps(3);
    engine::Camera* own = layer->OverlayCamera();
    ASSERT_NE(own, nullptr);
    const std::vector<engine::Camera*> cameras = driver.world.Cameras();
    // The main camera, the interface camera and the layer's own. A draw record names its camera by
    // index, so the overlay's camera is number 2 in the checks below.
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras.back(), own) << "the overlay's camera draws last";
    EXPECT_FALSE(own->clearColor);
    const auto& drawn = driver.world.GetSystem<engine::Renderer>()->DrawOrder();
    std::vector<int> overlayCameras;
    for (const auto& record : drawn)
    {
        if (record.drawable.Get() == layer->Overlay())
            overlayCameras.push_back(record.camera);
        else
            EXPECT_NE(record.camera, 2) << "the overlay's camera draws nothing else";
    }
    EXPECT_EQ(overlayCameras, std::vector<int>{2}) << "drawn by its own camera only";

    // A camera raised above it later is overtaken again on the next frame.
    interfaceCamera.depth = 50.0f;
    driver.Step();
    EXPECT_EQ(driver.world.Cameras().back(), own);

    windowOpen = false;
    driver.Step();
    EXPECT_FALSE(own->Enabled()) << "no pass of its own without windows";
}

TEST_F(ImGuiLayerTest, TheFontShowsCyrillic)
{
    driver.Step();
    if (engine::ImGuiLayer::DefaultFontFile().empty())
        GTEST_SKIP() << "no Noto Sans or DejaVu Sans installed";
    EXPECT_TRUE(layer->HasGlyph(0x041F)); // П
    EXPECT_TRUE(layer->HasGlyph(0x0451)); // ё
    float scale = 0.0f;
    // FontFor returns a baked font and writes the factor that brings it to the size asked for:
    // baked size times scale has to be 20 here.
    const ImFont* font = layer->FontFor(20.0f, scale);
    EXPECT_FLOAT_EQ(font->FontSize * scale, 20.0f);
    layer->FontFor(33.0f, scale);
    EXPECT_LE(scale, 1.0f); // a bigger baked size is scaled down, never a smaller one up
}

TEST_F(ImGuiLayerTest, NothingOpenMeansNoImGuiFrameAndAStillScreenRests)
{
    windowOpen = false;
    driver.Steps(3);
    EXPECT_EQ(windowsBuilt, 0);
    EXPECT_FALSE(layer->FrameActive());
    EXPECT_EQ(layer->TriangleCount(), 0u);
    // With no window the layer adds no change to the picture, so the renderer can skip the frame.
    EXPECT_TRUE(driver.world.GetSystem<engine::Renderer>()->Stats().skipped);

    windowOpen = true;
    driver.Steps(3);
    EXPECT_GT(layer->TriangleCount(), 0u);
    windowOpen = false;
    driver.Step();
    EXPECT_EQ(layer->TriangleCount(), 0u);
    // The frame that closes the window still changes the picture by removing it, so the rest is
    // expected one frame later.
    driver.Step();
    EXPECT_TRUE(driver.world.GetSystem<engine::Renderer>()->Stats().skipped);
}

TEST_F(ImGuiLayerTest, AStillWindowLetsTheRendererRest)
{
    // The window is built anew in each frame, yet once its output stays the same the renderer may
    // skip drawing.
    driver.Steps(6);
    EXPECT_TRUE(driver.world.GetSystem<engine::Renderer>()->Stats().skipped);
}

TEST_F(ImGuiLayerTest, InputOverAWindowNeverReachesTheGame)
{
    driver.Steps(3);
    // The window lies at (100, 100) from the top, so y from the bottom is 720 - y.
    struct Case
    {
        const char* name;
        engine::Vec2 pixels;
        bool overWindow;
    };
    // The list is made after the three frames above because it copies buttonMiddle, which is zero
    // until the window has been built. The second point is 280 from the top, inside the window's
    // 100 to 300; the third lies to the right of its edge at 400.
    const Case cases[] = {
        {"on the button", buttonMiddle, true},
        {"on the window's empty part", {380.0f, 720.0f - 280.0f}, true},
        {"beside the window", {700.0f, 720.0f - 400.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The counters run on from case to case, so each case compares differences.
        const int updateBefore = taps->updatePresses, colliderBefore = taps->colliderPresses;
        Tap(c.pixels);
        EXPECT_EQ(taps->updatePresses - updateBefore, c.overWindow ? 0 : 1);
        EXPECT_EQ(taps->colliderPresses - colliderBefore, c.overWindow ? 0 : 1);
    }
    // One click from the first case; the second hits the window beside the button.
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ImGuiLayerTest, ADragThatBeganOnAWindowStaysWithItUntilReleased)
{
    driver.Steps(3);
    Press({380.0f, 720.0f - 280.0f});
    EXPECT_TRUE(layer->PointerCaptured());
    // The pointer goes from 380 to 540 in steps of 40 and is past the window's right edge at 400
    // from the second step on. The window keeps the drag because the press began on it, not
    // because the pointer is still above it.
    for (int i = 0; i < 5; ++i)
    {
        MoveTo({380.0f + 40.0f * i, 720.0f - 280.0f});
        EXPECT_FALSE(driver.world.GetInput().GetMouseButton(0)) << "the game sees the held button";
        EXPECT_TRUE(ImGui::GetIO().MouseDown[0]) << "ImGui lost the held button";
    }
    Release();
    driver.Step();
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
    EXPECT_EQ(taps->updatePresses, 0);
    EXPECT_EQ(taps->colliderPresses, 0);
}

TEST_F(ImGuiLayerTest, APressOnAButtonLetGoBesideTheWindowIsNoTapOfTheGame)
{
    driver.Steps(3);
    Press(buttonMiddle);
    // Beside the window and over the game's collider, where a release could be taken for the
    // game's if the press were not remembered as the window's.
    MoveTo({900.0f, 100.0f});
    Release();
    driver.Step();
    EXPECT_EQ(taps->updatePresses, 0);
    EXPECT_EQ(taps->colliderPresses, 0);
    EXPECT_EQ(buttonClicks, 0) << "let go off the button";
    // The pointer is the game's again.
    Tap({900.0f, 100.0f});
    // Exactly one press: the one withheld earlier is not delivered late.
    EXPECT_EQ(taps->updatePresses, 1);
    EXPECT_EQ(taps->colliderPresses, 1);
}

TEST_F(ImGuiLayerTest, ATapWithinOneFrameStillPressesTheButton)
{
    driver.Steps(3);
    MoveTo(buttonMiddle);
    // Both in the queue of one frame.
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.world.GetInput().InjectMouseButton(0, false);
    // ImGui needs to see the button down and then up to count a click. Passing on just its state
    // at the end of the frame would show it up all along, and the tap would be lost.
    driver.Steps(2);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(taps->updatePresses, 0);
}

} // namespace
