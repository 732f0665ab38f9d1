/*
 * Reads a figure's event object from its JSON, turning each file name into a path through the
 * task's RasterPath. Type, id and task are set first, so they are there even when the "spine" part
 * is missing.
 */
#include "tasks/stories/TEventObjectSpine.h"

#include "content/tasks/Task.h"

namespace pelluvia
{

using engine::JsonUtil;

void TEventObjectSpine::UpdateFromJson(Task& t, const engine::Json& obj)
{
    task = &t;
    type = "spine";
    id = JsonUtil::GetString(obj, "id");
    const engine::Json* spine = JsonUtil::GetObject(obj, "spine");
    // Without this part the paths and names stay as they were.
    if (!spine) return;
    if (const engine::Json* textures = JsonUtil::GetArray(*spine, "textures"))
        for (const engine::Json& texture : *textures)
            texturePaths.push_back(t.RasterPath(JsonUtil::AsString(texture)));
    if (const engine::Json* names = JsonUtil::GetArray(*spine, "animation_names"))
        for (const engine::Json& name : *names)
            animationNames.push_back(JsonUtil::AsString(name));
    dataPath = t.RasterPath(JsonUtil::GetString(*spine, "data"));
    jsonPath = t.RasterPath(JsonUtil::GetString(*spine, "json"));
    referenceHeight = JsonUtil::GetInt(*spine, "reference_height");
}

} // namespace pelluvia
