/*
 * Decodes a film on a worker thread and hands its pictures and sound to the owner. Run opens the
 * location twice, once for pictures and once for sound, fills in info and audio, and then sets
 * ready. Its loop serves a pending seek first, then tops up the picture queue, then decodes sound
 * ahead, and otherwise sleeps on wake. TakeFrame and Seek change the shared queue and seekTo under
 * the mutex and wake the loop. A failure of the pictures goes through Fail and ends the worker,
 * while a film whose sound cannot be opened plays without it.
 */
#include "engine/video/FfmpegVideoSource.h"

#include "engine/audio/AudioSampleBuffer.h"
#include "engine/video/FfmpegLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{

namespace
{

// Sound decoded ahead in one step of the worker, seconds.
constexpr double AudioStepSeconds = 0.25;
// Pictures in a row that fail to decode before the video counts as broken.
constexpr int BrokenPictureLimit = 30;

std::string AvError(const FfmpegLibrary& ff, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof text);
    return text;
}

// A picture of this size lies within the bound on each side.
bool Fits(int width, int height)
{
    return width <= FfmpegVideoSource::MaxSide && height <= FfmpegVideoSource::MaxSide;
}

// Pixels of the largest picture within the bound, as the decoders' "max_pixels" counts them.
std::int64_t MaxPixels()
{
    // Widened before multiplying, so the product is formed in 64 bits.
    return static_cast<std::int64_t>(FfmpegVideoSource::MaxSide) * FfmpegVideoSource::MaxSide;
}

std::string TooLarge(int width, int height)
{
    return "the pictures are " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than " + std::to_string(FfmpegVideoSource::MaxSide) + " x " +
           std::to_string(FfmpegVideoSource::MaxSide);
}

// FFmpeg calls this while it blocks on input, and a non-zero answer makes it give up. That keeps
// the destructor's join from waiting out a stalled connection.
int Interrupted(void* flag)
{
    return static_cast<std::atomic<bool>*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

std::string InputUrl(const std::string& location)
{
    constexpr std::string_view file = "file://";
    if (location.starts_with(file)) return location.substr(file.size());
    return location;
}

// One opened input with one stream's decoder.
struct Input
{
    const FfmpegLibrary& ff;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool flushed = false; // the end of the file was handed to the decoder

    explicit Input(const FfmpegLibrary& library) : ff(library) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        // These free functions accept a pointer that holds null, so an Input whose Open stopped
        // halfway is released the same way.
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        if (format) ff.avformat_close_input(&format);
    }

    // Valid only after Open has succeeded, as stream is -1 until then.
    AVStream* Stream() const { return format->streams[stream]; }

    // Opens `url` and the decoder of its best stream of `type`; the message on failure.
    std::string Open(const std::string& url, AVMediaType type, std::atomic<bool>& stop)
    {
        // Allocated here rather than by avformat_open_input, so that the interrupt callback
        // already works while the input is being opened.
        format = ff.avformat_alloc_context();
        if (!format) return "out of memory";
        format->interrupt_callback.callback = Interrupted;
        format->interrupt_callback.opaque = &stop;
        AVDictionary* options = nullptr;
        // Bounds what the input may open in turn: a playlist can name further resources, and
        // FFmpeg refuses those whose protocol is not listed.
        ff.av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
        ff.av_dict_set(&options, "rw_timeout", "10000000", 0);
        // On failure this frees the context and sets format to null, which is why the destructor
        // tests it. The options it did not use stay in the dictionary, which is freed on both
        // outcomes.
        int rc = ff.avformat_open_input(&format, url.c_str(), nullptr, &options);
        ff.av_dict_free(&options);
        if (rc < 0) return "cannot open: " + AvError(ff, rc);
        // Reading the stream info decodes a first picture: a size the container states past
        // the bound is refused before, and the probing decoders refuse one it does not state.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (const AVCodecParameters* params = format->streams[i]->codecpar;
                params->codec_type == AVMEDIA_TYPE_VIDEO && !Fits(params->width, params->height))
                return TooLarge(params->width, params->height);
        // avformat_find_stream_info takes an array with one dictionary for each stream known at
        // the call. It leaves unused options in them, so they are freed afterwards, before the
        // result is looked at.
        std::vector<AVDictionary*> probing(format->nb_streams, nullptr);
        for (AVDictionary*& streamOptions : probing)
            ff.av_dict_set_int(&streamOptions, "max_pixels", MaxPixels(), 0);
        rc = ff.avformat_find_stream_info(format, probing.empty() ? nullptr : probing.data());
        for (AVDictionary*& streamOptions : probing)
            ff.av_dict_free(&streamOptions);
        if (rc < 0) return "cannot read: " + AvError(ff, rc);
        const AVCodec* decoder = nullptr;
        stream = ff.av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return type == AVMEDIA_TYPE_VIDEO ? "no video stream" : "no sound stream";
        codec = ff.avcodec_alloc_context3(decoder);
        packet = ff.av_packet_alloc();
        frame = ff.av_frame_alloc();
        if (!codec || !packet || !frame) return "out of memory";
        // Has to come before avcodec_open2: it copies the stream's size, format and setup data,
        // which many decoders need to start.
        if ((rc = ff.avcodec_parameters_to_context(codec, Stream()->codecpar)) < 0) return AvError(ff, rc);
        codec->thread_count = 1;
        // The decoder itself refuses a picture past the bound, should the size change mid-film.
        codec->max_pixels = MaxPixels();
        if ((rc = ff.avcodec_open2(codec, decoder, nullptr)) < 0) return "cannot decode: " + AvError(ff, rc);
        // An empty message means success.
        return {};
    }

    enum class Step
    {
        Frame,
        End,
        Broken,
    };

    // The next decoded frame of the stream into `frame`. A packet the decoder refuses is
    // skipped; BrokenPictureLimit of them in a row, or a read error, is Broken.
    Step Next(std::string& message)
    {
        // The decoder is asked for a frame before a packet is read, as one packet can yield
        // several frames. The count of refused packets starts anew with each call: 29 refusals and
        // then a frame are tolerated, the 30th without a frame between is Broken.
        int refused = 0;
        for (;;)
        {
            int rc = ff.avcodec_receive_frame(codec, frame);
            if (rc == 0) return Step::Frame;
            if (rc == AVERROR_EOF) return Step::End;
            if (rc != AVERROR(EAGAIN))
            {
                message = "cannot decode: " + AvError(ff, rc);
                return Step::Broken;
            }
            if (flushed) return Step::End;
            rc = ff.av_read_frame(format, packet);
            if (rc == AVERROR_EOF)
            {
                // A null packet tells the decoder that no more input comes. It then gives out the
                // frames it was holding back, and AVERROR_EOF after the last.
                ff.avcodec_send_packet(codec, nullptr);
                flushed = true;
                continue;
            }
            if (rc < 0)
            {
                message = "cannot read: " + AvError(ff, rc);
                return Step::Broken;
            }
            // Packets of other streams are dropped, which is why pictures and sound each need an
            // Input with its own read position.
            if (packet->stream_index == stream)
            {
                rc = ff.avcodec_send_packet(codec, packet);
                if (rc < 0 && rc != AVERROR(EAGAIN) && ++refused >= BrokenPictureLimit)
                {
                    // av_read_frame hands over a reference each time, so this early exit has to
                    // release it as the normal path does.
                    ff.av_packet_unref(packet);
                    message = "cannot decode: " + AvError(ff, rc);
                    return Step::Broken;
                }
            }
            ff.av_packet_unref(packet);
        }
    }

    void SeekTo(std::int64_t timestamp)
    {
        // Lands on a key frame at or before the timestamp, since decoding can only start there.
        // The flush drops frames of the old position and lets a decoder that was drained take
        // packets again, so seeking works after the end too.
        ff.av_seek_frame(format, stream, timestamp, AVSEEK_FLAG_BACKWARD);
        ff.avcodec_flush_buffers(codec);
        flushed = false;
    }
};

} // namespace

// The FFmpeg state of one film. It is a local of Run and touched by the worker alone, so no lock
// guards it.
struct FfmpegVideoSource::Decoder
{
    const FfmpegLibrary& ff;
    Input video{ff};
    Input sound{ff};
    bool hasSound = false;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVRational frameRate{0, 1};
    std::int64_t startPts = 0;
    // The last picture decoded, including skipped ones; -1 before the first, and one below the
    // target after a seek.
    std::int64_t lastIndex = -1;
    std::int64_t skipBefore = 0; // pictures before this index (after a seek) are not handed out
    std::vector<float> soundOut;

    explicit Decoder(const FfmpegLibrary& library) : ff(library) {}
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder()
    {
        ff.sws_freeContext(scaler);
        ff.swr_free(&resampler);
    }

    // Turns a timestamp into a picture number. With time base 1/1000, 25 pictures a second and a
    // start of 40, timestamp 120 is 0.08 s, so picture 2. A frame without a timestamp is counted
    // on from the one before.
    std::int64_t IndexOf(const AVFrame& frame)
    {
        const std::int64_t pts = frame.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return lastIndex + 1;
        const double seconds = static_cast<double>(pts - startPts) * av_q2d(video.Stream()->time_base);
        return std::max<std::int64_t>(0, std::llround(seconds * av_q2d(frameRate)));
    }

    // `buffer`: a picture buffer to reuse (any size; empty for a new one).
    std::unique_ptr<VideoFrame> Convert(const AVFrame& frame, std::int64_t index,
                                        std::vector<std::uint8_t> buffer)
    {
        // Checked for each frame, as the size can change mid-film. The null result makes Run fail.
        if (!Fits(frame.width, frame.height)) return nullptr;
        auto out = std::make_unique<VideoFrame>();
        out->rgba = std::move(buffer);
        out->index = index;
        out->width = frame.width;
        out->height = frame.height;
        // The context is reused while size and format stay the same and replaced when they change,
        // so the returned pointer has to take the place of the old one.
        scaler = ff.sws_getCachedContext(scaler, frame.width, frame.height,
                                         static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return nullptr;
        const int stride = frame.width * 4;
        out->rgba.resize(static_cast<std::size_t>(stride) * frame.height);
        // Written from the last row up: textures keep their rows bottom-up.
        std::uint8_t* rows[1] = {out->rgba.data() + static_cast<std::size_t>(stride) * (frame.height - 1)};
        // A negative stride steps up through memory: at 4 x 3 pixels the stride is 16, and the
        // rows are written at bytes 32, 16 and 0.
        const int strides[1] = {-stride};
        ff.sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, rows, strides);
        return out;
    }

    // Decodes about AudioStepSeconds of sound into `buffer`; false once the track has ended
    // (the buffer is then sealed).
    bool DecodeSound(AudioSampleBuffer& buffer)
    {
        const int rate = sound.codec->sample_rate;
        const int channels = buffer.Channels();
        std::int64_t appended = 0;
        std::string message;
        // Counted in samples per channel: at 48000 Hz one step is 12000, whether mono or stereo.
        // Whole frames are appended, so a step may run slightly over.
        while (appended < static_cast<std::int64_t>(AudioStepSeconds * rate))
        {
            // End and Broken are treated alike: the sound stops there, and the pictures go on.
            if (sound.Next(message) != Input::Step::Frame)
            {
                buffer.Seal();
                return false;
            }
            const AVFrame& frame = *sound.frame;
            // An upper bound that includes samples the resampler still holds. An error is
            // negative, hence the max with 0 below.
            const int room = ff.swr_get_out_samples(resampler, frame.nb_samples);
            soundOut.resize(static_cast<std::size_t>(std::max(room, 0)) * channels);
            auto* out = reinterpret_cast<std::uint8_t*>(soundOut.data());
            const int made =
                ff.swr_convert(resampler, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                               frame.nb_samples);
            if (made > 0)
            {
                // The converter returns samples per channel, so the number of floats is that times
                // the channels.
                buffer.Append(
                    std::span<const float>(soundOut.data(), static_cast<std::size_t>(made) * channels));
                appended += made;
            }
        }
        return true;
    }

    // Sets up the resampler to interleaved floats of one or two channels; false when it cannot.
    bool OpenResampler(int& channels)
    {
        // Mono stays mono; other layouts are mixed to stereo. The sample rate is the same on both
        // sides, so only layout and sample format are converted.
        channels = sound.codec->ch_layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout outLayout;
        ff.av_channel_layout_default(&outLayout, channels);
        const int rc = ff.swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT,
                                              sound.codec->sample_rate, &sound.codec->ch_layout,
                                              sound.codec->sample_fmt, sound.codec->sample_rate, 0, nullptr);
        ff.av_channel_layout_uninit(&outLayout);
        return rc >= 0 && ff.swr_init(resampler) >= 0;
    }
};

FfmpegVideoSource::FfmpegVideoSource(std::string givenLocation) : location(std::move(givenLocation))
{
    // Started in the body, when the members are constructed, because Run uses them at once.
    worker = std::thread([this] { Run(); });
}

FfmpegVideoSource::~FfmpegVideoSource()
{
    // The flag is set outside the mutex, so the empty lock below matters. Once it is taken, the
    // worker is either already waiting, and gets the notify, or has yet to test its condition, and
    // sees the flag. Without it the notify could fall between test and wait, and join would hang.
    stopping = true;
    {
        std::lock_guard lock(mutex);
    }
    wake.notify_all();
    worker.join();
}

bool FfmpegVideoSource::IsAllowedLocation(const std::string& location)
{
    // A location without "://" is a plain path and passes unless it is empty; with a scheme, only
    // these three names pass.
    const std::size_t scheme = location.find("://");
    if (scheme == std::string::npos) return !location.empty();
    const std::string name = location.substr(0, scheme);
    return name == "file" || name == "http" || name == "https";
}

VideoSource::State FfmpegVideoSource::GetState() const
{
    // Acquire pairs with the release stores in Run and Fail, so an owner that sees Ready also sees
    // info and audio complete. Failed is tested first, as ready stays set when decoding breaks
    // later.
    if (failed.load(std::memory_order_acquire)) return State::Failed;
    return ready.load(std::memory_order_acquire) ? State::Ready : State::Preparing;
}

std::string FfmpegVideoSource::Error() const
{
    std::lock_guard lock(mutex);
    return error;
}

std::unique_ptr<VideoFrame> FfmpegVideoSource::TakeFrame(std::int64_t index)
{
    std::unique_ptr<VideoFrame> taken;
    {
        std::lock_guard lock(mutex);
        // Takes the newest picture due at this index: with 3, 4 and 5 queued and index 4, picture
        // 3 is passed over, 4 is returned and 5 stays. The result is null when nothing is due yet.
        while (!frames.empty() && frames.front()->index <= index)
        {
            // A frame passed over keeps its buffer for the next one instead of freeing it here.
            if (taken && spares.size() < maxSpares) spares.push_back(std::move(taken->rgba));
            taken = std::move(frames.front());
            frames.pop_front();
        }
    }
    // The queue has room again, so a sleeping worker can go on.
    if (taken) wake.notify_all();
    return taken;
}

void FfmpegVideoSource::Recycle(std::vector<std::uint8_t> pixels)
{
    std::lock_guard lock(mutex);
    // Beyond maxSpares the buffer is simply freed, which bounds the memory kept for reuse.
    if (spares.size() < maxSpares) spares.push_back(std::move(pixels));
}

std::int64_t FfmpegVideoSource::NextFrameIndex() const
{
    std::lock_guard lock(mutex);
    return frames.empty() ? -1 : frames.front()->index;
}

bool FfmpegVideoSource::AtEnd() const
{
    std::lock_guard lock(mutex);
    // A pending seek will bring new pictures, so an empty queue is not the end while one waits.
    return ready && decodedAll && frames.empty() && seekTo < 0;
}

void FfmpegVideoSource::Seek(std::int64_t index)
{
    {
        std::lock_guard lock(mutex);
        // Only the latest request is kept; one the worker has not picked up yet is overwritten.
        seekTo = std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(0, info.frameCount - 1));
        // Queued pictures belong to the old position. Clearing decodedAll makes the worker decode
        // again after it had reached the end.
        frames.clear();
        decodedAll = false;
    }
    wake.notify_all();
}

void FfmpegVideoSource::Fail(std::string message)
{
    {
        std::lock_guard lock(mutex);
        error = std::move(message);
    }
    // Stored after the message, so an owner that sees Failed finds the text in Error.
    failed.store(true, std::memory_order_release);
}

void FfmpegVideoSource::Run()
{
    std::string missing;
    const FfmpegLibrary* library = FfmpegLibrary::Get(missing);
    if (!library) return Fail(missing);
    // FFmpeg's own messages would go to stderr from the worker; failures reach the owner.
    static std::once_flag quiet;
    // The log level is global to FFmpeg, so one call serves all sources in the process.
    std::call_once(quiet, [library] { library->av_log_set_level(AV_LOG_FATAL); });
    const std::string url = InputUrl(location);
    Decoder decoder(*library);
    const FfmpegLibrary& ff = *library;
    if (std::string message = decoder.video.Open(url, AVMEDIA_TYPE_VIDEO, stopping); !message.empty())
        return Fail(message);
    AVStream& stream = *decoder.video.Stream();
    decoder.frameRate = ff.av_guess_frame_rate(decoder.video.format, &stream, nullptr);
    if (decoder.frameRate.num <= 0 || decoder.frameRate.den <= 0) decoder.frameRate = {25, 1};
    decoder.startPts = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    info.width = decoder.video.codec->width;
    info.height = decoder.video.codec->height;
    info.frameRate = av_q2d(decoder.frameRate);
    // The container's own count comes first, then the stream's duration, then the whole file's. A
    // duration of 250000 in a time base of 1/25000 is 10 s, which at 25 pictures a second gives
    // 250.
    if (stream.nb_frames > 0)
        info.frameCount = stream.nb_frames;
    else if (stream.duration != AV_NOPTS_VALUE)
        info.frameCount =
            std::llround(static_cast<double>(stream.duration) * av_q2d(stream.time_base) * info.frameRate);
    else if (decoder.video.format->duration > 0)
        info.frameCount =
            std::llround(static_cast<double>(decoder.video.format->duration) / AV_TIME_BASE * info.frameRate);
    if (info.width <= 0 || info.height <= 0 || info.frameCount <= 0) return Fail("no pictures");
    if (!Fits(info.width, info.height)) return Fail(TooLarge(info.width, info.height));

    // A failure here is not an error: audio stays unset and hasSound false. Audio has to be in
    // place before ready is stored, as the owner may ask for it from then on.
    if (decoder.sound.Open(url, AVMEDIA_TYPE_AUDIO, stopping).empty())
    {
        int channels = 0;
        if (decoder.OpenResampler(channels))
        {
            audio = std::make_shared<AudioSampleBuffer>();
            audio->SetFormat(decoder.sound.codec->sample_rate, channels);
            decoder.hasSound = true;
        }
    }
    ready.store(true, std::memory_order_release);

    // The count may be an estimate, so about a second of missing pictures is accepted, and at
    // least two. With 250 pictures at 25 a second, an end after 225 passes and one after 224
    // fails.
    const std::int64_t shortfallAllowed = std::max<std::int64_t>(2, std::llround(info.frameRate));
    while (!stopping)
    {
        std::int64_t seek = -1;
        bool room = false;
        {
            std::lock_guard lock(mutex);
            // Takes the request and leaves -1 in its place in one step, so a later Seek is noticed
            // as new.
            std::swap(seek, seekTo);
            room = frames.size() < QueueFrames && !decodedAll;
        }
        if (seek >= 0)
        {
            // Picture 50 at 25 a second is 2 s, so 2000 in a time base of 1/1000, added to the
            // stream's start.
            decoder.video.SeekTo(decoder.startPts +
                                 ff.av_rescale_q(seek, av_inv_q(decoder.frameRate), stream.time_base));
            decoder.skipBefore = seek;
            // Pictures without timestamps are numbered on from the target.
            decoder.lastIndex = seek - 1;
            continue;
        }
        if (room)
        {
            std::string message;
            const Input::Step step = decoder.video.Next(message);
            if (step == Input::Step::Broken) return Fail(message);
            if (step == Input::Step::End)
            {
                if (decoder.lastIndex + 1 < info.frameCount - shortfallAllowed)
                    return Fail("the pictures end at frame " + std::to_string(decoder.lastIndex + 1) +
                                " of " + std::to_string(info.frameCount));
                std::lock_guard lock(mutex);
                // A Seek may have come in while the last picture was decoded. Setting the flag
                // then would undo its reset.
                if (seekTo < 0) decodedAll = true;
                continue;
            }
            const std::int64_t index = decoder.IndexOf(*decoder.video.frame);
            decoder.lastIndex = index;
            // The pictures between the key frame and the target have to be decoded, as later ones
            // build on them, but are not shown.
            if (index < decoder.skipBefore) continue;
            std::vector<std::uint8_t> buffer;
            {
                // Held only to fetch a buffer. The conversion runs unlocked, so TakeFrame does not
                // wait for it.
                std::lock_guard lock(mutex);
                if (!spares.empty())
                {
                    buffer = std::move(spares.back());
                    spares.pop_back();
                }
            }
            std::unique_ptr<VideoFrame> picture =
                decoder.Convert(*decoder.video.frame, index, std::move(buffer));
            if (!picture) return Fail("cannot convert the pictures");
            std::lock_guard lock(mutex);
            // A picture decoded before a newer seek is dropped instead of landing in the cleared
            // queue.
            if (seekTo < 0) frames.push_back(std::move(picture));
            continue;
        }
        // Reached only when the queue is full or the pictures have ended. One step is done at a
        // time, so seeks and pictures get their turn in between.
        if (decoder.hasSound && !audio->IsSealed())
        {
            decoder.DecodeSound(*audio);
            continue;
        }
        std::unique_lock lock(mutex);
        // Sound needs no condition here, as the worker sleeps only when there is none or its
        // buffer is sealed. The test runs under the mutex, so a change made by Seek or TakeFrame
        // is not missed.
        wake.wait(lock,
                  [this] { return stopping || seekTo >= 0 || (frames.size() < QueueFrames && !decodedAll); });
    }
}

} // namespace engine
