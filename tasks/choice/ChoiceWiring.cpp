/*
 * Fills the two lookups that choice tasks are opened through: the templates system of the current
 * world, by way of ChoiceTemplates::Register, and the task screens table, where each script type
 * is entered under a text key.
 */
#include "tasks/choice/ChoiceWiring.h"

#include "content/TaskScreens.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/ShopScene.h"
#include "tasks/choice/TaskChooseAnswersCarouselScript.h"
#include "tasks/choice/TaskChooseAnswersDefaultScript.h"
#include "tasks/choice/TaskChooseAnswersDropScript.h"
#include "tasks/choice/TaskChooseAnswersImagePairsScript.h"
#include "tasks/choice/TaskChooseAnswersImagesScript.h"
#include "tasks/choice/TaskChooseAnswersToggleScript.h"
#include "tasks/choice/TaskSortScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

void ChoiceWiring::Connect(const engine::Instance& owner)
{
    // Templates belong to a world, so with no current world this half is skipped, while the screen
    // components below are registered either way.
    if (engine::World* world = engine::World::Current())
        ChoiceTemplates::Register(world->GetOrAddSystem<engine::Templates>());
    // Each key repeats its type's name as plain text, which the compiler does not compare, so
    // renaming a class leaves its key as it was.
    TaskScreens::RegisterComponent<TaskChooseAnswersDefaultScript>("TaskChooseAnswersDefaultScript");
    TaskScreens::RegisterComponent<TaskChooseAnswersDropScript>("TaskChooseAnswersDropScript");
    TaskScreens::RegisterComponent<TaskChooseAnswersImagesScript>("TaskChooseAnswersImagesScript");
    TaskScreens::RegisterComponent<TaskChooseAnswersImagePairsScript>("TaskChooseAnswersImagePairsScript");
    TaskScreens::RegisterComponent<ShopScene>("ShopScene");
    TaskScreens::RegisterComponent<TaskSortScript>("TaskSortScript");
    TaskScreens::RegisterComponent<TaskChooseAnswersCarouselScript>("TaskChooseAnswersCarouselScript");
    TaskScreens::RegisterComponent<TaskChooseAnswersToggleScript>("TaskChooseAnswersToggleScript");
}

} // namespace pelluvia
