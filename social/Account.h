#pragma once

#include <string>

namespace pelluvia
{

// Stand-in: the back-end account for later work; the A/B groups read its session key.
class Account final
{
public:
    // The single account, created on first use.
    static Account& Current();

    // The back-end session key; "" while there is no session.
    std::string SessionKey() const;
};

} // namespace pelluvia
