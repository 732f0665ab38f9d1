#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The e-mail of a lesson result to the address the account gave ("email-results-to"): a POST
// of the JSON object {"email", "language", "result"} to the back end's "/api/email/send". It
// goes only over https (plain http only to a loopback host) and only with the account's
// session (header "Session-Key"); the address is never written to the log. The answer counts
// as sent only when the request succeeded and the reply is a JSON object whose "error_code"
// is 0 and whose "success" is not false. Main thread only.
class LessonResultMail final
{
public:
    LessonResultMail() = delete;

    static constexpr std::string_view apiPath = "/api/email/send";
    static constexpr std::string_view addressPreference = "email-results-to";
    static constexpr std::string_view sessionHeader = "Session-Key";

    enum class Outcome
    {
        // Nothing to send: no address or no current lesson result.
        NotSent,
        // Refused before sending: no account session, or the URL is not https or loopback.
        Refused,
        Sent,
        Failed,
    };

    // The request body for the address, the language and the result's JSON text; nullopt
    // when the result text is not a JSON object.
    static std::optional<std::string> Body(std::string_view email, std::string_view language,
                                           std::string_view resultJson);
    // True for an https URL, or an http URL to a loopback host.
    static bool IsAllowedUrl(std::string_view url);
    // Whether a reply text reports success (see the class comment).
    static bool IsSuccessReply(std::string_view reply);

    // Sends the current lesson result when an address is stored, waits for the answer and
    // stores the outcome in `outcome` (a warning is logged on failure or refusal).
    static engine::Routine Send(Outcome& outcome);

private:
    struct Answer
    {
        bool succeeded = false;
        std::string error;
        std::string text;
    };
    static engine::Routine Post(std::string url, std::string body, std::string session,
                                std::shared_ptr<Answer> answer);
};

} // namespace pelluvia
