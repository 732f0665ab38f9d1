/*
 * Plays shared sounds through a pointer to the clip's member and compares pixels with a ground
 * colour.
 */
#include "tasks/choice/ChoiceSupport.h"

#include "app/PelluviaController.h"

#include <cstdlib>

namespace pelluvia
{

void ChoiceSupport::PlayOnce(engine::AudioClip* AudioSoundControl::*clip)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayNewAudioOnce(sounds->*clip);
}

bool ChoiceSupport::IsGround(engine::Color32 pixel, engine::Color32 ground)
{
    // Two fully transparent pixels match whatever their colour channels hold. Otherwise a channel
    // pair of 100 and 108 passes, 109 does not.
    if (pixel.a == 0 && ground.a == 0) return true;
    const auto near = [](std::uint8_t x, std::uint8_t y) { return std::abs(int{x} - int{y}) <= 8; };
    return near(pixel.r, ground.r) && near(pixel.g, ground.g) && near(pixel.b, ground.b) &&
           near(pixel.a, ground.a);
}

} // namespace pelluvia
