#pragma once

namespace pelluvia
{

class Task;

// Base of every record read from a task's JSON (answers, story pictures, words, ...). `task`
// is the model that owns the part; the model outlives its parts, so the pointer never dangles
// while the part is reachable. Parts made without a task (defaults only) hold nullptr.
class TaskPart
{
public:
    TaskPart() = default;
    explicit TaskPart(Task* owner) : task(owner) {}
    virtual ~TaskPart() = default;

    Task* task = nullptr;
};

} // namespace pelluvia
