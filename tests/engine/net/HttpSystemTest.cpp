/*
 * Runs HTTP requests through a world that is stepped frame by frame. The first test reads a file
 * URL and fixes the order inside a frame: completion callback, then Update. The second posts to a
 * local server from a routine awaited by another routine, and checks that the reply survives the
 * suspensions. Both depend on the driver's steps to make requests progress.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/HttpRequestOptions.h"
#include "engine/net/Url.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{

TEST(HttpSystemTest, RequestCallbacksRunInTheFrameBeforeUpdate)
{
    const auto file = std::filesystem::temp_directory_path() / "pelluvia-http-system.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Get is asked for it.
    std::ofstream(file) << "hello";

    test::FrameDriver driver;
    struct Probe final : engine::Component
    {
        // Copies the flag as Update finds it. If the callback ran later in the same frame, this
        // would still store false, and the single Step below would end with the check failing.
        void Update() override { sawBodyInUpdate = completed; }
        bool completed = false;
        bool sawBodyInUpdate = false;
    };
    Probe& probe = driver.world.CreateObject("probe").AddComponent<Probe>();
    auto& http = driver.world.GetOrAddSystem<engine::HttpSystem>();
    engine::HttpRequest request = http.Client().Get(engine::FileUrlFromPath(file));
    std::string body;
    // The callback writes to locals by reference, so body and probe must still exist when the
    // frame runs it.
    request.OnComplete(
        [&](engine::HttpRequest& done)
        {
            body = std::string(done.Text());
            probe.completed = true;
        });
    EXPECT_FALSE(request.IsDone()) << "nothing completes inside Get";

    driver.Step();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(body, "hello");
    EXPECT_TRUE(probe.sawBodyInUpdate);
    std::filesystem::remove(file);
}

// A request held in a routine's frame beside other locals, the routine awaited by another
// from one branch of an unbraced if: the body read after the wait is the body sent.
struct Mailer final : engine::Component
{
    // The url is taken by value so that the coroutine frame owns a copy across suspensions. The
    // reply is a reference and must outlive the routine; here it is a member of the Mailer that
    // runs it.
    static engine::Routine Send(std::string url, std::string& reply)
    {
        const std::string session = "session-key";
        const std::optional<std::string> body = std::string(R"({"email":"a@b.c","result":{"score":3}})");
        engine::HttpRequestOptions options;
        options.headers.Set("Session-Key", session);
        engine::HttpRequest request =
            engine::HttpSystem::CurrentClient().Post(url, *body, "text/json", options);
        // The condition holds a reference to request, which stays valid while suspended because
        // request lives in this coroutine's frame.
        co_await engine::WaitUntil([&request] { return request.IsDone(); });
        reply = std::string(request.Text());
    }
    engine::Routine SendResult(std::string url)
    {
        const std::string address = url;
        if (address.empty())
            co_await engine::WaitSeconds(0.1f);
        else
            co_await Send(address, reply);
        // Set after the awaited Send has stored its reply, so a test that sees done may read
        // reply.
        done = true;
    }
    std::string reply;
    bool done = false;
};

TEST(HttpSystemTest, ARequestInANestedRoutineFrameKeepsItsWholeBody)
{
    // Declared before the server, so it is destroyed after it: the handler reads this string by
    // reference from a server thread.
    const std::string answer = R"({"error_code":0,"error_message":"","success":true,"detail":"sent"})";
    ::test::TestServer server;
    server.Route("POST", "/mail",
                 [&answer](const httplib::Request&, httplib::Response& response)
                 { response.set_content(answer, "application/json"); });
    server.Start();
    test::FrameDriver driver;
    Mailer& mailer = driver.world.CreateObject("mailer").AddComponent<Mailer>();
    mailer.StartRoutine(mailer.SendResult(server.Url("/mail")));
    ASSERT_TRUE(driver.StepUntil([&] { return mailer.done; }, 1.0 / 60.0, std::chrono::microseconds(500),
                                 std::chrono::seconds(5)));
    EXPECT_EQ(mailer.reply, answer);
}

} // namespace
