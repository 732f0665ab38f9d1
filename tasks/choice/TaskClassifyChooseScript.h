#pragma once

#include "content/TaskClassifyResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskClassify.h"
#include "content/tasks/prSpine.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/SpineLoader.h"

#include "engine/core/Handle.h"
#include "engine/render/Aabb.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class SpineAnimControl;
class SpineTask;

// The smileys view of a classify task: every group is one question in a grid cell of the work
// area, its text at the top, the group's picture under it and an animated skeleton figure
// under that. A tap on one of the figure's answer boxes plays that box's animation and makes
// the box's name the group's answer; a tap on the figure's "question" box or on the picture
// puts the figure back to its question. Done when every answer entry of every group is set
// (a group of n items takes n answers, in turn); answers are saved per group and restored.
// Figures not answered idle now and then. Sizes are scene units; cells, pictures and figures
// live under the work area. A malformed task (no groups, an odd count other than 1, a group
// without items, a grid that does not match, no skeletons) is logged and quits. Main thread.
class TaskClassifyChooseScript final : public TaskScript
{
public:
    // One group's question texts (entry 0 is shown) and its answers ("" = not answered).
    struct CAnswer
    {
        std::vector<std::u16string> textPartQuest;
        std::vector<std::string> textPartAnsw;
    };

    // Seconds between two idle animations, and the time an answer's resting pose lasts.
    static constexpr float idleInterval = 1.2f;
    static constexpr float restingSeconds = 1.5f;
    // An idle pose held until something else plays.
    static constexpr float heldIdleSeconds = 1000.0f;

    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    bool AnimHelper() override;
    void SaveResult() override;
    void OnDestroy() override;

    void SetAreas(std::vector<Task::Area>& areasData);
    void LoadTextures(std::vector<std::shared_ptr<engine::Texture>> textures);
    void CreatePlaseholdersGrid(engine::Object& parentArea);
    void LoadSpineObjs();
    void SetSpineGO(std::vector<engine::Object*> oSkeletons, std::vector<SpineLoader::cSkeleton> skeletons);
    void AddBubblePlaceholders();
    // Puts on every answer box over which the figure draws no picture of its own a label of the
    // box's size with the box's text, so that a child sees where to tap; a box narrower than its
    // text at a readable size gets a label as wide as the text, grown from the box's inner edge
    // away from the figure. A label takes taps for its box. The labels are children of the figure and die
    // with it.
    void LabelBareAnswerBoxes(engine::Object& figure);
    // True when one of the figure's answer labels reaches past a side of its cell, `cellWidth`
    // scene units wide and centred on the figure's parent.
    static bool CardsPassTheCell(const engine::Object& figure, float cellWidth);
    // Destroys the labels LabelBareAnswerBoxes put on the figure.
    void RemoveAnswerLabels(engine::Object& figure);
    // One cell's question bubble, picture and figure (not owned), and the local y of the bottom
    // of the pictures' band under the question.
    struct Stacked
    {
        engine::Object* bubble;
        engine::Object* picture;
        engine::Object* figure;
        float bandBottom;
    };
    // Moves width-bound figures, all alike, to the middle of their cells (cellHeight in scene
    // units) and each question and picture down to just over its figure; nothing when a figure
    // shows nothing.
    static void StackUnderTheQuestions(const std::vector<Stacked>& stacks, float cellHeight);
    // Sets every answer caption of the figures to the smallest caption size among them.
    static void EqualiseCaptions(const std::vector<Stacked>& stacks);
    // Room from the inner edge of a tap area (figure units) to the side of the figure's cell in
    // the direction outwards (+1 right, -1 left), in the figure's units; 0 without a cell.
    static float RoomOutwards(const engine::Object& figure, const engine::Aabb& area, float outwards);
    // The gap from the inner edge of a tap area to the nearest of the figure's drawn parts
    // (`drawn`, figure units) beside it at its height, away from `outwards`; 0 when one
    // overlaps it, the largest float when none is beside it.
    static float GapInwards(const std::vector<engine::Aabb>& drawn, const engine::Aabb& area, float outwards);
    // The font size, in the figure's units, that shows 22 px of a 720 px high screen (the
    // shorter side) at the figure's current scale.
    static float ReadableFontSize(const engine::Object& figure);
    // What of a figure's skeleton FigureExtent takes: everything, its pictures, or what the
    // child sees (its pictures and its answer boxes, which show as cards).
    enum class FigureParts
    {
        All,
        Drawn,
        Seen
    };
    // The box, in the figure's own units, of the parts of its skeleton in its current pose
    // (pictures and tap areas by `parts`). Empty without a skeleton.
    static engine::Aabb FigureExtent(const engine::Object& figure, FigureParts parts = FigureParts::All);
    // Names a label "answerLabel_" followed by its box's name.
    static constexpr std::string_view labelPrefix = "answerLabel_";
    void LoadResult();
    // Every answer entry set: the cells fade and the completion is reported. The answered
    // count goes to the task.
    bool CheckAllCorrect(bool isLoad);
    void DoneEffect();

    // The group a figure stands for by its whole name ("12_mood_spine" is 12), -1 when the name
    // does not start with a number followed by "_".
    static int FigureGroup(std::string_view name);
    // The pose an answer rests in: "easy1_box" rests in "easy_node"; "" for a name without "1_box".
    static std::string RestingAnimation(std::string_view answer);

    // The group's answer shown by its figure: its last answer entry that is set, or "".
    std::string ShownAnswer(int group) const;
    SpineAnimControl* Figure(int group) const;
    const std::vector<engine::Object*>& Cells() const { return oGridCellAreas; }
    const std::vector<engine::Object*>& Images() const { return images; }

    TaskClassify* task = nullptr;
    std::vector<CAnswer> cAnswers;
    std::vector<engine::Object*> images;
    engine::Handle<SpineTask> spineTask;
    TaskClassifyResult* classifyResult = nullptr;
    std::vector<prSpine> lstSpines;
    std::vector<std::shared_ptr<engine::Texture>> imageTextures;
    std::vector<std::shared_ptr<engine::Texture>> imageBgTextures;
    std::vector<engine::Handle<engine::Object>> skeletonObjs;
    std::vector<bool> idle_flags;
    std::vector<bool> selected_flags;
    float idle_time = 0.0f;
    int prev_idx = 0;
    std::vector<engine::Object*> oGridCellAreas;
    bool bAllInOne = true;
    engine::Object* workAreaObj = nullptr;
    Task::Area workAreaData;

private:
    void CreateScreen();
    void LoadBackgrounds();
    void Idle();
    void OnPictureTap(engine::Object& picture);
    void OnBoxTap(engine::Object& box);
    // One of this screen's figures (a tap's box belongs to it, a picture's cell holds it).
    bool IsFigure(const engine::Object& object) const;
    // Every other group that is not selected holds its idle pose.
    void HoldIdleOthers(int group);
    void SetAnswer(int group, const std::string& box);
    void ClearAnswer(int group);
    // The figure's first answer box (a box with a text), else its "question1_box"; null without.
    engine::Object* HintBox(int group) const;
};

} // namespace pelluvia
