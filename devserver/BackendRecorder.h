#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;

namespace pelluvia
{

// Stands in for the back end: keeps every form POST in a SQLite file (table "requests":
// id, received (epoch seconds), path, fields as a JSON object) and answers with a JSON reply
// in the back end's form: "error_code" 0, an empty "error_message" and "success", plus what
// the session, account and token paths return (other paths are accepted as they come, so
// that new back-end calls can be tried against it). Each field is kept to its first
// maxFieldBytes, and at most maxFields fields of a request, so that one request adds at most
// some 32 KiB to the file whatever its body holds. Safe to call from the server's threads.
class BackendRecorder final
{
public:
    static constexpr std::size_t maxFieldBytes = 1024;
    static constexpr std::size_t maxFields = 32;

    BackendRecorder() = default;
    ~BackendRecorder();
    BackendRecorder(const BackendRecorder&) = delete;
    BackendRecorder& operator=(const BackendRecorder&) = delete;

    // Opens (creating when missing) the database file; false, logged, when it cannot.
    bool Open(const std::filesystem::path& file);

    struct Reply
    {
        int status = 200;
        std::string body;
    };

    // Records the request and builds the reply; a request that cannot be recorded is
    // answered with status 500 and error code 500.
    Reply Handle(std::string_view path, const std::multimap<std::string, std::string>& fields);

    // Number of recorded requests to `path` (all paths when empty); for tests and the log.
    int Count(std::string_view path = {});

private:
    bool Record(std::string_view path, const std::string& fieldsJson);

    std::mutex mutex;
    sqlite3* db = nullptr;
    int nextAccountId = 1;
};

} // namespace pelluvia
