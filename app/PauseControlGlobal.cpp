/*
 * Toggles the world's time scale: any nonzero scale, say 0.5, becomes 0, and the next chord sets
 * 1, not the earlier scale.
 */
#include "app/PauseControlGlobal.h"

#include "engine/core/World.h"

namespace pelluvia
{

void PauseControlGlobal::Update()
{
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    if (!input.GetKeyDown(engine::Key::P) || !input.GetKeyDown(engine::Key::RightShift)) return;
    engine::Time& time = world.GetTime();
    time.timeScale = time.timeScale != 0.0f ? 0.0f : 1.0f;
}

} // namespace pelluvia
