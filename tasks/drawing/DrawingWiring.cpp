/*
 * Registers the drawing templates with the current world and the dot-to-dot script with the task
 * screens table; with no current world, only the table entry is made.
 */
#include "tasks/drawing/DrawingWiring.h"

#include "content/TaskScreens.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/TaskDrawByDotsScript.h"

#include "engine/core/Object.h"

#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

void DrawingWiring::Connect(const engine::Instance& /*owner*/)
{
    if (engine::World* world = engine::World::Current())
        DrawingTemplates::Register(world->GetOrAddSystem<engine::Templates>());
    TaskScreens::RegisterComponent<TaskDrawByDotsScript>("TaskDrawByDotsScript");
}

} // namespace pelluvia
