/*
 * Reads the "items" of a sort task into two parallel lists.
 */
#include "content/tasks/TaskSort.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskSort::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const Json* items = JsonUtil::GetArray(TaskJson::At(node, "data"), "items");
    if (!items) return true;
    for (const Json& entry : *items)
    {
        // Both lists grow by one per entry, even without a picture, so an index means the same
        // item in each.
        answers.push_back(TaskJson::Preprocessed(entry, "text"));
        imagesPath.push_back(RasterPath(JsonUtil::GetString(TaskJson::At(entry, "image"), "raster")));
    }
    return true;
}

} // namespace pelluvia
