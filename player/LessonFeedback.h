#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The lesson screens' feedback records to the back end: a form POST to "/api/feedback" over
// https (plain http only to a loopback host, Backend::UrlFromPath), carrying the stored session
// key when there is one. A record whose post fails (no answer, no JSON, or an error code of 1 or
// more) is kept in the data folder's "feedback-pending.json" and posted again at the next start
// (SendPending), before any newer record. Main thread only; answers arrive on it.
class LessonFeedback final
{
public:
    LessonFeedback() = delete;

    static constexpr std::string_view feedbackUrl = "/api/feedback";
    static constexpr std::string_view pendingFile = "feedback-pending.json";

    struct Record
    {
        std::string text;
        // Lesson number and task id; -1 none.
        int lessonId = -1;
        int taskId = -1;
        // The ratings JSON; empty for a text feedback.
        std::string rating;
        friend bool operator==(const Record&, const Record&) = default;
    };

    // Posts the record; done(true) once the back end accepted it, done(false) after it was
    // kept for the next start.
    static void SendFeedback(Record record, std::function<void(bool)> done = {});
    // Posts the records kept by failed posts (each once; a failure keeps it again); nothing
    // without a world or an API host.
    static void SendPending();
    // The records waiting for the next start, oldest first.
    static std::vector<Record> Pending();

    // The form fields of a record: "session_key" (when stored), "feedback_type" ("rating" with
    // a ratings JSON, else "default"), "text" and "ratingJson" when not empty, "lesson_id" and
    // "task_id" when 0 or more, "userJson" ({"level":<difficulty level>}), "language" and
    // "sysLanguage".
    static std::map<std::string, std::string> Form(const Record& record);
    // The back end's answer: nullopt when accepted, else the error code (90 no answer, 91 not
    // JSON, 99 for the code -1, or the answer's "error_code").
    static std::optional<int> ReplyError(const std::optional<std::string>& reply);

private:
    static std::filesystem::path PendingPath();
    static void Keep(const Record& record);
    static void WritePending(const std::vector<Record>& records);
};

} // namespace pelluvia
