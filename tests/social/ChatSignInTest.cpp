#include "tests/social/FakeChatStore.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include "app/PelluviaController.h"
#include "platform/CloudServicesSystem.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "social/LoginDialog.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pelluvia
{
namespace
{

// The chat's sign-in flows on the in-process store, with nobody signed in to start with.
class ChatSignInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 720.0f;
        PelluviaController::ScreenHeight = 1280.0f;
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        store.Install();
        driver.world.GetOrAddSystem<CloudServicesSystem>();
        FirebaseAuthUtils::DOSignOut();
        auth = dynamic_cast<FakeAuthService*>(AuthService::DefaultInstance());
        ASSERT_NE(auth, nullptr);
    }
    void TearDown() override
    {
        LoginDialog::DestroyInstance();
        LoginDialog::ResetForTests();
        ::test::ResetAppState();
    }

    bool RunUntil(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(100), std::chrono::seconds(10));
    }

    ::test::FrameDriver driver;
    ::test::FakeChatStore store;
    FakeAuthService* auth = nullptr;
};

TEST_F(ChatSignInTest, ClosingTheLogInStartsAnAnonymousChatAndKeepsTheDialogForItsName)
{
    int calls = 0;
    DBChat::LoginDialogProcess("", "", [&calls](const DBChat::UserPtr&) { ++calls; });
    LoginDialog* dialog = LoginDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    driver.Steps(120);

    // A failed anonymous sign-in leaves the dialog open for another try.
    auth->FailNext(AuthErrorCode::Internal);
    dialog->ButtonClose()->Click();
    driver.Steps(60);
    EXPECT_TRUE(LoginDialog::IsInstance()) << "the dialog stays after a failed anonymous sign-in";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DBChat::currentUser(), nullptr);

    // The next try signs in and asks the new anonymous user for a name in the same dialog.
    ASSERT_TRUE(LoginDialog::IsInstance());
    LoginDialog::Instance()->ButtonClose()->Click();
    ASSERT_TRUE(RunUntil([] { return DBChat::currentUser() != nullptr; }));
    EXPECT_EQ(DBChat::currentUser()->type, DBUser::UserType::Anonymous);
    driver.Steps(60);
    ASSERT_TRUE(LoginDialog::IsInstance()) << "the name step keeps the dialog on screen";
    EXPECT_EQ(LoginDialog::Instance()->DialogMode(), LoginDialog::Mode::AnonymName);
    EXPECT_EQ(calls, 0) << "the caller hears once the name step is done";
}

} // namespace
} // namespace pelluvia
