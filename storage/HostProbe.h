#pragma once

#include "engine/core/Component.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace pelluvia
{

// The start-up probe of which host and protocol answer: fetches the zipped feature document
// from the production, mirror and direct hosts over http and https at once and checks the
// eight ping targets. The first genuine document (its text holds "taps_to_share_coloring")
// goes to the callback at once, with the winner's reachability flags set; when every answer
// is in, or after 7 s (or 466 polls), the flags are settled from the whole picture and sent
// as the "netStats" event. Runs on its own root object "HostProbe", which it destroys when
// done, so cancelling downloads does not stop it.
class HostProbe final : public engine::Component
{
public:
    static constexpr int pingCount = 8;
    static constexpr int requestCount = 6;
    static constexpr int maxPolls = 466;
    static constexpr double maxSeconds = 7.0;

    // Starts a run. The callback is called exactly once: with the first genuine document, or
    // with nullopt when the run ends without one.
    static void Start(std::function<void(std::optional<std::string>)> callback);

    // The flags the first genuine document sets (never clears any): request index 0..5 in the
    // order production http, production https, mirror http, mirror https, direct http, direct https.
    static void ApplyWinnerRule(int requestIndex);
    // The final flags. Ping times and reply times are -1 when unanswered or unfinished; a reply
    // time above 0 means a genuine document came from that request.
    static void SettleFinalFlags(const std::array<int, pingCount>& pingTimes,
                                 const std::array<int, requestCount>& replyTimes, bool loaded);

private:
    engine::Routine Run(std::function<void(std::optional<std::string>)> callback);
};

} // namespace pelluvia
