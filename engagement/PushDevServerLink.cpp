#include "engagement/PushDevServerLink.h"

#include "app/AppRoot.h"
#include "platform/PushClient.h"
#include "storage/Backend.h"

#include "engine/io/JsonUtil.h"

#include <map>
#include <memory>

namespace pelluvia
{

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
    while (true)
    {
        co_await engine::WaitSeconds(pollSeconds);
        const std::string& userId = PushClient::Subscription().userId;
        if (userId.empty() || !Backend::IsLoopbackHost(Backend::ApiHost())) continue;
        // The reply may come after this component is gone: the flag is shared, not on the frame.
        auto answered = std::make_shared<bool>(false);
        Backend::SendPostRequest(pollPath, std::map<std::string, std::string>{{"player_id", userId}},
                                 [answered](std::optional<std::string> reply)
                                 {
                                     *answered = true;
                                     if (!reply) return;
                                     const AppRoot* root = AppRoot::GetInstance();
                                     Deliver(*reply, !root || !root->isAppInBackground);
                                 });
        while (!*answered)
            co_await engine::NextFrame();
    }
}

} // namespace pelluvia
