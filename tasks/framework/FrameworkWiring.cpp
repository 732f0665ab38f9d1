#include "tasks/framework/FrameworkWiring.h"

#include "content/TaskScreens.h"
#include "tasks/framework/TaskDummyScript.h"
#include "tasks/framework/TaskErrorScript.h"
#include "tasks/framework/TaskPartScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void FrameworkWiring::Connect(const engine::Instance&)
{
    TaskScreens::Register("TaskErrorScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskErrorScript>(); });
    TaskScreens::Register("TaskDummyScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskDummyScript>(); });
    TaskScreens::Register("TaskPartScript",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<TaskPartScript>(); });
}

} // namespace pelluvia
