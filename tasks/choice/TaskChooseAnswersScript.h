#pragma once

#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ItemAnim;
class ScrollingHandler;
class ScrollingHelper;

// The common frame of the choose-answers screens: it takes the model's answers (language
// filtered; doubled and shuffled for image pairs), builds one answer item per answer in the work
// area, keeps the single or multiple selection and the bubble text of the chosen answers, checks
// the selection against the task's rules one frame after it changed, follows answers that lead
// to another task, awards check-mark diamonds, points the idle hand and saves and restores the
// chosen answer ids. Views change the item look and layout through the virtual operations.
// Sizes are scene units; the items are children of the work area and live with the screen.
class TaskChooseAnswersScript : public TaskScript
{
public:
    // An answer leading to another task was chosen: (task index in the lesson) - the lesson
    // navigation moves there (saving this result, no thumbnail effect, the overlay transition,
    // the navigation panel shown on done).
    static inline engine::Signal<int> goToTaskRequested;

    // The size of the object's box collider (local units, x and y); zero without one.
    static engine::Vec2 BoxSize(const engine::Object& object);

    struct ItemColorList
    {
        std::vector<engine::Color> colors;
    };

    // ---- overridable operations, in their order of use ----
    // The choose-answers model the screen plays from the task it was given (which the lesson
    // owns): that task itself when it is one; null, building nothing, when not (or for null).
    virtual TaskChooseAnswers* ChooseModel(Task* model);
    virtual void SetOnStart() {}
    virtual void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider);
    virtual void OnLoadTaskImageTexture(std::shared_ptr<engine::Texture> texture) {}
    virtual void LoadTextures(std::shared_ptr<engine::Texture> imageTexture,
                              const std::string& itemsBgImagePath);
    virtual void OnAfterLoadResult() {}
    virtual void OnCreateAnswers() {}
    virtual void CreateAnswersButtons(engine::Object* prefObj, engine::Object& parentArea,
                                      const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                      const std::vector<std::shared_ptr<engine::Texture>>* bgTextures);
    virtual engine::Object* GetAreaPrefabs() { return nullptr; }
    virtual void SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                                      engine::Color& areasColor);
    virtual void SetItemsToAreas(engine::Object* prefObj,
                                 const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                 const std::vector<engine::Color>& areasColors,
                                 const std::vector<std::string>& texts, bool isBgTextures)
    {
    }
    virtual void UpdateThis() { UpdateBase(); }
    virtual void OnUpdate();
    virtual void DragItemEffect(ItemAnim& itemAnimSt, ItemAnim& itemAnimSelected) {}
    virtual void ClickUpItemEffect(int idx, bool isClickOutsideButton);
    virtual void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) {}
    virtual void SelectButton(int idx, bool isLoad);
    virtual void UnSelectButton(int idx, bool isLoad);
    virtual bool CheckAllCorrect(bool isLoad);
    virtual void LoadResult();
    virtual bool AnimHelperT(int targetAnswerIdx) { return false; }

    // ---- TaskScript hooks ----
    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    bool AnimHelper() override;
    void OnDonePanelHidden() override;
    void OnClickCheckMarkBtn() override;
    void SaveResult() override;
    void SetPause(bool value) override;
    void OnDestroy() override;

    // ---- other operations ----
    void UpdateBase();
    void LoadBackGrdTextures(std::vector<std::shared_ptr<engine::Texture>> textures,
                             const std::string& itemsBgImagePath);
    void CreateItemsInAreas(engine::Object& parentArea,
                            const std::vector<std::shared_ptr<engine::Texture>>& textures,
                            const std::vector<std::shared_ptr<engine::Texture>>* bgTextures);
    void UnselectButtons();
    void UnselectAllotExceptOne(int idxButton);
    void UnselectIncorrectButtons();
    // Diamonds to the task and the diamonds panel; with isFlyShow a "+n" flies at world pos.
    void AddScore(int itemScore, bool isFlyShow, engine::Vec3 pos);
    void PlayImageSound(const ItemAnim& itemAnim);
    bool IsNotSaveWrongResult() const;
    ItemAnim* AnimAt(int idx) const;

    // ---- fields (views read and write them) ----
    TaskChooseAnswers* task = nullptr;
    TaskChooseAnswersResult* chooseResult = nullptr;
    std::vector<engine::Object*> answerObjects;
    float scaleDef = 1.0f;
    int imageMode = 0;
    std::vector<std::string> texShortNames;
    std::vector<std::string> answerTxts;
    std::u16string answerText;
    engine::Object* dragObj = nullptr;
    float dragPosZ = 0.0f;
    engine::Vec2 shiftDrag{0.0f};
    engine::Vec2 dragPosLast{0.0f};
    bool isItemAnimated = false;
    ItemAnim* itemAnimSel = nullptr;
    engine::Object* oBubbleUI = nullptr;
    engine::Vec2 bubbleAreaSize{0.0f};
    bool tailRightOrient = false;
    bool doDrag = false;
    engine::Color itemFontColorDef{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color itemFontShadowColorDef{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color selectedItemFontColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool isItemsScrollable = false;
    std::vector<ItemColorList> itemsColors;
    engine::Vec2 itemsPadding{0.0f};
    engine::Vec2 itemsSpacing{0.0f};
    engine::Vec2 itemsSize{0.0f};
    int itemsAlignment = static_cast<int>(TaskUtils::Anchor::MiddleCenter);
    ScrollingHandler* scroller = nullptr;
    bool choiceSingle = true;
    engine::Color checkMarkColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Answer> answers;
    int columnCount = 0;
    int rowCount = 0;
    // The work area's own grid ("items_grid_rows" x "items_grid_cols"), 0 when it names none.
    int askedGridRows = 0;
    int askedGridCols = 0;
    engine::Vec2 parentSize{0.0f};
    engine::Vec2 prefSize{0.0f};
    bool dragAnim = false;
    bool isAllButThisLgForTaskByLink = false;
    bool isItemClick = false;
    bool isSelectOnUpButton = false;
    bool scrolling = false;
    bool prevScrolling = false;
    bool isAnswerGiven = false;
    int buttonsSelectedCount = 0;
    bool isAllCorrectWhenUnselectIncorrect = false;

protected:
    using View = TaskChooseAnswers::View;
    bool IsView(View view) const { return task && task->view == view; }
    engine::Object* RayHitItem() const;
    void RedrawBubble();
    // The bubble's line of item idx ("\n- " + its text) at the end of answerText.
    void AddAnswerLine(int idx);
    // Drops the line of item idx and every line of the same text from answerText.
    void RemoveAnswerLine(int idx);
    // Makes `content` (the items' parent) a vertical list scrolling inside `parentArea`, whose
    // size is parentSize (scene units), its ends paddingY in; the list's masks stop at a shown
    // bottom bar. Sets scroller, which the content owns.
    void MakeListScroll(engine::Object& content, const engine::Object& parentArea, float paddingY);
    engine::Object* workArea = nullptr;

private:
    // Moves the title bubble in front of the list's top mask, which reaches up to the screen's
    // top edge to hide what scrolls out above and would hide the title behind it too.
    void KeepTitleInFrontOfMask(const ScrollingHelper& list);
    // The creation step: binds the task, takes its answers and asks for the screen areas.
    void CreateScreen();
    void FollowLink();
    // taskId when the lesson in play has that task, else -1 (no link).
    static int ExistingTaskId(int taskId);
    // The items whose lines answerText lists, in its order.
    std::vector<int> answerLines;
    // The background pictures could not be packed: no items, and the task is never set.
    bool itemsNotBuilt = false;
};

} // namespace pelluvia
