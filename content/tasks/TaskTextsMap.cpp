/*
 * Reads a text page: its text, then the picture, size and phrases that go with a "view". Only a
 * failure of the common Task reading makes it fail; absent keys leave the fields as they were.
 */
#include "content/tasks/TaskTextsMap.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

engine::Vec2 SizeOf(const Json& size)
{
    return {JsonUtil::GetFloat(size, "width"), JsonUtil::GetFloat(size, "height")};
}

} // namespace

bool TaskTextsMap::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (!TaskJson::Present(node, "data")) return true;
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "text")) text = TaskJson::Preprocessed(data, "text");
    // The whole block hangs on "view": without that key the picture, size and phrases are not
    // read, even when they are there.
    if (TaskJson::Present(data, "view"))
    {
        isAnimated = JsonUtil::GetString(data, "view") == "animated";
        if (TaskJson::Present(data, "task_image"))
        {
            const Json& taskImage = TaskJson::At(data, "task_image");
            const Json& image = TaskJson::At(taskImage, "image");
            if (TaskJson::Present(image, "raster"))
                imagePath = RasterPath(JsonUtil::GetString(image, "raster"));
            if (TaskJson::Present(taskImage, "size")) Size = SizeOf(TaskJson::At(taskImage, "size"));
        }
        else if (TaskJson::Present(data, "background_image"))
        {
            // Reached only when there is no "task_image" at all; a task image without a size does
            // not fall back to the background's.
            Size = SizeOf(TaskJson::At(data, {"background_image", "background", "size"}));
        }
        if (const Json* phrases = JsonUtil::GetArray(data, "phrases"))
            for (const Json& entry : *phrases)
                phData.emplace_back(entry);
    }
    isDoneButtonStarsAlwaysCorrect = true;
    SetAnswerStarsCount(0);
    return true;
}

} // namespace pelluvia
