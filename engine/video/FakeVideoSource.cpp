/*
 * Serves generated pictures from a small state machine. GetState is what leaves Preparing, so it
 * has to be polled before TakeFrame hands out a picture. The position is next, the first frame not
 * yet taken, which TakeFrame advances and Seek sets.
 */
#include "engine/video/FakeVideoSource.h"

#include <algorithm>

namespace engine
{

FakeVideoSource::FakeVideoSource(Options givenOptions) : options(std::move(givenOptions))
{
    info.width = options.width;
    info.height = options.height;
    info.frameRate = options.frameRate;
    info.frameCount = options.frames;
}

VideoSource::State FakeVideoSource::GetState() const
{
    // Only polls made while preparing count. With pollsToReady at 2, the first two polls answer
    // Preparing and the third Ready.
    if (state != State::Preparing) return state;
    if (!options.failure.empty())
    {
        error = options.failure;
        state = State::Failed;
    }
    else if (options.pollsToReady >= 0 && polls++ >= options.pollsToReady)
        state = State::Ready;
    return state;
}

std::int64_t FakeVideoSource::NextFrameIndex() const
{
    if (state != State::Ready || next >= options.frames) return -1;
    if (options.failFrom >= 0 && next >= options.failFrom) return -1;
    return next;
}

std::unique_ptr<VideoFrame> FakeVideoSource::TakeFrame(std::int64_t index)
{
    if (state != State::Ready) return nullptr;
    // Tested before the index, so reaching the cut-off fails whichever frame is asked for.
    if (options.failFrom >= 0 && next >= options.failFrom)
    {
        state = State::Failed;
        error = "cannot decode frame " + std::to_string(next);
        return nullptr;
    }
    // Frames passed over are dropped: with next at 3, asking for 7 returns frame 7 and moves next
    // to 8.
    const std::int64_t last = std::min(index, options.frames - 1);
    if (next > last) return nullptr;
    auto frame = std::make_unique<VideoFrame>();
    frame->index = last;
    frame->width = options.width;
    frame->height = options.height;
    const auto grey = static_cast<std::uint8_t>(last % 256);
    frame->rgba.resize(static_cast<std::size_t>(options.width) * options.height * 4);
    for (std::size_t i = 0; i < frame->rgba.size(); i += 4)
    {
        frame->rgba[i] = grey;
        frame->rgba[i + 1] = grey;
        frame->rgba[i + 2] = 255;
        frame->rgba[i + 3] = 255;
    }
    next = last + 1;
    return frame;
}

bool FakeVideoSource::AtEnd() const
{
    return state == State::Ready && next >= options.frames;
}

void FakeVideoSource::Seek(std::int64_t index)
{
    ++seeks;
    next = std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(0, options.frames - 1));
}

} // namespace engine
