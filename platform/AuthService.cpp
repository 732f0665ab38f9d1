/*
 * Holds what the sign-in clients share: the default instance, the mapping between error codes and
 * wire names, and the list of state subscribers. Implementations derive from the class and call
 * RaiseStateChanged, which runs the subscribed handlers. The default instance lives in a
 * function-local static, so it is ready whenever it is first asked for.
 */
#include "platform/AuthService.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Guarded.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pelluvia
{

namespace
{

struct DefaultService
{
    std::unique_ptr<AuthService> instance;
};

DefaultService& Default()
{
    static DefaultService state;
    return state;
}

// Both directions of the mapping read this table, so a new code needs a row here and a larger
// array size. None has no row on purpose of the lookups below: it maps to and from the empty name.
constexpr std::array<std::pair<AuthErrorCode, std::string_view>, 10> names{{
    {AuthErrorCode::EmailAlreadyInUse, "email_already_in_use"},
    {AuthErrorCode::WrongCredentials, "wrong_credentials"},
    {AuthErrorCode::InvalidEmail, "invalid_email"},
    {AuthErrorCode::WeakPassword, "weak_password"},
    {AuthErrorCode::NoCurrentUser, "no_current_user"},
    {AuthErrorCode::SessionExpired, "session_expired"},
    {AuthErrorCode::TooManyRequests, "too_many_requests"},
    {AuthErrorCode::InvalidRequest, "invalid_request"},
    {AuthErrorCode::NetworkError, "network_error"},
    {AuthErrorCode::Internal, "internal"},
}};

} // namespace

std::string_view AuthErrorName(AuthErrorCode code)
{
    return engine::EnumNames::NameOf(names, code).value_or("");
}

AuthErrorCode AuthErrorFromName(std::string_view name)
{
    if (name.empty()) return AuthErrorCode::None;
    // A name this table does not know still counts as a failure and becomes Internal, never None.
    return engine::EnumNames::ValueOf(names, name).value_or(AuthErrorCode::Internal);
}

AuthResult AuthResult::Failure(AuthErrorCode errorCode, std::string text)
{
    AuthResult result;
    result.status = TaskStatus::Faulted;
    result.code = errorCode;
    result.message = std::move(text);
    return result;
}

AuthService::~AuthService() = default;

AuthService* AuthService::DefaultInstance()
{
    return Default().instance.get();
}

void AuthService::SetDefaultInstance(std::unique_ptr<AuthService> service)
{
    // Replacing the service destroys the previous one, so a pointer taken from DefaultInstance
    // earlier must not be used after this.
    Default().instance = std::move(service);
}

int AuthService::SubscribeStateChanged(StateHandler handler)
{
    // The counter is raised before use, so the first id is 1, and ids are not reused after an
    // unsubscribe.
    subscribers.push_back(Subscriber{++lastSubscriberId, std::move(handler)});
    return lastSubscriberId;
}

void AuthService::UnsubscribeStateChanged(int id)
{
    std::erase_if(subscribers, [id](const Subscriber& s) { return s.id == id; });
}

void AuthService::RaiseStateChanged()
{
    // A copy: a handler may subscribe or unsubscribe while the others run.
    const std::vector<Subscriber> current = subscribers;
    for (const Subscriber& s : current)
    {
        // Checked against the live list: if the first handler unsubscribes the second, the second
        // is skipped in this same round. A handler added during the round is not in the copy and
        // waits for the next change.
        const bool stillSubscribed = std::any_of(subscribers.begin(), subscribers.end(),
                                                 [&](const Subscriber& x) { return x.id == s.id; });
        if (stillSubscribed && s.handler) engine::Guarded("AuthService state handler", s.handler);
    }
}

} // namespace pelluvia
