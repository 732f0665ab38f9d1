#pragma once

#include "content/TaskResultPart.h"

#include <cstdint>
#include <string>

namespace pelluvia
{

// One pair the child matched: the ids and names of both parts.
class MatchResultPart final : public TaskResultPart
{
public:
    std::int32_t part1Id = 0;
    std::u16string part1Name;
    std::int32_t part2Id = 0;
    std::u16string part2Name;
};

} // namespace pelluvia
