/*
 * Gets a system scene's skeletons through a SpineTask on the scene's own object, reusing one that
 * is there, and passes them to SetSpineGO if the scene still exists when they arrive.
 */
#include "tasks/stories/SystemSceneCharacters.h"

#include "engine/core/Object.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/stories/SystemScene.h"

namespace pelluvia
{

void SystemSceneCharacters::Load(SystemScene& scene, const std::vector<prSpine>& characters)
{
    auto* task = scene.GetObject().GetComponent<SpineTask>();
    if (!task) task = &scene.GetObject().AddComponent<SpineTask>();
    const engine::Handle<SystemScene> asking(&scene);
    task->LoadSpineSkeletons(
        characters, {}, {}, {1024.0f, 1024.0f},
        [asking](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton>)
        {
            if (SystemScene* s = asking.Get()) s->SetSpineGO(std::move(objects));
        });
}

} // namespace pelluvia
