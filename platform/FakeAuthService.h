#pragma once

#include "platform/AuthService.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace pelluvia
{

// An in-process AuthService for tests, with the rules of the development server's sign-in
// service (e-mail shape, 6-character passwords, one error for unknown e-mail and wrong
// password, e-mails unique, linking keeps the uid). Accounts live in a FakeAuthAccounts that
// several clients may share; results wait for Poll(). Test hooks: preset accounts, the next
// operation failing with a code, verifying an e-mail.
class FakeAuthService final : public AuthService
{
public:
    // The accounts one or more fake clients share (the service's side).
    struct Accounts
    {
        struct Account
        {
            AuthUser user;
            std::string password;
        };
        std::map<std::string, Account> byUid;
        int lastUid = 0;
    };

    explicit FakeAuthService(Accounts& accounts);

    const std::optional<AuthUser>& CurrentUser() const override { return current; }
    void SignInAnonymously(Callback callback) override;
    void SignInWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void CreateUserWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void LinkWithEmail(std::string_view email, std::string_view password, Callback callback) override;
    void SendEmailVerification(Callback callback) override;
    void UpdateProfile(std::string_view displayName, std::string_view photoUrl, Callback callback) override;
    void SignOut() override;
    std::string AccessToken() const override;
    void Poll() override;

    // Test hooks.
    // Adds an e-mail account (verified or not) and returns its uid.
    static std::string AddAccount(Accounts& accounts, std::string_view email, std::string_view password,
                                  bool emailVerified, std::string_view displayName = {});
    // The next operation ends Faulted with `code` (Canceled when `canceled`).
    void FailNext(AuthErrorCode code, bool canceled = false);
    // Marks the account's e-mail verified; the signed-in copy follows at the next Poll.
    static void VerifyEmail(Accounts& accounts, const std::string& uid);
    // E-mail verifications asked for so far.
    int VerificationsSent() const { return verificationsSent; }

private:
    void Finish(Callback callback, AuthResult result, bool stateChanged);
    std::optional<AuthResult> TakeInjectedFailure();

    Accounts& accounts;
    std::optional<AuthUser> current;
    std::deque<std::function<void()>> queue;
    std::optional<AuthResult> injected;
    int verificationsSent = 0;
};

} // namespace pelluvia
