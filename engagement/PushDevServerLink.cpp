/*
 * Polls a loopback development server for queued pushes in one long-running routine. Each round
 * waits first, skips the request when there is no user id or the host is another one, then posts
 * and yields frame by frame until the callback has answered. The callback delivers the pushes
 * itself; the routine reads only the outcome, to choose the next wait or to stop.
 */
#include "engagement/PushDevServerLink.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "platform/PushClient.h"
#include "storage/Backend.h"

#include "engine/io/JsonUtil.h"

#include <map>
#include <memory>

namespace pelluvia
{

// `pushes` points into `root`, which has to outlive the loop. Entries that are not objects are
// neither delivered nor counted: a list of two objects and a number returns 2.
int PushDevServerLink::Deliver(std::string_view reply, bool appInFront)
{
    const auto root = engine::JsonUtil::Parse(reply);
    const engine::Json* pushes =
        root && root->is_object() ? engine::JsonUtil::GetArray(*root, "pushes") : nullptr;
    if (!pushes) return 0;
    int delivered = 0;
    for (const engine::Json& push : *pushes)
    {
        if (!push.is_object()) continue;
        PushNotification notification;
        notification.notificationId = engine::JsonUtil::GetString(push, "id");
        notification.title = engine::JsonUtil::GetString(push, "title");
        notification.body = engine::JsonUtil::GetString(push, "body");
        if (const engine::Json* data = engine::JsonUtil::GetObject(push, "data"))
            notification.additionalData = *data;
        PushClient::Receive(std::move(notification), appInFront);
        ++delivered;
    }
    return delivered;
}

void PushDevServerLink::Start()
{
    StartRoutine(PollIe());
}

engine::Routine PushDevServerLink::PollIe()
{
    float wait = pollSeconds;
    while (!backoff.Stopped())
    {
        co_await engine::WaitSeconds(wait);
        // Reset in each round, so a longer wait after a failure applies once, and a skipped round
        // is followed by the normal pace.
        wait = pollSeconds;
        const std::string& userId = PushClient::Subscription().userId;
        // Tested in each round instead of once at the start, so polling begins as soon as a user
        // id exists.
        if (userId.empty() || !Backend::IsLoopbackHost(Backend::ApiHost())) continue;
        // The reply may come after this component is gone: the outcome is shared, not on the frame.
        struct Outcome
        {
            bool answered = false;
            bool failed = false;
            int status = 0;
        };
        auto outcome = std::make_shared<Outcome>();
        Backend::SendPostRequest(pollPath, std::map<std::string, std::string>{{"player_id", userId}},
                                 [outcome](std::optional<std::string> reply, int status)
                                 {
                                     outcome->answered = true;
                                     outcome->failed = !reply;
                                     outcome->status = status;
                                     if (!reply) return;
                                     const AppRoot* root = AppRoot::GetInstance();
                                     // Without an app root the app counts as being in front.
                                     Deliver(*reply, !root || !root->isAppInBackground);
                                 });
        const Outcome* seen = outcome.get();
        while (!seen->answered)
            co_await engine::NextFrame();
        // Any reply body counts as success, even one from which Deliver takes nothing.
        if (!outcome->failed)
        {
            backoff.Succeeded();
            continue;
        }
        if (engine::Backoff::MeansNoEndpoint(outcome->status))
        {
            backoff.Stop();
            Dbg::LogWarning("The server has no push queue (HTTP " + std::to_string(outcome->status) +
                            "): it is not asked again in this session");
            co_return;
        }
        // The backoff's count is in milliseconds and the wait in seconds: 6000 becomes 6.
        wait = static_cast<float>(backoff.Failed().count()) / 1000.0f;
    }
}

} // namespace pelluvia
