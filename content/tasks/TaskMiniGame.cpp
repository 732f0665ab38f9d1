/*
 * Reads a mini-game task on top of what the dummy model reads: the game's name from
 * "additional_data" and a table of bundle hashes from the "files" array of "data".
 */
#include "content/tasks/TaskMiniGame.h"

#include "app/Dbg.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

bool TaskMiniGame::UpdateFromJson(const engine::Json& node)
{
    if (!TaskDummy::UpdateFromJson(node)) return false;
    if (TaskJson::Present(node, "additional_data"))
    {
        const engine::Json& additional = TaskJson::At(node, "additional_data");
        // Only a text names a game: a number or an object read as text would name none there is.
        if (TaskJson::IsString(additional, "game_name"))
            miniGameNameStr = engine::JsonUtil::GetString(additional, "game_name");
        else if (TaskJson::Present(additional, "game_name"))
            Dbg::LogWarning("TaskMiniGame game name is not a text; it is not read.");
        Dbg::Log("TaskMiniGame game name: " + miniGameNameStr);
    }
    // Entries of another type than "binary" are passed over. try_emplace leaves an existing key
    // alone, so when two binary entries share a key the first hash stays.
    if (TaskJson::Present(node, "data"))
        if (const engine::Json* files = engine::JsonUtil::GetArray(TaskJson::At(node, "data"), "files"))
            for (const engine::Json& entry : *files)
                if (engine::JsonUtil::GetString(entry, "type") == "binary")
                    bundleHashes.try_emplace(engine::JsonUtil::GetString(entry, "key"),
                                             engine::JsonUtil::GetString(entry, "sha256"));
    return true;
}

} // namespace pelluvia
