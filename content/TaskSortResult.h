#pragma once

#include "content/TaskResult.h"

#include <vector>

namespace pelluvia
{

// Result of a "sort" task (read only; the sort screen saves a choose-answers result).
class TaskSortResult final : public TaskResult
{
public:
    std::vector<std::int32_t> answers;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
