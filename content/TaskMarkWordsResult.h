#pragma once

#include "content/TaskResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Result of a "mark_words" task: which words are marked, with which colour, and how many.
class TaskMarkWordsResult final : public TaskResult
{
public:
    std::vector<bool> selects;
    std::vector<std::string> selectsColors;
    std::int32_t selCount = 0;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
