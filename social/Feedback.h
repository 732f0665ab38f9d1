#pragma once

#include "player/LessonFeedback.h"
#include "storage/Backend.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The one pending feedback to the back end and its sending: a form POST to "/api/feedback"
// (the fields of LessonFeedback::Form) that needs a session, started first when none is stored
// and once more when the stored one is no longer valid (Account::RunWithSession). For each
// Send exactly one of its callbacks runs once, on the main thread, in a later frame; failures
// reach only the log and the error callback as (code, message). The session key is never
// logged. Main thread only.
class Feedback final
{
public:
    // The single feedback, created on first use with no text and lesson and task -1.
    static Feedback& Current();
    static void ResetForTests();

    // Stores the four values and sends them (Send) with callbacks that only log: "Feedback
    // sent!" on success, the warning "Some error occurred while sending feeback! :" + message on
    // failure.
    void SendFeedback(std::string_view feedbackText, int lessonId, int taskId, std::string_view ratingJson);

    // Sends the stored feedback with the session rule above. Errors: those of the log-in, 90
    // (no reply), 91 (not JSON), 99 (the server's code -1) or the server's code of 1 or more
    // with its message.
    void Send(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);
    // The request itself, with the stored session key.
    void DoSend(Backend::VoidCallback successCallback, Backend::ErrorCallback errorCallback);

    // Where the feedback is posted.
    std::string feedbackUrl{LessonFeedback::feedbackUrl};
    // The feedback or report text; sent when not empty.
    std::string text;
    // A JSON text of ratings; empty for a plain text.
    std::string rating;
    // Lesson number and task id, -1 none.
    int lesson_id = -1;
    int task_id = -1;
};

} // namespace pelluvia
