#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

#include <utility>

namespace test
{

// Counts what reaches the back end and takes the pixels of the textures it draws, as a device
// would; a redraw request can be raised by hand, and it can keep its frame as a window's back
// end does, drawing only the redraw rectangle over it.
class CountingBackend final : public engine::RenderBackend
{
public:
    std::string_view Name() const override { return "counting"; }
    bool DrawsPixels() const override { return true; }
    bool KeepsFrame() const override { return keepsFrame; }
    void BeginFrame(int, int, const engine::RectInt& rect) override { redraw = rect; }
    void DrawCamera(const engine::CameraPass& pass, const engine::DrawList& list) override
    {
        ++passes;
        if (pass.target) ++targetPasses;
        for (const engine::DrawCommand& c : list.commands)
            if (c.state.texture) c.state.texture->TakePendingUpload();
    }
    void EndFrame() override { ++shown; }
    bool ReadPixels(const engine::RenderTexture*, const engine::RectInt&, engine::Texture&, int, int) override
    {
        return true;
    }
    bool TakeRedrawRequest() override { return std::exchange(redrawRequested, false); }

    int passes = 0;
    int targetPasses = 0; // passes into render textures
    int shown = 0;
    bool redrawRequested = false;
    bool keepsFrame = false;
    engine::RectInt redraw; // of the last frame drawn
};

} // namespace test
