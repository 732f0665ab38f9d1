#include "content/tasks/SpineM.h"

#include "content/tasks/TaskImage.h"

namespace pelluvia
{

using engine::JsonUtil;

SpineM::SpineM(TaskImage* owner, const engine::Json& node)
    : TaskPart(owner), name(JsonUtil::GetString(node, "name")), data(JsonUtil::GetString(node, "data")),
      sjson(JsonUtil::GetString(node, "json"))
{
    if (const engine::Json* names = JsonUtil::GetArray(node, "animation_names"))
        for (const engine::Json& animation : *names)
            animation_names.push_back(JsonUtil::AsString(animation));
    if (const engine::Json* textures = JsonUtil::GetArray(node, "textures"))
        for (const engine::Json& texture : *textures)
            atlasPaths.push_back(owner ? owner->RasterPath(JsonUtil::AsString(texture))
                                       : JsonUtil::AsString(texture));
}

} // namespace pelluvia
