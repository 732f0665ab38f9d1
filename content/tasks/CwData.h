#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One word of a crossword.
class CwData final : public TaskPart
{
public:
    CwData() = default;
    CwData(Task* owner, const engine::Json& node);

    int id = 0;
    // 0 means not numbered; the reader gives it the smallest free number.
    int number = 0;
    std::u16string word;
    // The clue.
    std::u16string description;
    // 1-based column and row of the first letter.
    float iCol = 0.0f;
    float iRow = 0.0f;
    bool shown = false;
};

} // namespace pelluvia
