/*
 * Draws the log console's window and the screen block over the developer settings screen and
 * compares single pixels. Each test opens the screen, adds a console and steps frames to get a
 * reference colour, then shows the window or logs lines and reads pixels again. Pixel rows count
 * from the bottom while window and button rectangles count from the top, so a y from a rectangle
 * is turned over with 719 - y on the 720 rows.
 */
#include "tests/devtools/DevScreensPixelFixture.h"

#include "app/ColorUtils.h"
#include "app/DeveloperBuild.h"
#include "devtools/Console.h"
#include "devtools/ConsoleScene.h"
#include "devtools/LogConsoleLocal.h"
#include "settings/Settings.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <functional>

namespace
{

using pelluvia::PelluviaController;

// The log console's window over the developer settings screen, on a 1280 x 720 window.
class ConsoleWindowPixelTest : public test::DevScreensPixelFixture
{
protected:
    void SetUp() override
    {
        DevScreensPixelFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here.
        if (IsSkipped()) return;
        if constexpr (!pelluvia::kDeveloperBuild)
            GTEST_SKIP() << "the windows are drawn in developer builds only";
    }

    // The developer settings screen under the console.
    bool OpenScreen()
    {
        return driver->world.GetOrAddSystem<engine::Templates>().Instantiate(
                   pelluvia::ConsoleScene::templatePath, objects) != nullptr;
    }

    pelluvia::Console& AddConsole()
    {
        pelluvia::Console& console = driver->world.CreateObject("Root").AddComponent<pelluvia::Console>();
        PelluviaController::console = console;
        return console;
    }
};

TEST_F(ConsoleWindowPixelTest, TheConsoleWindowShowsItsLinesOverTheScreen)
{
    ASSERT_TRUE(OpenScreen());
    pelluvia::Console& console = AddConsole();
    shot->Steps(2);
    const engine::Color32 windowArea = shot->Pixel(640, 300);
    engine::Log::Info("Lesson 101 opened");
    engine::Log::Warning("A picture is missing: Textures/lamb");
    engine::Log::Error("Урок не найден: 105");
    engine::Log::Info("Всё хорошо");
    // Forced open, as this test does not turn on developer mode.
    console.Show(false, true);
    shot->Steps(6);
    shot->Save("dev-console-window");
    EXPECT_NE(shot->Pixel(640, 300), windowArea) << "the window covers the middle of the screen";
    EXPECT_EQ(shot->Pixel(10, 300), windowArea) << "the screen shows left of the window";
}

TEST_F(ConsoleWindowPixelTest, TheConsoleWindowCoversTheScreensButtonsWhateverTheirCamera)
{
    ASSERT_TRUE(OpenScreen());
    pelluvia::Console& console = AddConsole();
    shot->Steps(2);
    // The navigation buttons move to an interface camera that draws after the main one.
    constexpr int interfaceLayer = 5;
    engine::Object* navigation = driver->world.Find("Objects/Console/Navigation");
    ASSERT_NE(navigation, nullptr);
    const std::function<void(engine::Object&)> moveToInterface = [&](engine::Object& object)
    {
        object.SetLayer(interfaceLayer);
        for (const auto& child : object.Children())
            moveToInterface(*child);
    };
    moveToInterface(*navigation);
    engine::Camera& main = shot->Camera();
    // The main camera must stop drawing the buttons, or they would come from it as well and the
    // later camera would not be what is tested.
    main.cullingMask &= ~(1u << interfaceLayer);
    engine::Object& later = driver->world.CreateObject("InterfaceCamera");
    // Same place and size as the main camera, so the buttons stay where they were and the x worked
    // out with `main` below is right.
    later.SetLocalPosition(main.GetObject().LocalPosition());
    engine::Camera& interfaceCamera = later.AddComponent<engine::Camera>();
    interfaceCamera.orthographicSize = main.orthographicSize;
    interfaceCamera.farClip = main.farClip;
    // Keeps the picture that the main camera has drawn.
    interfaceCamera.clearColor = false;
    interfaceCamera.cullingMask = 1u << interfaceLayer;
    interfaceCamera.depth = 10.0f;
    shot->Steps(2);

    const engine::Object* home = navigation->FindChild("Home");
    ASSERT_NE(home, nullptr);
    // Inside the window just above its bottom border, where the home button reaches up.
    const engine::Rect window = console.windowRect;
    const int x = static_cast<int>(main.WorldToScreenPoint(home->Position()).x);
    // Four units above the window's lower edge, turned over: an edge at 700 would give 719 - 696 =
    // 23.
    const int y = 719 - static_cast<int>(window.y + window.height - 4.0f);
    const engine::Color32 button = shot->Pixel(x, y);
    // Proves that a bright button is there before the window opens; on a dark spot the last check
    // would pass without any window.
    ASSERT_GT(button.g, 120) << "the home button lies under the window's bottom edge";
    console.Show(false, true);
    shot->Steps(6);
    shot->Save("dev-console-window-interface-camera");
    const engine::Color32 covered = shot->Pixel(x, y);
    // An average below 60 per channel: 50 + 50 + 50 = 150 passes, 180 does not.
    EXPECT_LT(covered.r + covered.g + covered.b, 3 * 60) << "the window's dark background covers the button";
}

TEST_F(ConsoleWindowPixelTest, TheScreenBlockShowsItsButtonsAboveTheLines)
{
    ASSERT_TRUE(OpenScreen());
    // Needed before the lines are logged, since warnings and errors reach the screen block in
    // developer mode.
    pelluvia::Settings::SetDeveloperMode(true);
    AddConsole();
    shot->Steps(2);
    const engine::Color32 screenTop = shot->Pixel(1200, 700);
    engine::Log::Warning("A picture is missing: Textures/lamb");
    engine::Log::Error("Урок не найден: 105");
    shot->Steps(6);
    shot->Save("dev-log-block");
    const auto clear = pelluvia::LogConsoleLocal::Instance()->ButtonRect("CLEAR");
    ASSERT_TRUE(clear.has_value());
    // Halfway along the button and two units below its upper edge.
    EXPECT_NE(
        shot->Pixel(static_cast<int>(clear->x + clear->width / 2), 719 - static_cast<int>(clear->y + 2)),
        screenTop)
        << "the CLEAR button is drawn";
    EXPECT_EQ(shot->Pixel(1200, 700), screenTop) << "the block stays at the upper left";
}

} // namespace
