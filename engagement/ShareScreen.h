#pragma once

#include "engagement/PhonePromptScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class PelSprite;

// The share-the-app prompt: a phone held by a hand slides up with the app's icon in a signal
// bubble; the child drags the icon up and away, a grown-up answers the parental gate, the girl
// of the share lesson jumps for joy and the answer "go_share" lets the shell open the share
// sheet with the invitation text. The 20 diamonds follow a completed share only (the share
// sheet's report), once. Without the girl the scene still reports and closes after the gate.
//
// Pictures: 0 the phone, 1 the hand, 2 the app icon, 3 the signal bubble; texts TITLE,
// SUBTITLE, THANKS; the girl plays "3_seephone" and "1_jump". Scene units (W, H the screen),
// seconds. Lives on the share lesson's task object. Main thread only.
class ShareScreen final : public PhonePromptScene
{
public:
    static constexpr int shareReward = 20;
    // Seconds between the hand demos, and before the glitter.
    static constexpr float helperRepeat = 7.0f;
    static constexpr float glitterDelay = 5.0f;

    void SetSpineGO(std::vector<engine::Object*> oSceletons) override;
    void SetBubbles(Task::Area& areaData, int index) override;
    void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) override;
    void SetText(const storyImage& image) override;
    void InitScene() override;
    std::string sceneName() const override { return "share"; }
    void ShowHelper(bool isHint = false) override;
    void LateUpdate() override;

    // ---- steps (the per-frame step calls them; tests too) ----
    // The icon left its place far enough: it flies off and the gate follows.
    void SendIcon(float impulse);
    void OnInputDialogOkButtonClick();
    void OnApplicationStateChange(bool isBackground) override;

    std::string captcha_title = "Title", captcha_note = "description";

    // ---- state (tests) ----
    float idle_time = 0.0f, helper_time = 0.0f;
    float dragDistance = 0.0f;
    float IconImpulse = 0.0f;
    bool DraggedIcon = false, is_slidephone = true, SendingIcon = false, go_share = false, ShowGlitter = true,
         IsShownGlitter = false, isAdded = false, captchaShow = false, thanksStarted = false;
    int helperRuns = 0;
    engine::Vec3 IconTargetPos{158.0f, 568.0f, -2.0f};
    engine::Vec3 IconInitPos{0.0f};
    engine::Handle<engine::Object> PhoneTrf;
    engine::Handle<engine::Object> BubbleTrf;
    engine::Handle<PelSprite> GlitterSprite;
    engine::Handle<ButtonS_UI> btn_bcks;

private:
    engine::Routine SlidePhone();
    engine::Routine BubbleTransparency();
    engine::Routine MoveIcon(engine::Vec3 target);
    engine::Routine GlitterAnim();
    engine::Routine SayThanksIe(float delay);
    void ShowCaptcha();
    void StopIconMove();
    void PlayVoice(std::string_view key, float* length = nullptr);
    void StartThanks(float delay);

    engine::RoutineHandle MoveIconCo;
    bool phoneSettled = false;
    float titleLength = 0.0f;
    bool jumpThanksStarted = false;
};

} // namespace pelluvia
