/*
 * Tests the log-in dialog in two parts: its input check as a plain function, and the live dialog
 * in a small world driven frame by frame. The live tests fill the fields, press the buttons and
 * observe the subscribed handlers. Switching the mode reuses the same dialog but rebuilds what
 * depends on the mode, so fields and handlers have to be fetched or set again after a switch.
 */
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include "app/PelluviaController.h"
#include "social/LoginDialog.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using Mode = LoginDialog::Mode;

// An empty result means that the input passes. The checks run in a fixed order, e-mail, then equal
// passwords, then password length, and the first failure wins: "bad" with passwords "1" and "2"
// fails all three but gives badEmail.
TEST(LoginDialogValidateTest, TheFirstFailingCheckNamesItsMessage)
{
    struct Case
    {
        Mode mode;
        std::u16string first, pass, pass2;
        std::string_view expected;
    };
    const Case cases[] = {
        {Mode::LogIn, u"kid@example.org", u"12345678", u"", ""},
        {Mode::LogIn, u"  kid@example.org  ", u"12345678", u"", ""},
        {Mode::LogIn, u"kidexample.org", u"12345678", u"", "badEmail"},
        {Mode::LogIn, u"a@b.c", u"12345678", u"", "badEmail"},
        {Mode::LogIn, u"a@b.cd", u"12345678", u"", ""},
        {Mode::LogIn, u"ab@cde", u"12345678", u"", "badEmail"},
        {Mode::LogIn, u"kid@example.org", u"  345678", u"", ""},
        {Mode::LogIn, u"kid@example.org", u" 234567", u"", "badPassword"},
        {Mode::SignIn, u"kid@example.org", u"1234", u"12345", "passwordsDontMatch"},
        {Mode::LogIn, u"kid@example.org", u"1234567", u"", "badPassword"},
        {Mode::SignIn, u"kid@example.org", u"12345678", u"12345679", "passwordsDontMatch"},
        {Mode::SignIn, u"kid@example.org", u"1234", u"1234", "badPassword"},
        {Mode::SignIn, u"bad", u"1", u"2", "badEmail"},
        {Mode::Name, u"Jo", u"", u"", ""},
        {Mode::Name, u" J ", u"", u"", "badName"},
        {Mode::AnonymName, u"", u"", u"", "badName"},
    };
    for (const Case& c : cases)
    {
        // The trace gives the length of the first field, since UTF-16 text cannot be appended to a
        // std::string directly.
        SCOPED_TRACE(std::string(LoginDialog::ModeName(c.mode)) + " " + std::to_string(c.first.size()));
        EXPECT_EQ(LoginDialog::Validate(c.mode, c.first, c.pass, c.pass2), c.expected);
    }
}

// The dialog on the fake clock at 1280 x 720.
class LoginDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        // The dialog needs an objects root in the world, and it has to exist before a test asks
        // for the instance.
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
    }
    void TearDown() override
    {
        // The dialog goes while the driver and its world still exist; fixture members are
        // destroyed only after TearDown.
        LoginDialog::DestroyInstance();
        LoginDialog::ResetForTests();
        ::test::ResetAppState();
    }

    ::test::FrameDriver driver;
};

TEST_F(LoginDialogTest, OkHandsOverTheTrimmedFieldsOnlyWhenTheyPass)
{
    LoginDialog* dialog = LoginDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->CreateObj(nullptr, 0.0f, 0.0f, -50.0f, Mode::LogIn);
    driver.Steps(30);
    ASSERT_NE(dialog->LoginInput(), nullptr);
    ASSERT_NE(dialog->PassInput(), nullptr);
    EXPECT_EQ(dialog->Pass2Input(), nullptr) << "the log-in asks one password";
    int calls = 0;
    std::u16string email;
    std::u16string pass;
    dialog->SubscribeToOkButtonClick(
        [&](std::u16string e, std::u16string p)
        {
            ++calls;
            email = std::move(e);
            pass = std::move(p);
        });
    // The outer spaces are there to show that the handler gets a trimmed copy, while the field
    // itself keeps what was typed, as checked after the mode switch.
    dialog->LoginInput()->SetText(u" kid@example.org ");
    dialog->PassInput()->SetText(u"short");
    // The handler is already subscribed, so a count of 0 can only come from the refused password:
    // "short" has 5 characters and 8 are needed.
    dialog->OnOkClick();
    EXPECT_EQ(calls, 0) << "a short password is refused";
    dialog->PassInput()->SetText(u"longenough");
    dialog->OnOkClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(email, u"kid@example.org");
    EXPECT_EQ(pass, u"longenough");

    dialog->SetDialogMode(Mode::SignIn);
    driver.Steps(5);
    EXPECT_EQ(dialog->DialogMode(), Mode::SignIn);
    EXPECT_NE(dialog->Pass2Input(), nullptr) << "registering repeats the password";
    EXPECT_EQ(dialog->LoginInput()->Text(), u" kid@example.org ") << "the first field is kept";
    EXPECT_TRUE(LoginDialog::IsInstance());
    EXPECT_EQ(LoginDialog::Instance(), dialog) << "one dialog at a time";
}

TEST_F(LoginDialogTest, SwitchingModesClearsTheHandlersAndTheSecondButtonAnswersOncePerPress)
{
    LoginDialog* dialog = LoginDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->CreateObj(nullptr, 0.0f, 0.0f, -50.0f, Mode::LogIn);
    driver.Steps(120);
    // Both old handlers share one counter, so a single check at the end covers them.
    int stale = 0;
    dialog->SubscribeToOk2ButtonClick([&stale](Mode) { ++stale; });
    dialog->SubscribeToOkButtonClick([&stale](std::u16string, std::u16string) { ++stale; });
    // Going to the other mode and back ends in the starting mode, which shows that the switch
    // itself drops the handlers, not the mode that results.
    dialog->SetDialogMode(Mode::SignIn);
    dialog->SetDialogMode(Mode::LogIn);
    EXPECT_EQ(dialog->Pass2Input(), nullptr) << "back in the log-in, one password again";
    ASSERT_NE(dialog->PassInput(), nullptr);

    std::vector<Mode> presses;
    dialog->SubscribeToOk2ButtonClick([&presses](Mode mode) { presses.push_back(mode); });
    ButtonS_UI* second = dialog->ButtonOk2();
    ASSERT_NE(second, nullptr);
    // A click is answered some frames later, so each round waits until its call has come. The
    // extra 5 frames would then reveal a second call for the same press.
    for (std::size_t press = 1; press <= 2; ++press)
    {
        second->Click();
        ASSERT_TRUE(driver.StepUntil([&] { return presses.size() >= press; }, 1.0 / 60.0,
                                     std::chrono::microseconds(0), std::chrono::seconds(10)));
        driver.Steps(5);
        EXPECT_EQ(presses.size(), press) << "one call per press";
    }
    // The handler is given the mode the dialog is in when the button is pressed, here the log-in.
    EXPECT_EQ(presses.back(), Mode::LogIn);

    // The OK handler went with the switch: a passing OK now just closes the dialog.
    dialog->LoginInput()->SetText(u"kid@example.org");
    dialog->PassInput()->SetText(u"longenough");
    // Both fields must be valid here: a refused OK would also leave `stale` at 0 and would prove
    // nothing about the handlers.
    dialog->OnOkClick();
    EXPECT_EQ(stale, 0) << "handlers set before a switch never run after it";
    // Closing takes some frames, so the instance is awaited rather than checked at once.
    ASSERT_TRUE(driver.StepUntil([] { return !LoginDialog::IsInstance(); }, 1.0 / 60.0,
                                 std::chrono::microseconds(0), std::chrono::seconds(10)));
}

} // namespace
} // namespace pelluvia
