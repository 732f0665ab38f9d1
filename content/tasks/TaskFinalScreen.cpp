/*
 * Adds an optional preprocessed text to the common task keys; without one, `text` is left as it
 * was.
 */
#include "content/tasks/TaskFinalScreen.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

bool TaskFinalScreen::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const engine::Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "text")) text = TaskJson::Preprocessed(data, "text");
    return true;
}

} // namespace pelluvia
