#pragma once

#include "content/tasks/storyFrame.h"
#include "tasks/stories/SystemScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
struct Event;
class Object;
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class Captcha;
class IPelText;
class PelSprite;

// The laboratory: a toy machine of four animated stages (icon box, stages 1 to 3) that the child
// switches on stage by stage, a scientist and a banner; in donation mode it also explains why
// the app asks for donations and leads a grown-up through the parental gate (Continue), a zoom
// onto the explanation, and the donate button to the donation page in the system browser. The
// explanations take turns ("donateExplainTxtIdx"). Replies (isHelping false): "donate" or
// "back", with the next explanation's index as the parameter.
//
// Pictures by index among the story items: 7 background, 12 banner, 13 scientist, others the
// help digits; texts TITLE, BUTTON_OK, BUTTON_DONATE, DONATE_INFO0..2; skeletons 0 to 3 the
// stages, whose animation events sound the lesson's audio items of their names; an audio item
// "ambient" loops. Scene units (W, H, P), seconds. Lives on the laboratory
// lesson's task object. Main thread only.
class LabScene final : public SystemScene
{
public:
    enum class AnimStates
    {
        forward = 0,
        backward,
        forwardIdle,
        backwardIdle,
        connect,
    };
    struct SpineAnim
    {
        engine::Handle<engine::Object> object;
        int animToConnect = -1;
        AnimStates state = AnimStates::backwardIdle;
    };

    static constexpr std::string_view donationPageUrl = "https://pelluvia.org/donate";
    static bool DonationMode() { return donationMode; }
    static void SetDonationMode(bool value) { donationMode = value; }

    // Splits an explanation into two columns at its middle word (the first n / 2 words first).
    static std::pair<std::string, std::string> SplitColumns(const std::string& text);
    // Whether the explanation is shown in two columns on a screen of that safe aspect.
    static bool TwoColumns(const std::string& text, float safeAspect);
    // The explanation shown for a stored next index (-1: none stored), and the one stored next.
    static int ExplanationIndex(int stored, int randomIndex);

    void ShowHelper(bool isHint = false) override;
    void SetSpineGO(std::vector<engine::Object*> oSceletons) override;
    void SetBubbles(Task::Area& areaData, int index) override;
    void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) override;
    void SetText(const storyImage& image) override;
    void InitScene() override;
    std::string sceneName() const override { return "labScene"; }
    void Update() override;
    void OnDestroy() override;

    // ---- steps (tests call them too) ----
    void SwitchSpineState(int stage);
    void ScaleScene(bool doScale);
    void ShowCaptcha();
    void OnInputDialogButtonOKClick(bool passed);
    void OnInputDialogButtonCancelClick();
    void OnTap(std::string_view hitName);
    // The animation on track 0 of a stage ("" when none).
    std::string StageAnimation(int stage) const;
    // A stage's animation event sounds the lesson's audio titled as the event (none when the
    // lesson has no such audio), at full volume; the skeleton's controller plays it.
    void SpineSoundEvents(engine::TrackEntry& trackEntry, engine::Event& e) const;

    // ---- texts ----
    std::string headerTxt = "Laboratory", continueBtnTxt = "Continue", donateConfirmTxt = "Want to";
    std::array<std::string, 3> donateExplainTxt;
    int donateExplainTxtIdx = 0;

    // ---- state (tests) ----
    std::array<SpineAnim, 4> stages;
    std::vector<engine::Handle<engine::Object>> helpDigits;
    engine::Handle<engine::Object> background, banner, scientist, machineObj;
    engine::Handle<ButtonS_UI> continueBtn, backBtn, donateConfirmBtn, noBtn;
    engine::Handle<engine::Object> donateText, donateText2;
    engine::Handle<Captcha> cap;
    float idleTime = 0.0f, helpDelay = 5.0f;
    bool _init = true, zoomedIn = false, digitsShowing = false;
    float ambientVolume = 1.0f;
    std::vector<storyFrame> movCamFrames;
    std::string lastVoice;

private:
    engine::SkeletonAnimation* Stage(int stage) const;
    void PlayStage(int stage, std::string_view animation, bool loop);
    bool StageHasDummy(int stage) const;
    void RandomSkin(int stage, std::string_view prefix);
    void SwitchLamp(int stage, bool state, bool blink);
    void HideHelpDigits();
    void PlayVoice(std::string_view key);
    void StopVoice();
    void SetAmbientVolume(float volume);
    void Close(std::string reply);
    engine::Routine InitSpineAnimIE(float timeScale);
    engine::Routine LampLogic();
    engine::Routine SwitchSpineStateIE(int stage);
    engine::Routine ShowHelpDigits();

    engine::RoutineHandle helpDigitsCo;
    float backgroundScaleTo = 1.0f;
    const float defaultYShift = -22.0f;
    engine::Vec3 defaultBannerPos{0.0f}, defaultScientistPos{0.0f}, defaultMachinePos{0.0f};
    float defaultMachineScale = 1.0f;
    std::unique_ptr<engine::AudioClip> ambientClip;
    bool closed = false;
    static inline bool donationMode = true;
};

} // namespace pelluvia
