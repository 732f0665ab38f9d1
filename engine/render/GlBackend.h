#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScissorCull.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/WindowPixelPut.h"
#include "engine/render/WindowSubBufferCopy.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine
{

class Texture;

struct WindowOptions
{
    enum class Mode
    {
        Window,    // a visible, resizable window on the desktop
        Hidden,    // a window that is never shown (pixel tests under Xvfb)
        Offscreen, // no display at all: SDL's off-screen driver with an EGL pbuffer
    };
    int width = 1280;
    int height = 720;
    std::string title = "Pelluvia";
    Mode mode = Mode::Window;
    bool vsync = false;
};

// SDL2 window with an OpenGL 3.3 core context (Mesa's software renderer under Xvfb or
// off-screen). Frames are drawn into an off-screen framebuffer of the screen's size and
// copied to the window when shown, so the last frame stays readable. On Mesa's software
// renderer under X only the part of the frame that changed is copied (WindowSubBufferCopy). A
// window's frame is shown by ShowFrame, not EndFrame: the copy waits for the device to finish
// drawing, which the next frame's building overlaps. One GL back end at a time; its textures
// and render targets are released with their owners while it lives and left to the driver
// after it is gone.
class GlBackend final : public RenderBackend
{
public:
    // nullptr, with the reason logged, when no window or context can be made.
    static std::unique_ptr<GlBackend> Create(const WindowOptions& options);
    ~GlBackend() override;

    std::string_view Name() const override { return "gl"; }
    bool DrawsPixels() const override { return true; }
    void Attach(World& world) override;
    void PollEvents(World& world) override;
    void BeginFrame(int width, int height, const RectInt& redraw) override;
    bool KeepsFrame() const override { return true; }
    void DrawCamera(const CameraPass& pass, const DrawList& list) override;
    void EndFrame() override;
    void ShowFrame() override;
    bool ReadPixels(const RenderTexture* source, const RectInt& block, Texture& into, int destX,
                    int destY) override;
    void Finish() override;
    bool TakeRedrawRequest() override { return events.TakeExposed(); }
    void WaitForEvents(double seconds) override;

    // The GL renderer string ("llvmpipe ..." under Mesa's software path).
    const std::string& RendererName() const { return rendererName; }

private:
    GlBackend() = default;
    bool Init(const WindowOptions& options);
    bool ResizeScreenTarget(int width, int height);
    unsigned BindTexture(const Texture* texture, int unit);
    unsigned TextureId(const Texture& texture);
    // Uploads the texture if need be; true, with `color`, when all its texels have that colour
    // (null and destroyed textures draw white).
    bool OneColorOf(const Texture* texture, Vec4& color);
    // Uploads the command's texture if need be; true when every pixel it draws is opaque
    // (default shader, not additive, an opaque texture and alpha 1 at every vertex), so that
    // blending would give its own colour.
    bool DrawsOpaque(const DrawCommand& command, const DrawList& list);
    // The target's framebuffer with its depth buffer (made on first use), or of its colour alone.
    unsigned TargetFramebuffer(const RenderTexture& target, bool depth);
    // The program of `variant`, compiled on first use; the default one when that one fails
    // to compile (logged once).
    const GlProgram& Program(int variant);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoInitialised = false;
    bool visible = false;
    // Lives as long as the context; device copies check it before deleting.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // By variant (GlProgram). Only the default one is compiled at start, as compiling is slow
    // on a software renderer; the others after the first frames, one a frame (EndFrame), or
    // when drawn with before that.
    std::vector<std::unique_ptr<GlProgram>> programs;
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    // Bytes of storage the two buffers hold (see DrawCamera): they grow and never shrink.
    std::size_t vertexBufferBytes = 0;
    std::size_t indexBufferBytes = 0;
    unsigned whiteTexture = 0;
    unsigned screenFramebuffer = 0;
    unsigned screenColorFramebuffer = 0; // screenColor without the depth buffer
    unsigned screenColor = 0;
    unsigned screenDepth = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // The part of the screen this frame draws (BeginFrame).
    RectInt redrawRect;
    // A frame ended but not shown yet (EndFrame, ShowFrame), and the part of the screen it drew.
    bool framePending = false;
    RectInt pendingRedraw;
    // The triangles of a partial redraw that can touch it (DrawCamera).
    ScissorCull cull;
    // Where available, frames are shown by copying their redraw rectangle (ShowFrame); the
    // window's back buffer then holds the last frame shown, of this size, once one was shown
    // in full, but for the small parts written straight into the window since.
    WindowSubBufferCopy subBufferCopy;
    int keptWidth = 0;
    int keptHeight = 0;
    // With the sub-buffer copy, a small redraw rectangle is read from the frame and written
    // straight into the window instead (ShowFrame).
    WindowPixelPut pixelPut;
    std::vector<std::uint32_t> putPixels;
    std::string rendererName;
    SdlEventPump events;
};

} // namespace engine
