/*
 * Runs the chat's sign-in paths through the dialog and DBChat while a fake store and auth service
 * answer in the same process. Answers arrive as FrameDriver steps the world, so a test starts a
 * flow, steps frames or waits with RunUntil, and then checks the dialog, DBChat::currentUser or
 * what the callback got. The fixture begins with a session, so the tests that close the log-in
 * sign out first.
 */
#include "tests/social/FakeChatStore.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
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

// The chat's sign-in flows on the in-process store, the child "Kid" signed in anonymously.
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
        // The cast gives null unless the default service is the fake one, so the check stops a
        // test from running against anything else.
        auth = dynamic_cast<FakeAuthService*>(AuthService::DefaultInstance());
        ASSERT_NE(auth, nullptr);
    }
    void TearDown() override
    {
        // A test may end with its dialog still open, as the first one does, so it is taken down
        // here while the driver's world still exists.
        LoginDialog::DestroyInstance();
        LoginDialog::ResetForTests();
        ::test::ResetAppState();
    }

    bool RunUntil(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(100), std::chrono::seconds(10));
    }

    // Registers the child from the chat's sign-in dialog with a fresh e-mail, the grown-up's gate
    // passed; returns once the dialog has gone.
    void Register()
    {
        DBChat::RegisterDialogProcess(nullptr);
        LoginDialog* dialog = LoginDialog::Instance();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->DialogMode(), LoginDialog::Mode::SignIn);
        driver.Steps(120);
        dialog->LoginInput()->SetText(u"parent@example.org");
        dialog->PassInput()->SetText(u"secret-words");
        dialog->Pass2Input()->SetText(u"secret-words");
        dialog->OnOkClick();
        // The dialog goes away whether the link succeeds or fails, so callers check the user's
        // type to tell which.
        ASSERT_TRUE(RunUntil([] { return !LoginDialog::IsInstance(); }));
    }

    engine::LogCapture log;
    ::test::FrameDriver driver;
    ::test::FakeChatStore store;
    FakeAuthService* auth = nullptr;
};

TEST_F(ChatSignInTest, ClosingTheLogInStartsAnAnonymousChatAndKeepsTheDialogForItsName)
{
    FirebaseAuthUtils::DOSignOut();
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
    // The user can be set before the name step is on screen, hence the further frames before the
    // mode is checked.
    driver.Steps(60);
    ASSERT_TRUE(LoginDialog::IsInstance()) << "the name step keeps the dialog on screen";
    EXPECT_EQ(LoginDialog::Instance()->DialogMode(), LoginDialog::Mode::AnonymName);
    EXPECT_EQ(calls, 0) << "the caller hears once the name step is done";
}

TEST_F(ChatSignInTest, AStoredRecordWithoutANameIsShownAsAnUnnamedUser)
{
    // Rules are off only for the seeding; the read below runs with them on.
    store.server.SetRulesEnabled(false);
    store.server.Seed("users/" + store.uid, engine::Json{{"name", ""}, {"type", 1}, {"verified", false}});
    store.server.SetRulesEnabled(true);
    // The start value tells a callback that never came from one that brought no user, which gives
    // "(nobody)".
    std::string shown = "(no call)";
    DBChat::GetFirebaseUser([&shown](const DBChat::UserPtr& user)
                            { shown = user ? user->name : "(nobody)"; });
    ASSERT_TRUE(RunUntil([&shown] { return shown != "(no call)"; }));
    EXPECT_EQ(shown, "Unnamed user");
    EXPECT_FALSE(LoginDialog::IsInstance()) << "a found record needs no dialog";
}

TEST_F(ChatSignInTest, ClosingTheLogInAfterALogOutEndsWithNobody)
{
    FirebaseAuthUtils::DOSignOut();
    // This flag sets the case apart from the first test: there closing the dialog starts an
    // anonymous session, here it reports null to the caller.
    DBChat::SetWasLogout(true);
    int calls = 0;
    // Starts non-null, so a null afterwards can only have come from the callback.
    DBChat::UserPtr reported = std::make_shared<DBUser>("placeholder", "", "", DBUser::UserType::Default);
    DBChat::LoginDialogProcess("", "",
                               [&](const DBChat::UserPtr& user)
                               {
                                   ++calls;
                                   reported = user;
                               });
    driver.Steps(120);
    ASSERT_TRUE(LoginDialog::IsInstance());
    LoginDialog::Instance()->ButtonClose()->Click();
    ASSERT_TRUE(RunUntil([] { return !LoginDialog::IsInstance(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, nullptr);
    // More frames pass so that an anonymous sign-in started late would still be caught.
    driver.Steps(30);
    EXPECT_FALSE(FirebaseAuthUtils::user()) << "no anonymous session starts after a log-out";
    EXPECT_EQ(DBChat::currentUser(), nullptr);
}

TEST_F(ChatSignInTest, LinkingAnEMailMakesTheAnonymousChildADefaultUser)
{
    DBChat::GetFirebaseUser(nullptr);
    ASSERT_TRUE(RunUntil([] { return DBChat::currentUser() != nullptr; }));
    ASSERT_EQ(DBChat::currentUser()->type, DBUser::UserType::Anonymous);
    engine::Object& owner = driver.world.CreateObject("gate");
    // Answers the grown-up's gate with yes at once, so Register can go on to the dialog.
    DBChat::parentalGateAsked.Subscribe(owner, [](const std::function<void(bool)>& then) { then(true); });

    // Without a sign-in client the link cannot start: the child stays anonymous.
    FirebaseAuthUtils::ForgetClient();
    Register();
    EXPECT_FALSE(log.Containing("Can't link credentials to current user: Canceled. The User remain anonymous")
                     .empty());
    EXPECT_EQ(DBChat::currentUser()->type, DBUser::UserType::Anonymous);

    FirebaseAuthUtils::Init();
    // Goes through the whole dialog again: the failed link left the user anonymous, so there is
    // still an account to link.
    Register();
    EXPECT_EQ(DBChat::currentUser()->type, DBUser::UserType::Default);
    const std::string path = "users/" + store.uid + "/type";
    // The local user can change before the store's record does, so this waits for the write. Type
    // 0 is the stored form of Default.
    ASSERT_TRUE(RunUntil([&] { return store.server.Tree().Get(path) == engine::Json(0); }))
        << "the record is written with its new type";
}

} // namespace
} // namespace pelluvia
