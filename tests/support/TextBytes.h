#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace test
{

// The bytes of `text`, as a file or a download would hold them.
inline std::vector<std::uint8_t> TextBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

} // namespace test
