/*
 * Keeps an SQLite table and an in-memory map of the same keys and values in step. Open sets up the
 * connection, prepares the statements, reads the whole table into the map and hands all three to
 * the private constructor. Getters go through Find and touch the map alone. Setters meet in Store,
 * and deletes follow the same order: step a cached statement through Run, then change the map.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace engine
{
namespace
{
// Every Statement has to be finalized before its connection closes: sqlite3_close refuses with
// SQLITE_BUSY while a statement is left.
struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement on every exit path so it never holds a read lock between calls.
class StatementScope final
{
public:
    explicit StatementScope(sqlite3_stmt* value) : statement(value) {}
    ~StatementScope()
    {
        // A reset alone keeps the bound values, so the clear is what frees SQLite's copies of the
        // key and value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* statement;
};

Statement Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    {
        Log::Error(std::string("Preferences: cannot prepare statement: ") + sqlite3_errmsg(db));
        return nullptr;
    }
    return Statement(statement);
}

bool Execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Error(std::string("Preferences: ") + sql + ": " + (message ? message : sqlite3_errmsg(db)));
    sqlite3_free(message);
    return false;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive
    // it. The explicit length lets the view lack a terminating zero.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}
} // namespace

struct Preferences::Statements
{
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

std::unique_ptr<Preferences> Preferences::Open(const std::filesystem::path& file)
{
    if (file.has_parent_path() && !FileSystem::CreateFolders(file.parent_path())) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        // A failed open usually still hands out a connection, which carries the error text and has
        // to be closed. It is null only when memory ran out, and closing null does nothing.
        Log::Error("Preferences: cannot open " + file.string() + ": " +
                   (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // The value column has no declared type, so SQLite keeps each value's own type: that type
    // is the one the key was set with.
    auto statements = std::make_unique<Statements>();
    Statement selectAll;
    // A commit writes the log without waiting for the disk: on the main thread a wait for the disk
    // takes 50 ms and more while other programs write, every time the app's foreground time is
    // stored. The log is synced at its checkpoints, so a power cut may lose the last commits but
    // never leaves a damaged store.
    const bool ready =
        Execute(db, "PRAGMA journal_mode=WAL") && Execute(db, "PRAGMA synchronous=NORMAL") &&
        Execute(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                    "WITHOUT ROWID") &&
        (selectAll = Prepare(db, "SELECT key, value FROM prefs")) &&
        (statements->upsert = Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value")) &&
        (statements->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1")) &&
        (statements->removeAll = Prepare(db, "DELETE FROM prefs"));
    Values values;
    // A failed setup step enters as SQLITE_ERROR, which skips the loop and shares the cleanup of a
    // failed read.
    int step = ready ? sqlite3_step(selectAll.get()) : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = sqlite3_step(selectAll.get()))
    {
        sqlite3_stmt* row = selectAll.get();
        // The text is fetched before its byte count, since the fetch may convert the value and
        // change the length. The pointer lasts only until the next step, hence the copy.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1))
        {
        case SQLITE_INTEGER:
            values.emplace(std::move(name), sqlite3_column_int64(row, 1));
            break;
        case SQLITE_FLOAT:
            values.emplace(std::move(name), sqlite3_column_double(row, 1));
            break;
        case SQLITE_TEXT:
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            values.emplace(std::move(name),
                           std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
            break;
        }
        default:
            // A NULL or a blob: Has reports the key, while each getter falls back to its default.
            values.emplace(std::move(name), std::monostate{});
        }
    }
    selectAll.reset();
    if (step != SQLITE_DONE)
    {
        Log::Error("Preferences: cannot use " + file.string() +
                   (ready ? std::string(": ") + sqlite3_errmsg(db) : ""));
        statements.reset();
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<Preferences>(new Preferences(db, std::move(statements), std::move(values)));
}

std::filesystem::path Preferences::DefaultFile()
{
    return FileSystem::DataFolder() / "prefs.sqlite";
}

Preferences::Preferences(sqlite3* database, std::unique_ptr<Statements> prepared, Values loaded)
    : db(database), statements(std::move(prepared)), values(std::move(loaded))
{
}

Preferences::~Preferences()
{
    // Members are destroyed after this body, which would be too late: the statements have to go
    // before the connection closes.
    statements.reset();
    sqlite3_close(db);
}

// The transparent hash and comparison let the map search by view without building a std::string.
// The result is null for an absent key and dangles once the key is erased.
const Preferences::Value* Preferences::Find(std::string_view key) const
{
    const auto found = values.find(key);
    return found != values.end() ? &found->second : nullptr;
}

// None of the cached statements returns rows, so SQLITE_DONE is the one success result. Callers
// hold a StatementScope, whose reset comes after the error text is read here.
bool Preferences::Run(sqlite3_stmt* statement, std::string_view what) const
{
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    Log::Error("Preferences: cannot " + std::string(what) + ": " + sqlite3_errmsg(db));
    return false;
}

// The alternative held by the value picks the bind call, and with it the type SQLite keeps. The
// value must not be monostate, for which std::get would throw; the setters pass only the other
// three.
bool Preferences::Store(std::string_view key, Value value, std::string_view what)
{
    sqlite3_stmt* upsert = statements->upsert.get();
    StatementScope scope(upsert);
    BindText(upsert, 1, key);
    if (const auto* number = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(upsert, 2, *number);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(upsert, 2, *real);
    else
        BindText(upsert, 2, std::get<std::string>(value));
    if (!Run(upsert, what)) return false;
    if (const auto found = values.find(key); found != values.end())
        found->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    return true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    const Value* found = Find(key);
    const auto* value = found ? std::get_if<std::int64_t>(found) : nullptr;
    // The file holds 64-bit integers, so a number put there by other means may not fit a 32-bit
    // int: 3000000000 gives the default instead of a wrapped value.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* found = Find(key);
    const auto* value = found ? std::get_if<double>(found) : nullptr;
    // A finite double beyond the float range, such as 1e39, gives the default, because casting it
    // is undefined. Infinity skips the range test and casts to float infinity.
    if (!value || (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<float>::max()))
        return defaultValue;
    return static_cast<float>(*value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* found = Find(key);
    const auto* value = found ? std::get_if<std::string>(found) : nullptr;
    return value ? *value : std::string(defaultValue);
}

bool Preferences::SetInt(std::string_view key, int value)
{
    return Store(key, std::int64_t{value}, "set an int");
}

bool Preferences::SetFloat(std::string_view key, float value)
{
    if (std::isnan(value))
    {
        // SQLite stores NaN as NULL, which would read back as an absent key.
        Log::Warning("Preferences: refused to store NaN under " + std::string(key));
        return false;
    }
    return Store(key, double{value}, "set a float");
}

bool Preferences::SetString(std::string_view key, std::string_view value)
{
    return Store(key, std::string(value), "set a string");
}

bool Preferences::Has(std::string_view key) const
{
    return Find(key) != nullptr;
}

bool Preferences::DeleteKey(std::string_view key)
{
    sqlite3_stmt* remove = statements->remove.get();
    StatementScope scope(remove);
    BindText(remove, 1, key);
    // Deleting an absent key matches no row and still ends in SQLITE_DONE, so it counts as
    // success.
    if (!Run(remove, "delete a key")) return false;
    if (const auto found = values.find(key); found != values.end()) values.erase(found);
    return true;
}

bool Preferences::DeleteAll()
{
    sqlite3_stmt* removeAll = statements->removeAll.get();
    StatementScope scope(removeAll);
    if (!Run(removeAll, "delete all keys")) return false;
    values.clear();
    return true;
}

} // namespace engine
