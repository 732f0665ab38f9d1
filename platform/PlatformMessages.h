#pragma once

#include "engine/core/FrameSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class World;
}

namespace pelluvia
{

// The path of the messages that a phone platform's native code sends into the app: a message
// names an object, a method and one text argument, and goes to every PlatformMessageReceiver
// component of the first active object of that name. The desktop stand-ins (share sheet,
// notifications) post theirs, which are delivered in the PreUpdate phase of the next frame, as
// the platform delivers them; tests and developer tools may also send one at once.
//
// A world service (one per world); main thread only.
class PlatformMessages final : public engine::FrameSystem
{
public:
    struct Message
    {
        std::string objectName;
        std::string method;
        std::string argument;
    };

    explicit PlatformMessages(engine::World&) {}

    // Delivers now; false (with a warning) when no object of that name or no receiver took it.
    static bool Send(std::string_view objectName, std::string_view method, std::string_view argument);
    // Queues for the next frame of the current world; dropped with a warning when there is none.
    static void Post(std::string_view objectName, std::string_view method, std::string_view argument);

    void OnPhase(engine::FramePhase phase) override;

private:
    std::vector<Message> queued;
};

} // namespace pelluvia
