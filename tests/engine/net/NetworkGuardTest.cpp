/*
 * Checks the guard that keeps HTTP traffic on this machine when an environment variable turns it
 * on. The first tests call NetworkGuard directly, for telling hosts apart and for reading the
 * variable. The fixture then sets the variable, starts a local server and sends real requests
 * through an HttpClient, reading the captured log to see what was refused.
 */
#include "engine/net/NetworkGuard.h"

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

namespace engine
{
namespace
{

std::string MachineName()
{
    // One byte less than the array is offered, so the last one stays zero and the name is
    // terminated even if it gets cut short.
    std::array<char, 256> name{};
    gethostname(name.data(), name.size() - 1);
    return name.data();
}

TEST(NetworkGuardTest, TellsLoopbackHostsFromOthers)
{
    // Hosts come with or without port and brackets. The whole 127.x.x.x range counts as loopback,
    // also when written as an IPv6-mapped address, and so does this machine's own name. The late
    // rows show that a loopback name or address at the front of a longer domain does not count.
    const struct
    {
        std::string host;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.1:8080", true},
        {"127.200.3.4", true},
        {"localhost", true},
        {"LocalHost:3000", true},
        {"app.localhost", true},
        {"[::1]:3000", true},
        {"::1", true},
        {"[::ffff:127.0.0.1]", true},
        {MachineName() + ":3000", true},
        {"128.0.0.1", false},
        {"10.0.0.1:80", false},
        {"192.168.1.2", false},
        {"8.8.8.8:53", false},
        {"[::ffff:8.8.8.8]", false},
        {"[2001:db8::1]:443", false},
        {"api.example.org", false},
        {"localhost.example.org", false},
        {"127.0.0.1.example.org", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkGuard::IsLoopbackHost(c.host), c.loopback) << c.host;
}

TEST(NetworkGuardTest, IsOnlyOnWhenTheVariableSaysSo)
{
    for (const auto& [value, on] : {std::pair{"1", true}, {"yes", true}, {"0", false}, {"", false}})
    {
        const test::ScopedEnvironment guard(NetworkGuard::variable, value);
        LogCapture log;
        EXPECT_EQ(NetworkGuard::IsOn(), on) << value;
        EXPECT_EQ(NetworkGuard::AllowsHost("api.example.org", "api.example.org"), !on) << value;
        // A refusal writes one log line, and with the guard off nothing is logged.
        EXPECT_EQ(log.Containing(NetworkGuard::refusedLine).size(), on ? 1u : 0u) << value;
    }
}

// Members are built in the order declared and destroyed in reverse. So the variable is set before
// the client exists, the clock is there for the client to refer to, and the client is gone before
// the server it talks to. Keep that order when adding members.
class GuardedHttpClientTest : public ::testing::Test
{
protected:
    GuardedHttpClientTest()
    {
        server.Route("GET", "/hello",
                     [](const httplib::Request&, httplib::Response& response)
                     { response.set_content("Hello", "text/plain"); });
        // A server that sends the client on to an address outside this machine.
        server.Route("GET", "/away",
                     [](const httplib::Request&, httplib::Response& response)
                     { response.set_redirect("http://203.0.113.7:9/elsewhere"); });
        server.Start();
    }

    // Requests move forward through Poll, which nothing else calls here. The deadline uses real
    // time because the fixture's FakeClock is not advanced. Returns false on a timeout, so callers
    // assert on it.
    bool PollUntilDone(const HttpRequest& request)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.Poll();
        }
        return true;
    }

    test::ScopedEnvironment guard{NetworkGuard::variable, "1"};
    LogCapture log;
    FakeClock clock;
    test::TestServer server;
    HttpClient client{clock};
};

TEST_F(GuardedHttpClientTest, LetsLoopbackThrough)
{
    // Without a scheme libcurl takes http, and so does the guard.
    for (const std::string& url : {"http://" + server.Host() + "/hello", server.Host() + "/hello"})
    {
        HttpRequest request = client.Get(url);
        ASSERT_TRUE(PollUntilDone(request)) << url;
        EXPECT_TRUE(request.Succeeded()) << url << ": " << request.Error();
    }
    EXPECT_TRUE(log.Containing(NetworkGuard::refusedLine).empty());
}

TEST_F(GuardedHttpClientTest, RefusesOutsideHostsAndAddressesNamingThem)
{
    // The last row starts at an allowed loopback address and is refused at the redirect, so the
    // guard must look at the target of a redirect as well as the first URL. The IPv6 host is
    // searched for without its brackets.
    const struct
    {
        std::string url;
        std::string named;
    } cases[] = {
        {"https://api.example.org/api/v1/data.json?key=secret", "api.example.org"},
        {"http://203.0.113.7:8080/x", "203.0.113.7"},
        {"http://[2001:db8::5]/x", "2001:db8::5"},
        {"http://" + server.Host() + "/away", "203.0.113.7"},
    };
    for (const auto& c : cases)
    {
        // Drops the lines of earlier rows, so the count of one below belongs to this request.
        log.Clear();
        HttpRequest request = client.Get(c.url);
        // A refused request still becomes done, as a failure, so code waiting for it does not wait
        // forever.
        ASSERT_TRUE(PollUntilDone(request)) << c.url;
        EXPECT_FALSE(request.Succeeded()) << c.url;
        const auto lines = log.Containing(NetworkGuard::refusedLine);
        ASSERT_EQ(lines.size(), 1u) << c.url;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("secret"), std::string::npos) << "the query stays out of the log";
    }
}

} // namespace
} // namespace engine
