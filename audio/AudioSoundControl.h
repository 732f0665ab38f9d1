#pragma once

#include "audio/AudioControlBase.h"

#include "engine/audio/AudioGroup.h"

#include <memory>
#include <optional>

namespace engine
{
class AudioClip;
class AudioMixer;
} // namespace engine

namespace pelluvia
{

// The sound-effects player carried by the template "Prefabs/Common/AudioControl": the app's
// library of effect clips and the mixer groups the other players route to. When its object is
// created it plays kind Sound without stream mode, takes the groups "Music", "Voiceover" and
// "Voiceover2" of the world's mixer, and fills every effect clip the template left empty from
// the packed sound "Sounds/" + the clip's name (a missing one is logged and stays null, which
// plays nothing). The clip arrays fill on first use through PlayRandomAudio under the names
// "xylophone_" (notes), "bell_" (bells), "swipe_" (swipes) and "pageFlip_" (pageFlip).
// The clips are owned by the control.
class AudioSoundControl final : public AudioControlBase
{
public:
    AudioSoundControl();
    ~AudioSoundControl() override;

    engine::AudioClip* buttonClickDown = nullptr;
    engine::AudioClip* buttonClickUp = nullptr;
    engine::AudioClip* successClip = nullptr;
    engine::AudioClip* failureClip = nullptr;
    // Packed as "Sounds/lessonFinishedClip".
    engine::AudioClip* lessonFinished = nullptr;
    engine::AudioClip* lessonSuccessLoop = nullptr;
    engine::AudioClip* slideDown = nullptr;
    engine::AudioClip* slideUp = nullptr;
    engine::AudioClip* letterSuccess = nullptr;
    engine::AudioClip* letterFailure = nullptr;
    engine::AudioClip* penScratch = nullptr;
    engine::AudioClip* scratchingClip = nullptr;
    engine::AudioClip* dragSound = nullptr;
    engine::AudioClip* submarineSound = nullptr;
    engine::AudioClip* bubbleApear = nullptr;
    engine::AudioClip* magicMallet = nullptr;
    engine::AudioClip* toggling = nullptr;
    engine::AudioClip* taskReady = nullptr;
    // The sea battle's shot and its countdown beep, packed as "Sounds/pshshsh_sound_2" and
    // "Sounds/beep8c".
    engine::AudioClip* pshshshSound = nullptr;
    engine::AudioClip* beep8c = nullptr;

    ClipSlots notes = ClipSlots(8);
    ClipSlots bells = ClipSlots(3);
    ClipSlots swipes = ClipSlots(3);
    ClipSlots pageFlip = ClipSlots(4);

    // The world's mixer and its groups; a group the mixer lacks stays empty and is not routed.
    engine::AudioMixer* masterMixer = nullptr;
    std::optional<engine::AudioGroup> musicGroup;
    std::optional<engine::AudioGroup> voiceGroup2;
    std::optional<engine::AudioGroup> voiceGroup;

    // "Sounds/mainTheme", decoded in the background from the object's creation on; null when
    // it is not packed.
    engine::AudioClip* mainThemeLoop() const { return mainTheme.get(); }

    void Awake() override;

private:
    std::unique_ptr<engine::AudioClip> mainTheme;
};

} // namespace pelluvia
