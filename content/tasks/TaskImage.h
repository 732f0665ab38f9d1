#pragma once

#include "content/tasks/SpineM.h"
#include "content/tasks/TaskWithResult.h"

#include <vector>

namespace pelluvia
{

// The model of "image" tasks: a picture and its skeletal scenes.
class TaskImage final : public TaskWithResult
{
public:
    bool UpdateFromJson(const engine::Json& node) override;

    std::vector<SpineM> Spines;
};

} // namespace pelluvia
