/*
 * Turns pointer releases over the object into a double click that stays set until it is read or
 * times out. The first release arms singleClick and stores the time, a later one raises
 * doubleClick, and both flags drop once the pair is too old.
 */
#include "ui/widgets/DoubleClickHandler.h"

#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <utility>

namespace pelluvia
{

bool DoubleClickHandler::DoubleClicked()
{
    return std::exchange(doubleClick, false);
}

void DoubleClickHandler::Update()
{
    engine::World& world = GetWorld();
    const engine::Camera* camera = world.MainCamera();
    const engine::Physics* physics = world.GetSystem<engine::Physics>();
    if (!camera || !physics) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const bool released = world.GetInput().GetMouseButtonUp(0);
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(camera->ScreenPointToRay({pointer.x, pointer.y}), 1000.0f))
    {
        if (!hit.object || hit.object->Name() != GetObject().Name()) continue;
        const std::int64_t now = world.GetTime().UtcMilliseconds();
        if (released)
        {
            if (singleClick)
            {
                doubleClick = true;
            }
            else
            {
                singleClick = true;
                timerForDoubleClick = now;
            }
        }
        // Runs after the release is counted: with delay 400 and a first release at 1000, a second
        // at 1400 still makes a pair, while one at 1401 raises doubleClick and loses it again
        // here.
        if (singleClick && now - timerForDoubleClick > delayMilliseconds)
        {
            singleClick = false;
            doubleClick = false;
        }
    }
}

} // namespace pelluvia
