#include "tasks/choice/ChoiceSupport.h"

#include "app/PelluviaController.h"
#include "content/CurrentTask.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void ChoiceSupport::PlayOnce(engine::AudioClip* AudioSoundControl::*clip)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayNewAudioOnce(sounds->*clip);
}

bool ChoiceSupport::TaskIsThere(const engine::Object& screenObject)
{
    const engine::Object* parent = screenObject.Parent();
    return parent && parent->GetComponent<CurrentTask>();
}

} // namespace pelluvia
