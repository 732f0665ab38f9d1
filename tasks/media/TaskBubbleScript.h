#pragma once

#include "tasks/framework/TaskScript.h"

namespace pelluvia
{

// The bubble task: a picture with a speech bubble. The screen makes sure the task's picture is
// loaded, then lets the framework build the task's areas (its bubble and work areas with their
// pictures) and sets the task. A task without bubble text or without a picture cannot be shown
// and ends through Quit, not done. Its result is a TaskBubbleResult; a bubble that was shown
// has nothing to answer and is saved Done.
class TaskBubbleScript final : public TaskScript
{
public:
    void Start() override;
    void SaveResult() override;
};

} // namespace pelluvia
