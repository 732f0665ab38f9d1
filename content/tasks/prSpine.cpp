/*
 * Collects the file paths, animation names and optional timed animations of one skeleton.
 * Textures, atlas and skeleton file names go through RasterPath.
 */
#include "content/tasks/prSpine.h"

#include "app/Dbg.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

prSpine::prSpine(Task* owner, const engine::Json& skeleton, const engine::Json* timestamps) : TaskPart(owner)
{
    for (const std::string& texture : TaskJson::Strings(skeleton, "textures"))
        texturePaths.push_back(RasterPath(texture));
    animationNames = TaskJson::Strings(skeleton, "animation_names");
    // A missing atlas or skeleton file is only logged: the object is still built, with that path
    // empty.
    if (TaskJson::Present(skeleton, "data"))
        dataPath = RasterPath(JsonUtil::GetString(skeleton, "data"));
    else
        Dbg::LogWarning("dataSpineObj = NULL !!!");
    if (TaskJson::Present(skeleton, "json"))
        jsonPath = RasterPath(JsonUtil::GetString(skeleton, "json"));
    else
        Dbg::LogWarning("jsonSpineObj = NULL !!!");
    referenceHeight = JsonUtil::GetInt(skeleton, "reference_height");
    // A timestamps value that is not a list is treated like nullptr.
    if (timestamps && timestamps->is_array())
        for (const engine::Json& stamp : *timestamps)
            animTS.emplace_back(stamp);
}

} // namespace pelluvia
