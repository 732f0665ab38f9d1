#pragma once

#include "content/tasks/TEventHandler.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The handlers of one event name, in JSON order.
struct TEventHandlerContainer
{
    // Left empty by the reader; the table key holds the name.
    std::string eventName;
    std::vector<TEventHandler> handlers;
};

} // namespace pelluvia
