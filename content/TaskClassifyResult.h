#pragma once

#include "content/TaskResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Result of a "classify" task: one text per answer group, made by the classify screen.
class TaskClassifyResult final : public TaskResult
{
public:
    std::vector<std::u16string> answers;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
