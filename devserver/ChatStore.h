#pragma once

#include "devserver/SqliteFile.h"

#include "platform/RtTree.h"

#include "engine/io/JsonUtil.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

// The real-time database's tree as the development server keeps it: in memory for reading,
// and every leaf as one row of the SQLite table "rt_leaves" (path, JSON value), so that a
// restarted server finds every write it acknowledged. One thread at a time (the server's
// real-time thread).
class ChatStore final
{
public:
    // Opens (creating) the table in `file` and loads the tree; false, logged, when it cannot.
    bool Open(const std::filesystem::path& file);

    const RtTree& Tree() const { return tree; }

    using Writes = std::vector<std::pair<std::string, engine::Json>>;
    // Stores the sets (absolute paths, cleaned values; null removes) in one transaction, then
    // applies them to the tree; false, with nothing changed, when the file refuses them.
    bool Apply(const Writes& writes);
    // The two halves, for a writer that stores many writes with one commit: Stage applies a
    // write to the tree at once and returns what it replaced, Store puts the writes on disk in
    // one transaction (false, with nothing stored, when the file refuses them), and Unstage
    // puts back what Stage replaced, for writes that could not be stored (newest first).
    using Undo = std::vector<std::pair<std::string, engine::Json>>;
    Undo Stage(const Writes& writes);
    bool Store(const std::vector<const Writes*>& writes);
    void Unstage(const Undo& undo);

private:
    bool StoreOne(const std::string& path, const engine::Json& value);
    bool StoreLeaves(const std::string& path, const engine::Json& value);

    SqliteFile db;
    RtTree tree;
};

} // namespace pelluvia
