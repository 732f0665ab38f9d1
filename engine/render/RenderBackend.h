#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RectInt.h"

#include <string_view>

namespace engine
{

class RenderTexture;
class Texture;
class World;

// One camera's pass as a back end draws it.
struct CameraPass
{
    Mat4 viewProjection{1.0f};
    RectInt viewport;                // pixels of the target
    RenderTexture* target = nullptr; // null: the screen
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;

    friend bool operator==(const CameraPass&, const CameraPass&) = default;
};

// Where frames go: a window with a GPU context, or nowhere (headless). Driven by the
// Renderer system on the main thread, in this order each frame: PollEvents, BeginFrame,
// DrawCamera per camera, EndFrame.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view Name() const = 0;
    // False when frames are computed but no pixels are made.
    virtual bool DrawsPixels() const = 0;
    // Called once when the Renderer takes the back end: a window writes its size into the
    // world's Screen.
    virtual void Attach(World& world) {}
    // Window and input events since the last call go into the world: input injection,
    // Screen size and safe area, focus (SetApplicationFocus) and close (Quit).
    virtual void PollEvents(World& world) {}
    // The screen's size in pixels for this frame, and the part of it (pixels, rows bottom-up)
    // that the frame draws: the whole screen, or with KeepsFrame a smaller rectangle outside of
    // which the last frame's pixels stand unchanged.
    virtual void BeginFrame(int width, int height, const RectInt& redraw) = 0;
    // True when the screen's pixels outlast the frame that drew them, so that a frame may
    // redraw only the rectangle that changed.
    virtual bool KeepsFrame() const { return false; }
    // Clears the pass's viewport (depth always, colour when asked), draws the masks depth
    // only, then the commands in order, testing against the masks' depth. A screen pass
    // touches only the frame's redraw rectangle.
    virtual void DrawCamera(const CameraPass& pass, const DrawList& list) = 0;
    // Ends the frame: shows it, or hands its drawing to the device and leaves showing it to
    // ShowFrame. Its pixels stay readable until the next BeginFrame.
    virtual void EndFrame() = 0;
    // Shows the frame EndFrame ended when the back end held it back, waiting for the device to
    // finish drawing it; nothing otherwise. The renderer calls it once the next frame is built,
    // so that building and the device's drawing overlap; BeginFrame, a read of the screen,
    // Finish and WaitForEvents call it first themselves.
    virtual void ShowFrame() {}
    // Copies `block` of the last frame (source null) or of a render texture into `into` at
    // (destX, destY), rows bottom-up. False when the block does not fit either side.
    virtual bool ReadPixels(const RenderTexture* source, const RectInt& block, Texture& into, int destX,
                            int destY) = 0;
    // Waits until the device has finished the frame and shown it (benchmarks).
    virtual void Finish() {}
    // True once after the shown picture was lost or resized (the window exposed, restored or
    // resized): the next frame is drawn and shown even when nothing in it changed.
    virtual bool TakeRedrawRequest() { return false; }
    // Waits up to `seconds`, less when a window event (input, exposure) arrives first; the
    // event stays queued for the next PollEvents. Without a window it just waits.
    virtual void WaitForEvents(double seconds);

protected:
    // The ReadPixels rule: `block` lies inside the source (a render texture, or the screen of
    // the given size) and the destination rectangle inside `into`.
    static bool FitsReadPixels(const RenderTexture* source, int screenWidth, int screenHeight,
                               const RectInt& block, const Texture& into, int destX, int destY);
};

} // namespace engine
