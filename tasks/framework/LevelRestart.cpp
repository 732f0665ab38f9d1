/*
 * Turns a press on the restart object into the reloadRequested signal, and leaves the reload to
 * whoever listens.
 */
#include "tasks/framework/LevelRestart.h"

#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace pelluvia
{

void LevelRestart::Update()
{
    if (!InputS::GetMouseButtonDown(0)) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    engine::Physics* physics = GetWorld().GetSystem<engine::Physics>();
    // Without a camera or a physics system the press is dropped.
    if (!camera || !physics) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    // The name must match exactly, so renaming the object stops the restart.
    if (hit && hit->object && hit->object->Name() == "Restart") reloadRequested.Raise();
}

} // namespace pelluvia
