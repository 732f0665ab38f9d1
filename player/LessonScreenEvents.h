#pragma once

#include "app/NaviMode.h"
#include "app/TransitionMode.h"

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <string_view>
#include <vector>

namespace pelluvia
{

// What the lesson information and result screens and the star row ask of the rest of the
// player (the lesson scene, its navigation and the navigation bar): each request is an event
// that the player subscribes to when it is wired (PlayerWiring) or a test's fake scene does,
// each question an event whose subscriber fills the answer in. With no subscriber a request
// does nothing and a question keeps its defaults. The task screen's own requests (forward, the
// hand at the forward button, the bar's visibility and forward timer) go through
// TaskScreenEvents. Subscriptions end with their owner. Main thread only.
class LessonScreenEvents final
{
public:
    LessonScreenEvents() = delete;

    // The player as the lesson screens see it.
    struct Player
    {
        bool showingLessonInfo = false;
        bool showingResult = false;
        // The pull-down task panel exists and is shown.
        bool naviPanelShown = false;
        // Main.lastActiveScene is the lesson scene.
        bool lessonSceneActive = true;
        // The shell's loading indicator is shown.
        bool loadingIndicatorActive = false;
        // The thumbnail strip of the lesson scene exists.
        bool thumbnailsWidgetExists = false;
        // The navigation bar exists; its forward button is enabled.
        bool naviBarExists = false;
        bool fwdButtonEnabled = true;
        // The navigation bar's home button (world position).
        engine::Vec3 homeButtonDefPos{0.0f};
        // The navigation replays the lesson (LessonNavigation.isReplay).
        bool isReplay = false;
        // The lesson holds a task forward can open: a starred one, a refused task's error screen,
        // a page or a slide that gives no star.
        bool hasRelevantTask = false;
        // The lesson scene's diamonds of the lesson before it was replayed.
        int lastAllAdditionalScore = 0;
        // Engine time (scaled seconds) when the lesson was opened.
        double lessonStartTime = 0.0;
        // Task ids the automatic test left undone.
        std::vector<int> notDoneTasksAutoTest;
        // Ids of this visit's tasks whose content could not be opened (a missing or damaged game).
        std::vector<int> unopenedTasks;
    };

    // ---- questions ----
    static inline engine::Signal<Player&> playerAsked;

    // ---- lesson navigation ----
    // LessonNavigation.GoToTask(taskIdx, isSaveResult, isThumbnailEffect, transMode,
    // isShowNaviPanelOnDone).
    static inline engine::Signal<int, bool, bool, TransitionMode, bool> goToTaskRequested;
    // LessonNavigation.AnimHelperToHome(delay seconds).
    static inline engine::Signal<float> pointAtHomeRequested;

    // ---- lesson scene ----
    // The lesson scene is built anew (DestroyInstance(false), then CreateInstance), showing
    // the information screen again.
    static inline engine::Signal<> lessonRebuildRequested;
    // The low-memory warning of a scene (the developer warning with the memory figures and the
    // analytics warning event), sent by the app shell.
    static inline engine::Signal<std::string_view> lowMemoryLogRequested;

    // ---- rating and bonus tasks ----
    // The heart button was tapped: the rating dialog opens.
    static inline engine::Signal<> rateLessonRequested;
    // The bonus-task menu of the result screen is shown.
    static inline engine::Signal<> bonusMenuRequested;

    // ---- navigation bar ----
    // The bar's mode: LResult (SetResultMode), LInfo (SetLessonInfoMode) or LInfo_NoTasks.
    static inline engine::Signal<NaviMode> naviModeRequested;
    static inline engine::Signal<bool> naviPauseRequested;
    static inline engine::Signal<bool> fwdButtonEnableRequested;
    static inline engine::Signal<> fwdButtonPingPongRequested;
};

} // namespace pelluvia
