#pragma once

#include <string>

namespace pelluvia
{

// Developer profiling helpers. Only the memory summary the low-memory warning quotes is here.
class DevProfiling final
{
public:
    DevProfiling() = delete;
    // "Mem Used/Free App/GC: " and the figures in KB.
    static std::string GetRamMaxMinShortString();
};

} // namespace pelluvia
