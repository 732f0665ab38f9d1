/*
 * Builds one large page of widgets and saves it as a picture for a person to look at. The fixture
 * clears the shared static state around each run; the test then opens a shot, sets the app's
 * static layout values, creates the widgets at fixed places, and steps the world before saving.
 * The checks are few: that some widgets were created and that saving gave a path. How the widgets
 * look is not compared with anything.
 */
#include "app/PelluviaController.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/SimpleTimer.h"
#include "ui/widgets/ToggleS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

// Every row of the button-type table as a button, the button states, the switches, check boxes,
// a message box and the timers, drawn at the app's camera.
class GalleryButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        InputS::ResetForTests();
        ButtonS::ResetForTests();
        MessageBox::ResetForTests();
    }
    void TearDown() override
    {
        MessageBox::ResetForTests();
        ::test::ResetAppState();
    }
};

TEST_F(GalleryButtonsTest, EveryButtonTypeStateSwitchAndTimer)
{
    ::test::PixelShot shot;
    // Without a shot to draw into, the test is skipped with the reason rather than failed. The
    // camera size that follows is half the page height: 450 units up and 450 down fill 900 pixels.
    if (!shot.Open(1400, 900)) GTEST_SKIP() << shot.SkipReason();
    // A contact sheet rather than an app screen: one scene unit per pixel, however large.
    shot.Camera().orthographicSize = 450.0f;
    PelluviaController::padding = 10.0f;
    PelluviaController::ScreenWidth = 540.0f;
    PelluviaController::ScreenHeight = 900.0f;

    // The table: 12 columns of 6 rows, NoIcon and CustomIcon as plain bodies.
    for (int i = 0; i < 72; ++i)
    {
        // Column i % 12 and row i / 12, both 72 units apart, which leaves 16 between bodies 56
        // wide. For i = 13 that is column 1, row 1, at (-568, 328); the last, i = 71, stands at
        // (152, 40).
        const float x = -640.0f + 72.0f * static_cast<float>(i % 12);
        const float y = 400.0f - 72.0f * static_cast<float>(i / 12);
        // Twelve columns divide evenly by three, so the colours form vertical stripes: i = 1, 13
        // and 25 are all Green.
        const ButtonColors color =
            i % 3 == 0 ? ButtonColors::Blue : (i % 3 == 1 ? ButtonColors::Green : ButtonColors::Red);
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(nullptr, {x, y, 0.0f}, static_cast<ButtonTypes>(i),
                                                       engine::Vec2(56.0f, 56.0f), color);
        // The loop number is also the button type, so the message names the row of the table that
        // failed.
        ASSERT_NE(button, nullptr) << i;
    }

    // States, on the right: normal, pressed, disabled, off look, outline, old look with shadow.
    const float right = 420.0f;
    ButtonS_UI* normal = ButtonS_UI::CreateButtonS(nullptr, {right, 400.0f, 0.0f}, ButtonTypes::Play,
                                                   {240.0f, 64.0f}, ButtonColors::Blue, "Play");
    ButtonS_UI* pressed = ButtonS_UI::CreateButtonS(nullptr, {right, 310.0f, 0.0f}, ButtonTypes::Forward,
                                                    {240.0f, 64.0f}, ButtonColors::Green, "Pressed");
    ButtonS_UI* disabled = ButtonS_UI::CreateButtonS(nullptr, {right, 220.0f, 0.0f}, ButtonTypes::Home,
                                                     {240.0f, 64.0f}, ButtonColors::Blue, "Disabled");
    ButtonS_UI* off = ButtonS_UI::CreateButtonS(nullptr, {right, 130.0f, 0.0f}, ButtonTypes::SoundOn,
                                                {240.0f, 64.0f}, ButtonColors::Yellow, "Off look");
    ButtonS_UI::CreateButtonS(nullptr, {right, 40.0f, 0.0f}, ButtonTypes::NoIcon, {240.0f, 64.0f},
                              ButtonColors::Red, "Outline", 3.0f);
    PelluviaController::IsNewNavi = false;
    // The flag is static and is turned off for this one creation only. It goes back to true
    // straight after, so the buttons made further down are created with the new look.
    ButtonS_UI::CreateButtonS(nullptr, {right, -50.0f, 0.0f}, ButtonTypes::Settings, {240.0f, 64.0f},
                              ButtonColors::Green, "Old look");
    PelluviaController::IsNewNavi = true;
    ASSERT_NE(normal, nullptr);
    // The states are applied to finished buttons. No release follows the press, so the button is
    // still held down when the picture is saved.
    pressed->SetMouseDown();
    disabled->EnableButtonUI(false);
    off->SetButtonOff(false);

    // Switches and check boxes, bottom left.
    ToggleS::Create(nullptr, {-620.0f, -80.0f, 0.0f}, engine::Vec2(0.0f), ToggleS::States::Off);
    ToggleS::Create(nullptr, {-520.0f, -80.0f, 0.0f}, engine::Vec2(0.0f), ToggleS::States::Unknown);
    ToggleS::Create(nullptr, {-420.0f, -80.0f, 0.0f}, engine::Vec2(0.0f), ToggleS::States::On);
    ToggleS::Create(nullptr, {-270.0f, -80.0f, 0.0f}, {140.0f, 50.0f}, ToggleS::States::On);
    CheckBoxWithLabel* checked =
        CheckBoxWithLabel::CreateObj("Checked", nullptr, {300.0f, 45.0f}, "Music on");
    // CreateObj takes a size but no position, so the box is placed afterwards.
    checked->GetObject().SetLocalPosition({-520.0f, -160.0f, 0.0f});
    checked->Check();
    CheckBoxWithLabel* unchecked =
        CheckBoxWithLabel::CreateObj("Unchecked", nullptr, {300.0f, 45.0f}, "Sounds");
    unchecked->GetObject().SetLocalPosition({-520.0f, -220.0f, 0.0f});

    // Timers, bottom middle: progress rings, a countdown on a forward button, a spinner.
    const auto ring = [&shot](float x, float progress, bool sector)
    {
        engine::Object& object = shot.World().CreateObject("Ring");
        object.SetLocalPosition({x, -320.0f, 0.0f});
        object.AddComponent<engine::BoxCollider>().size = {64.0f, 64.0f, 0.0f};
        auto& timer = object.AddComponent<CircleTimerScript>();
        timer.SetShowMode(false, false, 1.0f, 16.0f, engine::Color(0.2f, 0.5f, 0.9f, 1.0f), 35.0f);
        // A sector is built up through repeated calls, from 0 in steps of 2: a progress of 40
        // makes 21 calls. A plain ring takes its final value in one.
        if (sector)
            for (float p = 0.0f; p <= progress; p += 2.0f)
                timer.UpdateSector(p);
        else
            timer.UpdateProgress(progress);
    };
    ring(-620.0f, 30.0f, false);
    ring(-530.0f, 75.0f, false);
    ring(-440.0f, 100.0f, false);
    ring(-350.0f, 40.0f, true);
    ButtonS_UI* forward = ButtonS_UI::CreateButtonS(nullptr, {-250.0f, -320.0f, 0.0f}, ButtonTypes::Forward,
                                                    engine::Vec2(64.0f, 64.0f), ButtonColors::Green);
    // The timer is attached first, then the countdown is started with 4.
    forward->AttachTimer();
    forward->SetWithTimer(4);
    engine::Object* spinner = SimpleTimer::CreateInstance(nullptr);
    spinner->SetLocalPosition({-160.0f, -320.0f, -1.0f});

    // A message box, bottom right, once it has slid in.
    MessageBox* box = MessageBox::Show("Well done! Take a hint\n25#d#", "Hint", 0, "costs diamonds", false);
    ASSERT_NE(box, nullptr);
    // Forty steps of 1/20 second make 2 seconds for the slide. The box is moved only afterwards,
    // as a slide still running could overwrite the new position.
    shot.Steps(40, 1.0 / 20.0);
    box->GetObject().SetLocalPosition({300.0f, -110.0f, -10.0f});
    // The spinner to the middle of its growing phase.
    for (int i = 0; i < 25; ++i)
        spinner->GetComponent<SimpleTimer>()->FixedUpdate();
    // The direct FixedUpdate calls above advance the spinner alone. These two steps then run the
    // whole world once more, with the box in its new place, before the picture is taken.
    shot.Steps(2);

    EXPECT_NE(shot.Save("gallery-buttons"), std::filesystem::path());
}

} // namespace
} // namespace pelluvia
