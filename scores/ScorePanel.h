#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace engine
{
class BoxCollider;
class Object;
class SkeletonAnimation;
class SlicedSprite;
class SpriteRenderer;
} // namespace engine

namespace pelluvia
{

class IPelText;
class ProgressIndicator;

// What both counters share (one set for the process): the shown and hidden places of the
// counters and of the top bar, and the top bar of the new navigation style with its lesson
// progress bar. -1 marks a place not computed yet.
struct ScorePanelState
{
    float yShownPosition = -1.0f;
    float currentHiddenPosY = -1.0f;
    float yHiddenPosition = -1.0f;
    float yHalfHiddenPosition = -1.0f;
    engine::Handle<engine::Object> topbarObj;
    engine::Handle<engine::Object> topbarBgObj;
    // The soft shadow under the background's lower edge (owned by the bar's object).
    engine::Handle<engine::Object> topbarShadowObj;
    engine::Handle<ProgressIndicator> lessonProgressInd;
    bool isTopBar = false;
    float topbarHeight = 0.0f;
    float topbarHightBase = 0.0f;
    float timeIdleSt = 0.0f;
    bool ForceStayShown = false;
    float topbarVisiblePosY = 0.0f;
    float prevTopbarVisiblePosY = -1.0f;
    // The background fill the screen chose for the bar at rest (SetBgFill).
    bool bgFillChosen = true;
};

// The base of the two score counters (StarScorePanel, DiamondScorePanel): a number that counts
// smoothly to its target, a small skeletal animation left of it that plays "1_score" while the
// number counts, a frame that widens with the number, and when the counter slides in and out
// (the visibility modes). In the new navigation style (isTopBar) both counters sit in one
// shared top bar with the lesson progress bar between them.
//
// Scene units; padding is PelluviaController::padding. The counters only show totals: they
// never store anything. Nothing counts or moves before SetBarShownPosition was called once.
// Main thread only.
class ScorePanel : public PelluviaController
{
public:
    static constexpr int ALWAYS_VISIBLE = 0;
    static constexpr int NEVER_VISIBLE = 1;
    static constexpr int VISIBLE_ON_NEW_SCORE = 2;
    // Seconds a counter stays up after its last change.
    static constexpr float animScoreFullTime = 1.1f;
    // The icons' skeleton scale in either style: the top bar's 40-unit canvas then takes 24
    // units (12 px on a 640x360 phone) and still stays under the window's top edge.
    static constexpr float iconScale = 0.6f;

    static inline ScorePanelState shared;
    static inline bool& isTopBar = shared.isTopBar;
    static inline bool& ForceStayShown = shared.ForceStayShown;
    // Asks for the packed skeleton at a resource path ("Spine/scores/star_score", ...) to be
    // built as a child of the counter's object, at data scale 1, y 0, without a caption; the
    // task toolkit builds it. Raised once per counter, at the first refresh that has a
    // listener; a counter without its skeleton keeps 3 padding units free for it.
    static inline engine::Signal<std::string_view, engine::Object&> skeletonWanted;

    // Target max(score, 0); without animate the shown value jumps there and the frame is
    // resized at once.
    virtual void SetScoreText(int score = 0, bool animate = true);
    // Target += scoreToAdd (negative pays); the counter shows itself.
    virtual void AddAdditionalScore(int scoreToAdd);
    // The counter shows itself and may hide again when idle.
    virtual void UpdateScore();

    void SetVisibilityMode(int mode);
    int CurrentVisibilityMode() const { return visibilityMode; }
    void ShowPanel(bool isNaviMode = false);
    void HidePanel();
    void ForceHidePanel();
    // Full (off screen) or half hiding of the top bar; returns the previous choice.
    bool SetFullHiddenMode(bool value);
    void SetBarShownPosition(float yShownPos);
    void SetTopBarPosition(bool isHide);
    void SetBgFill(bool isFull);
    // The size of the counter's tap area.
    engine::Vec2 Size() const;
    float LeftSidePosX() const;
    float RightSidePosX() const;
    // The older look's corner panel: its lower edge where it shows, in its parent's units (the
    // window's top edge less its height until a shown place is set).
    float ShownLowerEdgeY() const;
    void RefreshTrebleClef();
    static void ShowLessonProgressInd(bool show);
    // The shared top bar is sliding, or down only until the counters have been idle a while
    // (after a new score): it is about to move by itself. False without a top bar, while it
    // rests at a hidden place, and while it is held down (ShowPanel, ALWAYS_VISIBLE).
    static bool TopBarPassing();
    // The shared top bar is not at its hidden place: down, or on its way.
    static bool TopBarDown();

    float ActualScore() const { return actualScore; }
    float ScoreShownInScorePanel() const { return shown; }
    // The number drawn (its whole part, or the abbreviation).
    std::u16string ShownText() const;
    float FrameWidth() const { return backgrdWidthPrev; }
    // The icon's animation (owned by a child of the counter's object), or null.
    engine::SkeletonAnimation* ScoreAnimation() const;
    // Width kept for the icon: its "canvas" box as shown, or 3 padding units.
    float AminSprWidth() const { return aminSprWidth; }
    bool scoreWidthChanged = false;

    // The shared places and both counters' single instances and flags (tests).
    static void ResetForTests();

protected:
    // Builds the shared top bar when needed, the number and the frame; the subclass then names
    // the counter (the name is also its skeleton's) and sets its sides.
    void CreateCounter(bool stars, std::string name, int direction);
    void Update() override;
    void OnDestroy() override;
    // Refreshes text and frame; final jumps the shown value to the target.
    void RefreshScore(bool final, bool forceUpdateSpr);
    void SetTarget(float value) { actualScore = value; }
    void MarkChanged();

    engine::SpriteRenderer* rightSprite = nullptr;
    float rightObjWidth = 0.0f;
    bool isStars = false;

private:
    static void BuildTopBar();
    // Puts the bar's background at the chosen fill, or full while the bar is down or fully
    // hidden, and its shadow under it (none while the bar rests fully hidden).
    static void PlaceBg();
    void PlaceHorizontally();
    // Shows or hides the counter's number, icon and sign (the counter keeps counting).
    void ShowParts(bool show);
    // Scene units between the number and the sign at the frame's right end (a padding), so the
    // sign reads as an icon of its own rather than the number's last character; 0 without a sign.
    float SignGap() const;
    // Scene units the sign stands further in from the frame's right end than the other parts
    // from theirs (0 without a sign): at 0.7 padding its top reached into the frame's rounded
    // corner and read as cut by it.
    float SignEnd() const;
    void UpdateProgressBarWidth();
    void StepCount(float dt);
    void StepVisibility(float dt, bool idle);
    // Builds the icon when it is missing and measures the width it takes.
    void RefreshScoreAnimation();
    // "1_score" loops on track 0 while counting; an empty track when done.
    void PlayScoreAnimation(bool counting);

    IPelText* scoreTextMesh = nullptr;
    engine::SlicedSprite* frame = nullptr;
    // The older look's rim round the frame (its child, behind it); nullptr in the new style.
    engine::SlicedSprite* rim = nullptr;
    static constexpr engine::Color rimColor{0.72f, 0.76f, 0.82f, 1.0f};
    // The rim's width beyond the frame on each side (scene units).
    static float RimWidth() { return 0.3f * PelluviaController::padding; }
    engine::BoxCollider* panelCollider = nullptr;
    std::string spineName;
    engine::Handle<engine::SkeletonAnimation> scoreAnimation;
    // The skeleton was asked for (once; a missing one is not asked for again).
    bool scoreAnimationAsked = false;
    float aminSprWidth = 0.0f;
    float actualScore = 0.0f;
    float shown = 0.0f;
    int visibilityMode = NEVER_VISIBLE;
    int DirectionToShiftScoreBoard = 1;
    float timeIdle = 0.0f;
    float panelVisiblePosY = 0.0f;
    float prevPanelVisiblePosY = -1.0f;
    float lastTimeActualScoreChanged = 0.0f;
    bool isHidden = false;
    int prevVisibilityMode = -1;
    int prevScoreShownInScorePanel = -1;
    bool isFullHideMode = false;
    float backgrdWidthPrev = 0.0f;
    bool partsShown = true;
};

} // namespace pelluvia
