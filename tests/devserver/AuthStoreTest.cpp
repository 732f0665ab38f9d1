#include "devserver/AuthStore.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

} // namespace
} // namespace pelluvia
