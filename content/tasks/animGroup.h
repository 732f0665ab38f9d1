#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Animations that a tap on a skeleton's bounding box plays in turn.
class animGroup final : public TaskPart
{
public:
    animGroup() = default;
    explicit animGroup(const engine::Json& node);

    // Run time (skeleton controller): index of the current animation.
    int inxAnim = 0;
    std::vector<std::string> anim_names;
    // "any" matches every skeleton.
    std::string skeleton_name;
    std::string b_box_name;
    // Shown for the bounding box, in the current language.
    std::u16string bboxText;
};

} // namespace pelluvia
