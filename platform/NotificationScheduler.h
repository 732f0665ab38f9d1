#pragma once

#include "engine/core/FrameSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class World;
}

namespace pelluvia
{

// The desktop stand-in of the app's local-notification plug-in: notifications are kept in a
// scheduler that tests (and developer tools) read, fire and tap instead of the status bar.
// Due notifications move to the shown list in the PreUpdate phase of each frame; a repeating
// one is re-armed by its interval. A tap removes a shown notification and sends the platform
// message "OnNotificationTap" to the object "PlatformAPIs" (next frame). Times are UTC
// milliseconds of the engine clock. The pending and shown lists and the id counter are kept in
// storeFileName in the data folder, written after every change and read when the scheduler is
// created, so a later start finds what fell due while the app was closed (a file that does
// not read is logged and ignored). A world service; main thread only.
class NotificationScheduler final : public engine::FrameSystem
{
public:
    struct Notification
    {
        int id = 0;
        std::int64_t fireUtcMilliseconds = 0;
        // 0 shows once.
        std::int64_t repeatMilliseconds = 0;
        std::string title;
        // As handed over: Base64 of the UTF-8 text; `text` is the decoded text ("" when it
        // does not decode).
        std::string encodedText;
        std::string text;
        std::string largeIcon;
        std::string channel;
        bool sound = true;
        bool vibration = true;
        bool lights = true;
    };

    explicit NotificationScheduler(engine::World& world);

    // The scheduler of the current world (created on first use); nullptr without a world.
    static NotificationScheduler* Current();

    // One notification after delayMilliseconds under the next number of the plug-in's own
    // counter, with the app's product name as title; returns its id.
    int ScheduleSingle(std::int64_t delayMilliseconds, std::string_view encodedText,
                       std::int64_t repeatMilliseconds);
    // A notification with a given id; one already pending under that id is replaced.
    void Schedule(Notification notification, std::int64_t delayMilliseconds);
    void CancelAll();
    void ClearDelivered();
    // The app's notifications on show; 0 below API level 23, as the platform answers.
    int ShownCount() const;

    // Moves every due notification to the shown list; returns how many fired.
    int FireDue();
    // Taps a shown notification; false when none of that id is shown.
    bool Tap(int id);

    const std::vector<Notification>& Pending() const { return pending; }
    const std::vector<Notification>& Shown() const { return shown; }

    void OnPhase(engine::FramePhase phase) override;

    // The file of the kept lists, in engine::FileSystem::DataFolder().
    static constexpr std::string_view storeFileName = "local-notifications.json";

    // The title the plug-in gives every notification.
    static constexpr std::string_view productName = "Pelluvia";

private:
    std::int64_t Now() const;
    void Load();
    void Save() const;

    engine::World& world;
    std::vector<Notification> pending;
    std::vector<Notification> shown;
    int counter = 0;
};

} // namespace pelluvia
