/*
 * Runs Account's log-in, synchronization and log-out against a local test server and compares the
 * outcome, the stored settings and the forms the server received. A test queues replies for a
 * path, starts a call with success and failure callbacks that fill an Outcome, and awaits it,
 * because the answers arrive in later frames. Where no reply is queued, the server's standing
 * answers supply a valid session and account. Settings and the current Account are shared by the
 * rows of a table, so each loop puts back the state its next row depends on.
 */
#include "tests/social/SocialFixture.h"

#include "settings/Settings.h"
#include "social/Account.h"

#include <set>

namespace
{

using pelluvia::Account;
using pelluvia::Settings;

class AccountTest : public test::SocialFixture
{
protected:
    // No request's address carries the session key.
    void ExpectNoKeyInAddresses(const std::string& key)
    {
        // Path and query are searched separately, over each request the server has logged since
        // its log was last cleared.
        for (const test::TestServer::Request& request : server->Requests())
        {
            EXPECT_EQ(request.path.find(key), std::string::npos) << request.path;
            EXPECT_EQ(request.query.find(key), std::string::npos) << request.query;
        }
    }
    // Matches the key anywhere inside a log line, so a logged reply or form that quotes it fails
    // too.
    void ExpectNotLogged(const std::string& key) { EXPECT_TRUE(log.Containing(key).empty()) << key; }
};

TEST_F(AccountTest, ASessionStartStoresANewKeyOrReportsWhyNot)
{
    const struct Case
    {
        const char* name;
        Reply reply;
        int code; // 0: success
        // Compared as a prefix: for the reply that is not JSON the text is fixed up to the opening
        // quotation mark, and what follows it is left open.
        const char* message;
    } cases[] = {
        {"a new session", {200, R"({"session_key":"fresh-session-42","account":{"id":7}})"}, 0, ""},
        {"a server error", {200, R"({"error_code":12,"error_message":"x"})"}, 12, "x"},
        {"not JSON", {200, "<html>down</html>"}, 91, "Error while parsing response JSON: “"},
        {"an empty reply", {200, ""}, 90, "Error while starting session: JSON empty."},
        {"no reply", {500, "oops"}, 90, "Error while starting session: JSON empty."},
        {"no key in a reply without error",
         {200, R"({"error_code":0,"account":{"id":7}})"},
         91,
         "JSON doesn't have appropriate fields"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first row leaves backendId at 7. Without the reset that value could still be there
        // when the failing rows expect 0.
        Account::ResetForTests();
        // An older key makes both results visible: a success must replace it, and a failure must
        // remove it rather than leave the old session in use.
        Settings::SetSessionKey("older-session-1");
        Queue("/api/session/start", c.reply);
        Outcome outcome;
        Account::Current().LogIn(Succeeded(outcome), Failed(outcome));
        Await(outcome);
        if (c.code == 0)
        {
            EXPECT_EQ(outcome.successes, 1);
            EXPECT_EQ(Settings::SessionKey(), "fresh-session-42");
            EXPECT_EQ(Account::Current().backendId, 7);
            ExpectNotLogged("fresh-session-42");
        }
        else
        {
            EXPECT_EQ(outcome.code, c.code);
            // rfind with position 0 can match only at the start, so this is a starts-with test.
            EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
            EXPECT_EQ(Settings::SessionKey(), std::nullopt) << "no session is left stored after a failure";
            EXPECT_EQ(Account::Current().backendId, 0);
        }
    }
}

TEST_F(AccountTest, TheSessionStartDescribesTheDeviceOnly)
{
    Outcome outcome;
    Account::Current().LogIn(Succeeded(outcome), Failed(outcome));
    Await(outcome);
    std::set<std::string> names;
    for (const auto& [name, value] : Form("/api/session/start"))
        names.insert(name);
    // The whole set of names is compared, so an added field fails the test just as a missing one
    // does. Anything new sent at session start has to be listed here.
    EXPECT_EQ(names,
              (std::set<std::string>{"device_id", "device_model", "device_name", "device_os", "device_type",
                                     "graphics_device_id", "graphics_device_name", "graphics_device_type",
                                     "graphics_device_vendor", "graphics_device_vendor_id",
                                     "graphics_device_version", "graphics_memory_size", "processor_type"}));
    EXPECT_EQ(Form("/api/session/start").find("device_type")->second, "Desktop");
}

TEST_F(AccountTest, SynchronizingLogsInFirstThenCreatesAndLaterUpdates)
{
    Account& account = Account::Current();
    Outcome first;
    // No session key is stored yet, so this one call has to make two requests, the session start
    // and then the account creation, before it succeeds once.
    account.Synchronize(Succeeded(first), Failed(first));
    Await(first);
    ASSERT_EQ(first.successes, 1) << first.message;
    EXPECT_EQ(server->Count("/api/session/start"), 1);
    EXPECT_EQ(Form("/api/account/create"),
              (std::multimap<std::string, std::string>{{"session_key", "session-key-1"}}))
        << "unset name, age, e-mail and gender are not sent";
    // The stored id is what turns the next synchronization into an update: with 5 stored it goes
    // to account/update, with 0 to account/create.
    EXPECT_EQ(Settings::BackendAccountId(), 5);

    account.name = "Ann";
    account.age = 7;
    account.gender = Account::Gender::Female;
    Outcome second;
    account.Synchronize(Succeeded(second), Failed(second));
    Await(second);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(server->Count("/api/session/start"), 1) << "the stored session is used";
    // The multimap compares names and values regardless of the order sent. The e-mail is still
    // unset and so must be absent here too.
    EXPECT_EQ(Form("/api/account/update"),
              (std::multimap<std::string, std::string>{
                  {"age", "7"}, {"gender", "female"}, {"name", "Ann"}, {"session_key", "session-key-1"}}));
    ExpectNoKeyInAddresses("session-key-1");
    ExpectNotLogged("session-key-1");
}

TEST_F(AccountTest, SynchronizationRepliesAreReadByTheSharedRules)
{
    // The rows fix how a reply is judged. A numeric error_code is cut to an integer (7.9 gives 7),
    // while a missing or text code gives 99 when there is a message. A code without a message gets
    // a made-up one, and code 0 still fails with 91 unless the account has a numeric id.
    const struct Case
    {
        const char* reply;
        int code;
        const char* message;
    } cases[] = {
        {R"({"error_code":0})", 91, "JSON doesn't have appropriate fields"},
        {R"({"error_code":0,"account":{"id":"5"}})", 91, "JSON doesn't have appropriate fields"},
        {R"({"error_message":"only a message"})", 99, "only a message"},
        {R"({"error_code":12})", 12, "The server reported error 12."},
        {R"({"error_code":7.9,"error_message":"m"})", 7, "m"},
        {R"({"error_code":"12","error_message":"m"})", 99, "m"},
        {"[1,2", 91, "Cannot parse JSON: “"},
        {"", 90, "No JSON received."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        // With a key stored, the call goes straight to the queued account/create reply. The count
        // after the loop confirms that no row logged in.
        Settings::SetSessionKey("stored-session-1");
        Queue("/api/account/create", {200, c.reply});
        Outcome outcome;
        Account::Current().Synchronize(Succeeded(outcome), Failed(outcome));
        Await(outcome);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
        // Staying at 0 also keeps the following rows on account/create, the path their replies are
        // queued for.
        EXPECT_EQ(Settings::BackendAccountId(), 0);
        EXPECT_EQ(Settings::SessionKey(), "stored-session-1") << "only an invalid session drops the key";
    }
    EXPECT_EQ(server->Count("/api/session/start"), 0);
}

TEST_F(AccountTest, AnInvalidSessionIsRepairedOnceAndOnlyOnce)
{
    // Codes 10, 11 and 38 mean an invalid session and lead to one new log-in and, if that
    // succeeds, one repeat of the request. Code 12 is passed on directly. When the repeat fails,
    // its own error is reported (10, not the first 11); when the log-in fails, the first error is
    // kept (38, not the log-in's 12).
    const struct Case
    {
        const char* name;
        Reply firstSync;
        // Without a value nothing is queued for that step and the server's standing answer, a
        // success, is used.
        std::optional<Reply> secondSync;
        std::optional<Reply> logIn;
        int code; // 0: success
        const char* message;
        int syncs;
    } cases[] = {
        {"repaired",
         {200, R"({"error_code":11,"error_message":"Session invalid"})"},
         std::nullopt,
         std::nullopt,
         0,
         "",
         2},
        {"invalid again",
         {200, R"({"error_code":11,"error_message":"Session invalid"})"},
         Reply{200, R"({"error_code":10,"error_message":"still invalid"})"},
         std::nullopt,
         10,
         "still invalid",
         2},
        {"the new log-in fails",
         {200, R"({"error_code":38,"error_message":"no session"})"},
         std::nullopt,
         Reply{200, R"({"error_code":12,"error_message":"down"})"},
         38,
         "no session",
         1},
        {"another error",
         {200, R"({"error_code":12,"error_message":"other"})"},
         std::nullopt,
         std::nullopt,
         12,
         "other",
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The counts below are per row, so requests of the row before must be gone.
        server->ClearLog();
        Settings::SetSessionKey("stored-session-1");
        Queue("/api/account/create", c.firstSync);
        if (c.secondSync) Queue("/api/account/create", *c.secondSync);
        if (c.logIn) Queue("/api/session/start", *c.logIn);
        Outcome outcome;
        Account::Current().Synchronize(Succeeded(outcome), Failed(outcome));
        Await(outcome);
        EXPECT_EQ(outcome.successes, c.code == 0 ? 1 : 0);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(server->Count("/api/account/create"), c.syncs);
        // The one row whose first error is not about the session is the one that must not log in
        // again.
        const bool relogged = std::string_view(c.name) != "another error";
        EXPECT_EQ(server->Count("/api/session/start"), relogged ? 1 : 0);
        if (c.syncs == 2)
        {
            // Index 1 is the second create request, the one sent after the new log-in.
            EXPECT_NE(Form("/api/account/create", 1).find("session_key")->second, "stored-session-1")
                << "the repeated request carries the new key";
        }
        // The repaired row ends with an account id stored. Left in place, it would send the next
        // row to account/update, past its queued replies.
        Settings::SetBackendAccountId(0);
    }
}

TEST_F(AccountTest, LoggingOutEndsTheSessionOrSaysWhyNot)
{
    // Only the JSON value true in "success" ends the session. The text "true" does not, nor does
    // an error_code of 0 without the flag.
    const struct Case
    {
        Reply reply;
        bool ended;
        const char* message;
    } cases[] = {
        {{200, R"({"success":true})"}, true, ""},
        {{200, R"({"success":false,"error_message":"no such session"})"}, false, "no such session"},
        {{200, R"({"error_code":0})"}, false, ""},
        {{200, R"({"success":"true","error_message":"not a flag"})"}, false, "not a flag"},
        {{500, ""}, false, "No JSON received."},
        {{200, "x"}, false, "Error while parsing response JSON: “"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply.body);
        server->ClearLog();
        // Stored again for each row, because a log-out that succeeds removes the key.
        Settings::SetSessionKey("stored-session-1");
        Queue("/api/session/end", c.reply);
        Outcome outcome;
        Account::Current().LogOut(Succeeded(outcome), Failed(outcome));
        Await(outcome);
        EXPECT_EQ(Form("/api/session/end"),
                  (std::multimap<std::string, std::string>{{"session_key", "stored-session-1"}}));
        EXPECT_EQ(outcome.successes, c.ended ? 1 : 0);
        if (!c.ended)
        {
            // One code stands for each kind of failure here, whatever the server or the parser
            // reported; only the message tells them apart.
            EXPECT_EQ(outcome.code, Account::sessionNotEndedCode);
            // An empty prefix would match any message, so the empty case needs an exact
            // comparison.
            if (*c.message == '\0')
                EXPECT_EQ(outcome.message, "") << "the reply's own (empty) message, none made up";
            else
                EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
        }
        // After a failed log-out the key stays, so the session can still be used or ended later.
        EXPECT_EQ(Settings::SessionKey().has_value(), !c.ended);
    }
}

TEST_F(AccountTest, LoggingOutWithoutASessionLetsTheServerAnswer)
{
    Queue("/api/session/end", {200, R"({"success":false,"error_message":"no session"})"});
    Outcome outcome;
    Account::Current().LogOut(Succeeded(outcome), Failed(outcome));
    EXPECT_EQ(outcome.failures, 0) << "the answer comes with the reply, in a later frame";
    Await(outcome);
    // LogOut does not stop at a missing key: it sends an empty one and leaves the refusal to the
    // server.
    EXPECT_EQ(Form("/api/session/end"), (std::multimap<std::string, std::string>{{"session_key", ""}}));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, Account::sessionNotEndedCode);
    EXPECT_EQ(outcome.message, "no session");
}

TEST_F(AccountTest, RepliesAreCutForTheLog)
{
    const std::string long700(700, 'a');
    // "я" is two bytes: the cut steps back rather than split it.
    const std::string split = std::string(699, 'a') + "я" + "tail";
    EXPECT_EQ(Account::CutForLog(std::nullopt), "NULL");
    EXPECT_EQ(Account::CutForLog(""), "EMPTY");
    EXPECT_EQ(Account::CutForLog(long700), long700);
    // The limit is 700 bytes: exactly 700 pass unchanged above, and the 701st is dropped here.
    EXPECT_EQ(Account::CutForLog(long700 + "b"), long700);
    // The letter's two bytes sit at offsets 699 and 700. A cut after 700 bytes would keep just the
    // first of them, so the result ends at 699.
    EXPECT_EQ(Account::CutForLog(split), std::string(699, 'a'));
}

} // namespace
