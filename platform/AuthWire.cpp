/*
 * Holds the rules both ends of the sign-in protocol share: a plausibility check for e-mail
 * addresses, the choice of HTTP status for an error, and the conversion of a user to and from
 * JSON. The functions keep no state.
 */
#include "platform/AuthWire.h"

#include <algorithm>

namespace pelluvia
{

bool AuthWire::LooksLikeEmail(std::string_view email)
{
    const std::size_t at = email.find('@');
    // A control byte (NUL above all) would cut the address short or hide what a log shows.
    const bool control = std::any_of(
        email.begin(), email.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return at != std::string_view::npos && at > 0 && email.find('.', at) != std::string_view::npos &&
           email.back() != '.' && email.find(' ') == std::string_view::npos && !control &&
           email.size() <= maxEmailBytes;
}

int AuthWire::HttpStatus(AuthErrorCode code)
{
    switch (code)
    {
    case AuthErrorCode::NoCurrentUser:
    case AuthErrorCode::SessionExpired:
        return 401;
    case AuthErrorCode::TooManyRequests:
        return 429;
    case AuthErrorCode::Internal:
        return 500;
    // Wrong credentials land here as well, so 401 is left to mean a missing or expired sign-in.
    default:
        return 400;
    }
}

engine::Json AuthWire::ToJson(const AuthUser& user)
{
    // The keys must stay the same as those FromJson reads.
    return engine::Json{{"uid", user.uid},
                        {"displayName", user.displayName},
                        {"email", user.email},
                        {"photoUrl", user.photoUrl},
                        {"providerId", user.providerId},
                        {"emailVerified", user.emailVerified},
                        {"isAnonymous", user.isAnonymous}};
}

std::optional<AuthUser> AuthWire::FromJson(const engine::Json& json)
{
    using engine::JsonUtil;
    AuthUser user;
    user.uid = JsonUtil::GetString(json, "uid");
    // Only the uid decides whether there is a user; the other fields are taken as read, without a
    // check.
    if (user.uid.empty()) return std::nullopt;
    user.displayName = JsonUtil::GetString(json, "displayName");
    user.email = JsonUtil::GetString(json, "email");
    user.photoUrl = JsonUtil::GetString(json, "photoUrl");
    user.providerId = JsonUtil::GetString(json, "providerId");
    user.emailVerified = JsonUtil::GetBool(json, "emailVerified");
    user.isAnonymous = JsonUtil::GetBool(json, "isAnonymous");
    return user;
}

} // namespace pelluvia
