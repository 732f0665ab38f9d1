/*
 * Reads a list of animations with the skeleton and bounding box they belong to.
 */
#include "content/tasks/animGroup.h"

#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

namespace pelluvia
{

using engine::JsonUtil;

animGroup::animGroup(const engine::Json& node)
{
    anim_names = TaskJson::Strings(node, "animation_names");
    if (TaskJson::IsString(node, "skeleton_name")) skeleton_name = JsonUtil::GetString(node, "skeleton_name");
    if (TaskJson::IsString(node, "b_box_name")) b_box_name = JsonUtil::GetString(node, "b_box_name");
    // The language is looked up once, here, so a group built earlier keeps its text after a
    // language change.
    const std::u16string text =
        TaskJson::Preprocessed(TaskJson::At(node, Settings::Language()), "b_box_text");
    if (!text.empty()) bboxText = text;
}

} // namespace pelluvia
