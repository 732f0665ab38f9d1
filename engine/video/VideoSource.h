#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioSampleBuffer;

// What a video back end knows of its file once it is ready.
struct VideoInfo
{
    int width = 0;  // pixels
    int height = 0; // pixels
    double frameRate = 0.0;
    // Frames of the whole video (from the container, else duration x frame rate).
    std::int64_t frameCount = 0;
};

// One decoded picture: RGBA, 4 bytes a pixel, rows bottom-up (the texture's order).
struct VideoFrame
{
    std::int64_t index = -1;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A video being decoded behind the player: opened, prepared and decoded wherever the back end
// likes (a worker thread for files), asked for frames from the main thread. Frames come in
// index order from the start or from the last seek; the back end keeps a few ready ahead.
// Every call is from the main thread and returns at once.
class VideoSource
{
public:
    enum class State
    {
        Preparing,
        Ready,
        Failed,
    };

    virtual ~VideoSource() = default;

    virtual State GetState() const = 0;
    // Valid once Ready.
    virtual const VideoInfo& Info() const = 0;
    // Why the source failed (also while decoding after Ready); empty otherwise.
    virtual std::string Error() const = 0;

    // The newest ready frame whose index is at most `index`, dropping it and every older one;
    // null when the next ready frame lies later or none is ready yet.
    virtual std::unique_ptr<VideoFrame> TakeFrame(std::int64_t index) = 0;
    // Hands a picture buffer back for a later frame, so playing does not allocate and free a
    // picture's memory every frame; a back end may drop it.
    virtual void Recycle(std::vector<std::uint8_t> pixels) { pixels.clear(); }
    // Index of the next ready frame, -1 when none is ready.
    virtual std::int64_t NextFrameIndex() const = 0;
    // Decoding has passed the last frame of the file and every frame was taken.
    virtual bool AtEnd() const = 0;
    // Decodes from frame `index` on (clamped to the video); ready frames are dropped. The
    // first frame handed out afterwards is the one at `index` or the nearest one after it.
    virtual void Seek(std::int64_t index) = 0;

    // The sound track's samples, appended as they are decoded (sealed at its end); null for a
    // video without sound. Set once Ready.
    virtual std::shared_ptr<AudioSampleBuffer> Audio() const = 0;
};

} // namespace engine
