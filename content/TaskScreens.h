#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine
{
class Component;
class Object;
} // namespace engine

namespace pelluvia
{

// The task screens that the behaviours add to a new object, by screen class name
// ("TaskFindWordsScript"). The task families, which live above the behaviours, register their
// screens at start-up (tests register stand-ins). Screens made from object templates are found
// through the engine's templates instead. A screen that is not registered here makes its task
// show the error screen.
class TaskScreens final
{
public:
    // Adds the screen component to target. variant carries the one setting a screen needs
    // before it starts: the chat type of the chat screen (TaskChatScript.ChatType), else 0.
    using Factory = std::function<engine::Component&(engine::Object& target, int variant)>;

    TaskScreens() = delete;

    static bool Has(std::string_view screenClass);
    // The new screen component, or nullptr when no screen has that name.
    static engine::Component* Add(std::string_view screenClass, engine::Object& target, int variant);

    // Adds or replaces the screen of that name.
    static void Register(std::string screenClass, Factory factory);
    // Forgets every registered screen (tests).
    static void ResetForTests();

private:
    using Table = std::map<std::string, Factory, std::less<>>;
    static Table& Screens();
};

} // namespace pelluvia
