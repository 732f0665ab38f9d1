/*
 * Logs events into the analytics client and compares its queue with the batches a loopback server
 * receives. The client is a singleton, so it is reset around each test and then given a key, a
 * user and the local server's address. Uploads advance while the driver steps frames, so a test
 * logs, runs until a condition on the queue or the upload state holds, and then reads Batches().
 */
#include "tests/scores/ScoresFixture.h"
#include "tests/support/TestServer.h"

#include "app/DeviceInfo.h"
#include "app/PlatformAPIs.h"
#include "platform/TimeUtils.h"
#include "scores/AmplitudeS.h"

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>

namespace pelluvia::test
{
namespace
{

// The batch client against the loopback server, which answers the batch path with the
// service's success text, or fails while `failing` is set.
class AmplitudeSTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        server.Route("POST", "/2/httpapi",
                     [this](const httplib::Request&, httplib::Response& response)
                     {
                         // Runs when the server answers a request, beside the test's own thread,
                         // which is why `failing` is atomic.
                         if (failing)
                         {
                             response.status = 500;
                             response.set_content("{\"code\":500}", "application/json");
                             return;
                         }
                         response.set_content("{\"code\":200,\"events_ingested\":1}", "application/json");
                     });
        server.Start();
        PlatformAPIs::Init();
        // Clears whatever an earlier test left in the singleton before the key and user are set.
        // Tests rely on the resulting empty queue when they count records.
        Client().ResetForTests();
        Client().init("0123456789abcdef0123456789abcdef", "user-123456");
        Client().setServerUrl("http://" + server.Host());
    }
    void TearDown() override
    {
        // The client is reset while the server still exists, since the server is a member and is
        // destroyed only after TearDown.
        Client().ResetForTests();
        ScoresTest::TearDown();
    }

    static AmplitudeS& Client() { return AmplitudeS::Instance(); }

    // Numbering starts at event0 on every call, so two calls in one test produce the same names
    // again.
    void Log(int count)
    {
        for (int i = 0; i < count; ++i)
            Client().LogEvent("event" + std::to_string(i), engine::Json{{"i", i}});
    }
    // Frames of 0.25 s of the fake clock with a little real time between them.
    bool RunUntil(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 0.25, std::chrono::microseconds(500), std::chrono::seconds(5));
    }
    // Steps frames with no condition to wait for, to show that nothing more happens. 0.25 is exact
    // in binary, so 3.0 s are exactly 12 frames.
    void RunSeconds(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.25)
            driver.Steps(1, 0.25);
    }
    // The events of every batch posted, in order.
    std::vector<engine::Json> Batches() const
    {
        std::vector<engine::Json> batches;
        // Posts that the server answered with an error are included, as the request is recorded
        // whatever the answer. A body that cannot be parsed becomes a null entry, so the number of
        // batches stays right.
        for (const auto& request : server.Requests())
            if (request.path == "/2/httpapi")
                batches.push_back(engine::JsonUtil::Parse(request.body).value_or(engine::Json()));
        return batches;
    }

    ::test::TestServer server;
    std::atomic<bool> failing = false;
};

TEST_F(AmplitudeSTest, NineEventsWaitAndTheTenthSendsOneBatchOfTen)
{
    Log(9);
    RunSeconds(3.0);
    EXPECT_TRUE(Batches().empty());

    Log(1);
    // Records leave the queue only once their post has succeeded, so an empty queue means the
    // batch has already reached the server.
    ASSERT_TRUE(RunUntil([this] { return Client().Queue().empty(); }));
    const std::vector<engine::Json> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]["api_key"], "0123456789abcdef0123456789abcdef");
    ASSERT_EQ(batches[0]["events"].size(), 10u);
    const engine::Json& first = batches[0]["events"][0];
    EXPECT_EQ(first["event_type"], "event0");
    EXPECT_EQ(first["event_properties"]["i"], 0);
    // Missing parts have different defaults: api_properties becomes an empty object,
    // user_properties stays null.
    EXPECT_EQ(first["api_properties"], engine::Json::object());
    EXPECT_TRUE(first["user_properties"].is_null());
    EXPECT_EQ(first["user_id"], "user-123456");
    EXPECT_EQ(first["language"], "en");
    EXPECT_EQ(first["platform"], "");
    EXPECT_GT(first["timestamp"].get<std::int64_t>(), 0);
}

TEST_F(AmplitudeSTest, TwelveQueuedLeaveTwoAfterABatchOfTen)
{
    Log(12);
    ASSERT_TRUE(RunUntil([this] { return Client().Queue().size() == 2; }));
    // The two left over are below the batch size of ten, and three more seconds do not send them.
    RunSeconds(3.0);
    EXPECT_EQ(Client().Queue().size(), 2u);
    ASSERT_EQ(Batches().size(), 1u);
    // The batch takes the oldest records first, so its last one is event9, while event10 and
    // event11 wait.
    EXPECT_EQ(Batches()[0]["events"][9]["event_type"], "event9");
}

TEST_F(AmplitudeSTest, AFailedPostKeepsItsRecordsAndTheNextRoundSendsThemAgain)
{
    failing = true;
    Log(10);
    // Waits for the request and also for the end of the upload; otherwise the queue could be
    // counted before the client had dealt with the answer.
    ASSERT_TRUE(RunUntil([this] { return Batches().size() >= 1 && !Client().IsUploading(); }));
    EXPECT_EQ(Client().Queue().size(), 10u);
    EXPECT_TRUE(log.Mentions("HTTP/1.1 500"));

    failing = false;
    ASSERT_TRUE(RunUntil([this] { return Client().Queue().empty(); }));
    const std::vector<engine::Json> batches = Batches();
    // First and last are compared, not first and second, because further failed rounds may lie
    // between them before `failing` is cleared.
    EXPECT_EQ(batches.front()["events"], batches.back()["events"]) << "the same records, once removed";
}

TEST_F(AmplitudeSTest, RecordsLoggedWhileAPostRunsAreKept)
{
    Log(10);
    ASSERT_TRUE(RunUntil([this] { return Client().IsUploading(); }));
    // These three join the queue behind the ten in flight. Success removes just those ten, leaving
    // 3 of 13.
    Log(3);
    ASSERT_TRUE(RunUntil([this] { return !Client().IsUploading() && Client().Queue().size() == 3; }));
    // This is the event0 of the second Log call, whose numbering began again.
    EXPECT_EQ(engine::JsonUtil::Parse(Client().Queue().front()).value_or(engine::Json())["event_type"],
              "event0");
}

TEST_F(AmplitudeSTest, TheSessionEndSendsEverythingQueuedInOneBatch)
{
    Client().StartSession();
    Log(2);
    // Queues the end event first, so that the flush by EndSession carries it along. The batch
    // holds session_start, event0, event1 and session_end: four records, sent although fewer than
    // ten.
    Client().LogEndSession(0);
    Client().EndSession();
    ASSERT_TRUE(RunUntil([this] { return Client().Queue().empty(); }));
    const std::vector<engine::Json> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0]["events"].size(), 4u);
    EXPECT_EQ(batches[0]["events"][0]["event_type"], "session_start");
    EXPECT_EQ(batches[0]["events"][0]["api_properties"]["special"], "session_start");
    EXPECT_EQ(batches[0]["events"][3]["api_properties"]["special"], "session_end");
}

TEST_F(AmplitudeSTest, TheSessionEndDuringAPostDropsNothingAndSendsNothingTwice)
{
    Log(10);
    ASSERT_TRUE(RunUntil([this] { return Client().IsUploading(); }));
    // Eleven more than the ten in flight make 21, more than one ordinary batch could hold.
    Log(11);
    Client().EndSession();
    ASSERT_TRUE(RunUntil([this] { return Client().Queue().empty(); }));
    std::vector<std::string> sent;
    for (const engine::Json& batch : Batches())
        for (const engine::Json& event : batch["events"])
            sent.push_back(event["event_type"]);
    // Exactly 21 shows that none was lost and none repeated; sending the first ten again would
    // make 31. The distinct names in the first ten confirm that they are one whole run of Log.
    ASSERT_EQ(sent.size(), 21u);
    EXPECT_EQ(std::set<std::string>(sent.begin(), sent.begin() + 10).size(), 10u);
}

TEST_F(AmplitudeSTest, AShortUserIdIsReplacedByTheDeviceIdentifierAndABlankKeyRefused)
{
    // Five characters are too few for a user id, while the 11 given in SetUp were accepted as they
    // are.
    Client().init("key", "12345");
    EXPECT_EQ(Client().UserId(), DeviceInfo::DeviceUniqueIdentifier());
    EXPECT_THROW(Client().init("  "), std::invalid_argument);
}

TEST_F(AmplitudeSTest, WithoutAKeyTheClientIsOff)
{
    // Takes away the key set in SetUp; LogEvent then leaves the queue empty instead of storing the
    // event for later.
    Client().ResetForTests();
    Client().LogEvent("ignored");
    EXPECT_TRUE(Client().Queue().empty());
    EXPECT_FALSE(Client().IsOn());
    EXPECT_EQ(AmplitudeS::BuildKey(), "") << "no key is built in by default";
}

TEST_F(AmplitudeSTest, ARecordHoldsItsKeysInOrderWithTheDefaultsOfMissingParts)
{
    Client().LogEvent("plain");
    const engine::Json record = engine::JsonUtil::Parse(Client().Queue().front()).value_or(engine::Json());
    // The keys are collected in the order the record yields them, so the comparison covers the
    // order too. An object sorted by name would start with api_properties and fail.
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"event_type", "event_properties", "api_properties",
                                              "user_properties", "timestamp", "user_id", "device_id",
                                              "platform", "app_version", "os_name", "device_manufacturer",
                                              "device_model", "country", "language"}));
    EXPECT_EQ(record["event_type"], "plain");
    EXPECT_TRUE(record["event_properties"].is_null());
    EXPECT_EQ(record["api_properties"], engine::Json::object());
    EXPECT_TRUE(record["user_properties"].is_null());
    EXPECT_EQ(record["user_id"], "user-123456");
    EXPECT_EQ(record["device_id"], DeviceInfo::DeviceUniqueIdentifier());
    EXPECT_EQ(record["platform"], "");
}

TEST_F(AmplitudeSTest, ATimestampBelowOneMeansNow)
{
    // Read once and compared exactly, which relies on the clock standing still while no frame is
    // stepped.
    const std::int64_t now = TimeUtils::UtcMilliseconds();
    // 1 is the smallest stamp kept as given; 0 and negative values are replaced by the current
    // time.
    const struct
    {
        std::int64_t given;
        std::int64_t sent;
    } cases[] = {{-5, now}, {0, now}, {1, 1}, {1767225600000, 1767225600000}};
    for (const auto& c : cases)
    {
        Client().LogEvent("stamped", nullptr, nullptr, c.given);
        // Records pile up over the cases because no frame sends them, so the newest one is at the
        // back.
        const engine::Json record = engine::JsonUtil::Parse(Client().Queue().back()).value_or(engine::Json());
        EXPECT_EQ(record["timestamp"].get<std::int64_t>(), c.sent) << "given " << c.given;
    }
}

TEST_F(AmplitudeSTest, MergeLetsTheSecondWin)
{
    const engine::Json a = {{"x", 1}, {"y", 2}};
    const engine::Json b = {{"y", 3}, {"z", 4}};
    // The second object's y = 3 replaces the first one's 2, and only x is taken over from the
    // first. A null on either side yields the other object unchanged.
    EXPECT_EQ(AmplitudeS::Merge(&a, &b), (engine::Json{{"y", 3}, {"z", 4}, {"x", 1}}));
    EXPECT_EQ(AmplitudeS::Merge(nullptr, &b), b);
    EXPECT_EQ(AmplitudeS::Merge(&a, nullptr), a);
}

} // namespace
} // namespace pelluvia::test
