#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskVideo;

// Builds the video screen.
class TaskVideoBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskVideo& t);
};

} // namespace pelluvia
