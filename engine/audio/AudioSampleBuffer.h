#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine
{

// Decoded samples of one clip, interleaved 16-bit, that may still be growing: one decoding
// thread appends while the mixer thread reads. Samples live in fixed blocks that never move,
// so a reader holds the lock only to find a block, not while it reads. Once sealed the
// buffer is immutable and reads take no lock at all.
//
// Stored as 16-bit to halve the memory of decoded music (a 5-minute stereo track is ~50 MB);
// float input is clamped to -1..1.
class AudioSampleBuffer final
{
public:
    static constexpr std::int64_t BlockFrames = 32768;

    AudioSampleBuffer() = default;
    AudioSampleBuffer(const AudioSampleBuffer&) = delete;
    AudioSampleBuffer& operator=(const AudioSampleBuffer&) = delete;

    // Set once by the writer before its first Append. Readers see 0 until then.
    void SetFormat(int frequency, int channels);
    int Frequency() const { return frequency.load(std::memory_order_acquire); }
    int Channels() const { return channels.load(std::memory_order_acquire); }

    // Writer: appends whole frames of interleaved float samples (size a multiple of Channels()).
    void Append(std::span<const float> interleaved);
    // Writer: no more frames will come. Also ends a buffer that never got a format.
    void Seal();
    bool IsSealed() const { return sealed.load(std::memory_order_acquire); }

    // Frames readable now.
    std::int64_t Frames() const;

    // The longest contiguous run of readable frames starting at `frame`: a pointer to its
    // first sample and its length in frames (0 when `frame` is not readable yet or past the end).
    struct Run
    {
        const std::int16_t* samples = nullptr;
        std::int64_t frames = 0;
    };
    Run Read(std::int64_t frame) const;

private:
    std::atomic<int> frequency{0};
    std::atomic<int> channels{0};
    std::atomic<bool> sealed{false};

    mutable std::mutex mutex; // guards blocks and frames until sealed
    std::vector<std::unique_ptr<std::int16_t[]>> blocks;
    std::int64_t frames = 0;
};

} // namespace engine
