#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/render/Texture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine
{

// Decodes pictures (ImageCodec::Decode) on worker threads, so that a screen loading its pictures
// does not stall the frames drawn meanwhile, and hands each picture to its callback on the main
// thread at the start of a frame (the PreUpdate phase), in the order they were asked for.
//
// A system of the world (World::AddSystem): main thread only, except for its own workers, which
// start with the first job. A callback may ask for more pictures. Jobs still pending when the
// decoder is destroyed are dropped without their callbacks being called; a callback that uses an
// object which may go away first checks a handle to it.
class ImageDecoder final : public FrameSystem
{
public:
    // The decoded picture, or null when the bytes are not a picture (ImageCodec has logged why).
    using Callback = std::function<void(std::shared_ptr<Texture> picture)>;

    // Pictures decoded at a time. Few: the renderer's own threads share the processor.
    static constexpr int threadCount = 2;

    ImageDecoder() = default;
    ~ImageDecoder() override;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Decodes `bytes` (its warnings name `source`) into a texture of the file's own format
    // (ImageCodec::Decode), or of `format` when one is given (ImageCodec::DecodeInto), and calls
    // `done` with the result in a later frame's PreUpdate phase, or in Finish. A picture with a
    // side longer than `largestSide` pixels (0: any) is scaled down, keeping its shape, until
    // its longer side is that long: for pictures drawn smaller than they are stored.
    void Decode(std::vector<std::uint8_t> bytes, std::string source, std::optional<TextureFormat> format,
                Callback done, int largestSide = 0);
    // What a job does, on the calling thread: the picture named by `source`, or null when the
    // bytes are not a picture.
    static std::shared_ptr<Texture> DecodeNow(std::span<const std::uint8_t> bytes, std::string_view source,
                                              std::optional<TextureFormat> format, int largestSide = 0);
    // `picture` scaled down as Decode does for `largestSide`: halved (each pixel the mean of four)
    // while it is more than twice too large, then sampled bilinearly; `picture` itself when it
    // is small enough.
    static std::shared_ptr<Texture> Fitted(std::shared_ptr<Texture> picture, int largestSide);
    // The jobs asked for whose callbacks have not been called yet.
    std::size_t Pending() const;
    // Waits until every job asked for so far is decoded and calls their callbacks, and those of
    // any asked for by them.
    void Finish();

    void OnPhase(FramePhase phase) override;

private:
    struct Job
    {
        std::vector<std::uint8_t> bytes;
        std::string source;
        std::optional<TextureFormat> format;
        int largestSide = 0;
        Callback done;
        std::shared_ptr<Texture> picture;
        bool decoded = false;
    };

    void Work(std::stop_token stop);
    // Calls the callbacks of the decoded jobs at the front of the queue; with `wait`, waits for
    // each job in turn until the queue is empty.
    void Deliver(bool wait);

    mutable std::mutex mutex;
    // A job was queued (to the workers) or decoded (to Finish).
    std::condition_variable_any queued;
    std::condition_variable decoded;
    // In the order asked for, until the callback is called.
    std::deque<std::shared_ptr<Job>> jobs;
    // How many of the jobs at the front a worker has taken.
    std::size_t taken = 0;
    // Last: stopped and joined before the queue they read goes.
    std::vector<std::jthread> workers;
};

} // namespace engine
