/*
 * Keeps one picture recording at a time in the app's shared voice-over player and times a screen's
 * wait around the task's own voice. Play numbers each load, and the Storage callback installs its
 * clip only while that number is still the newest, so the order of the calls decides, not the
 * order in which loads finish. The waiting routine checks the same player once a frame.
 */
#include "tasks/drawing/DrawingVoiceOver.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScript.h"

#include "engine/audio/AudioClip.h"

namespace pelluvia
{

bool DrawingVoiceOver::Playing()
{
    const AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    return voice && voice->IsPlaying();
}

engine::Routine DrawingVoiceOver::WaitForPictureVoiceOver(bool& mainPlaying, const TaskScript& screen,
                                                          bool hasMainVoiceOver)
{
    if (hasMainVoiceOver)
    {
        mainPlaying = true;
        co_await engine::WaitSeconds(1.0f);
        // The pause test keeps a paused screen waiting even when the player reports silence, so a
        // pause is not taken for the recording's end.
        while (Playing() || screen.IsPaused())
            co_await engine::NextFrame();
        // Fetched afresh, since the player may have gone during the waits.
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
        mainPlaying = false;
        co_await engine::WaitSeconds(1.0f);
    }
    while (screen.IsPaused())
        co_await engine::NextFrame();
}

void DrawingVoiceOver::Play(const std::string& path, bool playNow)
{
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (path == pathLast)
    {
        if (playNow && voice && voice->audioSource()) voice->PlayAudio(false);
        return;
    }
    pathLast = path;
    if (path.empty()) return;
    const int number = ++*request;
    // The callback holds this weak pointer and copies instead of `this`, so the owner may be
    // destroyed while a load is under way.
    const std::weak_ptr<int> latest = request;
    Storage::GetAudioSource(path,
                            [latest, path, number, playNow](std::unique_ptr<engine::AudioClip> clip)
                            {
                                const std::shared_ptr<int> current = latest.lock();
                                AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
                                // With loads 1 and 2 under way and 1 finishing last, *current is
                                // 2, so clip 1 is dropped.
                                if (!current || *current != number || !player || !clip) return;
                                if (const auto& old = player->audioSource()) old->Destroy();
                                auto source = std::make_shared<StreamingAudioSourceInterop>(
                                    path, player->GetObject(), false);
                                source->SetClip(std::move(clip));
                                if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
                                    sound && sound->voiceGroup)
                                    source->SetOutputGroup(*sound->voiceGroup);
                                player->SetAudioSource(std::move(source));
                                if (playNow) player->PlayAudio(false);
                            });
}

} // namespace pelluvia
