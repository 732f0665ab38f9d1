#pragma once

#include <string>

namespace pelluvia
{

// The signed-in user of the sign-in service, as the client last heard from the server.
struct AuthUser
{
    std::string uid;         // the service's user id; the chat's user key
    std::string displayName; // "" until set
    std::string email;       // "" for an anonymous user
    std::string photoUrl;    // "" until set
    std::string providerId;  // "anonymous" or "password"
    bool emailVerified = false;
    bool isAnonymous = false;

    friend bool operator==(const AuthUser&, const AuthUser&) = default;
};

} // namespace pelluvia
