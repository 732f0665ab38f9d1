#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskVideo.h"

namespace pelluvia
{

// Builds the video screen.
class TaskVideoBehaviour final : public ModelScreenBehaviour<TaskVideo, TaskVideoBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskVideo& t);
};

} // namespace pelluvia
