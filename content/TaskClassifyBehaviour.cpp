/*
 * Picks one of two prefab templates by the task's view; every view other than Smileys gets the
 * plain classify template.
 */
#include "content/TaskClassifyBehaviour.h"

#include "content/tasks/TaskClassify.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskClassifyBehaviour::ScreenFor(const TaskClassify& t)
{
    if (t.view == TaskClassify::View::Smileys)
        return ScreenChoice::FromTemplate("Prefabs/Tasks/Classify/TaskClassifyChoose", "TaskClassifyChoose");
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Classify/TaskClassify", "TaskClassify");
}

} // namespace pelluvia
