/*
 * Routes events raised by lessons, tasks, widgets and the platform bridge to the audio objects.
 * The handlers capture nothing and look up their target when the event fires, so a control that is
 * created or replaced after the subscription is still reached. Events that ask a question pass a
 * reference, which the handler fills in before it returns. The playback set-up event has to come
 * before the other native-player events, because it stores the pointer they dereference.
 */
#include "audio/AudioWiring.h"

#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "audio/NativeMusicPlayer.h"
#include "content/SystemLessons.h"
#include "content/TaskBehaviour.h"
#include "ui/widgets/ClickSounds.h"

#include "engine/core/Object.h"

namespace pelluvia
{
namespace
{
// Goes through PlayAudio with looping off, while most of the click sounds go through
// PlayNewAudioOnce.
void PlayAsClip(AudioSoundControl& control, engine::AudioClip* clip)
{
    // A null clip would replay whatever the source holds.
    if (clip) control.PlayAudio(clip, false, AudioControlBase::AudioKind::Sound, -1.0f);
}

void PlayClickSound(AudioSoundControl& control, ClickSound sound)
{
    // There is no default branch, so a value without a case plays nothing.
    switch (sound)
    {
    case ClickSound::ButtonClickDown:
        control.PlayNewAudioOnce(control.buttonClickDown);
        break;
    case ClickSound::ButtonClickUp:
        control.PlayNewAudioOnce(control.buttonClickUp);
        break;
    // Hands over a set of slots and a name prefix instead of one fixed clip.
    case ClickSound::XylophoneNote:
        control.PlayRandomAudio(control.notes, "xylophone_");
        break;
    case ClickSound::Failure:
        control.PlayNewAudioOnce(control.failureClip);
        break;
    case ClickSound::Toggling:
        control.PlayNewAudioOnce(control.toggling);
        break;
    case ClickSound::Drag:
        control.PlayNewAudioOnce(control.dragSound);
        break;
    case ClickSound::PenScratch:
        PlayAsClip(control, control.penScratch);
        break;
    case ClickSound::TypedToggling:
        PlayAsClip(control, control.toggling);
        break;
    }
}
} // namespace

void AudioWiring::Connect(const engine::Instance& owner)
{
    // The event is dropped when no music controller exists at that moment.
    SystemLessons::defaultMusicLoaded.Subscribe(owner,
                                                [](const std::string& path, bool isUpdate)
                                                {
                                                    if (BackgrdMusicController* controller =
                                                            PelluviaController::backgrdMusicController.Get())
                                                        controller->SetDefaultMusic(path, isUpdate);
                                                });
    TaskBehaviour::musicDefaultAsked.Subscribe(
        owner,
        [](bool& isDefault)
        {
            // Compares the chosen background path with the default, not what the source is
            // playing; without a controller the answer is false.
            const BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get();
            isDefault = music && music->backgrdAudioPath == BackgrdMusicController::DEFAULT_MUSIC_PATH;
        });

    ClickSounds::playRequested.Subscribe(owner,
                                         [](ClickSound sound)
                                         {
                                             if (AudioSoundControl* control =
                                                     PelluviaController::soundControl.Get())
                                                 PlayClickSound(*control, sound);
                                         });

    // The platform bridge hands its background-music calls to the native player. It raises
    // them only while the player is alive, so the handlers do not check again.
    PlatformAPIs::backgroundPlaybackSetUp.Subscribe(
        owner, [](engine::Object& musicObject)
        { PlatformAPIs::nativeMusicPlayer = &musicObject.AddComponent<NativeMusicPlayer>(); });
    PlatformAPIs::backgroundMusicSet.Subscribe(
        owner, [](std::string_view path, bool isLoop)
        { PlatformAPIs::nativeMusicPlayer->SetMusicForPlay(path, isLoop); });
    // Assigning replaces the callback set before, so the player holds one at a time.
    PlatformAPIs::backgroundMusicOnStopSet.Subscribe(owner, [](const std::function<void()>& callback)
                                                     { PlatformAPIs::nativeMusicPlayer->OnStop = callback; });
    // The time is the position the app's own source had reached when BackgrdMusicController handed
    // playback over.
    PlatformAPIs::backgroundMusicPlayed.Subscribe(
        owner, [](float time) { PlatformAPIs::nativeMusicPlayer->PlayBackgroundMusic(time); });
    // The callback receives the position from which BackgrdMusicController resumes its own source.
    PlatformAPIs::backgroundMusicStopped.Subscribe(
        owner, [](const std::function<void(float)>& callback)
        { PlatformAPIs::nativeMusicPlayer->StopBackgroundMusic(callback); });
    PlatformAPIs::backgroundMusicRestoringAsked.Subscribe(
        owner, [](bool& restoring) { restoring = PlatformAPIs::nativeMusicPlayer->IsRestoring(); });
    PlatformAPIs::backgroundMusicPositionTaken.Subscribe(
        owner,
        [](float& position) { position = PlatformAPIs::nativeMusicPlayer->GetCurrentTimePosAndRelease(); });
}

} // namespace pelluvia
