#include "devserver/AuthStore.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace pelluvia
{
namespace
{

namespace fs = std::filesystem;

class AuthStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(root / "auth.sqlite")); }
    // Every byte the store wrote: the database and its write-ahead log.
    std::string Files() const
    {
        std::string bytes;
        for (const auto& entry : fs::directory_iterator(root))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    engine::ScopedTempFolder folder{"pelluvia-auth-test"};
    const fs::path& root = folder.Path();
    std::int64_t nowMs = 1767225600000;
    AuthStore store{[this] { return nowMs; }};
};

TEST_F(AuthStoreTest, KeepsNoPasswordOrTokenInTheClear)
{
    const AuthStore::Outcome created = store.SignUp("Ann@Example.org", "a-long-secret-1");
    ASSERT_TRUE(created.Ok()) << created.message;
    EXPECT_EQ(created.user->email, "ann@example.org");
    const AuthStore::Outcome signedIn = store.SignIn("ann@example.org", "a-long-secret-1");
    ASSERT_TRUE(signedIn.Ok());
    ASSERT_EQ(signedIn.token.size(), 64u);
    EXPECT_NE(signedIn.token, created.token);
    ASSERT_TRUE(store.SendVerification(signedIn.token).Ok());

    const std::string files = Files();
    EXPECT_EQ(files.find("a-long-secret-1"), std::string::npos);
    EXPECT_EQ(files.find(created.token), std::string::npos);
    EXPECT_EQ(files.find(signedIn.token), std::string::npos);
    // The tokens still say who holds them.
    EXPECT_EQ(store.Identity(created.token)->uid, created.user->uid);
    EXPECT_FALSE(store.Identity(created.token + "0"));
}

TEST_F(AuthStoreTest, ThrottlingEndsAMinuteAfterTheFirstFailure)
{
    ASSERT_TRUE(store.SignUp("ann@example.org", "a-long-secret-1").Ok());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.SignIn("ann@example.org", "wrong-secret").code, AuthErrorCode::WrongCredentials);
    EXPECT_EQ(store.SignIn("ann@example.org", "a-long-secret-1").code, AuthErrorCode::TooManyRequests);
    // Another e-mail is not held back.
    EXPECT_EQ(store.SignIn("bob@example.org", "whatever-1").code, AuthErrorCode::WrongCredentials);
    nowMs += 60000;
    EXPECT_TRUE(store.SignIn("ann@example.org", "a-long-secret-1").Ok());
}

TEST_F(AuthStoreTest, LinkingKeepsTheUidAndTheChatTypeFollows)
{
    const AuthStore::Outcome anonymous = store.SignInAnonymously();
    ASSERT_TRUE(anonymous.Ok());
    EXPECT_EQ(store.Identity(anonymous.token)->userType, 1);
    const AuthStore::Outcome linked = store.Link(anonymous.token, "ann@example.org", "a-long-secret-1");
    ASSERT_TRUE(linked.Ok()) << linked.message;
    EXPECT_EQ(linked.user->uid, anonymous.user->uid);
    EXPECT_EQ(store.Identity(anonymous.token)->userType, 0);
    EXPECT_FALSE(store.Identity(anonymous.token)->isAnonymous);
    // Only once, and never onto an e-mail someone has.
    EXPECT_EQ(store.Link(anonymous.token, "other@example.org", "a-long-secret-1").code,
              AuthErrorCode::InvalidRequest);
    const AuthStore::Outcome second = store.SignInAnonymously();
    EXPECT_EQ(store.Link(second.token, "ANN@example.org", "a-long-secret-1").code,
              AuthErrorCode::EmailAlreadyInUse);
    EXPECT_FALSE(store.VerifyEmailAddress("nobody@example.org"));
    EXPECT_TRUE(store.VerifyEmailAddress("Ann@example.org"));
    EXPECT_TRUE(store.Identity(anonymous.token)->emailVerified);
}

TEST_F(AuthStoreTest, MalformedRequestsGetAClearError)
{
    const struct Case
    {
        const char* operation;
        const char* body;
        int status;
        const char* error;
    } cases[] = {
        {"signin", "not json", 400, "invalid_request"},
        {"signin", "[1,2]", 400, "invalid_request"},
        {"nonsense", "{}", 400, "invalid_request"},
        {"profile", "{}", 401, "no_current_user"},
        {"user", "{}", 401, "session_expired"},
        {"signup", R"({"email":"a@b.co","password":"x"})", 400, "weak_password"},
    };
    for (const auto& c : cases)
    {
        const auto [status, body] = store.Handle(c.operation, c.body, "");
        EXPECT_EQ(status, c.status) << c.operation << " " << c.body;
        EXPECT_NE(body.find(c.error), std::string::npos) << body;
    }
    const std::string tooLong(200, 'p');
    const auto [status, body] =
        store.Handle("signup", R"({"email":"a@b.co","password":")" + tooLong + "\"}", "");
    EXPECT_EQ(status, 400);
    EXPECT_NE(body.find("invalid_request"), std::string::npos);
}

// Bytes no e-mail address holds: a NUL would cut the address short in C code and logs, the
// others hide what a log shows.
TEST_F(AuthStoreTest, RefusesControlCharactersInEMails)
{
    for (const std::string& email : {std::string("ann@example.org\0x", 17),
                                     std::string("ann\x01@example.org"), std::string("ann@exa\nmple.org"),
                                     std::string("ann@example.org\x7f"), std::string("ann\t@example.org")})
    {
        SCOPED_TRACE(email);
        EXPECT_EQ(store.SignUp(email, "a-long-secret-1").code, AuthErrorCode::InvalidEmail);
        EXPECT_EQ(store.SignIn(email, "a-long-secret-1").code, AuthErrorCode::InvalidEmail);
    }
    const auto [status, body] = store.Handle(
        "signup", "{\"email\":\"ann@example.org\\u0000x\",\"password\":\"a-long-secret-1\"}", "");
    EXPECT_EQ(status, 400);
    EXPECT_NE(body.find("invalid_email"), std::string::npos) << body;
}

// An unknown e-mail costs the same password check as a known one with a wrong password, so
// the answer's time tells nobody which e-mails have accounts.
TEST_F(AuthStoreTest, AnUnknownEMailTakesAsLongAsAWrongPassword)
{
    ASSERT_TRUE(store.SignUp("ann@example.org", "a-long-secret-1").Ok());
    auto fastest = [&](const std::string& email)
    {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(store.SignIn(email, "wrong-secret").code, AuthErrorCode::WrongCredentials);
            best = std::min(best, std::chrono::steady_clock::now() - start);
        }
        return best;
    };
    const auto known = fastest("ann@example.org");
    const auto unknown = fastest("nobody@example.org");
    // The check is the same work: within a factor that scheduling noise cannot reach, while
    // skipping it is some twenty times faster.
    EXPECT_GT(unknown * 3, known) << "known " << known.count() << " unknown " << unknown.count();
}

// One address cannot fill the store with accounts: anonymous and e-mail ones count together,
// and the allowance comes back with time.
TEST_F(AuthStoreTest, LimitsTheAccountsOneAddressCreates)
{
    int created = 0;
    AuthErrorCode refused = AuthErrorCode::None;
    for (int i = 0; i < 1000 && refused == AuthErrorCode::None; ++i)
    {
        const AuthStore::Outcome outcome =
            i % 2 ? store.SignInAnonymously()
                  : store.SignUp("user" + std::to_string(i) + "@example.org", "a-long-secret-1");
        if (outcome.Ok())
            ++created;
        else
            refused = outcome.code;
    }
    EXPECT_EQ(refused, AuthErrorCode::TooManyRequests);
    EXPECT_GT(created, 10);
    EXPECT_LT(created, 200);
    const auto [status, body] = store.Handle("anonymous", "{}", "");
    EXPECT_EQ(status, 429) << body;
    nowMs += 3600 * 1000;
    EXPECT_TRUE(store.SignInAnonymously().Ok());
}

// A body too big for any request of this interface is refused before it is read as JSON.
TEST_F(AuthStoreTest, RefusesAnOversizedBodyBeforeParsingIt)
{
    const std::string huge = "{\"email\":\"ann@example.org\",\"password\":\"a-long-secret-1\",\"pad\":\"" +
                             std::string(64 * 1024, 'x') + "\"}";
    const auto [status, body] = store.Handle("signup", huge, "");
    EXPECT_EQ(status, 400);
    EXPECT_NE(body.find("invalid_request"), std::string::npos) << body;
    EXPECT_EQ(store.SignIn("ann@example.org", "a-long-secret-1").code, AuthErrorCode::WrongCredentials);
}

// A stranger guessing from one address holds back that address only: the owner signs in
// from another, and one password tried on many accounts stops after a few of them.
TEST_F(AuthStoreTest, ThrottlesFailedSignInsPerAddress)
{
    ASSERT_TRUE(store.SignUp("ann@example.org", "a-long-secret-1", "127.0.0.2").Ok());
    const std::string stranger = "127.0.0.3";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.SignIn("ann@example.org", "wrong-secret", stranger).code,
                  AuthErrorCode::WrongCredentials);
    EXPECT_EQ(store.SignIn("ann@example.org", "a-long-secret-1", stranger).code,
              AuthErrorCode::TooManyRequests);
    EXPECT_TRUE(store.SignIn("ann@example.org", "a-long-secret-1", "127.0.0.2").Ok())
        << "the owner elsewhere";

    int tried = 0;
    while (tried < 100 &&
           store.SignIn("user" + std::to_string(tried) + "@example.org", "password1", stranger).code ==
               AuthErrorCode::WrongCredentials)
        ++tried;
    EXPECT_LT(tried, 30) << "one password on many accounts";
    EXPECT_EQ(store.SignIn("new@example.org", "password1", stranger).code, AuthErrorCode::TooManyRequests);
    EXPECT_EQ(store.SignIn("new@example.org", "password1", "127.0.0.4").code,
              AuthErrorCode::WrongCredentials);
    nowMs += 60000;
    EXPECT_EQ(store.SignIn("new@example.org", "password1", stranger).code, AuthErrorCode::WrongCredentials);
    // The sign-in service's requests carry the address to the throttles.
    for (int i = 0; i < 30; ++i)
        store.Handle("signin", R"({"email":"x@example.org","password":"wrong-secret"})", "", "127.0.0.5");
    EXPECT_EQ(
        store.Handle("signin", R"({"email":"x@example.org","password":"wrong-secret"})", "", "127.0.0.5")
            .first,
        429);
    EXPECT_EQ(
        store.Handle("signin", R"({"email":"x@example.org","password":"wrong-secret"})", "", "127.0.0.6")
            .first,
        400);
}

// Sign-ins made at the same time from one address cannot all pass the throttle before their
// failures are counted.
TEST_F(AuthStoreTest, SignInsAtTheSameTimeAreThrottledTogether)
{
    ASSERT_TRUE(store.SignUp("ann@example.org", "a-long-secret-1").Ok());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 12; ++i)
        threads.emplace_back(
            [&]
            {
                if (store.SignIn("ann@example.org", "wrong-secret", "127.0.0.9").code ==
                    AuthErrorCode::WrongCredentials)
                    ++wrong;
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 5);
}

// The real-time thread's token check never waits behind password hashing.
TEST_F(AuthStoreTest, ATokenIsCheckedWhileAccountsAreBeingCreated)
{
    const AuthStore::Outcome signedIn = store.SignInAnonymously();
    ASSERT_TRUE(signedIn.Ok());
    std::atomic<bool> stop{false};
    std::vector<std::thread> creators;
    for (int t = 0; t < 3; ++t)
        creators.emplace_back(
            [&, t]
            {
                for (int i = 0; !stop; ++i)
                    store.SignUp("u" + std::to_string(t) + "-" + std::to_string(i) + "@example.org",
                                 "a-long-secret-1", "127.1.0." + std::to_string(i % 250));
            });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::chrono::steady_clock::duration> times;
    for (int i = 0; i < 41; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(store.Identity(signedIn.token));
        times.push_back(std::chrono::steady_clock::now() - start);
    }
    stop = true;
    for (std::thread& thread : creators)
        thread.join();
    // A hash takes some 10 ms and three threads hash all the time: a look-up that waited for
    // them would mostly take milliseconds.
    std::nth_element(times.begin(), times.begin() + 20, times.end());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::microseconds>(times[20]).count(), 2000);
}

} // namespace
} // namespace pelluvia
