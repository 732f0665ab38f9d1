#pragma once

namespace pelluvia
{

class TaskResult;

// Base of the small records inside task results. `result` is the owning task result where
// the record needs it (colouring image records); the owner outlives its records.
class TaskResultPart
{
public:
    TaskResultPart() = default;
    explicit TaskResultPart(TaskResult* owner) : result(owner) {}
    virtual ~TaskResultPart() = default;

    TaskResult* result = nullptr;
};

} // namespace pelluvia
