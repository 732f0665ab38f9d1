#include "shell/PelluviaStartup.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "devtools/DevProfiling.h"
#include "engagement/AvatarsScene.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

void PelluviaStartup::Init()
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        engine::Log::Warning("PelluviaController: no world exists.");
        return;
    }
    using C = PelluviaController;
    PlatformAPIs::SetupAudioSession();
    engine::Object* audioObject =
        world->GetOrAddSystem<engine::Templates>().Instantiate("Prefabs/Common/AudioControl");
    engine::Object& audio = audioObject ? *audioObject : world->CreateObject("AudioControl");
    AudioSoundControl* sound = audio.GetComponent<AudioSoundControl>();
    C::soundControl = sound ? sound : &audio.AddComponent<AudioSoundControl>();
    for (auto* channel : {&C::voiceOverAudio, &C::voiceOverAudio4KeyVerse, &C::voiceOverAudio4BibleStory,
                          &C::voiceOverAudio4BibleHint, &C::voiceoOver4Encouragement, &C::voiceOver4Answers})
    {
        auto& control = audio.AddComponent<AudioControlBase>();
        control.audioKind = AudioControlBase::AudioKind::Voiceover;
        *channel = control;
    }
    C::voiceoOver4Encouragement->isDuckOthers = true;
    auto& music = audio.AddComponent<AudioControlBase>();
    music.audioKind = AudioControlBase::AudioKind::Music;
    C::backgroundAudio = music;
    C::backgrdMusicController = audio.AddComponent<BackgrdMusicController>();
    PlatformAPIs::SetupBackgroundPlayback(music);

    if (AppConfig::flavor == AppConfig::Flavor::Tovenka)
        Settings::switchToLanguage(Localization::DefaultLanguage, true);
    Settings::IfLangNotAcceptableSwitchToDefault();

    C::avatarStr = Settings::Avatar();
    AvatarsScene::InitAvartarsList();
    if (C::avatarStr.empty() && !AvatarsScene::avatarList.empty())
    {
        C::avatarStr = AvatarsScene::avatarList.front();
        Settings::SetAvatar(C::avatarStr);
    }
    Scores::InitTotalScores(false, true);
    C::InitNewNav();
    C::InitMode();
}

void PelluviaStartup::SwitchMusicPlayback(bool isSwOn, bool fromLesson)
{
    if (BackgrdMusicController* controller = PelluviaController::backgrdMusicController.Get())
        controller->SwitchPlayback(isSwOn, fromLesson);
}

void PelluviaStartup::LogLowMemoryEvent(std::string_view scene)
{
    Dbg::LogDevWarning(std::string(scene) + ": Low memory! " + DevProfiling::GetRamMaxMinShortString(),
                       "LowMemory", scene, true);
}

} // namespace pelluvia
