/*
 * Turns the stored lesson result into one authenticated request and reduces the ways it can end to
 * an Outcome. Send checks address, result, session and URL before any network work, builds the
 * text with Body, and waits for Post. Post copies the finished request into a shared Answer, which
 * Send then judges together with IsSuccessReply. Logging and the choice of outcome stay in Send;
 * the text helpers keep no state.
 */
#include "player/LessonResultMail.h"

#include "app/Dbg.h"
#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "storage/Backend.h"
#include "storage/Storage.h"

#include "engine/io/JsonUtil.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestOptions.h"
#include "engine/net/HttpSystem.h"

#include <memory>

namespace pelluvia
{

// The result text is parsed and nested instead of pasted in, so the receiver finds an object under
// "result", not a quoted string. Text such as "[1,2]" parses but is no object and gives nullopt.
std::optional<std::string> LessonResultMail::Body(std::string_view email, std::string_view language,
                                                  std::string_view resultJson)
{
    std::optional<engine::Json> result = engine::JsonUtil::Parse(resultJson);
    if (!result || !result->is_object()) return std::nullopt;
    engine::Json body = engine::Json::object();
    body["email"] = std::string(email);
    body["language"] = std::string(language);
    body["result"] = std::move(*result);
    return engine::JsonUtil::Dump(body);
}

bool LessonResultMail::IsAllowedUrl(std::string_view url)
{
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    if (url.substr(0, https.size()) == https) return url.size() > https.size();
    if (url.substr(0, http.size()) != http) return false;
    std::string_view rest = url.substr(http.size());
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, end);
    return !host.empty() && Backend::IsLoopbackHost(host);
}

// An absent or unreadable "error_code" counts as -1 and so as failure, while an absent "success"
// is accepted: {"error_code":0} is a success.
bool LessonResultMail::IsSuccessReply(std::string_view reply)
{
    const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(reply);
    if (!parsed || !parsed->is_object()) return false;
    const engine::Json* code = engine::JsonUtil::Find(*parsed, "error_code");
    if (!code || engine::JsonUtil::ReadInt(*code).value_or(-1) != 0) return false;
    const engine::Json* success = engine::JsonUtil::Find(*parsed, "success");
    return !success || engine::JsonUtil::AsBool(*success, true);
}

// Parameters are taken by value because the routine outlives the call expression; the coroutine
// frame keeps its own copies while it waits.
engine::Routine LessonResultMail::Post(std::string url, std::string body, std::string session,
                                       std::shared_ptr<Answer> answer)
{
    engine::HttpRequestOptions options;
    options.headers.Set(std::string(sessionHeader), session);
    engine::HttpRequest request = engine::HttpSystem::CurrentClient().Post(url, body, "text/json", options);
    co_await engine::WaitUntil([&request] { return request.IsDone(); });
    answer->succeeded = request.Succeeded();
    answer->error = request.Error();
    answer->text = std::string(request.Text());
}

// The caller's outcome must live until the routine ends. It is set to NotSent at once, so the
// first early return needs no assignment.
engine::Routine LessonResultMail::Send(Outcome& outcome)
{
    outcome = Outcome::NotSent;
    const std::string email = Settings::GetString(addressPreference, "");
    if (email.empty() || !LessonResult::currentLessonResult) co_return;

    const std::string session = Settings::SessionKey().value_or("");
    const std::string url = Storage::GetUrlFromPath(apiPath);
    if (session.empty() || !IsAllowedUrl(url))
    {
        Dbg::LogWarning(session.empty()
                            ? "Lesson result not e-mailed: no account session."
                            : "Lesson result not e-mailed: the back end is not reached over https.");
        outcome = Outcome::Refused;
        co_return;
    }
    const std::optional<std::string> body =
        Body(email, Settings::Language(), LessonResult::currentLessonResult->ToJson());
    if (!body)
    {
        Dbg::LogWarning("Error while sending result: the lesson result is not a JSON object.");
        outcome = Outcome::Failed;
        co_return;
    }
    const auto answer = std::make_shared<Answer>();
    co_await Post(url, *body, session, answer);
    if (!answer->succeeded)
    {
        Dbg::LogWarning("Error while sending result: " + answer->error);
        outcome = Outcome::Failed;
    }
    else if (!IsSuccessReply(answer->text))
    {
        Dbg::LogWarning("Error while sending result: the back end refused it.");
        outcome = Outcome::Failed;
    }
    else
        outcome = Outcome::Sent;
}

} // namespace pelluvia
