/*
 * Shows a rectangle of a window's back buffer through a GLX extension function. The constructor
 * tests the renderer name, the window system and the server's extension list in turn and leaves
 * copy null when one of them rules it out; Copy then does nothing.
 */
#include "engine/render/WindowSubBufferCopy.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string_view>

namespace engine
{

WindowSubBufferCopy::WindowSubBufferCopy(SDL_Window* window, const char* rendererName)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::string_view renderer = rendererName ? rendererName : "";
    if (!window || (renderer.find("llvmpipe") == std::string_view::npos &&
                    renderer.find("softpipe") == std::string_view::npos))
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // A GLX function's address is known whether or not the server has it: the server's
    // extension list tells.
    using QueryFunction = const char* (*)(Display*, int);
    auto query = reinterpret_cast<QueryFunction>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!query) return;
    const char* extensions = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
    const std::string_view wanted = "GLX_MESA_copy_sub_buffer";
    bool listed = false;
    for (std::string_view rest = extensions ? extensions : ""; !rest.empty() && !listed;)
    {
        // Compares whole names between spaces, as a substring search would also accept a longer
        // name containing the wanted one. At the last name end is npos: substr takes all that
        // remains, and the emptied rest ends the loop.
        const std::size_t end = rest.find(' ');
        listed = rest.substr(0, end) == wanted;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    if (!listed) return;
    copy = reinterpret_cast<CopyFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    display = info.info.x11.display;
    drawable = info.info.x11.window;
#else
    (void)window;
    (void)rendererName;
#endif
}

void WindowSubBufferCopy::Copy(const RectInt& block) const
{
    // The y needs no flip, as the extension also counts from the window's lower-left corner.
    if (copy && !block.Empty()) copy(display, drawable, block.x, block.y, block.width, block.height);
}

} // namespace engine
