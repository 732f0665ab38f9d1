#pragma once

#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

class StreamingAudioSourceInterop;
class TaskSlideshow;
class AnimStoryProgress;
class BubbleUI_Script;
class ScrollingHelper;

// The slideshow task: a row of slides (a picture with its text under it) narrated by the task's
// one voice-over. The child swipes between slides or uses the navigation bar's forward and back
// buttons; with auto-play the slides follow the voice-over by their time stamps (slide i ends
// at its time stamp). A progress bar shows the voice-over's progress with one crystal per slide;
// tapping a crystal moves voice-over and slides there. The task is done on its last slide.
//
// Three holders ("Previous", "Current", "Next" under "Slides") take turns; slIdxs names which is
// left, middle and right. Scene units (W x H the screen, p the padding unit), seconds.
class TaskSlideshowScript final : public TaskScript
{
public:
    static constexpr float SLIDE_ANIMATION_DURATION = 0.5f;
    static constexpr float slideMovingSpeed = 850.0f;
    static constexpr float textAreaMinHeight = 150.0f;
    static constexpr float slideTextDefPosZ = -10.0f;
    // The room, in paddings, a caption keeps above the slide's lower edge, so that its last line
    // does not sit on the progress bar just under the slide.
    static constexpr float captionFootPaddings = 2.0f;
    // The least size, in scene units, of a slide's text; a longer text scrolls in its slot.
    static constexpr float leastTextSize = 28.0f;
    // The largest size, in scene units, a caption of one line grows to in its slot.
    static constexpr float largestTextSize = 60.0f;
    // The margin, in paddings, round the picture of a slide without a text.
    static constexpr float uncaptionedMargin = 2.0f;
    // Builds the object of the stored template "Prefabs/Tasks/Slideshow/TaskSlideshow".
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void RunTask(bool isNavigationEnable = true) override;
    bool AnimHelper() override;
    void SaveResult() override;
    void SetPause(bool value) override;
    bool NextSlide() override;
    bool PrevSlide() override;

    void SeekByProgressPct(float pct, int idx, bool isDrag);
    void Seek(float fraction, int idx);
    void ScrollToIdx(int newIdx, float duration);
    void ScrollForward(float duration);
    void ScrollBackward(float duration);
    void AutoPlayNextSlide();
    void SetTaskDone();

    int CurrentIdx() const { return currentIdx; }
    bool IsLastSlide() const { return isLastSlide; }
    bool IsVoiceOverFinished() const { return isVoiceOverFinished; }
    bool IsScrolling() const { return currSlideTw.IsPlaying(); }
    float CurrentSlideTimestamp() const { return currentSlideTimestamp; }
    // The holder shown left (0), in the middle (1) or right (2).
    engine::Object* Holder(int side) const;
    AnimStoryProgress* Progress() const;
    // The scroll view of the long text on the holder at `side`, null when its text fits.
    ScrollingHelper* TextScroll(int side) const;
    // The slide index a holder shows, -1 when none.
    int SlideIn(int side) const;

    // A slide text's box: its width and the y of its lower edge, in the screen's units.
    struct CaptionBox
    {
        float width = 0.0f;
        float bottom = 0.0f;
    };
    // The centred box of `width` from `top` down to `bottom` (screen y), made to keep out of the
    // window's lower corners where the pointing hand rests on the forward button: it ends above
    // the hand or narrows beside it, whichever leaves the larger box. Builds the hand when it
    // is missing, to know its size.
    static CaptionBox ClearOfTheHand(float width, float top, float bottom);

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void AdjustBackgrounds();
    void FillHolder(engine::Object* holder, int slide, const std::shared_ptr<engine::Texture>& texture);
    // Shows the rim "ImageRim" round a fully opaque picture (`opaque`) shown at `size` at local y
    // under the slide's background, or hides it for any other picture.
    void FrameOpaquePicture(engine::Object& background, bool opaque, engine::Vec2 size, float y);
    // Puts the slide's text under the picture with its top at `top` (local to the background):
    // in the slot itself when textHeight fits it, else in a scroll view of the slot's size.
    void PlaceText(engine::Object& background, BubbleUI_Script& bubble, engine::Vec3 top,
                   engine::Vec2 slotSize, float textHeight);
    // A caption fitted on one line grows to its best fit up to largestTextSize, only if that fit
    // stays one line in its box; any other caption keeps its fitted size.
    static void GrowOneLineCaption(IPelText& words);
    void RequestPicture(int slide, std::function<void(std::shared_ptr<engine::Texture>)> done);
    void FirstTextureLoaded(std::shared_ptr<engine::Texture> texture);
    void OnScrollEnd(bool forward, bool jumped);
    engine::Routine InitAnimProgress();
    void UpdateSwipe();
    void ReleaseForwardButton();
    StreamingAudioSourceInterop* Voice() const;
    float SlideEnd(int slide) const;

    TaskSlideshow* task = nullptr;
    int currentIdx = 0;
    std::array<engine::Handle<engine::Object>, 3> slidesTrfs;
    std::array<int, 3> slIdxs{0, 1, 2};
    std::array<int, 3> holderSlide{-1, -1, -1};
    std::vector<std::shared_ptr<engine::Texture>> slideTextures;
    engine::Handle<engine::Object> slideDraggedTrf;
    float mouseDragStartedPosX = 0.0f;
    bool returning = false;
    int paginate = 0;
    engine::TweenHandle currSlideTw;
    float currentSlideTimestamp = -1.0f;
    bool isSetLastTimeStamp = false;
    bool textureToBeShownReady = false;
    bool isFwdButShow = false;
    bool isLastSlide = false;
    bool isVoiceOverStarted = false;
    bool isVoiceOverFinished = false;
    bool isBtnTimerSetted = false;
    bool isSeeking = false;
    bool isSeekMode = false;
    bool wasPressed = false;
    double voiceSeenPlayingAt = -1.0; // real time the voice-over was first seen playing
    engine::Handle<AnimStoryProgress> animStoryProgress;
    float backgroundSizeY = 0.0f;
    float backgroundPosY = 0.0f;
    float backgroundUpperPosY = 0.0f;
    float slideImageMaxWidth = 0.0f;
    float animProgressAreaHeight = 0.0f;
    engine::Color backgrdColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color fontColor{0.0f, 0.0f, 0.0f, 0.0f};
    int textAlignment = 0;
    std::string bibleLinkColorStr; // "#RRGGBBAA" of Bible links in the slide texts, "" for the default
    engine::RoutineHandle progressRoutine;
};

} // namespace pelluvia
