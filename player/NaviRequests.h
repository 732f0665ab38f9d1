#pragma once

#include "app/TransitionMode.h"

#include "engine/core/Signal.h"

#include <vector>

namespace pelluvia
{

class TaskScript;

// What the navigation bar, the task panel and the thumbnail strips ask of the lesson
// navigation: each request is an event the navigation subscribes to, each question an event
// whose subscriber fills the answer in (with no subscriber a question keeps the default the
// caller set). Forward, back and home go through the task framework's own requests
// (TaskScreenEvents), which the navigation answers for every screen. Main thread only;
// subscriptions end with their owner.
class NaviRequests final
{
public:
    NaviRequests() = delete;

    // ---- requests ----
    // LessonNavigation.ShowReplayDialog(taskIdx).
    static inline engine::Signal<int> showReplayDialogRequested;
    static inline engine::Signal<> goNextLessonRequested;
    static inline engine::Signal<> showHintsPanelRequested;
    static inline engine::Signal<> showTextHintRequested;
    static inline engine::Signal<> showTaskSettingsRequested;
    // LessonNavigation.OnClickPauseButton(isPause, screen): the up button; screen may be null.
    static inline engine::Signal<bool, TaskScript*> pauseButtonClicked;
    // LessonNavigation.GoToTask(taskIdx, isSaveResult, isThmbnailEffect, transMode,
    // isShowNaviPanelOnDone).
    static inline engine::Signal<int, bool, bool, TransitionMode, bool> goToTaskRequested;
    // LessonNavigation.ShowPauseMenu(show).
    static inline engine::Signal<bool> showPauseMenuRequested;
    // PelluviaController.SwitchMusicPlayback(isSwOn, fromLesson): the music button's toggle,
    // after the stored preference was written.
    static inline engine::Signal<bool, bool> musicPlaybackSwitched;

    // ---- questions (arguments first, the answer last) ----
    // LessonNavigation.GetTasksListForThumnails(): the task indexes that show a thumbnail.
    static inline engine::Signal<std::vector<int>&> thumbnailTasksAsked;
    // LessonNavigation.GetPrevRelevantTask(taskIdx, isHasThumbnail): index or -1.
    static inline engine::Signal<int, bool, int&> prevRelevantTaskAsked;
    // LessonNavigation.GetNextRelevantTask(taskIdx, isMovie): index (the task count past the end).
    static inline engine::Signal<int, bool, int&> nextRelevantTaskAsked;
    // LessonNavigation.IsAnyViewedTask().
    static inline engine::Signal<bool&> anyViewedTaskAsked;
    // LessonNavigation.resultScreenTaskIdx: stands for the result screen in index searches.
    static constexpr int resultScreenTaskIdx = 100000;

    // The answers, with their defaults when nobody answers: the starred tasks of the lesson
    // scene's lesson, -1, the index itself, false.
    static std::vector<int> ThumbnailTasks();
    static int PrevRelevantTask(int taskIdx, bool isHasThumbnail);
    static int NextRelevantTask(int taskIdx, bool isMovie);
    static bool AnyViewedTask();
};

} // namespace pelluvia
