/*
 * Creates, runs, checks, saves and restores a choose-answers screen, with branches for the views
 * that share it. Creation is a chain of callbacks: the answers are chosen, then the areas,
 * pictures and backgrounds are loaded, and then the cells are built, the stored result is applied
 * and the task is set. After that the per-frame step turns presses and releases into selections
 * and raises a flag, on which the answers are checked and a link to another task is followed. The
 * answers and their item objects are parallel lists here, with ItemAnim::itemId as the index and
 * idMark as the answer's id. The selected flag on each item is the selection itself; the count,
 * the answer lines and the bubble text have to be changed along with it.
 */
#include "tasks/choice/TaskChooseAnswersScript.h"

#include "app/AppConfig.h"
#include "app/DirectionMode.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "settings/Settings.h"
#include "storage/SpriteCollectionUtils.h"
#include "storage/Storage.h"
#include "tasks/choice/CardGrid.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/toolkit/AreaHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ToggleS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>

namespace pelluvia
{

namespace
{

// The toggle view stores a switch at yes as +id and at no as -id. Answer 0 at no would be -0,
// read back as yes, so it is stored as the one value that negates no id; older stored results
// read as before.
constexpr std::int32_t storedNoForIdZero = std::numeric_limits<std::int32_t>::min();

// Answer 7 is stored as 7 at yes and as -7 at no. Answer 0 is stored as 0 at yes and as the
// reserved smallest value at no. ReadStoredToggle undoes this.
std::int32_t StoredToggleId(int id, bool yes)
{
    if (yes) return id;
    return id == 0 ? storedNoForIdZero : -id;
}

struct StoredToggle
{
    int id = 0;
    bool yes = true;
};

StoredToggle ReadStoredToggle(std::int32_t stored)
{
    // The reserved value has to be caught first: its absolute value does not fit the type, so
    // std::abs on it would be undefined. Otherwise 7 reads as {7, yes}, -7 as {7, no} and 0 as {0,
    // yes}.
    if (stored == storedNoForIdZero) return {0, false};
    return {std::abs(stored), stored >= 0};
}

} // namespace

// An object without a collider gives a zero size. Callers that divide by the size or need an
// extent must test for that, as CreateItemsInAreas does for the prefab.
engine::Vec2 TaskChooseAnswersScript::BoxSize(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
}

// Null covers an index out of range, an empty place in the list and an item without the component,
// so callers can loop over the whole list and skip nulls.
ItemAnim* TaskChooseAnswersScript::AnimAt(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= answerObjects.size() || !answerObjects[idx])
        return nullptr;
    return answerObjects[idx]->GetComponent<ItemAnim>();
}

// ---- creation ----

void TaskChooseAnswersScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    // The screen is created either here or in Start, when a deferred creation is pending; doing
    // both would fill the answers list twice.
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskChooseAnswersScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

TaskChooseAnswers* TaskChooseAnswersScript::ChooseModel(Task* model)
{
    return dynamic_cast<TaskChooseAnswers*>(model);
}

void TaskChooseAnswersScript::CreateScreen()
{
    // A current task of another kind comes back as null from ChooseModel, and nothing is created.
    task = ChooseModel(InitCurrentTask());
    if (!task) return;
    if (task->answers.empty())
    {
        Dbg::LogWarning("task.answers is null, quitting.");
        Quit();
        return;
    }
    imageMode = task->imageMode;
    std::size_t n = task->answers.size();
    if (IsView(View::ImagePairs))
    {
        // The shuffle comes before the limit, so that a task with more answers than the limit
        // deals different ones from time to time. It reorders the task's own list, not a copy.
        TaskUtils::ShuffleArray(task->answers);
        const int level = Settings::LevelOfDifficulty();
        std::size_t limit = 10;
        if (AppConfig::flavor == AppFlavor::Tovenka || level == 2)
            limit = 8;
        else if (level == 1)
            limit = 6;
        else if (level == 0)
            limit = 4;
        // n limits how many answers are looked at. With 12 answers at level 1 the first 6 after
        // the shuffle are taken; those that the language filter below drops are not made up from
        // the rest.
        n = std::min(n, limit);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!task->IsAnswRelevantByLang(static_cast<int>(i))) continue;
        answers.push_back(task->answers[i]);
        // The pairs view gets every answer twice, one for either card of the pair, so two items
        // later share an idMark.
        if (IsView(View::ImagePairs)) answers.push_back(task->answers[i]);
    }
    // Answers all tagged for other languages leave nothing to choose: the task ends as one
    // without answers does, rather than standing empty with the forward button off.
    if (answers.empty())
    {
        Dbg::LogWarning("task.answers has none for the language \"" + Settings::Language() + "\", quitting.");
        Quit();
        return;
    }
    if (IsView(View::ImagePairs))
    {
        // A random key is drawn for every card and the cards are sorted by it, which mixes the two
        // halves of the pairs. The comparison looks at the key alone, so Answer needs no order of
        // its own.
        std::vector<std::pair<std::uint32_t, Answer>> keyed;
        for (Answer& answer : answers)
            keyed.emplace_back(static_cast<std::uint32_t>(TaskUtils::rnd()()), std::move(answer));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        answers.clear();
        for (auto& entry : keyed)
            answers.push_back(std::move(entry.second));
    }
    chooseResult = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        const Answer& answer = answers[i];
        // These names and texts are built in the final order of answers, so they must come after
        // the shuffle; CreateAnswersButtons reads the texts by the same index.
        texShortNames.push_back(!answer.imageTexts.empty() ? engine::Utf::ToUtf8(answer.imageTexts.front())
                                                           : "ShortText" + std::to_string(i));
        answerTxts.push_back(engine::Utf::ToUtf8(answer.text));
    }
    // This hook finds the answers and the stored result ready, but choiceSingle and
    // isShowFinishEffect are set just after it, so an override cannot rely on them.
    SetOnStart();
    choiceSingle = task->choice == TaskChooseAnswers::Choice::Single;
    isShowFinishEffect = choiceSingle || !task->allAnswersCorrect;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider* collider)
                  { SetAreas(areas, collider); });
}

void TaskChooseAnswersScript::SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider)
{
    if (areasData.empty() || !task) return;
    const float p = PelluviaController::padding;
    for (Task::Area& area : areasData)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (!object) continue;
        if (area.name == "bubble")
        {
            const engine::Vec3 at = object->LocalPosition();
            object->SetLocalPosition({at.x, at.y, -1.5f * p});
            if (!task->isAnswersInTitle) continue;
            bubbleAreaSize = {area.rect.width, area.rect.height};
            oBubbleUI = object;
            if (auto* bubble = object->GetComponentInChildren<BubbleUI_Script>())
            {
                // tailLeft counts in percent across the bubble, with 50 as the middle, over 95
                // percent of its width. With a width of 200, a tailLeft of 75 gives 25 * 190 / 100
                // = 47.5. Zero or less means that no place was given and leaves the tail in the
                // middle.
                const float tailX = task->tailLeft > 0.0f ? (task->tailLeft - 50.0f) *
                                                                (area.rect.width * 95.0f / 100.0f) / 100.0f
                                                          : 0.0f;
                bubble->SetTail(tailRightOrient, task->tailTop, tailX, area.bgColor);
            }
        }
        else if (area.name == "work")
        {
            workArea = object;
            // A clear colour counts as not given, so the default stays. The shadow colour below is
            // taken as it comes, clear or not.
            if (!ColorUtils::IsClear(area.itemsFontColor)) itemFontColorDef = area.itemsFontColor;
            itemFontShadowColorDef = area.itemsFontEffectColor;
            if (!ColorUtils::IsClear(area.selectedItemsFontColor))
                selectedItemFontColor = area.selectedItemsFontColor;
            // Paddings, spacings and sizes are given in hundredths of the screen height. With a
            // height of 160 a padding of (5, 2) becomes (8, 3.2).
            const float unit = PelluviaController::ScreenHeight / 100.0f;
            const auto scaled = [unit](engine::Vec2 v, engine::Vec2& out)
            {
                // A vector of practically zero length counts as not given and leaves the present
                // value alone.
                if (v.x * v.x + v.y * v.y >= 1e-10f) out = v * unit;
            };
            scaled(area.itemsPadding, itemsPadding);
            scaled(area.itemsSpacing, itemsSpacing);
            scaled(area.itemsSize, itemsSize);
            checkMarkColor = area.selectedItemsBgColor;
            itemsAlignment = area.itemsAlignment;
            isItemsScrollable = area.isScrollable;
            askedGridRows = area.itemsGridRows;
            askedGridCols = area.itemsGridCols;
            // The path is copied, because the texture callback may run after the areas' data is
            // gone.
            const std::string bgPath = area.itemsBgImagePath;
            if (!task->imagePath.empty() &&
                (task->viewStr == "positioned_buttons" || task->viewStr == "drop"))
            {
                const engine::Handle<TaskChooseAnswersScript> self(this);
                Storage::GetTexture(task->imagePath,
                                    [self, bgPath](std::shared_ptr<engine::Texture> texture)
                                    {
                                        if (TaskChooseAnswersScript* screen = self.Get())
                                            screen->LoadTextures(std::move(texture), bgPath);
                                    });
            }
            else
            {
                LoadTextures(nullptr, bgPath);
            }
        }
    }
}

void TaskChooseAnswersScript::LoadTextures(std::shared_ptr<engine::Texture> imageTexture,
                                           const std::string& itemsBgImagePath)
{
    // Text-only answers still need one texture each, because the number of textures decides the
    // grid.
    if (task && task->onlyTextInAnswers)
    {
        // A blank stand-in per answer; the work area's items background goes with the pictures.
        std::vector<std::shared_ptr<engine::Texture>> blanks;
        for (std::size_t i = 0; i < answers.size(); ++i)
            blanks.push_back(std::make_shared<engine::Texture>(4, 4));
        LoadBackGrdTextures(std::move(blanks), "");
        return;
    }
    // An answer without a picture keeps an empty path in the list, so that a texture's index stays
    // its answer's index.
    std::vector<std::string> paths;
    for (const Answer& answer : answers)
        paths.push_back(answer.imagePaths.empty() ? std::string() : answer.imagePaths.front());
    const engine::Handle<TaskChooseAnswersScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self, itemsBgImagePath](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskChooseAnswersScript* screen = self.Get())
                                 screen->LoadBackGrdTextures(std::move(textures), itemsBgImagePath);
                         });
}

void TaskChooseAnswersScript::LoadBackGrdTextures(std::vector<std::shared_ptr<engine::Texture>> textures,
                                                  const std::string& itemsBgImagePath)
{
    // Without a work area there is nowhere to put the items. The creation chain ends here and
    // SetTask is not reached from it.
    if (!workArea) return;
    // The loader's list is brought to one entry per answer; places it did not fill become null.
    textures.resize(answers.size());
    std::vector<std::string> paths;
    bool any = false;
    for (const Answer& answer : answers)
    {
        std::string path;
        // The answer's own background goes first, then the one of the area, then the answer's
        // second picture. The area's background therefore hides second pictures for the whole
        // list.
        if (!answer.bgImagePath.empty())
            path = answer.bgImagePath;
        else if (!itemsBgImagePath.empty())
            path = itemsBgImagePath;
        else if (answer.imagePaths.size() > 1 && !answer.imagePaths[1].empty())
            path = answer.imagePaths[1];
        any = any || !path.empty();
        paths.push_back(std::move(path));
    }
    // With no background path at all the null list makes CreateAnswersButtons use the plain answer
    // plate. A single path is enough to take the other way, on which answers without one have an
    // empty path.
    if (!any)
    {
        CreateItemsInAreas(*workArea, textures, nullptr);
        return;
    }
    const engine::Handle<TaskChooseAnswersScript> self(this);
    // The textures are captured by value because this method's own list is gone when the callback
    // runs. The screen and its work area are tested again there for the same reason.
    Storage::GetTextures(std::move(paths),
                         [self, textures](std::vector<std::shared_ptr<engine::Texture>> backgrounds)
                         {
                             TaskChooseAnswersScript* screen = self.Get();
                             if (!screen || !screen->workArea) return;
                             backgrounds.resize(textures.size());
                             screen->CreateItemsInAreas(*screen->workArea, textures, &backgrounds);
                         });
}

void TaskChooseAnswersScript::CreateItemsInAreas(
    engine::Object& parentArea, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<std::shared_ptr<engine::Texture>>* bgTextures)
{
    engine::Object* prefObj = GetAreaPrefabs();
    // Without a prefab the grid is not worked out and CreateAnswersButtons returns at once, but
    // the hooks, the stored result and SetTask below still run.
    if (prefObj)
    {
        engine::Vec2 areaSize = BoxSize(parentArea);
        // The pairs' area is at most half as wide again as it is high: a square of its height
        // left the cards of a landscape window too narrow for their words.
        if (IsView(View::ImagePairs) && areaSize.x > 1.5f * areaSize.y)
        {
            // A 200 by 100 area becomes 150 by 100. The collider is narrowed too, because the cell
            // builders are handed the area itself and would otherwise spread the cards over its
            // old width.
            areaSize.x = 1.5f * areaSize.y;
            if (auto* box = parentArea.GetComponent<engine::BoxCollider>()) box->size.x = areaSize.x;
        }
        parentSize = areaSize;
        prefSize = BoxSize(*prefObj);
        // The prefab's size sets the shape of the cells, so a zero size cannot be used. A text
        // lends its container's size; anything else counts as a square of one padding.
        if (prefSize.x <= 0.0f || prefSize.y <= 0.0f)
        {
            if (auto* text = prefObj->GetComponent<IPelText>())
                prefSize = text->TextContainerSize();
            else
                prefSize = engine::Vec2(PelluviaController::padding);
        }
        // Pictures are shown as large as the area lets them, a short last row standing centred:
        // a grid without a short row kept three pictures of a portrait window in one thin column.
        // The pairs' cards are drawn square whatever their cells, so they count as squares.
        const engine::Vec2 grid =
            IsView(View::Images) || IsView(View::Bubble)
                ? CardGrid::LargestCells(parentSize, prefSize, static_cast<int>(textures.size()))
            : IsView(View::ImagePairs)
                ? CardGrid::LargestCells(parentSize, engine::Vec2(1.0f), static_cast<int>(textures.size()))
                : TaskUtils::GetOptimalColRowCount(parentSize, prefSize, static_cast<int>(textures.size()),
                                                   false, true);
        columnCount = static_cast<int>(grid.x);
        rowCount = static_cast<int>(grid.y);
        // A small pairs grid of one or two columns is turned on its side in a lower area: 2
        // columns and 3 rows become 3 columns and 2 rows.
        if (IsView(View::ImagePairs) && columnCount <= 2 && textures.size() <= 9)
        {
            if (auto* box = parentArea.GetComponent<engine::BoxCollider>()) box->size.y *= 0.7f;
            std::swap(columnCount, rowCount);
        }
    }
    CreateAnswersButtons(prefObj, parentArea, textures, bgTextures);
    // Cells that could not be built leave the task unset on purpose, so the steps below must not
    // run.
    if (itemsNotBuilt) return;
    OnCreateAnswers();
    // Clearing comes before loading: it puts each item into its unselected look, and after
    // LoadResult it would wipe the restored selection. SetTask stands last, when the items and
    // their state are complete.
    UnselectButtons();
    LoadResult();
    OnAfterLoadResult();
    SetTask();
}

void TaskChooseAnswersScript::CreateAnswersButtons(
    engine::Object* prefObj, engine::Object& parentArea,
    const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<std::shared_ptr<engine::Texture>>* bgTextures)
{
    if (!prefObj) return;
    engine::World& world = GetWorld();
    const float p = PelluviaController::padding;
    // The prefab is still needed by SetItemsToAreas at the end, so it is parked under the common
    // objects root, out of the screen's own tree, until it is destroyed there.
    if (engine::Object* root = PelluviaController::objectsTrf.Get()) prefObj->SetParent(root, false);
    prefObj->SetLocalPosition({0.0f, 0.0f, 50.0f});

    engine::Object* cell = nullptr;
    float k = 0.25f;
    bool isBgTextures = false;
    if (bgTextures)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < bgTextures->size(); ++i)
            names.push_back("bgimage_" + std::to_string(i));
        engine::Object* collection = SpriteCollectionUtils::CreateCollection(*bgTextures, names, true, true);
        // The collection's sprite object, showing its first picture, is the cell template.
        engine::Object* spriteObject = collection ? collection->FindChild("sprite") : nullptr;
        if (!spriteObject)
        {
            Dbg::LogWarning("Not create antlas from bgTextures!");
            // This early return does not reach the clean-up at the end of the method, so the
            // prefab is destroyed here.
            TaskUtils::DestroyTrf(prefObj);
            // Nothing more is built and the task is not set: the base's load watchdog ends it.
            itemsNotBuilt = true;
            return;
        }
        SpriteCollectionUtils::SetCreatedCollection(GetObject(), "");
        cell = spriteObject;
        k = 1.0f;
        isBgTextures = true;
        if (auto* sprite = cell->GetComponent<engine::SlicedSprite>()) sprite->border = engine::Vec4(0.0f);
    }
    else
    {
        engine::Object& answerCell = ChoiceTemplates::AnswerPlate(world);
        cell = &world.Instantiate(answerCell, nullptr);
        TaskUtils::DestroyTrf(&answerCell);
        if (auto* sprite = cell->GetComponent<engine::SlicedSprite>()) sprite->border = engine::Vec4(0.45f);
    }
    // The sprite scale sets how large the slices' edges are drawn; the cells keep their size.
    if (auto* sprite = cell->GetComponent<engine::SlicedSprite>()) sprite->scale = engine::Vec2(k);
    if (engine::Object* highlight = cell->FindChild("highlightSprite"))
        if (auto* sprite = highlight->GetComponent<engine::SlicedSprite>()) sprite->scale = engine::Vec2(k);
    // The template becomes a child of this screen with its local placement kept. It is destroyed
    // further down, once the layout helpers have made their cells.
    cell->SetParent(&GetObject(), false);

    engine::Vec2 areaPadding{0.0f};
    engine::Vec2 areaSpacing{0.0f};
    engine::Color areasColor{0.0f, 0.0f, 0.0f, 0.0f};
    SetAreasGridProperty(areaPadding, areaSpacing, areasColor);

    // Every answer starts with a list of one clear colour, and a parsed list replaces it only when
    // it is not empty, so front() below has something to return.
    itemsColors.assign(answers.size(), ItemColorList{{engine::Color(0.0f, 0.0f, 0.0f, 0.0f)}});
    std::vector<engine::Color> areasColors(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        const std::string& spec = answers[i].itemBgColor;
        if (!spec.empty())
        {
            std::vector<engine::Color> parsed;
            std::size_t start = 0;
            // The colours are split at semicolons and empty parts are skipped, so "a;;b" gives
            // two. When no semicolon is left, find returns npos, min turns it into the length, and
            // start then passes the end and stops the loop.
            while (start <= spec.size())
            {
                const std::size_t end = std::min(spec.find(';', start), spec.size());
                if (end > start)
                    parsed.push_back(ColorUtils::GetColorFromRGBAstr(spec.substr(start, end - start)));
                start = end + 1;
            }
            if (!parsed.empty()) itemsColors[i].colors = parsed;
        }
        const auto& list = itemsColors[i].colors;
        // With three or more colours the third one is the plate's; with fewer the first is. A
        // clear result becomes white, so that the plate stays visible.
        areasColors[i] = list.size() >= 3 ? list[2] : list.front();
        if (ColorUtils::IsClear(areasColors[i])) areasColors[i] = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    if (ColorUtils::IsClear(areasColor) && !areasColors.empty()) areasColor = areasColors.front();

    float shift = 0.0f;
    bool gridCells = false;
    // The branches differ in who decides the layout: the text lengths for toggles and scrolled
    // text, the area's own grid or fixed item sizes for menus, and otherwise the grid that
    // CreateItemsInAreas computed.
    if (IsView(View::Toggle) || (IsView(View::Default) && isItemsScrollable))
    {
        answerObjects = TaskUtils::CreateTextPanels(*cell, parentArea, parentSize, areaPadding, answerTxts,
                                                    areasColor, itemsAlignment, 3);
    }
    else if (IsView(View::Shop) && !isItemsScrollable && askedGridRows > 0 && askedGridCols > 0 &&
             askedGridRows * askedGridCols >= static_cast<int>(textures.size()))
    {
        // A menu whose area names its grid is laid out as asked rather than in one column.
        answerObjects = TaskUtils::CreateAreasGrid(askedGridRows, askedGridCols, parentArea, engine::Vec2(p),
                                                   engine::Vec2(p), true, task->itemType, areasColor, cell,
                                                   nullptr, false);
    }
    else if (IsView(View::Shop) || (IsView(View::Images) && isItemsScrollable))
    {
        answerObjects = TaskUtils::CreateSquarePlaceholders(*cell, static_cast<int>(textures.size()),
                                                            itemsSize, parentArea, parentSize, areaPadding,
                                                            areaSpacing, areasColor, task->itemType);
        if (!answerObjects.empty() && answerObjects.back())
        {
            // This centres a short list in the area. With a height of 100, the last cell at 30,
            // items 20 high and a padding of 4, the used height is 36 and the shift (100 - 36) / 2
            // - 4 = 28. A list longer than the area would give a negative shift, which is held at
            // 0 so that its top stays in place.
            shift = (parentSize.y - (std::abs(answerObjects.back()->LocalPosition().y) + itemsSize.y / 2.0f -
                                     areaPadding.y)) /
                        2.0f -
                    areaPadding.y;
            shift = std::max(shift, 0.0f);
        }
    }
    else
    {
        gridCells = true;
        const bool extend = !answers.empty() && !answers.front().text.empty();
        answerObjects =
            TaskUtils::CreateAreasGrid(rowCount, columnCount, parentArea, engine::Vec2(p), engine::Vec2(p),
                                       true, task->itemType, areasColor, cell, nullptr, extend);
    }
    // A grid has room for more cells than answers when they do not fill its last row: the cells
    // beyond the answers would stand as blank cards.
    for (std::size_t i = answers.size(); i < answerObjects.size(); ++i)
        if (answerObjects[i]) GetWorld().Destroy(*answerObjects[i]);
    // After this there are no more items than answers. The loops over answerObjects rely on it
    // when they read answers[i] without a bounds check.
    answerObjects.resize(std::min(answerObjects.size(), answers.size()));
    // Square cards in wide cells stood far apart, a short last row hanging at the left: the
    // plates of these views stand together, every row centred.
    if (gridCells && (IsView(View::Default) || IsView(View::Bubble) || IsView(View::Images)))
        CardGrid::Gather(answerObjects, 4.0f * p);
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        engine::Object* item = answerObjects[i];
        if (!item) continue;
        ItemAnim* anim = item->GetComponent<ItemAnim>();
        if (!anim) anim = &item->AddComponent<ItemAnim>();
        // idMark is what the result stores, so a saved choice survives another order of the cards.
        // itemId is the place in the lists, and the press handling indexes with it.
        anim->idMark = answers[i].id;
        anim->text = engine::Utf::ToUtf16(answerTxts[i]);
        anim->itemId = static_cast<int>(i);
        // The shift comes before startPosition is taken, so that the remembered place is the one
        // the item really stands at.
        if (shift > 0.0f) item->Translate({0.0f, -shift, 0.0f});
        anim->startPosition = item->LocalPosition();
        // RayHitItem accepts only objects with this tag; an item without it could not be pressed.
        item->SetTag("item");
        if (isBgTextures && !item->GetComponent<engine::BoxCollider>())
        {
            // The trigger area covers the cell's picture as drawn.
            auto& box = item->AddComponent<engine::BoxCollider>();
            if (const auto* sprite = item->GetComponent<engine::SlicedSprite>())
            {
                const engine::Rect drawn = sprite->LocalRect();
                box.size = {drawn.width, drawn.height, 0.0f};
                box.center = {drawn.Center().x, drawn.Center().y, 0.0f};
            }
        }
    }
    TaskUtils::DestroyTrf(cell);

    if (!answerObjects.empty() && answerObjects.front())
    {
        // The scroller is added to the object that holds the cells, so that the list moves as one.
        if (isItemsScrollable && answerObjects.front()->Parent())
            MakeListScroll(*answerObjects.front()->Parent(), parentArea, areaPadding.y);
        if (const auto* sprite = answerObjects.front()->GetComponent<engine::SlicedSprite>())
        {
            const float w = sprite->dimensions.x;
            // A selected item may grow into part of the padding round it, but by a fifth at most.
            // With k = 1, a width of 20 and a padding of 2 the factor is 22.6 / 20 = 1.13; with no
            // padding it is 1 and selection does not enlarge the item.
            if (w > 0.0f) scaleDef = std::min((k * w + 1.3f * areaPadding.x) / (k * w), 1.2f);
        }
        SetItemsToAreas(prefObj, textures, areasColors, answerTxts, isBgTextures);
    }
    TaskUtils::DestroyTrf(prefObj);
}

// With these zeros the cells get no extra padding or spacing, and the scale for selected items
// comes out as 1.
void TaskChooseAnswersScript::SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                                                   engine::Color& areasColor)
{
    areaPadding = engine::Vec2(0.0f);
    areaSpacing = engine::Vec2(0.0f);
    areasColor = TaskUtils::colorZero;
}

// ---- per frame ----

void TaskChooseAnswersScript::Update()
{
    UpdateThis();
}

engine::Object* TaskChooseAnswersScript::RayHitItem() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return nullptr;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    // Only the object that the ray reports counts. Something without the tag in front of an item
    // hides it from the pointer.
    if (!hit || !hit->object || !hit->object->CompareTag("item")) return nullptr;
    return hit->object;
}

void TaskChooseAnswersScript::UpdateBase()
{
    if (IsPaused() || !IsLoaded()) return;
    if (scroller && isItemsScrollable)
    {
        scroller->ScrollController();
        if (scroller->didScrolling || scroller->isAnimating())
        {
            scrolling = true;
            prevScrolling = true;
        }
        else
        {
            // The flag outlives the movement by one frame: in the first still frame scrolling
            // takes the old true value, in the next it turns false. A finger lifted just as the
            // list stops is thus not taken for a tap.
            scrolling = prevScrolling;
            prevScrolling = false;
        }
    }
    // A finished task takes no more presses, but an item that is still held is let through, so
    // that its release can be handled.
    if (CurrStatusFromResult() == TaskResult::Status::Done &&
        (isShowFinishEffect || PelluviaController::IsNewNavi) && !dragObj && !dragAnim)
    {
        if (IsView(View::Toggle))
            for (engine::Object* item : answerObjects)
            {
                auto* toggle = item ? item->GetComponentInChildren<ToggleS>() : nullptr;
                if (!toggle) continue;
                // The toggles are switched off together, so one that is already off means that the
                // work was done in an earlier frame.
                if (!toggle->Enabled()) break;
                toggle->SetEnabled(false);
            }
        return;
    }
    UpdateHelper(dragObj == nullptr);

    if (InputS::GetMouseButtonDown(0) && !scrolling)
    {
        engine::Object* hit = RayHitItem();
        ItemAnim* anim = hit ? hit->GetComponent<ItemAnim>() : nullptr;
        if (anim && !dragObj && !dragAnim)
        {
            if (HintsPanelView::IsInstance() && HintsPanelView::Instance()->IsPanelShown())
                HintsPanelView::Instance()->HidePanel(0.5f);
            dragObj = hit;
            itemAnimSel = anim;
            isItemClick = true;
            StopShowDonePanel();
            showDonePanelDelayedForOldNav = true;
            // With selection on release the press shows just the effect; otherwise the item is
            // selected at once and a release elsewhere takes it back further down.
            if (isSelectOnUpButton)
                ClickDownItemEffect(anim->itemId, true, false);
            else
                SelectButton(anim->itemId, false);
            if (doDrag)
            {
                const engine::Vec3 at = hit->Position();
                // The held item is moved 10 units along z from the others, and the distance
                // between its centre and the pointer is kept, so that it does not jump to the
                // pointer when the drag starts.
                dragPosZ = at.z - 10.0f;
                shiftDrag = {at.x - posDrag.x, at.y - posDrag.y};
            }
        }
        // A new press drops the link of the answer before it, even when it hits no item, so an old
        // link is not followed later.
        answerGotoTaskId = -1;
    }

    if (InputS::GetMouseButtonUp(0))
    {
        // A release with no item pressed ends the frame's step here.
        if (!itemAnimSel) return;
        const int idx = itemAnimSel->itemId;
        bool onItem = false;
        if (!scrolling)
            if (engine::Object* hit = RayHitItem())
                if (const auto* anim = hit->GetComponent<ItemAnim>()) onItem = anim->itemId == idx;
        if (onItem)
        {
            if (isItemClick)
            {
                isItemClick = false;
                if (isSelectOnUpButton) SelectButton(idx, false);
                if (static_cast<std::size_t>(idx) < answers.size())
                {
                    // The link is noted here and followed in FollowLink, after the check in
                    // OnUpdate.
                    answerGotoTaskId = ExistingTaskId(answers[idx].gotoTaskId);
                    isAllButThisLgForTaskByLink = IsView(View::Shop) && answers[idx].isCorrect;
                }
            }
            ClickUpItemEffect(idx, false);
        }
        else
        {
            // Taking the choice back is needed only when the press itself had selected; with
            // selection on release nothing has been chosen yet.
            if (isItemClick && !isSelectOnUpButton) UnSelectButton(idx, false);
            ClickUpItemEffect(idx, true);
        }
        dragObj = nullptr;
        itemAnimSel = nullptr;
    }

    if (dragObj && doDrag)
    {
        dragObj->SetPosition({posDrag.x + shiftDrag.x, posDrag.y + shiftDrag.y, dragPosZ});
        const engine::Vec3 at = dragObj->Position();
        // The ray is cast only after the item has moved more than 3 units up or down since the
        // last test, not for every small motion. Sideways movement does not trigger it.
        if (std::abs(at.y - dragPosLast.y) > 3.0f)
        {
            dragPosLast = {at.x, at.y};
            if (const auto* physics = GetWorld().GetSystem<engine::Physics>())
            {
                // The ray starts 2 units beyond the held item and runs away from it, so that it
                // finds what lies behind instead of the item itself.
                const engine::Ray ray{{posDrag.x, posDrag.y, at.z + 2.0f}, {0.0f, 0.0f, 1.0f}};
                if (const auto hit = physics->Raycast(ray, 200.0f);
                    hit && hit->object && hit->object->CompareTag("item"))
                    if (auto* over = hit->object->GetComponent<ItemAnim>();
                        over && !isItemAnimated && itemAnimSel)
                    {
                        // The flag blocks another swap until it is cleared elsewhere, so that one
                        // overlap does not start the effect again and again.
                        isItemAnimated = true;
                        DragItemEffect(*over, *itemAnimSel);
                    }
            }
        }
    }

    // A scroll that starts after the press turns the press into a scroll: the item gets its
    // release effect now and is let go, so the real release finds no pressed item and does
    // nothing.
    if (scrolling && itemAnimSel && itemAnimSel->isSelected && isItemClick)
    {
        ClickUpItemEffect(itemAnimSel->itemId, true);
        dragObj = nullptr;
        itemAnimSel = nullptr;
        isItemClick = false;
    }
    // A release handled above has already raised isAnswerGiven, so its check runs in the same
    // frame.
    OnUpdate();
}

void TaskChooseAnswersScript::OnUpdate()
{
    if (!isAnswerGiven) return;
    // The check comes before the link is followed, because for a single choice it drops a link to
    // a task that the lesson lacks and counts a correct answer as complete only when no link is
    // left.
    CheckAllCorrect(false);
    isAnswerGiven = false;
    FollowLink();
}

// Turns a link into one that can be followed: the same id when the lesson has that task, or else
// -1, which stands for no link throughout this code.
int TaskChooseAnswersScript::ExistingTaskId(int taskId)
{
    const auto& lesson = LessonInPlay::Get();
    // A link to a task the lesson lacks would open the lesson's information screen instead.
    if (taskId < 0 || !lesson || lesson->GetTaskIdxByTaskId(taskId) < 0) return -1;
    return taskId;
}

void TaskChooseAnswersScript::FollowLink()
{
    const auto& lesson = LessonInPlay::Get();
    if (answerGotoTaskId < 0 || !lesson || !task) return;
    const int target = lesson->GetTaskIdxByTaskId(answerGotoTaskId);
    if (target < 0) return;
    SetShowStarScoreOnExit(false);
    // Following a link clears the stored results of this task's group, so that its tasks start
    // afresh; the music view and menus keep theirs.
    if (!IsView(View::Music) && !IsView(View::Shop)) LessonResult::DeleteTaskGroupResult(task);
    // The tag is written on the target task before the jump is raised, so it is there when that
    // task opens. An ordinary link clears what an earlier jump left.
    if (Task* next = lesson->GetTaskByIndex(target))
        next->shop_tag = isAllButThisLgForTaskByLink ? "allButThisLg" : "";
    goToTaskRequested.Raise(target);
}

void TaskChooseAnswersScript::MakeListScroll(engine::Object& content, const engine::Object& parentArea,
                                             float paddingY)
{
    auto& helper = content.AddComponent<ScrollingHelper>();
    scroller = helper.SetScrollController(DirectionMode::Vertical, parentSize, true, true, paddingY, 0.0f,
                                          nullptr, false);
    KeepTitleInFrontOfMask(helper);
    // A scrolled list selects on press, whatever the view had set; UpdateBase lets the item go
    // again when the press turns out to be a scroll.
    isItemsScrollable = true;
    isSelectOnUpButton = false;
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    // A work area that reaches down behind the shown bar keeps its bottom mask, with its top
    // edge on the bar's, so that the list ends at the bar and shows nowhere round it.
    const float lower = parentArea.Position().y - BoxSize(parentArea).y / 2.0f;
    // The comparison allows for 5 percent more than the bar's height. With a screen 160 high and a
    // bar of 10 the limit is 10.5 - 80 = -69.5, so an area ending at -75 has its mask adjusted.
    // The max below only raises the mask and leaves one that already stands higher.
    if (scene.naviBarVisible &&
        lower < PelluviaController::NaviBarHeight() * 1.05f - PelluviaController::ScreenHeight / 2.0f)
        if (engine::Object* mask = content.FindChild("oMaskTk2dBot"))
        {
            const engine::Vec3 at = mask->Position();
            mask->SetPosition({at.x, std::max(at.y, PelluviaController::NaviBarTopYPos()), at.z});
        }
}

void TaskChooseAnswersScript::KeepTitleInFrontOfMask(const ScrollingHelper& list)
{
    engine::Object* header = HeaderArea();
    const engine::DepthMask* mask = list.TopMask();
    if (!header || !mask) return;
    // A smaller z is nearer to the viewer here. The mask's front lies its depth before its centre,
    // and the title's farthest part has to stay before that front or it would be cut off with the
    // list.
    const float surface = mask->GetObject().Position().z - mask->depth;
    float farthest = header->Position().z;
    for (const engine::Drawable* part : header->GetComponentsInChildren<engine::Drawable>(true))
        farthest = std::max(farthest, part->GetObject().Position().z);
    if (farthest < surface) return;
    const engine::Vec3 at = header->LocalPosition();
    // With the front at -2, the farthest part at 1 and a padding of 2, the title moves by -3 and a
    // further -0.5, which puts that part at -2.5. The whole header moves, so its parts keep their
    // order.
    header->SetLocalPosition({at.x, at.y, at.z - (farthest - surface) - PelluviaController::padding / 4.0f});
}

// ---- selection ----

void TaskChooseAnswersScript::RedrawBubble()
{
    // Views without an answer bubble leave oBubbleUI empty, so the selection code can call this
    // after each change without asking which view it is.
    if (!oBubbleUI) return;
    if (auto* bubble = oBubbleUI->GetComponentInChildren<BubbleUI_Script>())
        bubble->BubbleAllUpdate(sTitle, answerText, bubbleAreaSize);
}

void TaskChooseAnswersScript::AddAnswerLine(int idx)
{
    // The list of indices is kept beside the text, because RemoveAnswerLine builds the text again
    // from it instead of cutting a line out.
    answerLines.push_back(idx);
    if (const ItemAnim* anim = AnimAt(idx)) answerText += u"\n- " + anim->text;
}

void TaskChooseAnswersScript::RemoveAnswerLine(int idx)
{
    const ItemAnim* removed = AnimAt(idx);
    if (!removed) return;
    // Every line of the same text goes: two answers that read alike share one line's fate.
    const std::u16string text = removed->text;
    std::erase_if(answerLines,
                  [&](int item)
                  {
                      const ItemAnim* anim = AnimAt(item);
                      return item == idx || (anim && anim->text == text);
                  });
    answerText.clear();
    for (const int item : answerLines)
        if (const ItemAnim* anim = AnimAt(item)) answerText += u"\n- " + anim->text;
}

void TaskChooseAnswersScript::SelectButton(int idx, bool isLoad)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    if (choiceSingle)
    {
        // In a single choice everything is cleared first, so pressing the chosen answer again
        // leaves it chosen. The text and its lines are then replaced as a whole, because
        // UnselectButtons does not touch them.
        UnselectButtons();
        answerText = u"- " + anim->text;
        answerLines.assign(1, idx);
        anim->isSelected = true;
        ClickDownItemEffect(idx, true, isLoad);
    }
    else if (anim->isSelected)
    {
        anim->isSelected = false;
        ClickDownItemEffect(idx, false, isLoad);
        RemoveAnswerLine(idx);
        --buttonsSelectedCount;
    }
    else
    {
        anim->isSelected = true;
        ClickDownItemEffect(idx, true, isLoad);
        AddAnswerLine(idx);
        ++buttonsSelectedCount;
        // The new answer is kept and an older one gives way. With a maximum of 2 and items 0 and 3
        // selected, pressing 5 makes the count 3, so item 0 is dropped and the count returns to 2.
        if (buttonsSelectedCount > task->maxCorrectAnswers) UnselectAllotExceptOne(anim->itemId);
    }
    RedrawBubble();
}

void TaskChooseAnswersScript::UnselectAllotExceptOne(int idxButton)
{
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        ItemAnim* anim = AnimAt(static_cast<int>(i));
        if (!anim || !anim->isSelected || static_cast<int>(i) == idxButton) continue;
        anim->isSelected = false;
        RemoveAnswerLine(static_cast<int>(i));
        ClickDownItemEffect(static_cast<int>(i), false, true);
        --buttonsSelectedCount;
        // One item is enough, because the count passes the maximum by one at a time. The one
        // dropped is the first in list order, not the one chosen longest ago.
        break;
    }
    RedrawBubble();
}

// Takes back the selection that a press made when the release falls outside the item. It leaves
// the item's look alone, since UpdateBase calls ClickUpItemEffect right after it.
void TaskChooseAnswersScript::UnSelectButton(int idx, bool isLoad)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    if (choiceSingle)
    {
        UnselectButtons();
        answerText.clear();
        answerLines.clear();
        anim->isSelected = false;
    }
    else if (anim->isSelected)
    {
        anim->isSelected = false;
        RemoveAnswerLine(idx);
        --buttonsSelectedCount;
    }
    RedrawBubble();
}

// Resets the flags, looks and count but leaves the answer text and lines as they are. The
// single-choice callers replace those themselves.
void TaskChooseAnswersScript::UnselectButtons()
{
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (ItemAnim* anim = AnimAt(static_cast<int>(i)))
        {
            anim->isSelected = false;
            ClickDownItemEffect(static_cast<int>(i), false, true);
        }
    buttonsSelectedCount = 0;
}

void TaskChooseAnswersScript::ClickUpItemEffect(int idx, bool isClickOutsideButton)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    engine::Object& item = anim->GetObject();
    if (choiceSingle)
    {
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        // A scale animation still running from the press is ended first, so that two of them do
        // not pull at the same item.
        tweens.Kill(item);
        tweens.Scale(item, engine::Vec3(1.0f), 0.2f);
    }
    else
    {
        // Selected square items grow a little less than others: a scaleDef of 1.13 becomes about
        // 1.06. An unselected item goes back to its full size of 1.
        const float square = task->itemType == TaskChooseAnswers::ItemType::Square ? 0.94f : 1.0f;
        anim->DoEffScale(anim->isSelected ? scaleDef * square : 1.0f, 0.3f);
    }
    if (anim->isSelected)
        PlayImageSound(*anim);
    else if (task->itemType == TaskChooseAnswers::ItemType::Circle)
    {
        if (auto* circle = item.GetComponentInChildren<CircleSprite>()) circle->SelectEffect(false);
    }
    else if (auto* helper = item.GetComponentInChildren<AreaHelper>())
        helper->SelectEffect(false);
    // The flag is raised after a release outside the item too, since that may have taken a
    // selection back and the task must be checked again.
    isAnswerGiven = true;
}

// ---- the check ----

bool TaskChooseAnswersScript::CheckAllCorrect(bool isLoad)
{
    // Counts the chosen answers, decides whether the task is complete by the rules of its answer
    // type, and reports both. With isLoad set the report is marked as coming from a stored result
    // and not from a new answer.
    int count = 0;
    bool complete = false;
    if (!choiceSingle)
    {
        int right = 0;
        complete = true;
        for (std::size_t i = 0; i < answerObjects.size(); ++i)
        {
            const ItemAnim* anim = AnimAt(static_cast<int>(i));
            if (!anim) continue;
            if (anim->isSelected)
            {
                ++count;
                if (answers[i].isCorrect) ++right;
            }
            else if (anim->unknownState)
                complete = false;
        }
        bool checkMin = true;
        // Equal counts mean that nothing wrong is chosen. The minimum is still tested below, so an
        // empty choice passes only when the minimum is 0.
        if (task->answType == Task::AnswType::MultiOnlyCorrect) complete = complete && count == right;
        if (task->answType == Task::AnswType::MultyLimitCorrect)
        {
            // Here the right answers must lie between the two limits with no wrong one among them.
            // With limits of 2 and 3, two right and one wrong fail, because right 2 is less than
            // count 3. The general minimum test is then left out, as the limit was already tested.
            if (right > task->maxCorrectAnswers || right < count || right < task->minCorrectAnswers)
                complete = false;
            checkMin = false;
        }
        // For the other types the minimum is counted in chosen answers, right or wrong.
        if (complete && checkMin) complete = count >= task->minCorrectAnswers;
    }
    else
    {
        answerGotoTaskId = ExistingTaskId(answerGotoTaskId);
        for (std::size_t i = 0; i < answerObjects.size(); ++i)
        {
            const ItemAnim* anim = AnimAt(static_cast<int>(i));
            if (!anim || !anim->isSelected) continue;
            ++count;
            if (answers[i].isCorrect)
            {
                // A correct answer that links to another task does not complete this one, because
                // the screen is about to move on to that task.
                complete = answerGotoTaskId == -1;
                break;
            }
        }
    }
    SetSelectedAnswCount(count);
    forceHideDonePanelForOldNav = !choiceSingle && task->allAnswersCorrect;
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(complete, isLoad);
    return complete;
}

// ---- check mark, hand, pause ----

void TaskChooseAnswersScript::OnClickCheckMarkBtn()
{
    // The extra points are given only when the check has found the whole task right; the drop view
    // is left out here.
    if (isCorrectAllAnswers && !IsView(View::Drop))
    {
        const float w = PelluviaController::ScreenWidth;
        const float h = PelluviaController::ScreenHeight;
        AddScore(15, true, GetObject().Position() + engine::Vec3(w * 0.25f, -h * 0.2f, 0.0f));
    }
    if (IsNotSaveWrongResult()) UnselectIncorrectButtons();
}

void TaskChooseAnswersScript::UnselectIncorrectButtons()
{
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        ItemAnim* anim = AnimAt(static_cast<int>(i));
        if (!anim || !anim->isSelected || answers[i].isCorrect) continue;
        anim->isSelected = false;
        ClickDownItemEffect(static_cast<int>(i), false, true);
        --buttonsSelectedCount;
    }
    // When at least one right answer is left, the flag asks OnDonePanelHidden for another check,
    // now without the wrong ones.
    isAllCorrectWhenUnselectIncorrect = buttonsSelectedCount >= 1;
}

void TaskChooseAnswersScript::OnDonePanelHidden()
{
    if (!isAllCorrectWhenUnselectIncorrect) return;
    // The flag is cleared before the new check is asked for, so that hiding the panel once leads
    // to one check. The check itself runs in OnUpdate.
    isAllCorrectWhenUnselectIncorrect = false;
    isAnswerGiven = true;
}

bool TaskChooseAnswersScript::AnimHelper()
{
    // The base may refuse the hand; otherwise a target is looked for in order: a preferred answer,
    // the task's own hand target, and then a search that depends on the view.
    if (!TaskScript::AnimHelper()) return false;
    int target = -1;
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i].isPreferred)
        {
            target = static_cast<int>(i);
            break;
        }
    if (target < 0)
    {
        target = task->handAnswerTarget;
        // The task's hand target comes from its data and may point past the items that were built,
        // for instance after the language filter; such a target counts as none.
        if (target < 0 || static_cast<std::size_t>(target) >= answerObjects.size()) target = -1;
    }
    // In these two cases the targets that the task names are set aside, so that the search below
    // picks an answer that is right and not yet chosen.
    if ((HandHelper::IsInAutoTest() && !task->allAnswersCorrect) || IsHandHint()) target = -1;
    // A menu marks no answer correct (the mark means another thing there): the hand taps the
    // first item that leads to a task of the lesson, as a child would.
    if (IsView(View::Shop))
        for (std::size_t i = 0; target < 0 && i < answerObjects.size() && i < answers.size(); ++i)
            if (const ItemAnim* anim = AnimAt(static_cast<int>(i));
                anim && anim->GetObject().ActiveInHierarchy() && ExistingTaskId(answers[i].gotoTaskId) >= 0)
                target = static_cast<int>(i);
    // These two views are handed the target as it stands, which may be -1, so their AnimHelperT
    // has to cope with having none.
    if (task->viewStr != "positioned_buttons" && task->viewStr != "sort")
    {
        for (std::size_t i = 0; target < 0 && i < answerObjects.size(); ++i)
        {
            const ItemAnim* anim = AnimAt(static_cast<int>(i));
            if (!anim) continue;
            if (task->viewStr == "image_pairs")
            {
                if (!anim->isMarked) target = static_cast<int>(i);
                continue;
            }
            // The drop view marks its items itself; elsewhere the answer's correct flag decides.
            // Items already selected or not shown are passed over, so that the hand goes on to the
            // next one still to be done.
            const bool mark = task->viewStr == "drop" ? anim->isMarked : answers[i].isCorrect;
            if (mark && !anim->isSelected && anim->GetObject().ActiveInHierarchy())
                target = static_cast<int>(i);
        }
        // With nothing left to show the hand is stopped and false is returned. Toggles go on with
        // -1 and leave the choice to AnimHelperT.
        if (target < 0 && !IsView(View::Toggle))
        {
            if (HandHelper* hand = HandHelper::Instance()) hand->AnimHelperStop(false);
            return false;
        }
    }
    AnimHelperT(target);
    return true;
}

void TaskChooseAnswersScript::SetPause(bool value)
{
    if (IsDestroyed()) return;
    TaskScript::SetPause(value);
    // Disabling the script stops its per-frame step, so presses are not read while the screen is
    // paused.
    SetEnabled(!value);
}

void TaskChooseAnswersScript::OnDestroy()
{
    OnDestroyTask();
}

// ---- diamonds and sounds ----

void TaskChooseAnswersScript::AddScore(int itemScore, bool isFlyShow, engine::Vec3 pos)
{
    // The points go to the task's own score and, if the panel is there, to the number shown on it.
    // Both are needed, as neither call here stands in for the other.
    AddAdditionalPointsScore(itemScore, false);
    if (DiamondScorePanel* panel = DiamondScorePanel::Instance()) panel->AddAdditionalScore(itemScore);
    if (isFlyShow)
        ScoreFly::Show(&GetObject(), (itemScore < 1 ? "" : "+") + std::to_string(itemScore), pos, -1.0f,
                       {1.0f, 1.0f, 0.0f, 1.0f});
}

void TaskChooseAnswersScript::PlayImageSound(const ItemAnim& itemAnim)
{
    const int idx = itemAnim.itemId;
    // itemId is taken as a place in answers, so it is checked against that list before it is used.
    if (idx < 0 || static_cast<std::size_t>(idx) >= answers.size()) return;
    if (!answers[idx].imageSoundPath.empty()) playVoiceover4Answer(answers[idx].imageSoundPath);
}

// True when wrong choices are to be neither kept on the screen nor stored: the app asks for it,
// the task shows its check button, and not all of its answers are correct. OnClickCheckMarkBtn and
// SaveResult both ask here, so that they agree.
bool TaskChooseAnswersScript::IsNotSaveWrongResult() const
{
    return AppConfig::isNotSaveWrongResultInChooseAnswers && task && task->isShowCheckMarkButton &&
           !task->allAnswersCorrect;
}

// ---- result ----

void TaskChooseAnswersScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    // With no items built there is no choice to read, and saving would put an empty result in the
    // place of a stored one.
    if (answerObjects.empty()) return;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> inxs;
    const bool dropWrong = IsNotSaveWrongResult();
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        const ItemAnim* anim = AnimAt(static_cast<int>(i));
        if (!anim) continue;
        int id = 0;
        bool chosen = false;
        if (IsView(View::Toggle))
        {
            const auto* toggle = anim->GetObject().GetComponentInChildren<ToggleS>(true);
            const ToggleS::States state = toggle ? toggle->State() : ToggleS::States::Unknown;
            // A toggle counts as answered once it stands at yes or at no; one still unknown is
            // left out, so that it comes back unknown.
            chosen = state != ToggleS::States::Unknown;
            id = StoredToggleId(anim->idMark, state == ToggleS::States::On);
        }
        else
        {
            chosen = anim->isSelected;
            id = anim->idMark;
        }
        if (!chosen) continue;
        // The drop view takes answers out of the list as it deals them, so an item's answer is
        // found by its id, on the screen's list or else on the task's own.
        const auto sameId = [id = anim->idMark](const Answer& answer) { return answer.id == id; };
        auto answer = std::find_if(answers.begin(), answers.end(), sameId);
        const bool onList = answer != answers.end();
        if (!onList) answer = std::find_if(task->answers.begin(), task->answers.end(), sameId);
        // The order of this test matters: when the answer was found on the screen's list, the
        // iterator belongs to that list and must not be compared with the end of the task's own.
        const bool known = onList || answer != task->answers.end();
        // An answer is wrong when its selected state and its correct flag differ. An id found on
        // neither list cannot be judged and is stored as it is.
        const bool wrong = known && anim->isSelected != answer->isCorrect;
        // A dropped answer writes -1 into both lists instead of being skipped, so that entry n of
        // the one still belongs to entry n of the other.
        ids.push_back(dropWrong && wrong ? -1 : id);
        inxs.push_back(dropWrong && wrong ? -1 : static_cast<int>(i));
    }
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    saved->answerIds = std::move(ids);
    saved->answerInxs = std::move(inxs);
    SaveCurrentResult(std::move(saved));
}

void TaskChooseAnswersScript::LoadResult()
{
    // The status is taken over even when the result holds no answers, because UpdateBase and the
    // check depend on it.
    if (chooseResult) currStatus = chooseResult->status();
    if (!chooseResult || !chooseResult->answerIds || chooseResult->answerIds->empty())
    {
        SetSelectedAnswCount(0);
        return;
    }
    // The sort view stores plate positions, not answer ids; it lays its plates out by them and
    // range-checks them itself, so they are not matched against the answers here.
    if (!IsView(View::Sort))
    {
        for (const std::int32_t stored : *chooseResult->answerIds)
        {
            bool matched = false;
            // The loop goes on after a match, because the two cards of a pair share one id and
            // both have to be selected.
            for (std::size_t i = 0; i < answerObjects.size(); ++i)
            {
                ItemAnim* anim = AnimAt(static_cast<int>(i));
                if (!anim) continue;
                if (IsView(View::Toggle))
                {
                    const StoredToggle side = ReadStoredToggle(stored);
                    if (anim->idMark != side.id) continue;
                    if (auto* toggle = anim->GetObject().GetComponentInChildren<ToggleS>(true))
                        toggle->SetState(side.yes ? ToggleS::States::On : ToggleS::States::Off, 0.0f, {},
                                         true);
                    matched = true;
                }
                else if (anim->idMark == stored)
                {
                    // SelectButton toggles in a multiple choice, so loading relies on the items
                    // having been cleared first, which CreateItemsInAreas does.
                    SelectButton(static_cast<int>(i), true);
                    // The link is restored before the check at the end, which for a single choice
                    // looks at it to decide whether a correct answer completes the task.
                    answerGotoTaskId = ExistingTaskId(answers[i].gotoTaskId);
                    matched = true;
                }
            }
            // An id that fits no item, for instance of an answer since removed from the task, is
            // logged and passed over; the other stored answers still load.
            if (!matched)
                Dbg::LogWarning("TaskChooseAnswers: stored answer id " + std::to_string(stored) + " dropped");
        }
    }
    if (task->taskId == task->belongsToGroupId)
    {
        // For a task whose id is also its group's id, a result that is not Done ends the load
        // here, without a check.
        if (chooseResult->status() != TaskResult::Status::Done) return;
        SetSelectedAnswCount(1);
    }
    // The check runs once after the whole choice is restored, since checking after each single
    // answer would report half-filled states.
    CheckAllCorrect(true);
}

} // namespace pelluvia
