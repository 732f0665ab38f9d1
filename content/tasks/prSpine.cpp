#include "content/tasks/prSpine.h"

#include "app/Dbg.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

prSpine::prSpine(Task* owner, const engine::Json& skeleton, const engine::Json* timestamps) : TaskPart(owner)
{
    const auto raster = [owner](std::string_view name)
    { return owner ? owner->RasterPath(name) : std::string(name); };
    if (const engine::Json* textures = JsonUtil::GetArray(skeleton, "textures"))
        for (const engine::Json& texture : *textures)
            texturePaths.push_back(raster(JsonUtil::AsString(texture)));
    if (const engine::Json* names = JsonUtil::GetArray(skeleton, "animation_names"))
        for (const engine::Json& name : *names)
            animationNames.push_back(JsonUtil::AsString(name));
    if (TaskJson::Present(skeleton, "data"))
        dataPath = raster(JsonUtil::GetString(skeleton, "data"));
    else
        Dbg::LogWarning("dataSpineObj = NULL !!!");
    if (TaskJson::Present(skeleton, "json"))
        jsonPath = raster(JsonUtil::GetString(skeleton, "json"));
    else
        Dbg::LogWarning("jsonSpineObj = NULL !!!");
    referenceHeight = JsonUtil::GetInt(skeleton, "reference_height");
    if (timestamps && timestamps->is_array())
        for (const engine::Json& stamp : *timestamps)
            animTS.emplace_back(stamp);
}

} // namespace pelluvia
