#pragma once

#include "engine/video/VideoSource.h"

namespace engine
{

// A video back end for tests: N frames at R frames a second of a small picture, ready after a
// given number of polls of GetState (0: at once), or never, or failing. Frame k is filled
// with the grey level k % 256 in red and green and 255 in blue, so a test can read which frame
// is shown. Every frame is ready at once; a seek takes effect at the next TakeFrame.
class FakeVideoSource final : public VideoSource
{
public:
    struct Options
    {
        std::int64_t frames = 30;
        double frameRate = 30.0;
        int width = 16;
        int height = 9;
        // Polls of GetState before Ready; negative: never ready.
        int pollsToReady = 0;
        // Fails while preparing with this message when not empty.
        std::string failure;
        // Frames from this index on fail to decode (a cut-off file); negative: none.
        std::int64_t failFrom = -1;
    };

    explicit FakeVideoSource(Options options);

    State GetState() const override;
    const VideoInfo& Info() const override { return info; }
    std::string Error() const override { return error; }
    std::unique_ptr<VideoFrame> TakeFrame(std::int64_t index) override;
    std::int64_t NextFrameIndex() const override;
    bool AtEnd() const override;
    void Seek(std::int64_t index) override;
    std::shared_ptr<AudioSampleBuffer> Audio() const override { return nullptr; }

    // Seeks asked for, for tests.
    int SeekCount() const { return seeks; }

private:
    Options options;
    VideoInfo info;
    mutable int polls = 0;
    mutable State state = State::Preparing;
    mutable std::string error;
    std::int64_t next = 0;
    int seeks = 0;
};

} // namespace engine
