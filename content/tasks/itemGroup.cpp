/*
 * Builds one group from JSON: its items, place, title and picture, or a skeleton in place of or
 * beside the picture. The owner is passed on to the skeleton.
 */
#include "content/tasks/itemGroup.h"

#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

itemGroup::itemGroup(Task* owner, const Json& node) : TaskPart(owner)
{
    if (const Json* list = JsonUtil::GetArray(node, "items"))
    {
        for (const Json& entry : *list)
        {
            Items item;
            item.text = TaskJson::Preprocessed(entry, "text");
            if (TaskJson::Present(entry, "bg_color")) item.colorBg = JsonUtil::GetString(entry, "bg_color");
            // The picture's file name as written, or its "raster" as the content build writes it.
            const Json& picture = TaskJson::At(entry, "image");
            const std::string image = picture.is_object() ? JsonUtil::GetString(picture, "raster")
                                                          : JsonUtil::GetString(entry, "image");
            // Kept without RasterPath, unlike the group's own picture below.
            if (!image.empty()) item.imagePath = image;
            items.push_back(std::move(item));
        }
    }
    position = JsonUtil::GetInt(node, "position");
    // A title written as the text "null" counts as no title.
    title = JsonUtil::GetString(node, "title") == "null" ? std::u16string()
                                                         : TaskJson::Preprocessed(node, "title");
    // Leaves the picture, the background and the skeleton unset, so anything not tied to "image"
    // must be read above.
    if (TaskJson::IsNull(node, "image")) return;
    const Json& image = TaskJson::At(node, "image");
    if (const std::string raster = JsonUtil::GetString(image, "raster"); !raster.empty())
        imagePath = RasterPath(raster);
    imageBgPath = JsonUtil::GetString(image, "bg_raster");
    // The nullptr means no timed animations: a group's skeleton has no timestamps.
    if (TaskJson::Present(image, "spine")) storySpine.emplace(owner, TaskJson::At(image, "spine"), nullptr);
}

} // namespace pelluvia
