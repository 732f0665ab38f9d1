#pragma once

#include "engine/render/RenderBackend.h"

#include <map>

namespace engine
{

// Computes frames but makes no pixels: the default for tests and CI. Reading pixels gives
// the background colour that last cleared the screen (or render texture) there, so code
// that captures the screen still gets a picture of the right size.
class HeadlessBackend final : public RenderBackend
{
public:
    std::string_view Name() const override { return "headless"; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(int width, int height, const RectInt& redraw) override;
    void DrawCamera(const CameraPass& pass, const DrawList& list) override;
    void EndFrame() override {}
    bool ReadPixels(const RenderTexture* source, const RectInt& block, Texture& into, int destX,
                    int destY) override;

private:
    int screenWidth = 0;
    int screenHeight = 0;
    std::map<const RenderTexture*, Color> cleared; // null key: the screen
};

} // namespace engine
