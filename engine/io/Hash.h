#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Digests, Base64 and random identifiers over OpenSSL. Text is hashed as its bytes (UTF-8).
// A digest that OpenSSL cannot compute is logged as an error and returned as "".
class Hash final
{
public:
    Hash() = delete;

    // 64 lower-case hex digits.
    static std::string Sha256Hex(std::span<const std::uint8_t> bytes);
    static std::string Sha256Hex(std::string_view text);
    // 32 lower-case hex digits.
    static std::string Md5Hex(std::span<const std::uint8_t> bytes);
    static std::string Md5Hex(std::string_view text);

    // Standard alphabet with '=' padding, no line breaks.
    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    static std::string Base64Encode(std::string_view text);
    // Accepts the standard alphabet with padding; white space (line breaks) is skipped.
    // Nullopt for other characters, missing padding or data after padding.
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

    // A random (version 4) GUID as 36 lower-case characters, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string NewGuid();
};

} // namespace engine
