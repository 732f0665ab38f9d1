#pragma once

#include "content/TaskResult.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The task result class of each task type string that keeps answers ("choose_answers" is
// TaskChooseAnswersResult). A type without a class has no stored result: the lesson result
// reader drops such objects with a warning.
class TaskResultFactory final
{
public:
    TaskResultFactory() = delete;

    // A fresh result of the type's class; null for a type without one.
    static std::unique_ptr<TaskResult> Create(std::string_view type);
    // The type strings that have a class, sorted.
    static std::vector<std::string> Types();
};

} // namespace pelluvia
