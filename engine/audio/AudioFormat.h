#pragma once

#include <cstdint>
#include <span>

namespace engine
{

// Encodings the audio layer decodes. Auto picks one from the first bytes of the data.
enum class AudioFormat
{
    Auto,
    Wav,       // RIFF WAVE: PCM 8/16/24/32-bit or float 32/64-bit
    OggVorbis, // Ogg Vorbis, chained streams included when their format does not change
    Mpeg,      // MPEG audio layers 1-3 (MP3), with or without an ID3v2 tag
};

// The format the leading bytes announce; Auto when they match none. Twelve bytes are
// enough to decide.
AudioFormat DetectAudioFormat(std::span<const std::uint8_t> head);

} // namespace engine
