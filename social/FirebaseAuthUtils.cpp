/*
 * Holds the app's sign-in state in one static struct and keeps it in step with the sign-in client
 * and the database. Init takes the client and subscribes; from then on events write the user, the
 * connection flag and the clock offset. Finished operations go through ProcAuthTask, which stores
 * the user and profile or shows a failure popup before calling back. The time functions add the
 * last offset to the device clock. ForgetClient and ResetForTests undo the subscriptions before
 * they drop the pointers and ids needed for that.
 */
#include "social/FirebaseAuthUtils.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "platform/TimeUtils.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace pelluvia
{

namespace
{

// Ticks of 100 ns from 0001-01-01 to 1970-01-01 (UTC, proleptic Gregorian calendar).
constexpr std::int64_t unixEpochTicks = 621355968000000000LL;
constexpr std::int64_t ticksPerMillisecond = 10000;

// An id of 0 means nothing is subscribed, which is what Unsubscribe tests. Events change user, but
// only a finished sign-in operation makes a userProfile.
struct AuthState
{
    AuthService* auth = nullptr;
    std::optional<AuthUser> user;
    std::optional<FirebaseAuthUtils::UserProfile> userProfile;
    std::int64_t serverTimeOffset = 0; // milliseconds
    bool HasFirebaseConnection = false;
    int stateSubscription = 0;
    RtDatabase* database = nullptr;
    RtListenerId connectedListener = 0;
    RtListenerId offsetListener = 0;
};

// Made on first use and never replaced: ResetForTests assigns into it, so references such as the
// one user() returns keep referring to live storage.
AuthState& StateOfAuth()
{
    static AuthState state;
    return state;
}

std::string_view FailureText(AuthErrorCode code)
{
    switch (code)
    {
    case AuthErrorCode::EmailAlreadyInUse:
        return FirebaseAuthUtils::emailInUseText;
    case AuthErrorCode::WrongCredentials:
        return FirebaseAuthUtils::wrongCredentialsText;
    case AuthErrorCode::InvalidEmail:
        return FirebaseAuthUtils::badEmailText;
    default:
        return FirebaseAuthUtils::cannotRegisterText;
    }
}

// The popup under the global objects root; when it cannot be shown (a modal dialog is up, or
// there is no root yet) `then` runs at once, so that no caller waits for a popup that never ends.
void ShowPopup(std::string_view text, std::function<void()> then)
{
    engine::Object* root = PelluviaController::objectsTrf.Get();
    if (!root || DialogM::isShown())
    {
        if (then) then();
        return;
    }
    // The bool the popup passes back is ignored; `then` runs for either value.
    DialogM::CreatePopup(root, engine::Vec2(0.9f * PelluviaController::ScreenWidth, 100.0f), text,
                         FirebaseAuthUtils::popupSeconds,
                         [then = std::move(then)](bool)
                         {
                             if (then) then();
                         });
}

// The database is used only while it is still the default instance, so a pointer left from a
// replaced one is compared but not dereferenced. The fields are not cleared here; both callers do
// that afterwards.
void Unsubscribe(AuthState& state)
{
    if (state.auth && state.stateSubscription) state.auth->UnsubscribeStateChanged(state.stateSubscription);
    if (state.database && state.database == RtDatabase::DefaultInstance())
    {
        if (state.connectedListener)
            state.database->Reference(".info/connected").RemoveListener(state.connectedListener);
        if (state.offsetListener)
            state.database->Reference(".info/serverTimeOffset").RemoveListener(state.offsetListener);
    }
}

} // namespace

void FirebaseAuthUtils::Init()
{
    AuthState& state = StateOfAuth();
    // auth doubles as the mark that Init has run. With no default client it stays null, so the
    // next call tries again.
    if (state.auth) return;
    state.auth = AuthService::DefaultInstance();
    if (!state.auth) return;
    state.stateSubscription = state.auth->SubscribeStateChanged([] { AuthStateChanged(); });
    // The client may have a user before it sends an event, so the state is read once here. auth
    // must be set by then, as AuthStateChanged returns without it.
    AuthStateChanged();
    state.database = RtDatabase::DefaultInstance();
    if (!state.database) return;
    state.connectedListener = state.database->Reference(".info/connected")
                                  .Listen(RtEventType::Value,
                                          [](const RtEvent& event)
                                          {
                                              // A failed event leaves the last known value in
                                              // place; the offset listener below does the same.
                                              if (event.error.Ok()) ConnectedChanged(event.snapshot.Value());
                                          });
    state.offsetListener = state.database->Reference(".info/serverTimeOffset")
                               .Listen(RtEventType::Value,
                                       [](const RtEvent& event)
                                       {
                                           if (event.error.Ok())
                                               ServerTimeOffsetChanged(event.snapshot.Value());
                                       });
}

void FirebaseAuthUtils::DoFirebaseLogIn(std::string_view email, std::string_view pass, AuthCallback callback)
{
    Init();
    AuthService* client = StateOfAuth().auth;
    if (!client)
    {
        if (callback) callback(TaskStatus::Canceled, std::nullopt);
        return;
    }
    // The client reports to this wrapper and not to the caller, so the state is stored, or the
    // failure shown, before the callback runs.
    auto done = [callback = std::move(callback)](const AuthResult& result)
    { ProcAuthTask(result, callback); };
    if (email.empty() || pass.empty())
        client->SignInAnonymously(std::move(done));
    else
        client->SignInWithEmail(email, pass, std::move(done));
}

void FirebaseAuthUtils::DoFirebaseSignIn(std::string_view email, std::string_view pass, AuthCallback callback)
{
    Init();
    AuthService* client = StateOfAuth().auth;
    // Without both there is no account to make: nobody is called back, callers do not wait.
    if (email.empty() || pass.empty()) return;
    if (!client)
    {
        if (callback) callback(TaskStatus::Canceled, std::nullopt);
        return;
    }
    client->CreateUserWithEmail(email, pass,
                                [callback = std::move(callback)](const AuthResult& result)
                                {
                                    ProcAuthTask(result, callback);
                                    // ProcAuthTask must come first: it stores the user that
                                    // SendEmailVerifivation looks for. The caller's callback has
                                    // therefore already run when the verification popup is asked
                                    // for.
                                    if (result.Ok()) SendEmailVerifivation();
                                });
}

void FirebaseAuthUtils::LinkUserEmail(std::string_view email, std::string_view pass, AuthCallback callback)
{
    // Unlike the log-in and the sign-in this does not call Init; it works only with a client taken
    // earlier.
    AuthService* client = StateOfAuth().auth;
    if (!client)
    {
        if (callback) callback(TaskStatus::Canceled, StateOfAuth().user);
        return;
    }
    // A failed link shows its popup and calls nobody back.
    client->LinkWithEmail(email, pass,
                          [callback = std::move(callback)](const AuthResult& result)
                          {
                              ProcAuthTask(result, result.Ok() ? callback : AuthCallback{});
                              if (result.Ok()) SendEmailVerifivation();
                          });
}

void FirebaseAuthUtils::ProcAuthTask(const AuthResult& result, AuthCallback callback)
{
    // A cancelled operation gets no popup, so the caller hears of it at once.
    if (result.status == TaskStatus::Canceled)
    {
        engine::Log::Error("SignInAsync was canceled.");
        if (callback) callback(result.status, std::nullopt);
        return;
    }
    // A result without a user counts as a failure whatever its status, since the code below
    // dereferences result.user.
    if (result.status == TaskStatus::Faulted || !result.user)
    {
        Dbg::Log("Sign-in failed: " + std::string(AuthErrorName(result.code)));
        ShowPopup(FailureText(result.code),
                  [callback = std::move(callback)]
                  {
                      if (callback) callback(TaskStatus::Faulted, std::nullopt);
                  });
        return;
    }
    AuthState& state = StateOfAuth();
    // Stored before the callback, so that user() and userProfile() already give the new values
    // inside it. If the client's state event comes afterwards with the same user, AuthStateChanged
    // finds them equal and does nothing.
    state.user = result.user;
    state.userProfile = UserProfile{result.user->displayName, result.user->photoUrl};
    // The user id only: names and e-mail addresses stay out of the log.
    Dbg::Log("Task successfully done, user id " + result.user->uid);
    if (callback) callback(TaskStatus::RanToCompletion, state.user);
}

void FirebaseAuthUtils::SendEmailVerifivation()
{
    AuthState& state = StateOfAuth();
    if (!state.auth || !state.user) return;
    // The request gets an empty callback; the popup goes up without waiting for its outcome.
    state.auth->SendEmailVerification({});
    ShowPopup(verificationSentText, {});
}

void FirebaseAuthUtils::UpdateUserProfile(std::string_view displayName, std::string_view photoUrl)
{
    AuthState& state = StateOfAuth();
    // A user known only from a state event has no profile, so nothing is sent for them.
    if (!state.auth || !state.user || !state.userProfile) return;
    if (state.userProfile->displayName == displayName && state.userProfile->photoUrl == photoUrl) return;
    // The stored copy changes before the request, so a repeated call with the same pair stops at
    // the comparison above.
    state.userProfile->displayName = std::string(displayName);
    state.userProfile->photoUrl = std::string(photoUrl);
    state.auth->UpdateProfile(displayName, photoUrl, {});
}

void FirebaseAuthUtils::DOSignOut()
{
    AuthState& state = StateOfAuth();
    if (state.auth) state.auth->SignOut();
    // Cleared here as well as in AuthStateChanged, so both are absent when this returns, whether
    // or not the client's event has come.
    state.user.reset();
    state.userProfile.reset();
}

AuthService* FirebaseAuthUtils::auth()
{
    return StateOfAuth().auth;
}

const std::optional<AuthUser>& FirebaseAuthUtils::user()
{
    return StateOfAuth().user;
}

const std::optional<FirebaseAuthUtils::UserProfile>& FirebaseAuthUtils::userProfile()
{
    return StateOfAuth().userProfile;
}

void FirebaseAuthUtils::ForgetClient()
{
    AuthState& state = StateOfAuth();
    // Goes first because it needs the pointers and ids reset below. The client itself is not
    // signed out, the last connection flag and clock offset stay, and a later Init can take a
    // client again.
    Unsubscribe(state);
    state.auth = nullptr;
    state.database = nullptr;
    state.stateSubscription = 0;
    state.connectedListener = 0;
    state.offsetListener = 0;
    state.user.reset();
    state.userProfile.reset();
}

bool FirebaseAuthUtils::HasFirebaseConnection()
{
    return StateOfAuth().HasFirebaseConnection;
}

std::int64_t FirebaseAuthUtils::serverTimeOffset()
{
    return StateOfAuth().serverTimeOffset;
}

std::int64_t FirebaseAuthUtils::ServerTimeOffset()
{
    return StateOfAuth().serverTimeOffset * ticksPerMillisecond;
}

std::int64_t FirebaseAuthUtils::ServerTime()
{
    // With the device at Unix millisecond 1000 and an offset of 250 ms this gives
    // 621355968010000000 + 2500000 = 621355968012500000 ticks. Until an offset arrives it is 0 and
    // the result is plain device time.
    return TicksFromUnixMilliseconds(TimeUtils::UtcMilliseconds()) + ServerTimeOffset();
}

std::int64_t FirebaseAuthUtils::TicksFromUnixMilliseconds(std::int64_t milliseconds)
{
    return milliseconds * ticksPerMillisecond + unixEpochTicks;
}

std::int64_t FirebaseAuthUtils::UnixMillisecondsFromTicks(std::int64_t ticks)
{
    // Integer division drops what is below a millisecond: 15000 ticks past 1970 give 1. Ticks of 0
    // give -62135596800000 and not 0, so an unset time has to be tested for before converting.
    return (ticks - unixEpochTicks) / ticksPerMillisecond;
}

void FirebaseAuthUtils::AuthStateChanged()
{
    AuthState& state = StateOfAuth();
    if (!state.auth) return;
    const std::optional<AuthUser>& current = state.auth->CurrentUser();
    if (current == state.user) return;
    // Only a new uid counts as signing in; another change to the same user, such as a new display
    // name, replaces the stored user without a log line.
    const bool signedIn = current.has_value() && (!state.user || state.user->uid != current->uid);
    // Logged before the assignment below, which loses the old uid.
    if (!current && state.user) Dbg::Log("AuthStateChanged: Signed out " + state.user->uid);
    state.user = current;
    if (!current) state.userProfile.reset();
    if (signedIn) Dbg::Log("AuthStateChanged: Signed in " + current->uid);
}

void FirebaseAuthUtils::ConnectedChanged(const engine::Json& value)
{
    Dbg::Log("Firebase db connected: " + engine::JsonUtil::AsString(value));
    StateOfAuth().HasFirebaseConnection = engine::JsonUtil::AsBool(value);
}

void FirebaseAuthUtils::ServerTimeOffsetChanged(const engine::Json& value)
{
    AuthState& state = StateOfAuth();
    if (value.is_number())
        state.serverTimeOffset = engine::JsonUtil::AsInt64(value);
    else
    {
        // Zero makes server time equal to device time until a number arrives.
        state.serverTimeOffset = 0;
        Dbg::LogWarning("Unable convert to long the object = " + engine::JsonUtil::Dump(value) +
                        " \n exception:" + "the value is not a number");
    }
    Dbg::Log(" ServerTimeOffsetChanged Offset: " + std::to_string(state.serverTimeOffset));
}

void FirebaseAuthUtils::ResetForTests()
{
    // Has to come before the assignment, which wipes the ids it needs.
    Unsubscribe(StateOfAuth());
    StateOfAuth() = AuthState{};
}

} // namespace pelluvia
