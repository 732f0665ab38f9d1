#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

// The engine's key-value store: int, float and string values under text keys, kept in an
// SQLite file. Every Set and Delete is its own committed transaction (WAL, synchronous=FULL),
// so a crash or power cut right after it returns loses nothing.
//
// A key holds one value of one type. Reading it as another type returns the default: an int
// key read with GetFloat or GetString gives the default, and so on. Setting a key with
// another type replaces the value and its type.
//
// Failures (disk full, a damaged file) are logged; Set and Delete then return false and Get
// returns the default. Main thread only.
class Preferences final
{
public:
    // Opens or creates the store at `file`, creating parent folders. Nullptr on failure.
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
    // "prefs.sqlite" in FileSystem::DataFolder().
    static std::filesystem::path DefaultFile();

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool SetInt(std::string_view key, int value);
    // NaN is refused (false, logged); infinities are kept.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool Has(std::string_view key) const;
    // True when the key is absent afterwards.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    struct Statements;

    Preferences(sqlite3* database, std::unique_ptr<Statements> statements);
    // Runs `select` for `key` and returns it positioned on the row, or nullptr when absent.
    sqlite3_stmt* Find(std::string_view key) const;
    bool Run(sqlite3_stmt* statement, std::string_view what) const;

    sqlite3* db;
    std::unique_ptr<Statements> statements;
};

} // namespace engine
