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
    return true;
}

} // namespace pelluvia
