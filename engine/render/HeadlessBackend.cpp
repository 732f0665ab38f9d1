/*
 * Remembers just the frame size and each target's last clear colour, from which ReadPixels fills
 * the requested block evenly; draw lists leave no trace.
 */
#include "engine/render/HeadlessBackend.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine
{

void HeadlessBackend::BeginFrame(int width, int height, const RectInt&)
{
    screenWidth = width;
    screenHeight = height;
}

void HeadlessBackend::DrawCamera(const CameraPass& pass, const DrawList&)
{
    // A camera that does not clear leaves the colour of an earlier one standing, also across
    // frames.
    if (pass.clearColor) cleared[pass.target] = pass.background;
}

bool HeadlessBackend::ReadPixels(const RenderTexture* source, const RectInt& block, Texture& into, int destX,
                                 int destY)
{
    if (!FitsReadPixels(source, screenWidth, screenHeight, block, into, destX, destY)) return false;
    const RectInt dest{destX, destY, block.width, block.height};
    const auto it = cleared.find(source);
    // A target not cleared yet reads as transparent black.
    const Color color = it == cleared.end() ? Color{0, 0, 0, 0} : it->second;
    // The cast widens the product before it is computed.
    const std::vector<Color32> fill(static_cast<std::size_t>(block.width) * block.height,
                                    Color32::From(color));
    return into.SetPixels32(dest, fill);
}

} // namespace engine
