/*
 * Fills the shared PelluviaController state at start-up and later serves its music switch,
 * unsafe-band overlays and low-memory warning. Init works in a fixed order: audio channels,
 * language, avatar, scores, then navigation and mode. The later calls go through the handles kept
 * on PelluviaController, so SwitchMusicPlayback does nothing until Init has stored a music
 * controller.
 */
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
#include "tasks/media/VideoScreen.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{
namespace
{
// Creates the overlay on first use and afterwards updates the one in the handle. The name and
// collider choice matter only at creation, while colour, size and position are applied on every
// call. If creation fails the handle stays empty and the function returns.
void PlaceOverlay(engine::Handle<PelSprite>& handle, std::string name, bool withCollider3d, float height,
                  float y, const engine::Color& color)
{
    const engine::Vec2 size{PelluviaController::ScreenWidth + PelluviaController::padding, height};
    if (!handle)
        handle = TaskUtils::CreateOverlay(nullptr, size, color, std::move(name), withCollider3d, true);
    PelSprite* overlay = handle.Get();
    if (!overlay) return;
    overlay->SetColor(color);
    // The band follows the geometry after an orientation change.
    overlay->SetSize(size);
    overlay->GetObject().SetActive(true);
    overlay->GetObject().SetLocalPosition({0.0f, y, PelluviaController::unSafePosZ});
}

void HideOverlay(const engine::Handle<PelSprite>& handle)
{
    // Hiding only deactivates the object; the handle stays filled, so PlaceOverlay can show the
    // same overlay again.
    if (PelSprite* overlay = handle.Get()) overlay->GetObject().SetActive(false);
}
} // namespace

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
    // The template may already carry a sound control, which is then reused; the plain fallback
    // object gets a new one.
    AudioSoundControl* sound = audio.GetComponent<AudioSoundControl>();
    C::soundControl = sound ? sound : &audio.AddComponent<AudioSoundControl>();
    // Each voice-over purpose gets a component of its own on the one audio object, so the channels
    // are controlled separately.
    for (auto* channel : {&C::voiceOverAudio, &C::voiceOverAudio4KeyVerse, &C::voiceOverAudio4BibleStory,
                          &C::voiceOverAudio4BibleHint, &C::voiceoOver4Encouragement, &C::voiceOver4Answers})
    {
        auto& control = audio.AddComponent<AudioControlBase>();
        control.audioKind = AudioControlBase::AudioKind::Voiceover;
        *channel = control;
    }
    // This needs the loop above, which fills the handle being dereferenced here.
    C::voiceoOver4Encouragement->isDuckOthers = true;
    auto& music = audio.AddComponent<AudioControlBase>();
    music.audioKind = AudioControlBase::AudioKind::Music;
    C::backgroundAudio = music;
    C::backgrdMusicController = audio.AddComponent<BackgrdMusicController>();
    PlatformAPIs::SetupBackgroundPlayback(music);

    // This edition is set to the default language at every start, before the general check that
    // follows for all editions.
    if (AppConfig::flavor == AppConfig::Flavor::Tovenka)
        Settings::switchToLanguage(Localization::DefaultLanguage, true);
    Settings::IfLangNotAcceptableSwitchToDefault();

    C::avatarStr = Settings::Avatar();
    AvatarsScene::InitAvartarsList();
    // Without a stored avatar the first in the list is chosen and saved, so the next start finds
    // it. The list has to be initialised before this; if it is empty, the avatar stays empty.
    if (C::avatarStr.empty() && !AvatarsScene::avatarList().empty())
    {
        C::avatarStr = AvatarsScene::avatarList().front();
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

void PelluviaStartup::CoverUnsafeBands(bool covered)
{
    using C = PelluviaController;
    if (!covered)
    {
        HideOverlay(C::topOverlaySpr);
        HideOverlay(C::bottomOverlaySpr);
        return;
    }
    const bool editionColour = AppConfig::flavor == AppConfig::Flavor::Tovenka && !VideoScreen::IsInstance();
    const engine::Color overlayColor = editionColour ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : Dbg::Black;
    // Each centre lies half a band inside its screen edge, with y = 0 at mid-screen. With an
    // unsafe height of 1000 and a top band of 80, y is 500 - 40 = 460, so the band spans 420 to
    // 500; a bottom band of 40 gets 20 - 500 = -480.
    PlaceOverlay(C::topOverlaySpr, "TopOverlay", true, C::unsafeAreaTopHeight,
                 C::ScreenHeightUnSafe * 0.5f - C::unsafeAreaTopHeight * 0.5f, overlayColor);
    PlaceOverlay(C::bottomOverlaySpr, "BottomOverlay", false, C::unsafeAreaBotHeight,
                 C::unsafeAreaBotHeight * 0.5f - C::ScreenHeightUnSafe * 0.5f, overlayColor);
}

void PelluviaStartup::LogLowMemoryEvent(std::string_view scene)
{
    Dbg::LogDevWarning(std::string(scene) + ": Low memory! " + DevProfiling::GetRamMaxMinShortString(),
                       "LowMemory", scene, true);
}

} // namespace pelluvia
