#include "engine/physics/MessageSender.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <exception>
#include <string>
#include <vector>

namespace engine
{

void MessageSender::Send(Object& object, const char* hook, const std::function<void(Component&)>& message)
{
    if (!object.ActiveInHierarchy()) return;
    const Handle<Object> target(object);
    std::vector<Handle<Component>> recipients;
    recipients.reserve(object.Components().size());
    for (const auto& component : object.Components())
        recipients.emplace_back(component.get());

    for (const Handle<Component>& recipient : recipients)
    {
        Object* alive = target.Get();
        if (!alive || !alive->ActiveInHierarchy()) return;
        Component* component = recipient.Get();
        if (!component || component->IsDestroyed()) continue;
        try
        {
            message(*component);
        }
        catch (const std::exception& e)
        {
            Log::Write(LogLevel::Exception, std::string(hook) + " failed: " + e.what());
        }
        catch (...)
        {
            Log::Write(LogLevel::Exception, std::string(hook) + " failed with an unknown exception");
        }
    }
}

} // namespace engine
