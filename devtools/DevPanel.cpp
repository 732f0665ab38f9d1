#include "devtools/DevPanel.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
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
    AudioControlBase::keyAudioMissing.Subscribe(
        created,
        [&created](const std::string& keys)
        {
            if (const DraggablePanel* shown = created.panel.Get(); shown && shown->IsPanelShown())
                Dbg::LogDevWarning("AudioKey " + keys + "  not found!", "AudioKey not found!", "AudioKey",
                                   true);
        });
    instance = created;
    return &created;
}

void DevPanel::DestroyInstance()
{
    if (DevPanel* existing = instance.Get()) existing->GetWorld().Destroy(existing->GetObject());
    instance.Reset();
}

} // namespace pelluvia
