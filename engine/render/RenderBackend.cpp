/*
 * Gives back ends a default wait that sleeps the full time, since no event can cut it short, and a
 * bounds test for pixel reads.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <chrono>
#include <thread>

namespace engine
{

void RenderBackend::WaitForEvents(double seconds)
{
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool RenderBackend::FitsReadPixels(const RenderTexture* source, int screenWidth, int screenHeight,
                                   const RectInt& block, const Texture& into, int destX, int destY)
{
    const RectInt sourceBounds =
        source ? RectInt{0, 0, source->Width(), source->Height()} : RectInt{0, 0, screenWidth, screenHeight};
    const RectInt dest{destX, destY, block.width, block.height};
    // Equality means clipping cut nothing off. An all-zero block would equal the all-zero result
    // of a failed overlap, hence the separate Empty test.
    return !block.Empty() && block.Intersect(sourceBounds) == block && dest.Intersect(into.Bounds()) == dest;
}

} // namespace engine
