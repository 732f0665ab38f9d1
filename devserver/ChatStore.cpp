#include "devserver/ChatStore.h"

#include "engine/core/Log.h"

namespace pelluvia
{

namespace
{

constexpr std::string_view schema =
    "CREATE TABLE IF NOT EXISTS rt_leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL);";

} // namespace

bool ChatStore::Open(const std::filesystem::path& file)
{
    tree = RtTree();
    if (!db.Open(file, schema, "ChatStore")) return false;
    auto rows = db.Query("SELECT path, value FROM rt_leaves ORDER BY path");
    if (!rows) return false;
    for (const SqliteFile::Row& row : *rows)
    {
        auto value = engine::JsonUtil::Parse(row[1].text);
        if (value) tree.Set(row[0].text, std::move(*value));
    }
    engine::Log::Info("ChatStore: " + std::to_string(rows->size()) + " values loaded.");
    return true;
}

bool ChatStore::StoreOne(const std::string& path, const engine::Json& value)
{
    // The node and everything below it go; so does any leaf above it, which the new value
    // turns into a map. Paths compare by bytes: "p/" up to "p0" is exactly what lies below p.
    if (!db.Run("DELETE FROM rt_leaves WHERE path = ? OR (path >= ? AND path < ?)",
                {path, path.empty() ? std::string() : path + "/",
                 path.empty() ? std::string("\x7f") : path + "0"}))
        return false;
    for (std::string above = path; !above.empty();)
    {
        const std::size_t slash = above.rfind('/');
        above = slash == std::string::npos ? std::string() : above.substr(0, slash);
        if (!above.empty() && !db.Run("DELETE FROM rt_leaves WHERE path = ?", {above})) return false;
    }
    return StoreLeaves(path, value);
}

bool ChatStore::StoreLeaves(const std::string& path, const engine::Json& value)
{
    if (value.is_object())
    {
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (!StoreLeaves(RtTree::Join(path, it.key()), it.value())) return false;
        }
        return true;
    }
    if (value.is_null()) return true;
    return db.Run("INSERT INTO rt_leaves (path, value) VALUES (?, ?)", {path, engine::JsonUtil::Dump(value)});
}

bool ChatStore::Apply(const Writes& writes)
{
    const bool stored = db.InTransaction(
        [&]
        {
            for (const auto& [path, value] : writes)
            {
                if (!StoreOne(path, value)) return false;
            }
            return true;
        });
    if (!stored) return false;
    for (const auto& [path, value] : writes)
        tree.Set(path, value);
    return true;
}

} // namespace pelluvia
