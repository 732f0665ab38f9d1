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
// token is ever logged. Unknown e-mail and wrong password give the same WrongCredentials after
// the same password check, so neither the answer nor its time tells which e-mails have accounts.
// Throttles (TooManyRequests), each per client address (the text the caller passes; "" is one
// address too): failed sign-ins of one e-mail from one address, failed sign-ins from one
// address over all e-mails (so one password is not tried on many accounts), and new accounts,
// anonymous or not. A stranger's failures hold back the stranger's address only, never the
// account's owner elsewhere. The throttles' memory stays bounded:
// at Limits::maxTrackedEntries entries of one kind the expired ones are dropped, and the
// oldest (or the allowance closest to full) when none has expired.
// Password hashing runs outside the store's locks, and Identity (the real-time thread's check
// of a token) reads through a connection and lock of its own, so it waits for neither hashing
// nor the other operations' writes. Safe to call from the server's threads.
class AuthStore final
{
public:
    // Milliseconds since 1970; the throttle's clock.
    using NowMs = std::function<std::int64_t()>;

    struct Limits
    {
        // Failed sign-ins per minute from one address: of one e-mail, and over all e-mails.
        int failuresPerAccount = 5;
        int failuresPerAddress = 20;
        // New accounts from one address: this many at once, then one more every
        // accountRefillMs milliseconds.
        int accountsPerAddress = 30;
        std::int64_t accountRefillMs = 60000;
        std::size_t maxTrackedEntries = 4096;
    };

    explicit AuthStore(NowMs nowMs = {});
    AuthStore(NowMs nowMs, Limits limits);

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

    // `address` is the client's address, what the throttles count by.
    Outcome SignInAnonymously(std::string_view address = {});
    Outcome SignIn(std::string_view email, std::string_view password, std::string_view address = {});
    Outcome SignUp(std::string_view email, std::string_view password, std::string_view address = {});
    Outcome Link(std::string_view token, std::string_view email, std::string_view password);
    Outcome SendVerification(std::string_view token);
    Outcome UpdateProfile(std::string_view token, std::string_view displayName, std::string_view photoUrl);
    Outcome CurrentUser(std::string_view token);
    Outcome SignOut(std::string_view token);

    // The largest request body of the AuthWire interface; a bigger one is refused unread.
    static constexpr std::size_t maxBodyBytes = 16 * 1024;

    // One HTTP request of the AuthWire interface: `operation` is the path after the prefix,
    // `body` the request text, `token` the bearer token ("" when none), `address` the client's.
    // Returns the status and the reply's JSON text.
    std::pair<int, std::string> Handle(std::string_view operation, std::string_view body,
                                       std::string_view token, std::string_view address = {});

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
    static std::optional<Row> UserByUid(SqliteFile& file, const std::string& uid);
    std::optional<Row> UserByEmail(const std::string& email);
    static std::optional<Row> UserByToken(SqliteFile& file, std::string_view token);
    std::optional<Outcome> CheckNewCredentials(const std::string& email, std::string_view password);
    Outcome StartSession(const AuthUser& user);
    Outcome Reread(const std::string& uid);
    // Takes one new account from the address's allowance; false when it has none left.
    bool TakeAccountAllowance(std::string_view address);

    struct Failures
    {
        int count = 0;
        std::int64_t firstMs = 0;
    };
    struct Allowance
    {
        double accounts = 0;
        std::int64_t updatedMs = 0;
    };
    // The failures counted under `key` within the last minute (a stale entry is dropped).
    int FailuresOf(std::map<std::string, Failures>& table, const std::string& key);
    void NoteFailure(std::map<std::string, Failures>& table, const std::string& key);
    void ForgetFailure(std::map<std::string, Failures>& table, const std::string& key);

    NowMs now;
    Limits limits;
    // A hash of no one's password, checked against when an e-mail has no account.
    std::string unknownAccountHash;
    std::mutex mutex;
    SqliteFile db;
    // Identity's own connection and lock: a reader of the WAL file never waits for a writer,
    // so the real-time thread's check does not wait for the writes of sign-ins and sign-ups.
    std::mutex readMutex;
    SqliteFile readDb;
    // Keyed by "<e-mail>\n<address>" (an e-mail holds no control character).
    std::map<std::string, Failures> accountFailures;
    std::map<std::string, Failures> addressFailures;
    std::map<std::string, Allowance> allowances;
    std::mutex handlerMutex;
    SessionEnded sessionEnded;
};

} // namespace pelluvia
