#pragma once

#include "tasks/letters/LetterRowDrag.h"
#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/RoutineHandle.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class TaskUnjumble;
class WordRowScript2;

// The traffic view of an unjumble task: each line of the text is a word group in its own band
// on the right 70 % of the screen, with a traffic light beside it in the free strip on the left.
// Only the bracketed words are jumbled; the child sorts their letters as in the letters view.
// After every drop the group's light answers: green with a success sound when every word of the
// group is right, red otherwise. Done when no jumbled word is wrong. The stored result holds
// every group's words as they stand. Sizes are scene units.
class TaskUnjumbleLettersTrafficScript final : public LetterTaskScreen
{
public:
    // One group: its words, the current arrangement of each (empty: shown solved), its rows and
    // its light.
    struct Group
    {
        std::vector<std::u16string> words;
        std::vector<std::optional<std::u16string>> arrangement;
        std::vector<WordRowScript2*> rows;
        engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Object* band = nullptr;
        engine::Object* light = nullptr;
        bool green = false;
    };

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void DoEffectsOnDoneTask(bool isResultLoading) override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);

    TaskUnjumble* task = nullptr;
    std::vector<Group> groups;
    LetterRowDrag drag;
    float letterHeight = 0.0f;

protected:
    void CreateScreen() override;

private:
    void LoadResult();
    void SetAreas(std::vector<Task::Area>& areas);
    void CreateUnjambleGroups(engine::Object& work);
    void CreateLight(Group& group, float y, float height);
    // Shows the group's light: green (every word right) or red.
    void PlayAnimSpine(Group& group, bool green);
    void Check(WordRowScript2& row);
    engine::Routine EffectWordCorrect();

    engine::RoutineHandle effectCo;
};

} // namespace pelluvia
