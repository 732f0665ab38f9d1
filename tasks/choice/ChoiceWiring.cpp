#include "tasks/choice/ChoiceWiring.h"

#include "content/TaskScreens.h"
#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void ChoiceWiring::Connect(const engine::Instance& owner)
{
    TaskScreens::Register("TaskChooseAnswersDefaultScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskChooseAnswersDefaultScript>(); });
}

} // namespace pelluvia
