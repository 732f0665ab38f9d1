/*
 * Prepares the effects player when its object awakes: it fixes the playback mode, looks up the
 * mixer groups, then fills the clip fields from a table that pairs each field's address with its
 * packed name. The main theme takes a separate route through the resource lookup and the audio
 * system, and the control owns the resulting clip.
 */
#include "audio/AudioSoundControl.h"

#include "app/Dbg.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <string_view>
#include <utility>

namespace pelluvia
{

AudioSoundControl::AudioSoundControl() = default;
// Defined here because the header only forward-declares AudioClip, and destroying the unique_ptr
// to it needs the complete type.
AudioSoundControl::~AudioSoundControl() = default;

void AudioSoundControl::Awake()
{
    streamMode = false;
    audioKind = AudioKind::Sound;

    engine::AudioSystem& audio = GetWorld().GetOrAddSystem<engine::AudioSystem>();
    masterMixer = &audio.Mixer();
    musicGroup = engine::FindAudioGroup("Music");
    voiceGroup = engine::FindAudioGroup("Voiceover");
    voiceGroup2 = engine::FindAudioGroup("Voiceover2");

    // The entries hold addresses of the members, so an assignment through the pointer changes the
    // field itself. Names can differ from their fields, as lessonFinished does.
    const std::pair<engine::AudioClip**, std::string_view> library[] = {
        {&buttonClickDown, "buttonClickDown"},
        {&buttonClickUp, "buttonClickUp"},
        {&successClip, "successClip"},
        {&failureClip, "failureClip"},
        {&lessonFinished, "lessonFinishedClip"},
        {&lessonSuccessLoop, "lessonSuccessLoop"},
        {&slideDown, "slideDown"},
        {&slideUp, "slideUp"},
        {&letterSuccess, "letterSuccess"},
        {&letterFailure, "letterFailure"},
        {&penScratch, "penScratch"},
        {&scratchingClip, "scratchingClip"},
        {&dragSound, "dragSound"},
        {&submarineSound, "submarineSound"},
        {&bubbleApear, "bubbleApear"},
        {&magicMallet, "magicMallet"},
        {&toggling, "toggling"},
        {&taskReady, "taskReady"},
        {&pshshshSound, "pshshsh_sound_2"},
        {&beep8c, "beep8c"},
    };
    // A clip that is already set is kept.
    for (const auto& [field, name] : library)
        if (!*field) *field = LoadPackedClip("Sounds/" + std::string(name));

    // Long enough to decode off the main thread.
    if (const auto file =
            GetWorld().GetOrAddSystem<engine::Resources>().Locate("Sounds/mainTheme", {".ogg", ".mp3"}))
        mainTheme = audio.LoadClip(*file);
    else
        Dbg::LogWarning("AudioClip: Sounds/mainTheme not found!");
}

} // namespace pelluvia
