#include "tasks/choice/TaskSortScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskSortResult.h"
#include "content/tasks/TaskSort.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLineGap.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

int ItemIdOf(const engine::Object* plate)
{
    const ItemAnim* anim = plate ? plate->GetComponent<ItemAnim>() : nullptr;
    return anim ? anim->itemId : -1;
}

} // namespace

// ---- building ----

std::unique_ptr<TaskChooseAnswers> TaskSortScript::ItemsModel(const TaskSort& sort)
{
    auto model = std::make_unique<TaskChooseAnswers>();
    model->taskId = sort.taskId;
    model->type = sort.type;
    model->lesson = sort.lesson;
    model->mediaLesson = sort.mediaLesson;
    model->belongsToGroupId = sort.belongsToGroupId;
    model->view = TaskChooseAnswers::View::Sort;
    model->viewStr = "sort";
    model->isShowCheckMarkButton = false;
    model->isDoneButtonStarsAlwaysCorrect = true;
    model->answType = Task::AnswType::Single;
    model->SetAnswerStarsCount(1);
    // An item without a picture has the bare picture folder as its path.
    const std::string bareFolder = sort.RasterPath("");
    for (std::size_t i = 0; i < sort.answers.size(); ++i)
    {
        Answer answer;
        answer.task = model.get();
        answer.id = static_cast<int>(i);
        answer.text = sort.answers[i];
        if (i < sort.imagesPath.size() && sort.imagesPath[i] != bareFolder)
            answer.imagePaths.push_back(sort.imagesPath[i]);
        model->answers.push_back(std::move(answer));
    }
    return model;
}

TaskChooseAnswers* TaskSortScript::ChooseModel(Task* model)
{
    const auto* sort = dynamic_cast<const TaskSort*>(model);
    if (!sort) return TaskChooseAnswersScript::ChooseModel(model);
    itemsModel = ItemsModel(*sort);
    return itemsModel.get();
}

void TaskSortScript::SetOnStart()
{
    doDrag = true;
    if (!itemsModel) return;
    // A sort task stores its arrangement as "answers"; the frame and the plates read it as the
    // view's stored positions.
    const auto* stored = dynamic_cast<const TaskSortResult*>(LessonResult::GetTaskResult(itemsModel.get()));
    if (!stored) return;
    storedItemsOrder = std::make_unique<TaskChooseAnswersResult>(stored->taskId, stored->answers);
    storedItemsOrder->SetStatus(stored->status());
    chooseResult = storedItemsOrder.get();
}

void TaskSortScript::SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider)
{
    // The plates have nothing for a second work area: in the default upper one alone they stood
    // as thin strips, or as a short column, over an empty lower half.
    if (CurrentTask()) TaskAreasLayout::MergeDefaultWorkAreas(CurrentTask()->areas, areasData);
    TaskChooseAnswersScript::SetAreas(areasData, bkgCollider);
}

engine::Object* TaskSortScript::GetAreaPrefabs()
{
    const auto* area = workArea ? workArea->GetComponent<engine::BoxCollider>() : nullptr;
    const engine::Vec2 areaSize = area ? engine::Vec2(area->size.x, area->size.y) : engine::Vec2(0.0f);
    // A tenth of the area's height per plate put a few plates in a grid of ten rows, as thin strips
    // at its top with the rest of the area empty: the plates share the whole column instead.
    const float count = task ? static_cast<float>(std::max<std::size_t>(1, task->answers.size())) : 10.0f;
    engine::Object& itemSize = GetWorld().CreateObject("ItemSize", &GetObject());
    itemSize.AddComponent<engine::BoxCollider>().size = {0.9f * areaSize.x, areaSize.y / count, 0.0f};
    return &itemSize;
}

float TaskSortScript::PlateHeightLimit()
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    // A tall window's column is nearly twice as long: a few plates there take taller rows, as
    // the true-or-not rows do, rather than a short block in its middle. Two or three plates in a
    // wide window fill about two thirds of their column: at a sixth of its shorter side they
    // stood as two strips over a mostly empty screen.
    return (h > w ? 0.28f : 0.22f) * std::min(w, h);
}

void TaskSortScript::StackPlates()
{
    std::vector<engine::Object*> column = SortObjByYPos(answerObjects);
    if (column.empty()) return;
    // Nine tenths of the area wide, centred: plates as wide as the area stood against the
    // window's sides.
    const float width = workArea ? 0.9f * BoxSize(*workArea).x : 0.0f;
    for (engine::Object* plate : column)
    {
        auto* box = plate->GetComponent<engine::BoxCollider>();
        if (!box || width <= 0.0f || box->size.x <= width) continue;
        box->size.x = width;
        if (auto* sprite = plate->GetComponent<engine::SlicedSprite>())
            if (const float drawn = sprite->Size().x; drawn > 0.0f) sprite->dimensions.x *= width / drawn;
    }
    // However tall the window, the stack takes two thirds of its column or more: two plates of a
    // window's share stood as a short block in the middle of a long portrait column.
    const float n = static_cast<float>(column.size());
    const float columnHeight = workArea ? BoxSize(*workArea).y : 0.0f;
    const float limit = std::max(PlateHeightLimit(),
                                 (2.0f / 3.0f * columnHeight - (n - 1.0f) * PelluviaController::padding) / n);
    const float height = engine::BoxCollider::SizeXY(column.front()).y;
    if (height <= limit) return;
    // Few plates would each take a large share of the column: they keep a plate's height and
    // stand together in the middle of it.
    float middle = 0.0f;
    for (const engine::Object* plate : column)
        middle += plate->LocalPosition().y;
    middle /= static_cast<float>(column.size());
    const float step = limit + PelluviaController::padding;
    const float first = middle + step * (static_cast<float>(column.size()) - 1.0f) / 2.0f;
    for (std::size_t k = 0; k < column.size(); ++k)
    {
        engine::Object& plate = *column[k];
        if (auto* box = plate.GetComponent<engine::BoxCollider>()) box->size.y = limit;
        if (auto* sprite = plate.GetComponent<engine::SlicedSprite>())
            if (const float drawn = sprite->Size().y; drawn > 0.0f) sprite->dimensions.y *= limit / drawn;
        const engine::Vec3 at = plate.LocalPosition();
        plate.SetLocalPosition({at.x, first - step * static_cast<float>(k), at.z});
        if (auto* anim = plate.GetComponent<ItemAnim>()) anim->startPosition = plate.LocalPosition();
    }
}

void TaskSortScript::SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                                          engine::Color& areasColor)
{
    const engine::Vec2 unit(PelluviaController::padding);
    areaSpacing = itemsSpacing.x == 0.0f && itemsSpacing.y == 0.0f ? unit : itemsSpacing;
    areaPadding = unit;
    areasColor = {1.0f, 1.0f, 1.0f, 0.8f};
}

void TaskSortScript::SetItemsToAreas(engine::Object* prefObj,
                                     const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                     const std::vector<engine::Color>& areasColors,
                                     const std::vector<std::string>& texts, bool isBgTextures)
{
    StackPlates();
    CreateItemObjs(answerObjects, textures, areasColors, texts, isBgTextures);
    isShowFinishEffect = true;
}

std::vector<int> TaskSortScript::StartOrder() const
{
    const int n = static_cast<int>(task->answers.size());
    const std::vector<int> random = TaskUtils::RandomInt(n);
    if (!chooseResult || !chooseResult->answerIds) return random;
    const std::vector<std::int32_t>& stored = *chooseResult->answerIds;
    std::vector<int> order(static_cast<std::size_t>(n), -1);
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    for (std::size_t k = 0; k < stored.size(); ++k)
    {
        const int position = stored[k];
        if (k >= order.size() || position < 0 || position >= n || used[static_cast<std::size_t>(position)])
        {
            Dbg::LogWarning("TaskSort: stored position " + std::to_string(position) + " at " +
                            std::to_string(k) + " dropped");
            continue;
        }
        order[k] = position;
        used[static_cast<std::size_t>(position)] = true;
    }
    // Places left by dropped entries take the positions no entry named, in the random order.
    std::size_t next = 0;
    for (int& position : order)
    {
        if (position >= 0) continue;
        while (used[static_cast<std::size_t>(random[next])])
            ++next;
        position = random[next];
        used[static_cast<std::size_t>(position)] = true;
    }
    return order;
}

void TaskSortScript::CreateItemObjs(const std::vector<engine::Object*>& gridCellObjs,
                                    const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                    const std::vector<engine::Color>& areasColors,
                                    const std::vector<std::string>& texts, bool isBgTextures)
{
    if (textures.empty() || !task) return;
    const std::vector<int> order = StartOrder();
    // The plates are white unless the lesson colours them: white text would vanish on them, so
    // a lesson without a text colour gets the theme's.
    if (ColorUtils::IsClear(itemFontColorDef))
        itemFontColorDef = ColorUtils::Theme(PelluviaColors::TextDefault);
    const bool isTextFit = std::any_of(textures.begin(), textures.end(),
                                       [](const auto& texture)
                                       { return texture && texture->Width() > 1 && texture->Height() > 1; });
    TaskUtils::CreateImageTextPlholder(gridCellObjs, textures, texts, &areasColors, itemFontColorDef,
                                       PelluviaController::padding, &order, isBgTextures, false, isTextFit,
                                       false, TaskChooseAnswers::ItemType::Rect, false, false);
    GrowWords(gridCellObjs);
    // A lesson's own plate colour can be as light or as dark as its text: the text then turns
    // black or white, whichever reads on the plate.
    for (engine::Object* plate : gridCellObjs)
    {
        const auto* sprite = plate ? plate->GetComponent<engine::SlicedSprite>() : nullptr;
        IPelText* label = plate ? plate->GetComponentInChildren<IPelText>() : nullptr;
        if (sprite && label) label->SetColor(ColorUtils::ReadableOn(label->Color(), sprite->GetColor()));
    }
}

void TaskSortScript::GrowWords(const std::vector<engine::Object*>& plates)
{
    float height = 0.0f;
    for (const engine::Object* plate : plates)
        if (plate) height = std::max(height, engine::BoxCollider::SizeXY(plate).y);
    // Words of a plate far taller than a window's share stay as large as on one of that share.
    const float largest = wordsShareOfPlate * std::min(height, PlateHeightLimit());
    std::vector<BubbleUI_Script*> bubbles;
    float smallest = largest;
    bool changed = false;
    for (engine::Object* plate : plates)
    {
        auto* bubble = plate ? plate->GetComponentInChildren<BubbleUI_Script>() : nullptr;
        IPelText* words = bubble ? bubble->TitleTextMesh() : nullptr;
        if (!words) continue;
        if (largest > words->GetFontSize())
        {
            // The bubble keeps its words' box to their height at its own size: the box takes
            // the plate's height first, less a padding above and below.
            const engine::Vec2 box = words->TextContainerSize();
            words->SetTextContainerSize(
                {box.x, std::max(box.y, height - 2.0f * PelluviaController::padding)});
            words->FontSize(largest, words->GetFontSize());
            changed = true;
        }
        // Wrapped words keep their lines apart; a new spacing fits them again, which can wrap
        // them anew, so the gap is measured once more on the new lines.
        if (TextLineGap::KeepLinesApart(*words, wordsLineGapEm))
        {
            TextLineGap::KeepLinesApart(*words, wordsLineGapEm);
            changed = true;
        }
        smallest = std::min(smallest, words->GetFontSize());
        bubbles.push_back(bubble);
    }
    if (!changed) return;
    for (BubbleUI_Script* bubble : bubbles)
        bubble->ForceSetFontSize(static_cast<int>(smallest));
}

// ---- dragging ----

void TaskSortScript::SelectButton(int, bool)
{
    if (!dragObj) return;
    engine::TweenManager::Of(GetWorld()).Scale(*dragObj, 1.05f, 0.2f);
    ClickSounds::Play(ClickSound::ButtonClickDown);
}

void TaskSortScript::DragItemEffect(ItemAnim& itemAnimSt, ItemAnim& itemAnimSelected)
{
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    const engine::Handle<TaskSortScript> self(this);
    engine::Object& other = itemAnimSt.GetObject();
    dragAnim = true;
    tweens.LocalMove(other, itemAnimSelected.startPosition, 0.2f)
        .OnComplete(
            [self]
            {
                if (TaskSortScript* screen = self.Get()) screen->isItemAnimated = false;
            });
    const engine::Vec3 vacated = itemAnimSt.startPosition;
    itemAnimSt.startPosition = itemAnimSelected.startPosition;
    tweens.Scale(other, 0.9f, 0.1f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete(
            [self]
            {
                if (TaskSortScript* screen = self.Get()) screen->dragAnim = false;
            });
    itemAnimSelected.startPosition = {vacated.x, vacated.y, -1.0f};
    ClickSounds::Play(ClickSound::Drag);
}

void TaskSortScript::ClickUpItemEffect(int, bool)
{
    if (!dragObj) return;
    engine::Object& plate = *dragObj;
    ItemAnim* anim = plate.GetComponent<ItemAnim>();
    if (!anim) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    const engine::Handle<TaskSortScript> self(this);
    const engine::Handle<ItemAnim> landed(anim);
    dragAnim = true;
    tweens.LocalMove(plate, anim->startPosition, 0.2f)
        .OnComplete(
            [self, landed]
            {
                TaskSortScript* screen = self.Get();
                if (!screen) return;
                if (const ItemAnim* item = landed.Get()) screen->PlayImageSound(*item);
                screen->dragAnim = false;
                if (screen->CheckAllCorrect(false)) screen->DoneEffect();
            });
    tweens.Scale(plate, 1.0f, 0.2f);
    ClickSounds::Play(ClickSound::ButtonClickUp);
}

void TaskSortScript::OnInterruptHelper()
{
    if (!dragObj) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    if (const ItemAnim* anim = dragObj->GetComponent<ItemAnim>())
        tweens.LocalMove(*dragObj, anim->startPosition, 0.2f);
    tweens.Scale(*dragObj, 1.0f, 0.2f);
    dragObj = nullptr;
}

// ---- the check ----

std::vector<engine::Object*> TaskSortScript::SortObjByYPos(const std::vector<engine::Object*>& objs)
{
    std::vector<engine::Object*> sorted;
    for (engine::Object* obj : objs)
        if (obj) sorted.push_back(obj);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const engine::Object* a, const engine::Object* b)
                     { return a->LocalPosition().y > b->LocalPosition().y; });
    return sorted;
}

bool TaskSortScript::CheckAllCorrect(bool isLoad)
{
    sortedObjs = SortObjByYPos(answerObjects);
    bool right = true;
    for (std::size_t i = 0; i < sortedObjs.size(); ++i)
        right = right && ItemIdOf(sortedObjs[i]) == static_cast<int>(i);
    if (right) SetSelectedAnswCount(1);
    NotifyOnNewAnswerGiven(right, isLoad);
    return right;
}

void TaskSortScript::ShowListPlate()
{
    engine::Object* parent = nullptr;
    const engine::SlicedSprite* look = nullptr;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f, back = 0.0f;
    for (const engine::Object* plate : answerObjects)
    {
        const auto* sprite = plate ? plate->GetComponent<engine::SlicedSprite>() : nullptr;
        if (!sprite || !plate->Parent()) continue;
        const engine::Vec3 at = plate->LocalPosition();
        const engine::Vec3 scale = plate->LocalScale();
        const float halfW = std::abs(sprite->Size().x * scale.x) / 2.0f;
        const float halfH = std::abs(sprite->Size().y * scale.y) / 2.0f;
        const bool first = !look;
        left = first ? at.x - halfW : std::min(left, at.x - halfW);
        right = first ? at.x + halfW : std::max(right, at.x + halfW);
        bottom = first ? at.y - halfH : std::min(bottom, at.y - halfH);
        top = first ? at.y + halfH : std::max(top, at.y + halfH);
        back = first ? at.z : std::max(back, at.z);
        parent = plate->Parent();
        look = sprite;
    }
    if (!parent || parent->FindChild(listPlateName)) return;
    const engine::Vec2 drawn = look->Size();
    if (drawn.x <= 0.0f || drawn.y <= 0.0f) return;
    // The answer plates' own look and corners, half a padding beyond them all round, just behind.
    const float p = PelluviaController::padding;
    engine::Object& list = GetWorld().CreateObject(std::string(listPlateName), parent);
    list.SetLocalPosition({(left + right) / 2.0f, (bottom + top) / 2.0f, back + 0.5f});
    auto& sprite = list.AddComponent<engine::SlicedSprite>();
    ChoiceTemplates::SetPlateLook(sprite, "texture_stroke1");
    sprite.border = look->border;
    sprite.scale = look->scale;
    sprite.anchor = engine::Anchor::MiddleCenter;
    sprite.dimensions = {(right - left + p) * look->dimensions.x / drawn.x,
                         (top - bottom + p) * look->dimensions.y / drawn.y};
    sprite.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    TaskUtils::DoFade(sprite, listPlateAlpha, 1.0f);
}

void TaskSortScript::DoneEffect()
{
    // The plates' fade tells the child the order is right; the words would then stand on the
    // lesson's picture, so one plate under the whole list takes their place.
    ShowListPlate();
    for (engine::Object* plate : answerObjects)
    {
        auto* sprite = plate ? plate->GetComponent<engine::SlicedSprite>() : nullptr;
        if (!sprite) continue;
        TaskUtils::DoFade(*sprite, 0.0f, 1.0f);
        // A light rim keeps the text readable while its plate fades and the list's plate comes.
        if (IPelText* label = plate->GetComponentInChildren<IPelText>())
            label->SetOutline(ColorUtils::RimOf(label->Color(), ColorUtils::white),
                              IPelText::ReadableRimShare(label->GetFontSize()));
    }
}

// ---- result ----

void TaskSortScript::LoadResult()
{
    TaskChooseAnswersScript::LoadResult();
    if (currStatus == TaskResult::Status::Done) DoneEffect();
}

void TaskSortScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (sortedObjs.empty()) sortedObjs = SortObjByYPos(answerObjects);
    std::optional<std::vector<std::int32_t>> ids;
    if (sortedObjs.size() == task->answers.size())
    {
        ids.emplace();
        for (const engine::Object* plate : sortedObjs)
            ids->push_back(ItemIdOf(plate));
    }
    // A stored arrangement stays when this one cannot be written.
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    if (itemsModel)
    {
        auto saved = std::make_unique<TaskSortResult>(task->taskId);
        if (const auto* sorted = dynamic_cast<const TaskSortResult*>(stored))
            saved->answers = sorted->answers;
        if (ids) saved->answers = std::move(*ids);
        SaveCurrentResult(std::move(saved));
        return;
    }
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    if (const auto* chosen = dynamic_cast<const TaskChooseAnswersResult*>(stored))
        saved->answerIds = chosen->answerIds;
    if (ids) saved->answerIds = std::move(ids);
    SaveCurrentResult(std::move(saved));
}

// ---- the hand ----

bool TaskSortScript::AnimHelperT(int targetAnswerIdx)
{
    const std::vector<engine::Object*> sorted = SortObjByYPos(answerObjects);
    int t = targetAnswerIdx;
    if (t < 0)
    {
        for (std::size_t i = 0; i < sorted.size() && t < 0; ++i)
            if (ItemIdOf(sorted[i]) != static_cast<int>(i)) t = static_cast<int>(i);
        if (t < 0) return false;
    }
    HandHelper* hand = HandHelper::Instance();
    const engine::Object* belonging = nullptr;
    for (std::size_t i = static_cast<std::size_t>(t) + 1; i < sorted.size() && !belonging; ++i)
        if (ItemIdOf(sorted[i]) == t) belonging = sorted[i];
    if (!belonging || static_cast<std::size_t>(t) >= sorted.size())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    const engine::Vec3 move1 = belonging->Position();
    const engine::Vec3 move2 = sorted[static_cast<std::size_t>(t)]->Position();
    const engine::Vec3 move3{move1.x, move1.y - HandHelper::Size().y / 2.0f, move1.z};
    hand->AnimHelper(move1, move2, move3,
                     "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
    return true;
}

} // namespace pelluvia
