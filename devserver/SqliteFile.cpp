/*
 * Every statement goes through the same three steps: Prepare finds or compiles it and binds its
 * parameters, the caller steps it, and Done hands it back. Run steps once, Each steps through all
 * rows, Query collects what Each delivers, and InTransaction wraps a callback in statements sent
 * through Run. They share the connection and the map of kept statements, which Open and Close
 * replace or empty together. While no file is open the connection is null, so Prepare yields an
 * empty statement and its callers return false.
 */
#include "devserver/SqliteFile.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace pelluvia
{

SqliteFile::~SqliteFile()
{
    Close();
}

void SqliteFile::Close()
{
    // Statements go before the connection: sqlite3_close refuses to close one that still has
    // unfinalised statements.
    for (auto& [sql, statement] : kept)
        sqlite3_finalize(statement.statement);
    kept.clear();
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool SqliteFile::Open(const std::filesystem::path& file, std::string_view schema, std::string_view owner)
{
    name = std::string(owner);
    Close();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
    {
        // SQLite usually hands back a connection even when opening fails, so its message is read
        // before the close. With no memory for one the pointer is null, which LogError and
        // sqlite3_close both accept.
        LogError("cannot open " + file.string());
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    // Several connections share the file (the recorder, the sign-in service, the chat store).
    sqlite3_busy_timeout(db, 5000);
    // The schema runs at each Open, so its statements must also succeed on a file that already
    // holds the tables.
    const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; " + std::string(schema);
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        LogError("cannot set up the tables");
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    return true;
}

void SqliteFile::LogError(std::string_view what)
{
    engine::Log::Error(name + ": " + std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

SqliteFile::Statement SqliteFile::Prepare(std::string_view sql, const Row& parameters)
{
    if (!db) return {};
    Statement made;
    auto found = kept.find(sql);
    if (found != kept.end() && !found->second.running)
    {
        found->second.running = true;
        made = Statement{found->second.statement, &found->second};
    }
    else
    {
        // A text run again and again is kept; one that is running already (a statement run
        // from within the rows of the same query) gets one of its own for this use.
        const bool keep = found == kept.end() && kept.size() < maxKeptStatements;
        if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                               keep ? SQLITE_PREPARE_PERSISTENT : 0, &made.statement, nullptr) != SQLITE_OK)
        {
            LogError("cannot prepare a statement");
            sqlite3_finalize(made.statement);
            return {};
        }
        // The entry's address stays valid while other texts are added, because map nodes do not
        // move; nested queries rely on this.
        if (keep) made.kept = &kept.emplace(std::string(sql), Kept{made.statement, true}).first->second;
    }
    sqlite3_stmt* statement = made.statement;
    // SQLite numbers parameters from 1, so parameters[0] goes to index 1. SQLITE_TRANSIENT makes
    // it copy each text, so the caller's row need not outlive this call.
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const Value& value = parameters[i];
        const int index = static_cast<int>(i) + 1;
        if (value.kind == Value::Kind::Integer)
            sqlite3_bind_int64(statement, index, value.integer);
        else if (value.kind == Value::Kind::Text)
            sqlite3_bind_text(statement, index, value.text.data(), static_cast<int>(value.text.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }
    return made;
}

void SqliteFile::Done(const Statement& statement)
{
    if (!statement.kept)
    {
        sqlite3_finalize(statement.statement);
        return;
    }
    // Reset, so that it holds no lock or read of the file while it waits.
    sqlite3_reset(statement.statement);
    // A reset alone keeps the bound values; a later use with fewer parameters would see the old
    // ones instead of NULL.
    sqlite3_clear_bindings(statement.statement);
    statement.kept->running = false;
}

bool SqliteFile::Run(std::string_view sql, const Row& parameters)
{
    const Statement prepared = Prepare(sql, parameters);
    if (!prepared.statement) return false;
    const int status = sqlite3_step(prepared.statement);
    Done(prepared);
    // A row also counts as success: the statement is stepped once and further rows are dropped.
    if (status != SQLITE_DONE && status != SQLITE_ROW)
    {
        LogError("a statement failed");
        return false;
    }
    return true;
}

bool SqliteFile::Each(std::string_view sql, const Row& parameters, const std::function<void(Row&)>& each)
{
    const Statement prepared = Prepare(sql, parameters);
    if (!prepared.statement) return false;
    sqlite3_stmt* statement = prepared.statement;
    // One row reused for every step, so that a long query allocates only for what grows.
    Row row;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const int columns = sqlite3_column_count(statement);
        row.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
        {
            // Only the kind and its matching field are written, so an integer may still carry text
            // from an earlier row; readers must check the kind first.
            Value& value = row[static_cast<std::size_t>(c)];
            switch (sqlite3_column_type(statement, c))
            {
            case SQLITE_NULL:
                value.kind = Value::Kind::Null;
                break;
            case SQLITE_INTEGER:
                value.kind = Value::Kind::Integer;
                value.integer = static_cast<long long>(sqlite3_column_int64(statement, c));
                break;
            default:
            {
                // Floating-point values and blobs arrive here too, as text: 1.5 becomes "1.5". The
                // text is fetched before its byte count, so that the count belongs to the
                // converted form.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                value.kind = Value::Kind::Text;
                value.text.assign(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
            }
            }
        }
        each(row);
    }
    Done(prepared);
    if (status != SQLITE_DONE)
    {
        LogError("a query failed");
        return false;
    }
    return true;
}

std::optional<std::vector<SqliteFile::Row>> SqliteFile::Query(std::string_view sql, const Row& parameters)
{
    std::vector<Row> rows;
    // Each row is copied because Each overwrites it; rows gathered before a failure are discarded.
    if (!Each(sql, parameters, [&](Row& row) { rows.push_back(row); })) return std::nullopt;
    return rows;
}

bool SqliteFile::InTransaction(const std::function<bool()>& work)
{
    // IMMEDIATE takes the write lock now, so waiting for another writer happens before the work
    // starts. Calls cannot nest: SQLite rejects a BEGIN inside a transaction.
    if (!Run("BEGIN IMMEDIATE")) return false;
    if (work() && Run("COMMIT")) return true;
    // Reached when the work returns false and also when COMMIT fails, which can leave the
    // transaction open and block the next BEGIN.
    Run("ROLLBACK");
    return false;
}

} // namespace pelluvia
