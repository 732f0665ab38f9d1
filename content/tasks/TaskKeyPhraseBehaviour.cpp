/*
 * Hands ScreenFor to InitForModel; each key-phrase task gets the same template, stored in the
 * MemorizeKeyVerse prefab folder.
 */
#include "content/tasks/TaskKeyPhraseBehaviour.h"

#include "content/tasks/TaskKeyPhrase.h"

namespace pelluvia
{

void TaskKeyPhraseBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskKeyPhraseBehaviour::ScreenFor(const TaskKeyPhrase&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/MemorizeKeyVerse/TaskKeyPhrase", "TaskKeyPhrase");
}

} // namespace pelluvia
