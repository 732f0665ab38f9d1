#pragma once

#include <string>

namespace pelluvia
{

// Random ids of distinct letters and digits.
class PelId final
{
public:
    PelId() = delete;
    static constexpr int defaultLength = 11;
    // len distinct characters of A-Z, a-z, 0-9 (11 when len < 1, at most 62).
    static std::string GetUUID(int len);
};

} // namespace pelluvia
