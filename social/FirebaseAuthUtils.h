#pragma once

#include "platform/AuthService.h"
#include "platform/AuthUser.h"
#include "platform/RtDatabase.h"
#include "platform/TaskStatus.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The app's one door to the sign-in service (AuthService::DefaultInstance) and to the
// real-time database's connection and clock (".info/connected", ".info/serverTimeOffset").
// Each sign-in operation ends in one callback (status, user) on the main thread; a failure is
// first shown to the person as a 6-second popup chosen by the failure's code, and the callback
// follows when the popup has gone (or at once when no popup can be shown, so a caller never
// waits for nothing). Static class; its state is one struct, reset by ResetForTests.
class FirebaseAuthUtils final
{
public:
    FirebaseAuthUtils() = delete;

    // (status, the signed-in user on RanToCompletion, else nullopt).
    using AuthCallback = std::function<void(TaskStatus status, const std::optional<AuthUser>& user)>;

    struct UserProfile
    {
        std::string displayName;
        std::string photoUrl;
    };

    // Popup texts of the failures and of the verification e-mail.
    static constexpr std::string_view emailInUseText = "This email already in use";
    static constexpr std::string_view wrongCredentialsText = "Wrong email or password";
    static constexpr std::string_view badEmailText = "Bad email";
    static constexpr std::string_view cannotRegisterText = "Can't register a new user :(";
    static constexpr std::string_view verificationSentText =
        "We have sent you a email verification. Please check your mail box";
    static constexpr float popupSeconds = 6.0f;

    // Once (nothing while a client is taken): takes the default sign-in client, follows its
    // state (AuthStateChanged, run once at once) and the database's two ".info" values.
    // Without a default client it stays inert.
    static void Init();
    // Init, then an anonymous sign-in when the e-mail or the password is empty, else a sign-in
    // with them.
    static void DoFirebaseLogIn(std::string_view email, std::string_view pass, AuthCallback callback);
    // Init, then a new e-mail account (and the verification e-mail when it is made). An empty
    // e-mail or password does nothing and never calls back; without a client: (Canceled,
    // nullopt) at once.
    static void DoFirebaseSignIn(std::string_view email, std::string_view pass, AuthCallback callback);
    // Links an e-mail and password to the signed-in anonymous user (the verification e-mail
    // follows a link). Without a client: (Canceled, the current user) at once. Only a link that
    // completed calls back; a failed one shows its popup and calls nobody back.
    static void LinkUserEmail(std::string_view email, std::string_view pass, AuthCallback callback);
    // Turns a finished operation into the popup and the callback (which may be empty).
    static void ProcAuthTask(const AuthResult& result, AuthCallback callback);
    // Asks for the verification e-mail and shows its popup; nothing without a signed-in user.
    static void SendEmailVerifivation();
    // Stores a new display name and photo URL when they differ from the profile.
    static void UpdateUserProfile(std::string_view displayName, std::string_view photoUrl);
    // Signs out; user and profile become absent.
    static void DOSignOut();

    // The sign-in client taken by Init, or null.
    static AuthService* auth();
    // The signed-in user as last seen, or nullopt.
    static const std::optional<AuthUser>& user();
    // The profile of `user` made at its last sign-in operation, or nullopt.
    static const std::optional<UserProfile>& userProfile();
    // The developer settings screen's chat switch: forgets the client and the user.
    static void ForgetClient();

    static bool HasFirebaseConnection();
    // Server clock minus device clock: milliseconds, and in 100-nanosecond ticks.
    static std::int64_t serverTimeOffset();
    static std::int64_t ServerTimeOffset();
    // Now in server time: 100-nanosecond ticks since 0001-01-01 00:00 UTC (the device's UTC time
    // by TimeUtils plus ServerTimeOffset).
    static std::int64_t ServerTime();
    // Ticks of a UTC time in milliseconds since 1970, and back.
    static std::int64_t TicksFromUnixMilliseconds(std::int64_t milliseconds);
    static std::int64_t UnixMillisecondsFromTicks(std::int64_t ticks);

    // The ".info" handlers, public for tests.
    static void AuthStateChanged();
    static void ConnectedChanged(const engine::Json& value);
    static void ServerTimeOffsetChanged(const engine::Json& value);

    static void ResetForTests();
};

} // namespace pelluvia
