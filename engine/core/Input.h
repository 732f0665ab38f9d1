#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

enum class Key : int
{
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Count
};

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

// One finger on the screen. Positions in pixels, origin at the lower-left corner.
struct Touch
{
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;

    friend bool operator==(const Touch&, const Touch&) = default;
};

// The raw input state of the current frame. Back ends (and tests) queue events at any time
// through the Inject… calls; BeginFrame, run by the world first thing in a frame, turns the
// queue into this frame's state, so every read within one frame sees the same values.
// Mouse button 0 also acts as the first touch while no real touch is down.
class Input final
{
public:
    static constexpr int MouseButtons = 3;

    // ---- reads (this frame) ----
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mousePosition; }
    // Wheel movement of this frame; y > 0 is away from the user.
    Vec2 MouseScrollDelta() const { return scrollDelta; }

    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches; }
    bool TouchSupported() const { return touchSupported; }

    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const;
    // How many input events (moves, buttons, wheel, touches, keys, text) frames have taken in so
    // far: a change tells that the user did something.
    std::uint64_t EventCount() const { return eventCount; }
    // Text typed this frame (UTF-8); "\b" for backspace and "\n" for return, as typed.
    const std::string& InputString() const { return inputString; }

    // ---- injection (queued, applied at the next BeginFrame) ----
    void InjectMouseMove(Vec2 pixels);
    void InjectMouseButton(int button, bool down);
    void InjectScroll(Vec2 delta);
    void InjectTouch(int fingerId, TouchPhase phase, Vec2 pixels);
    void InjectKey(Key key, bool down);
    void InjectText(const std::string& utf8);
    void SetTouchSupported(bool supported) { touchSupported = supported; }
    void SetMouseActsAsTouch(bool acts) { mouseAsTouch = acts; }

    // Drops all queued and held state (e.g. on focus loss).
    void Reset();

    void BeginFrame(float deltaSeconds);

private:
    struct Event
    {
        enum class Kind
        {
            Move,
            Button,
            Scroll,
            Touch,
            Key,
            Text
        } kind;
        int code = 0;
        bool down = false;
        Vec2 value{0.0f};
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };

    std::vector<Event> queue;
    std::uint64_t eventCount = 0;

    std::array<bool, MouseButtons> buttonHeld{};
    std::array<bool, MouseButtons> buttonDown{};
    std::array<bool, MouseButtons> buttonUp{};
    Vec2 mousePosition{0.0f};
    Vec2 scrollDelta{0.0f};

    std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyDown{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyUp{};
    std::string inputString;

    std::vector<Touch> touches;
    std::vector<Touch> realTouches; // injected fingers still down, without the mouse
    bool touchSupported = false;
    bool mouseAsTouch = true;
    Vec2 mouseTouchLast{0.0f};
    bool mouseTouchActive = false;
};

} // namespace engine
