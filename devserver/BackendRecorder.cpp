/*
 * Turns each form POST into one row of a SQLite table and a JSON reply chosen by the path. Open
 * must succeed first; until then Handle answers 500 and Count gives 0. Handle shortens the fields,
 * stores them through Record, and only then builds the reply, so a success reply means the row was
 * written. One mutex guards the connection and the account counter across Open, Handle and Count.
 */
#include "devserver/BackendRecorder.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"

#include <sqlite3.h>

#include <chrono>
#include <random>

namespace pelluvia
{

namespace
{

std::int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The alphabet must not be empty, since size() - 1 would wrap around.
std::string RandomText(std::size_t length, std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789")
{
    // One generator per thread, seeded at its first use there, so this needs no lock.
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length, ' ');
    for (char& c : text)
        c = alphabet[pick(random)];
    return text;
}

engine::Json Success()
{
    return engine::Json{{"error_code", 0}, {"error_message", ""}, {"success", true}};
}

} // namespace

BackendRecorder::~BackendRecorder()
{
    if (db) sqlite3_close(db);
}

// May be called again to switch files: the old connection is closed first. After any failure db is
// null, which the other methods test for.
bool BackendRecorder::Open(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex);
    if (db) sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
    {
        engine::Log::Error("BackendRecorder: cannot open " + file.string() + ": " +
                           (db ? sqlite3_errmsg(db) : "out of memory"));
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    const char* schema = "CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "received INTEGER NOT NULL, path TEXT NOT NULL, fields TEXT NOT NULL)";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        engine::Log::Error(std::string("BackendRecorder: cannot create the table: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    return true;
}

// Takes no lock itself: the caller must hold the mutex, which is not recursive.
bool BackendRecorder::Record(std::string_view path, const std::string& fieldsJson)
{
    if (!db) return false;
    sqlite3_stmt* statement = nullptr;
    // Bound parameters: paths and fields come from the network.
    if (sqlite3_prepare_v2(db, "INSERT INTO requests (received, path, fields) VALUES (?, ?, ?)", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(statement, 1, NowSeconds());
    // The length is passed because a string_view need not end in a null character;
    // SQLITE_TRANSIENT makes SQLite copy the text.
    sqlite3_bind_text(statement, 2, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, fieldsJson.data(), static_cast<int>(fieldsJson.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    if (!done) engine::Log::Error(std::string("BackendRecorder: cannot record: ") + sqlite3_errmsg(db));
    return done;
}

BackendRecorder::Reply BackendRecorder::Handle(std::string_view path,
                                               const std::multimap<std::string, std::string>& fields)
{
    // What a field holds beyond the bound is told by its size, not kept.
    const auto bounded = [](const std::string& text)
    {
        // A 1500-byte value becomes its first 1024 bytes and "... (1500 bytes)"; one of exactly
        // 1024 stays whole.
        if (text.size() <= maxFieldBytes) return text;
        // A sequence cut short is written as a replacement character.
        return text.substr(0, maxFieldBytes) + "... (" + std::to_string(text.size()) + " bytes)";
    };
    engine::Json recorded = engine::Json::object();
    std::size_t kept = 0;
    for (const auto& [name, value] : fields)
    {
        // With 40 fields, 32 are handled and the 33rd pass writes "8 more fields" and stops;
        // exactly 32 leave no note. The multimap runs in name order, so the last names are
        // dropped. Repeated names each count, but the later value replaces the earlier.
        if (kept++ == maxFields)
        {
            recorded["..."] = std::to_string(fields.size() - maxFields) + " more fields";
            break;
        }
        recorded[bounded(name)] = bounded(value);
    }

    std::lock_guard lock(mutex);
    if (!Record(path, engine::JsonUtil::Dump(recorded)))
        return {500, engine::JsonUtil::Dump(
                         {{"error_code", 500}, {"error_message", "Cannot record the request."}})};

    engine::Json reply = Success();
    if (path == "/api/session/start")
    {
        // Hexadecimal, as the app's A/B groups read the key's characters as digits.
        reply["session_key"] = RandomText(32, "0123456789abcdef");
        reply["account"] = {{"id", 0}};
    }
    else if (path == "/api/account/create" || path == "/api/account/update")
    {
        const auto id = fields.find("account_id");
        // A given account_id is echoed as a number (0 when it is not numeric) and leaves the
        // counter alone. Without one, ids run 1, 2, 3 for this object's lifetime; they are not
        // read back from the file.
        reply["account"] = {{"id", id != fields.end() ? std::atoi(id->second.c_str()) : nextAccountId++}};
    }
    else if (path == "/api/tokens/new")
        reply["token"] = RandomText(7);
    else if (path == "/api/tokens/check_emailed")
        reply["emailed"] = false;
    return {200, engine::JsonUtil::Dump(reply)};
}

// Also gives 0 when the query fails, so 0 alone does not prove that nothing was recorded.
int BackendRecorder::Count(std::string_view path)
{
    std::lock_guard lock(mutex);
    if (!db) return 0;
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        path.empty() ? "SELECT COUNT(*) FROM requests" : "SELECT COUNT(*) FROM requests WHERE path = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return 0;
    if (!path.empty())
        sqlite3_bind_text(statement, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    return count;
}

} // namespace pelluvia
