#include "engine/audio/AudioFormat.h"

#include <cstring>

namespace engine
{

namespace
{

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t offset, const char* text)
{
    const std::size_t length = std::strlen(text);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

} // namespace

AudioFormat DetectAudioFormat(std::span<const std::uint8_t> head)
{
    if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WAVE")) return AudioFormat::Wav;
    if (StartsWith(head, 0, "OggS")) return AudioFormat::OggVorbis;
    if (StartsWith(head, 0, "ID3")) return AudioFormat::Mpeg;
    // An MPEG frame header: eleven set sync bits, then a layer field that is not 00.
    if (head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0)
        return AudioFormat::Mpeg;
    return AudioFormat::Auto;
}

} // namespace engine
