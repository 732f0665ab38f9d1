/*
 * Drives the feedback sender against the loopback back end and checks what was posted and which
 * callback ran. A send follows one path: Send gets two callbacks that write into a local Outcome,
 * Await runs frames until one has fired, and then the server's request log is read. Whether a
 * session key is stored decides if a log-in comes first.
 */
#include "tests/social/SocialFixture.h"

#include "settings/Settings.h"
#include "social/Feedback.h"

namespace
{

using pelluvia::Feedback;
using pelluvia::Settings;

class FeedbackTest : public test::SocialFixture
{
};

// No key is stored here, so Send has to log in first. The fixture numbers its new keys from 1,
// hence session-key-1 in the form.
TEST_F(FeedbackTest, WithoutASessionTheFeedbackIsSentAfterALogIn)
{
    Feedback& feedback = Feedback::Current();
    feedback.text = "new test Feedback";
    Outcome outcome;
    feedback.Send(Succeeded(outcome), Failed(outcome));
    Await(outcome);
    EXPECT_EQ(outcome.successes, 1) << outcome.message;
    EXPECT_EQ(server->Count("/api/session/start"), 1);
    const auto form = Form("/api/feedback");
    EXPECT_EQ(form.find("session_key")->second, "session-key-1");
    EXPECT_EQ(form.find("text")->second, "new test Feedback");
    EXPECT_EQ(form.find("feedback_type")->second, "default");
    // The counts are unsigned, so a sum of 0 means that none of the three optional fields was
    // sent.
    EXPECT_EQ(form.count("lesson_id") + form.count("task_id") + form.count("ratingJson"), 0u);
    EXPECT_TRUE(log.Containing("session-key-1").empty());
}

TEST_F(FeedbackTest, RepliesDecideTheOutcome)
{
    // A missing error_code counts as success, and -1 reaches the caller as 99. `message` is just
    // the start of the expected text, as rfind(..., 0) tests a prefix; an empty one fits whatever
    // came.
    const struct Case
    {
        Reply reply;
        int code; // 0: success
        const char* message;
    } cases[] = {
        {{200, R"({"error_code":0,"error_message":"noted"})"}, 0, ""},
        {{200, R"({})"}, 0, ""},
        {{200, R"({"error_code":-1})"}, 99, "The server reported error 99."},
        {{200, R"({"error_code":12,"error_message":"bad"})"}, 12, "bad"},
        {{200, "nope"}, 91, "Cannot parse JSON: “"},
        {{200, "[]"}, 91, "Cannot parse JSON: “not an object”."},
        {{500, ""}, 90, "No JSON received."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply.body);
        Settings::SetSessionKey("stored-session-1");
        Queue("/api/feedback", c.reply);
        Outcome outcome;
        Feedback::Current().Send(Succeeded(outcome), Failed(outcome));
        Await(outcome);
        EXPECT_EQ(outcome.successes, c.code == 0 ? 1 : 0);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
    }
    EXPECT_EQ(server->Count("/api/session/start"), 0);
}

TEST_F(FeedbackTest, AnInvalidSessionLogsInAgainAndSendsOnceMore)
{
    Settings::SetSessionKey("stored-session-1");
    // Only the first post meets the queued error 11; the repeated one finds the queue empty and
    // gets the usual accepted reply.
    Queue("/api/feedback", {200, R"({"error_code":11,"error_message":"Session invalid"})"});
    Outcome repaired;
    Feedback::Current().Send(Succeeded(repaired), Failed(repaired));
    Await(repaired);
    EXPECT_EQ(repaired.successes, 1);
    EXPECT_EQ(server->Count("/api/feedback"), 2);
    EXPECT_EQ(Form("/api/feedback", 1).find("session_key")->second, "session-key-1");

    server->ClearLog();
    Settings::SetSessionKey("stored-session-2");
    Queue("/api/feedback", {200, R"({"error_code":10,"error_message":"Session invalid"})"});
    // With the log-in refused as well, the post is not repeated, the caller sees 12 instead of 10,
    // and the rejected key is no longer stored.
    Queue("/api/session/start", {200, R"({"error_code":12,"error_message":"down"})"});
    Outcome failed;
    Feedback::Current().Send(Succeeded(failed), Failed(failed));
    Await(failed);
    EXPECT_EQ(failed.code, 12) << "the log-in's error reaches the caller";
    EXPECT_EQ(failed.message, "down");
    EXPECT_EQ(server->Count("/api/feedback"), 1);
    EXPECT_EQ(Settings::SessionKey(), std::nullopt);
}

} // namespace
