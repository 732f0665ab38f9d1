#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskMap;

// Builds the map screen.
class TaskMapBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskMap& t);
};

} // namespace pelluvia
