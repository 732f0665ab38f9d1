#pragma once

#include "app/PelluviaController.h"
#include "tasks/toolkit/AnimStoryProgress.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"
#include "engine/video/VideoPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine
{
class AudioSource;
class MeshRenderer;
class RenderTexture;
} // namespace engine

namespace pelluvia
{

class IPelText;
class PelSprite;

// The state every video screen shares: the screen size used by their layout (scene units)
// and the screen made last.
struct VideoScreenShared
{
    float scrW = 0.0f;
    float scrH = 0.0f;
    engine::Handle<engine::Object> instance;
    // The video back end of every new screen's player (empty: FFmpeg); tests give a fake.
    engine::VideoPlayer::SourceFactory sourceFactory;
};

// The app's video player: a quad "VideoScreenObj" showing one video through the engine's
// VideoPlayer, fitted by a Fit rule, over a dark backdrop, with a play mark while paused, a
// progress bar with seeking at the bottom and a subtitle band above the top edge. Taps in the
// middle toggle playback, taps in the bottom band show the controls; the controls hide after
// a few seconds of playback; after a turn of the device it measures the screen and fits the
// picture again. Owners hear of playback through the callbacks and events below.
//
// The screen owns its player, sound source, backdrop, play mark, subtitle objects and bar;
// the owner that created it destroys its object. A video that cannot be opened or stops
// decoding raises OnPlayerError (with the player's message) and hides the loading indicator;
// it then stays closed (Play does not open it again) until the next PlayVideoByUrl.
// Scene units, seconds, frame indices from 0. Main thread only.
class VideoScreen final : public PelluviaController
{
    static inline VideoScreenShared shared;

public:
    using PlaybackAction = std::function<void(VideoScreen&)>;

    static constexpr float naviBarHideTime = 1.0f;
    static constexpr float startTargetTime = 5.0f;
    static constexpr float afterTapTargetTime = 4.0f;

    static inline float& scrW = shared.scrW;
    static inline float& scrH = shared.scrH;

    // The screen under parent (a root when null) of size_x x size_y at the local position.
    static VideoScreen* CreateVideoScreen(engine::Object* parent, float size_x, float size_y, float lpos_x,
                                          float lpos_y, float lpos_z, Fit fitVideo, bool isDiamondsOnProgress,
                                          bool isStarOnProgress, bool forceLandscape);
    static VideoScreen* Instance();
    static bool IsInstance() { return Instance() != nullptr; }
    // The main camera's width / height is below 1.
    static bool isPortrait();
    static void ResetForTests() { shared = VideoScreenShared(); }
    static void SetSourceFactory(engine::VideoPlayer::SourceFactory factory)
    {
        shared.sourceFactory = std::move(factory);
    }
    // The picture size (w, h) that the fit rule gives a video of `aspect` (width / height) on
    // a screen of w x h, portrait when the camera's aspect is below 1.
    static engine::Vec2 FitSize(Fit fit, float aspect, float screenW, float screenH, bool portrait);
    // Where the picture is drawn, in scene units relative to the screen's centre: the fit
    // rule's size, shrunk (never grown) until the whole picture stands inside `margin` of the
    // screen's sides, of the strip kept at its top (`topStripHeight`, a title) and of the
    // progress strip (`stripHeight`) at its bottom, centred in that room. Stretch fills the
    // screen as it is.
    static engine::Rect FramedPicture(Fit fit, float aspect, float screenW, float screenH, bool portrait,
                                      float stripHeight, float margin, float topStripHeight = 0.0f);

    // A screen ended while the navigation bar was showing: the bar's button subscribers go
    // (the lesson player subscribes).
    static inline engine::Signal<> naviButtonsReleased;

    engine::Signal<VideoScreen&> OnVideoStart;
    engine::Signal<VideoScreen&> OnPause;
    engine::Signal<VideoScreen&> OnPlay;
    engine::Signal<VideoScreen&> OnFrameReady;
    std::function<void(float)> OnPogress;
    std::function<void()> OnPlayerStarted;
    std::function<void()> OnClickProgress;
    std::function<void(const std::string&)> OnPlayerError;

    // ---- playback ----
    // Plays url from its local copy under the data folder when there is one, else from the
    // URL itself; false (with a warning) for an empty URL.
    bool DownloadVideoAndPlay(const std::string& url);
    void PlayVideoByLocalPath(const std::string& path, bool is3D = false,
                              const std::string& stereoFormat = "");
    void PlayVideoByUrl(const std::string& file_url, bool is3D = false, const std::string& stereoFormat = "");
    void Play();
    void Pause();
    void TogglePlayback();

    // ---- seeking ----
    void Seek(float fraction);
    void SeekBySeconds(float seconds);
    // Seeks to pct / 100 for 0 <= pct <= 100; other values are ignored.
    void SeekByProgressPct(float pct, int idx = -1, bool isDrag = false);
    void SeekForward(std::int64_t frames);
    void SeekBackward(std::int64_t frames);
    // Whole seconds: frame count / frame rate, truncated.
    int GetDuration() const;
    std::int64_t GetCurrentFrame() const;
    std::int64_t GetTotalFrames() const;

    // ---- overlay ----
    void EnableSubTitles(bool value);
    void SetSubtitlesText(std::string_view text);
    void ClickOnTopOfProgress(bool isNaviShow);
    void SendFrameReadyEvents();
    void EnableFrameStepping();
    // Switches the player to render-texture mode (call after a playback call): once the video
    // is prepared, the screen shows it through a render texture of the video's size.
    void SetupRenderTexture();
    // Re-measures the screen from the camera and fits the picture again.
    void SetRenderTexture(bool isChangeOrient);
    // The tap at world y: toggles playback in the middle band, shows the controls in the
    // bottom one.
    void TapAt(float y);

    void SubscribeOnProgress(std::function<void(float)> cb) { OnPogress = std::move(cb); }
    void SubscribeOnPlayerStarted(std::function<void()> cb) { OnPlayerStarted = std::move(cb); }
    void SubscribeOnClickProgress(std::function<void()> cb) { OnClickProgress = std::move(cb); }

    bool IsLopping() const { return isLopping; }
    void SetIsLopping(bool value) { isLopping = value; }
    engine::VideoPlayer* Player() const { return videoPlayer.Get(); }
    // The render texture of render-texture mode (null otherwise and after the screen was
    // disabled).
    const std::shared_ptr<engine::RenderTexture>& RenderTarget() const { return videoRT; }
    AnimStoryProgress* Progress() const { return animStoryProgress.Get(); }
    PelSprite* PlayMark() const;
    float TargetTime() const { return targetTime; }
    bool TimerEnabled() const { return timerEnable; }
    bool IsSeeking() const { return isSeeking; }
    bool IsSeekMode() const { return isSeekMode; }
    bool SubtitlesShown() const { return subtitlesShown; }
    // The picture's size after fitting (0 x 0 before).
    engine::Vec2 PictureSize() const { return pictureSize; }
    // The fitted picture's upper edge, scene units above the screen's centre (0 before fitting).
    float PictureTop() const { return pictureTop; }

    // ---- fields ----
    int width = 0;
    int height = 0;
    bool is3D = false;
    std::string stereoFormat;
    float stereoLayout = 0.0f;
    bool isSeeking = false;
    std::int64_t seekFrame = 0;
    std::int64_t prevFrameIndex = -1;
    bool frameStepping = false;
    bool isSeekMode = false;
    Fit fitVideo = Fit::Best;
    bool isLopping = false;
    bool hideNaviBarOnDestroy = true;
    // Scene units kept clear above the picture for its owner's title; 0 by default. Read when
    // the picture is fitted, so it is set before the video is prepared.
    float topStripHeight = 0.0f;
    float targetTime = startTargetTime;
    bool timerEnable = false;

    void Update() override;
    void OnMouseUpAsButtonS() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(float lposZ, bool isDiamondsOnProgress, bool isStarOnProgress);
    void BuildBackdrop();
    void BuildSubtitles();
    // The band hangs under the text, whose scale follows its fitted font size: the band undoes
    // that scale, so that it spans the screen's width and the band's height behind any caption.
    void FitSubtitleBand();
    void SetUp();
    void OnPrepared();
    void OnError(const std::string& message);
    void ShowPlayMark(bool value);
    engine::Routine FitPicture();
    // Puts the rim behind the fitted picture, whose centre is `centre` (local units).
    void FramePicture(engine::Vec2 centre);
    bool NaviBarVisible() const;

    engine::Handle<engine::VideoPlayer> videoPlayer;
    engine::Handle<engine::AudioSource> audioSource;
    std::shared_ptr<engine::RenderTexture> videoRT;
    engine::Handle<AnimStoryProgress> animStoryProgress;
    engine::Handle<PelSprite> playMarkSpr;
    engine::Handle<engine::Object> bgObj;
    // The rounded rim around the fitted picture; made on the first fit.
    engine::Handle<PelSprite> frameSpr;
    engine::Handle<engine::Object> prot2dObj;
    engine::Handle<engine::Object> subTextObj;
    IPelText* subTextM = nullptr;
    engine::Handle<PelSprite> bgrSpr;
    engine::RoutineHandle fitRoutine;
    engine::Vec2 pictureSize{0.0f};
    float pictureTop = 0.0f;
    float subtitleHeight = 0.0f;
    bool subtitlesShown = false;
    engine::TweenHandle subtitleMove;
    // The video could not be opened or stopped decoding; a new PlayVideoByUrl clears it.
    bool failed = false;
};

} // namespace pelluvia
