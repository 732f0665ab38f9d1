/*
 * Runs HttpClient against a local TestServer and against file URLs, checking what a request handle
 * reports while it runs and after it ends. Results and callbacks reach the handle through
 * client.Poll(), so a test starts a request, polls in a loop and then looks at the handle. Two
 * kinds of time are in play: the transfers and polling loops use real time, while request timeouts
 * follow a FakeClock that moves only when a test advances it. Gated routes send half a body and
 * block until Release(), which gives the tests a stable halfway state to inspect.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpDate.h"
#include "engine/net/Url.h"
#include "engine/net/NetworkGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine
{
namespace
{

// A limit of 0 switches that timeout off: the timeout test passes 0 for one of the two and expects
// the other alone to end the request.
engine::HttpRequestOptions WithTimeouts(double total, double stall)
{
    engine::HttpRequestOptions options;
    options.timeoutSeconds = total;
    options.stallTimeoutSeconds = stall;
    return options;
}

using ::test::TestServer;

// The same moment as 784111777 seconds since the Unix epoch, the number the tests parse it to and
// format it from.
constexpr const char* lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";

// Takes the length from the span, so zero bytes inside a body are kept and compared too.
std::string AsString(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// What the server saw of the last POST.
struct ReceivedPost
{
    // The route handler fills the fields on a server thread while the test reads them on its own,
    // so both sides must hold this lock.
    std::mutex mutex;
    std::map<std::string, httplib::MultipartFormData> parts;
    std::string contentType;
    std::string body;
};

class HttpClientTest : public ::testing::Test
{
protected:
    // Routes are registered before the server starts taking requests. The echo of the log to
    // stderr is process-wide state, so the destructor turns it on again for the tests that follow.
    HttpClientTest()
    {
        Log::SetEchoToStderr(false);
        AddRoutes(server);
        server.Start();
    }
    ~HttpClientTest() override { Log::SetEchoToStderr(true); }

    // Gated routes wait for a Release() of the server they are added to.
    void AddRoutes(TestServer& target)
    {
        target.Route("GET", "/hello",
                     [](const httplib::Request& request, httplib::Response& response)
                     {
                         response.set_header("Last-Modified", lastModified);
                         // Compares the header as text, not as a date: the 304 comes only if the
                         // client sends exactly the string in lastModified.
                         if (request.get_header_value("If-Modified-Since") == lastModified)
                             response.status = 304;
                         else
                             response.set_content("Hello, world", "text/plain");
                     });
        target.Route("GET", "/redirect",
                     [](const httplib::Request&, httplib::Response& response)
                     { response.set_redirect("/hello"); });
        target.Route("GET", R"(/status/(\d+))",
                     [](const httplib::Request& request, httplib::Response& response)
                     {
                         response.status = std::stoi(request.matches[1]);
                         response.set_content("details", "text/plain");
                     });
        target.Route("GET", "/echo-header",
                     [](const httplib::Request& request, httplib::Response& response) {
                         // The query names the request header to send back, so
                         // /echo-header?name=User-Agent answers with the client's own User-Agent.
                         response.set_content(request.get_header_value(request.get_param_value("name")),
                                              "text/plain");
                     });
        target.Route("GET", "/bom",
                     [](const httplib::Request&, httplib::Response& response)
                     { response.set_content("\xEF\xBB\xBFtext", "text/plain"); });
        // Both hold the second half of "ABCDEFGH" until the test releases the server.
        target.Route("GET", "/gated",
                     [&target](const httplib::Request&, httplib::Response& response)
                     {
                         // A provider with a stated length of 8 makes the server send
                         // Content-Length, so the client knows the full size from the start. The
                         // server calls the provider again until 8 bytes are written: first with
                         // offset 0, then with offset 4.
                         response.set_content_provider(
                             8, "application/octet-stream",
                             [&target](std::size_t offset, std::size_t, httplib::DataSink& sink)
                             { return WriteGatedHalf(target, offset, sink); });
                     });
        target.Route("GET", "/gated-chunked",
                     [&target](const httplib::Request&, httplib::Response& response)
                     {
                         // Chunked transfer carries no total length, so here the client learns the
                         // size only when the body ends.
                         response.set_chunked_content_provider(
                             "application/octet-stream",
                             [&target](std::size_t offset, httplib::DataSink& sink)
                             {
                                 if (!WriteGatedHalf(target, offset, sink)) return false;
                                 // Offset 0 is the first half, so the body may end only after a
                                 // later call. Without done() the provider would be called again
                                 // at offset 8 and write the second half once more.
                                 if (offset > 0) sink.done();
                                 return true;
                             });
                     });
        target.Route("POST", "/record",
                     [this](const httplib::Request& request, httplib::Response& response)
                     {
                         const std::lock_guard lock(received.mutex);
                         // Drops the parts of an earlier POST, so a test sees just the latest one.
                         // If a name occurs twice in a form, the part visited last stays.
                         received.parts.clear();
                         for (const auto& [name, part] : request.files)
                             received.parts[name] = part;
                         received.contentType = request.get_header_value("Content-Type");
                         received.body = request.body;
                         response.set_content("received", "text/plain");
                     });
    }

    // The offset is the number of body bytes already sent and serves as the only state: 0 writes
    // the first half at once, anything else blocks the calling server thread until the test
    // releases the target.
    static bool WriteGatedHalf(TestServer& target, std::size_t offset, httplib::DataSink& sink)
    {
        if (offset == 0) return sink.write("ABCD", 4);
        target.WaitForRelease();
        return sink.write("EFGH", 4);
    }

    // Polls with short real sleeps until the condition holds; false after five seconds.
    bool PollUntil(const std::function<bool()>& condition)
    {
        // Uses the real clock because the FakeClock stands still while the network works; a
        // deadline on it would never pass.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first Poll, so one that already holds returns true
        // without polling, and no callback runs on the way.
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.Poll();
        }
        return true;
    }
    bool PollUntilDone(const HttpRequest& request)
    {
        return PollUntil([&] { return request.IsDone(); });
    }
    // Always polls for the whole duration. Tests use it to show that something does not happen,
    // such as a late callback, where there is no condition to wait for.
    void PollFor(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.Poll();
        }
    }

    // The client is constructed from this clock, so the clock must be declared before it. Members
    // are destroyed in reverse order, which ends the client before the server and the clock.
    FakeClock clock;
    TestServer server;
    ReceivedPost received;
    HttpClient client{clock};
};

TEST_F(HttpClientTest, GetReadsStatusBodyAndHeaders)
{
    HttpRequest request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(PollUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(request.Text(), "Hello, world");
    EXPECT_EQ(AsString(request.Bytes()), "Hello, world");
    EXPECT_EQ(request.ReceivedBytes(), 12);
    EXPECT_EQ(request.ExpectedBytes(), 12);
    EXPECT_FLOAT_EQ(request.Progress(), 1.0f);
    // The server sends "Last-Modified"; asking in lower case shows that header names are matched
    // without regard to case.
    ASSERT_TRUE(request.Header("last-modified").has_value());
    EXPECT_EQ(ParseHttpDate(*request.Header("last-modified")), 784111777);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyFinalHeadersKept)
{
    HttpRequest request = client.Get(server.Url("/redirect"));
    ASSERT_TRUE(PollUntilDone(request));

    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(request.Text(), "Hello, world");
    // Location belongs to the redirect response. Finding it here would mean headers of an
    // intermediate response had leaked into the final one.
    EXPECT_FALSE(request.Header("Location").has_value());
}

TEST_F(HttpClientTest, TextDropsLeadingByteOrderMark)
{
    HttpRequest request = client.Get(server.Url("/bom"));
    ASSERT_TRUE(PollUntilDone(request));

    EXPECT_EQ(request.Text(), "text");
    // Only Text() leaves out the mark: the count still covers its 3 bytes plus the 4 of "text".
    EXPECT_EQ(request.ReceivedBytes(), 7);
}

TEST_F(HttpClientTest, ErrorStatusNamesCodeAndReasonAndKeepsBody)
{
    const struct
    {
        int status;
        const char* error;
    } cases[] = {
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {504, "HTTP/1.1 504 Gateway Timeout"},
        // No standard phrase: the server's own is used.
        {418, "HTTP/1.1 418 I'm a teapot"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        HttpRequest request = client.Get(server.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PollUntilDone(request));

        // The transfer itself completes, hence the full progress and readable body; it is the
        // status alone that makes the request a failure.
        EXPECT_FALSE(request.Succeeded());
        EXPECT_EQ(request.Error(), c.error);
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(request.Text(), "details");
        EXPECT_FLOAT_EQ(request.Progress(), 1.0f);
    }
}

// A status the request expects is logged at info; the request fails all the same.
TEST_F(HttpClientTest, ExpectedFailureStatusesAreLoggedAtInfo)
{
    const struct
    {
        int status;
        std::vector<int> infoStatuses;
        bool warned;
    } cases[] = {
        {404, {}, true},
        {404, {404}, false},
        {500, {404}, true},
        {410, {404, 410}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        // A new capture for each case keeps the lines of earlier requests out of the counts. Each
        // request must log once, at one of the two levels: a 500 with only 404 listed still counts
        // as a warning.
        LogCapture log;
        HttpRequestOptions options;
        options.infoStatuses = c.infoStatuses;
        HttpRequest request = client.Get(server.Url("/status/" + std::to_string(c.status)), options);
        ASSERT_TRUE(PollUntilDone(request));
        EXPECT_FALSE(request.Succeeded());
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(log.Count(LogLevel::Warning, "HTTP GET "), c.warned ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Log, "HTTP GET "), c.warned ? 0 : 1);
    }
}

TEST_F(HttpClientTest, TransportFailureNamesItsCause)
{
    const std::string refusing = "http://" + server.AddRefusingHost() + "/";
    // A label over 63 octets fails inside the resolver, before any query leaves the machine; the
    // network guard would refuse the name before the resolver sees it.
    const ::test::ScopedEnvironment unguarded(NetworkGuard::variable, "0");
    // 64 letters are one more than a DNS label may have.
    const std::string unresolvable = "http://" + std::string(64, 'a') + ".invalid/";
    const struct
    {
        std::string url;
        const char* error;
    } cases[] = {
        {refusing, "Cannot connect to destination host"},
        {unresolvable, "Cannot resolve destination host"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        HttpRequest request = client.Get(c.url);
        ASSERT_TRUE(PollUntilDone(request));

        EXPECT_EQ(request.Error(), c.error);
        // Status 0 means that no HTTP response arrived, which sets these failures apart from an
        // error status sent by a server.
        EXPECT_EQ(request.StatusCode(), 0);
        EXPECT_FLOAT_EQ(request.Progress(), 0.0f);
    }
}

TEST_F(HttpClientTest, ProgressAndPartialBodyAreReadableWhileDownloading)
{
    const struct
    {
        const char* path;
        float halfwayProgress;
        std::optional<std::int64_t> expectedBytes;
    } cases[] = {
        {"/gated", 0.5f, 8}, {"/gated-chunked", 0.0f, std::nullopt}, // length unknown until the end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Each case has its own server, since the Release() that lets one case finish must not
        // open the gate for the next. The request is declared after it and so is dropped first.
        TestServer gated;
        AddRoutes(gated);
        gated.Start();
        HttpRequest request = client.Get(gated.Url(c.path));
        ASSERT_TRUE(PollUntil([&] { return request.ReceivedBytes() >= 4; }));

        EXPECT_FALSE(request.IsDone());
        EXPECT_EQ(request.StatusCode(), 200);
        EXPECT_EQ(AsString(request.Bytes()), "ABCD");
        // With a known length, 4 of 8 bytes give 0.5. Without one there is nothing to divide by,
        // and progress stays 0 until the end takes it to 1.
        EXPECT_FLOAT_EQ(request.Progress(), c.halfwayProgress);
        EXPECT_EQ(request.ExpectedBytes(), c.expectedBytes);

        gated.Release();
        ASSERT_TRUE(PollUntilDone(request));
        EXPECT_TRUE(request.Succeeded());
        EXPECT_EQ(request.Text(), "ABCDEFGH");
        EXPECT_FLOAT_EQ(request.Progress(), 1.0f);
    }
}

TEST_F(HttpClientTest, WaitForCompletionReturnsOnceARequestEndsAndLeavesItsCallbackToPoll)
{
    EXPECT_FALSE(client.WaitForCompletion(5.0)) << "nothing runs: returns at once";
    TestServer gated;
    AddRoutes(gated);
    gated.Start();
    bool called = false;
    // The wait below can see the transfer end, but only Poll publishes that to the handle. Until
    // then IsDone() stays false and the callback does not run, so callers can rely on callbacks
    // coming from Poll alone.
    HttpRequest request = client.Get(gated.Url("/gated"));
    request.OnComplete([&](HttpRequest&) { called = true; });
    // Half the body and then the server holds: the time runs out first.
    EXPECT_FALSE(client.WaitForCompletion(0.05));
    gated.Release();
    // Ends by the request's end, long before the limit; the callback waits for the Poll.
    EXPECT_TRUE(client.WaitForCompletion(30.0));
    EXPECT_FALSE(called);
    EXPECT_FALSE(request.IsDone());
    client.Poll();
    EXPECT_TRUE(called);
    EXPECT_EQ(request.Text(), "ABCDEFGH");

    // A failure found at the start is completed by the next Poll: no wait for it.
    HttpRequest refused = client.Post("file:///nowhere", std::string_view("x"), "text/plain");
    EXPECT_TRUE(client.WaitForCompletion(30.0));
    client.Poll();
    EXPECT_TRUE(refused.IsDone());
    EXPECT_FALSE(refused.Succeeded());
}

TEST_F(HttpClientTest, TimeoutsEndRequestWithRequestTimeout)
{
    // Time moves only when the test says: 1.5 s pass before the first bytes arrive, 1.0 s after.
    const struct
    {
        const char* name;
        HttpRequestOptions options;
        bool expiredAfterTwoAndAHalfSeconds;
    } cases[] = {
        {"total counts from the start", WithTimeouts(2.0, 0.0), true},
        {"stall counts from the last byte", WithTimeouts(0.0, 2.0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HttpRequest request = client.Get(server.Url("/gated"), c.options);
        // Advanced before the first Poll, so the first bytes are noticed when the clock stands at
        // 1.5 s, within both limits of 2 s.
        clock.Advance(1.5);
        ASSERT_TRUE(PollUntil([&] { return request.ReceivedBytes() >= 4; }));
        EXPECT_FALSE(request.IsDone());

        // Now 2.5 s have passed since the start, over the total limit, but only 1.0 s since the
        // last byte. The stall case needs 1.1 s more, which makes 2.1 s without data.
        clock.Advance(1.0);
        client.Poll();
        if (!c.expiredAfterTwoAndAHalfSeconds)
        {
            EXPECT_FALSE(request.IsDone());
            clock.Advance(1.1);
            client.Poll();
        }
        ASSERT_TRUE(request.IsDone());
        EXPECT_EQ(request.Error(), "Request timeout");
        // A timeout keeps the bytes that had already arrived.
        EXPECT_EQ(AsString(request.Bytes()), "ABCD");
        EXPECT_EQ(client.ActiveCount(), 0u);
    }
}

TEST_F(HttpClientTest, AbortEndsRequestWithoutCallback)
{
    HttpRequest request = client.Get(server.Url("/gated"));
    bool called = false;
    request.OnComplete([&](HttpRequest&) { called = true; });
    ASSERT_TRUE(PollUntil([&] { return request.ReceivedBytes() >= 4; }));

    // Takes effect at once, without a Poll: the handle is done and the client no longer counts the
    // request.
    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_EQ(client.ActiveCount(), 0u);

    // Lets the server send its second half after the abort. Neither the callback nor the extra
    // bytes may reach the handle.
    server.Release();
    PollFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(called);
    EXPECT_EQ(AsString(request.Bytes()), "ABCD");
}

TEST_F(HttpClientTest, DroppedHandleAbortsRequestAndCancelsCallback)
{
    bool called = false;
    {
        // The handle owns the request: leaving this scope destroys it, which ends the transfer. A
        // callback run later would be given a handle that no longer exists.
        HttpRequest request = client.Get(server.Url("/gated"));
        request.OnComplete([&](HttpRequest&) { called = true; });
        ASSERT_TRUE(PollUntil([&] { return request.ReceivedBytes() >= 4; }));
    }
    EXPECT_EQ(client.ActiveCount(), 0u);

    server.Release();
    PollFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbackRunsOnceFromPollWithTheMovedHandle)
{
    HttpRequest first = client.Get(server.Url("/hello"));
    int calls = 0;
    first.OnComplete(
        [&](HttpRequest& done)
        {
            ++calls;
            EXPECT_EQ(done.Text(), "Hello, world");
        });
    // The request has to follow its handle to the new address, because the callback receives a
    // reference to the handle; seen[0] is compared with &request for this reason.
    HttpRequest request = std::move(first);
    std::vector<HttpRequest*> seen;
    request.OnComplete([&](HttpRequest& done) { seen.push_back(&done); });

    ASSERT_TRUE(PollUntilDone(request));
    // Further polls after the end show that the callback is not repeated.
    PollFor(std::chrono::milliseconds(5));
    EXPECT_EQ(calls, 0); // replaced before it could run
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &request);

    // Set after the end, it runs in the next Poll, not at once.
    request.OnComplete([&](HttpRequest& done) { seen.push_back(&done); });
    EXPECT_EQ(seen.size(), 1u);
    client.Poll();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(HttpClientTest, CallbackMayReplaceItsOwnHandle)
{
    HttpRequest request = client.Get(server.Url("/status/404"));
    std::vector<std::string> errors;
    request.OnComplete(
        [&](HttpRequest& done)
        {
            // The error must be read before the assignment below. Since done refers to the request
            // variable itself, it would afterwards speak for the new request.
            errors.push_back(done.Error());
            // The lambda goes on using its captures after this line, so the client has to keep the
            // running callback alive although its transfer is gone.
            request = client.Get(server.Url("/hello")); // destroys the transfer running this callback
            request.OnComplete([&](HttpRequest& second) { errors.push_back(second.Error()); });
        });

    ASSERT_TRUE(PollUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[0], "HTTP/1.1 404 Not Found");
    EXPECT_EQ(errors[1], "");
    EXPECT_EQ(request.Text(), "Hello, world");
}

TEST_F(HttpClientTest, HandlesOutliveClient)
{
    auto ownClient = std::make_unique<HttpClient>(clock);
    HttpRequest finished = ownClient->Get(server.Url("/hello"));
    HttpRequest running = ownClient->Get(server.Url("/gated"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // PollUntilDone would poll the fixture's client, not this one, so the loop with its
    // five-second limit is written out here.
    while (!finished.IsDone() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ownClient->Poll();
    }
    ASSERT_TRUE(finished.IsDone());

    // Destroying the client ends what still runs as aborted, while a finished request keeps its
    // result.
    ownClient.reset();
    EXPECT_EQ(finished.Text(), "Hello, world");
    EXPECT_TRUE(running.IsDone());
    EXPECT_EQ(running.Error(), "Request aborted");
    // With the client gone, both calls on the left-over handle must do nothing and must not reach
    // for it.
    running.Abort();
    running.OnComplete([](HttpRequest&) {});
}

TEST_F(HttpClientTest, RequestHeadersAreSent)
{
    HttpRequestOptions options;
    options.headers.Set("User-Agent", "PelluviaTest/1.0");
    HttpRequest agent = client.Get(server.Url("/echo-header?name=User-Agent"), options);

    HttpRequestOptions conditional;
    // The route compares strings, so this also checks that FormatHttpDate produces exactly the
    // text in lastModified.
    conditional.headers.Set("If-Modified-Since", FormatHttpDate(784111777));
    HttpRequest unchanged = client.Get(server.Url("/hello"), conditional);

    ASSERT_TRUE(PollUntil([&] { return agent.IsDone() && unchanged.IsDone(); }));
    EXPECT_EQ(agent.Text(), "PelluviaTest/1.0");
    EXPECT_EQ(unchanged.StatusCode(), 304);
    // A 304 counts as success with an empty body, so a caller has to check the status to tell it
    // from new content.
    EXPECT_TRUE(unchanged.Succeeded());
    EXPECT_EQ(unchanged.Text(), "");
}

TEST_F(HttpClientTest, PostFormSendsTextAndBinaryFields)
{
    // The data holds a zero byte and ends in CR LF, the same pair that precedes a multipart
    // boundary, so cutting at zero or trimming line ends would show.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0D, 0x0A};
    HttpForm form;
    form.AddField("device", "Tablet \xC3\x9C \xE2\x9C\x93").AddFile("picture", "shot.png", "image/png", png);
    HttpRequest request = client.Post(server.Url("/record"), form);
    ASSERT_TRUE(PollUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Text(), "received");
    const std::lock_guard lock(received.mutex);
    EXPECT_TRUE(received.contentType.starts_with("multipart/form-data"));
    ASSERT_EQ(received.parts.count("device"), 1u);
    EXPECT_EQ(received.parts["device"].content, "Tablet \xC3\x9C \xE2\x9C\x93");
    // An empty file name marks a plain field; only the part added with AddFile carries one.
    EXPECT_EQ(received.parts["device"].filename, "");
    ASSERT_EQ(received.parts.count("picture"), 1u);
    EXPECT_EQ(received.parts["picture"].content, std::string(png.begin(), png.end()));
    EXPECT_EQ(received.parts["picture"].filename, "shot.png");
    EXPECT_EQ(received.parts["picture"].content_type, "image/png");
}

TEST_F(HttpClientTest, PostBodySendsBytesWithContentType)
{
    // The length is given because the text contains a zero byte: 13 bytes of JSON, the zero and
    // "tail" make 18. Without it the string would end after the 13.
    const std::string body("{\"text\":\"\xC3\xA9\"}\0tail", 18);
    HttpRequest request = client.Post(server.Url("/record"), body, "text/json");
    ASSERT_TRUE(PollUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    const std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.contentType, "text/json");
    EXPECT_EQ(received.body, body);
}

class HttpClientFileTest : public HttpClientTest
{
protected:
    // Process id and test name together give each running test its own folder, so parallel runs do
    // not delete each other's files.
    HttpClientFileTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("pelluvia-net-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(folder);
    }
    ~HttpClientFileTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(HttpClientFileTest, FileUrlReadsLocalFileInNextPoll)
{
    // A space and a percent sign both need escaping in a URL, so the path is found only if
    // encoding and decoding agree.
    const std::filesystem::path path = folder / "clip 1%.ogg";
    {
        // The inner scope closes the stream, which puts the bytes in the file before the request
        // reads it.
        std::ofstream out(path, std::ios::binary);
        out.write("Og\0gS", 5);
    }
    bool called = false;
    HttpRequest request = client.Get(FileUrlFromPath(path));
    request.OnComplete([&](HttpRequest&) { called = true; });
    // Even a local file is not delivered inside Get: the result waits for one Poll, which leaves
    // time to set the callback.
    EXPECT_FALSE(request.IsDone());

    client.Poll();
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(called);
    EXPECT_TRUE(request.Succeeded());
    // No server is involved, yet a successful read reports 200, so callers can treat both kinds of
    // URL alike.
    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(AsString(request.Bytes()), std::string("Og\0gS", 5));
    EXPECT_FLOAT_EQ(request.Progress(), 1.0f);
}

TEST_F(HttpClientFileTest, FileUrlFailuresReadAsNotFound)
{
    const struct
    {
        const char* name;
        std::filesystem::path path;
    } cases[] = {
        {"missing file", folder / "missing.png"},
        {"folder", folder},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HttpRequest request = client.Get(FileUrlFromPath(c.path));
        client.Poll();
        ASSERT_TRUE(request.IsDone());
        EXPECT_EQ(request.Error(), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(request.StatusCode(), 404);
    }
}

TEST_F(HttpClientFileTest, PostToFileUrlFails)
{
    HttpRequest request = client.Post(FileUrlFromPath(folder / "x"), "body", "text/plain");
    client.Poll();
    ASSERT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Succeeded());
    // The refused POST must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

} // namespace
} // namespace engine
