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
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}
} // namespace

struct Preferences::Statements
{
    Statement select;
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
        Log::Error("Preferences: cannot open " + file.string() + ": " +
                   (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // The value column has no declared type, so SQLite keeps each value's own type: that type
    // is the one the key was set with.
    auto statements = std::make_unique<Statements>();
    const bool ready =
        Execute(db, "PRAGMA journal_mode=WAL") && Execute(db, "PRAGMA synchronous=FULL") &&
        Execute(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                    "WITHOUT ROWID") &&
        (statements->select = Prepare(db, "SELECT value FROM prefs WHERE key = ?1")) &&
        (statements->upsert = Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value")) &&
        (statements->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1")) &&
        (statements->removeAll = Prepare(db, "DELETE FROM prefs"));
    if (!ready)
    {
        Log::Error("Preferences: cannot use " + file.string());
        statements.reset();
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<Preferences>(new Preferences(db, std::move(statements)));
}

std::filesystem::path Preferences::DefaultFile()
{
    return FileSystem::DataFolder() / "prefs.sqlite";
}

Preferences::Preferences(sqlite3* database, std::unique_ptr<Statements> prepared)
    : db(database), statements(std::move(prepared))
{
}

Preferences::~Preferences()
{
    statements.reset();
    sqlite3_close(db);
}

sqlite3_stmt* Preferences::Find(std::string_view key) const
{
    sqlite3_stmt* select = statements->select.get();
    BindText(select, 1, key);
    const int result = sqlite3_step(select);
    if (result == SQLITE_ROW) return select;
    if (result != SQLITE_DONE)
        Log::Error(std::string("Preferences: cannot read a key: ") + sqlite3_errmsg(db));
    return nullptr;
}

bool Preferences::Run(sqlite3_stmt* statement, std::string_view what) const
{
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    Log::Error("Preferences: cannot " + std::string(what) + ": " + sqlite3_errmsg(db));
    return false;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    StatementScope scope(statements->select.get());
    sqlite3_stmt* row = Find(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    StatementScope scope(statements->select.get());
    sqlite3_stmt* row = Find(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_FLOAT) return defaultValue;
    const double value = sqlite3_column_double(row, 0);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    StatementScope scope(statements->select.get());
    sqlite3_stmt* row = Find(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

bool Preferences::SetInt(std::string_view key, int value)
{
    sqlite3_stmt* upsert = statements->upsert.get();
    StatementScope scope(upsert);
    BindText(upsert, 1, key);
    sqlite3_bind_int64(upsert, 2, value);
    return Run(upsert, "set an int");
}

bool Preferences::SetFloat(std::string_view key, float value)
{
    if (std::isnan(value))
    {
        // SQLite stores NaN as NULL, which would read back as an absent key.
        Log::Warning("Preferences: refused to store NaN under " + std::string(key));
        return false;
    }
    sqlite3_stmt* upsert = statements->upsert.get();
    StatementScope scope(upsert);
    BindText(upsert, 1, key);
    sqlite3_bind_double(upsert, 2, value);
    return Run(upsert, "set a float");
}

bool Preferences::SetString(std::string_view key, std::string_view value)
{
    sqlite3_stmt* upsert = statements->upsert.get();
    StatementScope scope(upsert);
    BindText(upsert, 1, key);
    BindText(upsert, 2, value);
    return Run(upsert, "set a string");
}

bool Preferences::Has(std::string_view key) const
{
    StatementScope scope(statements->select.get());
    return Find(key) != nullptr;
}

bool Preferences::DeleteKey(std::string_view key)
{
    sqlite3_stmt* remove = statements->remove.get();
    StatementScope scope(remove);
    BindText(remove, 1, key);
    return Run(remove, "delete a key");
}

bool Preferences::DeleteAll()
{
    sqlite3_stmt* removeAll = statements->removeAll.get();
    StatementScope scope(removeAll);
    return Run(removeAll, "delete all keys");
}

} // namespace engine
