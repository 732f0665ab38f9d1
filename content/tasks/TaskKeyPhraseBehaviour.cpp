#include "content/tasks/TaskKeyPhraseBehaviour.h"

#include "content/tasks/TaskKeyPhrase.h"

namespace pelluvia
{

void TaskKeyPhraseBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskKeyPhrase*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskKeyPhraseBehaviour::ScreenFor(const TaskKeyPhrase&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/MemorizeKeyVerse/TaskKeyPhrase", "TaskKeyPhrase");
}

} // namespace pelluvia
