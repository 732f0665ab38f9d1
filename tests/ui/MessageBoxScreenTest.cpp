/*
 * Opens an error message box at the design size, steps the app so the box can settle, and judges
 * it in two ways: by the layout rectangles of its objects and by pixels read from the drawn
 * picture. The rectangles yield the lower edges of panel and button, and those edges decide where
 * the pixels are sampled. The app state is reset before and after, because the screen measures set
 * here are static and would otherwise reach other tests.
 */
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "app/PelluviaController.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using engine::Color32;

constexpr Color32 appBackground{252, 250, 242, 255};

// The message box as the app draws it at the design size: its OK button inside the panel.
TEST(MessageBoxScreenTest, TheOkButtonSitsInsideThePanel)
{
    ::test::ResetAppState();
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::ScreenWidth = static_cast<float>(::test::PixelShot::designWidth);
    PelluviaController::ScreenHeight = static_cast<float>(::test::PixelShot::designHeight);
    PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
    // The measures must stand before Show, since the box is laid out from them.
    PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;

    MessageBox* box =
        MessageBox::Show("Could not download the lesson.", "Oops", 0, "check the network", false);
    ASSERT_NE(box, nullptr);
    shot.Steps(60);

    const engine::Object& root = box->GetObject();
    const engine::Object* ok = root.FindChild("ButtonHintOk");
    ASSERT_NE(ok, nullptr);
    const engine::Rect panel = root.GetComponent<engine::SlicedSprite>()->LocalRect();
    const engine::Rect button = ok->GetComponent<engine::SlicedSprite>()->LocalRect();
    const engine::Vec3 top = root.Position();
    const engine::Vec3 okAt = ok->Position();
    // LocalRect is relative to the object, so its y, the lower edge, is added to the world
    // position.
    const float panelBottom = top.y + panel.y;
    const float buttonBottom = okAt.y + button.y;
    EXPECT_GT(buttonBottom, panelBottom) << "the button ends above the panel's lower edge";

    const Color32 panelColour = shot.At({0.0f, panelBottom + 4.0f});
    EXPECT_NE(panelColour, appBackground) << "the panel reaches below the button";
    // With the sample four units above the edge, this one six units below pins the drawn edge to a
    // band of ten units.
    EXPECT_EQ(shot.At({0.0f, panelBottom - 6.0f}), appBackground) << "and ends there";
    const Color32 buttonColour = shot.At({okAt.x, okAt.y + button.y + button.height / 2.0f + 14.0f});
    EXPECT_NE(buttonColour, panelColour) << "the button is drawn on the panel";
    EXPECT_GT(buttonColour.b, buttonColour.r) << "in blue";
    shot.Save("ui-messagebox");
    ::test::ResetAppState();
}

} // namespace
} // namespace pelluvia
