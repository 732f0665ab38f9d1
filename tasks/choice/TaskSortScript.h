#pragma once

#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/choice/TaskChooseAnswersScript.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class TaskSort;

// The sort screen of a choose-answers task: the answers stand as plates in one column in a
// random order (never the document's), and the child drags them up and down until they read
// in the document's order from the top. A plate dragged over another makes that one slide into
// the dragged plate's home place; a released plate lands in its current home place and the order
// is checked. When it is right the plates fade out and the task is done.
//
// A plate's ItemAnim::itemId is the document position of the answer it shows (its target
// position from the top); startPosition is its home place (local), which moves with swaps. The
// saved result holds the itemId of every plate from the top (positions, not answer ids). Sizes
// are scene units.
//
// It is also the screen of "sort" tasks: their items become the plates, and their result keeps
// the same positions as its "answers".
class TaskSortScript final : public TaskChooseAnswersScript
{
public:
    // The answers of a "sort" task's items, in their order, as the sort view plays them: one
    // answer per item (its id the item's position, its picture when the item names one), the view
    // "sort" with its rules (no check mark, done stars always correct, one answer star). The
    // task's id, type, lesson and group are the sort task's.
    static std::unique_ptr<TaskChooseAnswers> ItemsModel(const TaskSort& sort);

    // A choose-answers task as it is; a "sort" task by its items (ItemsModel), kept by the screen.
    TaskChooseAnswers* ChooseModel(Task* model) override;

    // ---- TaskScript hooks ----
    void OnInterruptHelper() override;
    void SaveResult() override;

    // ---- frame operations ----
    void SetOnStart() override;
    // The default areas' two work areas become one: the column takes both.
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    engine::Object* GetAreaPrefabs() override;
    void SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                              engine::Color& areasColor) override;
    void SetItemsToAreas(engine::Object* prefObj,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                         bool isBgTextures) override;
    void DragItemEffect(ItemAnim& itemAnimSt, ItemAnim& itemAnimSelected) override;
    void ClickUpItemEffect(int selIdx, bool isClickOutsideButton) override;
    void SelectButton(int idx, bool isLoad) override;
    bool CheckAllCorrect(bool isLoad) override;
    void LoadResult() override;
    bool AnimHelperT(int targetAnswerIdx) override;

    // Fills the grid cells with the answers in the start order: a fresh random one, or the
    // saved arrangement (stored positions out of range or repeated are dropped with a warning;
    // the places they leave take the unused positions). Nothing without textures.
    void CreateItemObjs(const std::vector<engine::Object*>& gridCellObjs,
                        const std::vector<std::shared_ptr<engine::Texture>>& textures,
                        const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                        bool isBgTextures);
    // Every plate's sprite fades out in 1 s while one light plate, listPlateName, fades in under
    // the whole column, so that the sorted words still stand on a card.
    void DoneEffect();
    // The objects by their local y, highest first.
    static std::vector<engine::Object*> SortObjByYPos(const std::vector<engine::Object*>& objs);

    static constexpr std::string_view listPlateName = "SortedListPlate";
    // The list plate's alpha once faded in: the lesson's picture shows behind it only faintly.
    static constexpr float listPlateAlpha = 0.85f;
    // The largest words on a plate, as a share of its height.
    static constexpr float wordsShareOfPlate = 0.4f;
    // Least room between the ink of two lines of a plate's words, a share of their size.
    static constexpr float wordsLineGapEm = 0.125f;

    // The tallest a plate stands (scene units): a little over a fifth of the window's shorter
    // side, over a quarter in a tall window.
    static float PlateHeightLimit();

    // The plates from the top, as the last check (or the save) found them.
    std::vector<engine::Object*> sortedObjs;

private:
    // Plates are at most nine tenths of the work area wide; plates taller than PlateHeightLimit
    // (or than the height that makes the stack two thirds of the column, where that is more)
    // take that height and stand together, a padding apart, in the middle of their column (their
    // home places move with them).
    void StackPlates();
    // The plates' words take one size, as large as the longest fits up to wordsShareOfPlate of
    // the plate's height (of PlateHeightLimit at most): the bubbles' usual largest size stood
    // small on a short list's tall plates. Nothing when the words are that large already.
    void GrowWords(const std::vector<engine::Object*>& plates);
    // The plate under the sorted column (in the plates' parent), made once.
    void ShowListPlate();
    // The start order of the model's answer positions for the stored arrangement (if any).
    std::vector<int> StartOrder() const;

    // A "sort" task's items as answers, and its stored result as the frame reads one; none for a
    // choose-answers task.
    std::unique_ptr<TaskChooseAnswers> itemsModel;
    std::unique_ptr<TaskChooseAnswersResult> storedItemsOrder;
};

} // namespace pelluvia
