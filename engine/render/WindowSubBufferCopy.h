#pragma once

#include "engine/render/RectInt.h"

struct SDL_Window;

namespace engine
{

// Shows part of a window's back buffer without swapping buffers, through the X server's GL
// extension for it, where drawing is done by Mesa's software renderer. There a swap copies
// the whole window to the X server every frame, and the whole frame must first be copied into
// the back buffer, which is what costs while a screen only animates a small decoration; a
// copied rectangle costs its own pixels. Not used on a hardware renderer, whose copies are
// cheap and whose back buffers may be exchanged on a swap. Holds no resources of its own: the
// window and its GL context belong to the caller and must outlive it.
class WindowSubBufferCopy
{
public:
    WindowSubBufferCopy() = default;
    // Looks the extension up for `window`, whose GL context is current; `rendererName` is the
    // GL renderer string. Unavailable (Available() false) elsewhere: other video drivers, other
    // renderers, or a server without the extension.
    WindowSubBufferCopy(SDL_Window* window, const char* rendererName);

    bool Available() const { return copy != nullptr; }
    // Shows `block` (pixels, lower-left origin) of the back buffer in the window.
    void Copy(const RectInt& block) const;

private:
    using CopyFunction = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    CopyFunction copy = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
};

} // namespace engine
