#pragma once

#include "app/PelluviaController.h"
#include "app/ShowDoneMode.h"
#include "app/TransitionMode.h"
#include "tasks/toolkit/DraggingHandler.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class ItemAnim;
class LessonScoreStars;
class PelSprite;
class TaskScript;
class TransitionScreen;

// The shared state of the transition screen, with its values before start-up.
struct TransitionScreenShared
{
    // The new navigation style; always equal to PelluviaController::IsNewNavi (set with it).
    bool isNewStyle = false;
    // Overlay opacity of the new style.
    float fadeValue = 0.4f;
    engine::Handle<TransitionScreen> instance;
    // The task-star row shown on the overlay or moved onto the pull-down panel; empty when none.
    engine::Handle<LessonScoreStars> lessonScoreStars;
    // Fired once when the first part of a transition ends (true: a reward character was
    // shown), then cleared.
    engine::Signal<bool> onEndEffectPart;
};

// The single full-screen dark overlay "TransitionScreenObj" of the lesson player, a child of
// the lesson scene's object. It covers the screen while a task changes to the next, stages what
// the finished task earned (a glad or sad reward character with its spoken encouragement and
// the row of task stars with the current task's star animated), and runs the reward-and-done
// sequence (ShowRewardAndDonePanel) after the done button, the up button or a task change. The
// overlay rests over the screen (local x 0) or parked left of it (hiddenPosX); while it covers
// the screen its colliders swallow touches. It owns the reward character and the star row while
// they are on it. Scene units (W, H the safe screen, p the padding unit), seconds; every wait
// and tween of the transition and the sequence goes through LessIfTest except where noted.
// Each step skips itself when its partner (lesson scene, task, star row, panel) is missing.
// Main thread only.
class TransitionScreen final : public PelluviaController
{
    static inline TransitionScreenShared shared;

public:
    static inline bool& isNewStyle = shared.isNewStyle;
    static inline float& fadeValue = shared.fadeValue;
    static inline engine::Handle<LessonScoreStars>& lessonScoreStars = shared.lessonScoreStars;
    static void ResetForTests() { shared = TransitionScreenShared(); }

    // The screen, created on first use: the overlay (W + p by the unsafe screen height, black at
    // fadeValue in the new style, 0.7 in the old) with 3D and 2D colliders, parked at
    // (-(W + 1.5 p), -objectsPosYoffset, transScreenPosZ) under the lesson scene (a root without
    // one). Null without a world.
    static TransitionScreen* Instance();
    static bool IsInstance();
    // The overlay's object, or null without a screen (does not create one).
    static engine::Object* InstanceObject();
    // Stops the reward sequence, destroys the done, pull-down and reward panels and the overlay.
    static void DestroyInstance();
    // x, or max(0.12, 0.24 x) while the accelerated automatic test runs.
    static float LessIfTest(float x);
    // Answers the lesson scene's and navigation's requests (LessonPlayerEvents) and the task
    // framework's end request for as long as `owner` lives; PlayerWiring calls it.
    static void Connect(const engine::Instance& owner);

    // ---- the transition ----
    // Covers the screen at once and starts the effect for leaving taskScript (may be null).
    TransitionScreen& Init(TaskScript* taskScript, TransitionMode transitionMode);
    // The end of the first part of the transition, once (true: a reward character shows).
    void OnEndEffectPart(const engine::Instance& subscriber, std::function<void(bool)> callback);
    // Waits fadeDelay (only after a reward character) and slides the overlay out over 0.6 s;
    // the running task of the lesson scene then starts.
    void FinshEffect(float fadeDelay);
    // Dims the screen (alpha 0 to 0.4 in 0.1 s, colliders on); isDonePos puts the overlay 130
    // units behind its usual depth, behind the done panels. Nothing when it already covers.
    void Show(bool isDonePos);
    // Stops the reward sequence and fades the overlay out (0.28 s), then parks it without
    // colliders; a second call during the fade does nothing.
    void Hide();
    // Old style: aborts a running transition and parks the overlay at once.
    void StopTransition();

    // ---- the reward-and-done sequence ----
    // The sequence for the task script in the mode; goToTaskIdx -100 from the done and up
    // buttons; delay seconds before the reward part (not scaled). The caller starts it on its
    // own component and keeps it (LessonNavigation::ShowRewardAndDonePanelCo).
    engine::Routine ShowRewardAndDonePanel(ShowDoneMode showDoneMode, TaskScript* taskScript, int goToTaskIdx,
                                           float delay);
    // Slides the reward panel out and the pull-down panel out (waited for).
    engine::Routine HideRewardAndDonePanel();
    void ShowDonePanelOnDone(TaskScript* taskScript);
    void OnNaviPanelPositionEvent(DraggingHandler::StateOfShow panelState);
    void OnSelectThumbnailItem(int taskIdx, int thumbIdx);
    void RefreshLessonStarsOnDonePanel(bool isDisableInput);

    // Whether the reward of this visit of the task was shown (the done panel in the new style).
    static bool IsRewardWasShown(const TaskScript& taskScript);
    static void SetRewardWasShown(TaskScript& taskScript);

    // ---- fields ----
    bool isGirlCharacter = true;
    float rewardSpritePosY = 100.0f;
    bool bNotShowReward = false;
    bool isStampEffect = true;
    bool currFullHideMode = false;
    float hiddenPosX = 0.0f;

    // ---- read by the player and tests ----
    PelSprite* Overlay() const;
    engine::Object* RewardSprite() const;
    TaskScript* SequenceTask() const;
    bool IsFading() const { return doFadeTw.IsActive(); }
    bool IsSliding() const { return scrSpriteTweener.IsActive(); }
    // The overlay lies over the screen (local x 0).
    bool IsCovering() const;
    // The overlay's colliders catch touches.
    bool IsSwallowingTouches() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StartEffectTaskStarsIe(float delay, int currentTaskIndex, bool isScoreAnim);
    engine::Routine IEStartNoEffect();
    engine::Routine IEFinishEffect(float fadeDelay);
    void DoMoveTransition(float duration);
    void OnHidden();
    void FireEndEffectPart(bool value);
    // The overlay's renderer and colliders on or off.
    void SetOverlayLive(bool value);
    // Fades the overlay out and parks it (the part of Hide that leaves the sequence running).
    void FadeOut();
    void StopNavigationSequence() const;
    void DestroyStars();

    engine::Handle<PelSprite> sprRenderer;
    engine::Handle<ItemAnim> rewardSpriteScript;
    engine::Handle<engine::Object> rewardSprite;
    engine::TweenHandle scrSpriteTweener;
    engine::TweenHandle doFadeTw;
    engine::Handle<TaskScript> taskScript;
    engine::SubscriptionId naviPanelSubscription = 0;
    engine::SubscriptionId thumbnailSubscription = 0;
};

} // namespace pelluvia
