#pragma once

#include "engine/render/RectInt.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace pelluvia
{

// The painter's undo history of one canvas (four bytes per pixel, rows bottom-up). It keeps one
// full copy of the canvas as it stood at the last step's end, and for each step only the
// rectangle that step changed, as it was before. Memory therefore stays at most
// `memoryFactor` canvas sizes whatever the number of steps: the copy plus patches, the oldest
// patches going first when they would take more than the rest.
//
// Semantics follow full snapshots: Push at each stroke end (even one that changed nothing),
// Undo steps back one stroke at a time down to `depth` strokes, and at the oldest kept state an
// Undo shows that state again. Rollback drops what changed since the last Push.
class PainterUndo final
{
public:
    static constexpr std::size_t memoryFactor = 4;

    // A new history for this canvas, with room for `depth` undo steps (at least 1).
    void Reset(std::span<const std::uint8_t> canvas, int canvasWidth, int depth);
    void Clear();
    bool Enabled() const { return enabled; }
    int Depth() const { return depth; }
    int Steps() const { return static_cast<int>(steps.size()); }
    // Bytes held: the copy and every patch.
    std::size_t MemoryBytes() const;

    // A stroke ended; `changedSinceLastPush` covers every pixel it changed.
    void Push(std::span<const std::uint8_t> canvas, const engine::RectInt& changedSinceLastPush);
    // Steps back one stroke; the canvas becomes the state before it. False when disabled.
    bool Undo(std::span<std::uint8_t> canvas);
    // The canvas becomes the state of the last Push (a stroke that never ended is undone).
    bool Rollback(std::span<std::uint8_t> canvas);
    // Gives back the oldest step's memory.
    void DropOldest();

private:
    struct Step
    {
        engine::RectInt rect;
        // The rectangle's bytes before the step, row by row.
        std::vector<std::uint8_t> before;
    };

    void CopyRect(std::span<const std::uint8_t> from, std::span<std::uint8_t> to,
                  const engine::RectInt& rect) const;

    bool enabled = false;
    int depth = 1;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> current;
    std::deque<Step> steps;
    std::size_t patchBytes = 0;
};

} // namespace pelluvia
