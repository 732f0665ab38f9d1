#pragma once

#include "app/ColorUtils.h"
#include "content/tasks/storyFrame.h"
#include "tasks/stories/SystemScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class Captcha;
class CustomParticles;
class IPelText;
class SkeletonAnimation;
class ScrollingHandler;

// The invitation to printed paper lessons: a slide show that congratulates the child, shows the
// stars and diamonds and explains the paper lessons, and a last slide on which a grown-up asks
// for them by e-mail (behind the parental gate when the server says so). Modes (set by the
// opener before the scene is built, cleared when it closes): magnet (one page), engagement
// (slide 0, then the magnet page), by-button (slides 2 to 4) and invitation (slides 0 to 4).
// Every way out replies (isHelping false) with the reply and the name of the last slide shown.
//
// "accepted" is the reply only once Yes was pressed. After the request, each return to the
// foreground asks the back end (emailCheckAsked) whether the e-mail with the user's token has
// arrived: at most 6 requests per return, each waited for at most 10 s; a confirmed e-mail
// closes the scene with "requestReceived" after a popup. Without a stored token a message says
// the request cannot be confirmed automatically, and nothing is asked.
//
// Texts by key (see SetText); skeletons 0 kids, 1 fill, 2 send, 3 get, 4 magnet, 5 give device.
// Scene units (W, H the screen, P the padding unit), seconds. Lives on the paper lesson's task
// object. Main thread only.
class PaperScene final : public SystemScene
{
public:
    // The paper-lesson address: the recipient of the request, highlighted in the instructions.
    static constexpr std::string_view paperLessonsEmail = "paper@pelluvia.example";
    static constexpr int slideCount = 5;

    // ---- the opener's flags (EngagementMode and ByButtonMode exclude each other) ----
    static bool EngagementMode();
    static void SetEngagementMode(bool value);
    static bool ByButtonMode();
    static void SetByButtonMode(bool value);
    static bool ShowMagnet();
    static void SetShowMagnet(bool value);
    static float TotalProgress();
    static void SetTotalProgress(float percent);
    static void ClearState();

    // Asks the back end whether the request e-mail with the stored token has arrived; the
    // answer comes through the callback (never when the account declines to ask).
    static inline engine::Signal<const std::function<void(bool received)>&> emailCheckAsked;

    void SetSpineGO(std::vector<engine::Object*> oSceletons) override;
    void SetBubbles(Task::Area& areaData, int index) override;
    void OnStart() override;
    void SetText(const storyImage& image) override;
    void InitScene() override;
    std::string sceneName() const override { return "paperInvite"; }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves to slide `nextSlideNum`: -1 when it does not exist or lies below the first.
    int SlideManage(int nextSlideNum);
    // The e-mail of the request: body, subject, no file, the paper address, as text.
    void SendUsEmail();
    std::string MailBody() const;
    void OnApplicationStateChange(bool isBackground);
    // The gate was passed (true) or left (callbackBack).
    void OnGateAnswered(bool passed);
    void OnGateBack();
    // The instructions with the address highlighted.
    std::string InstructionsText() const;

    // ---- texts ----
    std::string scoreTxt, head1Txt, head1EngmntTxt, head2Txt, head3Txt, head4Txt, head5Txt, congratsTxt,
        attentionTxt, note2Txt, note3Txt, note4Txt, note5Txt, mailBodyTxt, magnet0Txt, yesTxt, laterTxt,
        acceptTxt, getRequestTxt, capBtnTxt;

    // ---- state (tests) ----
    int slideNum = 0, slideMinNum = 0, slideMaxNum = 4, slideNumStartFrom = 2;
    bool changeSlides = false;
    float idleTime = 0.0f;
    float slideChangeTime = 0.4f, btnBackDelay = 1.5f;
    float slideMoveStep = 0.0f;
    int thresholdAge = 13;
    std::string response, param;
    bool userWantAccept = false, WasEmailReceived = false, DidGetServerResponse = false, AutoAccept = false,
         EmailCheckInProgress = false, closed = false;
    int emailRequests = 0;
    // The voice line that plays after its delay (tests read it).
    std::string pendingVoice, lastVoice;
    engine::Vec2 panelDim{0.0f};
    std::array<engine::Handle<engine::Object>, slideCount> slide;
    // The shown slide's scrolling handler, none while the slides change.
    engine::Handle<ScrollingHandler> scroller;
    std::vector<engine::Handle<engine::Object>> dot;
    engine::Handle<ButtonS_UI> backBtn, backwardBtn, forwardBtn, acceptBtn, yesBtn, laterBtn;
    // The text objects (each carries an IPelText).
    std::array<engine::Handle<engine::Object>, 2> scoreBoardLines;
    engine::Handle<engine::Object> panelObj, header0Obj, header1Obj, header2Obj, header3Obj, header4Obj,
        magnetHeader, scoreBoardObj;
    engine::Handle<engine::Object> note2, note3, note4, note5;
    // The congratulation in the children's speech field ("TextField_text" under kidsSpine).
    engine::Handle<engine::Object> spineText;
    engine::Handle<CustomParticles> pEmitter;
    engine::Handle<Captcha> cap;
    engine::Handle<engine::Object> kidsSpine, fillBlankSpine, sendBlankSpine, getBlankSpine, magnetSpine,
        giveDeviceSpine, kidsSpine2;
    std::vector<storyFrame> movCamFrames;

private:
    // The congratulation text in the speech field of the children's skeleton, when it has one
    // (a "text_field" child with a polygon area).
    void AddSpeechText(engine::Object& kids);
    void SetSlideState(int index, bool state);
    void Slide0SetState(bool state);
    void SlideMagnetState(bool state);
    void Slide1SetState(bool state);
    // The header and note of a later slide, made on its first showing.
    void EnsureSlideTexts(engine::Object& page, engine::Handle<engine::Object>& header,
                          const std::string& headerText, engine::Handle<engine::Object>& note,
                          const std::string& noteText);
    void Slide2SetState(bool state);
    void Slide3SetState(bool state);
    void Slide4SetState(bool state);
    engine::Object* CreateHeader(engine::Object& parent, engine::Vec3 position, const std::string& caption);
    IPelText* CreateNote(engine::Object& parent, engine::Vec3 position, engine::Vec2 size,
                         const std::string& caption, engine::Color colour);
    engine::Object* ScoreBoard(engine::Object& parent, engine::Vec3 position, engine::Vec2 size);
    void DelayPlay(std::string frameText, float delay);
    void DelayShow(engine::Object& object, float delay);
    engine::Routine ScoreCount(engine::Handle<engine::Object> line, int maxScore, float duration);
    engine::Routine Slide3Spines();
    engine::Routine Slide4Co();
    engine::Routine CheckEmail();
    void ShowCaptcha();
    void CloseWith(std::string reply);
    void StopRoutines();
    void SetDot(int index, bool current);
    // Takes slide slideIndex's scrolling handler as the shown one and sets it to pull the slide
    // sideways over one screen, so that it springs back unless the pull turns the page.
    void InitScrollController(int slideIndex);
    // The handler's step, and the page turn once the slide is pulled a quarter of the screen.
    void ScrollStep();
    void GrowCloseButton(float delay);
    ButtonS_UI* MakeWideButton(engine::Object& parent, engine::Vec3 at, const std::string& caption,
                               const char* name);

    engine::RoutineHandle delayCo, delayPlayCo, slide3Co, slide4Co, checkCo;
    int appStateSubscription = -1;
    float bgInitPos = 0.0f, bgMoveStep = 0.0f;
    bool slide3Started = false;
    engine::Color yellowColor = ColorUtils::Theme(PelluviaColors::Yellow);
};

} // namespace pelluvia
