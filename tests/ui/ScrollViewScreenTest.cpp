#include "app/PelluviaController.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/TaskUtilsLetters.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia
{
namespace
{

class ScrollViewScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        TaskUtilsLetters::Seed(3);
    }
    void TearDown() override { ::test::ResetAppState(); }

    // The app's metrics of a 1280 x 720 window: one unit per pixel, the padding unit 1.25 % of
    // the height.
    static void Metrics(::test::PixelShot& shot)
    {
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        PelluviaController::mainCamera = shot.Camera();
    }
};

// The widget kit's screen: a scroll view of speech bubbles and buttons scrolled part way (its
// masks cut the content at the view's edges), a text field with text and caret, and the letter
// keyboard.
TEST_F(ScrollViewScreenTest, AScrollViewAnInputFieldAndTheLetterKeyboard)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    Metrics(shot);
    engine::World& world = shot.World();
    engine::Object& screen = world.CreateObject("screen");

    // The view hangs from its top edge at y 300: 420 wide, 560 high.
    engine::Object& view = world.CreateObject("view", &screen);
    view.SetLocalPosition({-330.0f, 300.0f, 0.0f});
    const char16_t* lines[] = {u"In the beginning God created the heaven and the earth.",
                               u"And God said, Let there be light: and there was light.",
                               u"And God saw the light, that it was good.",
                               u"And the evening and the morning were the first day.",
                               u"And God called the dry land Earth.",
                               u"And God made two great lights.",
                               u"And God blessed them.",
                               u"And God saw every thing that he had made."};
    float y = -20.0f;
    int index = 0;
    for (const char16_t* line : lines)
    {
        BubbleUI_Script* bubble = BubbleUI_Script::Create(
            line, {360.0f, 90.0f}, "bubble" + std::to_string(index), &view, -1.0f, index % 2 == 1, 0.0f, 0.0f,
            {12.0f, 12.0f, 12.0f, 12.0f}, "", {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.3f, 1.0f},
            {0.0f, 0.0f, 0.0f, 0.0f}, true);
        ASSERT_NE(bubble, nullptr);
        bubble->GetObject().SetLocalPosition({0.0f, y - 55.0f, -1.0f});
        y -= 130.0f;
        if (index % 2 == 0)
        {
            ButtonS_UI* button =
                ButtonS_UI::CreateButtonS(&view, {0.0f, y + 5.0f, -2.0f}, ButtonTypes::NoIcon,
                                          {260.0f, 50.0f}, ButtonColors::Blue, "Read on");
            ASSERT_NE(button, nullptr);
            y -= 70.0f;
        }
        ++index;
    }
    ScrollingHelper& scroll = view.AddComponent<ScrollingHelper>();
    ASSERT_NE(scroll.SetScrollController(DirectionMode::Vertical, {420.0f, 560.0f}), nullptr);
    EXPECT_GT(scroll.ContentSize().y, 560.0f);
    scroll.SetPosition({0.0f, 150.0f});
    // The slider shows while the content scrolls.
    scroll.Handler()->didScrolling = true;

    PelInputText* field = PelInputText::CreateNewObj(
        "nameField", &screen, {520.0f, 64.0f}, {300.0f, 300.0f, -1.0f}, 3, false, 40.0f, PelInputText::None);
    ASSERT_NE(field, nullptr);
    field->SetColorScheme({0.25f, 0.2f, 0.15f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    field->SetText(u"Hello, Pelluvia");
    field->Select();
    field->ActivateCursor();

    engine::Object& keyArea = world.CreateObject("keyboardArea", &screen);
    keyArea.SetLocalPosition({300.0f, -90.0f, 0.0f});
    keyArea.AddComponent<engine::BoxCollider>().size = {560.0f, 380.0f, 0.0f};
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstance(
        &keyArea, CustomKeyboard::KeybType::None, u"Let there be light", true, {0.0f, 0.0f},
        CustomKeyboard::BackSpcPos::Default, false, {0.0f, 0.0f}, -1);
    ASSERT_NE(keyboard, nullptr);

    for (int i = 0; i < 20; ++i)
    {
        shot.Steps(1);
        scroll.UpdateScrolling();
        field->UpdateInputText();
        keyboard->UpdateThis({0.0f, 0.0f, 0.0f});
    }
    shot.Save("widgets-scroll");

    // Outside the view's rectangle the masks hide the content: the screen's background shows
    // above the view where the scrolled bubbles would be.
    const engine::Color32 background = shot.At({-330.0f, 340.0f});
    EXPECT_EQ(shot.At({-330.0f, 330.0f}), background);
}

} // namespace
} // namespace pelluvia
