/*
 * Subscribes the event runner and the character loader to the signals of the layers below and
 * registers the two story screens under the names they are created by.
 */
#include "tasks/stories/StoriesWiring.h"

#include "content/TaskBehaviour.h"
#include "content/TaskScreens.h"
#include "tasks/stories/SystemScene.h"
#include "tasks/stories/SystemSceneCharacters.h"
#include "tasks/stories/TEventManager.h"
#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/stories/TaskMapScript.h"

#include "engine/core/Object.h"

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
            // LoadCharacters reads this flag as soon as the signal returns: left false, it would
            // start the scene without characters although a load is under way.
            loading = true;
            SystemSceneCharacters::Load(scene, characters);
        });
    TaskScreens::RegisterComponent<TaskAnimatedStoryScript>("TaskAnimatedStoryScript");
    TaskScreens::RegisterComponent<TaskMapScript>("TaskMapScript");
}

} // namespace pelluvia
