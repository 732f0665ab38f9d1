/*
 * Stores decoded audio as 16-bit samples in fixed-size blocks that one writer fills while a reader
 * may already be playing them. Append converts samples outside the lock and then raises the frame
 * count under it, so Read hands out pointers only to finished samples. Seal ends the writing,
 * after which Frames and Read skip the lock.
 */
#include "engine/audio/AudioSampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void AudioSampleBuffer::SetFormat(int frequencyHz, int channelCount)
{
    // The channel count goes first: a reader that sees the new frequency through its acquire load
    // also sees the channels.
    channels.store(channelCount, std::memory_order_release);
    frequency.store(frequencyHz, std::memory_order_release);
}

void AudioSampleBuffer::Append(std::span<const float> interleaved)
{
    const int channelCount = Channels();
    if (channelCount <= 0 || IsSealed()) return;
    // Integer division drops a trailing partial frame: 7 stereo samples give 3 frames.
    std::int64_t pending = static_cast<std::int64_t>(interleaved.size()) / channelCount;
    const float* source = interleaved.data();

    // Samples are written outside the lock: readers never look past `frames`, and a new
    // block is published under the lock before any of its frames count as readable.
    std::int64_t written = frames;
    while (pending > 0)
    {
        const std::int64_t offset = written % BlockFrames;
        if (offset == 0 && written / BlockFrames == static_cast<std::int64_t>(blocks.size()))
        {
            auto block = std::make_unique<std::int16_t[]>(BlockFrames * channelCount);
            const std::lock_guard lock(mutex);
            blocks.push_back(std::move(block));
        }
        const std::int64_t count = std::min(pending, BlockFrames - offset);
        std::int16_t* target = blocks[written / BlockFrames].get() + offset * channelCount;
        for (std::int64_t i = 0; i < count * channelCount; ++i)
            target[i] = static_cast<std::int16_t>(std::lrint(std::clamp(source[i], -1.0f, 1.0f) * 32767.0f));
        source += count * channelCount;
        written += count;
        pending -= count;
        const std::lock_guard lock(mutex);
        frames = written;
    }
}

void AudioSampleBuffer::Seal()
{
    const std::lock_guard lock(mutex);
    sealed.store(true, std::memory_order_release);
}

std::int64_t AudioSampleBuffer::Frames() const
{
    if (IsSealed()) return frames;
    const std::lock_guard lock(mutex);
    return frames;
}

AudioSampleBuffer::Run AudioSampleBuffer::Read(std::int64_t frame) const
{
    const int channelCount = Channels();
    if (frame < 0 || channelCount <= 0) return {};
    const std::int16_t* block = nullptr;
    std::int64_t available = 0;
    if (IsSealed())
    {
        available = frames;
        if (frame < available) block = blocks[frame / BlockFrames].get();
    }
    else
    {
        const std::lock_guard lock(mutex);
        available = frames;
        if (frame < available) block = blocks[frame / BlockFrames].get();
    }
    if (!block) return {};
    const std::int64_t offset = frame % BlockFrames;
    // The run stops at the block's end or the readable end, whichever is nearer: with 50000 frames
    // readable, frame 30000 gives 2768 frames and frame 32768 gives 17232.
    return {block + offset * channelCount, std::min(available - frame, BlockFrames - offset)};
}

} // namespace engine
