/*
 * Maps two script names to their component types in the TaskScreens table; the instance passed in
 * is not used.
 */
#include "games/GamesWiring.h"

#include "content/TaskScreens.h"
#include "games/TaskSeaBattleScript.h"
#include "games/TaskSnakeScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void GamesWiring::Connect(const engine::Instance&)
{
    TaskScreens::RegisterComponent<TaskSeaBattleScript>("TaskSeaBattleScript");
    TaskScreens::RegisterComponent<TaskSnakeScript>("TaskSnakeScript");
}

} // namespace pelluvia
