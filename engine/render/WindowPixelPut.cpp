/*
 * Sends a block of pixels to an X11 window through Xlib functions looked up at run time. The
 * constructor checks the window system, loads the functions and tests the visual, and sets the
 * members only once all of that has succeeded, so a non-null gc means the object can draw. Put
 * flips the rows, describes the vector as an XImage and sends it. Release frees the context while
 * the library is still loaded. Without SDL's X11 driver the same interface has empty bodies.
 */
#include "engine/render/WindowPixelPut.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <utility>

namespace engine
{

#if defined(SDL_VIDEO_DRIVER_X11)
// The X library's calls used, looked up where SDL's X11 driver loaded it.
struct WindowPixelPut::Functions
{
    void* library = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XInitImage) initImage = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XFlush) flush = nullptr;

    // Also runs when the constructor returns early, so a failed lookup still gives the library
    // handle back.
    ~Functions()
    {
        if (library) SDL_UnloadObject(library);
    }
};

WindowPixelPut::WindowPixelPut(SDL_Window* sdlWindow)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    auto functions = std::make_unique<Functions>();
    functions->library = SDL_LoadObject("libX11.so.6");
    if (!functions->library) return;
    // Casts the untyped address to the slot's own pointer type; decltype(slot) is a reference,
    // which the cast's target must not be.
    const auto load = [&functions](auto& slot, const char* name)
    {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
            SDL_LoadFunction(functions->library, name));
        return slot != nullptr;
    };
    if (!load(functions->getWindowAttributes, "XGetWindowAttributes") ||
        !load(functions->createGC, "XCreateGC") || !load(functions->freeGC, "XFreeGC") ||
        !load(functions->initImage, "XInitImage") || !load(functions->putImage, "XPutImage") ||
        !load(functions->flush, "XFlush"))
        return;
    Display* xDisplay = info.info.x11.display;
    XWindowAttributes attributes;
    if (!functions->getWindowAttributes(xDisplay, info.info.x11.window, &attributes)) return;
    const Visual* v = attributes.visual;
    // GLX windows often get a direct-colour visual: the software renderer writes its pixels into
    // them unchanged all the same.
    if (attributes.depth != 24 || !v || (v->c_class != TrueColor && v->c_class != DirectColor) ||
        v->red_mask != 0xff0000ul || v->green_mask != 0xff00ul || v->blue_mask != 0xfful)
        return;
    GC context = functions->createGC(xDisplay, info.info.x11.window, 0, nullptr);
    if (!context) return;
    // Nothing from here on can fail. Keeping the functions in x also keeps the library loaded for
    // as long as gc has to be freed.
    x = std::move(functions);
    display = xDisplay;
    window = info.info.x11.window;
    gc = context;
}

void WindowPixelPut::Release()
{
    // The free goes through x, so x may only be reset afterwards. With gc null, as after a move,
    // the call is skipped.
    if (gc) x->freeGC(static_cast<Display*>(display), static_cast<GC>(gc));
    gc = nullptr;
    x.reset();
}

void WindowPixelPut::Put(const RectInt& block, int windowHeight, std::vector<std::uint32_t>& pixels) const
{
    // A vector longer than the block is accepted: only its first width times height pixels are
    // flipped and sent.
    if (!gc || block.Empty() || pixels.size() < static_cast<std::size_t>(block.width) * block.height) return;
    // X rows run top-down.
    for (int top = 0, bottom = block.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top) * block.width,
                         pixels.begin() + static_cast<std::ptrdiff_t>(top + 1) * block.width,
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * block.width);
    // The image borrows the vector's memory and lives on the stack, so it must not go to
    // XDestroyImage, which would free both.
    XImage image{};
    image.width = block.width;
    image.height = block.height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(pixels.data());
    // Blue, green, red, alpha bytes are a little-endian 0xAARRGGBB; the library reorders them
    // for a server of the other byte order.
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 24;
    // Rows are packed: 10 pixels take 40 bytes, which already meets the 32-bit padding.
    image.bytes_per_line = block.width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000ul;
    image.green_mask = 0xff00ul;
    image.blue_mask = 0xfful;
    if (!x->initImage(&image)) return;
    auto* xDisplay = static_cast<Display*>(display);
    // Turns the lower-left origin into X's top-left one: in a window 600 high, a block with YMax
    // 150 starts 450 rows below the top.
    x->putImage(xDisplay, window, static_cast<GC>(gc), &image, 0, 0, block.x, windowHeight - block.YMax(),
                static_cast<unsigned>(block.width), static_cast<unsigned>(block.height));
    // Xlib queues requests; the flush sends them now, without waiting for the server to handle
    // them.
    x->flush(xDisplay);
}
#else
struct WindowPixelPut::Functions
{
};

WindowPixelPut::WindowPixelPut(SDL_Window*)
{
}

void WindowPixelPut::Release()
{
}

void WindowPixelPut::Put(const RectInt&, int, std::vector<std::uint32_t>&) const
{
}
#endif

WindowPixelPut::WindowPixelPut() = default;

WindowPixelPut::~WindowPixelPut()
{
    Release();
}

// The source is left with a null gc, so its destructor does not free the context a second time.
WindowPixelPut::WindowPixelPut(WindowPixelPut&& other) noexcept
    : x(std::move(other.x)), display(std::exchange(other.display, nullptr)),
      window(std::exchange(other.window, 0ul)), gc(std::exchange(other.gc, nullptr))
{
}

WindowPixelPut& WindowPixelPut::operator=(WindowPixelPut&& other) noexcept
{
    // Without this test, self-assignment would release the very context it is meant to keep.
    if (this == &other) return *this;
    Release();
    x = std::move(other.x);
    display = std::exchange(other.display, nullptr);
    window = std::exchange(other.window, 0ul);
    gc = std::exchange(other.gc, nullptr);
    return *this;
}

} // namespace engine
