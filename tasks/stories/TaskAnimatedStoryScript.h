#pragma once

#include "content/tasks/prSpine.h"
#include "content/tasks/storyFrame.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class AnimStoryProgress;
class BubbleUI_Script;
class CrystalScrt;
class IPelText;
class SpineAnimControl;
class SpineTask;
class TaskAnimatedStory;
class VoiceOverDummy;
class storyImage;

// The screen of a plain animated story (and the base of the map task). A canvas
// ("BackGrdObj", bg_size story units, y down from its top) carries one picture per story
// object ("img_" + index), skeletal figures in place of the objects that have one, and text
// boxes; a movie camera moves and scales the canvas from each frame's start viewport to its
// end viewport, timed by a silent timeline (VoiceOverDummy, seconds of story time) that the
// voice-over follows. Consecutive frames sharing their first tag play as one mega frame.
// Figures run their timed animations; tapped objects pulse and play their select animation;
// a frame end that pauses shows a crystal (10 diamonds) and waits for it; a timeline bar
// (AnimStoryProgress) seeks between mega frames and switches subtitles. After the last frame a
// plain story is Done and the lesson may move on.
//
// The task model is the lesson's; everything the screen builds lies under its object and ends
// with it, as do its routines. A story without frames quits at load with a warning, and one
// whose figures cannot be built quits with an error. Main thread only.
class TaskAnimatedStoryScript : public TaskScript
{
public:
    // Mega frames of `frames`: consecutive frames with the same first tag merge into one
    // (start of the first, end of the last, phrases joined by a space); startFrIdx and
    // endFrIdx name the merged frames, macroStart/EndAudioTime the narration around them (-1
    // none). A frame listed in framesWithClickAnim that ends its group (and is not the last
    // frame) pauses; only a group's last frame keeps its pause flag.
    static std::vector<storyFrame> CreateMegaFrames(std::vector<storyFrame>& frames,
                                                    const std::vector<int>& framesWithClickAnim = {});
    // Pieces of about 70 characters of a subtitle, cut at punctuation or spaces.
    static std::vector<std::u16string> SplitSubtitle(const std::u16string& text);
    // The piece to show while the voice-over speaks `word`: from piece `from` on, the first
    // piece with a word holding it as a whole word (case ignored), or the piece after it when
    // that is its last word; `from` when none holds it.
    static int FindSpokenPiece(const std::vector<std::u16string>& pieces, int from, std::u16string_view word);
    // Diamonds for watching a story of `megaFrames` mega frames to its end.
    static int WatchingDiamonds(std::size_t megaFrames);
    // Seconds the story waits after its last frame before it ends.
    static constexpr float endDelay = 1.0f;
    // Diamonds of one crystal.
    static constexpr int crystalScore = 10;
    // Tap timeline: countdown at the start and after a tap, and the time left at which the
    // navigation bar hides.
    static constexpr float startTargetTime = 5.0f;
    static constexpr float afterTapTargetTime = 3.5f;
    static constexpr float naviBarHideTime = 1.0f;

    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    void RunTask(bool isNavigationEnable = true) override;
    void StopTask() override;
    void SaveResult() override;
    bool AnimHelper() override;
    void SetPause(bool value) override;
    bool NextSlide() override;
    bool PrevSlide() override;

    // Restarts the camera at mega frame megaFrameIdx: everything running stops, the timeline
    // moves to the mega frame's start.
    void RestartCamera(int megaFrameIdx);
    // The bar's seek callback: pct in percent (outside 0..100 ignored).
    void SeekByProgressPct(float pct, int idx, bool isDrag);
    // A crystal's tap: continues a paused story and adds the score to the diamonds.
    void OnClickScCrystal(int score, float locXpos, int idx);
    // The story's settings: pauses it and opens the "Subtitles" and "Timeline" check boxes
    // (nothing while another dialog is shown); OK resumes it.
    void SettingsDialog();
    // "Subtitles" switches the caption button, "Timeline" stores "hideTimelineByTimeout".
    void OnToggleAnimStoryCheckBox(bool isCheck, const std::string& flag);
    // Gives the voice-over player a silent clip "PelSilence" (one channel, 44100 Hz) of the
    // model's silence length when that covers `duration` seconds, else of duration + 3 s.
    void CreateSilence(float duration);
    // Seconds of unpaused play after which a camera start checks its voice-over.
    static constexpr float watchDogDelay = 0.7f;
    // Seconds the developer countdown before the camera lasts, and its step.
    static constexpr float countdownLength = 5.0f;
    static constexpr float countdownStep = 0.125f;
    bool IsWatchDogArmed() const { return watchDogTime > -1.0f; }

    int CurFrameIdx() const { return curFrameIdx; }
    int CurMegaFrameIdx() const { return curMegaFrameIdx; }
    const std::u16string& PhrText() const { return phrText; }
    bool EndPlay() const { return endPlay; }
    bool IsPausedMoving() const { return _PauseMoving; }
    bool IsInternalPause() const { return isInternalPause; }
    bool IsCamClickable() const { return isCamClickable; }
    bool IsSubtitlesHidden() const { return hideHeaderText; }
    const std::vector<storyFrame>& MegaFrames() const { return megaFramesData; }
    // Per frame, from the camera's start: when it starts (seconds of story time) and whether
    // it is entered by a cut.
    const std::vector<float>& EffectiveStarts() const { return taskFrames_start_timestamp; }
    const std::vector<bool>& SpecialTransitions() const { return isSpecialTransition; }
    const std::vector<engine::Handle<engine::Object>>& SkeletonObjs() const { return skeletonObjs; }
    const std::vector<engine::Handle<engine::Object>>& Images() const { return images; }
    // The canvas the movie camera moves and scales ("BackGrdObj"); null before the pictures load.
    const engine::Object* Canvas() const { return taskBgImageObj.Get(); }
    // The x span (left, right; screen units of the task object) that the viewport's masks at
    // the screen's sides leave seen; the window's whole width where none stands there.
    engine::Vec2 UnmaskedSpanX() const;
    CrystalScrt* PauseCrystal() const;
    AnimStoryProgress* Progress() const;
    VoiceOverDummy* Timeline() const;
    int AdditionalScoreStock() const { return taskAdditionalScoreStock; }
    // The caption colour that reads on a band of bandColor (clear: the kit's light band), taken
    // over the story's light page: white, or darkCaptionColor on a light band.
    static engine::Color CaptionColorOn(engine::Color bandColor);
    // The band a story's caption stands on: a faint one (alpha below 0.6) becomes storyBandColor,
    // any other stays.
    static engine::Color BandFor(engine::Color bandColor);
    static constexpr engine::Color storyBandColor{60.0f / 255.0f, 45.0f / 255.0f, 30.0f / 255.0f,
                                                  200.0f / 255.0f};
    // Seconds the old caption takes to fade out before the next, at the end of the pause.
    static constexpr float captionFadeOutTime = 0.4f;
    static constexpr engine::Color darkCaptionColor{74.0f / 255.0f, 52.0f / 255.0f, 28.0f / 255.0f, 1.0f};

    // The lower edge of the shown subtitle header, screen units up from the window's middle; the
    // window's top without a header.
    float HeaderLowerEdge() const;
    // The top of what stands at the window's bottom, screen units up from its middle: the
    // navigation bar, or the timeline raised over it.
    float BarsTopY() const;

protected:
    virtual void CreateExObjs() {}
    virtual void OnRunTask() {}
    // A tapped story object (index into the model's objects); false for none.
    virtual bool OnClickVisibility(int itemIdx);

    // Hears every tapped story object (Visibility) for the screen's lifetime.
    void ListenToClicks();
    void OnStart(TaskAnimatedStory* model);
    // Shows (true) or hides the subtitles.
    void EnableSubTitles(bool value);
    void DoPause(bool value, bool isExternalCall);
    void DoPauseVoiceOverIfNeed(bool value);
    void StopAllPauses();
    // Plays the object's select animation (animName) or its deselect one (animName + "_").
    void PlaySelectAnim(const storyImage& storyItem, bool selected);
    SpineAnimControl* GetAnimControlObjBySpineId(int spineId, const std::string& animName, int& trIdx);
    bool IsBackGrdImg() const { return isBackGrdImg; }
    void SetIsBackGrdImg(bool value) { isBackGrdImg = value; }
    TaskAnimatedStory* Model() const { return task; }
    // The canvas framing (scale, and position in the screen's units) that the camera is about to
    // give the viewport of `viewSize` at `viewAt` (canvas units, top-left, y downwards), the
    // viewport whole on the window; a screen whose own controls cover part of the window may
    // scale and move it. A wide window keeps it. A tall one, which shows a wide viewport as a
    // band across its middle, comes closer: as far as the figures (FiguresBox) stand whole in the
    // room between the header, the window's sides and the bars (a padding off each), and the
    // viewport grows no taller than that room, moving the least that brings the figures in; a
    // figure reaching past the viewport counts whole, so that coming closer never cuts one.
    virtual void FitFraming(engine::Vec2 viewSize, engine::Vec2 viewAt, float& scale,
                            engine::Vec3& lpos) const;
    // The box (canvas units, y downwards) of the story's drawn objects (DrawnOnCanvas) that
    // reach into the viewport of `viewSize` at `viewAt`. Each counts as far as it lies in the
    // viewport, or, with `whole`, whole and as large as it is drawn now (DrawnBox with the
    // growth GrowFigures last gave it). False, and low and high unset, when none reaches into it.
    bool FiguresBox(engine::Vec2 viewSize, engine::Vec2 viewAt, bool whole, engine::Vec2& low,
                    engine::Vec2& high) const;
    // Moves the framing's position `lpos` (scale `scale`) the least that brings the box low..high
    // (canvas units) within the window's sides, a padding in, and between roomTop and roomBottom
    // (screen units up from the window's middle); the left and top edges win in a room too small.
    void MoveIntoRoom(engine::Vec2 low, engine::Vec2 high, float roomTop, float roomBottom, float scale,
                      engine::Vec3& lpos) const;

    // The story paused itself or was paused from outside.
    bool _PauseMoving = false;
    bool endPlay = false;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void InitObjs();
    void TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    // Behind every picture of the canvas, a box that takes the taps nothing in front takes, so
    // that a tap anywhere on the story brings back the bar and its way out. It reaches a canvas
    // past each edge, into the bands a window of another shape leaves beside the canvas.
    void AddStoryTapBox(engine::Object& canvas, const TaskAnimatedStory& story);
    // Under a story text quad, a plate of the text's bubble colour of the text's box size
    // (canvas units); nothing for a clear colour or an empty size.
    static void AddTextPlate(engine::Object& quad, const storyImage& image, engine::Vec2 size);
    // How much a story text and its plate grow about their middle: on a tall window, where the
    // camera fits the viewport to the width, by up to the window's aspect, as far as nine tenths
    // of the narrowest viewport allow; 1 on a wide window.
    float TextGrowth(const storyImage& image) const;
    // How much story object `idx` (a picture or a figure, not a text or the backdrop) of a plain
    // story grows about the middle of its lower edge, where it stands: on a tall window, where
    // the camera fits a wide viewport to the width and the figures stand small in the sky and
    // grass, by up to the window's aspect (at most figureGrowthMost), as far as it stays on the
    // canvas and inside every viewport that shows it whole across, and comes no nearer across
    // to any drawn object (DrawnOnCanvas, a text or caption card at its drawn size) that its box
    // does not already meet: another figure grown by the same share at most, anything else as
    // drawn. 1 on a wide window, for a map and for any other object.
    float FigureGrowth(std::size_t idx) const;
    static constexpr float figureGrowthMost = 1.5f;
    // Story object `image` is drawn on the canvas: a picture, text or figure, or a tap area of
    // one, larger than a unit, and not a backdrop covering the canvas.
    bool DrawnOnCanvas(const storyImage& image) const;
    // A shown caption card (a story object with a text) lies in the viewport of `viewSize` at
    // `viewAt` (canvas units, top-left corner, y downwards).
    bool CaptionCardIn(engine::Vec2 viewSize, engine::Vec2 viewAt) const;
    // The box (canvas units, y downwards: top-left `a`, bottom-right `b`) that story object
    // `image` is drawn in: a text grown about its middle (TextGrowth), anything else grown by
    // `figureGrow` about the middle of its lower edge.
    void DrawnBox(const storyImage& image, float figureGrow, engine::Vec2& a, engine::Vec2& b) const;
    // Scales and places every picture of the canvas for the window as it is now, a figure grown
    // by FigureGrowth with its feet kept, and notes the growths and the window's size; a
    // running tap pulse is finished first, so that it does not end at the old size.
    void GrowFigures();
    // The canvas's backdrop (its farthest picture that covers the whole canvas) goes on past the
    // canvas's four edges, each edge row or column of its pixels stretched outward, so that where
    // a window of another shape than the viewport leaves bands beside the canvas (a wide story on
    // a tall window) the scene, not the bare page, reaches the window's edges. The strips lie
    // nearer than the viewport masks (they hide what stands beyond the canvas just as well) and
    // behind the story's controls. Nothing without such a picture.
    static void AddBackdropEdges(engine::Object& canvas, const TaskAnimatedStory& story,
                                 const std::vector<std::shared_ptr<engine::Texture>>& textures);
    void SetSpineGO(std::vector<engine::Object*> objects);
    void PreSetTask();
    std::vector<int> GetFramesWithClickAnim();
    // The canvas scale and position that show the viewport of frame idx's start or end.
    float GetBgImageScaleAndPos(engine::Vec3& lpos, int idx, bool isStart) const;
    void ApplyFraming(float scale, engine::Vec3 lpos);
    // Where the current frame's viewport leaves the screen's sides or top and bottom free (a wide
    // story on a tall window), the free bands show the rest of the canvas and two depth masks
    // hide what lies beyond the canvas's edge, so that what the story keeps off its scene (a
    // character waiting to come in) stays unseen while its pictures are never cut at the
    // viewport; the story's own subtitle, progress bar and buttons lie nearer and stay. Screen
    // units of the task object; follows the canvas as the camera moves it.
    void UpdateViewportMasks();
    // The subtitle `text` in the header bubble: the old text fades over fadeTime seconds, the
    // new one fades in over 0.3 s.
    void ShowSubtitle(const std::u16string& text, float fadeTime);
    engine::Routine Text_FadeOut(float ftime, std::u16string sText);
    // The caption's alpha (0..1) in the subtitle colour; nothing without a header.
    void SetCaptionAlpha(float alpha);
    // Lays text (and the task's bracketed subtitle) out in the header bubble.
    void LayCaption(const std::u16string& text);
    // Ends a caption fade still running: the caption asked for last stands laid out in full.
    void ShowCaptionWhole();
    // Shows or hides the header bubble's band (its sprites); the text is left as it is.
    void ShowCaptionBand(bool value);
    void SetTextByTime(float t);
    int GetMegaFrameIdxByFrIdx(int frIdx) const;
    int GetMegaFrameIndexByTime(float time, bool isDrag);
    void StopMovingCamera();
    engine::Routine Start_MovieCamera(bool isRestart, float restartTime);
    engine::Routine RestartCameraIe(int megaFrameIdx);
    engine::Routine EndOfStory();
    engine::Routine WaitTimeline(float until, bool first);
    engine::Routine ShowTextByVoTimeIe();
    // Skeleton timestamps.
    void RunSpineAnimations(float time);
    engine::Routine IeRunSpineAnimation(engine::Handle<SpineAnimControl> animControl, int imageIdx,
                                        int entryIdx);
    void StopAllSpineAudio();
    void StopSpineAnimationCoList();
    // Crystals.
    void SetVisibleAllCrystals(bool value);
    // Sizes every figure's crystals to the same size on screen at the canvas's zoom and their
    // figure's growth, never under a finger's target.
    void SizeCrystals();
    void PauseCrystalShow();
    // A shown, untaken diamond of a figure, else (unless diamondsOnly) a shown marker on a
    // figure's box; null when there is neither.
    CrystalScrt* ShownCrystalToTap(bool diamondsOnly = false) const;
    // Under the automatic test: the next hand hint taps the first diamond shown on a figure, or
    // the marker on a figure's box (none pending when neither shows).
    void PointHandAtShownCrystal();
    // A tapped story object ends a frame end's pause that no diamond is there to end.
    void EndPauseOnFigureTap(int itemIdx);
    // The end of the story makes a plain story Done unless its model does not, on a story
    // that was still Opened.
    bool SetsDoneAtEnd() const;
    // Leaving from the last mega frame before the camera's end: the end's status, stars and
    // done state, as if the camera had got there.
    void CountLeavingAsEnd();
    void OnEndMovingCamera();
    void SetProgress();
    void OnStoryTap(bool onSkeletonArea, engine::Object* hitObject);
    // While the story keeps the navigation bar hidden, a button in the lower left corner, above
    // the timeline, shows the child that the way back and on is there: a tap on it brings the bar,
    // as a tap on the story does. Made when first needed, hidden whenever such a tap would not
    // bring the bar (the bar shows, the timeline is hidden, or movie mode).
    void UpdateBarTab(bool naviBarVisible);
    // Replaces a voice-over that does not play by silence and starts the story again.
    void CheckWatchDog(float deltaTime);
    // The caption button was switched: counted ("ccClicks") and the tap countdown armed.
    void OnCaptionToggled();
    // The lesson's navigation bar is on screen.
    static bool NaviBarVisible();
    engine::Routine CountdownIe();
    // The screen as it stands, in front of the story, fading out over `time` seconds (skipped
    // on a device slow at reading pixels unless forced, and while the last fade plays).
    engine::Routine DoScreenShot(float time, bool force);

    TaskAnimatedStory* task = nullptr;
    engine::Handle<engine::Object> taskBgImageObj;
    std::vector<engine::Handle<engine::Object>> images;
    // Per entry of images, the growth GrowFigures gave it (1 until then), and the window's size
    // (screen units) it grew them for: a turn of the window grows them again.
    std::vector<float> figureGrowths;
    engine::Vec2 grownFor{0.0f};
    // The header ("bubble" area) and its bubble, which carries the subtitles.
    engine::Handle<BubbleUI_Script> phrTextObjBubble;
    engine::Handle<engine::Object> bgHeaderArea;
    float hiddenHeaderAreaYpos = 0.0f;
    float shownHeaderAreaYpos = 0.0f;
    float headerAreaHeight = 0.0f;
    engine::Color defaultTitleTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool hideHeaderText = false;
    bool hideTimelineByTimeout = false;
    bool subscribingCaption = false;
    engine::Handle<SpineTask> spineTask;
    std::vector<prSpine> lstSpines;
    std::vector<engine::Handle<engine::Object>> skeletonObjs;
    bool isSpines = false;
    engine::Handle<AnimStoryProgress> animStoryProgress;
    bool isBackGrdImg = false;
    engine::Handle<VoiceOverDummy> voiceOverDummy;
    bool isTimelineNotAudio = true;
    bool isShowTextByTime = false;
    bool isCamClickable = false;
    std::vector<storyFrame> megaFramesData;
    bool isNavigationBarShowOnEnd = true;
    engine::RoutineHandle MoveieCameraCoroutine;
    std::u16string phrText;
    std::vector<float> taskFrames_start_timestamp;
    std::vector<bool> isSpecialTransition;
    int seekMegaFrameIdx = -1;
    float startRestartTime = -10.0f;
    float startTapTime = -10.0f;
    int lastMegaFrameIdx = -1;
    engine::RoutineHandle RestartCameraCo;
    int curMegaFrameIdx = -1;
    std::vector<int> megaFramesWithClickAmim;
    std::vector<int> framesWithClickAmim;
    int megaRegionIdxLast = -1;
    std::u16string megaRegionText;
    std::u16string regionTextLast;
    std::vector<std::u16string> rtexts;
    int findParagIdx = 0;
    float lastWordEnd = -1.0f;
    engine::RoutineHandle ShowTextByTimeCo;
    // The caption's fade, one at a time.
    engine::RoutineHandle subtitleCo;
    // Smallest side of a figure's diamond shown at a pause, as a share of the screen's shorter
    // side (the crystal template is 3 padding units wide).
    static constexpr float shownCrystalMinShare = 0.075f;
    bool isHelperAnimForCrystal = false;
    engine::Vec3 crystalPosition{0.0f};
    engine::Handle<CrystalScrt> pauseCrystalScrt;
    bool isInternalPause = false;
    int curFrameIdx = -1;
    // The button of UpdateBarTab; null until first needed.
    engine::Handle<engine::Object> barTab;
    // Its side, scene units: a fingertip's target.
    static constexpr float barTabSide = 88.0f;
    // The two masks of UpdateViewportMasks, made when first needed.
    engine::Handle<engine::Object> viewportMasks[2];
    // The masks' surface in the task object's z: in front of the canvas (z 30, its pictures and
    // characters at least 10 nearer), behind the story's own controls (z 0 and nearer).
    static constexpr float viewportMaskZ = 10.0f;
    float audioPausefrEndTime = -1.0f;
    std::vector<engine::RoutineHandle> SpineAnimationCoList;
    float targetTime = startTargetTime;
    bool timerEnable = false;
    int taskAdditionalScoreStock = 0;
    std::vector<int> pauseRegionsLst;
    bool isAnimClicableAndFramePaused = false;
    float watchDogTime = -1.0f;
    engine::Handle<engine::Object> pLightSnow;
    engine::Handle<engine::Object> scrShotSprite;
    engine::TweenHandle transitionScrSh;
};

} // namespace pelluvia
