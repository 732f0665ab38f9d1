#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

class TaskImage;

// A skeletal scene of the image task. name, data and sjson are as written; the atlas
// textures are raster paths of the task's lesson.
class SpineM final : public TaskPart
{
public:
    SpineM() = default;
    SpineM(TaskImage* owner, const engine::Json& node);

    std::string name;
    std::string data;
    std::string sjson;
    std::vector<std::string> animation_names;
    std::vector<std::string> atlasPaths;
};

} // namespace pelluvia
