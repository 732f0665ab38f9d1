#pragma once

#include <string>

namespace pelluvia
{

// The back-end account, as far as the A/B groups need it so far: its session key. The account
// itself (sign-in, tokens, roles) comes with the accounts work.
class Account final
{
public:
    // The single account, created on first use.
    static Account& Current();

    // The back-end session key; "" while there is no session.
    std::string SessionKey() const;
};

} // namespace pelluvia
