/*
 * Reads one skeleton's names and files. Only the textures become raster paths, in their written
 * order; data and sjson keep their text exactly as written.
 */
#include "content/tasks/SpineM.h"

#include "content/tasks/TaskImage.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

SpineM::SpineM(TaskImage* owner, const engine::Json& node)
    : TaskPart(owner), name(JsonUtil::GetString(node, "name")), data(JsonUtil::GetString(node, "data")),
      sjson(JsonUtil::GetString(node, "json")), animation_names(TaskJson::Strings(node, "animation_names"))
{
    for (const std::string& texture : TaskJson::Strings(node, "textures"))
        atlasPaths.push_back(RasterPath(texture));
}

} // namespace pelluvia
