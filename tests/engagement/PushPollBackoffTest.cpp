#include "engagement/PushDevServerLink.h"
#include "platform/PushClient.h"
#include "tests/app/ServicesFixture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using Fault = ::test::TestServer::Fault;

// The poll of the development server's push queue, against the fixture's loopback server.
class PushPollBackoffTest : public ServicesTest
{
protected:
    PushDevServerLink& StartPolling()
    {
        PushClient::Initialize("pelluvia-test");
        EXPECT_FALSE(PushClient::Subscription().userId.empty());
        return main->GetObject().AddComponent<PushDevServerLink>();
    }
    int Polls() const { return server->Count(PushDevServerLink::pollPath); }
};

TEST_F(PushPollBackoffTest, AServerWithoutTheQueueIsAskedOnce)
{
    server->Script(std::string(PushDevServerLink::pollPath), Fault::NotFound);
    PushDevServerLink& link = StartPolling();
    ASSERT_TRUE(RunUntil([&] { return link.PollBackoff().Stopped(); }, 0.1));
    EXPECT_EQ(Polls(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no push queue (HTTP 404)"), 1);
    // The failed poll itself is one line, the request's own, not also the HTTP client's.
    int lines = 0;
    for (const engine::LogLevel level :
         {engine::LogLevel::Log, engine::LogLevel::Warning, engine::LogLevel::Error})
        lines += log.Count(level, "404 Not Found");
    EXPECT_EQ(lines, 1);
}

// Failed polls wait longer each time; a poll answered again goes back to the usual pace.
TEST_F(PushPollBackoffTest, FailedPollsWaitLongerEachTime)
{
    server->Script(std::string(PushDevServerLink::pollPath), Fault::ServerError);
    PushDevServerLink& link = StartPolling();
    ASSERT_TRUE(RunUntil([&] { return link.PollBackoff().Failures() == 3; }, 0.1));
    EXPECT_EQ(Polls(), 3);
    // The fourth poll comes no sooner than 0.8 x 12 s after the third.
    driver.Steps(90, 0.1);
    EXPECT_EQ(Polls(), 3);
    server->ClearScripts();
    ASSERT_TRUE(RunUntil([&] { return link.PollBackoff().Failures() == 0; }, 0.1));
    EXPECT_FALSE(link.PollBackoff().Stopped());
}

} // namespace
} // namespace pelluvia::test
