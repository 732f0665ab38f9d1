#include "content/tasks/TaskScreens.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pelluvia
{

namespace
{

// The screens of the task subsystems, one sorted list; each joins it as it is built. Until
// then their tasks show the error screen.
std::map<std::string, TaskScreens::Factory, std::less<>> BuiltInScreens()
{
    return {};
}

} // namespace

TaskScreens::Table& TaskScreens::Screens()
{
    static Table screens = BuiltInScreens();
    return screens;
}

bool TaskScreens::Has(std::string_view screenClass)
{
    return Screens().find(screenClass) != Screens().end();
}

engine::Component* TaskScreens::Add(std::string_view screenClass, engine::Object& target, int variant)
{
    const auto entry = Screens().find(screenClass);
    if (entry == Screens().end()) return nullptr;
    return &entry->second(target, variant);
}

void TaskScreens::RegisterForTests(std::string screenClass, Factory factory)
{
    Screens()[std::move(screenClass)] = std::move(factory);
}

void TaskScreens::ResetForTests()
{
    Screens() = BuiltInScreens();
}

} // namespace pelluvia
