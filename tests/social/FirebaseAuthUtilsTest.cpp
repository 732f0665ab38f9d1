/*
 * Checks the sign-in wrapper and its server clock against in-process fakes that are installed as
 * the app's default clients. Requests are answered only when the fakes are polled, so a test
 * starts an operation, calls Poll and then looks at the Outcome that its callback filled. The
 * fakes share the fixture's account list and server, which lets a test change the back end's state
 * after the clients were built.
 */
#include "social/FirebaseAuthUtils.h"

#include "platform/FakeAuthService.h"
#include "platform/FakeRtDatabase.h"
#include "platform/FakeRtServer.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::AuthErrorCode;
using pelluvia::AuthUser;
using pelluvia::FirebaseAuthUtils;
using pelluvia::TaskStatus;

// The wrapper over fake sign-in and database clients set as the app's default instances; no
// objects root exists, so failure popups cannot show and their callbacks follow at once.
class FirebaseAuthUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        auto authClient = std::make_unique<pelluvia::FakeAuthService>(accounts);
        // Ownership moves to the default instance below, so the fixture keeps plain pointers for
        // polling. They are usable only while these clients stay installed.
        fakeAuth = authClient.get();
        pelluvia::AuthService::SetDefaultInstance(std::move(authClient));
        // The database fake works with the sign-in fake by reference, so the sign-in client has to
        // be created first and must outlive it.
        auto db = std::make_unique<pelluvia::FakeRtDatabase>(server, *fakeAuth);
        database = db.get();
        pelluvia::RtDatabase::SetDefaultInstance(std::move(db));
    }
    void TearDown() override { test::ResetAppState(); }

    void Poll()
    {
        fakeAuth->Poll();
        database->Poll();
    }

    struct Outcome
    {
        // The count separates "called back with Canceled" from "never called", since Canceled is
        // also the initial status.
        int calls = 0;
        TaskStatus status = TaskStatus::Canceled;
        std::optional<AuthUser> user;
    };
    FirebaseAuthUtils::AuthCallback Record(Outcome& outcome)
    {
        // The callback writes through a reference, so the Outcome must stay in scope for as long
        // as the operation can still answer.
        return [&outcome](TaskStatus status, const std::optional<AuthUser>& user)
        {
            ++outcome.calls;
            outcome.status = status;
            outcome.user = user;
        };
    }

    test::FrameDriver driver;
    pelluvia::FakeAuthService::Accounts accounts;
    pelluvia::FakeRtServer server;
    pelluvia::FakeAuthService* fakeAuth = nullptr;
    pelluvia::FakeRtDatabase* database = nullptr;
};

TEST_F(FirebaseAuthUtilsTest, ServerTimeAddsTheDatabaseOffsetInTicks)
{
    FirebaseAuthUtils::Init();
    server.SetServerTimeOffset(1500);
    Poll();
    const std::int64_t device = FirebaseAuthUtils::TicksFromUnixMilliseconds(driver.clock.UtcMilliseconds());
    // A tick is 100 ns, so 1500 ms become 1500 * 10000 = 15000000 ticks. The difference is exact
    // because no frame is stepped between the two readings.
    EXPECT_EQ(FirebaseAuthUtils::ServerTime() - device, 15000000);
    EXPECT_EQ(FirebaseAuthUtils::UnixMillisecondsFromTicks(FirebaseAuthUtils::TicksFromUnixMilliseconds(42)),
              42);
    // Ticks count from the start of year 1, so the Unix epoch is not 0 but this constant.
    EXPECT_EQ(FirebaseAuthUtils::TicksFromUnixMilliseconds(0), 621355968000000000);

    engine::LogCapture log;
    // An offset that is not a number replaces the earlier 1500 with 0 instead of leaving it in
    // force, and the rejected value is logged.
    server.SetServerTimeOffset("later");
    Poll();
    EXPECT_EQ(FirebaseAuthUtils::ServerTimeOffset(), 0);
    EXPECT_FALSE(log.Containing("Unable convert to long the object = \"later\"").empty());
}

TEST_F(FirebaseAuthUtilsTest, InitTwiceListensOnceAndFollowsTheConnection)
{
    FirebaseAuthUtils::Init();
    FirebaseAuthUtils::Init();
    // Two listeners after two Init calls: the second call added none.
    EXPECT_EQ(database->ListenerCount(), 2u);
    Poll();
    EXPECT_TRUE(FirebaseAuthUtils::HasFirebaseConnection());
    server.SetConnected(false);
    Poll();
    EXPECT_FALSE(FirebaseAuthUtils::HasFirebaseConnection());
}

TEST_F(FirebaseAuthUtilsTest, SignInOperationsEndInOneCallback)
{
    // Added after SetUp built the client, yet the client knows it, because both use the same
    // account list.
    pelluvia::FakeAuthService::AddAccount(accounts, "taken@example.org", "secret1", true);
    // For a log-in, an empty password means an anonymous session even when the e-mail belongs to
    // an account. Failed operations still call back once, with Faulted and no user.
    const struct Case
    {
        const char* name;
        const char* email;
        const char* pass;
        bool signUp;
        TaskStatus status;
        bool anonymous;
    } cases[] = {
        {"anonymous when neither is given", "", "", false, TaskStatus::RanToCompletion, true},
        {"anonymous when the password is empty", "taken@example.org", "", false, TaskStatus::RanToCompletion,
         true},
        {"the right password", "taken@example.org", "secret1", false, TaskStatus::RanToCompletion, false},
        {"a wrong password", "taken@example.org", "nope12", false, TaskStatus::Faulted, false},
        {"a taken e-mail for a new account", "taken@example.org", "secret9", true, TaskStatus::Faulted,
         false},
        {"a new account", "new@example.org", "secret9", true, TaskStatus::RanToCompletion, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        // DoFirebaseSignIn creates an account, while DoFirebaseLogIn enters an existing one or an
        // anonymous session.
        if (c.signUp)
            FirebaseAuthUtils::DoFirebaseSignIn(c.email, c.pass, Record(outcome));
        else
            FirebaseAuthUtils::DoFirebaseLogIn(c.email, c.pass, Record(outcome));
        Poll();
        // The second Poll gives a follow-up step, or an unwanted second callback, the chance to
        // arrive before the count is checked.
        Poll();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.user.has_value(), c.status == TaskStatus::RanToCompletion);
        if (outcome.user)
        {
            EXPECT_EQ(outcome.user->isAnonymous, c.anonymous);
        }
        // Signing out keeps the user of one case from being taken for the result of the next.
        FirebaseAuthUtils::DOSignOut();
        Poll();
        EXPECT_FALSE(FirebaseAuthUtils::user());
    }
    // The total runs over all six cases, so it also shows that the log-ins and the refused sign-up
    // sent no e-mail.
    EXPECT_EQ(fakeAuth->VerificationsSent(), 1) << "the new account gets its verification e-mail";

    // A new account needs both: without one nothing starts and nobody is called back.
    for (const auto& [email, pass] : {std::pair{"x@example.org", ""}, std::pair{"", "secret99"}})
    {
        Outcome outcome;
        FirebaseAuthUtils::DoFirebaseSignIn(email, pass, Record(outcome));
        Poll();
        Poll();
        EXPECT_EQ(outcome.calls, 0) << email << "/" << pass;
        EXPECT_FALSE(FirebaseAuthUtils::user());
    }
}

TEST_F(FirebaseAuthUtilsTest, LinkingKeepsTheAnonymousUid)
{
    Outcome anonymous;
    FirebaseAuthUtils::DoFirebaseLogIn("", "", Record(anonymous));
    Poll();
    ASSERT_TRUE(anonymous.user);
    Outcome linked;
    FirebaseAuthUtils::LinkUserEmail("kid@example.org", "secret1", Record(linked));
    Poll();
    ASSERT_EQ(linked.calls, 1);
    ASSERT_TRUE(linked.user);
    EXPECT_EQ(linked.user->uid, anonymous.user->uid);
    EXPECT_FALSE(linked.user->isAnonymous);
    EXPECT_EQ(fakeAuth->VerificationsSent(), 1);

    Outcome failed;
    // The failure is armed for the next operation, so it must come right before the link that is
    // meant to fail.
    fakeAuth->FailNext(AuthErrorCode::Internal);
    FirebaseAuthUtils::LinkUserEmail("kid2@example.org", "secret1", Record(failed));
    Poll();
    Poll();
    EXPECT_EQ(failed.calls, 0) << "a failed link shows its popup and calls nobody back";
    EXPECT_EQ(fakeAuth->VerificationsSent(), 1);
}

TEST_F(FirebaseAuthUtilsTest, WithoutAClientNothingWaits)
{
    // The database goes first because it refers to the sign-in client. Afterwards `fakeAuth` and
    // `database` must not be used, so this test never calls Poll; the callbacks have to run before
    // the calls return.
    pelluvia::RtDatabase::SetDefaultInstance(nullptr);
    pelluvia::AuthService::SetDefaultInstance(nullptr);
    Outcome login, link;
    FirebaseAuthUtils::DoFirebaseLogIn("", "", Record(login));
    FirebaseAuthUtils::LinkUserEmail("a@example.org", "secret1", Record(link));
    EXPECT_EQ(login.status, TaskStatus::Canceled);
    EXPECT_EQ(link.status, TaskStatus::Canceled);
    // An untouched Outcome would pass the two status checks above, so this sum is what proves that
    // the callbacks ran.
    EXPECT_EQ(login.calls + link.calls, 2);
}

} // namespace
