/*
 * Keeps local notifications in two lists, pending and shown, and mirrors both with the id counter
 * to a JSON file. Schedule puts an entry into pending, FireDue moves it to shown once its time has
 * come, and Tap takes it out again and posts its text as a platform message. The constructor loads
 * the file before anything can be scheduled, so ids and lists continue from the last run. Methods
 * that change the lists end in Save, or call it before posting.
 */
#include "platform/NotificationScheduler.h"

#include "platform/PlatformMessages.h"
#include "platform/PlatformSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/io/JsonUtil.h"

#include <algorithm>
#include <utility>

namespace pelluvia
{

namespace
{

engine::FileSystem::Path ScheduleFile()
{
    return engine::FileSystem::DataFolder() / std::string(NotificationScheduler::storeFileName);
}

// The keys must match those FromJson reads. Only the encoded text is stored, under "text"; the
// decoded form is rebuilt on loading.
engine::Json ToJson(const std::vector<NotificationScheduler::Notification>& list)
{
    engine::Json array = engine::Json::array();
    for (const NotificationScheduler::Notification& n : list)
        array.push_back({{"id", n.id},
                         {"fire", n.fireUtcMilliseconds},
                         {"repeat", n.repeatMilliseconds},
                         {"title", n.title},
                         {"text", n.encodedText},
                         {"largeIcon", n.largeIcon},
                         {"channel", n.channel},
                         {"sound", n.sound},
                         {"vibration", n.vibration},
                         {"lights", n.lights}});
    return array;
}

// Accepts a null or non-array argument as an empty list, so a file that lacks one of the lists
// still loads.
std::vector<NotificationScheduler::Notification> FromJson(const engine::Json* array)
{
    std::vector<NotificationScheduler::Notification> list;
    if (!array || !array->is_array()) return list;
    using engine::JsonUtil;
    for (const engine::Json& entry : *array)
    {
        // Skips just the damaged entry; the rest of the list is kept.
        if (!entry.is_object()) continue;
        NotificationScheduler::Notification n;
        n.id = JsonUtil::AsInt(entry.value("id", engine::Json()));
        n.fireUtcMilliseconds = JsonUtil::AsInt64(entry.value("fire", engine::Json()));
        // A negative interval becomes 0, which means the notification shows once.
        n.repeatMilliseconds =
            std::max<std::int64_t>(JsonUtil::AsInt64(entry.value("repeat", engine::Json())), 0);
        n.title = JsonUtil::AsString(entry.value("title", engine::Json()));
        n.encodedText = JsonUtil::AsString(entry.value("text", engine::Json()));
        const auto decoded = engine::Hash::Base64Decode(n.encodedText);
        n.text = decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
        n.largeIcon = JsonUtil::AsString(entry.value("largeIcon", engine::Json()));
        n.channel = JsonUtil::AsString(entry.value("channel", engine::Json()));
        // A missing key counts as true, the same default as in Notification.
        n.sound = JsonUtil::AsBool(entry.value("sound", engine::Json(true)), true);
        n.vibration = JsonUtil::AsBool(entry.value("vibration", engine::Json(true)), true);
        n.lights = JsonUtil::AsBool(entry.value("lights", engine::Json(true)), true);
        list.push_back(std::move(n));
    }
    return list;
}

} // namespace

NotificationScheduler::NotificationScheduler(engine::World& w) : world(w)
{
    Load();
}

void NotificationScheduler::Load()
{
    const engine::FileSystem::Path file = ScheduleFile();
    // No file is the normal state of a first start, so this returns without a warning.
    if (!engine::FileSystem::Exists(file)) return;
    const auto text = engine::FileSystem::ReadText(file);
    const auto root = text ? engine::JsonUtil::Parse(*text) : std::nullopt;
    if (!root || !root->is_object())
    {
        engine::Log::Warning("Local notifications: " + file.string() + " does not read; starting empty");
        return;
    }
    // The counter continues from its stored value so that a new id does not repeat one that
    // ScheduleSingle gave to an entry still in the lists.
    counter = std::max(engine::JsonUtil::AsInt(root->value("counter", engine::Json())), 0);
    pending = FromJson(engine::JsonUtil::Find(*root, "pending"));
    shown = FromJson(engine::JsonUtil::Find(*root, "shown"));
}

// A failed write is only logged; the lists in memory stay valid and the next change tries again.
void NotificationScheduler::Save() const
{
    const engine::Json root = {{"counter", counter}, {"pending", ToJson(pending)}, {"shown", ToJson(shown)}};
    if (!engine::FileSystem::WriteText(ScheduleFile(), engine::JsonUtil::Dump(root)))
        engine::Log::Warning("Local notifications: the schedule could not be kept in " +
                             ScheduleFile().string());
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
    // The counter is raised before Schedule saves, so the file holds the new value together with
    // the notification that uses it.
    notification.id = ++counter;
    notification.repeatMilliseconds = repeatMilliseconds;
    notification.title = std::string(productName);
    notification.encodedText = std::string(encodedText);
    notification.largeIcon = "big_icon";
    notification.channel = "default";
    Schedule(std::move(notification), delayMilliseconds);
    // Schedule has taken the notification by move, so the id is returned from the counter, which
    // Schedule does not change.
    return counter;
}

// The text and fire time in the argument are overwritten: the text is decoded from encodedText,
// and the time is now plus the delay. A negative delay counts as 0, so at time 1000 a delay of -50
// gives 1000, which the next FireDue treats as due.
void NotificationScheduler::Schedule(Notification notification, std::int64_t delayMilliseconds)
{
    const auto decoded = engine::Hash::Base64Decode(notification.encodedText);
    notification.text = decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
    notification.fireUtcMilliseconds = Now() + std::max<std::int64_t>(delayMilliseconds, 0);
    // Ids passed in by callers and those from the counter share one range, so an equal id replaces
    // the pending entry whichever way it was made. A shown entry of that id stays until the new
    // one fires.
    std::erase_if(pending, [&](const Notification& other) { return other.id == notification.id; });
    pending.push_back(std::move(notification));
    Save();
}

// Leaves the shown list and the counter alone, so later ids still go on from the last one.
void NotificationScheduler::CancelAll()
{
    pending.clear();
    Save();
}

void NotificationScheduler::ClearDelivered()
{
    shown.clear();
    Save();
}

int NotificationScheduler::ShownCount() const
{
    return PlatformSettings::Instance().sdkLevel < 23 ? 0 : static_cast<int>(shown.size());
}

int NotificationScheduler::FireDue()
{
    // The clock is read once, so that all entries are judged against the same moment.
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
        // An id is shown at most once: a repeat that fires again replaces its earlier showing and
        // moves to the end of the list.
        std::erase_if(shown, [&](const Notification& other) { return other.id == notification.id; });
        // Copied, not moved, because a repeating entry is still needed below. The copy is taken
        // before the time advances, so the shown entry keeps the time at which it was due.
        shown.push_back(notification);
        // Adding whole intervals keeps the original rhythm. With fire time 1000, interval 300 and
        // now 1700 the steps are 1300, 1600 and 1900, and the entry waits for 1900. The test for a
        // positive interval also keeps this loop finite.
        if (notification.repeatMilliseconds > 0)
        {
            // A repeat missed while the app was away fires once, not once per interval.
            while (notification.fireUtcMilliseconds <= now)
                notification.fireUtcMilliseconds += notification.repeatMilliseconds;
            waiting.push_back(std::move(notification));
        }
    }
    pending = std::move(waiting);
    // This runs every frame, so the file is written only when something fired.
    if (fired > 0) Save();
    return fired;
}

bool NotificationScheduler::Tap(int id)
{
    const auto it =
        std::find_if(shown.begin(), shown.end(), [&](const Notification& n) { return n.id == id; });
    if (it == shown.end()) return false;
    // The text is copied out first because erase invalidates the iterator.
    const std::string text = it->text;
    shown.erase(it);
    Save();
    PlatformMessages::Post("PlatformAPIs", "OnNotificationTap", text);
    return true;
}

void NotificationScheduler::OnPhase(engine::FramePhase phase)
{
    if (phase == engine::FramePhase::PreUpdate) FireDue();
}

} // namespace pelluvia
