#include "social/Account.h"

#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "settings/Settings.h"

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
            if (successCallback) successCallback();
        });
}

void Account::LogOut(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    const std::string key = SessionKey();
    if (key.empty()) return Report(errorCallback, sessionNotEndedCode, "No session key is stored.");
    Backend::SendPostRequest(
        sessionEndUrl, std::map<std::string, std::string>{{"session_key", key}},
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
            {
                std::string message = engine::JsonUtil::GetString(*parsed, "error_message");
                if (message.empty()) message = "The server did not end the session.";
                return Report(errorCallback, sessionNotEndedCode, std::move(message));
            }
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

} // namespace pelluvia
