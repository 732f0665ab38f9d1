#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One pair of a match task.
class MatchItem final : public TaskPart
{
public:
    MatchItem() = default;
    MatchItem(Task* owner, const engine::Json& node);

    int id = 0;
    std::u16string part1Text;
    std::string part1ImagePath;
    std::u16string part2Text;
    std::string part2ImagePath;
    // The place of the second part.
    int part2Position = 0;
};

} // namespace pelluvia
