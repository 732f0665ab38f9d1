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

template <class Screen>
void RegisterTemplate(engine::Templates& templates, const char* path, const char* objectName)
{
    templates.Register(path,
                       [objectName](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject(objectName, parent);
                           screen.AddComponent<Screen>();
                           return screen;
                       });
}

template <class Screen>
void RegisterScreen(const char* name)
{
    TaskScreens::Register(name,
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<Screen>(); });
}

} // namespace

void WordsWiring::Connect(const engine::Instance&)
{
    RegisterScreen<TaskFindWordsScript>("TaskFindWordsScript");
    RegisterScreen<TaskMemorizeKeyVerseScript>("TaskMemorizeKeyVerseScript");
    RegisterScreen<TaskRevealTextScript>("TaskRevealTextScript");
    RegisterScreen<TaskMarkWordsColorizeScript>("TaskMarkWordsColorizeScript");
    RegisterScreen<TaskMemorizeKeyVerseArrowScript>("TaskMemorizeKeyVerseArrowScript");
    RegisterScreen<TaskMemorizeKeyVersePhraseScript>("TaskMemorizeKeyVersePhraseScript");
    if (engine::World* world = engine::World::Current())
    {
        engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
        // The mark-words screens choose their ink in the draw panel.
        DrawPanel::RegisterTemplates(templates);
        RegisterTemplate<TaskCrosswordScript>(templates, "Prefabs/Tasks/Crossword/TaskCrossword",
                                              "TaskCrossword");
        RegisterTemplate<TaskMarkWordsScript>(templates, "Prefabs/Tasks/MarkWords/TaskMarkWords",
                                              "TaskMarkWords");
        RegisterTemplate<TaskMemorizeKeyVersePhraseScript>(
            templates, "Prefabs/Tasks/MemorizeKeyVerse/TaskKeyPhrase", "TaskKeyPhrase");
    }
}

} // namespace pelluvia
