#pragma once

#include <string>
#include <string_view>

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

    // The task's media path of name (see Task::RasterPath); name unchanged without a task.
    std::string RasterPath(std::string_view name) const;
    std::string VectorPath(std::string_view name) const;
    std::string AudioPath(std::string_view name) const;

    Task* task = nullptr;

private:
    std::string Resolved(std::string (Task::*path)(std::string_view) const, std::string_view name) const;
};

} // namespace pelluvia
