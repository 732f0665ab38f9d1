#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Routine.h"
#include "engine/net/Backoff.h"

#include <string_view>

namespace pelluvia
{

// The desktop's road for pushes: while the app talks to a development server on this machine
// (a loopback host), it asks that server every pollSeconds for the pushes queued for this
// device's push user id ("/push/poll" with "player_id"; the reply's "pushes" is a list of
// {"id", "title", "body", "data"}) and hands each to the push client, in front or behind as
// the app is. Nothing is asked of any other server. A component beside the push helper on the
// root object; main thread only.
class PushDevServerLink final : public PelluviaController
{
public:
    static constexpr float pollSeconds = 3.0f;
    static constexpr std::string_view pollPath = "/push/poll";

    // Hands the pushes of one poll reply to the push client; the number handed over (0 for a
    // reply that is not the expected JSON).
    static int Deliver(std::string_view reply, bool appInFront);

    void Start() override;

    // Failed polls wait longer each time, from pollSeconds up to three minutes; a server
    // without the queue (404, 501) is not asked again.
    const engine::Backoff& PollBackoff() const { return backoff; }

private:
    engine::Routine PollIe();

    engine::Backoff backoff{std::chrono::milliseconds(static_cast<int>(pollSeconds * 1000)),
                            std::chrono::minutes(3)};
};

} // namespace pelluvia
