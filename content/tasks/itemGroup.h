#pragma once

#include "content/tasks/TaskPart.h"
#include "content/tasks/prSpine.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// One group of a classify task.
class itemGroup final : public TaskPart
{
public:
    struct Items
    {
        std::u16string text;
        // A colour text, as written.
        std::string colorBg;
        // As written; the screen adds the lesson's raster folder.
        std::string imagePath;
        // Not read from JSON.
        std::string audioPath;
    };

    itemGroup() = default;
    itemGroup(Task* owner, const engine::Json& node);

    // Place of the group in the grid.
    int position = 0;
    std::vector<Items> items;
    std::string imagePath;
    std::optional<prSpine> storySpine;
    // As written; a non-empty one becomes the group's background.
    std::string imageBgPath;
    std::u16string title;
};

} // namespace pelluvia
