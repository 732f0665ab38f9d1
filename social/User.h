#pragma once

#include <string>

namespace pelluvia
{

// The single local user of the app. Its identifier names the user's results folder. Only what
// the results need is here; the account comes with the accounts work.
class User final
{
public:
    // Created on first use.
    static User& GetCurrent();
    // Always "default".
    std::string GetIdentifier() const;
};

} // namespace pelluvia
