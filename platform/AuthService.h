#pragma once

#include "platform/AuthUser.h"
#include "platform/TaskStatus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Why a sign-in operation failed; the server's replies carry the same codes by their wire
// names (AuthErrorName).
enum class AuthErrorCode
{
    None = 0,
    EmailAlreadyInUse, // "email_already_in_use": another account has this e-mail
    WrongCredentials,  // "wrong_credentials": no such account, or the wrong password (one code
                       // for both, so the service does not tell which e-mails exist)
    InvalidEmail,      // "invalid_email": not an e-mail address
    WeakPassword,      // "weak_password": under 6 characters
    NoCurrentUser,     // "no_current_user": the operation needs a signed-in user
    SessionExpired,    // "session_expired": the stored sign-in is no longer valid (signed out)
    TooManyRequests,   // "too_many_requests": too many failed tries, wait a minute
    InvalidRequest,    // "invalid_request": a malformed or oversized request
    NetworkError,      // "network_error": the service could not be reached
    Internal,          // "internal": the service failed
};

std::string_view AuthErrorName(AuthErrorCode code);
AuthErrorCode AuthErrorFromName(std::string_view name);

// The end of one sign-in operation: RanToCompletion with the user, or Faulted (Canceled) with a
// code and a message (never holding the password or a token).
struct AuthResult
{
    TaskStatus status = TaskStatus::RanToCompletion;
    std::optional<AuthUser> user;
    AuthErrorCode code = AuthErrorCode::None;
    std::string message;

    bool Ok() const { return status == TaskStatus::RanToCompletion; }
    // Faulted with the code and the message.
    static AuthResult Failure(AuthErrorCode errorCode, std::string text);
};

// A client of the sign-in service: anonymous accounts, e-mail and password accounts, linking an
// e-mail to an anonymous account (same uid), profile, sign-out. The sign-in is remembered
// across runs of the app (the session token is kept in the data folder, readable only by the
// user; passwords are never stored). Implementations: RemoteAuthService (the development
// server over HTTP) and FakeAuthService (in process, for tests).
//
// Main thread only. Nothing calls back from inside a call: completions and state changes are
// queued and delivered by Poll() (CloudServicesSystem polls the default instance once a frame).
// Each operation calls its callback exactly once (an empty callback is allowed).
class AuthService
{
public:
    using Callback = std::function<void(const AuthResult& result)>;
    using StateHandler = std::function<void()>;

    virtual ~AuthService();
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // The app's client, or null when none is set; owned here.
    static AuthService* DefaultInstance();
    static void SetDefaultInstance(std::unique_ptr<AuthService> service);

    // The signed-in user, or nullopt.
    virtual const std::optional<AuthUser>& CurrentUser() const = 0;

    // The handler runs (from Poll) after every change of the signed-in user: sign-in, sign-out,
    // link, profile or verification change. Ids are positive; unknown ids are ignored.
    int SubscribeStateChanged(StateHandler handler);
    void UnsubscribeStateChanged(int id);

    virtual void SignInAnonymously(Callback callback) = 0;
    virtual void SignInWithEmail(std::string_view email, std::string_view password, Callback callback) = 0;
    virtual void CreateUserWithEmail(std::string_view email, std::string_view password,
                                     Callback callback) = 0;
    // Gives the signed-in anonymous user an e-mail and password, keeping the uid.
    virtual void LinkWithEmail(std::string_view email, std::string_view password, Callback callback) = 0;
    // Asks the service to send the verification e-mail to the signed-in user.
    virtual void SendEmailVerification(Callback callback) = 0;
    // Sets the signed-in user's display name and photo URL (empty clears).
    virtual void UpdateProfile(std::string_view displayName, std::string_view photoUrl,
                               Callback callback) = 0;
    // Forgets the sign-in here and at the service; the state handlers run.
    virtual void SignOut() = 0;

    // The bearer token of the current sign-in, for the database client only ("" when signed
    // out). A secret: never put it in a URL or a log line.
    virtual std::string AccessToken() const = 0;

    // Delivers queued completions and state changes; main thread.
    virtual void Poll() = 0;

protected:
    AuthService() = default;
    // Runs the state handlers; implementations call it from Poll.
    void RaiseStateChanged();

private:
    struct Subscriber
    {
        int id = 0;
        StateHandler handler;
    };
    std::vector<Subscriber> subscribers;
    int lastSubscriberId = 0;
};

} // namespace pelluvia
