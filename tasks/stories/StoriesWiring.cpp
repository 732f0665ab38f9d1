#include "tasks/stories/StoriesWiring.h"

#include "content/TaskBehaviour.h"
#include "tasks/stories/TEventManager.h"

namespace pelluvia
{

void StoriesWiring::Connect(const engine::Instance& owner)
{
    TaskBehaviour::taskEvent.Subscribe(owner, [](Task& task, std::string_view eventName)
                                       { TEventManager::InvokeEvent(task, eventName); });
}

} // namespace pelluvia
