#pragma once

#include "content/TaskResultPart.h"

#include <cstdint>
#include <string>

namespace pelluvia
{

// One crossword word of a crossword result: the word's id and the letters entered.
class CrosswordWordResultPart final : public TaskResultPart
{
public:
    std::int32_t id = 0;
    std::u16string word;
};

} // namespace pelluvia
