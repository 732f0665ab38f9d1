#pragma once

#include "engine/video/VideoSource.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine
{

// A video file or http(s) URL decoded with FFmpeg on one worker thread of its own: the worker
// opens and probes the file, then decodes pictures (converted to RGBA, bottom-up) into a
// queue of at most QueueFrames, and between pictures the whole sound track, resampled to
// interleaved stereo floats, into the audio buffer. Only the file, http and https protocols
// are opened, with a 10 s read timeout; destroying the source stops the worker at once,
// whatever FFmpeg is waiting for. A file that cannot be opened, has no video stream, or whose
// pictures stop decoding well before their count fails with FFmpeg's message (the owner logs
// it: the worker writes no log); so does one whose pictures are larger than MaxSide, and every
// source when FFmpeg's libraries cannot be loaded (FfmpegLibrary: they load with the first film).
class FfmpegVideoSource final : public VideoSource
{
public:
    static constexpr std::size_t QueueFrames = 6;
    // Pictures are at most MaxSide pixels along each side: a larger film is refused before a
    // picture is decoded (each would take width x height x 4 bytes, and its texture as much).
    static constexpr int MaxSide = 4096;

    // `location` is a local path, a "file://" URL or an http(s) URL.
    explicit FfmpegVideoSource(std::string location);
    ~FfmpegVideoSource() override;
    FfmpegVideoSource(const FfmpegVideoSource&) = delete;
    FfmpegVideoSource& operator=(const FfmpegVideoSource&) = delete;

    State GetState() const override;
    const VideoInfo& Info() const override { return info; }
    std::string Error() const override;
    std::unique_ptr<VideoFrame> TakeFrame(std::int64_t index) override;
    void Recycle(std::vector<std::uint8_t> pixels) override;
    std::int64_t NextFrameIndex() const override;
    bool AtEnd() const override;
    void Seek(std::int64_t index) override;
    std::shared_ptr<AudioSampleBuffer> Audio() const override { return ready ? audio : nullptr; }

    // Picture buffers kept for reuse.
    static constexpr std::size_t maxSpares = 4;

    // Whether the location names a protocol this source opens.
    static bool IsAllowedLocation(const std::string& location);

private:
    struct Decoder;
    void Run();
    void Fail(std::string message);

    std::string location;
    VideoInfo info;                           // written by the worker before `ready`
    std::shared_ptr<AudioSampleBuffer> audio; // idem; null without sound
    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex; // guards everything below
    std::condition_variable wake;
    std::string error;
    std::deque<std::unique_ptr<VideoFrame>> frames;
    // Picture buffers handed back, reused by the next frames (at most maxSpares).
    std::vector<std::vector<std::uint8_t>> spares;
    std::int64_t seekTo = -1; // a seek the worker has not started yet
    bool decodedAll = false;  // the worker reached the end of the pictures since the last seek
    std::thread worker;
};

} // namespace engine
