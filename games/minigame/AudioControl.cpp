/*
 * Plays level and menu music through one shared source, remembering the last level request so that
 * it can be resumed after the menu's. Init has to run first, since the play methods do nothing
 * without the source it creates.
 */
#include "games/minigame/AudioControl.h"

#include "games/minigame/CharacterSettings.h"
#include "games/minigame/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace pelluvia::Korvel2d
{

void AudioControl::Init()
{
    state.soundControl = &GetObject().AddComponent<engine::AudioSource>();
    state.musicControl = &GetObject().AddComponent<engine::AudioSource>();
}

void AudioControl::InitObjectAfterSetAssetBundle()
{
    engine::Object* root = state.miniGameObj.Get();
    engine::Object* angel =
        root ? root->FindDeep("spr_angel_first_music") : GetWorld().Find("spr_angel_first_music");
    // Without this object music_M22 keeps its earlier value.
    if (!angel) return;
    if (auto* settings = angel->GetComponent<CharacterSettings>()) music_M22 = settings->newMusicClip;
}

void AudioControl::PlayGameMusic(engine::AudioClip* clip, bool)
{
    engine::AudioSource* music = state.musicControl.Get();
    engine::AudioClip* chosen = clip ? clip : music_M22.Get();
    // Stored before the fallback and the source check, so a null request stays null and
    // PlayLastMusic then picks whatever music_M22 holds at that time.
    lastAudioClip = clip;
    if (!music) return;
    // The music always loops, whatever the caller asks.
    music->SetClip(chosen);
    music->SetLoop(true);
    if (chosen) music->Play();
}

// Leaves lastAudioClip untouched, so PlayLastMusic returns to the level's music.
void AudioControl::PlayMenuMusic()
{
    MainMenu* menu = state.mainMenu.Get();
    engine::AudioSource* music = state.musicControl.Get();
    if (!menu || !music || !menu->music_Menu.Get()) return;
    music->SetClip(menu->music_Menu.Get());
    music->SetLoop(true);
    music->Play();
}

void AudioControl::PlayLastMusic()
{
    PlayGameMusic(lastAudioClip.Get() ? lastAudioClip.Get() : music_M22.Get(), false);
}

} // namespace pelluvia::Korvel2d
