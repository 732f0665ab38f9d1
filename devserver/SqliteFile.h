#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pelluvia
{

// One connection to a SQLite file in WAL mode with full synchronisation, so that a write that
// returned is on disk and survives a kill of the server; readers never wait for a writer. Small
// helpers for the statements the stores run: every value is bound as a parameter, never put
// into the SQL text. Each statement text is compiled once and kept (up to maxKeptStatements)
// for as long as the file is open. Not thread-safe: each user keeps its own connection or lock.
class SqliteFile final
{
public:
    // A value bound to, or read from, one column: text, 64-bit integer or NULL.
    struct Value
    {
        enum class Kind
        {
            Null,
            Integer,
            Text,
        };
        Kind kind = Kind::Null;
        long long integer = 0;
        std::string text;

        Value() = default;
        Value(long long number) : kind(Kind::Integer), integer(number) {}
        Value(int number) : kind(Kind::Integer), integer(number) {}
        Value(std::string_view value) : kind(Kind::Text), text(value) {}
        Value(const char* value) : kind(Kind::Text), text(value) {}
        Value(const std::string& value) : kind(Kind::Text), text(value) {}
    };
    using Row = std::vector<Value>;

    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Opens (creating when missing) the file and runs `schema` (statements separated by ";");
    // false, logged under `owner`, when either fails.
    bool Open(const std::filesystem::path& file, std::string_view schema, std::string_view owner);
    bool IsOpen() const { return db != nullptr; }

    // Runs one statement with its parameters; false (the error logged) when it fails.
    bool Run(std::string_view sql, const Row& parameters = {});
    // The rows of a query; nullopt when it fails.
    std::optional<std::vector<Row>> Query(std::string_view sql, const Row& parameters = {});
    // Calls `each` with every row of a query, in turn (the row is reused: take what you keep);
    // false when the query fails, possibly after some rows.
    bool Each(std::string_view sql, const Row& parameters, const std::function<void(Row&)>& each);
    // Runs `work` in one transaction: committed when it returns true, else rolled back.
    bool InTransaction(const std::function<bool()>& work);

    static constexpr std::size_t maxKeptStatements = 64;

private:
    struct Kept
    {
        sqlite3_stmt* statement = nullptr;
        bool running = false;
    };
    // A compiled statement, kept (`kept` its entry) or made for this one use.
    struct Statement
    {
        sqlite3_stmt* statement = nullptr;
        Kept* kept = nullptr;
    };
    // The statement with its parameters bound; null, logged, when it cannot be compiled.
    Statement Prepare(std::string_view sql, const Row& parameters);
    // Ready for its next use (kept) or finalised.
    void Done(const Statement& statement);
    void Close();
    void LogError(std::string_view what);

    sqlite3* db = nullptr;
    std::string name;
    std::map<std::string, Kept, std::less<>> kept;
};

} // namespace pelluvia
