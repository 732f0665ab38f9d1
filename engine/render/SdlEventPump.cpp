/*
 * Drains SDL's event queue and passes each event to the world's Input, its Screen or the world
 * itself. Poll feeds Handle one event at a time, in queue order, so a resize changes the height
 * used to flip the pointer positions that follow it. Two things outlive a single event: the table
 * of fingers now touching, and the flag that TakeExposed reads and clears.
 */
#include "engine/render/SdlEventPump.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{
// The three ranges rely on SDL's codes and the Key values both running in sequence: SDLK_c is
// SDLK_a + 2, so it becomes Key::A + 2. Reordering Key would silently break this. Keys without a
// mapping give Key::None, which Handle does not inject.
Key MapKey(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym)
    {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_MINUS:
        return Key::Minus;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
        return Key::Slash;
    default:
        return Key::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle 2, so the
// value cannot be passed straight through. Other buttons give -1, and Handle drops them.
int MouseButton(std::uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void SdlEventPump::Poll(World& world)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(world, event);
}

bool SdlEventPump::TakeExposed()
{
    // Several exposures between two calls collapse into a single true.
    return std::exchange(exposed, false);
}

// Maps SDL's arbitrary 64-bit finger ids to small ones that stay fixed while the finger is down.
// With fingers 0 and 1 touching, lifting 0 frees that id for the next finger, while the other
// stays 1.
int SdlEventPump::FingerId(std::int64_t sdlFinger, bool release)
{
    int id = 0;
    if (const auto it = fingers.find(sdlFinger); it != fingers.end())
        id = it->second;
    else
    {
        // The lowest id not in use, as touch screens number fingers.
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        fingers[sdlFinger] = id;
    }
    // Erased only after id has been read, so the closing event still carries the finger's own id.
    if (release) fingers.erase(sdlFinger);
    return id;
}

void SdlEventPump::Handle(World& world, const SDL_Event& event)
{
    Input& input = world.GetInput();
    Screen& screen = world.GetScreen();
    // In a window 600 high, SDL's y = 0 becomes 599 and y = 599 becomes 0.
    auto toEngine = [&screen](float x, float y)
    { return Vec2(x, static_cast<float>(screen.height) - 1.0f - y); };
    switch (event.type)
    {
    case SDL_QUIT:
        world.Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            exposed = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            exposed = true;
            // Clamped so that neither side of the screen becomes zero here.
            screen.width = std::max(1, event.window.data1);
            screen.height = std::max(1, event.window.data2);
            screen.safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                               static_cast<float>(screen.height)};
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.SetApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            world.SetApplicationPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            exposed = true;
            world.SetApplicationPause(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            world.Quit();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id. The finger cases below already
        // handle them, so letting these through would count a touch twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input.InjectMouseMove(
                toEngine(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && MouseButton(event.button.button) >= 0)
        {
            // The position goes in before the button, so the press or release happens where the
            // click was even if no motion event came first.
            input.InjectMouseMove(
                toEngine(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            input.InjectMouseButton(MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel reports both axes negated, and multiplying by -1 restores the usual
        // sign.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.InjectScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        input.SetTouchSupported(true);
        const bool up = event.type == SDL_FINGERUP;
        const TouchPhase phase =
            event.type == SDL_FINGERDOWN ? TouchPhase::Began : (up ? TouchPhase::Ended : TouchPhase::Moved);
        const int id = FingerId(event.tfinger.fingerId, up);
        // SDL gives finger positions as fractions of the window, so they are scaled to pixels
        // before the flip: in an 800 x 600 window, (0.5, 0.25) becomes (400, 150) and then (400,
        // 449).
        input.InjectTouch(id, phase,
                          toEngine(event.tfinger.x * static_cast<float>(screen.width),
                                   event.tfinger.y * static_cast<float>(screen.height)));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const bool down = event.type == SDL_KEYDOWN;
        const Key key = MapKey(event.key.keysym.sym);
        // Auto-repeat is kept from InjectKey, but still reaches the text lines below, so holding
        // Backspace goes on deleting.
        if (key != Key::None && !event.key.repeat) input.InjectKey(key, down);
        // Editing keys reach the typed text the way text fields read it.
        if (down && key == Key::Backspace) input.InjectText("\b");
        if (down && key == Key::Return) input.InjectText("\n");
        break;
    }
    case SDL_TEXTINPUT:
        // SDL delivers UTF-8 here after applying the keyboard layout, which is why typed
        // characters are not derived from key codes.
        input.InjectText(event.text.text);
        break;
    default:
        break;
    }
}

} // namespace engine
