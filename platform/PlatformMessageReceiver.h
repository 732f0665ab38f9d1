#pragma once

#include <string_view>

namespace pelluvia
{

// A component that receives the messages the platform's own code sends to its object by
// method name with one text argument.
class PlatformMessageReceiver
{
public:
    virtual ~PlatformMessageReceiver() = default;
    // False when the receiver has no method of that name.
    virtual bool ReceivePlatformMessage(std::string_view method, std::string_view argument) = 0;
};

} // namespace pelluvia
