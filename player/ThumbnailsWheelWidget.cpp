/*
 * Shows the cards as points of a WheelAiming object and keeps the widget's selection in step with
 * it. CreatePrefab makes the cards, appends the empty points, hands both to the wheel and
 * subscribes to its selection. From then on control runs both ways: the stepping and jumping
 * methods tell the wheel where to turn, and the wheel's callback ends in SetSelectionEffect, which
 * announces the card. selectedIdx may run ahead when a step is requested, whereas selectedItemLast
 * changes only with an announcement.
 */
#include "player/ThumbnailsWheelWidget.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/TaskThumbnailControllerBase.h"
#include "player/ThumbnailRow.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <string>

namespace pelluvia
{

namespace
{

constexpr int emptyItems = 6;

} // namespace

ThumbnailsWidgetBase* ThumbnailsWheelWidget::CreateInstance(engine::Object* parentTrf, int taskIdx,
                                                            bool isAnswerItem)
{
    if (!parentTrf) return nullptr;
    engine::Object& obj = parentTrf->GetWorld().CreateObject("ThumbnailsWheelWidget");
    auto& widget = obj.AddComponent<ThumbnailsWheelWidget>();
    widget.CreatePrefab(parentTrf, taskIdx, isAnswerItem);
    return &widget;
}

void ThumbnailsWheelWidget::CreatePrefab(engine::Object* parentTrf, int taskIdx, bool isAnswerItem)
{
    engine::Object& self = GetObject();
    self.SetParent(parentTrf, false);
    self.SetLocalPosition({0.0f, 0.0f, -1.0f});
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    _lesson = scene ? scene->lesson : nullptr;
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    thumbnailHeight = 0.24f * H;
    itemThumbBaseName = "widgetThumb";
    // No gap is asked for, and the width is 0.7 of the height (16.8 to 24).
    thumbItems = ThumbnailRow::CreateThumbnailsObjs("widgetThumb", &self, 24.0f, 16.8f, 0.0f, 0.0f,
                                                    isAnswerItem, true);
    thumbControllers.clear();
    std::vector<engine::Object*> points;
    for (PelItemBase* item : thumbItems)
    {
        points.push_back(&item->GetObject());
        if (auto* card = item->GetObject().GetComponent<TaskThumbnailControllerBase>())
            thumbControllers.push_back(card);
    }
    const int cards = static_cast<int>(thumbItems.size());
    // The empty points continue the numbering: with 10 cards they get ids 10 to 15. They go into
    // points but not thumbItems, so card lookups and the card count leave them out.
    for (int i = cards; i < cards + emptyItems; ++i)
    {
        engine::Object& empty = GetWorld().CreateObject("emptyItem_" + std::to_string(i), &self);
        PelItemBase& item = empty.AddComponent<PelItemBase>();
        item.itemId = i;
        item.tag1 = "dummy";
        points.push_back(&empty);
    }
    WheelAiming* wheel =
        WheelAiming::CreateNewInstance("ThumbnailsWheel", &self, {0.8f * W, 0.12f * H, 0.8f * W},
                                       {0.0f, 0.0f, 0.0f}, false, false, nullptr, false);
    if (wheel)
    {
        thumbnailsWheel = *wheel;
        wheel->GetObject().SetLocalPosition({0.0f, 11.0f * p, 0.0f});
        pointCount = cards < 4 ? 6 : 8;
        wheel->CreatePointsObjW(pointCount, points, 1.0f, true, "widgetThumb", true, true);
        wheel->GetObject().SetLocalEulerAngles({-14.0f, 0.0f, 0.0f});
        // Subscribed before SetToTaskIdx below, so that a selection the wheel reports during this
        // first placement already reaches the widget.
        wheel->SubscribeOnSelectItem(*this, [this](int idx) { SetSelectionEffect(idx); });
        wheel->EnabledInput(false);
    }
    if (scene) SetToTaskIdx(_lesson ? taskIdx : -1);
    isThumbEffect = true;
}

void ThumbnailsWheelWidget::SetIsEnabledInput(bool value)
{
    // Two switches are kept equal: the flag gates the tap handling in the base class's Update, the
    // wheel has its own for turning.
    _isEnabledInput = value;
    if (WheelAiming* wheel = thumbnailsWheel.Get()) wheel->EnabledInput(value);
}

void ThumbnailsWheelWidget::UpdateScroll()
{
    const WheelAiming* wheel = thumbnailsWheel.Get();
    // Without a wheel the widget counts as scrolling, which makes the base class ignore taps on
    // cards.
    is_tn_scrolling = !wheel || wheel->IsWheelDrag();
}

void ThumbnailsWheelWidget::SetSelectionEffect(int inxTumb)
{
    // Compared with selectedItemLast and not selectedIdx, because GoToNextItem has already moved
    // selectedIdx when the wheel reports the card; the other test would swallow that announcement.
    if (inxTumb == selectedItemLast || inxTumb < 0 || inxTumb >= ThumbnailsCount()) return;
    // Set before the announcement, so a callback that leads back here with the same card returns
    // at once.
    selectedItemLast = inxTumb;
    SelectionChanged(thumbItems[static_cast<std::size_t>(inxTumb)]->taskIdx, inxTumb);
    selectedIdx = inxTumb;
}

int ThumbnailsWheelWidget::SetToTaskIdx(int taskIdx)
{
    selectedIdx = GetRelevantThumbIdx(taskIdx);
    if (WheelAiming* wheel = thumbnailsWheel.Get())
    {
        // The wheel is turned without animation steps of this widget, and nothing is announced
        // here directly; that is left to the wheel's callback.
        wheel->SetToItemIdx(selectedIdx);
        RefreshAllStatus();
    }
    return selectedIdx;
}

int ThumbnailsWheelWidget::GoToNextItem()
{
    // At the last card the index stays and no animation starts, so stepping does not run on into
    // the empty points.
    if (selectedIdx + 1 < ThumbnailsCount())
    {
        ++selectedIdx;
        if (WheelAiming* wheel = thumbnailsWheel.Get()) wheel->AnimToItemIdx(selectedIdx);
    }
    return selectedIdx;
}

int ThumbnailsWheelWidget::GoToPrevItem()
{
    if (selectedIdx - 1 >= 0)
    {
        --selectedIdx;
        if (WheelAiming* wheel = thumbnailsWheel.Get()) wheel->AnimToItemIdx(selectedIdx);
    }
    return selectedIdx;
}

void ThumbnailsWheelWidget::AnimToTaskIdx(int taskIdx)
{
    const int c = _lesson ? _lesson->currentTaskIdx : -1;
    if (taskIdx == c || thumbItems.empty()) return;
    const int taskCount = _lesson ? _lesson->TaskCount() : 0;
    // s is the task whose card the wheel is first set to, t the card it then turns to.
    int s = c;
    int t = -1;
    if (taskIdx >= taskCount)
    {
        // For the result screen the turn starts at the last thumbnail task and ends on the last
        // card.
        const std::vector<int> tasks = NaviRequests::ThumbnailTasks();
        s = tasks.empty() ? c : tasks.back();
        t = ThumbnailsCount() - 1;
    }
    else if (taskIdx == -1)
    {
        // For the first screen the turn starts at the first relevant task from index 0.
        s = NaviRequests::NextRelevantTask(0, false);
        t = GetItemIdxFromTaskIdx(-1);
    }
    else if (taskIdx >= 0)
    {
        // Starts at the nearest relevant task on the side of the current one, which keeps the turn
        // short: from task 2 to 7 the search goes down from 6, from 7 to 2 it goes up from 3.
        s = c < taskIdx ? NaviRequests::PrevRelevantTask(taskIdx - 1, false)
                        : NaviRequests::NextRelevantTask(taskIdx + 1, false);
        t = GetItemIdxFromTaskIdx(taskIdx);
    }
    Dbg::Log("AnimToTaskIdx itemIdx  = " + std::to_string(t), Dbg::Yellow, false);
    if (t == selectedItemLast)
        Dbg::Log("AnimToTaskIdx selectedItemLast  = " + std::to_string(t), Dbg::Yellow, false);
    WheelAiming* wheel = thumbnailsWheel.Get();
    const int startCard = GetItemIdxFromTaskIdx(s);
    // The jump is left out when the target is the card last announced, so the wheel is not turned
    // away from it first.
    if (startCard >= 0 && wheel && t != selectedItemLast) wheel->SetToItemIdx(startCard);
    if (t >= 0 && wheel) wheel->AnimToItemIdx(t);
}

} // namespace pelluvia
