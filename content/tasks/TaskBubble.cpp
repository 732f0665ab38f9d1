/*
 * Fills the bubble model from the task's "data" section after the base reader has accepted the
 * node. The bubble and the image are read independently, so either may be missing.
 */
#include "content/tasks/TaskBubble.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

bool TaskBubble::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // A task without data is still valid; it keeps its default text and picture.
    if (!TaskJson::Present(node, "data")) return true;
    const engine::Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "bubble"))
    {
        const engine::Json& bubble = TaskJson::At(data, "bubble");
        text = TaskJson::Text(bubble, "text");
        tailTop = JsonUtil::GetFloat(TaskJson::At(bubble, "tail"), "top");
    }
    if (TaskJson::Present(data, "image"))
    {
        const engine::Json& image = TaskJson::At(data, "image");
        if (TaskJson::Present(image, "raster")) imagePath = RasterPath(JsonUtil::GetString(image, "raster"));
    }
    return true;
}

} // namespace pelluvia
