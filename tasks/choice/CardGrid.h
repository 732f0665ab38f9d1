#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// Grids of answer cards: the grid that shows them largest, and the tidying after a grid of equal
// cells was laid out, whose cells can be much larger than the cards drawn in them (square cards
// in wide or tall cells), which left the cards far apart with a short last row at the left.
// Scene units; stateless.
class CardGrid final
{
public:
    CardGrid() = delete;

    // Moves the cards (children of one parent, in its local units; null entries are skipped)
    // so that neighbouring rows and neighbouring cards of a row stand at most maxGap apart
    // (edge to edge, measured on each card's box collider as its local scale draws it), every
    // row centred on the grid's centre line and the block of rows centred where the grid's
    // cards were. A row is the cards standing at one y (within half a unit). Cards closer than
    // maxGap keep their distance. Cards without a box collider stay where they are.
    static void Gather(const std::vector<engine::Object*>& cards, float maxGap);

    // The grid (columns, rows) of `count` cells in an area of areaSize whose cells hold an item
    // of itemSize (its proportions) at the largest scale; of grids that show it equally large,
    // the one with the fewest empty cells. (1, 1) for no items or sizes that are not positive.
    static engine::Vec2 LargestCells(engine::Vec2 areaSize, engine::Vec2 itemSize, int count);
};

} // namespace pelluvia
