#pragma once

#include <functional>

namespace engine
{

class Component;
class Object;

// Delivers a physics message (a pointer or trigger hook) to the components of one object,
// the way every physics system does: in component order, to enabled and disabled
// components alike (a disabled one can react by enabling itself), only while the object is
// active in the hierarchy, and never to a component that is already destroyed, even when an
// earlier handler destroyed it. Components added by a handler miss this message. A handler
// that throws is logged and the others still get theirs.
class MessageSender final
{
public:
    static void Send(Object& object, const char* hook, const std::function<void(Component&)>& message);
};

} // namespace engine
