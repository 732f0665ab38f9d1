#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelluvia
{

// The two object shapes the store keeps in ".bytes" files, in the published MS-NRBF record
// layout: a list of 32-bit integers (a generic integer list class) and a byte array. This is
// deliberately not a general object reader: any other record, type, member layout, trailing
// byte or inconsistent length is refused (nullopt), so a planted file can do nothing but fail.
class NrbfCodec final
{
public:
    NrbfCodec() = delete;

    static std::vector<std::uint8_t> EncodeInt32List(std::span<const std::int32_t> values);
    static std::optional<std::vector<std::int32_t>> DecodeInt32List(std::span<const std::uint8_t> bytes);

    static std::vector<std::uint8_t> EncodeByteArray(std::span<const std::uint8_t> values);
    static std::optional<std::vector<std::uint8_t>> DecodeByteArray(std::span<const std::uint8_t> bytes);
};

} // namespace pelluvia
