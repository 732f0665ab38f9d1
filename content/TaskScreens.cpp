/*
 * Keeps one table from screen class names to factories; registration fills it, and Add looks a
 * name up and runs its factory on the target object.
 */
#include "content/TaskScreens.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pelluvia
{

// Created on first use, so registering works even during static initialisation.
TaskScreens::Table& TaskScreens::Screens()
{
    static Table screens;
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

void TaskScreens::Register(std::string screenClass, Factory factory)
{
    Screens()[std::move(screenClass)] = std::move(factory);
}

void TaskScreens::ResetForTests()
{
    Screens() = Table{};
}

} // namespace pelluvia
