#include "platform/NotificationScheduler.h"

#include "platform/PlatformMessages.h"
#include "platform/PlatformSettings.h"

#include "engine/core/World.h"
#include "engine/io/Hash.h"

#include <algorithm>
#include <utility>

namespace pelluvia
{

NotificationScheduler::NotificationScheduler(engine::World& w) : world(w)
{
}

NotificationScheduler* NotificationScheduler::Current()
{
    engine::World* current = engine::World::Current();
    return current ? &current->GetOrAddSystem<NotificationScheduler>() : nullptr;
}

std::int64_t NotificationScheduler::Now() const
{
    return world.GetClock().UtcMilliseconds();
}

int NotificationScheduler::ScheduleSingle(std::int64_t delayMilliseconds, std::string_view encodedText,
                                          std::int64_t repeatMilliseconds)
{
    Notification notification;
    notification.id = ++counter;
    notification.repeatMilliseconds = repeatMilliseconds;
    notification.title = std::string(productName);
    notification.encodedText = std::string(encodedText);
    notification.largeIcon = "big_icon";
    notification.channel = "default";
    Schedule(std::move(notification), delayMilliseconds);
    return counter;
}

void NotificationScheduler::Schedule(Notification notification, std::int64_t delayMilliseconds)
{
    const auto decoded = engine::Hash::Base64Decode(notification.encodedText);
    notification.text = decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
    notification.fireUtcMilliseconds = Now() + std::max<std::int64_t>(delayMilliseconds, 0);
    std::erase_if(pending, [&](const Notification& other) { return other.id == notification.id; });
    pending.push_back(std::move(notification));
}

void NotificationScheduler::CancelAll()
{
    pending.clear();
}

void NotificationScheduler::ClearDelivered()
{
    shown.clear();
}

int NotificationScheduler::ShownCount() const
{
    return PlatformSettings::Instance().sdkLevel < 23 ? 0 : static_cast<int>(shown.size());
}

int NotificationScheduler::FireDue()
{
    const std::int64_t now = Now();
    int fired = 0;
    std::vector<Notification> waiting;
    for (Notification& notification : pending)
    {
        if (notification.fireUtcMilliseconds > now)
        {
            waiting.push_back(std::move(notification));
            continue;
        }
        ++fired;
        std::erase_if(shown, [&](const Notification& other) { return other.id == notification.id; });
        shown.push_back(notification);
        if (notification.repeatMilliseconds > 0)
        {
            // A repeat missed while the app was away fires once, not once per interval.
            while (notification.fireUtcMilliseconds <= now)
                notification.fireUtcMilliseconds += notification.repeatMilliseconds;
            waiting.push_back(std::move(notification));
        }
    }
    pending = std::move(waiting);
    return fired;
}

bool NotificationScheduler::Tap(int id)
{
    const auto it =
        std::find_if(shown.begin(), shown.end(), [&](const Notification& n) { return n.id == id; });
    if (it == shown.end()) return false;
    const std::string text = it->text;
    shown.erase(it);
    PlatformMessages::Post("PlatformAPIs", "OnNotificationTap", text);
    return true;
}

void NotificationScheduler::OnPhase(engine::FramePhase phase)
{
    if (phase == engine::FramePhase::PreUpdate) FireDue();
}

} // namespace pelluvia
