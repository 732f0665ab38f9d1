#pragma once

#include "storage/Backend.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelluvia
{

// The device's light account on the back end's REST interface: a session started anonymously
// from the device's description, an account record (name, age, e-mail, gender) created by
// the first synchronisation and updated by later ones, a short e-mail token that the
// paper-lesson request puts into the e-mail it prepares (so that the back end can tell when it
// arrived), and uploads of pictures and automatic-test reports. The session key and the account id live
// in the preferences (Settings::SessionKey, Settings::BackendAccountId), so a session survives
// restarts. Every request is a form POST through Backend::SendPostRequest; for each call exactly
// one of its two callbacks runs once, on the main thread, in a later frame (a call refused
// before any request calls back at once). Failures never reach the user from here: they go to
// the error callback as (code, message) and callers decide what to show.
//
// The session key is a secret: it travels only as the form field "session_key" of a POST, never
// in a URL, and is never written to the log (the session start's reply is logged without it).
// The e-mail token is never logged either. Main thread only.
class Account final
{
public:
    enum class Gender
    {
        Unknown = 0,
        Male = 1,
        Female = 2,
    };
    enum class Role
    {
        Child = 0,
        Parent = 1,
        Teacher = 2,
    };
    // One value of an automatic-test report: text, integer, float, boolean or bytes.
    using ReportValue = std::variant<std::string, std::int64_t, double, bool, std::vector<std::uint8_t>>;
    // A report's entries by field name; an absent value is not sent.
    using AutoTestData = std::map<std::string, std::optional<ReportValue>>;

    static constexpr std::string_view sessionStartUrl = "/api/session/start";
    static constexpr std::string_view sessionEndUrl = "/api/session/end";
    static constexpr std::string_view accountCreateUrl = "/api/account/create";
    static constexpr std::string_view accountUpdateUrl = "/api/account/update";
    static constexpr std::string_view attachmentSendUrl = "/api/result/attachment/save";
    static constexpr std::string_view createNewToken = "/api/tokens/new";
    static constexpr std::string_view checkTokenEmailed = "/api/tokens/check_emailed";
    // The automatic-test reports go under this path, then "<test_start_time>_<test_no>".
    static constexpr std::string_view autoTestReportUrl = "/api/sessions/autotest/";
    // Characters of a new e-mail token.
    static constexpr int emailTokenLength = 7;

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
    // Always "default".
    static std::string_view Identifier() { return "default"; }
    // The stored role (Settings::PlayerRole, by its name "child", "parent" or "teacher"; any
    // other name is a child), and setting it stores its name.
    Role role() const;
    void SetRole(Role value);
    static std::string_view RoleName(Role value);
    // Codes that mean the stored session is not valid any more: 10, 11 and 38.
    static bool IsSessionInvalid(int errorCode);

    // Takes "id" of an account node of a reply (absent: 0).
    void UpdateFromJson(const engine::Json& node);

    // Starts a new back-end session from the device's description. Any stored key is deleted
    // when the reply arrives; success means a new key is stored. Errors: 90 (no reply), 91 (not
    // JSON, or no "session_key" in it) or the server's code of 1 or more with its message. A new
    // session also asks for a new e-mail token (RefreshEmailToken(true)).
    void LogIn(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // Ends the stored session (the stored key is posted as it is, "" without one); success
    // deletes the key. Every failure is code -1 with the reply's "error_message" (may be empty)
    // or the reason the reply could not be read.
    void LogOut(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // Sends the account's fields (RunWithSession: logging in first without a key, once more on
    // an invalid session).
    void Synchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // The synchronisation request itself: "/api/account/create" while no account id is stored,
    // else "/api/account/update"; success stores the reply's account id.
    void DoSynchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);

    // Gets a new e-mail token when due: skipped while the server flag "disableEmailToken" is on,
    // while a refresh runs, and (unless forced) while a token is stored whose e-mail has not been
    // confirmed. Success stores the token and sets the confirmed count to 0; an invalid session
    // (codes 10, 11, 38 or the message "Session invalid") logs in once more and asks again once.
    void RefreshEmailToken(bool forceRefresh);
    // The token request itself: without a stored session key its error callback gets (38, "")
    // at once; success stores the reply's "token" (Settings::BackendEmailToken).
    void CreateNewToken(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // Asks whether the token's e-mail arrived, when due (the flag off, a token stored, not yet
    // confirmed, no check running; else no callback at all): the callback gets "emailed", and
    // false on any error; a true answer counts one confirmation.
    void CheckEmailReceived(Backend::BoolCallback respCallback);
    // The check request itself: "emailed" must be a boolean (else 91).
    void CheckTokenEmailed(Backend::BoolCallback respCallback, Backend::ErrorCallback errorCallback);
    // Uploads a PNG picture to the account as the file `fileName`. The callback (may be empty)
    // gets true once the server accepted it (a JSON reply without "error_message"), false on
    // every failure, which is also logged: at once without a session key, else for no reply, an
    // unparsable reply or the server's error message.
    void SendAttachment(std::span<const std::uint8_t> bytes, std::string_view fileName,
                        Backend::BoolCallback sentCallback = {});
    // Uploads one automatic-test report: every present entry is one form field (bytes as the
    // PNG file `screenShotFileName` when that is not empty), posted to autoTestReportUrl +
    // the entries "test_start_time" and "test_no" joined by "_". The callback (may be empty)
    // gets whether the server accepted it; false at once without a session key or either entry.
    void SendAutoTestReport(const AutoTestData& data, std::string_view screenShotFileName,
                            Backend::BoolCallback callback);
    // Does nothing (the account record is made by the first synchronisation).
    void CreateBackendAccount() {}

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
    bool refreshEmailTokenInProgress = false;
    bool checkEmailReceivedInProgress = false;

private:
    void EndTokenRefresh(std::string_view context, int code, const std::string& message);
};

} // namespace pelluvia
