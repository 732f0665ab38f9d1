#include "platform/RtSocket.h"
#include "platform/RtWire.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace pelluvia::test
{
namespace
{

using Kind = RtSocket::Happening::Kind;

// A content server that lacks the database answers the upgrade with 404: the socket says so
// once and does not ask again, where it used to retry every two seconds for the whole session.
TEST(RtSocketTest, AServerWithoutTheDatabaseIsAskedOnce)
{
    ::test::TestServer server;
    server.Start();
    const std::string host = server.Host();
    const std::size_t colon = host.rfind(':');
    RtSocket socket(host.substr(0, colon), std::stoi(host.substr(colon + 1)));
    std::deque<RtSocket::Happening> seen;
    // Waits for the socket's own report, not for a time: at most 20 s on a loaded machine.
    for (int i = 0; i < 2000 && (seen.empty() || seen.back().kind != Kind::Unavailable); ++i)
    {
        for (RtSocket::Happening& happening : socket.Take())
            seen.push_back(std::move(happening));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().kind, Kind::Unavailable);
    EXPECT_EQ(seen.back().text, "404");
    EXPECT_EQ(server.Count(std::string(RtWire::socketPath)), 1);
}

} // namespace
} // namespace pelluvia::test
