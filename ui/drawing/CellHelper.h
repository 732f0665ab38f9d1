#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// Stacks the pictures dropped into one cell of a grid from the top of the cell downward,
// centred, without gaps, at local z -1. The task that adds it to a cell sets the cell size
// (parent units). Pictures are measured by the height of their drawn bounds.
class CellHelper final : public PelluviaBehaviour
{
public:
    void SetCellSize(engine::Vec2 value) { cellSize = value; }
    engine::Vec2 CellSize() const { return cellSize; }

    // Puts the picture under the cell at scale 1, appends it and re-stacks the cell.
    void AddNewSpr(engine::Object& sprObj);

    const std::vector<engine::Handle<engine::Object>>& Pictures() const { return sprObjsList; }

private:
    void SetLocPos();

    std::vector<engine::Handle<engine::Object>> sprObjsList;
    engine::Vec2 cellSize{0.0f};
};

} // namespace pelluvia
