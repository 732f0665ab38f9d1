#pragma once

#include "devserver/SqliteFile.h"

#include "platform/AuthService.h"
#include "platform/AuthUser.h"
#include "platform/RtRules.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The development server's sign-in service: anonymous and e-mail accounts in SQLite (tables
// "auth_users", "auth_sessions", "auth_verifications"). Passwords are kept only as salted
// PBKDF2-SHA256 hashes; session and verification tokens are 256-bit random texts given to the
// client once and kept only as SHA-256 hashes, so the file holds no secret in the clear and no
// token is ever logged. Unknown e-mail and wrong password give the same WrongCredentials;
// five failed sign-ins of one e-mail within a minute refuse it with TooManyRequests for the
// rest of that minute. Safe to call from the server's threads.
class AuthStore final
{
public:
    // Milliseconds since 1970; the throttle's clock.
    using NowMs = std::function<std::int64_t()>;

    explicit AuthStore(NowMs nowMs = {});

    // Opens (creating) the tables in `file`; false, logged, when it cannot.
    bool Open(const std::filesystem::path& file);

    struct Outcome
    {
        AuthErrorCode code = AuthErrorCode::None;
        std::string message;
        std::optional<AuthUser> user;
        std::string token; // a new session token, for the operations that sign in

        bool Ok() const { return code == AuthErrorCode::None; }
    };

    Outcome SignInAnonymously();
    Outcome SignIn(std::string_view email, std::string_view password);
    Outcome SignUp(std::string_view email, std::string_view password);
    Outcome Link(std::string_view token, std::string_view email, std::string_view password);
    Outcome SendVerification(std::string_view token);
    Outcome UpdateProfile(std::string_view token, std::string_view displayName, std::string_view photoUrl);
    Outcome CurrentUser(std::string_view token);
    Outcome SignOut(std::string_view token);

    // One HTTP request of the AuthWire interface: `operation` is the path after the prefix,
    // `body` the request text, `token` the bearer token ("" when none). Returns the status and
    // the reply's JSON text.
    std::pair<int, std::string> Handle(std::string_view operation, std::string_view body,
                                       std::string_view token);

    // Who holds `token`, as the chat store's rules see them; nullopt for an unknown token.
    std::optional<RtIdentity> Identity(std::string_view token);

    // Called with a session's key (SessionKey of its token) once the session has ended (signed
    // out), on the thread that ended it and outside the store's lock; it must not call into the
    // store. One handler at a time: the real-time hub's, so that the session's connections end
    // with it. Setting {} removes it, waiting for a call under way.
    using SessionEnded = std::function<void(const std::string& sessionKey)>;
    void SetSessionEndedHandler(SessionEnded handler);
    // The key that names the session of `token` without holding the token.
    static std::string SessionKey(std::string_view token);
    // Marks the user's e-mail verified (the link of the verification e-mail; tests).
    bool VerifyEmail(const std::string& uid);
    // The same by the account's e-mail (any letter case); false when no account has it.
    bool VerifyEmailAddress(std::string_view email);
    // Sets the user's chat type (0 Default, 2 Teacher, 3 Admin); for the developer and tests.
    bool SetUserType(const std::string& uid, int userType);

private:
    struct Row
    {
        AuthUser user;
        int userType = 0;
        std::string passwordHash;
    };
    std::optional<Row> UserByUid(const std::string& uid);
    std::optional<Row> UserByEmail(const std::string& email);
    std::optional<Row> UserByToken(std::string_view token);
    std::optional<Outcome> CheckNewCredentials(const std::string& email, std::string_view password);
    Outcome StartSession(const AuthUser& user);
    Outcome Reread(const std::string& uid);
    bool Throttled(const std::string& email);
    void NoteFailure(const std::string& email);

    struct Failures
    {
        int count = 0;
        std::int64_t firstMs = 0;
    };

    NowMs now;
    std::mutex mutex;
    SqliteFile db;
    std::map<std::string, Failures> failures;
    std::mutex handlerMutex;
    SessionEnded sessionEnded;
};

} // namespace pelluvia
