#pragma once

#include <cstdint>
#include <map>

union SDL_Event;

namespace engine
{

class World;

// Turns SDL's window and input events into the world's: mouse (SDL's top-left y becomes
// the engine's lower-left y, h - 1 - y, in pixels), wheel, fingers, keys and text go to
// Input; a resize writes Screen size and safe area; focus and minimise call
// SetApplicationFocus and SetApplicationPause; closing the window calls Quit. Whatever may have
// wiped the window's picture is kept for TakeExposed.
class SdlEventPump final
{
public:
    // Drains SDL's queue into `world`.
    void Poll(World& world);
    void Handle(World& world, const SDL_Event& event);
    // True once after the window was shown, exposed, resized or restored since the last call:
    // what it showed may be gone.
    bool TakeExposed();

private:
    int FingerId(std::int64_t sdlFinger, bool release);

    std::map<std::int64_t, int> fingers;
    bool exposed = false;
};

} // namespace engine
