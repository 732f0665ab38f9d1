/*
 * Checks which scheme and host a post to the backend uses, and how its reply reaches the caller.
 * The URL tests set static host names and compare the result of UrlFromPath, in part against the
 * one downloads get. The last two send real requests to the fixture's test server and step the
 * world until the callback has run.
 */
#include "StorageFixture.h"

#include "storage/Backend.h"

namespace
{

using pelluvia::Backend;
using pelluvia::ServerHosts;

class BackendTest : public test::StorageFixture
{
};

TEST_F(BackendTest, PlainHttpOnlyForLoopbackHosts)
{
    const struct
    {
        const char* host;
        bool loopback;
    } cases[] = {
        {"localhost", true},
        {"localhost:3000", true},
        {"LOCALHOST:3000", true},
        {"127.0.0.1", true},
        {"127.12.0.3:8080", true},
        {"[::1]:3000", true},
        {"::1", true},
        {"api.local.example", false},
        {"localhost.evil.example", false},
        {"127.0.0.1.evil.com", false},
        {"128.0.0.1", false},
        {"127.0.0.256", false},
        {"localhost:abc", false},
        {"my-local-box:3000", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(Backend::IsLoopbackHost(c.host), c.loopback);
        ServerHosts::production = c.host;
        EXPECT_EQ(Backend::UrlFromPath("/api/x"),
                  std::string(c.loopback ? "http://" : "https://") + c.host + "/api/x");
    }
}

// The local development server runs on this machine under its name, without TLS.
TEST_F(BackendTest, PlainHttpForTheLocalDevelopmentServerOnly)
{
    // Put back by hand at the end. The checks between are EXPECTs, which don't leave the test
    // early, so the last line is reached even when one fails.
    const std::string saved = ServerHosts::local;
    ServerHosts::local = "dev-box:3000";
    // The port is part of the match: another port, or none, gets https.
    for (const auto& [host, scheme] :
         {std::pair{"dev-box:3000", "http://"}, std::pair{"dev-box:3001", "https://"},
          std::pair{"dev-box", "https://"}})
    {
        SCOPED_TRACE(host);
        ServerHosts::production = host;
        EXPECT_EQ(Backend::UrlFromPath("/api/x"), std::string(scheme) + host + "/api/x");
    }
    ServerHosts::local = saved;
}

// A post goes by the scheme a download of the same moment goes by; plain http stays refused
// beyond this machine.
TEST_F(BackendTest, PostsTakeTheSchemeOfDownloads)
{
    // A server chosen for this run brings its own scheme, which holds even against onlyHttps. With
    // none chosen, the loopback production host gets http unless onlyHttps is set.
    const struct
    {
        const char* runServer; // empty: none chosen
        bool onlyHttps;
        const char* url;
    } cases[] = {
        {"https://127.0.0.1:8443", false, "https://127.0.0.1:8443/api/x"},
        {"http://127.0.0.1:3000", true, "http://127.0.0.1:3000/api/x"},
        {"https://content.example.org", false, "https://content.example.org/api/x"},
        {"", true, "https://localhost:3000/api/x"},
        {"", false, "http://localhost:3000/api/x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.runServer) + (c.onlyHttps ? " only https" : ""));
        ::test::ResetAppState();
        // Set after the reset, which also keeps the server chosen in one case from reaching the
        // next.
        ServerHosts::production = "localhost:3000";
        pelluvia::DownloadScript::IsOnlyHTTPSReachable = c.onlyHttps;
        if (*c.runServer)
        {
            ASSERT_EQ(pelluvia::Storage::SetServerForThisRun(c.runServer), "");
        }
        EXPECT_EQ(Backend::UrlFromPath("/api/x"), c.url);
        EXPECT_EQ(Backend::UrlFromPath("/api/x"), pelluvia::Storage::GetUrlFromPath("/api/x"));
    }
    // Downloads from another host may go in clear text after the probe; posts never do.
    ::test::ResetAppState();
    ServerHosts::production = "prod.example";
    // The one place where the two differ: for a host beyond this machine the download may use
    // http, the post may not.
    EXPECT_EQ(pelluvia::Storage::GetUrlFromPath("/api/x"), "http://prod.example/api/x");
    EXPECT_EQ(Backend::UrlFromPath("/api/x"), "https://prod.example/api/x");
}

TEST_F(BackendTest, PostsTheFieldsAndHandsOverTheReply)
{
    std::optional<std::string> reply;
    bool called = false;
    Backend::SendPostRequest("/api/feedback", {{"b", "2"}, {"a", "1"}},
                             [&](std::optional<std::string> text)
                             {
                                 called = true;
                                 reply = std::move(text);
                             });
    // The callback runs while the world is stepped, not inside SendPostRequest, so the captured
    // locals must live until then.
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(reply, "{\"error\":0,\"message\":\"ok\"}");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form, (std::multimap<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    // The request object is gone once its callback has run.
    driver->Step();
    EXPECT_EQ(driver->world.Find("Temp/Request being sent"), nullptr);
}

TEST_F(BackendTest, AFailedPostCallsBackWithNothing)
{
    server->Script("/api/fail", test::TestServer::Fault::ServerError);
    bool called = false;
    // Starts with a value, so the empty result can only come from the callback.
    std::optional<std::string> reply{"x"};
    Backend::SendPostRequest("/api/fail", std::map<std::string, std::string>{},
                             [&](std::optional<std::string> text)
                             {
                                 called = true;
                                 reply = std::move(text);
                             });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(reply, std::nullopt);
}

} // namespace
