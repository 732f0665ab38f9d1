#pragma once

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

class Task;

// One media object of a task's "objects" list (an audio clip or a skeletal animation), named
// by the task's event handlers. The task owns its objects.
class TEventObject
{
public:
    virtual ~TEventObject() = default;

    // Fills the object from its JSON element; the base keeps nothing but the task.
    virtual void UpdateFromJson(Task& t, const engine::Json& obj);

    // The owning task (it outlives its objects).
    Task* task = nullptr;
    std::string id;
    // "audio" or "spine".
    std::string type;
};

} // namespace pelluvia
