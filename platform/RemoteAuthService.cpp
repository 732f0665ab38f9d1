/*
 * Turns sign-in operations into HTTP posts and keeps the resulting user and session token. Send
 * attaches the token and notes which one it was; Finish reads the reply and either takes over the
 * user through Adopt, drops the sign-in through Forget or reports a failure. Poll drives it all:
 * it completes requests, runs queued refusals and last tells the subscribers of a changed state.
 */
#include "platform/RemoteAuthService.h"

#include "platform/AuthWire.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

namespace pelluvia
{

namespace
{

using engine::Json;
using engine::JsonUtil;

} // namespace

RemoteAuthService::RemoteAuthService(std::string url, std::filesystem::path file, const engine::Clock& clock)
    : baseUrl(std::move(url)), tokenFile(std::move(file)), http(clock)
{
    std::error_code missing;
    if (auto stored = std::filesystem::exists(tokenFile, missing) ? engine::FileSystem::ReadText(tokenFile)
                                                                  : std::nullopt)
    {
        token = *stored;
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
            token.pop_back();
    }
    // The token is checked by asking for its user. If the service cannot be reached the token is
    // kept, so AccessToken returns it while CurrentUser is still empty.
    if (!token.empty())
    {
        Send("user", Json::object(), true,
             [this](const AuthResult& result)
             {
                 if (!result.Ok() && result.code == AuthErrorCode::SessionExpired)
                     engine::Log::Info("RemoteAuthService: the stored sign-in has expired.");
             });
    }
}

RemoteAuthService::~RemoteAuthService() = default;

void RemoteAuthService::Send(std::string_view operation, Json body, bool needsUser, Callback callback)
{
    // Tests the token and not the user, so the check of a stored token can go out before a user is
    // known. The refusal is queued, so the caller hears it from Poll and not inside its own call.
    if (needsUser && token.empty())
    {
        queue.push_back(
            [callback = std::move(callback)]
            {
                if (callback) callback(AuthResult::Failure(AuthErrorCode::NoCurrentUser, "Sign in first."));
            });
        return;
    }
    engine::HttpRequestOptions options;
    options.timeoutSeconds = requestTimeoutSeconds;
    // Expected answers of the service: they are results for the caller, not transport faults.
    options.infoStatuses = {400, 401, 429};
    if (!token.empty()) options.headers.Set("Authorization", "Bearer " + token);
    const int id = ++lastRequest;
    engine::HttpRequest request =
        http.Post(baseUrl + std::string(AuthWire::pathPrefix) + std::string(operation), JsonUtil::Dump(body),
                  "application/json", options);
    // The token is captured as it was at sending, because a sign-out or a new sign-in may change
    // it before the reply comes.
    request.OnComplete(
        [this, id, sentWith = token, callback = std::move(callback)](engine::HttpRequest& done)
        {
            Finish(done, sentWith, callback);
            running.erase(id);
        });
    running.emplace(id, std::move(request));
}

void RemoteAuthService::Finish(engine::HttpRequest& request, const std::string& sentWith, Callback callback)
{
    AuthResult result;
    // Without a status there is no reply to read, which gives NetworkError; a reply that is not a
    // JSON object gives Internal.
    std::optional<Json> reply = request.StatusCode() > 0 ? JsonUtil::Parse(request.Text()) : std::nullopt;
    if (!reply || !reply->is_object())
        result = request.StatusCode() > 0
                     ? AuthResult::Failure(AuthErrorCode::Internal, "The service's reply is not JSON.")
                     : AuthResult::Failure(AuthErrorCode::NetworkError, request.Error());
    else if (const std::string error = JsonUtil::GetString(*reply, "error");
             !error.empty() || request.StatusCode() != 200)
    {
        // An error name makes a failure even with status 200; another status without a name
        // becomes Internal.
        result = AuthResult::Failure(error.empty() ? AuthErrorCode::Internal : AuthErrorFromName(error),
                                     JsonUtil::GetString(*reply, "message"));
        // Only the token in use can end the sign-in: if A is reported expired after B was adopted,
        // B and its file stay.
        if (result.code == AuthErrorCode::SessionExpired && sentWith == token) Forget();
    }
    else if (const Json* user = JsonUtil::GetObject(*reply, "user"))
    {
        result.user = AuthWire::FromJson(*user);
        const std::string newToken = JsonUtil::GetString(*reply, "token");
        if (!result.user)
            result = AuthResult::Failure(AuthErrorCode::Internal, "The service's reply has no user.");
        else if (newToken.empty() && sentWith != token)
            // An answer about a sign-in that has ended since (signed out, or signed in anew):
            // it must not bring the old user back.
            result = AuthResult::Failure(AuthErrorCode::SessionExpired, "The sign-in changed meanwhile.");
        else
            Adopt(*result.user, newToken);
    }
    // Runs after Adopt or Forget, so the callback already sees the new user and token; the state
    // subscribers hear of them later in the same Poll.
    if (callback) engine::Guarded("AuthService callback", [&] { callback(result); });
}

// A reply without a token keeps the present one. An unchanged token is not written again, and an
// unchanged user raises no state change.
void RemoteAuthService::Adopt(const AuthUser& user, const std::string& newToken)
{
    if (!newToken.empty() && newToken != token)
    {
        token = newToken;
        StoreToken();
    }
    if (current != user)
    {
        current = user;
        stateChanged = true;
    }
}

void RemoteAuthService::Forget()
{
    token.clear();
    std::error_code ignored;
    std::filesystem::remove(tokenFile, ignored);
    if (current)
    {
        current.reset();
        stateChanged = true;
    }
}

void RemoteAuthService::StoreToken()
{
    // Created for the user alone before a byte is written, then replaced whole.
    const std::filesystem::path temporary = tokenFile.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as a failure, and the descriptor is closed either way. The rename
    // follows only a complete write, so a failure never leaves half a token in `tokenFile`.
    bool written = fd >= 0 && ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    if (fd >= 0) written = ::close(fd) == 0 && written;
    std::error_code error;
    if (written) std::filesystem::rename(temporary, tokenFile, error);
    if (!written || error)
        engine::Log::Warning("RemoteAuthService: cannot keep the sign-in; it lasts until the app closes.");
}

void RemoteAuthService::SignInAnonymously(Callback callback)
{
    Send("anonymous", Json::object(), false, std::move(callback));
}

void RemoteAuthService::SignInWithEmail(std::string_view email, std::string_view password, Callback callback)
{
    Send("signin", Json{{"email", email}, {"password", password}}, false, std::move(callback));
}

void RemoteAuthService::CreateUserWithEmail(std::string_view email, std::string_view password,
                                            Callback callback)
{
    Send("signup", Json{{"email", email}, {"password", password}}, false, std::move(callback));
}

void RemoteAuthService::LinkWithEmail(std::string_view email, std::string_view password, Callback callback)
{
    Send("link", Json{{"email", email}, {"password", password}}, true, std::move(callback));
}

void RemoteAuthService::SendEmailVerification(Callback callback)
{
    Send("verify", Json::object(), true, std::move(callback));
}

void RemoteAuthService::UpdateProfile(std::string_view displayName, std::string_view photoUrl,
                                      Callback callback)
{
    Send("profile", Json{{"displayName", displayName}, {"photoUrl", photoUrl}}, true, std::move(callback));
}

void RemoteAuthService::SignOut()
{
    // Must come before Forget, because Send needs the token for the header. The late reply no
    // longer matches the token, so it cannot end a newer sign-in.
    if (!token.empty()) Send("signout", Json::object(), true, {});
    Forget();
    // A sign-out without a user still tells the subscribers, as a sign-out is asked for.
    stateChanged = true;
}

void RemoteAuthService::Poll()
{
    http.Poll();
    std::deque<std::function<void()>> now;
    // Swapped out, so that work queued by these callbacks runs in the next Poll.
    now.swap(queue);
    for (auto& item : now)
        engine::Guarded("AuthService callback", item);
    if (stateChanged)
    {
        // Cleared first, so that a change made by a subscriber is told in the next Poll and not
        // lost.
        stateChanged = false;
        RaiseStateChanged();
    }
}

} // namespace pelluvia
