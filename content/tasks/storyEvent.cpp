/*
 * Reads an event entry of a story: what it listens for, and the handler's type and target object.
 */
#include "content/tasks/storyEvent.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

storyEvent::storyEvent(Task* owner, const engine::Json& node)
    : TaskPart(owner), id(JsonUtil::GetInt(node, "id")), onEvent(JsonUtil::GetString(node, "on_event")),
      onId(JsonUtil::GetString(node, "on_id"))
{
    // Without the key activeOnStart keeps its default, so the event starts inactive.
    if (TaskJson::Present(node, "active_on_start"))
        activeOnStart = JsonUtil::GetBool(node, "active_on_start");
    const engine::Json& handler = TaskJson::At(node, "handler");
    sHendler.type = JsonUtil::GetString(handler, "type");
    sHendler.objId = JsonUtil::GetString(handler, "obj_id");
}

} // namespace pelluvia
