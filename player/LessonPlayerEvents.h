#pragma once

#include "app/ShowDoneMode.h"
#include "app/TransitionMode.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <cstdint>

namespace engine
{
class Object;
}

namespace pelluvia
{

class INaviBar;
class Lesson;
class TaskScript;

// What the lesson scene and its navigation ask of the rest of the player (the bars, the
// pull-down task panel, the transition overlay and its reward sequence, the done panel, the
// information and result screens) and of the layers above it (the root component's deep-link
// target, the engagement scenes, the chat store). Each request is an event the owner of the
// piece subscribes to when it is wired (PlayerWiring, the shell) or a test's fixture does;
// each question an event whose subscriber fills the answer in. With no subscriber a request
// does nothing and a question keeps its defaults: no bar, no screen, no overlay, no panel, no
// deep link. Subscriptions end with their owner. Main thread only.
class LessonPlayerEvents final
{
public:
    LessonPlayerEvents() = delete;

    // The pending entry into a lesson at a task (kept by the root component): a lesson number
    // (0 none), a task id (0 the information screen, taskIdForResultScreen and above the result
    // screen) and the catalogue timestamp of the link (0 none).
    struct JumpTarget
    {
        int jumpToLessonNo = 0;
        int jumpToTaskId = 0;
        std::uint64_t jumpTimestamp = 0;
    };

    // The pull-down task panel as the navigation sees it.
    struct NaviPanelState
    {
        bool exists = false;
        // Shown (not hidden and not sliding).
        bool shown = false;
    };

    // ---- questions ----
    static inline engine::Signal<JumpTarget&> jumpTargetAsked;
    static inline engine::Signal<NaviPanelState&> naviPanelAsked;
    // The engagement check before the next lesson (Main.MaybeShowSystemScene(false)): set the
    // flag when a system scene opens instead; the root then restarts the lesson itself.
    static inline engine::Signal<bool&> systemSceneBeforeNextLessonAsked;

    // ---- building ----
    // The old-style navigation bar for the lesson, under the scene object: the subscriber
    // builds or reuses it and stores it in the handle (the new style's bar is NaviBar).
    static inline engine::Signal<Lesson&, engine::Object&, engine::Handle<INaviBar>&> naviBarBuildAsked;
    // The lesson information (false) or result screen (true) under the scene object: the
    // subscriber builds it and stores its screen in the handle.
    static inline engine::Signal<engine::Object&, bool, engine::Handle<TaskScript>&> lessonScreenBuildAsked;
    // The pull-down task panel under the scene object, built hidden (only when none exists).
    static inline engine::Signal<engine::Object&, TaskScript*> naviPanelBuildRequested;

    // ---- transition overlay and the reward sequence ----
    // TransitionScreen.ShowRewardAndDonePanel(mode, screen, endTaskIdx, delay): the subscriber
    // stores the sequence's routine, which the navigation runs on itself.
    static inline engine::Signal<ShowDoneMode, TaskScript*, int, float, engine::Routine&> rewardSequenceAsked;
    // TransitionScreen.HideRewardAndDonePanel(): the routine, left empty without an overlay.
    static inline engine::Signal<engine::Routine&> rewardSequenceHideAsked;
    // TransitionScreen.Show(isFast) and Hide() (new style: the overlay only dims).
    static inline engine::Signal<bool> transitionShowRequested;
    static inline engine::Signal<> transitionHideRequested;
    // The overlay's object is switched on (before a reward sequence).
    static inline engine::Signal<> transitionOverlayActivateRequested;
    // The star row left on the transition screen is destroyed.
    static inline engine::Signal<> transitionStarsDestroyRequested;
    // Old style: TransitionScreen.Init(screen, mode) starts the effect; its first part ends with
    // transitionPartEnded(isShowReward), FinshEffect(seconds) ends it and runs the new screen,
    // StopTransition() stops it.
    static inline engine::Signal<TaskScript*, TransitionMode> transitionEffectRequested;
    static inline engine::Signal<bool> transitionPartEnded;
    static inline engine::Signal<float> transitionFinishRequested;
    static inline engine::Signal<> transitionStopRequested;

    // ---- pull-down task panel and thumbnail strip ----
    // NaviPanel.GoToSelectedTask(taskIdx) (-1: back to the running task).
    static inline engine::Signal<int> naviPanelSelectRequested;
    // NaviPanel.ThumbnailToTaskAnim(taskIdx).
    static inline engine::Signal<int> naviPanelThumbnailAnimRequested;
    // NaviPanel.EnabledInput(value).
    static inline engine::Signal<bool> naviPanelInputRequested;
    // The panel slides away over the seconds.
    static inline engine::Signal<float> naviPanelHideRequested;
    // The panel's OnHiddenPanel handler is cleared (the task it would resume is left).
    static inline engine::Signal<> naviPanelHiddenHandlerClearRequested;
    // The strip moves its selection: +1 next item, -1 previous item.
    static inline engine::Signal<int> thumbnailsStepRequested;
    // The strip refreshes every card's status.
    static inline engine::Signal<> thumbnailsRefreshRequested;

    // ---- done panel ----
    static inline engine::Signal<> donePanelDestroyRequested;

    // ---- leaving and the layers above ----
    // The scene took the pending target over (cleared fields); the root stores it.
    static inline engine::Signal<const JumpTarget&> jumpTargetChanged;
    // The lesson scene opened this lesson (HomeScene.lessonNumberLast).
    static inline engine::Signal<int> lessonNumberLastChanged;
    // A task change begins: the star-fly effect on screen stops.
    static inline engine::Signal<> effectsStopRequested;
    // A deep link into a lesson has been handled (DeepLinkCtrl.isGotoComplete).
    static inline engine::Signal<> deepLinkCompleted;
    // A replay removes the child's own chat messages of the lesson's room: lesson number and
    // task id (-1: every task of the lesson). The chat store deletes only messages whose sender
    // is the current user and refuses any other delete.
    static inline engine::Signal<int, int> ownChatMessagesDeleteRequested;
    // In an automatic test, a task is being left: its lesson number and task id, for the
    // test's lists of tested lessons and tasks.
    static inline engine::Signal<int, int> autoTestTaskLeft;
};

} // namespace pelluvia
