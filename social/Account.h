#pragma once

#include "storage/Backend.h"

#include "engine/io/JsonUtil.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The device's light account on the back end's REST interface: a session started anonymously
// from the device's description, and an account record (name, age, e-mail, gender) created by
// the first synchronisation and updated by later ones. The session key and the account id live
// in the preferences (Settings::SessionKey, Settings::BackendAccountId), so a session survives
// restarts. Every request is a form POST through Backend::SendPostRequest; for each call exactly
// one of its two callbacks runs once, on the main thread, in a later frame (a call refused
// before any request calls back at once). Failures never reach the user from here: they go to
// the error callback as (code, message) and callers decide what to show.
//
// The session key is a secret: it travels only as the form field "session_key" of a POST, never
// in a URL, and is never written to the log (the session start's reply is logged without it).
// Main thread only.
class Account final
{
public:
    enum class Gender
    {
        Unknown = 0,
        Male = 1,
        Female = 2,
    };

    static constexpr std::string_view sessionStartUrl = "/api/session/start";
    static constexpr std::string_view sessionEndUrl = "/api/session/end";
    static constexpr std::string_view accountCreateUrl = "/api/account/create";
    static constexpr std::string_view accountUpdateUrl = "/api/account/update";

    // Client error codes (the others are the server's own "error_code").
    static constexpr int noReplyCode = 90;         // no reply, or an empty one
    static constexpr int badReplyCode = 91;        // not JSON, or a required field missing
    static constexpr int messageOnlyCode = 99;     // an "error_message" without a code
    static constexpr int noSessionCode = 38;       // no session key stored
    static constexpr int sessionNotEndedCode = -1; // the log-out failed
    // At most this many characters of a reply go to the log.
    static constexpr std::size_t logCutLength = 700;

    // The single account, created on first use with age -1 and gender unknown.
    static Account& Current();
    // A fresh account in place of the current one (the stored preferences are kept).
    static void ResetForTests();

    // The stored session key; "" while there is no session.
    std::string SessionKey() const;
    // Codes that mean the stored session is not valid any more: 10, 11 and 38.
    static bool IsSessionInvalid(int errorCode);

    // Takes "id" of an account node of a reply (absent: 0).
    void UpdateFromJson(const engine::Json& node);

    // Starts a new back-end session from the device's description. Any stored key is deleted
    // when the reply arrives; success means a new key is stored. Errors: 90 (no reply), 91 (not
    // JSON, or no "session_key" in it) or the server's code of 1 or more with its message.
    void LogIn(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // Ends the stored session; success deletes the key. Every failure, also a call without a
    // stored key, is code -1 with a message.
    void LogOut(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // Sends the account's fields (RunWithSession: logging in first without a key, once more on
    // an invalid session).
    void Synchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // The synchronisation request itself: "/api/account/create" while no account id is stored,
    // else "/api/account/update"; success stores the reply's account id.
    void DoSynchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);

    // What RunWithSession reports when the log-in after an invalid session fails.
    enum class RetryFailure
    {
        FirstError, // the request's own first error
        LogInError, // the log-in's error
    };
    using SessionRequest = std::function<void(Backend::VoidCallback, Backend::ErrorCallback)>;
    // The session rule of the requests that need a session key, shared with Feedback: without a
    // stored key it logs in first; an error with an invalid-session code deletes the key, logs
    // in once more and repeats the request once (its second failure goes to the caller as it
    // is). `caller` names the operation in the log ("Account.Synchronize()").
    void RunWithSession(std::string_view caller, RetryFailure retryFailure, SessionRequest request,
                        Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);

    // The reply reader of the account's requests: returns the code and sets `node` (nullopt
    // when the reply is missing or not JSON) and `errorMessage`. 90 "No JSON received." for no
    // reply; 91 "Cannot parse JSON: “reason”." for a reply that is not JSON; else the reply's
    // "error_code" truncated toward zero with its "error_message", where a message without a
    // code gives 99 and a code without a message gets a message naming it. The reply is logged,
    // cut (CutForLog), after `context`. The outcome is an error exactly when the code is not 0.
    static int ParseJsonAndReportError(const std::optional<std::string>& json,
                                       std::optional<engine::Json>& node, std::string& errorMessage,
                                       std::string_view context);
    // A reply for the log: "NULL" for none, "EMPTY" for an empty one, else its first
    // logCutLength characters (never a split UTF-8 sequence).
    static std::string CutForLog(const std::optional<std::string>& text);
    // The session start's form: the device's model, name, identifier, system, type, processor
    // and graphics device, as the desktop tells them.
    static std::map<std::string, std::string> DeviceFields();

    // The account id of the last session start; 0 until then.
    int backendId = 0;
    Gender gender = Gender::Unknown;
    // Sent only when set: name and e-mail when not empty, age when 0 or more (years).
    std::string name;
    int age = -1;
    std::string email;
};

} // namespace pelluvia
