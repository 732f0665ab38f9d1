#include "social/Account.h"

#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "app/ExtensionMethods.h"
#include "settings/Features.h"
#include "settings/Settings.h"

#include "engine/io/Hash.h"
#include "engine/net/HttpForm.h"

#include <sys/utsname.h>

#include <utility>

namespace pelluvia
{

namespace
{

void Report(const Backend::ErrorCallback& errorCallback, int code, std::string message)
{
    if (errorCallback) errorCallback(code, std::move(message));
}

// "error_code" read as a number and truncated toward zero; absent or not a number: 0.
int ErrorCode(const engine::Json& reply)
{
    const engine::Json* code = engine::JsonUtil::Find(reply, "error_code");
    return code && code->is_number() ? static_cast<int>(code->get<double>()) : 0;
}

std::string Quoted(std::string_view text)
{
    return "“" + std::string(text) + "”";
}

// A token reply for the log: the token itself replaced.
std::string WithoutToken(const std::string& reply)
{
    auto parsed = engine::JsonUtil::Parse(reply);
    if (!parsed || !parsed->is_object() || !parsed->contains("token")) return reply;
    (*parsed)["token"] = "(hidden)";
    return engine::JsonUtil::Dump(*parsed);
}

} // namespace

Account& Account::Current()
{
    static Account account;
    return account;
}

void Account::ResetForTests()
{
    Current() = Account();
}

std::string Account::SessionKey() const
{
    return Settings::SessionKey().value_or("");
}

Account::Role Account::role() const
{
    const std::string stored = Settings::PlayerRole();
    if (stored == RoleName(Role::Teacher)) return Role::Teacher;
    if (stored == RoleName(Role::Parent)) return Role::Parent;
    return Role::Child;
}

void Account::SetRole(Role value)
{
    Settings::SetPlayerRole(RoleName(value));
}

std::string_view Account::RoleName(Role value)
{
    switch (value)
    {
    case Role::Parent:
        return "parent";
    case Role::Teacher:
        return "teacher";
    default:
        return "child";
    }
}

bool Account::IsSessionInvalid(int errorCode)
{
    return errorCode == 10 || errorCode == 11 || errorCode == noSessionCode;
}

void Account::UpdateFromJson(const engine::Json& node)
{
    backendId = engine::JsonUtil::GetInt(node, "id", 0);
}

std::string Account::CutForLog(const std::optional<std::string>& text)
{
    if (!text) return "NULL";
    if (text->empty()) return "EMPTY";
    if (text->size() <= logCutLength) return *text;
    std::size_t cut = logCutLength;
    while (cut > 0 && (static_cast<unsigned char>((*text)[cut]) & 0xC0) == 0x80)
        --cut;
    return text->substr(0, cut);
}

std::map<std::string, std::string> Account::DeviceFields()
{
    utsname system{};
    const bool known = uname(&system) == 0;
    const std::string machine = known ? system.machine : "unknown";
    // The host name can carry a person's name: the session names the kind of device only.
    return {{"device_model", machine},
            {"device_name", "Desktop " + machine},
            {"device_id", DeviceInfo::DeviceUniqueIdentifier()},
            {"device_os", known ? std::string(system.sysname) + " " + system.release : "Linux"},
            {"device_type", "Desktop"},
            {"processor_type", machine},
            {"graphics_device_id", "0"},
            {"graphics_device_name", ""},
            {"graphics_device_type", "OpenGLCore"},
            {"graphics_device_vendor", ""},
            {"graphics_device_vendor_id", "0"},
            {"graphics_device_version", ""},
            {"graphics_memory_size", std::to_string(DeviceInfo::GraphicsMemorySize())}};
}

int Account::ParseJsonAndReportError(const std::optional<std::string>& json,
                                     std::optional<engine::Json>& node, std::string& errorMessage,
                                     std::string_view context)
{
    node.reset();
    if (!json || json->empty())
    {
        errorMessage = "No JSON received.";
        return noReplyCode;
    }
    Dbg::Log(std::string(context) + " server response: <<" + CutForLog(json) + ">>");
    std::string reason;
    node = engine::JsonUtil::Parse(*json, &reason);
    if (!node)
    {
        errorMessage = "Cannot parse JSON: " + Quoted(reason) + ".";
        return badReplyCode;
    }
    const int code = ErrorCode(*node);
    errorMessage = engine::JsonUtil::GetString(*node, "error_message");
    if (errorMessage.empty())
    {
        // A code without a message is still a failure: the caller must not report success.
        if (code != 0) errorMessage = "The server reported error " + std::to_string(code) + ".";
        return code;
    }
    return code == 0 ? messageOnlyCode : code;
}

void Account::LogIn(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    Dbg::Log("Starting backend session.");
    Backend::SendPostRequest(
        sessionStartUrl, DeviceFields(),
        [this, successCallback = std::move(successCallback),
         errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
        {
            Settings::SetSessionKey(std::nullopt);
            const auto fail = [&errorCallback](int code, const std::string& message)
            {
                Dbg::Log(message, Dbg::Yellow, false);
                Report(errorCallback, code, message);
            };
            if (!reply || reply->empty())
                return fail(noReplyCode, "Error while starting session: JSON empty.");
            std::string reason;
            const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(*reply, &reason);
            if (!parsed)
            {
                Dbg::Log("Session start response: <<" + CutForLog(reply) + ">>");
                return fail(badReplyCode, "Error while parsing response JSON: " + Quoted(reason) + ".");
            }
            engine::Json logged = *parsed;
            if (logged.is_object()) logged.erase("session_key");
            Dbg::Log("Session start response: <<" + CutForLog(engine::JsonUtil::Dump(logged)) + ">>");
            if (const int code = ErrorCode(*parsed); code >= 1)
                return fail(code, engine::JsonUtil::GetString(*parsed, "error_message"));
            // Success means a stored key: a reply without one is no session.
            const std::string key = engine::JsonUtil::GetString(*parsed, "session_key");
            if (key.empty()) return fail(badReplyCode, "JSON doesn't have appropriate fields");
            Settings::SetSessionKey(key);
            if (const engine::Json* account = engine::JsonUtil::GetObject(*parsed, "account"))
                UpdateFromJson(*account);
            RefreshEmailToken(true);
            if (successCallback) successCallback();
        });
}

void Account::LogOut(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    Backend::SendPostRequest(
        sessionEndUrl, std::map<std::string, std::string>{{"session_key", SessionKey()}},
        [successCallback = std::move(successCallback),
         errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
        {
            Dbg::Log("Session end response: <<" + CutForLog(reply) + ">>");
            if (!reply || reply->empty())
                return Report(errorCallback, sessionNotEndedCode, "No JSON received.");
            std::string reason;
            const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(*reply, &reason);
            if (!parsed)
                return Report(errorCallback, sessionNotEndedCode,
                              "Error while parsing response JSON: " + Quoted(reason) + ".");
            const engine::Json* success = engine::JsonUtil::Find(*parsed, "success");
            if (!success || !success->is_boolean() || !success->get<bool>())
                return Report(errorCallback, sessionNotEndedCode,
                              engine::JsonUtil::GetString(*parsed, "error_message"));
            Settings::SetSessionKey(std::nullopt);
            if (successCallback) successCallback();
        });
}

void Account::Synchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    RunWithSession(
        "Account.Synchronize()", RetryFailure::FirstError,
        [this](Backend::VoidCallback success, Backend::ErrorCallback error)
        { DoSynchronize(std::move(success), std::move(error)); },
        std::move(successCallback), std::move(errorCallback));
}

void Account::DoSynchronize(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    Dbg::Log("Starting account synchronization.");
    std::map<std::string, std::string> fields{{"session_key", SessionKey()}};
    if (!name.empty()) fields["name"] = name;
    if (age >= 0) fields["age"] = std::to_string(age);
    if (!email.empty()) fields["email"] = email;
    if (gender != Gender::Unknown) fields["gender"] = gender == Gender::Male ? "male" : "female";
    const std::string_view path = Settings::BackendAccountId() < 1 ? accountCreateUrl : accountUpdateUrl;
    Backend::SendPostRequest(path, fields,
                             [successCallback = std::move(successCallback),
                              errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
                             {
                                 std::optional<engine::Json> node;
                                 std::string message;
                                 int code = ParseJsonAndReportError(reply, node, message, "AcctSync");
                                 if (code == 0)
                                 {
                                     const engine::Json* account =
                                         engine::JsonUtil::GetObject(*node, "account");
                                     const engine::Json* id =
                                         account ? engine::JsonUtil::Find(*account, "id") : nullptr;
                                     if (id && id->is_number())
                                         Settings::SetBackendAccountId(static_cast<int>(id->get<double>()));
                                     else
                                     {
                                         code = badReplyCode;
                                         message = "JSON doesn't have appropriate fields";
                                     }
                                 }
                                 if (code != 0)
                                 {
                                     Dbg::Log("Error in account syncronization: " + Quoted(message) +
                                                  " (error code: " + std::to_string(code) + ")",
                                              Dbg::Yellow, false);
                                     return Report(errorCallback, code, std::move(message));
                                 }
                                 if (successCallback) successCallback();
                             });
}

void Account::RunWithSession(std::string_view caller, RetryFailure retryFailure, SessionRequest request,
                             Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    if (SessionKey().empty())
    {
        LogIn([request, successCallback, errorCallback] { request(successCallback, errorCallback); },
              [errorCallback](int code, std::string message)
              {
                  Report(errorCallback, code, message);
                  Dbg::Log("Tried to log in while synchronizing, error message: " + Quoted(message) + ".");
              });
        return;
    }
    request(successCallback,
            [this, caller = std::string(caller), retryFailure, request, successCallback,
             errorCallback](int code, std::string message)
            {
                if (!IsSessionInvalid(code))
                {
                    Dbg::Log("In " + caller + ", error message: " + Quoted(message) + ".");
                    return Report(errorCallback, code, std::move(message));
                }
                Settings::SetSessionKey(std::nullopt);
                // The repeated request reports its own failure as it is: it is never retried.
                LogIn([request, successCallback, errorCallback] { request(successCallback, errorCallback); },
                      [retryFailure, errorCallback, code, message](int logInCode, std::string logInMessage)
                      {
                          const bool first = retryFailure == RetryFailure::FirstError;
                          const std::string& reported = first ? message : logInMessage;
                          Dbg::Log("Session key was invalid, failed to log in again: " + Quoted(reported) +
                                   ".");
                          Report(errorCallback, first ? code : logInCode, reported);
                      });
            });
}

void Account::RefreshEmailToken(bool forceRefresh)
{
    if (Features::HasFlag("disableEmailToken")) return;
    if (!forceRefresh && Settings::BackendEmailToken() && Settings::BackendEmailReceived() == 0) return;
    if (refreshEmailTokenInProgress) return;
    refreshEmailTokenInProgress = true;
    auto succeeded = [this]
    {
        refreshEmailTokenInProgress = false;
        Settings::SetBackendEmailReceived(0);
        Dbg::Log("Got email token ok");
    };
    CreateNewToken(succeeded,
                   [this, succeeded](int code, std::string message)
                   {
                       Dbg::Log("Failed to email get token");
                       if (!IsSessionInvalid(code) && message != "Session invalid")
                           return EndTokenRefresh("Unexpected error, no network?", code, message);
                       Settings::SetSessionKey(std::nullopt);
                       // The log-in's own token refresh is skipped: this one is still running.
                       LogIn(
                           [this, succeeded]
                           {
                               CreateNewToken(succeeded,
                                              [this](int againCode, std::string againMessage) {
                                                  EndTokenRefresh("Failed to get email token after refresh",
                                                                  againCode, againMessage);
                                              });
                           },
                           [this](int logInCode, std::string logInMessage) {
                               EndTokenRefresh("Session key was invalid, failed to log in again", logInCode,
                                               logInMessage);
                           });
                   });
}

void Account::EndTokenRefresh(std::string_view context, int code, const std::string& message)
{
    refreshEmailTokenInProgress = false;
    Dbg::Log(std::string(context) + ": " + message + ": " + std::to_string(code), Dbg::Red, false);
}

void Account::CreateNewToken(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    const std::string key = SessionKey();
    if (key.empty()) return Report(errorCallback, noSessionCode, "");
    Dbg::Log("Requesting a new email token.", Dbg::Green, false);
    Backend::SendPostRequest(
        createNewToken,
        std::map<std::string, std::string>{{"session_key", key},
                                           {"token_length", std::to_string(emailTokenLength)}},
        [successCallback = std::move(successCallback),
         errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
        {
            std::optional<engine::Json> node;
            std::string message;
            // The reply holds the token: it is read here and never logged.
            int code =
                ParseJsonAndReportError(reply ? std::optional<std::string>(WithoutToken(*reply)) : reply,
                                        node, message, "CreateNewToken");
            std::optional<engine::Json> full = reply ? engine::JsonUtil::Parse(*reply) : std::nullopt;
            const engine::Json* token = code == 0 && full ? engine::JsonUtil::Find(*full, "token") : nullptr;
            if (code == 0 && (!token || !token->is_string()))
            {
                code = badReplyCode;
                message = "JSON doesn't have appropriate fields";
            }
            if (code != 0) return Report(errorCallback, code, std::move(message));
            Settings::SetBackendEmailToken(token->get<std::string>());
            Dbg::Log("Email token stored.", Dbg::Green, false);
            if (successCallback) successCallback();
        });
}

void Account::CheckEmailReceived(Backend::BoolCallback respCallback)
{
    if (Features::HasFlag("disableEmailToken") || !Settings::BackendEmailToken() ||
        Settings::BackendEmailReceived() >= 1 || checkEmailReceivedInProgress)
        return;
    checkEmailReceivedInProgress = true;
    CheckTokenEmailed(
        [this, respCallback](bool emailed)
        {
            checkEmailReceivedInProgress = false;
            Dbg::Log("Email received = " + ExtensionMethods::TrueFalse(emailed));
            if (respCallback) respCallback(emailed);
        },
        [this, respCallback](int, std::string)
        {
            checkEmailReceivedInProgress = false;
            Dbg::Log("Failed to get token");
            if (respCallback) respCallback(false);
        });
}

void Account::CheckTokenEmailed(Backend::BoolCallback respCallback, Backend::ErrorCallback errorCallback)
{
    Backend::SendPostRequest(
        checkTokenEmailed,
        std::map<std::string, std::string>{{"session_key", SessionKey()},
                                           {"token", Settings::BackendEmailToken().value_or("")}},
        [respCallback = std::move(respCallback),
         errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
        {
            std::optional<engine::Json> node;
            std::string message;
            int code = ParseJsonAndReportError(reply, node, message, "CheckTokenEmailed");
            const engine::Json* emailed = code == 0 ? engine::JsonUtil::Find(*node, "emailed") : nullptr;
            if (code == 0 && (!emailed || !emailed->is_boolean()))
            {
                code = badReplyCode;
                message = "JSON doesn't have appropriate fields";
            }
            if (code != 0) return Report(errorCallback, code, std::move(message));
            const bool received = emailed->get<bool>();
            if (received) Settings::SetBackendEmailReceived(Settings::BackendEmailReceived() + 1);
            Dbg::Log("Emailed token rxd = " + ExtensionMethods::TrueFalse(received), Dbg::Green, false);
            if (respCallback) respCallback(received);
        });
}

void Account::SendAttachment(std::span<const std::uint8_t> bytes, std::string_view fileName,
                             Backend::BoolCallback sentCallback)
{
    auto report = [sentCallback = std::move(sentCallback)](bool sent)
    {
        if (sentCallback) sentCallback(sent);
    };
    const std::string key = SessionKey();
    if (key.empty())
    {
        Dbg::LogWarning("Cannot send attachment because session key is NULL.");
        return report(false);
    }
    engine::HttpForm form;
    form.AddField("uid", engine::Hash::NewGuid());
    form.AddField("session_key", key);
    form.AddFile("attachment", std::string(fileName), "image/png", bytes);
    Backend::SendPostRequest(
        attachmentSendUrl, form,
        [report = std::move(report)](std::optional<std::string> reply)
        {
            if (!reply)
            {
                Dbg::LogWarning("It seems that sending attachment failed, got NULL response.");
                return report(false);
            }
            std::string reason;
            const auto parsed = engine::JsonUtil::Parse(*reply, &reason);
            if (!parsed)
            {
                Dbg::LogWarning("Exception while parsing JSON: " + Quoted(reason) + ".");
                return report(false);
            }
            const std::string message = engine::JsonUtil::GetString(*parsed, "error_message");
            if (!message.empty())
                Dbg::LogWarning("Got error while sending attachment: " + Quoted(message) + ".");
            report(message.empty());
        });
}

void Account::SendAutoTestReport(const AutoTestData& data, std::string_view screenShotFileName,
                                 Backend::BoolCallback callback)
{
    const std::string key = SessionKey();
    const auto start = data.find("test_start_time");
    const auto number = data.find("test_no");
    const bool complete = start != data.end() && start->second && number != data.end() && number->second &&
                          std::holds_alternative<std::int64_t>(*number->second);
    if (key.empty() || !complete)
    {
        Dbg::LogWarning(key.empty() ? "Cannot send AutoTestReport because session key is NULL."
                                    : "Cannot send AutoTestReport without its test_start_time and test_no.");
        if (callback) callback(false);
        return;
    }
    auto text = [](const ReportValue& value) -> std::string
    {
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
        if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
        if (const auto* d = std::get_if<double>(&value)) return engine::JsonUtil::Dump(engine::Json(*d));
        if (const auto* b = std::get_if<bool>(&value)) return ExtensionMethods::TrueFalse(*b);
        const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::int64_t testNo = std::get<std::int64_t>(*number->second);
    engine::HttpForm form;
    // The key goes in the form, not in the path as the old address had it: it never travels
    // in a URL.
    form.AddField("session_key", key);
    for (const auto& [field, value] : data)
    {
        if (!value) continue;
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&*value);
        if (bytes && !screenShotFileName.empty())
            form.AddFile(field, std::string(screenShotFileName), "image/png", *bytes);
        else
            form.AddField(field, text(*value));
    }
    const std::string path =
        std::string(autoTestReportUrl) + text(*start->second) + "_" + std::to_string(testNo);
    Backend::SendPostRequest(
        path, form,
        [callback = std::move(callback), testNo](std::optional<std::string> reply)
        {
            auto finish = [&callback](bool accepted)
            {
                if (callback) callback(accepted);
            };
            if (!reply)
            {
                Dbg::LogWarning("It seems that sending failed, got NULL response.");
                return finish(false);
            }
            std::string reason;
            const auto parsed = engine::JsonUtil::Parse(*reply, &reason);
            if (!parsed)
            {
                Dbg::LogWarning("Exception while parsing JSON: " + Quoted(reason) + ".");
                return finish(false);
            }
            const std::string message = engine::JsonUtil::GetString(*parsed, "error_message");
            if (!message.empty())
                Dbg::LogWarning("Got error while sending AutoTestReport: " + Quoted(message) + ".");
            const bool success = engine::JsonUtil::GetBool(*parsed, "success");
            if (success)
                Dbg::Log("Autotest report sent successfully! testNum = " + std::to_string(testNo), Dbg::Green,
                         false);
            finish(success);
        });
}

} // namespace pelluvia
