/*
 * Checks how HostProbe turns ping times and document replies into the five static reachability
 * flags of DownloadScript, and how Storage picks its protocol and host from them. The first tests
 * call the two rule functions directly: the winner rule sets flags for the first good reply, and
 * the final rule corrects them once the results are in. The later tests run a whole probe through
 * DetectReachableHost with the host names in ServerHosts replaced. They take the probe as finished
 * when its object "HostProbe" has left the world.
 */
#include "StorageFixture.h"

#include "platform/TimeUtils.h"
#include "storage/HostProbe.h"

#include "engine/io/ZipWriter.h"

namespace
{

using pelluvia::DownloadScript;
using pelluvia::HostProbe;
using pelluvia::ServerHosts;
using pelluvia::Storage;

// A copy of the five flags that can be compared in one go. The braces in the tables below follow
// this member order: inet, srv, cfNot, https, ru.
struct Flags
{
    bool inet, srv, cfNot, https, ru;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// The order here must match the members of Flags. They are all bool, so two swapped values would
// still compile and make the tables test the wrong flag.
Flags Current()
{
    return {DownloadScript::IsInternetReachable, DownloadScript::IsServerReachable,
            DownloadScript::IsCFNotReachable, DownloadScript::IsOnlyHTTPSReachable,
            DownloadScript::IsRuServerReachable};
}

class HostProbeTest : public test::StorageFixture
{
};

TEST_F(HostProbeTest, WinnerRuleSetsFlagsOfTheAnsweringRequest)
{
    // The index names both host and protocol: 0 and 1 are production, 2 and 3 the mirror, 4 and 5
    // the direct host, with https on the odd ones. Index 3 therefore sets both the mirror flag and
    // the https flag.
    const struct
    {
        int index;
        Flags expected;
    } cases[] = {
        {0, {true, true, false, false, false}}, {1, {true, true, false, true, false}},
        {2, {true, true, true, false, true}},   {3, {true, true, true, true, true}},
        {4, {true, true, true, false, false}},  {5, {true, true, true, true, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        // The flags are static and the winner rule is applied on top of them, so each case has to
        // start from a clean state.
        DownloadScript::ResetForTests();
        HostProbe::ApplyWinnerRule(c.index);
        EXPECT_EQ(Current(), c.expected);
    }
}

TEST_F(HostProbeTest, FinalFlagsComeFromTheWholePicture)
{
    using Pings = std::array<int, 8>;
    using Replies = std::array<int, 6>;
    // A ping entry holds a time, or -1 for no answer. Entry 7 is the Yandex ping, and entries 2
    // and 3 are our own servers.
    const Pings all{5, 5, 5, 5, 5, 5, 5, 5};
    const Pings none{-1, -1, -1, -1, -1, -1, -1, -1};
    const Pings noYandex{5, 5, 5, 5, 5, 5, 5, -1};
    const Pings noOwnServers{5, 5, -1, -1, 5, 5, 5, -1};
    // A reply counts as a loaded document when its entry is above 0, while 0 and -1 both mean
    // none. Example: winner 2 sets cfNot and ru. Without the Yandex ping ru is cleared, and cfNot
    // survives only if the direct host also loaded and our own servers answer pings. When every
    // ping is blocked, their silence proves nothing and both flags stay.
    const struct
    {
        const char* name;
        int winner;
        Pings pings;
        Replies replies;
        Flags expected;
    } cases[] = {
        {"production http wins, mirror later",
         0,
         all,
         {10, 0, 30, 0, 0, 0},
         {true, true, false, false, false}},
        {"only direct over https", 5, all, {0, 0, 0, 0, 0, 40}, {true, true, true, true, false}},
        {"mirror without Yandex ping loses the mirror flag",
         2,
         noYandex,
         {0, 0, 20, 0, 0, 0},
         {true, true, false, false, false}},
        {"mirror and direct without Yandex, own servers answer",
         2,
         noYandex,
         {0, 0, 20, 0, 25, 0},
         {true, true, true, false, false}},
        {"mirror and direct, nothing of ours answers",
         2,
         noOwnServers,
         {0, 0, 20, 0, 25, 0},
         {true, true, false, false, false}},
        {"every ping blocked, mirror answers", 2, none, {0, 0, 20, 0, 0, 0}, {true, true, true, false, true}},
        {"pings answer, no document", -1, all, {0, 0, 0, 0, 0, 0}, {true, false, false, false, false}},
        {"nothing at all", -1, none, {-1, -1, -1, -1, -1, -1}, {false, false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DownloadScript::ResetForTests();
        // The order matters, because the final rule corrects what the winner rule has set. A
        // winner of -1 means no document was loaded, so only the final rule runs.
        if (c.winner >= 0) HostProbe::ApplyWinnerRule(c.winner);
        HostProbe::SettleFinalFlags(c.pings, c.replies, c.winner >= 0);
        EXPECT_EQ(Current(), c.expected);
    }
}

TEST_F(HostProbeTest, HttpsIsUsedOnlyWhileTheLastProbeFoundOnlyHttps)
{
    using Pings = std::array<int, 8>;
    using Replies = std::array<int, 6>;
    // Index 1 is production over https, and the reply of 40 at the same index is the only document
    // loaded, so plain http is known to fail.
    HostProbe::ApplyWinnerRule(1);
    HostProbe::SettleFinalFlags(Pings{5, 5, 5, 5, 5, 5, 5, 5}, Replies{0, 40, 0, 0, 0, 0}, true);
    EXPECT_TRUE(DownloadScript::IsOnlyHTTPSReachable);
    EXPECT_EQ(Storage::ApiProto(), "https");
    EXPECT_TRUE(Storage::GetUrlFromPath("/a.json").starts_with("https://"));
    // A later probe that loaded nothing leaves plain http.
    HostProbe::SettleFinalFlags(Pings{-1, -1, -1, -1, -1, -1, -1, -1}, Replies{-1, -1, -1, -1, -1, -1},
                                false);
    // There is no reset between the two probes, so the final rule itself must clear the old https
    // flag. If it stayed, later URLs would keep using https on outdated knowledge.
    EXPECT_FALSE(DownloadScript::IsOnlyHTTPSReachable);
    EXPECT_EQ(Storage::ApiProto(), "http");
    EXPECT_TRUE(Storage::GetUrlFromPath("/a.json").starts_with("http://"));
}

TEST_F(HostProbeTest, WithoutAnyNetworkTheCallerGetsNothingAndEveryFlagIsOff)
{
    // These hosts refuse the connection at once, so the probe does not have to wait for a timeout.
    ServerHosts::production = server->AddRefusingHost();
    ServerHosts::mirror = server->AddRefusingHost();
    ServerHosts::direct = server->AddRefusingHost();
    // No address to reach: no ping ever answers.
    ServerHosts::pingTargets.clear();
    // Left by an earlier probe.
    DownloadScript::IsOnlyHTTPSReachable = true;
    int calls = 0;
    // Holds a value beforehand, so the check for an empty document proves that the callback
    // delivered nothing, not that it never ran.
    std::optional<std::string> document = "stale";
    DownloadScript::DetectReachableHost(
        [&](std::optional<std::string> text)
        {
            ++calls;
            document = std::move(text);
        });
    // The probe removes its object when it is done. Waiting for that, and not just for the
    // callback, makes sure that the final flags and the report are in place.
    ASSERT_TRUE(RunUntil([&] { return driver->world.Find("HostProbe") == nullptr; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(document);
    EXPECT_EQ(Current(), (Flags{false, false, false, false, false}));
    EXPECT_EQ(Storage::ApiProto(), "http");
    // The report has 4 summary entries, then 8 for pings and 6 for replies. Its size stays the
    // same with no ping targets at all, so entries can be read by position.
    ASSERT_EQ(DownloadScript::netStatsReportDict.size(), 4u + 8u + 6u);
    EXPECT_EQ(DownloadScript::netStatsReportDict[0],
              (std::pair<std::string, std::string>{"inetReachable", "false"}));
    EXPECT_EQ(DownloadScript::netStatsReportDict[3],
              (std::pair<std::string, std::string>{"onlyHttps", "false"}));
}

TEST_F(HostProbeTest, FirstGenuineDocumentGoesToTheCallerAndTheDirectHostWins)
{
    // Both names lead to the same server, which shares its files and request log between them. A
    // fault can still be set for one host alone, as is done below for production and the mirror.
    const std::string mirror = server->AddHost();
    const std::string direct = server->AddHost();
    ServerHosts::mirror = mirror;
    ServerHosts::direct = direct;
    ServerHosts::pingTargets.assign(8, server->Host());
    const std::string path = Storage::GetAddDataJsonPath() + ".zip";
    engine::ZipWriter genuine;
    genuine.AddFile("additional_data.json", std::string_view("{\"data\":{\"taps_to_share_coloring\":3}}"));
    server->SetFile(path, *genuine.Finish());
    // Production and the mirror answer with pages that are not the document.
    server->Script(path, test::TestServer::Fault::NotFound, 0.0, server->Host());
    server->Script(path, test::TestServer::Fault::ServerError, 0.0, mirror);

    int calls = 0;
    std::optional<std::string> document;
    DownloadScript::DetectReachableHost(
        [&](std::optional<std::string> text)
        {
            ++calls;
            document = std::move(text);
        });
    // The winning document may reach the caller before the probe has ended, so both are awaited
    // before the flags are read.
    ASSERT_TRUE(RunUntil([&] { return driver->world.Find("HostProbe") == nullptr && calls == 1; }));
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("taps_to_share_coloring"), std::string::npos);
    EXPECT_TRUE(DownloadScript::IsServerReachable);
    EXPECT_TRUE(DownloadScript::IsCFNotReachable);
    EXPECT_FALSE(DownloadScript::IsOnlyHTTPSReachable);
    // The server is reachable, cfNot is set and the mirror flag is not needed, which makes Storage
    // choose the direct host for later calls.
    EXPECT_EQ(Storage::ApiHost(), direct);
    // Every host was asked over both protocols, each with a no-cache key.
    int asked = 0;
    for (const auto& request : server->Requests())
        if (request.path == path)
        {
            ++asked;
            EXPECT_TRUE(request.query.starts_with("file_ts=003330")) << request.query;
        }
    // One plain http request per host is recorded. The https attempts do not reach this server as
    // readable requests, so they are missing from the count.
    EXPECT_EQ(asked, 3);
    ASSERT_FALSE(DownloadScript::netStatsReportDict.empty());
    EXPECT_EQ(DownloadScript::netStatsReportDict[0],
              (std::pair<std::string, std::string>{"inetReachable", "true"}));
    EXPECT_EQ(DownloadScript::netStatsReportDict.size(), 4u + 8u + 6u);
}

// A reply that unzips to at most one character is a failed unzip, not a fake document. Each line
// is logged and repeated in the closing "Not downloaded" line, so only its presence is checked.
TEST_F(HostProbeTest, AReplyOfOneCharacterIsAFailedUnzipAndOfTwoAFakeDocument)
{
    using engine::LogLevel;
    const struct
    {
        std::string_view text;
        bool failed, fake;
    } cases[] = {{"x", true, false}, {"xy", false, true}};
    ServerHosts::mirror = server->AddRefusingHost();
    ServerHosts::direct = server->AddRefusingHost();
    // With no ping targets and two refusing hosts, production over http is the only source that
    // can return a document.
    ServerHosts::pingTargets.clear();
    const std::string path = Storage::GetAddDataJsonPath() + ".zip";
    const std::string origin = "from http://" + server->Host() + ";";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text));
        engine::ZipWriter zip;
        zip.AddFile("additional_data.json", c.text);
        server->SetFile(path, *zip.Finish());
        // The log keeps the lines of the earlier case, so each case compares the count before and
        // after its own probe.
        const int failedBefore = log.Count(LogLevel::Log, "Failed to unzip file " + origin);
        const int fakeBefore = log.Count(LogLevel::Log, "Fake file returned " + origin);
        std::optional<std::string> document = "stale";
        bool called = false;
        DownloadScript::DetectReachableHost(
            [&](std::optional<std::string> text)
            {
                called = true;
                document = std::move(text);
            });
        ASSERT_TRUE(RunUntil([&] { return driver->world.Find("HostProbe") == nullptr; }));
        EXPECT_TRUE(called);
        // Neither reply counts as a document, so the caller gets nothing in both cases and only
        // the log tells them apart.
        EXPECT_FALSE(document);
        EXPECT_EQ(log.Count(LogLevel::Log, "Failed to unzip file " + origin) > failedBefore, c.failed);
        EXPECT_EQ(log.Count(LogLevel::Log, "Fake file returned " + origin) > fakeBefore, c.fake);
    }
}

TEST_F(HostProbeTest, EndsAsSoonAsEveryHostHasAnsweredOrFailed)
{
    ServerHosts::production = server->AddRefusingHost();
    ServerHosts::mirror = server->AddRefusingHost();
    ServerHosts::direct = server->AddRefusingHost();
    // Names, not addresses: they cannot be reached, as with no network at all.
    ServerHosts::pingTargets.assign(8, "no-such-host.invalid:443");
    // Measures real time, because the stepped time of the world says nothing about how long the
    // probe really keeps a user waiting.
    const double start = pelluvia::TimeUtils::RealtimeSinceStartup();
    bool called = false;
    DownloadScript::DetectReachableHost([&](std::optional<std::string>) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return driver->world.Find("HostProbe") == nullptr; }));
    EXPECT_TRUE(called);
    // Well before the probe's longest wait.
    EXPECT_LT(pelluvia::TimeUtils::RealtimeSinceStartup() - start, 1.0);
    EXPECT_FALSE(DownloadScript::IsInternetReachable);
}

} // namespace
