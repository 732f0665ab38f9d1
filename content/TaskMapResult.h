#pragma once

#include "content/TaskAnimatedStoryResult.h"

namespace pelluvia
{

// Result of a "map" task (read only; the map screen saves an animated story result): the
// same keys as the animated story, always written, "resultStrs" empty when there are none.
class TaskMapResult final : public TaskAnimatedStoryResult
{
public:
    TaskMapResult() : TaskAnimatedStoryResult(0, std::nullopt) {}
    explicit TaskMapResult(int taskId_) : TaskAnimatedStoryResult(taskId_, std::nullopt) {}

protected:
    engine::Json ResultKeys() const override { return Keys(); }
};

} // namespace pelluvia
