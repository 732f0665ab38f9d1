#pragma once

#include "content/TaskClassifyResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskClassify.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;
class ItemAnim;
class ScrollingHelper;

// The classify screen: one placeholder per group of the task (a grid cell in the work area,
// with the group's name and picture) and one question card at a time, which the child drags
// onto the placeholder of its group. A placed text joins its group's speech bubble as a small
// answer bubble; a placed picture is stacked in its cell. The task is done when every item is
// placed; the placed items are saved per group and restored. The text or picture mode and the
// card's fallback colour come from the first item of the first group that has items. With
// "h_scroll" or "v_scroll" each cell of a one-column grid (or of a two-cell grid) holds a
// scrolling strip instead: placed texts become cards in it, placed pictures a row of pictures,
// and the strip scrolls to the newest. Sizes are scene units; the cells and the card live under
// the work area. Main thread only.
class TaskClassifyScript final : public TaskScript
{
public:
    struct CAnswer
    {
        std::vector<int> answerDoneIdxs;
        std::vector<std::u16string> texts;
        std::vector<std::string> imagePaths;
        std::vector<std::shared_ptr<engine::Texture>> imageTextures;
        std::vector<engine::Color> bgColors;
        std::u16string groupName;
        std::string groupBgImagePath;
        std::shared_ptr<engine::Texture> groupBgImage;
        // Size the group picture is drawn at in its cell (scene units); zero without one.
        engine::Vec2 groupBgSize{0.0f};
        // Width and height of the pictures laid into the group's strip so far.
        engine::Vec2 contentSize{0.0f};
        // Cards or pictures in the group's strip.
        int currentCountItemsInGroup = 0;
        bool isEmptyGroup = false;
    };

    // The smallest size a group name is drawn at (scene units, 720 to the window's shorter
    // side): a lesson's smaller size, or a long name fitted into its cell, stops here.
    static constexpr float minGroupNameFontSize = 22.0f;
    // The share of the card text's alpha that an empty place's plus is drawn with.
    static constexpr float plusAlpha = 0.5f;

    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    void RunAnimOnStart() override;
    bool AnimHelper() override;
    void SaveResult() override;
    void OnDestroy() override;

    void SetAreas(std::vector<Task::Area>& areasData);
    // Every item placed: the answer count goes to the task and the completion is reported.
    bool CheckAllCorrect(bool isLoad);
    // The texts of group g's placed items in item order, then "" for each one not placed.
    std::vector<std::u16string> GetAnswTexts(int g) const;
    bool SetEqualFontSizeOnFinished();
    void LoadResult();

    engine::Object* Card() const { return trQuestArea; }
    const std::vector<engine::Object*>& Cells() const { return oGridCellAreas; }
    // The colour of group i's place: the task's placeholder colour, else the group's first item
    // colour, else a pale blue; clear for an empty group.
    engine::Color PlaceholderColor(int i) const;
    // One strip per cell in a strip mode (none for a layout that takes no strips).
    const std::vector<ScrollingHelper*>& ScrollHelpers() const { return scrollHelpers; }

    // A rounded card "card" of `size` under pTrfm at lPos: the caption in the middle (a faint plus
    // when empty), the title along its top when not empty, a shadow when the card is opaque. A
    // clear colour takes the work area's item colour, else white.
    engine::Object* CreateTextCard(engine::Object* pTrfm, engine::Vec2 lPos, engine::Vec2 size,
                                   std::u16string_view caption, std::u16string_view title,
                                   engine::Color cardColor) const;
    // Replaces the card's caption; an empty one shows the plus and hides the title.
    void SetCardCaption(engine::Object& card, std::u16string_view caption) const;
    // Item k of group g as a card (text) or a picture (image mode) at the end of the group's
    // strip, which scrolls to it.
    void AddCardToScroller(int answersGroupIdx, int answerIdx);
    void AddSpriteToScroller(int answersGroupIdx, int answerIdx, bool createShadow);
    bool IsAsking() const { return ShowNewQuestionCo.IsRunning(); }

    TaskClassify* task = nullptr;
    TaskClassifyResult* classifyResult = nullptr;
    std::vector<CAnswer> answerGroups;
    std::vector<int> validAnswerGroupIdxs;
    int answLengthMaxIdx = 0;
    int minFontSizeAnswer = -1;
    bool isAdditionalBoxColider = true;
    float distMin = 0.0f;
    int answGroupIdx = -1;
    int answItemIdx = -1;
    bool isImageMode = false;
    bool isImageQuestMode = false;
    int groupIdx = -1;
    engine::Vec3 QuestionStartPosition{0.0f};
    engine::Vec3 QuestionCentrePosition{0.0f};
    float autoShiftQuestPosY = 0.0f;
    float bubbleWidthPercent = 46.0f;
    engine::Vec2 itemSize{0.0f};
    engine::Color answerTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color answerBgColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color answerPlaceholderColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color answerBgShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Where the strips stand in their cells (a TaskUtils::Anchor: lower, middle or upper row).
    int cardAlignment = 0;
    engine::Color itemsFontColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color itemsFontEffectColor{0.0f, 0.0f, 0.0f, 0.0f};

private:
    void CreateScreen();
    // With the default areas, the work area grows down over the second one (which stays empty).
    void MergeDefaultWorkAreas(std::vector<Task::Area>& areasData) const;
    // Room for the question card at rest, clear of the places: returns half the width of a lane
    // down the middle that the cells must leave free, or 0 when the work area's top gave up a
    // band for the card (questionBandY) or neither fits.
    float ReserveQuestionRoom(int cols);
    void KeepCellsOutOfTheLane(float halfLane);
    // Shrinks itemSize so that a strip card fits the smallest cell.
    void FitItemSizeToCells();
    void CreateStrips(int cols);
    engine::Color CardTextColor() const;
    void LoadTextures();
    void Build();
    void CreatePlaceholdersGrid();
    void AddItemsToPlaceholders();
    void AddDropZone(int i);
    int CreateGroupName(int i);
    // Width of a group name's box across its whole cell (scene units): two padding units in from
    // each side, so a cell as wide as the screen keeps its name off the screen's edge.
    static float NameWidth(float cellWidth);
    // When a group name lies over its group's picture, moves every group name into a band along
    // its cell's top, a picture shrinking below it where it reaches into the band; leaves the
    // names where they are when none covers a picture.
    void KeepNamesClearOfPictures();
    // In text grid mode, narrows a side name to the band between its place's outer side and the
    // group's picture and centres it there; returns the name's x in its cell (scene units), 0 and
    // the name untouched without a picture or when the band is too narrow for it.
    float CentreNameBesidePicture(int i, IPelText& text);
    bool NameCoversPicture(int i, const engine::Object& name, IPelText& text) const;
    void MoveNameIntoBand(int i, engine::Object& name, IPelText& text);
    // True in text grid mode when every named place is at least `headingBandsPerPlace` name bands
    // high: the names then head their places instead of standing at their sides.
    bool TextPlacesTakeHeadings(const std::vector<std::pair<engine::Object*, IPelText*>>& names) const;
    static constexpr float headingBandsPerPlace = 6.0f;
    int GetMinFontSize();
    engine::Object* CreatePlaceholderBubble(int i);
    void QuestHolderCreate();
    void QuestHolderUpdate(const std::u16string& text, int group, int item);
    // The question card's plate colour: the work area's answer colour, else the first item's,
    // else white.
    engine::Color CardColor() const;
    engine::Object* CreateSprObj(int group, int item) const;
    void SetItemToAllPlaceholders();
    void PlaceInGroup(int g, int k);
    void RelayAnswers(int g);
    // Moves group g's answers bubble into the part of its place its name leaves free and returns
    // the size (scene units) its answers are fitted into.
    engine::Vec2 PlaceAnswersBubble(int g, engine::Object& bubble);
    engine::Routine ShowNewQuestion(float delay);
    engine::Routine AnimHelperIe();
    void Drop();
    engine::Object* DropTarget() const;
    // The card shows an item that is already in its group.
    bool IsPlaced(const ItemAnim* card) const;
    // The first item of the first group that has items (the mode and the fallback colour).
    const itemGroup::Items* FirstItem() const;

    engine::Object* workArea = nullptr;
    Task::Area workAreaData;
    // Middle of the question card's band (y in the work area's parent), when one was reserved.
    std::optional<float> questionBandY;
    std::vector<engine::Object*> oGridCellAreas;
    std::vector<ScrollingHelper*> scrollHelpers;
    engine::Object* trQuestArea = nullptr;
    engine::Rect rectQuestArea{};
    engine::Object* sprObj = nullptr;
    engine::Object* dragObj = nullptr;
    ItemAnim* dragObjScrt = nullptr;
    float dragPosZ = 0.0f;
    engine::Vec3 dragShift{0.0f};
    engine::RoutineHandle ShowNewQuestionCo;
    engine::RoutineHandle animHelperCo;
};

} // namespace pelluvia
