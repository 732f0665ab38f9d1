/*
 * Delivers one message to an object's components from a list of handles taken beforehand, looking
 * up object and component again before each call because the previous handler may have destroyed
 * or deactivated them.
 */
#include "engine/physics/MessageSender.h"

#include "engine/core/Guarded.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{

void MessageSender::Send(Object& object, const char* hook, const std::function<void(Component&)>& message)
{
    if (!object.ActiveInHierarchy()) return;
    const Handle<Object> target(object);
    std::vector<Handle<Component>> recipients;
    recipients.reserve(object.Components().size());
    // Copied out first: a handler that adds or removes components would otherwise change the list
    // during the walk.
    for (const auto& component : object.Components())
        recipients.emplace_back(component.get());

    for (const Handle<Component>& recipient : recipients)
    {
        Object* alive = target.Get();
        if (!alive || !alive->ActiveInHierarchy()) return;
        Component* component = recipient.Get();
        // A lost component skips just itself, while a lost or inactive object ends the delivery.
        if (!component || component->IsDestroyed()) continue;
        Guarded(hook, [&] { message(*component); });
    }
}

} // namespace engine
