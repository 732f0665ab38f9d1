/*
 * Answers pointer and typing queries from one static state: the current world's input in real
 * mode, the injected values while a simulation runs. Queries that call CheckOnSimulation do so
 * before they look at the mode, so real input ends the simulation and is reported by the same
 * call. The setters ignore calls outside simulation, so a simulator has to switch the mode on
 * before it injects anything. In real mode a missing world reads as no input.
 */
#include "ui/widgets/InputS.h"

#include "app/CoreSettings.h"
#include "app/NeverSleep.h"
#include "app/PelluviaController.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

const engine::Input* RealInput()
{
    engine::World* world = engine::World::Current();
    return world ? &world->GetInput() : nullptr;
}

bool IsSimulatedButton(int button)
{
    return button == 0 || button == 1;
}

engine::Camera* MainCamera()
{
    if (engine::Camera* camera = PelluviaController::mainCamera.Get()) return camera;
    engine::World* world = engine::World::Current();
    return world ? world->MainCamera() : nullptr;
}

// Pointer movement and the secondary button do not count, so neither ends a simulation.
bool AnyRealInput(const engine::Input& input)
{
    return !input.InputString().empty() || input.GetMouseButtonDown(0) || input.GetMouseButton(0) ||
           input.GetMouseButtonUp(0) || input.TouchCount() > 0;
}

} // namespace

// True does not mean that a simulation is running: real mode returns it too. False comes just once
// per simulation, from the call that ended it.
bool InputS::CheckOnSimulation()
{
    if (!state.isSimulationMode) return true;
    const engine::Input* input = RealInput();
    if (!input || !AnyRealInput(*input)) return true;
    InterruptSim();
    return false;
}

void InputS::Update()
{
    CheckOnSimulation();
}

engine::Vec3 InputS::mousePosition()
{
    CheckOnSimulation();
    if (state.isSimulationMode) return state._mousePosition;
    engine::World* world = engine::World::Current();
    if (!world) return engine::Vec3(0.0f);
    const engine::Vec2 real = world->GetInput().MousePosition();
    const engine::Screen& screen = world->GetScreen();
    // The inner max keeps the upper bound at 0 for a screen of no size, because std::clamp needs a
    // lower bound that is not above the upper one.
    const float maxX = static_cast<float>(std::max(screen.width - 1, 0));
    const float maxY = static_cast<float>(std::max(screen.height - 1, 0));
    return {std::clamp(real.x, 0.0f, maxX), std::clamp(real.y, 0.0f, maxY), 0.0f};
}

bool InputS::GetMouseButtonDown(int button)
{
    CheckOnSimulation();
    if (state.isSimulationMode)
    {
        const bool down =
            IsSimulatedButton(button) && state._mouseButtonDown[static_cast<std::size_t>(button)];
        if (down && CoreSettings::autoTest) NeverSleep::SetNeverSleep();
        return down;
    }
    const engine::Input* input = RealInput();
    const bool down = input && input->GetMouseButtonDown(button);
    if (down) NeverSleep::SetNeverSleep();
    return down;
}

bool InputS::GetMouseButton(int button)
{
    if (state.isSimulationMode)
        return IsSimulatedButton(button) && state._mouseButton[static_cast<std::size_t>(button)];
    const engine::Input* input = RealInput();
    return input && input->GetMouseButton(button);
}

bool InputS::GetMouseButtonUp(int button)
{
    if (state.isSimulationMode)
        return IsSimulatedButton(button) && state._mouseButtonUp[static_cast<std::size_t>(button)];
    const engine::Input* input = RealInput();
    return input && input->GetMouseButtonUp(button);
}

// With clickdelay 0.5, presses at 10.0 and 10.3 give true and reset the count. Presses at 10.0 and
// 10.7 give false, and the count is dropped by a third press or once more than 1 s has passed
// since the first.
bool InputS::DoubleClick(int button)
{
    engine::World* world = engine::World::Current();
    if (!world) return false;
    const float now = static_cast<float>(world->GetTime().time);
    if (world->GetInput().GetMouseButtonDown(button))
    {
        ++state.clicked;
        if (state.clicked == 1) state.clicktime = now;
    }
    if (state.clicked > 1 && now - state.clicktime < state.clickdelay)
    {
        state.clicked = 0;
        state.clicktime = 0.0f;
        return true;
    }
    if (state.clicked <= 2 && now - state.clicktime <= 1.0f) return false;
    state.clicked = 0;
    return false;
}

std::string InputS::inputString()
{
    CheckOnSimulation();
    if (state.isSimulationMode) return state._inputString;
    const engine::Input* input = RealInput();
    return input ? input->InputString() : std::string();
}

void InputS::SetMouseButtonDown(int button, bool value)
{
    if (!state.isSimulationMode || !IsSimulatedButton(button)) return;
    state._mouseButtonDown[static_cast<std::size_t>(button)] = value;
    state._inputString.clear();
}

void InputS::SetMouseButton(int button, bool value)
{
    if (!state.isSimulationMode || !IsSimulatedButton(button)) return;
    state._mouseButton[static_cast<std::size_t>(button)] = value;
}

void InputS::SetMouseButtonUp(int button, bool value)
{
    if (!state.isSimulationMode || !IsSimulatedButton(button)) return;
    state._mouseButtonUp[static_cast<std::size_t>(button)] = value;
}

// Without a camera the previous injected position stays in place.
void InputS::SetMousePosition(engine::Vec2 position)
{
    if (!state.isSimulationMode) return;
    const engine::Camera* camera = MainCamera();
    if (!camera) return;
    state._mousePosition = camera->WorldToScreenPoint(engine::Vec3(position.x, position.y, 0.0f));
}

void InputS::SetInputString(std::string_view value)
{
    if (!state.isSimulationMode) return;
    state._inputString = value;
}

// The mode goes off before the event is raised, so a callback that queries the pointer already
// gets real input and cannot interrupt a second time. The injected button flags and position are
// kept.
void InputS::InterruptSim()
{
    if (!state.isSimulationMode) return;
    state.isSimulationMode = false;
    state._inputString.clear();
    state.OnInterrupt.Raise();
}

// An empty callback only removes the current subscriber.
void InputS::SubscribeOnInterruptEvent(const engine::Instance& owner, std::function<void()> callback)
{
    state.OnInterrupt.Clear();
    if (callback) state.OnInterrupt.Subscribe(owner, std::move(callback));
}

void InputS::UnsubscribeOnInterruptEvent()
{
    state.OnInterrupt.Clear();
}

bool InputS::IsMouseInsideOfView()
{
    const engine::Input* input = RealInput();
    const engine::Camera* camera = MainCamera();
    if (!input || !camera) return false;
    const engine::Rect pixels = camera->PixelRect();
    // Both sizes are divisors below, so an empty viewport is answered first. For a viewport at x
    // 100 and 400 wide, a pointer at 300 gives vx 0.5.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) return false;
    const engine::Vec2 mouse = input->MousePosition();
    const float vx = (mouse.x - pixels.x) / pixels.width;
    const float vy = (mouse.y - pixels.y) / pixels.height;
    return vx >= 0.0f && vx <= 1.0f && vy >= 0.0f && vy <= 1.0f;
}

} // namespace pelluvia
