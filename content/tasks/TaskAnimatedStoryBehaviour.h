#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskAnimatedStory;

// Builds the story and system-scene screens by view; the encourage, achievements and donate scenes, which
// have no screen, show the error screen.
class TaskAnimatedStoryBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskAnimatedStory& t);
};

} // namespace pelluvia
