#pragma once

#include <string>

namespace pelluvia
{

// Developer profiling helpers: the memory summary the low-memory warning quotes.
class DevProfiling final
{
public:
    DevProfiling() = delete;
    // "Mem Used/Free App/GC: " and the figures in KB.
    static std::string GetRamMaxMinShortString();
};

} // namespace pelluvia
