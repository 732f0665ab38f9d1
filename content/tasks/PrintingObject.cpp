/*
 * Keeps one callback and forwards page messages to it; a further Init replaces the callback before
 * it.
 */
#include "content/tasks/PrintingObject.h"

namespace pelluvia
{

void PrintingObject::Init(Callback cb)
{
    callback = std::move(cb);
}

void PrintingObject::CallFromJS(const std::string& message)
{
    if (callback) callback(message);
}

void PrintingObject::PrintURL(std::string_view)
{
}

void PrintingObject::ShareURL(std::string_view, std::string_view)
{
}

} // namespace pelluvia
