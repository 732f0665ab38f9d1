#include "devtools/DevPanel.h"

#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

DevPanel* DevPanel::Instance()
{
    if (DevPanel* existing = instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("DevPanel", PelluviaController::objectsTrf.Get());
    DevPanel& created = object.AddComponent<DevPanel>();
    created.panel = object.AddComponent<DraggablePanel>();
    instance = created;
    return &created;
}

void DevPanel::DestroyInstance()
{
    if (DevPanel* existing = instance.Get()) existing->GetWorld().Destroy(existing->GetObject());
    instance.Reset();
}

} // namespace pelluvia
