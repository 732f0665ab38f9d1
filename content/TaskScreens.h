#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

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
    // Adds or replaces the screen of that name made by adding a `Screen` component to the
    // target, whatever the variant.
    template <class Screen>
    static void RegisterComponent(std::string screenClass)
    {
        Register(std::move(screenClass),
                 [](engine::Object& target, int) -> engine::Component&
                 { return target.AddComponent<Screen>(); });
    }
    // Forgets every registered screen (tests).
    static void ResetForTests();

private:
    using Table = std::map<std::string, Factory, std::less<>>;
    static Table& Screens();
};

} // namespace pelluvia
