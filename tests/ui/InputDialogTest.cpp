#include "ui/dialogs/InputDialog.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/TouchScreenKeyb.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

constexpr float inputPad = 9.0f;
constexpr float inputScreenHeight = 720.0f;
const engine::Vec2 dialogSize{600.0f, 400.0f};

class InputDialogTest : public ::test::TextTestWorld
{
protected:
    InputDialogTest()
    {
        ::test::ResetAppState();
        PelluviaController::padding = inputPad;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = inputScreenHeight;
        PelluviaController::ScreenHeightUnSafe = inputScreenHeight;
        listener = &driver.world.CreateObject("task");
        DialogM::onScenePause.Subscribe(*listener, [this](bool paused) { holds += paused ? 1 : -1; });
    }
    ~InputDialogTest() override { ::test::ResetAppState(); }

    InputDialog& Open(std::string_view cancel)
    {
        InputDialog* dialog = InputDialog::Instance();
        EXPECT_NE(dialog, nullptr);
        dialog->CreateObj(nullptr, dialogSize, {0.0f, 0.0f, PelluviaController::inputDialogPosZ}, "Feedback",
                          "OK", cancel, false, 30.0f, 5);
        return *dialog;
    }
    static float FieldBottom(const InputDialog& dialog)
    {
        const PelInputText* field = dialog.InputField();
        return field->GetObject().Position().y - field->Size().y;
    }

    engine::Object* listener = nullptr;
    int holds = 0;
};

TEST_F(InputDialogTest, TheFieldFollowsTheKeyboardAndComesBackWhenItCloses)
{
    InputDialog& dialog = Open("Cancel");
    const float restingHeight = dialog.InputField()->Size().y;
    const float restingY = dialog.GetObject().LocalPosition().y;
    const float restingButtonY = dialog.ButtonOk()->GetObject().LocalPosition().y;
    EXPECT_FALSE(TouchScreenKeyb::Active());
    // On arrival the keyboard opens and the field follows it already.
    driver.Steps(40);
    EXPECT_TRUE(TouchScreenKeyb::Active());
    const struct Case
    {
        float keyboardTop;
    } cases[] = {{-200.0f}, {-100.0f}, {-250.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyboardTop);
        dialog.OnKeybStatus(c.keyboardTop, false);
        EXPECT_FLOAT_EQ(dialog.InputField()->Size().y, inputScreenHeight / 2.0f - c.keyboardTop);
        driver.Steps(30);
        EXPECT_NEAR(FieldBottom(dialog), c.keyboardTop, 0.01f) << "the field ends on the keyboard's edge";
        dialog.OnKeybStatus(0.0f, true);
        driver.Steps(30);
        EXPECT_FLOAT_EQ(dialog.InputField()->Size().y, restingHeight);
        EXPECT_NEAR(dialog.GetObject().LocalPosition().y, restingY, 0.01f);
        EXPECT_NEAR(dialog.ButtonOk()->GetObject().LocalPosition().y, restingButtonY, 0.01f);
    }
}

TEST_F(InputDialogTest, TheDeveloperKeyRaisesTheFieldFirstThenLowersIt)
{
    InputDialog& dialog = Open("Cancel");
    driver.Steps(40);
    dialog.OnKeybStatus(0.0f, true);
    driver.Steps(30);
    const float restingHeight = dialog.InputField()->Size().y;
    const float expected[] = {inputScreenHeight / 2.0f, restingHeight};
    for (const float height : expected)
    {
        driver.world.GetInput().InjectKey(engine::Key::F5, true);
        driver.Steps(1);
        driver.world.GetInput().InjectKey(engine::Key::F5, false);
        driver.Steps(30);
        EXPECT_FLOAT_EQ(dialog.InputField()->Size().y, height);
    }
}

TEST_F(InputDialogTest, ButtonsDependOnTheCancelText)
{
    const struct Case
    {
        const char* cancel;
        float okWidth;
        float okX;
        bool cancelActiveAtOnce;
    } cases[] = {
        {"", 250.0f, 0.0f, true},
        {"Cancel", 0.42f * dialogSize.x, 0.29f * dialogSize.x - 2.0f * inputPad, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cancel);
        InputDialog::DestroyInstance();
        driver.Steps(1);
        InputDialog& dialog = Open(c.cancel);
        ButtonS_UI* ok = dialog.ButtonOk();
        ButtonS_UI* cancel = dialog.ButtonCancel();
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_NEAR(ok->ButtonWidth(), c.okWidth, 0.01f);
        EXPECT_FLOAT_EQ(ok->GetObject().LocalPosition().x, c.okX);
        EXPECT_FALSE(ok->GetObject().ActiveSelf()) << "OK comes in when the dialog has arrived";
        EXPECT_EQ(cancel->GetObject().ActiveSelf(), c.cancelActiveAtOnce);
        if (!*c.cancel)
        {
            EXPECT_FLOAT_EQ(cancel->GetObject().LocalPosition().x, dialogSize.x / 2.0f - 0.8f * inputPad);
            EXPECT_FLOAT_EQ(cancel->GetObject().LocalPosition().y, dialogSize.y / 2.0f - 0.8f * inputPad);
        }
        driver.Steps(40);
        EXPECT_TRUE(ok->GetObject().ActiveSelf());
        driver.Steps(40);
        EXPECT_TRUE(cancel->GetObject().ActiveSelf()) << "after OK has grown in";
    }
}

TEST_F(InputDialogTest, OkWithoutAHandlerSlidesOutAndResumesTheTask)
{
    InputDialog& dialog = Open("");
    EXPECT_EQ(holds, 1);
    driver.Steps(70);
    dialog.ButtonOk()->Click();
    driver.Steps(1);
    EXPECT_EQ(holds, 1) << "still sliding out";
    driver.Steps(30);
    EXPECT_FALSE(InputDialog::isInstance());
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(InputDialog::Overlay(), nullptr);
}

TEST_F(InputDialogTest, AHandlerKeepsTheDialogAndItsScreenTakesItAway)
{
    InputDialog& dialog = Open("Cancel");
    int oks = 0;
    dialog.SubscribeToOkButtonClick([&oks] { ++oks; });
    driver.Steps(70);
    dialog.ButtonOk()->Click();
    driver.Steps(30);
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(InputDialog::isInstance());
    driver.world.Destroy(dialog.GetObject());
    driver.Steps(1);
    EXPECT_FALSE(InputDialog::isInstance());
    EXPECT_EQ(holds, 0) << "destroyed with its screen, the task goes on";
}

TEST_F(InputDialogTest, ASecondDialogRemovesItself)
{
    InputDialog& first = Open("");
    engine::Object& second = driver.world.CreateObject("InputDialog");
    second.AddComponent<InputDialog>();
    driver.Steps(1);
    EXPECT_EQ(InputDialog::Instance(), &first);
}

} // namespace
} // namespace pelluvia
