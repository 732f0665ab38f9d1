#pragma once

#include "engagement/PhonePromptScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class AudioSoundControl;
class BubbleUI_Script;
class ButtonS_UI;
class PelSprite;

// The rate-the-app prompt: a phone held by a hand slides up, a star flies across the screen
// again and again and the child taps five of them into the phone, then the girl of the rate
// lesson asks for store stars. "No" asks for a written feedback instead; a second "no" closes.
// Accepting passes the parental gate first (the store page is a grown-up's action); then the
// answer "stars" (or "review" after a skip or in the simplified mode) is reported, the shell
// opens the store page and the scene thanks the child once the app is back in front.
//
// Pictures: 0 the phone, 1 the hand; texts by key (TITLE, SUBTITLE, BUBBLE1, HINT, BUBBLE2,
// WELLDONE, GIVESTARS, GIVEREVIEW, GIVE, REVIEW, NO, SKIP, BUBBLE4, FEEDBACK, INPUTHERE, SEND,
// THANKS); the girl plays "0_idle" to "5_ask". Scene units (W, H the screen), seconds. Lives on
// the rate lesson's task object. Main thread only.
class RateScreen final : public PhonePromptScene
{
public:
    static constexpr int max_star_count = 5;
    // Seconds without a catch before the hint, and before the skip button shows.
    static constexpr float hintDelay = 7.0f;
    static constexpr float skipDelay = 2.3f;

    void SetSpineGO(std::vector<engine::Object*> oSceletons) override;
    void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) override;
    void SetText(const storyImage& image) override;
    void InitScene() override;
    std::string sceneName() const override { return "rate"; }
    void Update() override;

    // ---- the child's actions (the per-frame step calls them; tests too) ----
    void CatchStar();
    void OnNo();
    void OnYes();
    void OnSkip();
    void OnClose();
    // The store answer after the gate was passed.
    void OnGatePassed();
    void OnApplicationStateChange(bool isBackground) override;

    // ---- texts ----
    std::string bubble1Txt, bubble1Txt_add, bubble2Txt, welldoneTxt, giveStarsTxt, giveReviewTxt,
        btnYesTxt1 = "Give", btnReviewTxt = "Review", btnNoTxt = "No", btnSkipTxt = "Skip", bubble4Txt,
        btnYesTxt2 = "Feedback", inputHereTxt, btnSendTxt = "Send";

    // ---- state (tests) ----
    float idle_time = 0.0f, smile_time = 0.0f, needhelp_time = 0.0f, skip_time = 0.0f;
    int star_count = 0;
    int flightsStarted = 0;
    bool flying = true, smiling = false, needhelp = true, feedback_asked = false, show_skip = true,
         skip_pressed = false, isSelectGive = false, doneStarted = false, hintShown = false;
    engine::Handle<engine::Object> phoneTrf;
    engine::Handle<engine::Object> starflyObj;
    std::array<engine::Handle<PelSprite>, max_star_count> starObj;
    engine::Handle<BubbleUI_Script> girlBubble;
    engine::Handle<ButtonS_UI> btn_yes_script, btn_no_script, btn_back_script, btn_skip_script;

private:
    void PlaceLayout();
    engine::Routine SlidePhone();
    engine::Routine StarFly();
    engine::Routine StarFall();
    engine::Routine DoneFiveStars();
    engine::Routine SayThanksIe(float delay);
    engine::Routine StarsDisappear();
    void ShowGirlText(const std::string& text, bool withSound);
    void FadeGirlBubble(float alpha);
    void PlayVoice(std::string_view key);
    void PlayBubbleSound();
    void GrowButton(ButtonS_UI* button, engine::Vec3 to, float seconds);
    void StopStarFlight();
    void SetGirl(std::string_view animation, bool loop);

    engine::RoutineHandle StarFlyCo, PhoneMotionCo;
};

} // namespace pelluvia
