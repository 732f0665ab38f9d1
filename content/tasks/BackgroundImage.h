#pragma once

#include "content/tasks/TaskPart.h"

#include <string>

namespace pelluvia
{

// The background picture of a task, shown by the shared background painter. The lesson's
// task list reader creates and fills it for every task that has a "data" object.
class BackgroundImage final : public TaskPart
{
public:
    using TaskPart::TaskPart;

    // Raster path (the lesson's raster folder followed by the file name); empty for none.
    std::string bgPath;
    // No reader sets it.
    bool scaleHeight = false;
    std::string anchor;
    std::string fit;
};

} // namespace pelluvia
