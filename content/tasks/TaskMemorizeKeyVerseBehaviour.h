#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskMemorizeKeyVerse;

// Builds the key-verse game of its view.
class TaskMemorizeKeyVerseBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskMemorizeKeyVerse& t);
};

} // namespace pelluvia
