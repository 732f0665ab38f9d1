/*
 * Connects the encouragement chooser's events to the audio players. A chosen recording is loaded
 * through Storage and installed on the encouragement player, a reset empties that player, and a
 * play request starts a routine on the lesson scene. The routine plays key phrases from that
 * recording or loads the task's own file onto the answers player, then waits for as long as the
 * sound lasts. Loads finish in callbacks, so the players are looked up again at that moment.
 */
#include "player/EncouragementVoice.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <memory>

namespace pelluvia
{
namespace
{

// Makes the loaded recording the player's source, under the player's object and routed to the
// ducking voice group; the old source is destroyed.
void Install(AudioControlBase& player, const std::string& path, std::unique_ptr<engine::AudioClip> clip)
{
    // The player keeps referring to the old source until SetAudioSource at the end, so nothing in
    // between may play it.
    if (const auto& old = player.audioSource()) old->Destroy();
    auto source = std::make_shared<StreamingAudioSourceInterop>(path, player.GetObject(), true);
    source->SetClip(std::move(clip));
    if (const AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->voiceGroup2)
        source->SetOutputGroup(*sound->voiceGroup2);
    player.SetAudioSource(std::move(source));
}

void LoadRecording(const std::string& path)
{
    Storage::GetAudioSource(path,
                            [path](std::unique_ptr<engine::AudioClip> clip)
                            {
                                // The player is fetched when the clip arrives, not when the load
                                // starts. A failed load (null clip) leaves the earlier recording
                                // in place.
                                AudioControlBase* player = PelluviaController::voiceoOver4Encouragement.Get();
                                if (clip && player) Install(*player, path, std::move(clip));
                            });
}

void DropRecording()
{
    // With the source gone, PlayNextEncouragementIe ends early until a new recording has been
    // installed.
    if (AudioControlBase* player = PelluviaController::voiceoOver4Encouragement.Get())
        player->SetAudioSource(nullptr);
}

void Play(const std::vector<std::string>& keys, float playDelay, bool forceRemovePlayDelay)
{
    // The scene runs the routine; without a lesson scene the request is dropped.
    if (LessonScene* scene = PelluviaController::_LessonScene.Get())
        scene->StartRoutine(
            EncouragementVoice::PlayNextEncouragementIe(keys, playDelay, forceRemovePlayDelay));
}

void AnswerLastPostrollAhead(bool& lastPostrollAhead)
{
    const LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get();
    lastPostrollAhead = navigation && navigation->isNextPostrollLastAndNotViewed();
}

} // namespace

void EncouragementVoice::Connect(const engine::Instance& owner)
{
    EncourageData::recordingChosen.Subscribe(owner, LoadRecording);
    EncourageData::dataReset.Subscribe(owner, DropRecording);
    EncourageData::playRequested.Subscribe(owner, Play);
    EncourageData::lastPostrollAheadAsked.Subscribe(owner, AnswerLastPostrollAhead);
}

engine::Routine EncouragementVoice::PlayNextEncouragementIe(std::vector<std::string> keys, float delay,
                                                            bool testMode)
{
    // A delay of exactly -1 skips the wait, while 0 still goes through WaitSeconds.
    if (delay > -1.0f) co_await engine::WaitSeconds(delay);
    AudioControlBase* voice = PelluviaController::voiceoOver4Encouragement.Get();
    // Checked after the delay, because the recording or the sound setting may change during it.
    // The task's own recording needs this source too, although it plays on the answers player.
    if (!voice || !voice->audioSource() || !Settings::SoundOn()) co_return;

    float duration = 0.0f;
    const std::string own = EncourageData::OwnRecordingOfCurrentTask();
    if (own.empty())
    {
        duration = voice->PlayKeyAudio(EncourageData::state.encourageAudioFrames, keys, testMode);
    }
    else
    {
        // Shared with the load's callback, which comes too late to play once the routine is gone.
        struct Arrival
        {
            bool arrived = false;
            float duration = 0.0f;
        };
        const auto arrival = std::make_shared<Arrival>();
        const std::shared_ptr<Lesson>& played = LessonInPlay::Get();
        const std::string file = (played ? played->audiosPath : std::string()) + own;
        Storage::GetAudioSource(
            file,
            [file, weak = std::weak_ptr<Arrival>(arrival)](std::unique_ptr<engine::AudioClip> clip)
            {
                const auto waiting = weak.lock();
                if (!waiting) return;
                // Set before the checks below, so that a failed load also ends the routine's
                // waiting, with duration 0.
                waiting->arrived = true;
                AudioControlBase* answers = PelluviaController::voiceOver4Answers.Get();
                if (!clip || !answers) return;
                Install(*answers, file, std::move(clip));
                answers->PlayAudio(false);
                waiting->duration = static_cast<float>(answers->audioSource()->duration());
            });
        // Gives the load at most 500 frames, about 8 seconds at 60 frames per second; after that
        // the duration stays 0.
        for (int frame = 0; frame < 500 && !arrival->arrived; ++frame)
            co_await engine::NextFrame();
        duration = arrival->duration;
    }

    AudioControlBase* general = PelluviaController::voiceOverAudio.Get();
    if (general && (general->IsPlaying() || general->IsPausing()) && duration > 0.0f) general->StopAudio();
    // A phrase of 2.3 s is waited out in full; with duration 0 the routine still lasts 0.5 s.
    co_await engine::WaitSeconds(std::max(duration, 0.5f));
}

} // namespace pelluvia
