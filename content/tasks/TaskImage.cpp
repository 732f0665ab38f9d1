/*
 * Reads an image task: the raster picture's path first, then one SpineM for each entry of
 * "spines".
 */
#include "content/tasks/TaskImage.h"

#include "app/Dbg.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

bool TaskImage::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // A task without "data" is still valid; it keeps what the base reader set.
    if (!TaskJson::Present(node, "data")) return true;
    const engine::Json& data = TaskJson::At(node, "data");
    if (const std::string raster = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
        !raster.empty())
        imagePath = RasterPath(raster);
    // Missing scenes are no failure: the picture path set above stays.
    if (!TaskJson::Present(data, "spines"))
    {
        Dbg::LogWarning("No Spines found for task #" + std::to_string(taskId) + ", quitting.");
        return true;
    }
    if (const engine::Json* spines = JsonUtil::GetArray(data, "spines"))
        for (const engine::Json& entry : *spines)
            Spines.emplace_back(this, TaskJson::At(entry, "spine"));
    return true;
}

} // namespace pelluvia
