#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "texts_map" task: the common keys only, with an empty "result" object. Built by
// no screen (read only).
class TaskTextsMapResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
