#pragma once

#include <string>

namespace pelluvia
{

// Stand-in: the single local user of the app, for later work; its identifier names the user's
// results folder.
class User final
{
public:
    // Created on first use.
    static User& GetCurrent();
    // Always "default".
    std::string GetIdentifier() const;
};

} // namespace pelluvia
