#pragma once

#include "engine/render/RectInt.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace engine
{

// Writes pixels straight into a window on the X server, as Mesa's software renderer itself
// shows a frame once it is in the window's back buffer. For a small part of a frame drawn off
// screen, this spares the copy into the back buffer, which is a second drawing pass that wakes
// every one of the software renderer's threads; the back buffer then lacks that part, which
// only matters to a later copy of the same pixels, made after copying them in again. Available
// for an X11 window of a 24-bit true- or direct-colour visual (red, green, blue in the usual
// bytes) where the X library loads. Holds a graphics context of the window's display: destroy
// it before the window and the display (the window belongs to the caller). Main thread only.
class WindowPixelPut
{
public:
    WindowPixelPut();
    explicit WindowPixelPut(SDL_Window* window);
    ~WindowPixelPut();
    WindowPixelPut(WindowPixelPut&& other) noexcept;
    WindowPixelPut& operator=(WindowPixelPut&& other) noexcept;
    WindowPixelPut(const WindowPixelPut&) = delete;
    WindowPixelPut& operator=(const WindowPixelPut&) = delete;

    bool Available() const { return gc != nullptr; }
    // Shows `pixels` at `block` (pixels, lower-left origin) of the window, whose height is
    // `windowHeight`: `block.width` a row, rows bottom-up, each pixel the bytes blue, green,
    // red, alpha (OpenGL's GL_BGRA); the rows are turned top-down in place.
    void Put(const RectInt& block, int windowHeight, std::vector<std::uint32_t>& pixels) const;

private:
    void Release();

    struct Functions;
    std::unique_ptr<Functions> x;
    void* display = nullptr;
    unsigned long window = 0;
    void* gc = nullptr;
};

} // namespace engine
