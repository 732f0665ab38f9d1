/*
 * Gives every key-phrase task one template, which lies in the MemorizeKeyVerse prefab folder.
 */
#include "content/TaskKeyPhraseBehaviour.h"

#include "content/tasks/TaskKeyPhrase.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskKeyPhraseBehaviour::ScreenFor(const TaskKeyPhrase&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/MemorizeKeyVerse/TaskKeyPhrase", "TaskKeyPhrase");
}

} // namespace pelluvia
