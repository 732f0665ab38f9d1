#include "devserver/ChatStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pelluvia
{

namespace
{

constexpr std::string_view schema =
    "CREATE TABLE IF NOT EXISTS rt_leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL);";

// A stored leaf's JSON text. The common ones (integers, booleans, plain ASCII texts) are read
// directly, since a restart reads hundreds of thousands of them; anything else takes the parser.
std::optional<engine::Json> ParseLeaf(std::string_view text)
{
    if (text == "true") return engine::Json(true);
    if (text == "false") return engine::Json(false);
    if (!text.empty() && text.size() <= 18 &&
        (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
    {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        const bool leadingZero = text.size() > 1 && text[text[0] == '-' ? 1 : 0] == '0';
        if (error == std::errc() && end == text.data() + text.size() && !leadingZero)
            return engine::Json(number);
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    {
        const std::string_view inner = text.substr(1, text.size() - 2);
        const bool plain = std::all_of(inner.begin(), inner.end(),
                                       [](char c)
                                       {
                                           const auto u = static_cast<unsigned char>(c);
                                           return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
                                       });
        if (plain) return engine::Json(std::string(inner));
    }
    return engine::JsonUtil::Parse(text);
}

} // namespace

bool ChatStore::Open(const std::filesystem::path& file)
{
    tree = RtTree();
    if (!db.Open(file, schema, "ChatStore")) return false;
    // In the table's own order, which reads the file straight through, then sorted here in the
    // order the tree loads fastest in.
    std::vector<std::pair<std::string, engine::Json>> leaves;
    const bool read = db.Each("SELECT path, value FROM rt_leaves", {},
                              [&](SqliteFile::Row& row)
                              {
                                  auto value = ParseLeaf(row[1].text);
                                  if (value) leaves.emplace_back(std::move(row[0].text), std::move(*value));
                              });
    if (!read) return false;
    std::sort(leaves.begin(), leaves.end(),
              [](const auto& a, const auto& b) { return RtTree::LoadOrderLess(a.first, b.first); });
    const std::size_t count = leaves.size();
    tree.Load(std::move(leaves));
    engine::Log::Info("ChatStore: " + std::to_string(count) + " values loaded.");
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
    if (!Store({&writes})) return false;
    Stage(writes);
    return true;
}

ChatStore::Undo ChatStore::Stage(const Writes& writes)
{
    Undo undo;
    undo.reserve(writes.size());
    for (const auto& [path, value] : writes)
    {
        undo.emplace_back(path, tree.Get(path));
        tree.Set(path, value);
    }
    return undo;
}

bool ChatStore::Store(const std::vector<const Writes*>& writes)
{
    return db.InTransaction(
        [&]
        {
            for (const Writes* one : writes)
            {
                for (const auto& [path, value] : *one)
                {
                    if (!StoreOne(path, value)) return false;
                }
            }
            return true;
        });
}

void ChatStore::Unstage(const Undo& undo)
{
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        tree.Set(it->first, it->second);
}

} // namespace pelluvia
