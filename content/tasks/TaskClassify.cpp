/*
 * Fills the classify model from the task's JSON. UpdateFromJson lets the base class read the
 * common keys first, hands "additional_data" to ReadAdditionalData for offsets, alignments and
 * group-name styling, then reads the grid, view and groups from "data". Keys the file leaves out
 * mostly keep the defaults set in the header.
 */
#include "content/tasks/TaskClassify.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskClassify::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (TaskJson::Present(node, "additional_data")) ReadAdditionalData(TaskJson::At(node, "additional_data"));
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(node, "data"))
    {
        // The layout code maps to rows and columns: "3" gives 3 rows by 1 column, "2we" gives 1
        // row by 2. An unlisted code leaves both at 0, since they are cleared before the search.
        layout = JsonUtil::GetString(data, "layout");
        struct Grid
        {
            std::string_view layout;
            int rows;
            int cols;
        };
        static constexpr Grid grids[] = {{"4", 2, 2}, {"3", 3, 1}, {"2ns", 2, 1}, {"2we", 1, 2}, {"1", 1, 1}};
        rows = cols = 0;
        for (const Grid& grid : grids)
            if (grid.layout == layout)
            {
                rows = grid.rows;
                cols = grid.cols;
            }
        const bool smileys =
            TaskJson::IsString(data, "view") && JsonUtil::GetString(data, "view") == "smileys";
        // Any view other than "smileys" falls back to the default, and viewStr is set along with
        // the enum so the two agree.
        view = smileys ? View::Smileys : View::Default;
        viewStr = smileys ? "smileys" : "default";
        isHScroll = JsonUtil::GetBool(data, "h_scroll");
        isVScroll = JsonUtil::GetBool(data, "v_scroll");
        inOrderMode = JsonUtil::GetBool(data, "show_in_order");
    }
    int itemCount = 0;
    const Json* groups = JsonUtil::GetArray(data, "groups");
    hasItemGroups = groups != nullptr;
    if (groups)
    {
        for (const Json& entry : *groups)
        {
            itemGroups.emplace_back(this, entry);
            // Stars count the items over all groups, not the groups: groups of 3 and 2 items give
            // 5.
            itemCount += static_cast<int>(itemGroups.back().items.size());
        }
        SetAnswerStarsCount(itemCount);
    }
    isDoneButtonStarsAlwaysCorrect = true;
    return true;
}

void TaskClassify::ReadAdditionalData(const Json& additional)
{
    if (TaskJson::Present(additional, "spine"))
        ReadSpineAnimations(TaskJson::At(additional, "spine"), "skeletons");
    if (const std::string alignment = JsonUtil::GetString(additional, "question_alignment");
        !alignment.empty())
    {
        // Only the vertical half of the value matters here: left, center and right all end up
        // centred. An unlisted value keeps MiddleCenter.
        if (alignment == "left,top" || alignment == "center,top" || alignment == "right,top")
            questionAlignment = engine::Anchor::UpperCenter;
        else if (alignment == "left,bottom" || alignment == "center,bottom" || alignment == "right,bottom")
            questionAlignment = engine::Anchor::LowerCenter;
    }
    questionOffset = {0.0f, JsonUtil::GetFloat(additional, "question_v_offset")};
    answerOffset = {0.0f, JsonUtil::GetFloat(additional, "answer_v_offset")};
    cropCellBgImage = JsonUtil::GetBool(additional, "crop_group_background_image");
    if (TaskJson::Present(additional, "group_name_properties"))
    {
        const Json& names = TaskJson::At(additional, "group_name_properties");
        groupNameOffset = JsonUtil::GetFloat(names, "v_offset");
        // A size below 1 is ignored, so the default of 36 stays.
        if (const int size = JsonUtil::GetInt(names, "font_size"); size >= 1) groupNameFontSize = size;
        if (const std::string colour = JsonUtil::GetString(names, "font_color"); !colour.empty())
            groupNameFontColor = ColorUtils::GetColorFromRGBAstr(colour, std::to_string(taskId));
        if (const std::string alignment = JsonUtil::GetString(names, "alignment"); !alignment.empty())
            groupNameAlignment = static_cast<engine::Anchor>(GetAlignmentFromStr(alignment));
    }
}

} // namespace pelluvia
