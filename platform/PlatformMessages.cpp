/*
 * Routes a named message with one text argument to the receiver components of an object in the
 * current world. Post stores it in that world's queue, and OnPhase later hands it to Send, which
 * looks the object up at delivery time, so the target need not exist yet when the message is
 * posted.
 */
#include "platform/PlatformMessages.h"

#include "platform/PlatformMessageReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <utility>

namespace pelluvia
{

bool PlatformMessages::Send(std::string_view objectName, std::string_view method, std::string_view argument)
{
    engine::World* current = engine::World::Current();
    engine::Object* target = current ? current->Find(objectName) : nullptr;
    bool taken = false;
    // The call stands left of || so that every receiver gets the message, even after one has taken
    // it.
    if (target)
        for (PlatformMessageReceiver* receiver : target->GetComponents<PlatformMessageReceiver>())
            taken = receiver->ReceivePlatformMessage(method, argument) || taken;
    if (!taken)
        engine::Log::Warning("Platform message " + std::string(objectName) + "." + std::string(method) +
                             " had no receiver");
    return taken;
}

void PlatformMessages::Post(std::string_view objectName, std::string_view method, std::string_view argument)
{
    engine::World* current = engine::World::Current();
    if (!current)
    {
        engine::Log::Warning("Platform message " + std::string(method) + " dropped: no world");
        return;
    }
    // The views are copied into strings because the caller's text may be gone by the next frame.
    current->GetOrAddSystem<PlatformMessages>().queued.push_back(
        {std::string(objectName), std::string(method), std::string(argument)});
}

void PlatformMessages::OnPhase(engine::FramePhase phase)
{
    // Emptying the queue first also keeps the loop valid: a push into the vector being walked
    // could reallocate it.
    if (phase != engine::FramePhase::PreUpdate || queued.empty()) return;
    // A receiver may post again; those wait for the next frame.
    std::vector<Message> due = std::exchange(queued, {});
    for (const Message& message : due)
        Send(message.objectName, message.method, message.argument);
}

} // namespace pelluvia
