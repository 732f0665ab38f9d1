/*
 * Checks the e-mail token that Account fetches after a log-in, the check whether that e-mail was
 * confirmed, the uploads, and the stored player role. The token and its confirmation count live in
 * Settings and together decide what is due: a missing or confirmed token calls for a new one, an
 * unconfirmed token for a check. Replies arrive in later frames, so tests wait on a flag or
 * callback, and step a few frames on where nothing is supposed to happen.
 */
#include "tests/social/SocialFixture.h"

#include "settings/Settings.h"
#include "social/Account.h"

#include <optional>

namespace
{

using pelluvia::Account;
using pelluvia::Settings;

class AccountTokenTest : public test::SocialFixture
{
protected:
    // Waits until the token refresh has ended, then a few frames more.
    void AwaitRefresh()
    {
        // Only the flag is watched, so the wait ends at once when no refresh is running. A failed
        // ASSERT here leaves just this helper; the calling test goes on.
        ASSERT_TRUE(RunUntil([] { return !Account::Current().refreshEmailTokenInProgress; }));
        driver->Steps(3);
    }
};

TEST_F(AccountTokenTest, ANewSessionAsksForAFreshTokenThatIsNeverLogged)
{
    Outcome outcome;
    Account::Current().LogIn(Succeeded(outcome), Failed(outcome));
    Await(outcome);
    // Nothing in this test has asked for a token so far: the successful log-in starts the refresh
    // by itself.
    AwaitRefresh();
    EXPECT_EQ(Form("/api/tokens/new"), (std::multimap<std::string, std::string>{
                                           {"session_key", "session-key-1"}, {"token_length", "7"}}));
    EXPECT_EQ(Settings::BackendEmailToken(), "tok-1");
    EXPECT_EQ(Settings::BackendEmailReceived(), 0);
    EXPECT_TRUE(log.Containing("tok-1").empty());

    // A stored token whose e-mail was not confirmed yet is kept unless forced.
    Account::Current().RefreshEmailToken(false);
    // Gives a request sent by mistake a few frames to reach the server before the count is read.
    driver->Steps(5);
    EXPECT_EQ(server->Count("/api/tokens/new"), 1);
    // Once confirmed, the next foreground asks for a fresh one and the count starts again.
    Settings::SetBackendEmailReceived(2);
    Account::Current().RefreshEmailToken(false);
    AwaitRefresh();
    EXPECT_EQ(Settings::BackendEmailToken(), "tok-2");
    EXPECT_EQ(Settings::BackendEmailReceived(), 0);
}

TEST_F(AccountTokenTest, ATokenRequestOnAnInvalidSessionLogsInOnceAndAsksAgainOnce)
{
    // Codes 10 and 11 count as an invalid session, and so does the message "Session invalid" under
    // another code such as 5. Each leads to one log-in and one repeat, hence 1 and 2 in the last
    // columns. "invalid twice" stops there without a token, and code 12 or a reply without a token
    // is not retried at all.
    const struct Case
    {
        const char* name;
        const char* firstReply; // nullptr: no session key stored (38 at once)
        const char* secondReply;
        const char* token; // stored at the end; nullptr: none
        int logIns;
        int tokenRequests;
    } cases[] = {
        {"no session yet", nullptr, nullptr, "tok-1", 1, 1},
        {"session invalid by code", R"({"error_code":10,"error_message":"x"})", nullptr, "tok-1", 1, 2},
        {"session invalid by message", R"({"error_code":5,"error_message":"Session invalid"})", nullptr,
         "tok-1", 1, 2},
        {"invalid twice", R"({"error_code":11,"error_message":"x"})",
         R"({"error_code":11,"error_message":"x"})", nullptr, 1, 2},
        {"another failure", R"({"error_code":12,"error_message":"down"})", nullptr, nullptr, 0, 1},
        {"no token in the reply", R"({"error_code":0})", nullptr, nullptr, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server->ClearLog();
        Account::ResetForTests();
        // Cleared so that a token from an earlier row cannot pass for the result of this one.
        Settings::SetBackendEmailToken(std::nullopt);
        Settings::SetSessionKey(c.firstReply ? std::optional<std::string_view>("stored-session-1")
                                             : std::nullopt);
        if (c.firstReply) Queue("/api/tokens/new", {200, c.firstReply});
        if (c.secondReply) Queue("/api/tokens/new", {200, c.secondReply});
        Account::Current().RefreshEmailToken(true);
        AwaitRefresh();
        EXPECT_EQ(server->Count("/api/session/start"), c.logIns);
        // This also shows that the log-in made on the way adds no token request beyond the single
        // repeat.
        EXPECT_EQ(server->Count("/api/tokens/new"), c.tokenRequests);
        if (c.token)
            EXPECT_EQ(Settings::BackendEmailToken().value_or("").rfind("tok-", 0), 0u);
        else
            EXPECT_EQ(Settings::BackendEmailToken(), std::nullopt);
    }
}

TEST_F(AccountTokenTest, TheEmailCheckAnswersOnlyWhenDueAndCountsAConfirmation)
{
    std::optional<bool> answer;
    auto check = [&]
    {
        // Emptied before each check, so that has_value tells whether this very call was answered.
        answer.reset();
        Account::Current().CheckEmailReceived([&](bool emailed) { answer = emailed; });
    };
    // No token: not due, no request and no answer at all.
    check();
    driver->Steps(5);
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(server->Count("/api/tokens/check_emailed"), 0);

    Settings::SetSessionKey("stored-session-1");
    Settings::SetBackendEmailToken("abc1234");
    // The confirming row has to stay last: once the count is 1 no check is due, and a row after it
    // would wait for an answer that never comes. "emailed" must be the JSON value true; the text
    // "yes" and an error both answer false and leave the count at 0.
    const struct Case
    {
        const char* reply;
        bool answer;
        int received;
    } cases[] = {
        {R"({"error_code":0,"emailed":false})", false, 0},
        {R"({"error_code":0,"emailed":"yes"})", false, 0},
        {R"({"error_code":3,"error_message":"x"})", false, 0},
        {R"({"error_code":0,"emailed":true})", true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reply);
        Queue("/api/tokens/check_emailed", {200, c.reply});
        check();
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
        EXPECT_EQ(Settings::BackendEmailReceived(), c.received);
    }
    EXPECT_EQ(Form("/api/tokens/check_emailed").find("token")->second, "abc1234");
    // Confirmed: no further check.
    check();
    driver->Steps(5);
    EXPECT_FALSE(answer.has_value());
}

TEST_F(AccountTokenTest, UploadsCarryTheKeyInTheFormOnly)
{
    Settings::SetSessionKey("stored-session-1");
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G'};
    Account::Current().SendAttachment(png, "screenshot.png");
    ASSERT_TRUE(RunUntil([&] { return server->Count("/api/result/attachment/save") == 1; }));
    const auto attachment = Form("/api/result/attachment/save");
    EXPECT_EQ(attachment.find("uid")->second.size(), 36u);
    // The four bytes must arrive unchanged, including 0x89, which is not a text character.
    EXPECT_EQ(attachment.find("attachment")->second, std::string(png.begin(), png.end()));

    std::optional<bool> accepted;
    // The address ends in test_start_time and test_no joined by an underscore, so both fields have
    // to match the report sent below.
    Queue("/api/sessions/autotest/20260101-1200_3", {200, R"({"success":true})"});
    Account::Current().SendAutoTestReport({{"test_start_time", std::string("20260101-1200")},
                                           {"test_no", std::int64_t{3}},
                                           {"passed", true},
                                           {"score", 0.5},
                                           {"note", std::nullopt},
                                           {"shot", png}},
                                          "shot.png", [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(RunUntil([&] { return accepted.has_value(); }));
    EXPECT_TRUE(*accepted);
    const auto report = Form("/api/sessions/autotest/20260101-1200_3");
    EXPECT_EQ(report.find("session_key")->second, "stored-session-1");
    // Values are written by type: a bool as "True" with a capital, numbers as plain decimals,
    // bytes as they are. A field without a value, like note, is left out rather than sent empty.
    EXPECT_EQ(report.find("passed")->second, "True");
    EXPECT_EQ(report.find("score")->second, "0.5");
    EXPECT_EQ(report.find("test_no")->second, "3");
    EXPECT_EQ(report.count("note"), 0u);
    EXPECT_EQ(report.find("shot")->second, std::string(png.begin(), png.end()));
    for (const test::TestServer::Request& request : server->Requests())
        EXPECT_EQ(request.path.find("stored-session-1"), std::string::npos) << request.path;

    // Without a session nothing is sent and the report is refused at once.
    Settings::SetSessionKey(std::nullopt);
    accepted.reset();
    Account::Current().SendAutoTestReport(
        {{"test_start_time", std::string("t")}, {"test_no", std::int64_t{1}}}, "",
        [&](bool ok) { accepted = ok; });
    // No frame runs in between, so the callback must have been called inside SendAutoTestReport.
    // An optional still empty would not equal false either.
    EXPECT_EQ(accepted, false);
}

TEST_F(AccountTokenTest, TheRoleIsTheStoredOne)
{
    Account& account = Account::Current();
    // Child is the fallback: it is the role when none has been stored, and again below when the
    // stored text is not a known role.
    EXPECT_EQ(account.role(), Account::Role::Child);
    account.SetRole(Account::Role::Teacher);
    EXPECT_EQ(Settings::PlayerRole(), "teacher");
    EXPECT_EQ(account.role(), Account::Role::Teacher);
    // Written past the Account object, so the next line also shows that role() follows the setting
    // and keeps no copy from SetRole.
    Settings::SetPlayerRole("something else");
    EXPECT_EQ(account.role(), Account::Role::Child);
    EXPECT_EQ(Account::Identifier(), "default");
}

} // namespace
