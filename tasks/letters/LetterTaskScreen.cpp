/*
 * Gives the letter and word screens their shared start-up, pointer tests, sounds, diamond payment
 * and alphabet loading. CreateScreen runs from InitOnAwake or, when it was deferred, from Start. A
 * derived screen can end a task it cannot show through Refuse. WithAlphabet may finish long after
 * the call returns, so work that needs the letters belongs in its callback.
 */
#include "tasks/letters/LetterTaskScreen.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/CurrentTask.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <optional>

namespace pelluvia
{

void LetterTaskScreen::InitOnAwake()
{
    TaskScript::InitOnAwake();
    // A deferred creation is left to Start, which picks it up through TakePendingCreation.
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void LetterTaskScreen::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

bool LetterTaskScreen::IsPlayable() const
{
    return !IsPaused() && IsLoaded() && CurrStatusFromResult() != TaskResult::Status::Done;
}

bool LetterTaskScreen::PointerLifted(bool holding)
{
    return InputS::GetMouseButtonUp(0) || (holding && !InputS::GetMouseButton(0));
}

engine::Object* LetterTaskScreen::HitUnderPointer() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    // Without a camera or a physics system the result is the same null as for a press on empty
    // ground.
    if (!camera || !physics) return nullptr;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit ? hit->object : nullptr;
}

void LetterTaskScreen::Refuse(const std::string& warning)
{
    Dbg::LogWarning(warning);
    Quit();
}

void LetterTaskScreen::PlaySuccess()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->successClip)
        sound->PlayNewAudioOnce(sound->successClip);
}

void LetterTaskScreen::PlayFailure()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->failureClip)
        sound->PlayNewAudioOnce(sound->failureClip);
}

void LetterTaskScreen::PlayBell()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayRandomAudio(sound->bells, "bell_", 1.0f);
}

void LetterTaskScreen::PayDiamonds(int score, engine::Vec3 from)
{
    // Returning first keeps a blank whose pay has run out from showing a "+0" flight.
    if (score <= 0) return;
    AddTaskAdditionalScore(score);
    if (DiamondScorePanel::IsInstance())
        if (DiamondScorePanel* panel = DiamondScorePanel::Instance()) panel->AddAdditionalScore(score);
    ScoreFly::Show(&GetObject(), "+" + std::to_string(score), from);
}

bool LetterTaskScreen::IsAnagram(std::u16string a, std::u16string b)
{
    // The strings are the function's own copies, so sorting leaves the caller's words alone. "tea"
    // and "eat" both become "aet" and match, while "aab" and "abb" stay different.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

void LetterTaskScreen::WithAlphabet(const std::string& language, bool reportFailure,
                                    std::function<void()> then)
{
    // The alphabet tested here and filled below is that of the app language; the language argument
    // only picks the document to fetch.
    if (Alphabet::GetByLanguage(Settings::Language()).UpdatedFromJson())
    {
        then();
        return;
    }
    // The document can arrive after the screen is destroyed, so the callback holds a handle and
    // not a bare pointer.
    const engine::Handle<LetterTaskScreen> self(this);
    Storage::GetStringWithTs(Storage::GetAlphabetJsonPath(language), Alphabet::remoteTs,
                             [self, reportFailure, then = std::move(then)](std::optional<std::string> json)
                             {
                                 if (!self.Get()) return;
                                 // An empty document counts as a failed download and is not
                                 // parsed.
                                 if (!json || json->empty())
                                 {
                                     if (reportFailure)
                                         DownloadScript::DownloadFailedCheckNetworkMessage(
                                             "no alphabets json", false);
                                 }
                                 else
                                     Alphabet::GetByLanguage(Settings::Language()).UpdateFromJson(*json);
                                 // Reached after a failure too, so the callback must cope with an
                                 // alphabet that has no letters.
                                 then();
                             });
}

} // namespace pelluvia
