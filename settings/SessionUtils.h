#pragma once

#include <string>

namespace pelluvia
{

// The device hash offered to the back end.
class SessionUtils final
{
public:
    SessionUtils() = delete;
    // SHA-256 of the device identifier's UTF-8 bytes, 64 lower-case hex digits.
    static std::string DeviceHash();
};

} // namespace pelluvia
