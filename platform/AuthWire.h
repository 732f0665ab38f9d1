#pragma once

#include "platform/AuthService.h"
#include "platform/AuthUser.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string_view>

namespace pelluvia
{

// The sign-in service's HTTP interface, shared by the development server and its client
// (RemoteAuthService). Every operation is a POST of a JSON object to one path; the session
// token travels only in the "Authorization: Bearer" header, never in a URL. Success is status
// 200 with {"user": {...}} and, for the operations that sign in, "token"; a failure is status
// 400, 401 or 429 with {"error": AuthErrorName(code), "message": text}.
//   anonymous {}                      -> user, token
//   signin    {"email","password"}    -> user, token
//   signup    {"email","password"}    -> user, token
//   link      {"email","password"}    -> user (bearer: an anonymous user's token)
//   verify    {}                      -> user (bearer; records a verification e-mail)
//   profile   {"displayName","photoUrl"} -> user (bearer)
//   user      {}                      -> user (bearer; the stored sign-in checked)
//   signout   {}                      -> {} (bearer; the token stops working)
class AuthWire final
{
public:
    AuthWire() = delete;

    static constexpr std::string_view pathPrefix = "/auth/v1/";
    static constexpr std::size_t minPasswordLength = 6;
    static constexpr std::size_t maxPasswordBytes = 128;
    static constexpr std::size_t maxEmailBytes = 254;
    static constexpr std::size_t maxNameBytes = 300;
    static constexpr std::size_t maxPhotoUrlBytes = 1000;

    // One "@" with a local part before it, a dot in the domain after it, no space and no
    // control character (below 0x20, or 0x7f), not ending in a dot, at most maxEmailBytes.
    static bool LooksLikeEmail(std::string_view email);
    // The status a failure is sent with: 401 for a missing or expired sign-in, 429 when
    // throttled, 500 for Internal, else 400.
    static int HttpStatus(AuthErrorCode code);

    static engine::Json ToJson(const AuthUser& user);
    // nullopt when "uid" is missing or empty.
    static std::optional<AuthUser> FromJson(const engine::Json& json);
};

} // namespace pelluvia
