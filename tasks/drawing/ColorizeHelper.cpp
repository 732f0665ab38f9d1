/*
 * Scans a canvas for its first painted pixel, either directly or on a detached thread. The
 * asynchronous form gives the same scan its own hold on the inputs, then yields a frame at a time
 * until the worker reports, and copies the answer into result on the routine's side.
 */
#include "tasks/drawing/ColorizeHelper.h"

#include <thread>

namespace pelluvia
{

bool ColorizeHelper::CheckPainted(std::span<const std::uint8_t> canvas,
                                  std::span<const engine::Color32> nonColorableColors, bool newMaskMode)
{
    const std::size_t n = canvas.size() / 4;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::uint8_t* p = canvas.data() + 4 * i;
        if (newMaskMode)
        {
            bool lineArt = false;
            for (const engine::Color32& c : nonColorableColors)
                if (p[1] == c.r && p[2] == c.g && p[3] == c.b && p[0] == c.a)
                {
                    lineArt = true;
                    break;
                }
            if (lineArt) continue;
        }
        else if (p[0] > 253)
        {
            continue;
        }
        // White has a tolerance of one step per channel: 254, 255, 254 still counts as unpainted,
        // while 253, 255, 255 ends the scan with true.
        if (p[1] < 254 || p[2] < 254 || p[3] < 254) return true;
    }
    return false;
}

engine::Routine ColorizeHelper::CheckPaintedAsync(std::shared_ptr<const std::vector<std::uint8_t>> snapshot,
                                                  std::vector<engine::Color32> nonColorableColors,
                                                  bool newMaskMode)
{
    result = false;
    auto shared = std::make_shared<Shared>();
    std::thread(
        [shared, snapshot = std::move(snapshot), colors = std::move(nonColorableColors), newMaskMode]
        {
            shared->answer.store(snapshot && CheckPainted(*snapshot, colors, newMaskMode));
            // Must follow the store of the answer: this release pairs with the acquire load in the
            // polling loop, so a routine that sees done also sees the answer.
            shared->done.store(true, std::memory_order_release);
        })
        .detach();
    while (!shared->done.load(std::memory_order_acquire))
        co_await engine::NextFrame();
    result = shared->answer.load();
}

} // namespace pelluvia
