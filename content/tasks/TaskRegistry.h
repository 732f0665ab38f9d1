#pragma once

#include "engine/core/ClassRegistry.h"

#include <map>
#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Task;
class TaskBehaviour;

// The task model classes by full class name ("Pelluvia.Models.Tasks.TaskCrossword") and the
// behaviour classes ("Pelluvia.TaskBehaviours.TaskCrosswordBehaviour"), each built once from
// one sorted list. Task's factory and TaskBehaviour's lookup are the users.
class TaskRegistry final
{
public:
    TaskRegistry() = delete;

    // Adds the behaviour component to the object.
    using BehaviourAdder = TaskBehaviour& (*)(engine::Object& target);

    static const engine::ClassRegistry<Task>& Models();
    static const std::map<std::string, BehaviourAdder, std::less<>>& Behaviours();
};

} // namespace pelluvia
