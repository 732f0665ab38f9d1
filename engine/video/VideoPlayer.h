#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/video/VideoSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine
{

class AudioClip;
class AudioSource;
class Object;
class RenderTexture;
class Texture;

// Plays one video into one texture, frame by frame on the main thread: Prepare opens `url`
// through the source factory (FFmpeg by default), and each Update takes the decoded picture
// due at the playback clock and uploads it to Texture() (RGBA, the video's size, made when
// preparation completes). The clock runs on the world's unscaled time while playing and
// follows the sound when a target audio source plays the video's sound track, so picture and
// sound stay together; a picture the decoder delivers late is skipped, never waited for.
//
// Events (main thread, from Update): prepareCompleted once the size and frame count are
// known; errorReceived with the back end's message when the video cannot be opened or stops
// decoding (the player then stops and stays unprepared); seekCompleted when the first picture
// after a seek is shown; frameReady with each shown picture's index when sendFrameReadyEvents
// is set; loopPointReached when the last picture was shown (then it starts again when
// isLooping, else playback stops on that picture).
//
// Output: in material-override mode the owner shows Texture() itself. In render-texture mode
// the player also draws every shown picture into the target texture, through a camera of its
// own (a root object "VideoTargetCamera" far off the scene, on targetLayer) that only sees
// a quad with the picture; screen cameras that leave targetLayer out never show that quad.
//
// The player owns its source, the sound clip it made and the target's camera; the texture and
// the target are shared with whoever shows them. Times are seconds, frames are indices from 0.
class VideoPlayer final : public Component
{
public:
    using SourceFactory = std::function<std::unique_ptr<VideoSource>(const std::string& url)>;

    enum class RenderMode
    {
        MaterialOverride,
        RenderTexture,
    };
    // The layer of the objects that draw into the target texture.
    static constexpr int targetLayer = 31;

    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    bool isLooping = false;
    bool sendFrameReadyEvents = false;
    RenderMode renderMode = RenderMode::MaterialOverride;

    Signal<> prepareCompleted;
    Signal<const std::string&> errorReceived;
    Signal<> seekCompleted;
    Signal<std::int64_t> frameReady;
    Signal<> loopPointReached;

    // Replaces the back end made by Prepare (tests give a FakeVideoSource); null restores the
    // default, an FfmpegVideoSource for file and http(s) locations.
    void SetSourceFactory(SourceFactory factory);
    // The source that plays the sound track (none: the video plays silently).
    void SetTargetAudioSource(AudioSource* source);
    // Render-texture mode's target; null removes the target's camera.
    void SetTargetTexture(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
    // The camera object drawing into the target (null without one).
    Object* TargetCamera() const { return targetCamera.Get(); }

    // Opens `url` anew (dropping a video being played); completes in a later Update.
    void Prepare();
    bool IsPrepared() const { return prepared; }
    // Plays from the current frame (preparing first when needed).
    void Play();
    void Pause();
    // Stops and releases the video; the texture keeps its last picture.
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return prepared && !playing; }

    // The index of the picture on show (the requested one while a seek runs); -1 before any.
    std::int64_t Frame() const;
    // Seeks to `frame` (clamped to the video): asynchronous, see seekCompleted.
    void SetFrame(std::int64_t frame);
    bool IsSeeking() const { return seeking; }
    std::int64_t FrameCount() const;
    double FrameRate() const;
    // Seconds of the whole video (frame count / frame rate), 0 until prepared.
    double Length() const;
    // Seconds of the playback clock.
    double Time() const { return clock; }
    bool CanStep() const { return prepared; }
    // Shows the next picture while paused.
    void StepForward();

    int Width() const;
    int Height() const;
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }

    void Update() override;
    void OnDestroy() override;

private:
    void Release();
    void Fail(const std::string& message);
    void Show(VideoFrame& frame);
    void FollowSound();
    void StartSound();
    // Builds or drops the target's camera for the current mode, target and texture.
    void UpdateTargetCamera();

    SourceFactory factory;
    std::unique_ptr<VideoSource> source;
    std::unique_ptr<AudioClip> soundClip;
    Handle<AudioSource> audioSource;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> targetTexture;
    Handle<Object> targetCamera;
    bool prepared = false;
    bool playing = false;
    bool seeking = false;
    bool stepping = false;
    bool ended = false;
    std::int64_t shown = -1;
    std::int64_t seekFrame = 0;
    double clock = 0.0;
};

} // namespace engine
