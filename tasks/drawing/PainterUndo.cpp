/*
 * Stores history as backward patches against one live copy, `current`. Push saves the old bytes of
 * the changed rectangle out of `current` and then brings `current` up to date; Undo writes the
 * newest patch back into `current` and copies the whole of it to the canvas. Patches therefore
 * have to be applied newest first, while old ones can be dropped from the far end without harm.
 * Reset must run first, because the other calls do nothing useful while `enabled` is false.
 */
#include "tasks/drawing/PainterUndo.h"

#include <algorithm>
#include <cstring>

namespace pelluvia
{

void PainterUndo::Reset(std::span<const std::uint8_t> canvas, int canvasWidth, int undoDepth)
{
    Clear();
    enabled = true;
    depth = std::max(1, undoDepth);
    width = std::max(1, canvasWidth);
    // Four bytes make a pixel, so 4800 bytes at width 40 give a height of 30.
    height = static_cast<int>(canvas.size() / 4 / static_cast<std::size_t>(width));
    current.assign(canvas.begin(), canvas.end());
}

void PainterUndo::Clear()
{
    enabled = false;
    current.clear();
    current.shrink_to_fit();
    steps.clear();
    patchBytes = 0;
}

std::size_t PainterUndo::MemoryBytes() const
{
    // Counts bytes in use, not the spare capacity of the vectors.
    return current.size() + patchBytes;
}

void PainterUndo::CopyRect(std::span<const std::uint8_t> from, std::span<std::uint8_t> to,
                           const engine::RectInt& rect) const
{
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
    for (int row = 0; row < rect.height; ++row)
    {
        const std::size_t at = (static_cast<std::size_t>(rect.y + row) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(rect.x)) *
                               4;
        std::memcpy(to.data() + at, from.data() + at, rowBytes);
    }
}

void PainterUndo::Push(std::span<const std::uint8_t> canvas, const engine::RectInt& changedSinceLastPush)
{
    if (!enabled || canvas.size() != current.size()) return;
    const engine::RectInt rect = changedSinceLastPush.Intersect({0, 0, width, height});
    // An empty rectangle still becomes a step with no bytes, so a stroke that changed nothing uses
    // up one Undo.
    Step step{rect, {}};
    step.before.resize(static_cast<std::size_t>(std::max(0, rect.width)) * std::max(0, rect.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
    for (int row = 0; row < rect.height; ++row)
    {
        const std::size_t at = (static_cast<std::size_t>(rect.y + row) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(rect.x)) *
                               4;
        std::memcpy(step.before.data() + row * rowBytes, current.data() + at, rowBytes);
    }
    // Must follow the loop above: once `current` holds the new pixels, the old ones are gone.
    if (!rect.Empty()) CopyRect(canvas, current, rect);
    patchBytes += step.before.size();
    steps.push_back(std::move(step));
    // Three canvas sizes are left for patches. With a 40000-byte canvas the budget is 120000, so a
    // fourth full-canvas patch pushes out the first.
    const std::size_t budget = (memoryFactor - 1) * current.size();
    while (!steps.empty() && (static_cast<int>(steps.size()) > depth || patchBytes > budget))
        DropOldest();
}

bool PainterUndo::Undo(std::span<std::uint8_t> canvas)
{
    if (!enabled || canvas.size() != current.size()) return false;
    if (!steps.empty())
    {
        const Step& step = steps.back();
        const std::size_t rowBytes = static_cast<std::size_t>(step.rect.width) * 4;
        for (int row = 0; row < step.rect.height; ++row)
        {
            const std::size_t at =
                (static_cast<std::size_t>(step.rect.y + row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(step.rect.x)) *
                4;
            std::memcpy(current.data() + at, step.before.data() + row * rowBytes, rowBytes);
        }
        patchBytes -= step.before.size();
        steps.pop_back();
    }
    // The full copy also wipes pixels painted since the last Push, even when no step was left to
    // take back.
    std::copy(current.begin(), current.end(), canvas.begin());
    return true;
}

bool PainterUndo::Rollback(std::span<std::uint8_t> canvas)
{
    if (!enabled || canvas.size() != current.size()) return false;
    std::copy(current.begin(), current.end(), canvas.begin());
    return true;
}

void PainterUndo::DropOldest()
{
    // Dropping a step leaves `current` alone; it just shortens how far back Undo can go.
    if (steps.empty()) return;
    patchBytes -= steps.front().before.size();
    steps.pop_front();
}

} // namespace pelluvia
