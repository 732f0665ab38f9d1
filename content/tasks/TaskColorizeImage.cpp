/*
 * Reads the colouring model: pictures, view mode, protected colours and mask mode. The reading
 * fails when no "images" array was found, while an empty array is accepted and gives zero stars.
 */
#include "content/tasks/TaskColorizeImage.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskColorizeImage::UpdateFromJson(const Json& node)
{
    // The hand would cover the picture being painted.
    isShowHandHelper = false;
    if (!Task::UpdateFromJson(node)) return false;
    nonColorableColors = {engine::Color32{0, 0, 0, 255}};
    const Json* list = nullptr;
    if (TaskJson::Present(node, "data"))
    {
        const Json& data = TaskJson::At(node, "data");
        // Kept outside this block because the missing-list check comes only after the remaining
        // keys are read.
        list = JsonUtil::GetArray(data, "images");
        if (list)
            for (const Json& entry : *list)
                images.emplace_back(this, entry);
        if (TaskJson::Present(data, "view") && JsonUtil::GetString(data, "view") == "draw_by_dots")
        {
            view = View::ByDots;
            // Dot mode takes its flag from "dot_by_dot" and the default view from "drawing", so
            // the other mode's key has no effect.
            if (TaskJson::Present(data, "dot_by_dot")) drawingOnly = JsonUtil::GetBool(data, "dot_by_dot");
        }
        else
        {
            view = View::Default;
            drawingOnly = JsonUtil::GetBool(data, "drawing");
        }
    }
    if (const std::string colours = JsonUtil::GetString(node, "non_colorable_colors"); !colours.empty())
    {
        // A given list replaces the default black instead of adding to it; black must be listed to
        // stay protected.
        nonColorableColors.clear();
        for (const std::string& part : TaskJson::Split(colours, ','))
            nonColorableColors.push_back(ColorUtils::HexToColor32(part, ""));
    }
    const Json& additional = TaskJson::At(node, "additional_data");
    if (TaskJson::Present(additional, "new_mask_mode"))
        newMaskMode = JsonUtil::GetBool(additional, "new_mask_mode");
    if (!list) return Fail("colorize_image task has no \"images\" array");
    SetAnswerStarsCount(static_cast<int>(images.size()));
    // Depends on `view`, so it has to follow the reading of "data".
    isShowCheckMarkButton = view == View::Default;
    return true;
}

} // namespace pelluvia
