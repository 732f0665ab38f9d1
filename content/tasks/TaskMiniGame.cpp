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
        miniGameNameStr = engine::JsonUtil::GetString(TaskJson::At(node, "additional_data"), "game_name");
        Dbg::Log("TaskMiniGame game name: " + miniGameNameStr);
    }
    if (TaskJson::Present(node, "data"))
        if (const engine::Json* files = engine::JsonUtil::GetArray(TaskJson::At(node, "data"), "files"))
            for (const engine::Json& entry : *files)
                if (engine::JsonUtil::GetString(entry, "type") == "binary")
                    bundleHashes.try_emplace(engine::JsonUtil::GetString(entry, "key"),
                                             engine::JsonUtil::GetString(entry, "sha256"));
    return true;
}

} // namespace pelluvia
