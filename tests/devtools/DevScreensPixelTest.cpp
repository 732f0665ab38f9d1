/*
 * Draws the developer screen and the pulled-out panel in a real window and compares single pixels.
 * Points are given from the middle of the screen with y upwards, so on 1280 x 720 they run from
 * -640 to 640 and from -360 to 360. The checks ask whether a pixel differs from a reference taken
 * in the same run, so they do not depend on exact theme colours.
 */
#include "tests/devtools/DevScreensPixelFixture.h"

#include "app/ColorUtils.h"
#include "devtools/ConsoleScene.h"
#include "devtools/DevPanel.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

namespace
{

using pelluvia::PelluviaController;

// The developer screens on a 1280 x 720 window of the app's metrics.
using DevScreensPixelTest = test::DevScreensPixelFixture;

TEST_F(DevScreensPixelTest, TheDeveloperScreenShowsInformationAboveAndActionsBelow)
{
    engine::Object* screen = driver->world.GetOrAddSystem<engine::Templates>().Instantiate(
        pelluvia::ConsoleScene::templatePath, objects);
    ASSERT_NE(screen, nullptr);
    shot->Steps(5);
    shot->Save("dev-settings");
    // Ten units from the left edge, a spot the controls leave free; the points below are compared
    // with it.
    const engine::Color32 background = shot->At({-630.0f, -100.0f});
    EXPECT_NE(shot->At({0.0f, -38.0f}), background) << "the first action button just below the middle";
    EXPECT_NE(shot->At({-320.0f, -316.0f}), background) << "the home button in the navigation row";
    // Here equality is the proof: a row that escaped the mask would colour this point.
    EXPECT_EQ(shot->At({-152.0f, -332.0f}), background) << "the server row below the view is masked";
}

TEST_F(DevScreensPixelTest, ThePulledOutPanelShowsItsSwitchesAndButtons)
{
    pelluvia::DevPanel* panel = pelluvia::DevPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->CreatePanel();
    shot->Steps(2);
    // Taken while the panel is built but still hidden, as the picture to compare with.
    const engine::Color32 hiddenMiddle = shot->At({0.0f, 0.0f});
    panel->OnClickBibleIcon();
    // The slide has to be over before the picture is taken; the check for IsShown confirms that 60
    // frames were enough.
    shot->Steps(60);
    ASSERT_TRUE(pelluvia::DevPanel::IsShown());
    shot->Save("dev-panel");
    EXPECT_NE(shot->At({0.0f, 0.0f}), hiddenMiddle) << "the panel covers the middle once pulled out";
}

} // namespace
