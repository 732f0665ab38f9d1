/*
 * Turns bytes into hex digests, Base64 and random GUIDs, and Base64 back into bytes, with OpenSSL
 * doing the work. The text overloads view their string as bytes and pass it to the byte overloads,
 * so the same content gives the same result either way. Both digests go through one helper, which
 * ends in the hex writer that also formats GUIDs. No state is kept between calls.
 */
#include "engine/io/Hash.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <random>

namespace engine
{
namespace
{
// The span points into `text` without copying, so it must not outlive the characters behind it.
std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes)
    {
        // High half first, so the byte 0x4F becomes "4f" and the text reads in byte order.
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

std::string DigestHex(const EVP_MD* type, std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // OpenSSL sets `size` to the digest's real length. The buffer has room for the longest one, so
    // only the first `size` bytes go to Hex: 32 for SHA-256, giving 64 digits.
    if (type == nullptr || EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, type, nullptr) != 1)
    {
        Log::Error("Hash: digest failed");
        return {};
    }
    return Hex(std::span(digest.data(), size));
}

// Lets unique_ptr free the decoder context on each return path of Base64Decode.
struct EncodeContextDeleter
{
    void operator()(EVP_ENCODE_CTX* context) const { EVP_ENCODE_CTX_free(context); }
};
} // namespace

std::string Hash::Sha256Hex(std::span<const std::uint8_t> bytes)
{
    return DigestHex(EVP_sha256(), bytes);
}

std::string Hash::Sha256Hex(std::string_view text)
{
    return Sha256Hex(BytesOf(text));
}

std::string Hash::Md5Hex(std::span<const std::uint8_t> bytes)
{
    return DigestHex(EVP_md5(), bytes);
}

std::string Hash::Md5Hex(std::string_view text)
{
    return Md5Hex(BytesOf(text));
}

std::string Hash::Base64Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // EVP_EncodeBlock takes an int length; encode in whole 3-byte groups below that.
    constexpr std::size_t chunk = 3 * (1 << 20);
    // As each chunk but the last is a multiple of 3 bytes, '=' can appear only at the very end and
    // the pieces join into one valid text. Empty input skips the loop and gives "".
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk)
    {
        const std::size_t count = std::min(chunk, bytes.size() - offset);
        const std::size_t start = text.size();
        // Four characters per started group of 3 bytes, plus one for the NUL that EVP_EncodeBlock
        // appends. For 4 bytes that is 4 * 2 + 1 = 9; the call returns 8, and the resize below
        // cuts the NUL off before the next chunk is appended.
        text.resize(start + 4 * ((count + 2) / 3) + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + start),
                                            bytes.data() + offset, static_cast<int>(count));
        text.resize(start + static_cast<std::size_t>(written));
    }
    return text;
}

std::string Hash::Base64Encode(std::string_view text)
{
    return Base64Encode(BytesOf(text));
}

std::optional<std::vector<std::uint8_t>> Hash::Base64Decode(std::string_view text)
{
    // The streaming decoder honours padding (EVP_DecodeBlock keeps it as zero bytes) but reads
    // '-' as the end of the data and drops the rest, so the alphabet is checked first.
    const auto allowed = [](char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/' || c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    if (!std::all_of(text.begin(), text.end(), allowed)) return std::nullopt;
    std::unique_ptr<EVP_ENCODE_CTX, EncodeContextDeleter> context(EVP_ENCODE_CTX_new());
    // The size must be checked before the cast to int below.
    if (!context || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    EVP_DecodeInit(context.get());
    std::vector<std::uint8_t> bytes(3 * (text.size() / 4) + 3);
    int written = 0;
    int finalWritten = 0;
    // EVP_DecodeUpdate returns 0 once it has seen the end of the data and 1 when more could
    // follow, so only a negative result is an error. EVP_DecodeFinal then fails if an incomplete
    // group of four is left over.
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written,
                         reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(context.get(), bytes.data() + written, &finalWritten) != 1)
        return std::nullopt;
    // Cuts the buffer from its upper bound to the decoded length: "TQ==" reserves 6 bytes and
    // keeps 1.
    bytes.resize(static_cast<std::size_t>(written + finalWritten));
    return bytes;
}

std::string Hash::NewGuid()
{
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    {
        Log::Warning("Hash: OpenSSL has no randomness; using the system's directly");
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    // Stamps version 4 into the high half of byte 6 and the variant bits 10 into the top of byte
    // 8: 0xF3 becomes 0x43 and 0xC5 becomes 0x85. These bytes open the third and fourth groups, so
    // those start with '4' and with one of 8, 9, a or b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = Hex(bytes);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) +
           '-' + hex.substr(20);
}

} // namespace engine
