/*
 * Mixes channels of 16-bit samples into interleaved stereo floats. Control calls find a channel by
 * id and change it under one mutex, which Render holds for its whole run, so a change is heard
 * from the next Render call. Render works in chunks: it advances fades, mixes the voices of
 * unpaused channels through MixVoice and Accumulate, limits the sum and records its left side in
 * the tap. Voices that end are only marked as not playing; Collect erases finished one-shots.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Volumes, fades and group changes are applied per chunk and ramped across it, so a change
// never clicks; 256 frames is 5.3 ms at 48 kHz.
constexpr int chunkFrames = 256;
// Scales a sample of 32767 to 1.0. It is folded into the gain, which saves a multiplication per
// sample.
constexpr float sampleUnit = 1.0f / 32767.0f;

// Expects t in 0..1, which AdvanceFade ensures; above 1 the square root would get a negative
// number. At t = 0.6 InCirc gives 1 - sqrt(0.64) = 0.2, where Linear gives 0.6.
float Curve(AudioFadeCurve curve, double t)
{
    switch (curve)
    {
    case AudioFadeCurve::InCirc:
        return static_cast<float>(1.0 - std::sqrt(1.0 - t * t));
    case AudioFadeCurve::Linear:
        break;
    }
    return static_cast<float>(t);
}

std::size_t GroupIndex(AudioGroup group)
{
    return static_cast<std::size_t>(group);
}

// Adds `frames` frames of 16-bit samples to stereo output under a linear gain ramp (gains
// already scaled to the 16-bit unit). Mono and stereo get their own loops, which the compiler
// vectorises; other widths take their first two channels.
template <int Width>
void AddRun(const std::int16_t* source, std::ptrdiff_t width, float* out, std::ptrdiff_t frames, float gain,
            float gainStep)
{
    // A positive Width makes the stride a compile-time constant; 0 selects the run-time width.
    const std::ptrdiff_t stride = Width > 0 ? Width : width;
    for (std::ptrdiff_t j = 0; j < frames; ++j)
    {
        const float g = gain + gainStep * static_cast<float>(j);
        const std::int16_t* frame = source + j * stride;
        out[j * 2] += static_cast<float>(frame[0]) * g;
        out[j * 2 + 1] += static_cast<float>(frame[Width == 1 ? 0 : 1]) * g;
    }
}

// Adds the point `t` (0..1) of the way from frame `a` to frame `b` to one stereo output frame.
void AddBetween(const std::int16_t* a, const std::int16_t* b, std::ptrdiff_t right, float t, float gain,
                float* out)
{
    // The subtraction is done in int, so even the step from -32768 to 32767 does not overflow.
    const auto lerp = [t](std::int16_t from, std::int16_t to)
    { return static_cast<float>(from) + static_cast<float>(to - from) * t; };
    out[0] += lerp(a[0], b[0]) * gain;
    out[1] += lerp(a[right], b[right]) * gain;
}

} // namespace

AudioMixer::AudioMixer(int rate) : sampleRate(rate), limiter(rate)
{
}

AudioMixer::~AudioMixer() = default;

// ---- groups ----

void AudioMixer::SetVolume(AudioGroup group, float volume)
{
    const std::lock_guard lock(mutex);
    groupVolume[GroupIndex(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::Volume(AudioGroup group) const
{
    const std::lock_guard lock(mutex);
    return groupVolume[GroupIndex(group)];
}

void AudioMixer::SetMute(AudioGroup group, bool mute)
{
    const std::lock_guard lock(mutex);
    groupMute[GroupIndex(group)] = mute;
}

bool AudioMixer::IsMuted(AudioGroup group) const
{
    const std::lock_guard lock(mutex);
    return groupMute[GroupIndex(group)];
}

void AudioMixer::GetOutputTap(std::span<float, TapLength> samples) const
{
    const std::lock_guard lock(mutex);
    // The slot at tapNext is the next to be overwritten and so the oldest; reading from there
    // gives the samples oldest first.
    for (std::size_t i = 0; i < TapLength; ++i)
        samples[i] = tap[(tapNext + i) % TapLength];
}

// ---- channels ----

AudioMixer::Channel* AudioMixer::Find(ChannelId id)
{
    // The caller must hold the mutex and drop the pointer before releasing it, since CreateChannel
    // may grow the vector and move the channels. A stale id fails the generation test even when
    // its slot is in use again.
    if (id.index >= channels.size()) return nullptr;
    Channel& channel = channels[id.index];
    return channel.alive && channel.generation == id.generation ? &channel : nullptr;
}

const AudioMixer::Channel* AudioMixer::Find(ChannelId id) const
{
    return const_cast<AudioMixer*>(this)->Find(id);
}

AudioMixer::ChannelId AudioMixer::CreateChannel()
{
    const std::lock_guard lock(mutex);
    std::uint32_t index;
    if (!freeSlots.empty())
    {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(channels.size());
        channels.emplace_back();
    }
    Channel& channel = channels[index];
    // The generation must survive the reset of the slot. If slot 3 was last used with generation
    // 5, its next id is {3, 6}, and {3, 5} no longer matches.
    const std::uint32_t generation = channel.generation + 1;
    channel = Channel{};
    channel.generation = generation;
    channel.alive = true;
    return {index, generation};
}

void AudioMixer::DestroyChannel(ChannelId id)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    const std::uint32_t generation = channel->generation;
    *channel = Channel{};
    channel->generation = generation; // the next CreateChannel bumps it, so old ids stay dead
    freeSlots.push_back(id.index);
}

void AudioMixer::SetSamples(ChannelId id, std::shared_ptr<const AudioSampleBuffer> samples)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    channel->main.samples = std::move(samples);
    channel->main.position = 0.0;
    if (channel->main.samples)
    {
        // Applies a Seek made before there were samples: 1.5 s at 44100 Hz becomes frame 66150.
        // With null samples the pending time is kept for a later call.
        channel->main.position = std::round(channel->pendingSeconds * channel->main.samples->Frequency());
        channel->pendingSeconds = 0.0;
    }
}

void AudioMixer::Play(ChannelId id)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    Voice& voice = channel->main;
    // Only a sealed buffer has a final end. On an unsealed one the position stays, since more
    // frames may still arrive there.
    const bool atEnd = voice.samples && voice.samples->IsSealed() &&
                       voice.position >= static_cast<double>(voice.samples->Frames());
    if (atEnd) voice.position = 0.0;
    // A voice that starts afresh must not ramp from the gain it had when it last played; one
    // already playing keeps its ramp.
    if (!voice.playing) voice.gainKnown = false;
    voice.playing = true;
    channel->paused = false;
    // Play drops a scheduled end, so ScheduleEnd has to be called after it.
    channel->endFrame = -1;
}

void AudioMixer::Stop(ChannelId id)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    channel->main.playing = false;
    channel->main.position = 0.0;
    channel->pendingSeconds = 0.0;
    channel->paused = false;
    channel->endFrame = -1;
    // One-shots are only marked here, and Collect erases them later.
    for (Voice& shot : channel->oneShots)
        shot.playing = false;
}

void AudioMixer::SetPaused(ChannelId id, bool paused)
{
    const std::lock_guard lock(mutex);
    if (Channel* channel = Find(id)) channel->paused = paused;
}

void AudioMixer::Seek(ChannelId id, double seconds)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    seconds = std::max(0.0, std::isfinite(seconds) ? seconds : 0.0);
    const auto& samples = channel->main.samples;
    if (!samples)
    {
        // Without samples the rate is unknown, so the time is kept in seconds until SetSamples can
        // convert it.
        channel->pendingSeconds = seconds;
        return;
    }
    double frame = std::round(seconds * samples->Frequency());
    // The length of an unsealed buffer is not final, so the position may lie beyond the frames
    // present, and Accumulate stays silent until they arrive.
    if (samples->IsSealed()) frame = std::min(frame, static_cast<double>(samples->Frames()));
    channel->main.position = frame;
}

void AudioMixer::ScheduleEnd(ChannelId id, double dspTime)
{
    const std::lock_guard lock(mutex);
    // The end is kept as a frame on the mixer's own clock: 2.5 s at 48000 Hz is frame 120000. A
    // negative time removes the schedule.
    if (Channel* channel = Find(id))
        channel->endFrame = dspTime < 0.0 ? -1 : std::llround(dspTime * sampleRate);
}

void AudioMixer::SetLoop(ChannelId id, bool loop)
{
    const std::lock_guard lock(mutex);
    if (Channel* channel = Find(id)) channel->loop = loop;
}

void AudioMixer::SetVolume(ChannelId id, float volume)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return;
    channel->volume = std::clamp(volume, 0.0f, 1.0f);
    // An explicit volume ends a running fade, which would otherwise overwrite it in the next
    // chunk. The fade is not recorded in completedFade.
    channel->fade.active = false;
}

std::uint32_t AudioMixer::Fade(ChannelId id, float target, double seconds, AudioFadeCurve curve)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel) return 0;
    const std::uint32_t fadeId = ++channel->lastFade;
    target = std::clamp(target, 0.0f, 1.0f);
    // Written as a negation so that NaN also takes this path. The target applies at once and the
    // fade already counts as completed.
    if (!(seconds > 0.0))
    {
        channel->volume = target;
        channel->fade.active = false;
        channel->completedFade = fadeId;
        return fadeId;
    }
    // Starts from the current volume, so a fade that replaces a running one continues without a
    // jump. The length is at least one frame because AdvanceFade divides by it.
    channel->fade = {true,
                     channel->volume,
                     target,
                     DspFrames(),
                     std::max<std::int64_t>(1, std::llround(seconds * sampleRate)),
                     curve};
    return fadeId;
}

void AudioMixer::SetMute(ChannelId id, bool mute)
{
    const std::lock_guard lock(mutex);
    if (Channel* channel = Find(id)) channel->mute = mute;
}

void AudioMixer::SetPitch(ChannelId id, float pitch)
{
    const std::lock_guard lock(mutex);
    // The lower bound keeps the step in Accumulate above zero, so a playing voice moves forward.
    if (Channel* channel = Find(id)) channel->pitch = std::clamp(pitch, 0.01f, 4.0f);
}

void AudioMixer::SetGroup(ChannelId id, AudioGroup group)
{
    const std::lock_guard lock(mutex);
    if (Channel* channel = Find(id)) channel->group = group;
}

void AudioMixer::PlayOneShot(ChannelId id, std::shared_ptr<const AudioSampleBuffer> samples,
                             float volumeScale)
{
    const std::lock_guard lock(mutex);
    Channel* channel = Find(id);
    if (!channel || !samples) return;
    Voice shot;
    shot.samples = std::move(samples);
    // There is no upper bound, so a one-shot may be louder than its channel volume; the limiter
    // deals with the resulting peaks.
    shot.scale = std::max(0.0f, volumeScale);
    shot.playing = true;
    channel->oneShots.push_back(std::move(shot));
}

AudioMixer::ChannelStatus AudioMixer::Status(ChannelId id) const
{
    const std::lock_guard lock(mutex);
    const Channel* channel = Find(id);
    if (!channel) return {};
    ChannelStatus status;
    status.playing = channel->main.playing;
    status.paused = channel->paused;
    const auto& samples = channel->main.samples;
    status.time = samples ? channel->main.position / samples->Frequency() : channel->pendingSeconds;
    status.volume = channel->volume;
    status.fading = channel->fade.active;
    status.completedFade = channel->completedFade;
    status.oneShotsPlaying = std::any_of(channel->oneShots.begin(), channel->oneShots.end(),
                                         [](const Voice& v) { return v.playing; });
    return status;
}

void AudioMixer::Collect()
{
    const std::lock_guard lock(mutex);
    // Render leaves finished one-shots in place, so erasing them and dropping their sample
    // references happens here and not during rendering.
    for (Channel& channel : channels)
        std::erase_if(channel.oneShots, [](const Voice& v) { return !v.playing; });
}

// ---- rendering ----

void AudioMixer::Render(std::span<float> stereo)
{
    const std::lock_guard lock(mutex);
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const int frames = static_cast<int>(stereo.size() / 2);
    std::int64_t now = DspFrames();
    for (int offset = 0; offset < frames; offset += chunkFrames)
    {
        const int count = std::min(chunkFrames, frames - offset);
        float* out = stereo.data() + static_cast<std::ptrdiff_t>(offset) * 2;

        std::array<float, AudioGroupCount> bus{};
        const float master = groupMute[0] ? 0.0f : groupVolume[0];
        // Master is applied once: with Master and Music both at 0.5, a Music channel gets 0.25,
        // while a channel routed to Master gets 0.5.
        for (std::size_t g = 0; g < bus.size(); ++g)
            bus[g] = g == 0 ? master : master * (groupMute[g] ? 0.0f : groupVolume[g]);

        for (Channel& channel : channels)
        {
            if (!channel.alive) continue;
            // Comes before the pause test, so a fade keeps running while its channel is paused.
            // The volume is taken at the chunk's end because MixVoice ramps towards it.
            AdvanceFade(channel, now + count);
            if (channel.paused) continue;
            // A muted channel is still mixed, with gain 0, so its position moves on and unmuting
            // resumes at the right place.
            const float gain = (channel.mute ? 0.0f : channel.volume) * bus[GroupIndex(channel.group)];
            MixVoice(channel, channel.main, true, out, count, gain, now);
            for (Voice& shot : channel.oneShots)
                MixVoice(channel, shot, false, out, count, gain * shot.scale, now);
        }

        // The limiter sees the sum of all channels, and the tap below records the signal after
        // limiting.
        limiter.Process({out, static_cast<std::size_t>(count) * 2});
        for (std::ptrdiff_t i = 0; i < count; ++i)
        {
            tap[tapNext] = out[i * 2];
            tapNext = (tapNext + 1) % TapLength;
        }
        // The clock advances with every chunk, even when no channel is playing, so fades and
        // scheduled ends can be measured against it.
        now += count;
        dspFrames.store(now, std::memory_order_release);
    }
}

void AudioMixer::AdvanceFade(Channel& channel, std::int64_t chunkEnd)
{
    FadeState& fade = channel.fade;
    if (!fade.active) return;
    const double t = static_cast<double>(chunkEnd - fade.start) / static_cast<double>(fade.length);
    if (t >= 1.0)
    {
        channel.volume = fade.to;
        fade.active = false;
        // Each Fade call replaces the one before, so the fade that ends here is the latest one
        // issued.
        channel.completedFade = channel.lastFade;
        return;
    }
    channel.volume = fade.from + (fade.to - fade.from) * Curve(fade.curve, std::max(0.0, t));
}

void AudioMixer::MixVoice(Channel& channel, Voice& voice, bool isMain, float* out, int frames, float gain,
                          std::int64_t chunkStart)
{
    if (!voice.playing || !voice.samples) return;
    // The first chunk of a voice starts at its full gain, which keeps a sharp attack; later chunks
    // ramp from the gain the last one ended on.
    const float gain0 = voice.gainKnown ? voice.lastGain : gain;
    voice.lastGain = gain;
    voice.gainKnown = true;

    int count = frames;
    bool endsInChunk = false;
    if (isMain && channel.endFrame >= 0)
    {
        const std::int64_t left = channel.endFrame - chunkStart;
        // With 100 frames left of a 256-frame chunk, 100 are mixed and the voice stops. An end
        // that has already passed, for example during a pause, gives a count of 0.
        if (left < frames)
        {
            count = static_cast<int>(std::max<std::int64_t>(0, left));
            endsInChunk = true;
        }
    }
    Accumulate(voice, isMain && channel.loop, channel.pitch, out, count, frames, gain0, gain);
    if (endsInChunk)
    {
        voice.playing = false;
        channel.endFrame = -1;
    }
}

void AudioMixer::Accumulate(Voice& voice, bool loop, float pitch, float* out, int count, int rampFrames,
                            float gain0, float gain1)
{
    const AudioSampleBuffer& samples = *voice.samples;
    const std::ptrdiff_t width = samples.Channels();
    const std::ptrdiff_t right = width > 1 ? 1 : 0; // mono feeds both sides
    // Source frames per output frame: a 44100 Hz clip on a 48000 Hz mixer at pitch 1 moves 0.91875
    // frames each time.
    const double step = static_cast<double>(samples.Frequency()) / sampleRate * pitch;
    // Divided by the whole chunk and not by count, so a voice cut short follows the same slope up
    // to its end.
    const float rampStep = (gain1 - gain0) / static_cast<float>(rampFrames) * sampleUnit;
    const float base = gain0 * sampleUnit;

    std::ptrdiff_t i = 0;
    while (i < count)
    {
        // Read again on every pass, because a decoder may be appending while this runs.
        const std::int64_t total = samples.Frames();
        auto frame = static_cast<std::int64_t>(voice.position);
        if (frame >= total)
        {
            if (!samples.IsSealed()) return; // a stream that has not arrived yet: wait in silence
            if (loop && total > 0)
            {
                // Keeps the overshoot, so the loop stays in time: position 101.5 in a clip of 100
                // frames becomes 1.5.
                voice.position = std::fmod(voice.position, static_cast<double>(total));
                continue;
            }
            voice.position = static_cast<double>(total);
            voice.playing = false;
            return;
        }
        // A run is a contiguous stretch from this frame on and may be shorter than what is needed,
        // so the outer loop fetches the next one.
        const AudioSampleBuffer::Run run = samples.Read(frame);
        if (step == 1.0)
        {
            // Positions stay whole frames at the clip's own rate: a straight copy.
            const std::ptrdiff_t n = std::min<std::ptrdiff_t>(run.frames, count - i);
            const float g = base + rampStep * static_cast<float>(i);
            if (width == 1)
                AddRun<1>(run.samples, width, out + i * 2, n, g, rampStep);
            else if (width == 2)
                AddRun<2>(run.samples, width, out + i * 2, n, g, rampStep);
            else
                AddRun<0>(run.samples, width, out + i * 2, n, g, rampStep);
            i += n;
            voice.position += static_cast<double>(n);
            continue;
        }
        // Linear interpolation between a frame and the next, both inside this run.
        const std::int64_t runStart = frame;
        const std::int64_t runEnd = runStart + run.frames;
        while (i < count)
        {
            frame = static_cast<std::int64_t>(voice.position);
            // Interpolation reads the following frame too, so the last frame of the run is left to
            // the code below.
            if (frame + 1 >= runEnd) break;
            const std::int16_t* a = run.samples + (frame - runStart) * width;
            AddBetween(a, a + width, right, static_cast<float>(voice.position - static_cast<double>(frame)),
                       base + rampStep * static_cast<float>(i), out + i * 2);
            voice.position += step;
            ++i;
        }
        frame = static_cast<std::int64_t>(voice.position);
        // A step above 1 can jump over the last frame: from 4094 with step 2 the position is 4096,
        // past a run ending there, and the next pass fetches a new run.
        if (i >= count || frame != runEnd - 1) continue;
        // The last frame of a run: its neighbour is in the next block, at the loop start, or
        // missing (the end, or a stream not there yet), where the frame itself is held.
        const std::int16_t* a = run.samples + (run.frames - 1) * width;
        const std::int16_t* b = a;
        if (const AudioSampleBuffer::Run next = samples.Read(frame + 1); next.frames > 0)
            b = next.samples;
        else if (loop && samples.IsSealed())
            b = samples.Read(0).samples;
        AddBetween(a, b, right, static_cast<float>(voice.position - static_cast<double>(frame)),
                   base + rampStep * static_cast<float>(i), out + i * 2);
        voice.position += step;
        ++i;
    }
}

} // namespace engine
