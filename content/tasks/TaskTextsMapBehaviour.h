#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskTextsMap;

// Builds the text screen.
class TaskTextsMapBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskTextsMap& t);
};

} // namespace pelluvia
