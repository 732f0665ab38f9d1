/*
 * Owns the mixer and the output that pulls from it, and does the audio work of the main thread in
 * the PreUpdate phase. There it adopts a device opened in the background, pumps the output, polls
 * loading clips, collects ended one-shots and syncs the sources, in that order. When no device is
 * given or one does not start, a null output takes its place.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace engine
{

AudioSystem::AudioSystem(World& w) : AudioSystem(w, nullptr)
{
}

AudioSystem::AudioSystem(World& w, std::unique_ptr<AudioOutput> first) : world(w), mixer(SampleRate)
{
    SetOutput(std::move(first));
}

AudioSystem::~AudioSystem()
{
    // The background task writes to openingError, so it must finish before the members go. The
    // output is released next, while the mixer it pulls from still exists, and clips that outlive
    // the system lose their pointer to it.
    if (opening.valid()) opening.wait();
    opening = {};
    output.reset();
    for (AudioClip* clip : loadingClips)
        clip->poller = nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> next)
{
    output.reset(); // a device stops pulling before the next one opens
    if (next && !next->Start(mixer))
    {
        Log::Warning("Audio: the " + std::string(next->Name()) + " output did not start; audio is silent");
        next.reset();
    }
    if (!next)
    {
        next = std::make_unique<NullAudioOutput>();
        next->Start(mixer);
    }
    output = std::move(next);
    // The pause belongs to the system, so an output swapped in during a pause starts out paused
    // too.
    output->SetPaused(paused);
}

void AudioSystem::OpenOutputInBackground(std::unique_ptr<AudioOutput> next)
{
    if (!next) return;
    if (opening.valid()) opening.wait();
    // Installs or logs the earlier result before its name and error text are overwritten.
    TakeOpenedOutput();
    // Read here because the move into the task leaves `next` null.
    openingName = next->Name();
    openingError.clear();
    opening =
        std::async(std::launch::async,
                   [device = std::move(next), &error = openingError]() mutable -> std::unique_ptr<AudioOutput>
                   {
                       if (device->Open(error)) return std::move(device);
                       device.reset();
                       return nullptr;
                   });
}

void AudioSystem::TakeOpenedOutput()
{
    // The zero wait only asks whether the task is done, so a slow device never holds up the frame.
    if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, so each result is handled once.
    std::unique_ptr<AudioOutput> next = opening.get();
    if (!next)
    {
        Log::Warning("Audio: the " + openingName + " output did not open (" + openingError +
                     "); audio goes on through the " + std::string(output->Name()) + " output");
        return;
    }
    SetOutput(std::move(next));
}

void AudioSystem::SetPaused(bool value)
{
    paused = value;
    output->SetPaused(paused);
}

std::unique_ptr<AudioClip> AudioSystem::LoadClip(const std::filesystem::path& file, AudioFormat format)
{
    return Track(AudioClip::Load(file, format));
}

std::unique_ptr<AudioClip> AudioSystem::LoadClip(std::vector<std::uint8_t> bytes, std::string name,
                                                 AudioFormat format)
{
    return Track(AudioClip::Load(std::move(bytes), std::move(name), format));
}

std::unique_ptr<AudioClip> AudioSystem::StreamClip(HttpRequest download, std::string name, AudioFormat format)
{
    return Track(AudioClip::Stream(std::move(download), std::move(name), format));
}

std::unique_ptr<AudioClip> AudioSystem::Track(std::unique_ptr<AudioClip> clip)
{
    // The caller owns the clip; the list holds a bare pointer, which must be removed through
    // ForgetClip if the clip goes while still listed.
    clip->poller = this;
    loadingClips.push_back(clip.get());
    return clip;
}

void AudioSystem::ForgetClip(AudioClip& clip)
{
    std::erase(loadingClips, &clip);
}

void AudioSystem::AddSource(AudioSource& source)
{
    sources.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source)
{
    std::erase(sources, &source);
}

void AudioSystem::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::PreUpdate) return;
    TakeOpenedOutput();
    output->Pump(world.GetTime().RealtimeSinceStartup());

    for (std::size_t i = 0; i < loadingClips.size();)
    {
        AudioClip* clip = loadingClips[i];
        // True keeps the clip for another poll. Otherwise it is erased and the index stays, since
        // the next clip moves into its place.
        if (clip->Poll())
        {
            ++i;
            continue;
        }
        clip->poller = nullptr;
        loadingClips.erase(loadingClips.begin() + static_cast<std::ptrdiff_t>(i));
    }
    mixer.Collect();

    // Fade callbacks may add or destroy sources: walk a copy, through handles.
    std::vector<Handle<AudioSource>> current(sources.begin(), sources.end());
    // A source destroyed by an earlier callback gives null and is skipped; one added by a callback
    // is first synced next frame.
    for (const Handle<AudioSource>& source : current)
        if (AudioSource* live = source.Get()) live->Sync();
}

} // namespace engine
