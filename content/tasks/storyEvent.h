#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// An event entry of a story's "event_handlers"; kept with the task; nothing reads it.
class storyEvent final : public TaskPart
{
public:
    struct stHandler
    {
        std::string type;
        std::string objId;
    };

    storyEvent() = default;
    storyEvent(Task* owner, const engine::Json& node);

    int id = 0;
    bool activeOnStart = false;
    std::string onEvent;
    std::string onId;
    stHandler sHendler;
};

} // namespace pelluvia
