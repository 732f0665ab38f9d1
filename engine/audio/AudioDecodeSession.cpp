/*
 * Turns encoded bytes into frames in a shared sample buffer. Feed hands bytes to the decoder, or
 * stores them in head while there is none, and EndInput marks the input as ended; nothing is
 * decoded until Pump runs. Every way of finishing goes through Finish, after which Pump only
 * repeats the result.
 */
#include "engine/audio/AudioDecodeSession.h"

#include "engine/audio/AudioSampleBuffer.h"

namespace engine
{

namespace
{

// The longest signature, "WAVE" at offset 8, ends at byte 12.
constexpr std::size_t detectBytes = 12;
constexpr std::size_t framesPerStep = 4096;

} // namespace

AudioDecodeSession::AudioDecodeSession(AudioFormat f, std::shared_ptr<AudioSampleBuffer> out)
    : format(f), buffer(std::move(out))
{
    if (format != AudioFormat::Auto) decoder = AudioDecoder::Create(format);
}

AudioDecodeSession::~AudioDecodeSession() = default;

void AudioDecodeSession::Feed(std::span<const std::uint8_t> bytes)
{
    if (decoder)
        decoder->Feed(bytes);
    else
        head.insert(head.end(), bytes.begin(), bytes.end());
}

void AudioDecodeSession::EndInput()
{
    inputEnded = true;
    if (decoder) decoder->EndInput();
}

AudioDecodeSession::Progress AudioDecodeSession::Pump(const std::atomic<bool>* cancel)
{
    if (finished) return error.empty() ? Progress::Finished : Progress::Failed;
    if (!decoder)
    {
        // Once the input has ended, fewer bytes are examined as they are.
        if (head.size() < detectBytes && !inputEnded) return Progress::NeedInput;
        format = DetectAudioFormat(head);
        if (format == AudioFormat::Auto)
            return Finish(head.empty() ? "no audio data" : "not a recognised audio format");
        decoder = AudioDecoder::Create(format);
        decoder->Feed(head);
        head = {};
        // An EndInput call made before the decoder existed could not reach it, so it is passed on
        // here.
        if (inputEnded) decoder->EndInput();
    }
    while (true)
    {
        if (cancel && cancel->load(std::memory_order_relaxed)) return Finish("cancelled");
        // Decode appends, so without this the previous step's frames would be stored twice.
        scratch.clear();
        switch (decoder->Decode(scratch, framesPerStep))
        {
        case AudioDecoder::Status::Frames:
            // Zero channels means that no format has been set yet.
            if (buffer->Channels() == 0)
                buffer->SetFormat(decoder->Frequency(), decoder->Channels());
            else if (buffer->Channels() != decoder->Channels() || buffer->Frequency() != decoder->Frequency())
                return Finish("the stream changes format");
            buffer->Append(scratch);
            break;
        case AudioDecoder::Status::NeedInput:
            // A truncated stream that gave some frames counts as success.
            if (!inputEnded) return Progress::NeedInput;
            // The decoder was told the input ended and still wants more: it is cut short.
            return Finish(buffer->Frames() > 0 ? "" : "no audio in the data");
        case AudioDecoder::Status::End:
            return Finish(buffer->Frames() > 0 ? "" : "no audio in the data");
        case AudioDecoder::Status::Error:
            return Finish(decoder->Error());
        }
    }
}

AudioDecodeSession::Progress AudioDecodeSession::Finish(std::string failure)
{
    finished = true;
    error = std::move(failure);
    buffer->Seal();
    return error.empty() ? Progress::Finished : Progress::Failed;
}

} // namespace engine
