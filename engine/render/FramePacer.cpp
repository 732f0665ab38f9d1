#include "engine/render/FramePacer.h"

namespace engine
{

double FramePacer::FrameSeconds(const Renderer::FrameStats& stats, long long screenPixels,
                                std::uint64_t inputEvents, double now, double stepSeconds)
{
    const bool drawn = !stats.skipped && !stats.thinned;
    const bool small =
        static_cast<double>(stats.changedPixels) <= rates.smallShare * static_cast<double>(screenPixels);
    // A frame that drew only small parts was a decoration's step, however long the drawing of
    // a large screen took (a lesson of hundreds of tasks).
    const bool worked = stepSeconds > rates.workShare / rates.full && !(drawn && small);
    if (!started || inputEvents != lastInputEvents || (drawn && !small) || worked)
    {
        started = true;
        lastBusy = now;
    }
    if (drawn) lastRedrawn = now;
    lastInputEvents = inputEvents;
    slowed = now - lastBusy >= rates.quietSeconds;
    if (!slowed) return 1.0 / rates.full;
    // A decoration keeps its rate on the frames between its steps that change nothing.
    return 1.0 / (now - lastRedrawn < rates.quietSeconds ? rates.decoration : rates.still);
}

} // namespace engine
