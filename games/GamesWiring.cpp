#include "games/GamesWiring.h"

#include "content/TaskScreens.h"
#include "games/TaskSeaBattleScript.h"
#include "games/TaskSnakeScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void GamesWiring::Connect(const engine::Instance&)
{
    TaskScreens::Register("TaskSeaBattleScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskSeaBattleScript>(); });
    TaskScreens::Register("TaskSnakeScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskSnakeScript>(); });
}

} // namespace pelluvia
