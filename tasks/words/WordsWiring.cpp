/*
 * Registers the word screens so that they can be created by string key. Some are registered as
 * components by name with TaskScreens, others as templates by path in the current world's
 * Templates system. A template is a callback that makes an object under the given parent and adds
 * the screen component to it, so registering one builds no screen.
 */
#include "tasks/words/WordsWiring.h"

#include "content/TaskScreens.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/words/TaskCrosswordScript.h"
#include "tasks/words/TaskFindWordsScript.h"
#include "tasks/words/TaskMarkWordsColorizeScript.h"
#include "tasks/words/TaskMarkWordsScript.h"
#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"
#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"
#include "tasks/words/TaskMemorizeKeyVerseScript.h"
#include "tasks/words/TaskRevealTextScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

#include <string>

namespace pelluvia
{

namespace
{

// Screen appears in no parameter, so each call has to name it explicitly.
template <class Screen>
void RegisterTemplate(engine::Templates& templates, const char* path, const char* objectName)
{
    // The callback keeps the objectName pointer, not a copy of the text, so the string must
    // outlive the registration; the literals passed below do.
    templates.Register(path,
                       [objectName](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject(objectName, parent);
                           screen.AddComponent<Screen>();
                           return screen;
                       });
}

} // namespace

void WordsWiring::Connect(const engine::Instance&)
{
    TaskScreens::RegisterComponent<TaskFindWordsScript>("TaskFindWordsScript");
    TaskScreens::RegisterComponent<TaskMemorizeKeyVerseScript>("TaskMemorizeKeyVerseScript");
    TaskScreens::RegisterComponent<TaskRevealTextScript>("TaskRevealTextScript");
    TaskScreens::RegisterComponent<TaskMarkWordsColorizeScript>("TaskMarkWordsColorizeScript");
    TaskScreens::RegisterComponent<TaskMemorizeKeyVerseArrowScript>("TaskMemorizeKeyVerseArrowScript");
    TaskScreens::RegisterComponent<TaskMemorizeKeyVersePhraseScript>("TaskMemorizeKeyVersePhraseScript");
    // Templates belong to a world, so without a current one only the component registrations above
    // take place.
    if (engine::World* world = engine::World::Current())
    {
        engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
        // The mark-words screens choose their ink in the draw panel.
        DrawPanel::RegisterTemplates(templates);
        RegisterTemplate<TaskCrosswordScript>(templates, "Prefabs/Tasks/Crossword/TaskCrossword",
                                              "TaskCrossword");
        RegisterTemplate<TaskMarkWordsScript>(templates, "Prefabs/Tasks/MarkWords/TaskMarkWords",
                                              "TaskMarkWords");
        // This screen is registered both ways: as a component by name above and as a template by
        // path here.
        RegisterTemplate<TaskMemorizeKeyVersePhraseScript>(
            templates, "Prefabs/Tasks/MemorizeKeyVerse/TaskKeyPhrase", "TaskKeyPhrase");
    }
}

} // namespace pelluvia
