#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Instance;
}

namespace pelluvia
{

// The state of InputS, with its values before any simulation.
struct InputSState
{
    bool isSimulationMode = false;
    // Injected flags per button (0 primary, 1 secondary): went down this frame, went up this
    // frame, is held. They stay as the simulator set them; nothing clears them per frame.
    std::array<bool, 2> _mouseButtonDown{};
    std::array<bool, 2> _mouseButtonUp{};
    std::array<bool, 2> _mouseButton{};
    // Injected pointer position in screen pixels (origin lower-left, z the camera depth).
    engine::Vec3 _mousePosition{0.0f};
    // Injected characters typed this frame (UTF-8).
    std::string _inputString;
    // Double click: presses counted and the engine time (s) of the first counted one.
    int clicked = 0;
    float clicktime = 0.0f;
    // Longest gap (s) between the two presses of a double click.
    float clickdelay = 0.5f;
    // Raised once when real input ends a simulation; one subscriber at a time.
    engine::Signal<> OnInterrupt;
};

// The pointer facade that every widget and screen reads instead of the engine's input: the
// pointer position, the primary button's down, held and up states, a double click and the
// characters typed this frame, from the current world's input.
//
// Simulation: while isSimulationMode is on, the queries report injected values instead (the
// pointing hand and the automatic test driver write them through the Set... operations, which
// do nothing outside simulation). Any real input (a typed character, the real primary button
// going down, held or up, or any touch) ends the simulation at once through InterruptSim, so
// a real touch always wins over a demonstration. The collider press and release operations of
// the object under a simulated pointer are fired by the simulator itself (ComponentS).
//
// All state is static (one InputSState). The start-up adds one instance to the root object so
// that the interruption check also runs every frame while nothing queries. Main thread only;
// without a world every real query reports no input at the origin.
class InputS final : public PelluviaBehaviour
{
    static inline InputSState state;

public:
    // Written directly by the pointing hand as well as through SetSimulationMode.
    static inline bool& isSimulationMode = state.isSimulationMode;
    static inline float& clickdelay = state.clickdelay;

    // Screen pixels, origin lower-left, z 0 in real mode. Runs the interruption check first.
    // Real mode clamps x to 0..width-1 and y to 0..height-1 of the screen.
    static engine::Vec3 mousePosition();
    // Runs the interruption check. A real press keeps the screen awake; in an automatic test an
    // injected press does too.
    static bool GetMouseButtonDown(int button);
    // No interruption check. Buttons other than 0 and 1 read false in simulation.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // True in the frame of the second real press within clickdelay of the first; polled every
    // frame by its caller. Always real input.
    static bool DoubleClick(int button);
    // Characters typed this frame (UTF-8). Runs the interruption check.
    static std::string inputString();

    static bool IsSimulationMode() { return state.isSimulationMode; }
    // True starts a simulation with the injected values as they stand.
    static void SetSimulationMode(bool value) { state.isSimulationMode = value; }

    // Simulation only. SetMouseButtonDown also clears the injected string, so a simulated tap
    // never types characters too.
    static void SetMouseButtonDown(int button, bool value);
    static void SetMouseButton(int button, bool value);
    static void SetMouseButtonUp(int button, bool value);
    // position: a world point; the injected screen position is the main camera's projection
    // of (x, y, 0). Nothing without a camera.
    static void SetMousePosition(engine::Vec2 position);
    static void SetInputString(std::string_view value);

    // When simulating: simulation off, injected string cleared, then OnInterrupt.
    static void InterruptSim();
    // Replaces any previous subscriber; the subscription ends with `owner`.
    static void SubscribeOnInterruptEvent(const engine::Instance& owner, std::function<void()> callback);
    static void UnsubscribeOnInterruptEvent();

    // The real, unclamped pointer lies inside the main camera's viewport (0..1 inclusive).
    static bool IsMouseInsideOfView();

    // The interruption check: false when it just ended a simulation because of real input.
    static bool CheckOnSimulation();

    // The injected values as they stand (simulators and tests).
    static const InputSState& State() { return state; }

    void Update() override;

    // Real mode, nothing injected, no subscriber (tests).
    static void ResetForTests() { state = InputSState(); }
};

} // namespace pelluvia
