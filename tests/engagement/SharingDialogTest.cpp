#include "engagement/Envelope.h"
#include "engagement/SharingDialog.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelluvia::test
{
namespace
{

class SharingDialogTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        listener = &driver.world.CreateObject("Listener");
        SharingDialog::OnShareFile.Subscribe(*listener, [this] { events.push_back("share"); });
        SharingDialog::OnSendFile.Subscribe(*listener, [this] { events.push_back("send"); });
        SharingDialog::OnShareCancel.Subscribe(*listener, [this] { events.push_back("cancel"); });
    }
    static std::shared_ptr<engine::Texture> Picture(const engine::Color& colour)
    {
        return TaskUtils::CreateTexture2x2(colour);
    }
    SharingDialog& Dialog() { return *SharingDialog::instance; }
    engine::Vec3 At() { return Dialog().GetObject().Position(); }

    // A real pointer through the engine's input, a frame per call: pressed at a world point,
    // moved there while held, released there.
    void Pointer(engine::Vec2 world, bool held)
    {
        engine::Input& input = driver.world.GetInput();
        input.InjectMouseMove(::test::TestScreen::Pixel(world));
        if (held != pointerHeld) input.InjectMouseButton(0, held);
        pointerHeld = held;
        Run(frame);
    }
    // The dialog slid in and waiting; the point its drags start from, on its panel.
    engine::Vec2 ShownDialogGrip()
    {
        SharingDialog::Show(Picture({1, 0, 0, 1}), false);
        Run(1.0);
        EXPECT_TRUE(Dialog().IsPositionOfShow());
        const engine::Vec3 panel = Dialog().panel->Position();
        // Between the title and the envelope, clear of the buttons.
        // Whole units, so that the moves below reach the pointer exactly.
        return {std::round(panel.x - Dialog().dialogSize.x / 3.0f),
                std::round(panel.y + Dialog().dialogSize.y / 4.0f)};
    }

    engine::Object* listener = nullptr;
    std::vector<std::string> events;
    bool pointerHeld = false;
};

TEST_F(SharingDialogTest, ItSlidesInAndItsButtonsRaiseTheirEventsOncePerClick)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    ASSERT_TRUE(SharingDialog::IsGameObject());
    EXPECT_LT(Dialog().GetObject().Position().x, -640.0f) << "it starts left of the screen";
    Run(1.0);
    EXPECT_NEAR(Dialog().GetObject().Position().x, 0.0f, 0.01f);
    ASSERT_TRUE(Dialog().envelope);
    EXPECT_TRUE(Dialog().envelope->IsAnim()) << "the picture drops into the envelope while it waits";
    Dialog().shareMeButtonScpt->Click();
    Run(0.1);
    Dialog().sendMeButtonScpt->Click();
    Run(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"share", "send"}));
    EXPECT_TRUE(SharingDialog::IsGameObject());
}

TEST_F(SharingDialogTest, TheCloseButtonCancelsAfterTheSlideAndHideDoesNot)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(1.0);
    Dialog().closeButtonScpt->Click();
    Run(0.3);
    EXPECT_TRUE(events.empty()) << "the cancel follows the slide-out";
    Run(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    EXPECT_FALSE(SharingDialog::IsGameObject());

    events.clear();
    SharingDialog::Show(Picture({1, 0, 0, 1}), true);
    Run(1.0);
    SharingDialog::Hide();
    Run(1.2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(SharingDialog::IsGameObject());
}

// A press on the dialog's panel starts a drag: the dialog stays put until the pointer has moved
// more than a quarter padding, then follows it at its own depth keeping the grip; let go off
// its place, it slides back in, and nothing is cancelled.
TEST_F(SharingDialogTest, ADraggedDialogFollowsThePointerAndSlidesBackWhenLetGo)
{
    const engine::Vec2 grip = ShownDialogGrip();
    const float p = PelluviaController::padding;
    const engine::Vec3 shown = At();
    Pointer(grip, true);
    Pointer({grip.x, grip.y + p / 8.0f}, true);
    EXPECT_EQ(At(), shown) << "a touch that barely moves does not drag";
    Pointer({grip.x, grip.y + p / 3.0f}, true);
    EXPECT_NEAR(At().y, shown.y + p / 3.0f, 0.01f) << "past a quarter padding it follows";
    Pointer({grip.x + p, grip.y + 6.0f * p}, true);
    EXPECT_NEAR(At().x, shown.x + p, 0.01f);
    EXPECT_NEAR(At().y, shown.y + 6.0f * p, 0.01f) << "vertical drags go any length";
    EXPECT_FLOAT_EQ(At().z, shown.z);
    Pointer({grip.x - 2.0f * p, grip.y - 3.0f * p}, true);
    EXPECT_NEAR(At().x, shown.x - 2.0f * p, 0.01f);
    EXPECT_NEAR(At().y, shown.y - 3.0f * p, 0.01f);
    Pointer({grip.x - 2.0f * p, grip.y - 3.0f * p}, false);
    Run(1.0);
    ASSERT_TRUE(SharingDialog::IsGameObject());
    EXPECT_TRUE(Dialog().IsPositionOfShow()) << "it slid back in";
    EXPECT_NEAR(At().x, shown.x, 0.01f);
    EXPECT_TRUE(events.empty());

    // A press away from the dialog drags nothing.
    Pointer({grip.x + Dialog().dialogSize.x, grip.y}, true);
    Pointer({grip.x + Dialog().dialogSize.x + 5.0f * p, grip.y + 5.0f * p}, true);
    Pointer({grip.x + Dialog().dialogSize.x + 5.0f * p, grip.y + 5.0f * p}, false);
    EXPECT_EQ(At(), shown);
}

// Sideways past 3.5 padding the drag ends and the dialog slides out; the cancel event comes once
// it has left, and the dialog is gone. Short of that it only follows.
TEST_F(SharingDialogTest, DraggingSidewaysPastThreeAndAHalfPaddingsDismissesIt)
{
    const float p = PelluviaController::padding;
    for (const float sign : {1.0f, -1.0f})
    {
        SCOPED_TRACE(sign > 0.0f ? "to the right" : "to the left");
        events.clear();
        const engine::Vec2 grip = ShownDialogGrip();
        const engine::Vec3 shown = At();
        Pointer(grip, true);
        Pointer({grip.x + sign * 3.4f * p, grip.y}, true);
        EXPECT_NEAR(At().x, shown.x + sign * 3.4f * p, 0.01f);
        Pointer({grip.x + sign * p, grip.y}, true);
        EXPECT_NEAR(At().x, shown.x + sign * p, 0.01f) << "3.4 padding did not end the drag";
        Pointer({grip.x + sign * 3.6f * p, grip.y}, true);
        Pointer(grip, true);
        EXPECT_GT(std::fabs(At().x - shown.x), p) << "the drag has ended: the pointer no longer moves it";
        Pointer(grip, false);
        EXPECT_TRUE(events.empty()) << "the cancel follows the slide-out";
        Run(1.0);
        EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
        EXPECT_FALSE(SharingDialog::IsGameObject());
    }
}

TEST_F(SharingDialogTest, TheEndOfAShareSendsTheEnvelopeAndTheDialogLeaves)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(2.0);
    Dialog().OnShareEnd();
    Run(2.0);
    EXPECT_TRUE(SharingDialog::IsGameObject()) << "the envelope flies for 2.3 s";
    Run(1.3);
    EXPECT_FALSE(SharingDialog::IsGameObject());
    EXPECT_TRUE(events.empty());
}

// At either window shape the envelope is a square of the dialog's height / 2.5, and the mask
// that swallows the dropping picture spans the dialog's width and half its height below a line
// 0.2 of the envelope under its middle, in the scene's order (the panel behind stays) and
// without a collider (taps reach the buttons).
TEST_F(SharingDialogTest, TheEnvelopeIsSquareAndItsMaskHangsBelowItsLine)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(screen.x);
        PelluviaController::ScreenWidth = screen.x;
        PelluviaController::ScreenHeight = screen.y;
        SharingDialog::Show(Picture({1, 0, 0, 1}), false);
        ASSERT_TRUE(Dialog().envelope);
        const Envelope& envelope = *Dialog().envelope;
        const float h = 0.7f * screen.y;
        const float w = std::min(0.45f * screen.y, 0.85f * screen.x);
        for (const char* layer : {"env_back", "env_front", "env_ang"})
        {
            SCOPED_TRACE(layer);
            const engine::Object* object = envelope.GetObject().FindChild(layer);
            ASSERT_NE(object, nullptr);
            EXPECT_FLOAT_EQ(object->GetComponent<PelSprite>()->Size().x, h / 2.5f);
            EXPECT_FLOAT_EQ(object->GetComponent<PelSprite>()->Size().y, h / 2.5f);
        }
        const engine::Object* maskObject = envelope.GetObject().FindChild("oMaskTk2dBot");
        ASSERT_NE(maskObject, nullptr);
        const auto* mask = maskObject->GetComponent<engine::DepthMask>();
        ASSERT_NE(mask, nullptr);
        EXPECT_FLOAT_EQ(mask->size.x, w);
        EXPECT_FLOAT_EQ(mask->size.y, h / 2.0f);
        EXPECT_EQ(mask->anchor, engine::Anchor::UpperCenter);
        EXPECT_FLOAT_EQ(mask->depth, 1.0f);
        EXPECT_TRUE(mask->inSceneOrder);
        EXPECT_FLOAT_EQ(maskObject->LocalPosition().y, -0.2f * h / 2.5f);
        EXPECT_FLOAT_EQ(maskObject->LocalPosition().z, 0.1f);
        EXPECT_EQ(maskObject->GetComponent<engine::BoxCollider>(), nullptr);
        driver.world.DestroyImmediate(Dialog().GetObject());
        Run(frame);
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

TEST_F(SharingDialogTest, AShowWhileItSlidesOutTakesTheNewPicture)
{
    SharingDialog::Show(Picture({1, 0, 0, 1}), false);
    Run(1.0);
    SharingDialog::Hide();
    Run(0.3);
    SharingDialog::Show(Picture({0, 0, 1, 1}), true);
    Run(1.0);
    ASSERT_TRUE(SharingDialog::IsGameObject());
    EXPECT_TRUE(Dialog().IsPositionOfShow());
    EXPECT_TRUE(Dialog().shopMode);
    ASSERT_TRUE(Dialog().envelope);
    ASSERT_NE(Dialog().envelope->Picture(), nullptr);
    Run(1.0);
    EXPECT_TRUE(SharingDialog::IsGameObject()) << "the cancelled slide-out destroys nothing";
}

} // namespace
} // namespace pelluvia::test
