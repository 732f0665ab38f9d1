/*
 * Fills a skeletal animation object from its JSON, prefixing file names with the task's raster
 * folder.
 */
#include "content/tasks/TEventObjectSpine.h"

#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

void TEventObjectSpine::UpdateFromJson(Task& t, const engine::Json& obj)
{
    task = &t;
    type = "spine";
    id = JsonUtil::GetString(obj, "id");
    const engine::Json* spine = JsonUtil::GetObject(obj, "spine");
    // Without a "spine" member the object still has its id, so handlers can find it, but its paths
    // stay empty.
    if (!spine) return;
    for (const std::string& texture : TaskJson::Strings(*spine, "textures"))
        texturePaths.push_back(t.RasterPath(texture));
    for (std::string& name : TaskJson::Strings(*spine, "animation_names"))
        animationNames.push_back(std::move(name));
    dataPath = t.RasterPath(JsonUtil::GetString(*spine, "data"));
    jsonPath = t.RasterPath(JsonUtil::GetString(*spine, "json"));
    referenceHeight = JsonUtil::GetInt(*spine, "reference_height");
}

} // namespace pelluvia
