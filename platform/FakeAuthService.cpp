/*
 * Runs sign-in operations against an in-memory account map and hands out their outcomes later. An
 * operation changes the accounts and the signed-in user at once, then queues its result through
 * Finish, and Poll runs the queue. The signed-in user is a copy, not a reference into the map, so
 * operations that edit the account copy it back, and Poll picks up edits made elsewhere. Each
 * operation with a callback first takes any injected failure, before it checks or changes
 * anything.
 */
#include "platform/FakeAuthService.h"

#include "platform/AuthWire.h"

#include "engine/core/Guarded.h"

namespace pelluvia
{

namespace
{

// A linear search with an exact, case-sensitive match. Anonymous accounts have an empty e-mail and
// are skipped, so an empty search text does not find them. The pointer stays valid while the
// account is in the map, since std::map does not move its elements.
FakeAuthService::Accounts::Account* FindByEmail(FakeAuthService::Accounts& accounts, std::string_view email)
{
    for (auto& [uid, account] : accounts.byUid)
    {
        if (!account.user.email.empty() && account.user.email == email) return &account;
    }
    return nullptr;
}

// Returns the first reason to refuse, or nullopt when the credentials will do. The order decides
// the error: a malformed address with a 3-character password reports InvalidEmail, not
// WeakPassword.
std::optional<AuthResult> CheckNewCredentials(FakeAuthService::Accounts& accounts, std::string_view email,
                                              std::string_view password)
{
    if (!AuthWire::LooksLikeEmail(email))
        return AuthResult::Failure(AuthErrorCode::InvalidEmail, "The email address is badly formatted.");
    if (password.size() < AuthWire::minPasswordLength)
        return AuthResult::Failure(AuthErrorCode::WeakPassword,
                                   "The password must be 6 characters long or more.");
    if (FindByEmail(accounts, email))
        return AuthResult::Failure(AuthErrorCode::EmailAlreadyInUse,
                                   "The email address is already in use by another account.");
    return std::nullopt;
}

} // namespace

// Only a reference is kept, so the accounts must outlive this client.
FakeAuthService::FakeAuthService(Accounts& accounts_) : accounts(accounts_)
{
}

// Checks nothing itself: tests can preset any account, and CreateUserWithEmail runs
// CheckNewCredentials beforehand. The counter is raised before use, so the first uid is
// fake-uid-1. It lives in the shared accounts and also numbers anonymous users, which keeps uids
// unique across clients.
std::string FakeAuthService::AddAccount(Accounts& accounts, std::string_view email, std::string_view password,
                                        bool emailVerified, std::string_view displayName)
{
    const std::string uid = "fake-uid-" + std::to_string(++accounts.lastUid);
    Accounts::Account account;
    account.user.uid = uid;
    account.user.email = std::string(email);
    account.user.displayName = std::string(displayName);
    account.user.providerId = "password";
    account.user.emailVerified = emailVerified;
    account.password = std::string(password);
    accounts.byUid[uid] = std::move(account);
    return uid;
}

void FakeAuthService::VerifyEmail(Accounts& accounts, const std::string& uid)
{
    auto it = accounts.byUid.find(uid);
    // An unknown uid is ignored.
    if (it != accounts.byUid.end()) it->second.user.emailVerified = true;
}

// Holds one failure at a time: a second call before the next operation replaces the first.
// Cancelling changes the status only and keeps the code.
void FakeAuthService::FailNext(AuthErrorCode code, bool canceled)
{
    AuthResult result = AuthResult::Failure(code, "injected failure");
    if (canceled) result.status = TaskStatus::Canceled;
    injected = std::move(result);
}

std::optional<AuthResult> FakeAuthService::TakeInjectedFailure()
{
    std::optional<AuthResult> out = std::move(injected);
    // A moved-from optional still counts as filled, so without this reset the later operations
    // would fail too.
    injected.reset();
    return out;
}

// Queues the outcome, so a callback never runs inside the call it was passed to. The state change
// is raised first, so its observers have been told by the time the callback runs.
void FakeAuthService::Finish(Callback callback, AuthResult result, bool stateChanged)
{
    queue.push_back(
        [this, callback = std::move(callback), result = std::move(result), stateChanged]
        {
            if (stateChanged) RaiseStateChanged();
            if (callback) callback(result);
        });
}

void FakeAuthService::SignInAnonymously(Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    const std::string uid = "fake-uid-" + std::to_string(++accounts.lastUid);
    Accounts::Account account;
    account.user.uid = uid;
    account.user.providerId = "anonymous";
    account.user.isAnonymous = true;
    // Copied rather than moved, because account.user is read again just below.
    accounts.byUid[uid] = account;
    current = account.user;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), true);
}

void FakeAuthService::SignInWithEmail(std::string_view email, std::string_view password, Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    Accounts::Account* account = FindByEmail(accounts, email);
    // An unknown e-mail and a wrong password give the same error, so a caller cannot tell them
    // apart. The user who was signed in before stays signed in.
    if (!account || account->password != password)
        return Finish(std::move(callback),
                      AuthResult::Failure(
                          AuthErrorCode::WrongCredentials,
                          "There is no user record corresponding to this identifier. The user may have been "
                          "deleted, or the password is wrong."),
                      false);
    current = account->user;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), true);
}

void FakeAuthService::CreateUserWithEmail(std::string_view email, std::string_view password,
                                          Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    if (auto refused = CheckNewCredentials(accounts, email, password))
        return Finish(std::move(callback), std::move(*refused), false);
    // The new account starts unverified and is signed in straight away.
    const std::string uid = AddAccount(accounts, email, password, false);
    current = accounts.byUid[uid].user;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), true);
}

void FakeAuthService::LinkWithEmail(std::string_view email, std::string_view password, Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    if (!current)
        return Finish(std::move(callback),
                      AuthResult::Failure(AuthErrorCode::NoCurrentUser, "No user is signed in."), false);
    if (auto refused = CheckNewCredentials(accounts, email, password))
        return Finish(std::move(callback), std::move(*refused), false);
    // The existing account is changed in place under its uid, so whatever is stored under that uid
    // still belongs to the user.
    Accounts::Account& account = accounts.byUid[current->uid];
    account.user.email = std::string(email);
    account.user.isAnonymous = false;
    account.user.providerId = "password";
    account.password = std::string(password);
    current = account.user;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), true);
}

void FakeAuthService::SendEmailVerification(Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    // An anonymous user has no e-mail and is refused with the same code as a missing user.
    if (!current || current->email.empty())
        return Finish(std::move(callback),
                      AuthResult::Failure(AuthErrorCode::NoCurrentUser, "No e-mail user is signed in."),
                      false);
    // The request is only counted; the account becomes verified through VerifyEmail. As the user
    // does not change, no state change is raised.
    ++verificationsSent;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), false);
}

void FakeAuthService::UpdateProfile(std::string_view displayName, std::string_view photoUrl,
                                    Callback callback)
{
    if (auto failure = TakeInjectedFailure()) return Finish(std::move(callback), std::move(*failure), false);
    if (!current)
        return Finish(std::move(callback),
                      AuthResult::Failure(AuthErrorCode::NoCurrentUser, "No user is signed in."), false);
    Accounts::Account& account = accounts.byUid[current->uid];
    // Both fields are overwritten, so an empty argument clears the stored value.
    account.user.displayName = std::string(displayName);
    account.user.photoUrl = std::string(photoUrl);
    current = account.user;
    AuthResult result;
    result.user = current;
    Finish(std::move(callback), std::move(result), true);
}

void FakeAuthService::SignOut()
{
    // A second sign-out raises no further event. After the first, CurrentUser() is empty at once
    // while the event waits for Poll.
    if (!current) return;
    current.reset();
    queue.push_back([this] { RaiseStateChanged(); });
}

std::string FakeAuthService::AccessToken() const
{
    // Follows from the uid alone: fake-uid-1 gives fake-token-fake-uid-1, and no user gives an
    // empty string.
    return current ? "fake-token-" + current->uid : std::string();
}

void FakeAuthService::Poll()
{
    // The signed-in copy follows the accounts (an e-mail verified by a test hook).
    if (current)
    {
        auto it = accounts.byUid.find(current->uid);
        if (it != accounts.byUid.end() && !(it->second.user == *current))
        {
            current = it->second.user;
            // Queued before the swap below, so this same Poll delivers it.
            queue.push_back([this] { RaiseStateChanged(); });
        }
    }
    std::deque<std::function<void()>> now;
    // Callbacks may start new operations, which add to the queue. Taking the items out first keeps
    // the loop's iterators valid and leaves the new results for the next Poll.
    now.swap(queue);
    for (auto& item : now)
        engine::Guarded("Sign-in callback", item);
}

} // namespace pelluvia
