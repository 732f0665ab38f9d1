/*
 * Turns a media name into a path by handing it to the owning task; the three public methods differ
 * only in the Task member function they pass to Resolved.
 */
#include "content/tasks/TaskPart.h"

#include "content/tasks/Task.h"

namespace pelluvia
{

std::string TaskPart::RasterPath(std::string_view name) const
{
    return Resolved(&Task::RasterPath, name);
}

std::string TaskPart::VectorPath(std::string_view name) const
{
    return Resolved(&Task::VectorPath, name);
}

std::string TaskPart::AudioPath(std::string_view name) const
{
    return Resolved(&Task::AudioPath, name);
}

std::string TaskPart::Resolved(std::string (Task::*path)(std::string_view) const, std::string_view name) const
{
    return task ? (task->*path)(name) : std::string(name);
}

} // namespace pelluvia
