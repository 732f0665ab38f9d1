/*
 * Keeps one feedback in a shared object and posts it as a form once there is a session.
 * SendFeedback fills the fields and calls Send, which hands DoSend to Account::RunWithSession as
 * the work to run. DoSend builds the form and turns the reply into a success or an error callback.
 * The fields are read when DoSend runs, so what is posted is what they hold at that moment.
 */
#include "social/Feedback.h"

#include "app/Dbg.h"
#include "player/LessonFeedback.h"
#include "social/Account.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <utility>

namespace pelluvia
{

Feedback& Feedback::Current()
{
    static Feedback feedback;
    return feedback;
}

void Feedback::ResetForTests()
{
    // Assigns over the same object, so references taken from Current() stay valid; feedbackUrl
    // goes back to its default too.
    Current() = Feedback();
}

void Feedback::SendFeedback(std::string_view feedbackText, int lessonId, int taskId,
                            std::string_view ratingJson)
{
    text = std::string(feedbackText);
    lesson_id = lessonId;
    task_id = taskId;
    rating = std::string(ratingJson);
    Send([] { Dbg::Log("Feedback sent!"); }, [](int, const std::string& message)
         { Dbg::LogWarning("Some error occurred while sending feeback! :" + message); });
}

void Feedback::Send(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    // The work may run later, and again with a new session, so the lambda captures only this and
    // takes the callbacks of each run as arguments.
    Account::Current().RunWithSession(
        "Feedback.Send()", Account::RetryFailure::LogInError,
        [this](Backend::VoidCallback success, Backend::ErrorCallback error)
        { DoSend(std::move(success), std::move(error)); },
        std::move(successCallback), std::move(errorCallback));
}

void Feedback::DoSend(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback)
{
    Dbg::Log("Sending feedback.");
    Backend::SendPostRequest(feedbackUrl, LessonFeedback::Form({text, lesson_id, task_id, rating}),
                             [successCallback = std::move(successCallback),
                              errorCallback = std::move(errorCallback)](std::optional<std::string> reply)
                             {
                                 if (reply && !reply->empty())
                                     Dbg::Log("Feedback response: “" + Account::CutForLog(reply) + "”.");
                                 // No value means success. An absent reply has to come back as
                                 // noReplyCode, because the other codes go on to dereference reply
                                 // below.
                                 const std::optional<int> code = LessonFeedback::ReplyError(reply);
                                 if (!code)
                                 {
                                     if (successCallback) successCallback();
                                     return;
                                 }
                                 std::string message = "No JSON received.";
                                 if (*code != Account::noReplyCode)
                                 {
                                     std::string reason;
                                     const std::optional<engine::Json> parsed =
                                         engine::JsonUtil::Parse(*reply, &reason);
                                     if (!parsed || !parsed->is_object())
                                         message = "Cannot parse JSON: “" +
                                                   (parsed ? std::string("not an object") : reason) + "”.";
                                     else
                                         message = engine::JsonUtil::GetString(*parsed, "error_message");
                                     // An empty error_message is replaced by the number, so code 7
                                     // reads "The server reported error 7."
                                     if (message.empty())
                                         message = "The server reported error " + std::to_string(*code) + ".";
                                 }
                                 if (errorCallback) errorCallback(*code, std::move(message));
                             });
}

} // namespace pelluvia
