/*
 * Sends feedback records as form posts and keeps the failed ones in a JSON file. SendFeedback
 * builds the form, hands it to Backend and judges the answer with ReplyError; a failure goes to
 * Keep, which reads the whole list, appends and writes it back. The file is the single store of
 * waiting records, with no copy in memory.
 */
#include "player/LessonFeedback.h"

#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "settings/Settings.h"
#include "storage/Backend.h"

#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <utility>

namespace pelluvia
{

std::filesystem::path LessonFeedback::PendingPath()
{
    return engine::FileSystem::DataFolder() / std::string(pendingFile);
}

std::vector<LessonFeedback::Record> LessonFeedback::Pending()
{
    std::vector<Record> records;
    const std::optional<std::string> text = engine::FileSystem::ReadText(PendingPath());
    // A file that is absent, unparsable or not an array reads as an empty list, so the next Keep
    // starts a new one.
    if (!text) return records;
    const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(*text);
    if (!parsed || !parsed->is_array()) return records;
    for (const engine::Json& entry : *parsed)
    {
        if (!entry.is_object()) continue;
        records.push_back(
            {engine::JsonUtil::GetString(entry, "text"), engine::JsonUtil::GetInt(entry, "lesson_id", -1),
             engine::JsonUtil::GetInt(entry, "task_id", -1), engine::JsonUtil::GetString(entry, "rating")});
    }
    return records;
}

void LessonFeedback::WritePending(const std::vector<Record>& records)
{
    // An empty list is stored as no file at all, which Pending reads back as empty.
    if (records.empty())
    {
        engine::FileSystem::DeleteFile(PendingPath());
        return;
    }
    engine::Json list = engine::Json::array();
    for (const Record& record : records)
        list.push_back({{"text", record.text},
                        {"lesson_id", record.lessonId},
                        {"task_id", record.taskId},
                        {"rating", record.rating}});
    engine::FileSystem::WriteText(PendingPath(), engine::JsonUtil::Dump(list));
}

void LessonFeedback::Keep(const Record& record)
{
    std::vector<Record> records = Pending();
    records.push_back(record);
    WritePending(records);
}

std::map<std::string, std::string> LessonFeedback::Form(const Record& record)
{
    std::map<std::string, std::string> form;
    // Session key, level and language are read at the time of posting, not stored in the record,
    // so a record posted again later carries the values of that later moment.
    if (const std::optional<std::string> key = Settings::SessionKey()) form["session_key"] = *key;
    form["feedback_type"] = record.rating.empty() ? "default" : "rating";
    if (!record.text.empty()) form["text"] = record.text;
    if (!record.rating.empty()) form["ratingJson"] = record.rating;
    // Id 0 is a real id and is sent; -1 leaves the field out.
    if (record.lessonId >= 0) form["lesson_id"] = std::to_string(record.lessonId);
    if (record.taskId >= 0) form["task_id"] = std::to_string(record.taskId);
    form["userJson"] = engine::JsonUtil::Dump(engine::Json{{"level", Settings::LevelOfDifficulty()}});
    form["language"] = Settings::Language();
    form["sysLanguage"] = PlatformAPIs::getLocale();
    return form;
}

std::optional<int> LessonFeedback::ReplyError(const std::optional<std::string>& reply)
{
    if (!reply || reply->empty()) return 90;
    const std::optional<engine::Json> parsed = engine::JsonUtil::Parse(*reply);
    if (!parsed || !parsed->is_object()) return 91;
    // A missing code counts as 0 and so as accepted. A fraction is cut off: 7.0 gives 7.
    int code = static_cast<int>(engine::JsonUtil::GetDouble(*parsed, "error_code", 0.0));
    // Must come before the check below, which would take -1 for accepted as it does other codes
    // under 1.
    if (code == -1) code = 99;
    if (code < 1) return std::nullopt;
    return code;
}

void LessonFeedback::SendFeedback(Record record, std::function<void(bool)> done)
{
    // The session key is never written to the log.
    Dbg::Log("Sending feedback for lesson " + std::to_string(record.lessonId), Dbg::Cyan, false);
    // Built while the record is still whole; the callback's capture moves it away.
    const std::map<std::string, std::string> form = Form(record);
    Backend::SendPostRequest(
        feedbackUrl, form,
        [record = std::move(record), done = std::move(done)](std::optional<std::string> reply)
        {
            const std::optional<int> error = ReplyError(reply);
            if (!error)
                Dbg::Log("Feedback sent!", Dbg::Cyan, false);
            else
            {
                Dbg::LogWarning("Some error occurred while sending feeback! :" + std::to_string(*error));
                Keep(record);
            }
            // Called after Keep, so on failure the record is already in Pending() when the caller
            // hears of it.
            if (done) done(!error);
        });
}

void LessonFeedback::SendPending()
{
    // Without a world or a back end to ask, the records wait for a later start.
    if (!engine::World::Current() || Backend::ApiHost().empty()) return;
    const std::vector<Record> records = Pending();
    if (records.empty()) return;
    // Emptied before posting, since each failure appends through Keep; clearing afterwards could
    // wipe a record just kept. With three records of which the second fails, the file ends up
    // holding the second alone.
    WritePending({});
    for (const Record& record : records)
        SendFeedback(record);
}

} // namespace pelluvia
