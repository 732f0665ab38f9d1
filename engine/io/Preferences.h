#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

// The engine's key-value store: int, float and string values under text keys, kept in an
// SQLite file. Every Set and Delete is its own committed transaction (WAL, synchronous=NORMAL),
// so a crash of the app right after it returns loses nothing, and a power cut may lose the last
// few changes but leaves the store whole. Reads are answered from a copy
// in memory, loaded at Open and changed only after the file accepted a write, so one store
// per file: changes made to the file by others while it is open are not seen.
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
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // A value of a type the store never writes (a blob put there by hand) is monostate: the key
    // exists but reads as every default.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    Preferences(sqlite3* database, std::unique_ptr<Statements> statements, Values values);
    const Value* Find(std::string_view key) const;
    bool Run(sqlite3_stmt* statement, std::string_view what) const;
    // Writes `value` under `key` in the file, then in memory.
    bool Store(std::string_view key, Value value, std::string_view what);

    sqlite3* db;
    std::unique_ptr<Statements> statements;
    Values values;
};

} // namespace engine
