/*
 * Holds one word-search entry: the word, its start cell and the direction it runs in.
 */
#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One word hidden in a word-search grid.
class FwWord final : public TaskPart
{
public:
    // The values are indexes into the constructor's list of direction names, so both must change
    // together.
    enum class Direction
    {
        N = 0,
        S = 1,
        W = 2,
        E = 3,
        NW = 4,
        NE = 5,
        SW = 6,
        SE = 7,
    };

    FwWord() = default;
    FwWord(Task* owner, const engine::Json& node);

    int id = 0;
    std::u16string word;
    int posRow = 0;
    int posCol = 0;
    Direction direction = Direction::N;
};

} // namespace pelluvia
