#pragma once

#include "platform/AuthService.h"

#include "engine/io/JsonUtil.h"
#include "engine/net/HttpClient.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine
{
class Clock;
}

namespace pelluvia
{

// The app's sign-in client: the development server's sign-in service over HTTP (AuthWire) at
// `baseUrl` ("http://host:port"). The session token is kept in `tokenFile` (created readable
// and writable by the user alone; no password is ever kept) and sent only in the Authorization
// header. A stored token is checked with the service when the client is made: the user appears
// (a state change) when it is valid, and a token the service no longer knows is forgotten.
// A request that cannot reach the service ends with NetworkError after requestTimeoutSeconds
// of `clock`. Completions and state changes come from Poll, as AuthService says.
class RemoteAuthService final : public AuthService
{
public:
    static constexpr double requestTimeoutSeconds = 15.0;

    RemoteAuthService(std::string baseUrl, std::filesystem::path tokenFile, const engine::Clock& clock);
    ~RemoteAuthService() override;

    const std::optional<AuthUser>& CurrentUser() const override { return current; }
    void SignInAnonymously(Callback callback) override;
    void SignInWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void CreateUserWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void LinkWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void SendEmailVerification(Callback callback) override;
    void UpdateProfile(std::string_view displayName, std::string_view photoUrl, Callback callback) override;
    void SignOut() override;
    std::string AccessToken() const override { return token; }
    void Poll() override;

private:
    // Posts `body` to the operation; the reply becomes the callback's result, and a reply with
    // a user (and a token) becomes the signed-in state.
    void Send(std::string_view operation, engine::Json body, bool needsUser, Callback callback);
    // `sentWith`: the token the request was sent with.
    void Finish(engine::HttpRequest& request, const std::string& sentWith, Callback callback);
    void Adopt(const AuthUser& user, const std::string& newToken);
    void Forget();
    void StoreToken();

    std::string baseUrl;
    std::filesystem::path tokenFile;
    engine::HttpClient http;
    std::map<int, engine::HttpRequest> running;
    int lastRequest = 0;
    std::deque<std::function<void()>> queue;
    std::optional<AuthUser> current;
    std::string token;
    bool stateChanged = false;
};

} // namespace pelluvia
