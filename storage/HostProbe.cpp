/*
 * Finds out which server hosts this device can reach by racing one small document over http and
 * https against three hosts, with pings to a list of targets alongside. The first reply that
 * unzips to the expected document sets provisional reachability flags on DownloadScript and goes
 * straight to the callback, so the caller need not wait for slower hosts. Polling then goes on
 * until everything has settled or a limit is hit, and the flags are worked out again from all the
 * results. The outcome is logged, kept as a report and sent as an event, after which the probe
 * destroys its own object.
 */
#include "storage/HostProbe.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "platform/AnalyticsClient.h"
#include "platform/TimeUtils.h"
#include "storage/DownloadScript.h"
#include "engine/net/HttpSystem.h"
#include "storage/Pinger.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "storage/Unzipper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace pelluvia
{

// Needs a current world, since the pointer is dereferenced unchecked. The probe lives on an object
// of its own, so the routine has an owner until Run destroys it.
void HostProbe::Start(std::function<void(std::optional<std::string>)> callback)
{
    engine::World& world = *engine::World::Current();
    auto& probe = world.CreateObject("HostProbe").AddComponent<HostProbe>();
    probe.StartRoutine(probe.Run(std::move(callback)));
}

// Sets the flags from the first genuine reply, before the callback runs, so the callback can
// already read them. The index encodes host and protocol: index / 2 picks the host (0 production,
// 1 mirror, 2 direct) and an odd index means https. Index 3, for example, is the mirror over https
// and sets all five flags. Flags are only raised here, never cleared.
void HostProbe::ApplyWinnerRule(int requestIndex)
{
    DownloadScript::IsInternetReachable = true;
    DownloadScript::IsServerReachable = true;
    if (requestIndex == 2 || requestIndex == 3)
        DownloadScript::IsRuServerReachable = DownloadScript::IsCFNotReachable = true;
    if (requestIndex == 4 || requestIndex == 5) DownloadScript::IsCFNotReachable = true;
    if (requestIndex % 2 == 1) DownloadScript::IsOnlyHTTPSReachable = true;
}

// Replaces the provisional flags once all results are in. If the mirror won the race but
// production also delivered the document later, IsRuServerReachable and IsCFNotReachable go back
// to false.
void HostProbe::SettleFinalFlags(const std::array<int, pingCount>& pingTimes,
                                 const std::array<int, requestCount>& replyTimes, bool loaded)
{
    // The two arrays use different thresholds: a ping time of 0 ms still counts as answered, while
    // a reply time of 0 means the request settled without the genuine document.
    const auto answered = [&](int i) { return pingTimes[static_cast<std::size_t>(i)] >= 0; };
    const auto genuine = [&](int i) { return replyTimes[static_cast<std::size_t>(i)] > 0; };
    const bool noPings = std::none_of(pingTimes.begin(), pingTimes.end(), [](int t) { return t >= 0; });
    const bool anyGenuine = std::any_of(replyTimes.begin(), replyTimes.end(), [](int t) { return t > 0; });
    const bool production = genuine(0) || genuine(1);

    // A genuine document proves a connection even where pings get no answer. Pings alone, without
    // a genuine document, give internet but no server.
    DownloadScript::IsInternetReachable = !noPings || anyGenuine;
    DownloadScript::IsServerReachable = DownloadScript::IsInternetReachable && anyGenuine;
    // The mirror counts when production failed and ping target 7 answered; with no ping answered
    // at all, the ping condition is dropped because it tells nothing.
    DownloadScript::IsRuServerReachable = DownloadScript::IsServerReachable && !production &&
                                          (genuine(2) || genuine(3)) && (answered(7) || noPings);
    // Must come after the line above, whose result it reads. Without the mirror, it takes a
    // genuine reply from the direct host, backed by ping target 2 or 3 unless no ping answered.
    DownloadScript::IsCFNotReachable =
        DownloadScript::IsServerReachable && !production &&
        (DownloadScript::IsRuServerReachable ||
         ((genuine(4) || genuine(5)) && (answered(2) || answered(3) || noPings)));
    // With a document loaded, the value set by the winner rule stands.
    if (!loaded) DownloadScript::IsOnlyHTTPSReachable = false;
}

engine::Routine HostProbe::Run(std::function<void(std::optional<std::string>)> callback)
{
    Dbg::Log("Starting DetectReachableHostIe");
    const std::vector<std::string> targets = ServerHosts::pingTargets;
    std::vector<std::unique_ptr<Pinger>> pings;
    // A list shorter than pingCount is padded with empty targets, so positions stay fixed;
    // SettleFinalFlags relies on positions 2, 3 and 7.
    for (int i = 0; i < pingCount; ++i)
        pings.push_back(
            std::make_unique<Pinger>(i < static_cast<int>(targets.size()) ? targets[i] : std::string()));
    std::array<int, pingCount> pingTimes;
    pingTimes.fill(-1);
    std::array<bool, pingCount> pingSettled{};
    co_await engine::WaitSeconds(0.03f);

    const std::array<std::string, 3> hosts = {ServerHosts::production, ServerHosts::mirror,
                                              ServerHosts::direct};
    const std::string path = Storage::GetAddDataJsonPath() + ".zip";
    std::array<engine::HttpRequest, requestCount> requests;
    // Each entry is -1 while pending, 0 once settled without the genuine document, and otherwise
    // the time in milliseconds.
    std::array<int, requestCount> replyTimes;
    replyTimes.fill(-1);
    const auto protocolOf = [](int i) { return std::string(i % 2 == 0 ? "http" : "https"); };
    // All requests are started before any is awaited, so a dead host does not delay the others.
    // The index layout here is the one ApplyWinnerRule and SettleFinalFlags decode.
    for (int i = 0; i < requestCount; ++i)
    {
        const std::string url =
            Storage::GetUrlFromPath(path, protocolOf(i), hosts[static_cast<std::size_t>(i / 2)]) +
            Storage::GetUrlSuffixForTimestamp(0, true);
        Dbg::Log("Downloading " + url);
        requests[static_cast<std::size_t>(i)] = engine::HttpSystem::CurrentClient().Get(url);
    }
    std::string warnings;
    bool loaded = false;
    int settledPings = 0;
    int settledRequests = 0;
    int polls = 0;
    double halfSum = 0.0;
    const double start = TimeUtils::RealtimeSinceStartup();

    while (true)
    {
        const double remembered = TimeUtils::RealtimeSinceStartup();
        co_await engine::WaitSeconds(0.015f);
        // A reply may have arrived anywhere within the last wait, so half of that wait is taken
        // off as an estimate, capped at 0.5 s for long stalls. A reply seen 0.200 s after the
        // start, following a 0.020 s wait, is recorded as 190 ms.
        const double h = std::min((TimeUtils::RealtimeSinceStartup() - remembered) / 2.0, 0.5);
        halfSum += h;
        for (int i = 0; i < pingCount; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            if (pingSettled[at] || !pings[at]->IsSettled()) continue;
            pingSettled[at] = true;
            ++settledPings;
            pingTimes[at] = pings[at]->TimeMs();
        }
        const double t = TimeUtils::RealtimeSinceStartup();
        for (int i = 0; i < requestCount; ++i)
        {
            auto& request = requests[static_cast<std::size_t>(i)];
            int& replyTime = replyTimes[static_cast<std::size_t>(i)];
            if (!request.IsDone() || replyTime != -1) continue;
            // Marked as settled before any check, so every early exit below leaves 0 and the
            // request is not handled or counted again.
            replyTime = 0;
            ++settledRequests;
            const std::string origin = protocolOf(i) + "://" + hosts[static_cast<std::size_t>(i / 2)];
            const auto reply = request.Bytes();
            if (!request.Succeeded())
            {
                warnings += "Failed download " + origin + "; error: " + request.Error() + "\n";
                continue;
            }
            if (reply.empty()) continue;
            const auto text = Unzipper::UnzipOneFile(reply);
            if (!text || text->size() <= 1)
            {
                const std::string line =
                    "Failed to unzip file from " + origin + "; zipLen=" + std::to_string(reply.size());
                Dbg::Log(line);
                warnings += line + "\n";
            }
            else if (text->find("taps_to_share_coloring") != std::string::npos)
            {
                replyTime = static_cast<int>(std::lround(std::max(0.0, (t - start - h) * 1000.0)));
                // Reply times of 0 mean "no genuine document", so a genuine one counts at least 1 ms.
                replyTime = std::max(replyTime, 1);
                // Later genuine replies only record their time; the callback has already been
                // served.
                if (!loaded)
                {
                    loaded = true;
                    ApplyWinnerRule(i);
                    callback(*text);
                }
            }
            else
            {
                const std::string line = "Fake file returned from " + origin +
                                         "; zipLen=" + std::to_string(reply.size()) +
                                         " txtLen=" + std::to_string(text->size());
                Dbg::Log(line);
                warnings += line + "\n";
            }
        }
        // Ends as soon as every host has answered or failed: an unreachable network must not
        // hold the start for the full wait.
        if ((settledPings == pingCount && settledRequests == requestCount) || t - start > maxSeconds) break;
        // A second bound beside the time limit, counting passes through the loop.
        if (++polls >= maxPolls) break;
    }

    SettleFinalFlags(pingTimes, replyTimes, loaded);
    Dbg::LogDebug(
        "DetectReachableHost Wait Time:" + std::to_string(TimeUtils::RealtimeSinceStartup() - start) +
            " it=" + std::to_string(polls) + "/" + std::to_string(maxPolls) +
            " dtSum=" + std::to_string(halfSum),
        Dbg::Yellow);
    std::string pingLine = "Pings:";
    for (int i = 0; i < pingCount; ++i)
        pingLine += "  [" + (i < static_cast<int>(targets.size()) ? targets[i] : std::string()) +
                    "]=" + std::to_string(pingTimes[static_cast<std::size_t>(i)]);
    Dbg::Log(pingLine, Dbg::Yellow, false);
    std::string responseLine = "Responses:";
    for (int host = 0; host < 3; ++host)
        responseLine += " [" + hosts[static_cast<std::size_t>(host)] +
                        "]=" + std::to_string(replyTimes[static_cast<std::size_t>(host * 2)]) + "/" +
                        std::to_string(replyTimes[static_cast<std::size_t>(host * 2 + 1)]);
    Dbg::Log(responseLine, Dbg::Yellow, false);
    Dbg::Log("Results of DetectReachableHostIe: inet=" +
                 ExtensionMethods::TrueFalse(DownloadScript::IsInternetReachable) +
                 " srv=" + ExtensionMethods::TrueFalse(DownloadScript::IsServerReachable) +
                 " noCF=" + ExtensionMethods::TrueFalse(DownloadScript::IsCFNotReachable) +
                 " https=" + ExtensionMethods::TrueFalse(DownloadScript::IsOnlyHTTPSReachable),
             Dbg::Green, false);

    std::vector<std::pair<std::string, std::string>> report = {
        {"inetReachable", ExtensionMethods::LowerTrueFalse(DownloadScript::IsInternetReachable)},
        {"srvReachable", ExtensionMethods::LowerTrueFalse(DownloadScript::IsServerReachable)},
        {"cfNotReachable", ExtensionMethods::LowerTrueFalse(DownloadScript::IsCFNotReachable)},
        {"onlyHttps", ExtensionMethods::LowerTrueFalse(DownloadScript::IsOnlyHTTPSReachable)},
    };
    for (int i = 0; i < pingCount; ++i)
        report.emplace_back(i < static_cast<int>(targets.size()) ? targets[i] : std::string(),
                            std::to_string(pingTimes[static_cast<std::size_t>(i)]));
    for (int i = 0; i < requestCount; ++i)
        report.emplace_back(protocolOf(i) + ":" + hosts[static_cast<std::size_t>(i / 2)],
                            std::to_string(replyTimes[static_cast<std::size_t>(i)]));
    // Stored before the event is sent, with the same entries in the same order: flags, pings, then
    // requests.
    DownloadScript::netStatsReportDict = report;
    AnalyticsClient::Properties properties;
    for (const auto& [key, value] : report)
        properties.emplace_back(key, value);
    AppRoot::SendEvent("netStats", std::move(properties));

    // A run that gets here without a document still owes its caller an answer, so the callback is
    // called exactly once either way.
    if (!loaded)
    {
        Dbg::LogShowOnScreen("Not downloaded addjson!\n" + warnings, Dbg::Yellow);
        callback(std::nullopt);
    }
    GetWorld().Destroy(GetObject());
}

} // namespace pelluvia
