#pragma once

#include "games/minigame/MCtrl.h"

#include "engine/audio/AudioClip.h"

namespace pelluvia::Korvel2d
{

// Chooses the mini-game's music: the level's own (music_M22), the menu's, the last played.
// Lives on the controller's object and ends with the mini-game root.
class AudioControl final : public MCtrl
{
public:
    engine::Handle<engine::AudioClip> music_M22;
    engine::Handle<engine::AudioClip> lastAudioClip;

    // Adds the one-shot source (MCtrl soundControl) and the music source (musicControl).
    void Init();
    // The level's "spr_angel_first_music" names the default music through its settings.
    void InitObjectAfterSetAssetBundle();
    // Loops clip (music_M22 when none) and plays it; lastAudioClip = clip as given.
    void PlayGameMusic(engine::AudioClip* clip, bool isLoop);
    void PlayMenuMusic();
    void PlayLastMusic();
};

} // namespace pelluvia::Korvel2d
