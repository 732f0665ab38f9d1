#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskClassify.h"

namespace pelluvia
{

// Builds the classify screens: the smileys view has its own template.
class TaskClassifyBehaviour final : public ModelScreenBehaviour<TaskClassify, TaskClassifyBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskClassify& t);
};

} // namespace pelluvia
