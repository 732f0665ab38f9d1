#pragma once

#include "engine/core/Routine.h"
#include "engine/render/Color32.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pelluvia
{

// The painted check of a colouring canvas (bytes alpha, red, green, blue per pixel): true when
// at least one colourable pixel is not white (its red, green or blue below 254). In new mask
// mode line art is a pixel equal to a non-colourable colour in all four channels; in alpha-key
// mode it is a pixel of alpha 254 or 255.
//
// The asynchronous check scans a snapshot of the canvas on a worker thread of its own, so the
// main thread may go on painting; the routine polls the worker's done flag once per frame and
// the answer is in `result` when it ends. Each check uses a new object. The worker owns what it
// reads and writes (the snapshot and a shared answer), so a check whose routine is stopped or
// whose object is gone runs to its end harmlessly and is never read.
class ColorizeHelper final
{
public:
    ColorizeHelper() = default;
    ColorizeHelper(const ColorizeHelper&) = delete;
    ColorizeHelper& operator=(const ColorizeHelper&) = delete;

    static bool CheckPainted(std::span<const std::uint8_t> canvas,
                             std::span<const engine::Color32> nonColorableColors, bool newMaskMode);

    // Runs the check of `snapshot` on a new thread; the routine ends once it has finished.
    engine::Routine CheckPaintedAsync(std::shared_ptr<const std::vector<std::uint8_t>> snapshot,
                                      std::vector<engine::Color32> nonColorableColors, bool newMaskMode);

    // The answer of the last asynchronous check, read only after its routine has ended.
    bool result = false;

private:
    struct Shared
    {
        std::atomic<bool> done{false};
        std::atomic<bool> answer{false};
    };
};

} // namespace pelluvia
