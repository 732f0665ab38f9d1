#pragma once

#include "games/minigame/MCtrl.h"

#include "engine/audio/AudioClip.h"

namespace pelluvia::Korvel2d
{

// The effect sounds of a level, set by the level data (clips owned by the level's assets).
// Registers itself as MCtrl::state.audioClips when created.
class AudioClips final : public engine::Component
{
public:
    engine::Handle<engine::AudioClip> clip_Ouch;
    engine::Handle<engine::AudioClip> clip_Select;
    engine::Handle<engine::AudioClip> clip_Nyam;
    engine::Handle<engine::AudioClip> clip_Bonus;
    engine::Handle<engine::AudioClip> clip_Jump;
    engine::Handle<engine::AudioClip> clip_Water;

    void Awake() override { MCtrl::state.audioClips = this; }
};

} // namespace pelluvia::Korvel2d
