#pragma once

#include "content/tasks/TaskWithResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "sort" tasks. The items are kept as plain data; the sort screen builds its
// items from the task's answers.
class TaskSort final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_sort"; }
    bool UpdateFromJson(const engine::Json& node) override;

    std::vector<std::u16string> answers;
    // An entry without a picture is the bare raster folder.
    std::vector<std::string> imagesPath;
};

} // namespace pelluvia
