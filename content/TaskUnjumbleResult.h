#pragma once

#include "content/TaskResult.h"
#include "content/tasks/wordGroup.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// Result of an "unjumble" task (words, letters, traffic and code-lock screens): the verse as
// built, the task's view and the words placed: per word group in the Traffic view (written
// as one text, "a b |c |"), else as one word list.
class TaskUnjumbleResult final : public TaskResult
{
public:
    // The unjumble task's view number of the Traffic variant.
    static constexpr int trafficView = 3;

    std::optional<std::u16string> verse;
    std::vector<std::u16string> words;
    std::int32_t taskView = 0;
    // The word groups of the Traffic view; only their wordsResult (the words placed) is kept.
    std::vector<wordGroup> wordGroups;

    using TaskResult::TaskResult;
    TaskUnjumbleResult(int taskId_, int view) : TaskResult(taskId_), taskView(view) {}

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
