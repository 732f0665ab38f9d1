#include "content/tasks/TaskFirstLetterBehaviour.h"

#include "content/tasks/TaskFirstLetter.h"

namespace pelluvia
{

void TaskFirstLetterBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskFirstLetter*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskFirstLetterBehaviour::ScreenFor(const TaskFirstLetter&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/FirstLetter/TaskFirstLetter", "TaskFirstLetter");
}

} // namespace pelluvia
