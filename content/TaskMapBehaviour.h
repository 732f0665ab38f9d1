#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMap.h"

namespace pelluvia
{

// Builds the map screen.
class TaskMapBehaviour final : public ModelScreenBehaviour<TaskMap, TaskMapBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskMap& t);
};

} // namespace pelluvia
