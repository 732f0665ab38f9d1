/*
 * Reorders the colour pass in three steps: it cuts the items' indices into pieces of one command
 * each, gathers the pieces into runs of equal state, then writes indices and commands out run by
 * run. The list is not touched before the last step, so an early return leaves it as it was built.
 * The scratch vectors are members, so their memory is reused from call to call.
 */
#include "engine/render/DrawBatcher.h"

#include <algorithm>

namespace engine
{

namespace
{
// Touching boxes count as overlapping: a pixel on the shared edge may belong to both.
bool Overlap(Vec2 aLo, Vec2 aHi, Vec2 bLo, Vec2 bHi)
{
    return aLo.x <= bHi.x && bLo.x <= aHi.x && aLo.y <= bHi.y && bLo.y <= aHi.y;
}
} // namespace

void DrawBatcher::Regroup(DrawList& list, std::span<const Item> items)
{
    if (list.commands.size() < 2) return;
    // If the first colour command starts at index 6, the six indices before it are neither counted
    // nor moved.
    const std::uint32_t base = list.commands.front().firstIndex;
    const auto total = static_cast<std::uint32_t>(list.indices.size()) - base;

    // Each renderer's indices, cut where its commands change state.
    pieces.clear();
    std::size_t c = 0;
    std::uint32_t covered = 0;
    for (const Item& item : items)
    {
        std::uint32_t at = item.firstIndex;
        const std::uint32_t end = item.firstIndex + item.indexCount;
        while (at < end)
        {
            // c never steps back, so items and commands are walked together once. An item over
            // indices 0..11 with commands over 0..5 and 6..17 gives the pieces 0..5 and 6..11.
            while (c < list.commands.size() &&
                   list.commands[c].firstIndex + list.commands[c].indexCount <= at)
                ++c;
            // Items that do not match the commands leave the list as it was built.
            if (c == list.commands.size() || list.commands[c].firstIndex > at) return;
            const DrawCommand& command = list.commands[c];
            const std::uint32_t stop = std::min(end, command.firstIndex + command.indexCount);
            pieces.push_back({static_cast<std::uint32_t>(c), at, stop - at, item.lo, item.hi});
            covered += stop - at;
            at = stop;
        }
    }
    // A shortfall means that some indices belong to no item, and the rewrite would lose them.
    if (covered != total) return;

    runCount = 0;
    for (std::uint32_t p = 0; p < pieces.size(); ++p)
    {
        const Piece& piece = pieces[p];
        const DrawState& state = list.commands[piece.command].state;
        Run* target = nullptr;
        std::size_t tested = 0;
        const std::size_t back = std::min(runCount, maxRunsBack);
        for (std::size_t r = runCount; r > runCount - back; --r)
        {
            Run& run = runs[r - 1];
            // Tested before the overlap: a piece joins a run at its end and so still draws after
            // what it overlaps there. Only the runs it moves past must be clear of it.
            if (list.commands[run.command].state == state)
            {
                target = &run;
                break;
            }
            if (!Overlap(piece.lo, piece.hi, run.lo, run.hi)) continue;
            // The run's box is the union of its pieces and can overlap where no piece does, so the
            // pieces are tested too. The count goes on across runs, and the 65th test for one
            // piece counts as blocked.
            const bool blocked =
                std::any_of(run.pieces.begin(), run.pieces.end(),
                            [&](std::uint32_t other)
                            {
                                const Piece& o = pieces[other];
                                return ++tested > maxPiecesTested || Overlap(piece.lo, piece.hi, o.lo, o.hi);
                            });
            if (blocked) break;
        }
        if (!target)
        {
            // Runs beyond runCount are left from earlier calls and are reused, which is why their
            // piece lists are cleared here.
            if (runs.size() == runCount) runs.emplace_back();
            target = &runs[runCount++];
            target->command = piece.command;
            target->lo = piece.lo;
            target->hi = piece.hi;
            target->pieces.clear();
        }
        target->lo = glm::min(target->lo, piece.lo);
        target->hi = glm::max(target->hi, piece.hi);
        target->pieces.push_back(p);
    }
    if (runCount == list.commands.size()) return;

    indices.clear();
    commands.clear();
    for (std::size_t r = 0; r < runCount; ++r)
    {
        const Run& run = runs[r];
        const auto first = static_cast<std::uint32_t>(indices.size());
        for (const std::uint32_t p : run.pieces)
        {
            const auto from = list.indices.begin() + pieces[p].firstIndex;
            indices.insert(indices.end(), from, from + pieces[p].indexCount);
        }
        commands.push_back({list.commands[run.command].state, base + first,
                            static_cast<std::uint32_t>(indices.size()) - first});
    }
    // The pieces add up to total, so this fills the list exactly from base to its end.
    std::copy(indices.begin(), indices.end(), list.indices.begin() + base);
    list.commands.swap(commands);
}

} // namespace engine
