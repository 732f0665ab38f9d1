#pragma once

#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class IPelText;
class TaskVideo;
class AnimStoryProgress;
class VideoScreen;

// The video task: one video of the lesson full screen in a VideoScreen under the task object.
// The task is set once the video is prepared; it counts as FullyViewed past 20 % of the video
// and Done from 99.5 %, and may then move on by itself (AutoForwardWhenDone or the movie mode),
// once until the position falls below 99.5 % again. A stored status is the start status and
// never goes down. A video that cannot be played (missing, cut off or undecodable) ends the
// task through Quit: not done, with the "Oops" message. So does a task without a film, once set
// (at once): no black player stands over the screen meanwhile. Main thread only.
class TaskVideoScript final : public TaskScript
{
public:
    // Progress past which the task counts as viewed and done, percent.
    static constexpr float viewedPercent = 20.0f;
    static constexpr float donePercent = 99.5f;

    void Start() override;
    void RunTask(bool isNavigationEnable = true) override;
    void SaveResult() override;
    void SetPause(bool value) override;
    void OnDestroy() override;

    // The screen's progress callback, percent 0..100.
    void SeekByProgressPct(float pct);

    VideoScreen* VideoCtl() const;
    bool IsForwarding() const { return isForwarding; }

    // The film's title above the picture, scene units.
    static constexpr float titleFontSize = 40.0f;

private:
    // The task's title in a strip above the picture, which the screen keeps clear; nothing
    // without a title.
    void ShowTitle(VideoScreen& screen);
    // Spans the title across the screen (VideoScreen::scrW x scrH, scene units) in the screen's
    // top strip, at the top, or just over a fitted picture whose top lies lower.
    static void PlaceTitle(IPelText& label, const VideoScreen& screen);

    TaskVideo* task = nullptr;
    engine::Handle<engine::Object> videoCtl;
    engine::Handle<AnimStoryProgress> animStoryProgress;
    bool isForwarding = false;
    // The task names no film: it is set at once and then ends through Quit.
    bool withoutFilm = false;
};

} // namespace pelluvia
