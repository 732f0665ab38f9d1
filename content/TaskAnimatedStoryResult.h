#pragma once

#include "content/TaskResult.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// Result of an "animated_story" task (also built by the map screen and the system scenes):
// the selections made in the story and the texts built letter by letter. Both keys are left
// out while there is nothing to keep. Its objects and those of "map" read each other in full.
class TaskAnimatedStoryResult : public TaskResult
{
public:
    std::optional<std::u16string> selections;
    std::optional<std::vector<std::u16string>> textByLettersRes;

    TaskAnimatedStoryResult() : selections(std::u16string()) {}
    explicit TaskAnimatedStoryResult(int taskId_) : TaskResult(taskId_), selections(std::u16string()) {}

protected:
    TaskAnimatedStoryResult(int taskId_, std::optional<std::u16string> initialSelections)
        : TaskResult(taskId_), selections(std::move(initialSelections))
    {
    }
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
    engine::Json Keys() const;
};

} // namespace pelluvia
