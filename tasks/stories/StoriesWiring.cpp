#include "tasks/stories/StoriesWiring.h"

#include "content/TaskBehaviour.h"
#include "tasks/stories/SystemScene.h"
#include "tasks/stories/SystemSceneCharacters.h"
#include "tasks/stories/TEventManager.h"

namespace pelluvia
{

void StoriesWiring::Connect(const engine::Instance& owner)
{
    TaskBehaviour::taskEvent.Subscribe(owner, [](Task& task, std::string_view eventName)
                                       { TEventManager::InvokeEvent(task, eventName); });
    SystemScene::charactersAsked.Subscribe(
        owner,
        [](SystemScene& scene, const std::vector<prSpine>& characters, bool& loading)
        {
            loading = true;
            SystemSceneCharacters::Load(scene, characters);
        });
}

} // namespace pelluvia
