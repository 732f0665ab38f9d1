#include "engine/render/ImageDecoder.h"

#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <cmath>

namespace engine
{

ImageDecoder::~ImageDecoder()
{
    for (std::jthread& worker : workers)
        worker.request_stop();
    queued.notify_all();
}

void ImageDecoder::Decode(std::vector<std::uint8_t> bytes, std::string source,
                          std::optional<TextureFormat> format, Callback done, int largestSide)
{
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->source = std::move(source);
    job->format = format;
    job->largestSide = largestSide;
    job->done = std::move(done);
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    if (workers.empty())
        for (int i = 0; i < threadCount; ++i)
            workers.emplace_back([this](std::stop_token stop) { Work(stop); });
    queued.notify_one();
}

std::shared_ptr<Texture> ImageDecoder::DecodeNow(std::span<const std::uint8_t> bytes, std::string_view source,
                                                 std::optional<TextureFormat> format, int largestSide)
{
    try
    {
        if (!format) return Fitted(ImageCodec::Decode(bytes, source), largestSide);
        auto into = std::make_shared<Texture>(1, 1, *format);
        into->name = std::string(source);
        if (ImageCodec::DecodeInto(bytes, *into, source)) return Fitted(std::move(into), largestSide);
    }
    catch (const std::bad_alloc&)
    {
        // A picture too large for the memory left is one that does not decode.
    }
    return nullptr;
}

std::shared_ptr<Texture> ImageDecoder::Fitted(std::shared_ptr<Texture> picture, int largestSide)
{
    if (!picture || largestSide < 1) return picture;
    const int longer = std::max(picture->Width(), picture->Height());
    if (longer <= largestSide) return picture;
    // Bilinear sampling alone would skip pixels of a picture scaled to less than half.
    while (std::max(picture->Width(), picture->Height()) > 2 * largestSide)
        picture = picture->Scaled(std::max(1, picture->Width() / 2), std::max(1, picture->Height() / 2));
    if (std::max(picture->Width(), picture->Height()) == largestSide) return picture;
    const double k = static_cast<double>(largestSide) / std::max(picture->Width(), picture->Height());
    return picture->Scaled(std::max(1, static_cast<int>(std::lround(picture->Width() * k))),
                           std::max(1, static_cast<int>(std::lround(picture->Height() * k))));
}

std::size_t ImageDecoder::Pending() const
{
    std::lock_guard lock(mutex);
    return jobs.size();
}

void ImageDecoder::Finish()
{
    Deliver(true);
}

void ImageDecoder::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::PreUpdate) Deliver(false);
}

void ImageDecoder::Work(std::stop_token stop)
{
    std::unique_lock lock(mutex);
    while (queued.wait(lock, stop, [this] { return taken < jobs.size(); }))
    {
        // The queue's front may be delivered meanwhile; the job itself stays while it is held.
        const std::shared_ptr<Job> job = jobs[taken++];
        lock.unlock();
        std::shared_ptr<Texture> picture = DecodeNow(job->bytes, job->source, job->format, job->largestSide);
        // Read here rather than by the frame that first draws it: a window-sized picture takes
        // milliseconds to read through.
        if (picture) picture->Survey();
        job->bytes = {};
        lock.lock();
        job->picture = std::move(picture);
        job->decoded = true;
        decoded.notify_all();
    }
}

void ImageDecoder::Deliver(bool wait)
{
    for (;;)
    {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex);
            if (jobs.empty()) return;
            if (wait)
                decoded.wait(lock, [this] { return jobs.front()->decoded; });
            else if (!jobs.front()->decoded)
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
            --taken;
        }
        // Outside the lock: the callback may ask for more pictures.
        job->done(std::move(job->picture));
    }
}

} // namespace engine
