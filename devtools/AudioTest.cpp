/*
 * Streams a sound over HTTP into an audio source on the same object and logs each stage. Start
 * leads through Download to Play, while PlayStreamAudio is a separate routine that lets part of
 * the file arrive before it makes a clip. Each path holds its clip in a member of its own and
 * gives the source a plain pointer to it, so the clip must stay alive while the source uses it. A
 * click stops or restarts whatever clip the source has.
 */
#include "devtools/AudioTest.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"

#include <cmath>
#include <cstdio>

namespace pelluvia
{
namespace
{
std::string MinutesSeconds(double seconds)
{
    // Fractions are cut off and hours are not split out: 125.9 gives "2:05" and 3700 gives
    // "61:40".
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60,
                  static_cast<int>(seconds) % 60);
    return text;
}
} // namespace

AudioTest::~AudioTest() = default;

engine::AudioSource* AudioTest::Source() const
{
    return GetObject().GetComponent<engine::AudioSource>();
}

void AudioTest::Start()
{
    if constexpr (!kDeveloperBuild) return;
    engine::AudioSource* source = Source();
    if (!source) source = &GetObject().AddComponent<engine::AudioSource>();
    // A source that already has a clip is left alone; nothing is downloaded, and a click plays
    // that clip.
    if (source->Clip()) return;
    Dbg::Log("Path         " + sourcePath, Dbg::Magenta, false);
    StartRoutine(Download(sourcePath));
}

// The path is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine AudioTest::Download(std::string path)
{
    engine::World& world = GetWorld();
    // Only the last three characters decide, and case matters: "a.ogg" is read as Vorbis, "a.OGG"
    // as MPEG.
    const bool ogg = path.size() >= 3 && path.compare(path.size() - 3, 3, "ogg") == 0;
    // Streamed: the clip plays while the rest of the file still arrives.
    clip = world.GetOrAddSystem<engine::AudioSystem>().StreamClip(
        world.GetOrAddSystem<engine::HttpSystem>().Client().Get(path), "AudioTest",
        ogg ? engine::AudioFormat::OggVorbis : engine::AudioFormat::Mpeg);
    // The member is tested again after each frame, as it may have changed during the wait. This
    // loop has no frame limit; it ends when the clip leaves the Loading state.
    while (clip && clip->LoadState() == engine::AudioLoadState::Loading)
    {
        const engine::HttpRequest* download = clip->Download();
        Dbg::Log("Загружено байтов: " + std::to_string(download ? download->ReceivedBytes() : 0));
        co_await engine::NextFrame();
    }
    if (!clip || clip->LoadState() != engine::AudioLoadState::Loaded)
    {
        Dbg::LogWarning("Exception: " + (clip ? clip->Error() : std::string("no clip")));
        co_return;
    }
    // The source is looked up again because frames may have passed since Start found it.
    if (engine::AudioSource* source = Source()) source->SetClip(clip.get());
    Play();
}

void AudioTest::Play()
{
    engine::AudioSource* source = Source();
    if (!source || !clip) return;
    Dbg::Log("---- duration : " + MinutesSeconds(clip->Length()));
    // A second reading of the length, to compare with the clip's own: 441,000 samples at 44,100 Hz
    // give 10 s, logged as "0:10". A frequency of 0 gives 0 instead of a division by zero.
    const double fromSamples =
        clip->Frequency() > 0 ? static_cast<double>(clip->Samples()) / clip->Frequency() : 0.0;
    Dbg::Log("--- duration from samples: " + MinutesSeconds(fromSamples));
    Dbg::Log("channels " + std::to_string(clip->Channels()));
    Dbg::Log("frequency " + std::to_string(clip->Frequency()));
    Dbg::Log("duration " + std::to_string(clip->Length()));
    Dbg::Log("loadState " + std::to_string(static_cast<int>(clip->LoadState())));
    // A streamed clip decodes as it arrives; nothing is decoded ahead of playing it.
    Dbg::Log(std::string("loadType ") + (clip->IsStream() ? "Streaming" : "DecompressOnLoad"));
    Dbg::Log(std::string("preloadAudioData ") + (clip->IsStream() ? "False" : "True"));
    Dbg::Log("samples " + std::to_string(clip->Samples()));
    source->Play();
}

engine::Routine AudioTest::PlayStreamAudio(std::string path)
{
    engine::World& world = GetWorld();
    engine::HttpRequest request = world.GetOrAddSystem<engine::HttpSystem>().Client().Get(path);
    const auto progressText = [](float progress) { return std::to_string(progress); };
    Dbg::Log("0 www progress=" + progressText(request.Progress()));
    int frames = 0;
    // Waits for more than 12% of the file, the end of the request or 12,000 frames, about 200 s at
    // 60 frames a second. Logging on every 60th frame keeps the output readable.
    while (request.Progress() <= 0.12f && !request.IsDone() && frames < 12000)
    {
        if (frames % 60 == 0)
            Dbg::Log("1 i=" + std::to_string(frames) + " www progress=" + progressText(request.Progress()) +
                     " done=" + (request.IsDone() ? "True" : "False") + " err=" + request.Error());
        ++frames;
        co_await engine::NextFrame();
    }
    // Running out of frames is not a failure by itself: a request stuck at 8% goes on, one at 3%
    // stops here.
    if ((request.IsDone() && !request.Succeeded()) || request.Progress() < 0.05f)
    {
        Dbg::Log("DownloadError!!!");
        co_return;
    }
    // The request moves into the clip, so from here on progress is read from the clip and
    // `request` must not be used. The format is MPEG whatever the path ends in.
    streamClip = world.GetOrAddSystem<engine::AudioSystem>().StreamClip(std::move(request), path,
                                                                        engine::AudioFormat::Mpeg);
    if (!streamClip)
    {
        Dbg::LogWarning("Failed to load  audioClip = null!");
        co_return;
    }
    // Reads the member at each call, so a clip that has gone counts as 0 progress.
    const auto progress = [this] { return streamClip ? streamClip->DownloadProgress() : 0.0f; };
    // A streamed clip is ready to play and loaded at once: Loaded.
    for (frames = 0;
         streamClip && streamClip->LoadState() == engine::AudioLoadState::Loading && frames < 18000; ++frames)
    {
        if (frames % 60 == 0) Dbg::Log("2 www progress=" + progressText(progress()) + " clipReady=False");
        co_await engine::NextFrame();
    }
    for (frames = 0;
         streamClip && streamClip->LoadState() == engine::AudioLoadState::Loading && frames < 9000; ++frames)
    {
        // Reached only if the clip is still loading after the 18,000 frames above; the two loops
        // together wait at most 27,000.
        if (frames % 60 == 0) Dbg::Log("3 www progress=" + progressText(progress()));
        co_await engine::NextFrame();
    }
    // A clip still loading when the frames run out ends here too.
    if (!streamClip || streamClip->LoadState() != engine::AudioLoadState::Loaded)
    {
        Dbg::Log("DownloadError!!!");
        co_return;
    }
    const int frequency = streamClip->Frequency();
    const std::string ready =
        "!!!! PlayNewMusic frequency = " + std::to_string(frequency) + "  audioPath = " + path;
    // The frequency only chooses between a plain log line and a warning; the clip plays either
    // way.
    if (frequency == 44100)
        Dbg::Log(ready, Dbg::Cyan, false);
    else
        Dbg::LogWarning(ready, Dbg::Yellow);
    engine::AudioSource* source = Source();
    if (!source) source = &GetObject().AddComponent<engine::AudioSource>();
    source->SetClip(streamClip.get());
    source->Play();
    // Playback has already begun; this loop only reports until the clip is complete or 21,600
    // frames have passed.
    for (frames = 0; streamClip && !streamClip->IsComplete() && frames < 21600; ++frames)
    {
        if (frames % 60 == 0)
            Dbg::Log("4 www progress=" + progressText(progress()) + " time=" +
                     std::to_string(source->Time()) + " isPl=" + (source->IsPlaying() ? "True" : "False"));
        co_await engine::NextFrame();
    }
    // After the frame limit the download may be unfinished, so the size logged is what has arrived
    // so far.
    const engine::HttpRequest* download = streamClip ? streamClip->Download() : nullptr;
    Dbg::Log("5 www progress=" + progressText(progress()) +
             "  bytes sz=" + std::to_string(download ? download->Bytes().size() : 0));
}

void AudioTest::OnMouseUpAsButton()
{
    engine::AudioSource* source = Source();
    // A click does nothing until a clip is set, which Download does only after loading succeeds.
    if (!source || !source->Clip()) return;
    if (source->IsPlaying())
        source->Stop();
    else
        source->Play();
}

} // namespace pelluvia
