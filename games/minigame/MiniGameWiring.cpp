/*
 * Makes the mini-game reachable by name: its builders go to the world's templates and its script
 * to the task screens. The strings are the lookup keys, so whoever asks for them must use the same
 * spelling.
 */
#include "games/minigame/MiniGameWiring.h"

#include "content/TaskScreens.h"
#include "games/minigame/MiniGamePrefabs.h"
#include "games/minigame/TaskMiniGameScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

void MiniGameWiring::Connect(const engine::Instance& /*owner*/)
{
    // Without a current world the templates are left out, while the task screen below is still
    // registered.
    if (engine::World* world = engine::World::Current())
    {
        auto& templates = world->GetOrAddSystem<engine::Templates>();
        templates.Register("Prefabs/MainController",
                           [](engine::World& w, engine::Object* parent) -> engine::Object&
                           { return Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
        templates.Register("Prefabs/MainMenu",
                           [](engine::World& w, engine::Object* parent) -> engine::Object&
                           { return Korvel2d::MiniGamePrefabs::BuildMainMenu(w, parent); });
    }
    TaskScreens::RegisterComponent<TaskMiniGameScript>("TaskMiniGameScript");
}

} // namespace pelluvia
