#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskClassify;

// Builds the classify screens: the smileys view has its own template.
class TaskClassifyBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskClassify& t);
};

} // namespace pelluvia
