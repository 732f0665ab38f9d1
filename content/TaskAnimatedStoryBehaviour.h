#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskAnimatedStory.h"

namespace pelluvia
{

// Builds the story and system-scene screens by view; the encourage, achievements and donate scenes, which
// have no screen, show the error screen.
class TaskAnimatedStoryBehaviour final
    : public ModelScreenBehaviour<TaskAnimatedStory, TaskAnimatedStoryBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskAnimatedStory& t);
};

} // namespace pelluvia
