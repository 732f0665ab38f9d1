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
    if (engine::World* world = engine::World::Current())
        ChoiceTemplates::Register(world->GetOrAddSystem<engine::Templates>());
    TaskScreens::Register("TaskChooseAnswersDefaultScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersDefaultScript>(); });
    TaskScreens::Register("TaskChooseAnswersDropScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersDropScript>(); });
    TaskScreens::Register("TaskChooseAnswersImagesScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersImagesScript>(); });
    TaskScreens::Register("TaskChooseAnswersImagePairsScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersImagePairsScript>(); });
    TaskScreens::Register("ShopScene",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<ShopScene>(); });
    TaskScreens::Register("TaskSortScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskSortScript>(); });
    TaskScreens::Register("TaskChooseAnswersCarouselScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersCarouselScript>(); });
    TaskScreens::Register("TaskChooseAnswersToggleScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersToggleScript>(); });
}

} // namespace pelluvia
