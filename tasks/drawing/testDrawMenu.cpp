/*
 * Finds the menu object by name, places it and stores handles to it before its Init runs.
 */
#include "tasks/drawing/testDrawMenu.h"

#include "app/PelluviaController.h"
#include "tasks/drawing/DrawMenu.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

bool testDrawMenu::InitDrawMenu()
{
    engine::Object* menu = GetWorld().Find("DrawMenu");
    DrawMenu* script = menu ? menu->GetComponent<DrawMenu>() : nullptr;
    if (!script) return false;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    // An orthographic size of 5 gives y -5; without a main camera y is 0.
    menu->SetPosition({0.0f, camera ? -camera->orthographicSize : 0.0f, -20.0f});
    tDrawMenu = *menu;
    sctDrawMenu = *script;
    script->Init();
    return true;
}

} // namespace pelluvia
