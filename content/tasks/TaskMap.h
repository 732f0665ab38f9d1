#pragma once

#include "content/tasks/TaskAnimatedStory.h"

namespace pelluvia
{

// The model of "map" tasks: read exactly as an animated story.
class TaskMap final : public TaskAnimatedStory
{
};

} // namespace pelluvia
