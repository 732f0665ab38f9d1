/*
 * Makes the letter and word screens available by two routes: two are registered as components in
 * the task screens table, the others as templates of the current world. A template registration
 * stores a factory that builds a fresh object with its screen when the template is used, so
 * Connect itself creates no screen. It has to run while a world is current for the templates to be
 * registered.
 */
#include "tasks/letters/LettersWiring.h"

#include "tasks/letters/TaskFillBlanksScript.h"
#include "tasks/letters/TaskFirstLetterScript.h"
#include "tasks/letters/TaskInputTextScript.h"
#include "tasks/letters/TaskMatchLettersScript.h"
#include "tasks/letters/TaskUnjumbleCodelockScript.h"
#include "tasks/letters/TaskUnjumbleLettersScript.h"
#include "tasks/letters/TaskUnjumbleLettersTrafficScript.h"
#include "tasks/letters/TaskUnjumbleWordsScript.h"
#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "content/TaskScreens.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

#include <string>
#include <string_view>

namespace pelluvia
{

namespace
{

// The template at `path` is an object `name` carrying the screen.
template <class Screen>
void RegisterTemplate(engine::Templates& templates, std::string_view path, std::string_view name)
{
    // The factory runs after this call has returned, so it owns a copy of the name; a captured
    // string_view could outlive its text.
    templates.Register(
        std::string(path),
        [objectName = std::string(name)](engine::World& world, engine::Object* parent) -> engine::Object&
        {
            // The object is created under its parent before the screen component is added.
            engine::Object& screen = world.CreateObject(objectName, parent);
            screen.AddComponent<Screen>();
            return screen;
        });
}

} // namespace

void LettersWiring::Connect(const engine::Instance&)
{
    // These two need no world, so they come before the check below and are registered even when it
    // returns early.
    TaskScreens::RegisterComponent<TaskUnjumbleCodelockScript>("TaskUnjumbleCodelockScript");
    TaskScreens::RegisterComponent<TaskWriteFirstLetterScript>("TaskWriteFirstLetterScript");
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
    // The path is the key a template is stored under and the last argument only names the created
    // object, so the two may differ, as they do for the match screen below.
    RegisterTemplate<TaskUnjumbleLettersScript>(templates, "Prefabs/Tasks/Unjumble/TaskUnjumbleLetters",
                                                "TaskUnjumbleLetters");
    RegisterTemplate<TaskUnjumbleLettersTrafficScript>(
        templates, "Prefabs/Tasks/Unjumble/TaskUnjumbleLettersTraffic", "TaskUnjumbleLettersTraffic");
    RegisterTemplate<TaskUnjumbleWordsScript>(templates, "Prefabs/Tasks/Unjumble/TaskUnjumbleWords",
                                              "TaskUnjumbleWords");
    RegisterTemplate<TaskFillBlanksScript>(templates, "Prefabs/Tasks/FillBlanks/TaskFillBlanks",
                                           "TaskFillBlanks");
    RegisterTemplate<TaskFirstLetterScript>(templates, "Prefabs/Tasks/FirstLetter/TaskFirstLetter",
                                            "TaskFirstLetter");
    RegisterTemplate<TaskInputTextScript>(templates, "Prefabs/Tasks/InputText/TaskInputText",
                                          "TaskInputText");
    RegisterTemplate<TaskMatchLettersScript>(templates, "Prefabs/Tasks/Match/TaskMatchDefault", "TaskMatch");
}

} // namespace pelluvia
