/*
 * Drives one video from Update: the playback clock picks the due picture index, the source hands
 * over that picture, and Show puts it into the texture. Prepare, Play, SetFrame and StepForward
 * mostly set flags and the clock, and a later Update acts on them. The first Update that finds the
 * source ready creates the texture, binds the sound clip and, in render-texture mode, builds the
 * target camera. Stop, failures, a new Prepare and destruction all go through Release, so playback
 * state is torn down in one place. Signal handlers may call back into the player, so several
 * raises are followed by a check of its state.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSampleBuffer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/video/FfmpegVideoSource.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// The picture clock is moved to the sound's when they drift further apart than this, seconds.
constexpr double SoundDriftLimit = 0.08;
// The target's camera and quad stand this far off the scene's origin, out of any screen
// camera's view; the quad is this tall, which keeps its corners exact at that distance.
constexpr float TargetDistance = 100000.0f;
constexpr float TargetQuadHeight = 100.0f;

} // namespace

VideoPlayer::VideoPlayer() = default;
// Defined here because the header only forward-declares AudioClip, and deleting the clip through
// its unique_ptr needs the complete type.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetSourceFactory(SourceFactory value)
{
    factory = std::move(value);
}

// Preparation is what attaches the clip, so the handle has to be set before preparation completes
// for the track to be heard.
void VideoPlayer::SetTargetAudioSource(AudioSource* value)
{
    audioSource = value ? Handle<AudioSource>(*value) : Handle<AudioSource>();
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<RenderTexture> target)
{
    targetTexture = std::move(target);
    UpdateTargetCamera();
}

// The texture is null until the first preparation completes, hence the second call from Update. A
// renderMode changed on its own takes effect at the next call.
void VideoPlayer::UpdateTargetCamera()
{
    const bool wanted = renderMode == RenderMode::RenderTexture && targetTexture && texture;
    if (!wanted)
    {
        if (Object* camera = targetCamera.Get()) GetWorld().Destroy(*camera);
        targetCamera = {};
        return;
    }
    const float aspect =
        static_cast<float>(targetTexture->Width()) / static_cast<float>(std::max(1, targetTexture->Height()));
    Object* holder = targetCamera.Get();
    if (!holder)
    {
        holder = &GetWorld().CreateObject("VideoTargetCamera");
        holder->SetLayer(targetLayer);
        holder->SetPosition({TargetDistance, TargetDistance, -10.0f});
        auto& camera = holder->AddComponent<Camera>();
        camera.orthographicSize = TargetQuadHeight / 2.0f;
        // The literal is unsigned because layer 31 lands in the top bit, which a signed 1 cannot
        // hold.
        camera.cullingMask = 1u << static_cast<unsigned>(targetLayer);
        holder->AddComponent<CameraTarget>();
        Object& quad = GetWorld().CreateObject("VideoTargetPicture", holder);
        quad.SetLayer(targetLayer);
        quad.SetLocalPosition({0.0f, 0.0f, 10.0f});
        auto& renderer = quad.AddComponent<MeshRenderer>();
        renderer.material = std::make_shared<Material>();
        renderer.material->color = {1.0f, 1.0f, 1.0f, 1.0f};
        targetCamera = *holder;
    }
    // Reached on later calls too: the objects are built once, then only re-aimed at the current
    // target and texture.
    holder->GetComponent<Camera>()->SetAspect(aspect);
    holder->GetComponent<CameraTarget>()->target = targetTexture;
    Object* quad = holder->FindChild("VideoTargetPicture");
    auto* renderer = quad ? quad->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The quad fills the view exactly: a 1920x1080 target has aspect 1.78, so the quad is about
    // 178 by 100 and the camera's half height is 50. The video's own proportions play no part, so
    // the picture takes the target's shape.
    renderer->mesh = Mesh::Quad(TargetQuadHeight * aspect, TargetQuadHeight);
    renderer->material->mainTexture = texture;
}

void VideoPlayer::Prepare()
{
    Release();
    clock = 0.0;
    shown = -1;
    ended = false;
    if (factory)
        source = factory(url);
    else if (FfmpegVideoSource::IsAllowedLocation(url))
        source = std::make_unique<FfmpegVideoSource>(url);
    // Covers a factory that returned null as well as a refused location; errorReceived is then
    // raised within this call.
    if (!source) Fail("cannot open the video '" + url + "'");
}

void VideoPlayer::Play()
{
    if (!source && !prepared) Prepare();
    if (!source) return;
    // Set after Prepare, whose Release clears it. If preparation is still running, Update starts
    // the sound once it completes.
    playing = true;
    if (ended)
    {
        ended = false;
        SetFrame(0);
    }
    StartSound();
}

void VideoPlayer::Pause()
{
    playing = false;
    if (AudioSource* sound = audioSource.Get(); sound && soundClip) sound->Pause();
}

void VideoPlayer::Stop()
{
    Release();
    clock = 0.0;
}

void VideoPlayer::Release()
{
    // The audio source was given a raw pointer to the clip, so it must let go before the clip is
    // freed.
    if (AudioSource* sound = audioSource.Get(); sound && soundClip) sound->SetClip(nullptr);
    soundClip.reset();
    source.reset();
    prepared = false;
    playing = false;
    seeking = false;
    stepping = false;
}

void VideoPlayer::Fail(const std::string& message)
{
    Log::Warning("VideoPlayer: " + message);
    // Released before the signal, so a handler sees an unprepared player and can call Prepare
    // again.
    Release();
    errorReceived.Raise(message);
}

std::int64_t VideoPlayer::Frame() const
{
    return seeking ? seekFrame : shown;
}

void VideoPlayer::SetFrame(std::int64_t frame)
{
    if (!prepared) return;
    // With 250 pictures at 25 per second, a request for 300 becomes 249 and the clock 9.96.
    seekFrame = std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(0, FrameCount() - 1));
    seeking = true;
    ended = false;
    clock = static_cast<double>(seekFrame) / FrameRate();
    source->Seek(seekFrame);
    if (AudioSource* sound = audioSource.Get(); sound && soundClip) sound->SetTime(clock);
}

std::int64_t VideoPlayer::FrameCount() const
{
    // Info is filled in by the source's worker thread and may be read only once the source is
    // ready, which `prepared` implies.
    return prepared ? source->Info().frameCount : 0;
}

double VideoPlayer::FrameRate() const
{
    return prepared ? source->Info().frameRate : 0.0;
}

double VideoPlayer::Length() const
{
    return prepared && FrameRate() > 0.0 ? static_cast<double>(FrameCount()) / FrameRate() : 0.0;
}

int VideoPlayer::Width() const
{
    return prepared ? source->Info().width : 0;
}

int VideoPlayer::Height() const
{
    return prepared ? source->Info().height : 0;
}

void VideoPlayer::StepForward()
{
    if (!prepared || playing) return;
    // Only a flag, so two calls before the next Update advance one picture.
    stepping = true;
}

void VideoPlayer::StartSound()
{
    AudioSource* sound = audioSource.Get();
    if (!prepared || !playing || !sound || !soundClip) return;
    // A paused sound resumes where it stood; a stopped one is first placed at the clock.
    if (sound->IsPaused())
        sound->UnPause();
    else if (!sound->IsPlaying())
    {
        sound->SetTime(clock);
        sound->Play();
    }
}

void VideoPlayer::FollowSound()
{
    AudioSource* sound = audioSource.Get();
    if (!sound || !soundClip || !sound->IsPlaying()) return;
    const std::shared_ptr<const AudioSampleBuffer> samples = soundClip->SampleData();
    const double soundTime = sound->Time();
    // Sound not decoded that far yet stands still: the pictures go on alone meanwhile.
    if (!samples || samples->Frequency() <= 0 ||
        soundTime * samples->Frequency() >= static_cast<double>(samples->Frames()))
        return;
    if (std::abs(soundTime - clock) > SoundDriftLimit) clock = soundTime;
}

void VideoPlayer::Show(VideoFrame& frame)
{
    if (!texture) texture = std::make_shared<Texture>(frame.width, frame.height);
    if (texture->Width() != frame.width || texture->Height() != frame.height)
        texture->Resize(frame.width, frame.height);
    // The swap leaves the old pixels in the frame, so resizing has to come first.
    texture->SwapRawData(frame.rgba);
    texture->Apply();
    // The texture's previous pixels serve a later frame.
    source->Recycle(std::move(frame.rgba));
    shown = frame.index;
    if (sendFrameReadyEvents) frameReady.Raise(shown);
}

void VideoPlayer::Update()
{
    if (!source) return;
    const VideoSource::State state = source->GetState();
    if (state == VideoSource::State::Failed) return Fail(source->Error());
    if (!prepared)
    {
        if (state != VideoSource::State::Ready) return;
        prepared = true;
        if (!texture) texture = std::make_shared<Texture>(Width(), Height());
        texture->name = "VideoPlayer";
        UpdateTargetCamera();
        if (const std::shared_ptr<AudioSampleBuffer> samples = source->Audio(); samples && audioSource.Get())
        {
            soundClip = AudioClip::FromBuffer("video sound", samples);
            audioSource->SetClip(soundClip.get());
        }
        prepareCompleted.Raise();
        // A handler may have stopped or destroyed the player.
        if (!prepared || IsDestroyed()) return;
        StartSound();
    }

    // The clock stands still during a seek, so slow decoding does not skip pictures after the
    // target.
    if (playing && !seeking)
    {
        clock += GetWorld().GetTime().unscaledDeltaTime;
        FollowSound();
    }
    // The small addition absorbs rounding: a product of 28.9999999 still selects picture 29, not
    // 28.
    std::int64_t due = static_cast<std::int64_t>(std::floor(clock * FrameRate() + 1e-6));
    if (seeking) due = seekFrame;
    if (shown < 0 && !seeking) due = std::max<std::int64_t>(due, 0);
    if (stepping) due = shown + 1;
    // Without a picture the step or seek flag stays set and the next Update asks again.
    if (std::unique_ptr<VideoFrame> frame = source->TakeFrame(due))
    {
        // Moves the clock along, so Play continues from the stepped picture.
        if (stepping) clock = static_cast<double>(frame->index) / FrameRate();
        stepping = false;
        Show(*frame);
        if (seeking)
        {
            seeking = false;
            seekCompleted.Raise();
            if (!source || IsDestroyed()) return;
        }
    }
    if (source->GetState() == VideoSource::State::Failed) return Fail(source->Error());

    // The last picture keeps its full duration: with 250 at 25 per second, number 249 is due at
    // 9.96 but the end comes at 10.0.
    const bool pastEnd = clock >= Length() || due >= FrameCount();
    if (!seeking && !ended && source->AtEnd() && (pastEnd || !playing))
    {
        if (!playing && !pastEnd) return;
        // Play reads this to restart from picture 0; SetFrame clears it.
        ended = true;
        if (isLooping && playing)
        {
            loopPointReached.Raise();
            if (!source || IsDestroyed()) return;
            SetFrame(0);
            return;
        }
        playing = false;
        if (AudioSource* sound = audioSource.Get(); sound && soundClip) sound->Stop();
        loopPointReached.Raise();
    }
}

void VideoPlayer::OnDestroy()
{
    Release();
    if (Object* camera = targetCamera.Get()) GetWorld().Destroy(*camera);
    targetCamera = {};
}

} // namespace engine
