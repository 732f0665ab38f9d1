#include "tasks/choice/ChoiceSupport.h"

#include "app/PelluviaController.h"

namespace pelluvia
{

void ChoiceSupport::PlayOnce(engine::AudioClip* AudioSoundControl::*clip)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayNewAudioOnce(sounds->*clip);
}

} // namespace pelluvia
