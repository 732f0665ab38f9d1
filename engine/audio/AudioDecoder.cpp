/*
 * Makes the decoder for a concrete format and passes ownership to the caller; Auto gives null, so
 * the format must be detected before this is called.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/MpegDecoder.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine
{

std::unique_ptr<AudioDecoder> AudioDecoder::Create(AudioFormat format)
{
    switch (format)
    {
    case AudioFormat::Wav:
        return std::make_unique<WavDecoder>();
    case AudioFormat::OggVorbis:
        return std::make_unique<VorbisDecoder>();
    case AudioFormat::Mpeg:
        return std::make_unique<MpegDecoder>();
    case AudioFormat::Auto:
        break;
    }
    return nullptr;
}

} // namespace engine
