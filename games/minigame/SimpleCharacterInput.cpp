/*
 * Turns the joystick's state into the character's axes and jump flag each frame, then checks for a
 * press that throws a carried object. While the game is paused neither part runs, and the axes
 * keep their last values.
 */
#include "games/minigame/SimpleCharacterInput.h"

#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MobileJoystick.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace pelluvia::Korvel2d
{

void SimpleCharacterInput::Update()
{
    if (MCtrl::state.isGamePause) return;
    float x = std::clamp(MobileJoystick::GetAxisH(), -1.0f, 1.0f);
    // A deflection of 0.5 becomes 0.15, while 0.51 passes unchanged.
    if (std::abs(x) <= 0.5f) x *= 0.3f;
    float y = std::clamp(MobileJoystick::GetAxisV(), -1.0f, 1.0f);
    if (std::abs(y) <= 0.6f) y *= 0.3f;
    set_x(x);
    set_y(y);
    set_jumpButtonHeld(false);
    set_jumpButtonDown(MobileJoystick::GetJump());

    const engine::Input& input = GetWorld().GetInput();
    const engine::Camera* camera = MCtrl::state.f_camera.Get();
    if (!input.GetMouseButtonDown(0) || !camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(input.MousePosition());
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(ray, 100.0f);
    if (!hit) return;
    FriendsCharacterController* found = nullptr;
    // The two targets keep their controller in different places: on the tagged object itself, or
    // on a child of the one named Inventory.
    if (hit->object->CompareTag("Friend"))
        found = hit->object->GetComponent<FriendsCharacterController>();
    else if (hit->object->Name() == "Inventory")
        found = hit->object->GetComponentInChildren<FriendsCharacterController>(true);
    if (found && found->Pause()) found->Throw(3.0f);
}

} // namespace pelluvia::Korvel2d
