#pragma once

#include <string>
#include <vector>

namespace pelluvia
{

class TEventObject;

// One handler of a task event: the object it acts on and its actions.
struct TEventHandler
{
    // One of the task's objects (owned by the task), or nullptr when "object_id" named none.
    TEventObject* tObject = nullptr;
    // Left empty by the reader; the table key holds the name.
    std::string eventName;
    std::vector<std::string> actions;
    std::string parameters;
};

} // namespace pelluvia
