/*
 * Turns queued input events into one consistent state per frame. The Inject calls only append to
 * the queue; BeginFrame clears the last frame's edges and deltas, replays the queue in order, then
 * builds the public touch list from the real fingers plus, when there are none, a touch emulated
 * from mouse button 0. The getters read that result and answer false for buttons or keys out of
 * range.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine
{

namespace
{
bool ValidButton(int button)
{
    return button >= 0 && button < Input::MouseButtons;
}

std::size_t KeyIndex(Key key)
{
    return static_cast<std::size_t>(key);
}

bool ValidKey(Key key)
{
    return key > Key::None && key < Key::Count;
}
} // namespace

bool Input::GetMouseButtonDown(int button) const
{
    return ValidButton(button) && buttonDown[button];
}

bool Input::GetMouseButton(int button) const
{
    return ValidButton(button) && buttonHeld[button];
}

bool Input::GetMouseButtonUp(int button) const
{
    return ValidButton(button) && buttonUp[button];
}

bool Input::GetKeyDown(Key key) const
{
    return ValidKey(key) && keyDown[KeyIndex(key)];
}

bool Input::GetKey(Key key) const
{
    return ValidKey(key) && keyHeld[KeyIndex(key)];
}

bool Input::GetKeyUp(Key key) const
{
    return ValidKey(key) && keyUp[KeyIndex(key)];
}

bool Input::AnyKeyDown() const
{
    return std::any_of(keyDown.begin(), keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(buttonDown.begin(), buttonDown.end(), [](bool b) { return b; });
}

void Input::InjectMouseMove(Vec2 pixels)
{
    queue.push_back({Event::Kind::Move, 0, false, pixels, TouchPhase::Began, {}});
}

void Input::InjectMouseButton(int button, bool down)
{
    // Bad button numbers are dropped here because BeginFrame indexes its arrays with the code
    // unchecked.
    if (ValidButton(button)) queue.push_back({Event::Kind::Button, button, down, {}, TouchPhase::Began, {}});
}

void Input::InjectScroll(Vec2 delta)
{
    queue.push_back({Event::Kind::Scroll, 0, false, delta, TouchPhase::Began, {}});
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 pixels)
{
    queue.push_back({Event::Kind::Touch, fingerId, false, pixels, phase, {}});
}

void Input::InjectKey(Key key, bool down)
{
    if (ValidKey(key))
        queue.push_back({Event::Kind::Key, static_cast<int>(key), down, {}, TouchPhase::Began, {}});
}

void Input::InjectText(const std::string& utf8)
{
    queue.push_back({Event::Kind::Text, 0, false, {}, TouchPhase::Began, utf8});
}

// Held keys and buttons go false without an Up edge, and fingers vanish without an Ended phase.
// The mouse position, the event count and the touch settings survive.
void Input::Reset()
{
    queue.clear();
    buttonHeld = {};
    buttonDown = {};
    buttonUp = {};
    keyHeld = {};
    keyDown = {};
    keyUp = {};
    scrollDelta = {};
    inputString.clear();
    touches.clear();
    realTouches.clear();
    mouseTouchActive = false;
}

void Input::BeginFrame(float deltaSeconds)
{
    buttonDown = {};
    buttonUp = {};
    keyDown = {};
    keyUp = {};
    scrollDelta = {};
    inputString.clear();

    // Fingers that ended last frame leave; the rest are stationary until they move.
    std::erase_if(realTouches, [](const Touch& t)
                  { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Must run before the queue is replayed, since touch events add to deltaPosition and overwrite
    // the phase.
    for (Touch& t : realTouches)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = deltaSeconds;
    }

    for (const Event& e : queue)
    {
        switch (e.kind)
        {
        case Event::Kind::Move:
            mousePosition = e.value;
            break;
        case Event::Kind::Button:
            // Edges come only from a change of the held state, so a repeated down event gives no
            // second Down. A press and release queued in the same frame set both edges and leave
            // the button not held.
            if (e.down && !buttonHeld[e.code]) buttonDown[e.code] = true;
            if (!e.down && buttonHeld[e.code]) buttonUp[e.code] = true;
            buttonHeld[e.code] = e.down;
            break;
        case Event::Kind::Scroll:
            scrollDelta += e.value;
            break;
        case Event::Kind::Key:
        {
            const auto k = static_cast<std::size_t>(e.code);
            if (e.down && !keyHeld[k]) keyDown[k] = true;
            if (!e.down && keyHeld[k]) keyUp[k] = true;
            keyHeld[k] = e.down;
            break;
        }
        case Event::Kind::Text:
            inputString += e.text;
            break;
        case Event::Kind::Touch:
        {
            auto it = std::find_if(realTouches.begin(), realTouches.end(),
                                   [&](const Touch& t) { return t.fingerId == e.code; });
            if (it == realTouches.end())
            {
                // An end for a finger that isn't tracked is ignored, so it can't create a touch.
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) break;
                realTouches.push_back({e.code, e.value, {}, deltaSeconds, TouchPhase::Began});
                break;
            }
            // Moves within a frame add up: from x = 10 to 14 and then 20, the delta is 4 + 6 = 10.
            it->deltaPosition += e.value - it->position;
            it->position = e.value;
            // A finger that lands and moves in one frame stays Began; only an end or a cancel
            // replaces that phase. An explicit Stationary event for a known finger counts as
            // Moved.
            if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
                e.phase == TouchPhase::Canceled)
                it->phase = e.phase == TouchPhase::Stationary ? TouchPhase::Moved : e.phase;
            break;
        }
        }
    }
    // Counts each event replayed, even one that changed nothing, but none that Reset discarded.
    eventCount += queue.size();
    queue.clear();

    // The emulated touch is added to this copy only, so realTouches never holds the mouse.
    touches = realTouches;
    if (mouseAsTouch && realTouches.empty())
    {
        // The second condition starts a touch for a button already held, such as when the last
        // real finger has gone and emulation resumes.
        if (buttonDown[0] || (buttonHeld[0] && !mouseTouchActive))
        {
            mouseTouchActive = true;
            touches.push_back({0, mousePosition, {}, deltaSeconds, TouchPhase::Began});
        }
        else if (mouseTouchActive)
        {
            Touch t{0, mousePosition, mousePosition - mouseTouchLast, deltaSeconds, TouchPhase::Stationary};
            // A click pressed and released within one frame gives Began in that frame. In the next
            // one buttonUp is already cleared, so the test of buttonHeld is what ends the touch.
            if (buttonUp[0] || !buttonHeld[0])
            {
                t.phase = TouchPhase::Ended;
                mouseTouchActive = false;
            }
            else if (t.deltaPosition != Vec2(0.0f))
            {
                t.phase = TouchPhase::Moved;
            }
            touches.push_back(t);
        }
        // Updated even with no button down, so a delta spans just the move since the last frame
        // that came through here.
        mouseTouchLast = mousePosition;
    }
    else
    {
        // A real finger, or switching emulation off, drops the mouse touch without an Ended phase.
        mouseTouchActive = false;
    }
}

} // namespace engine
