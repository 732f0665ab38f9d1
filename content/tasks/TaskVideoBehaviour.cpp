#include "content/tasks/TaskVideoBehaviour.h"

#include "content/tasks/TaskVideo.h"

namespace pelluvia
{

void TaskVideoBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskVideo*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskVideoBehaviour::ScreenFor(const TaskVideo&)
{
    return ScreenChoice::WithScreen("TaskVideoScript", "TaskVideo");
}

} // namespace pelluvia
