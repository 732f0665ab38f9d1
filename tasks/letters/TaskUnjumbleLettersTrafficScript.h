#pragma once

#include "content/tasks/prSpine.h"
#include "tasks/letters/LetterRowDrag.h"
#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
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

class SpineTask;
class TaskUnjumble;
class WordRowScript2;

// The traffic view of an unjumble task: each line of the text is a word group in its own band
// on the right 70 % of the screen, with a skeleton of the task (its traffic light) beside it in
// the free strip on the left. Only the bracketed words are jumbled; the child sorts their
// letters as in the letters view. After every drop the group's skeleton answers: its second
// animation with a success sound when every word of the group is right, its first otherwise.
// Done when no jumbled word is wrong. The stored result holds every group's words as they
// stand. A task without skeletons, or whose skeletons cannot be built, is logged and quits.
// Sizes are scene units.
class TaskUnjumbleLettersTrafficScript final : public LetterTaskScreen
{
public:
    // One group: its words, the current arrangement of each (empty: shown solved), its rows and
    // its skeleton (null until the skeletons are built).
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

    // Strip of the skeletons: the screen's left 30 %; their scale there.
    static constexpr float spineScaleFactor = 0.7f;
    // The share of its band's height (or of the strip's width) a figure fills.
    static constexpr float bandFill = 0.8f;

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    // The framework's pause (the task voice-over and the finish effects rest too).
    void SetPause(bool value) override { TaskScript::SetPause(value); }
    void DoEffectsOnDoneTask(bool isResultLoading) override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);

    TaskUnjumble* task = nullptr;
    std::vector<Group> groups;
    LetterRowDrag drag;
    float letterHeight = 0.0f;
    engine::Handle<SpineTask> spineTask;
    std::vector<engine::Object*> skeletonObjs;
    std::vector<prSpine> lstSpines;

protected:
    void CreateScreen() override;

private:
    void LoadResult();
    void SetAreas(std::vector<Task::Area>& areas);
    void CreateUnjambleGroups(engine::Object& work);
    // The room, in scene units, that a band keeps from the window's side edge.
    static float EdgeMargin();
    void LoadSpine();
    void SetSpineGO(std::vector<engine::Object*> objects);
    void SetPositionSpine(float stripWidth, float factor);
    // Scales a figure to fill `bandFill` of its band's height or of the strip's width
    // (stripWidth scene units), whichever comes first, centred on the band: a figure drawn for
    // another screen neither leaves its band nor stands tiny beside it.
    static void FitToBand(engine::Object& skeleton, const engine::Object& band, float stripWidth);
    // Skeleton animation number `animation` of the skeleton group k's animation frame names,
    // once on track 0.
    void PlayAnimSpine(int k, int animation);
    // The group's answer: its second animation when every word is right, else its first.
    void ShowGroup(int k, bool green);
    void Check(WordRowScript2& row);
    engine::Routine EffectWordCorrect();

    engine::RoutineHandle effectCo;
};

} // namespace pelluvia
