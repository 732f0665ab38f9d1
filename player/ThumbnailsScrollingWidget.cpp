/*
 * Lays the cards out in a row, puts them on one draggable strip and works out from their positions
 * which one is selected. CreatePrefab builds row, strip, scroller and slot animation, then jumps
 * to the starting task. After that the base class's Update calls UpdateScroll, which moves the
 * strip, and UpdateThis, which compares each card's x with the centre and announces a newly
 * centred card. The stepping methods move the strip through ItemAnim. selectedIdx is the card
 * aimed at, while selectedIdxLast is the card UpdateThis last found in the centre, so the two can
 * differ during an animation.
 */
#include "player/ThumbnailsScrollingWidget.h"

#include "content/Lesson.h"
#include "player/LessonScene.h"
#include "player/TaskThumbnailControllerBase.h"
#include "player/TaskThumbnailControllerNew.h"
#include "player/ThumbnailRow.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SlicedSprite.h"

#include <cmath>

namespace pelluvia
{

ThumbnailsWidgetBase* ThumbnailsScrollingWidget::CreateInstance(engine::Object* parentTrf, int taskIdx,
                                                                bool isAnswerItem, float heightTumbNailP,
                                                                bool isEffectByPosition,
                                                                std::string_view dragAreaName)
{
    if (!parentTrf) return nullptr;
    engine::Object& obj = parentTrf->GetWorld().CreateObject("ThumbnailsScrollingWidget");
    auto& widget = obj.AddComponent<ThumbnailsScrollingWidget>();
    widget.CreatePrefab(parentTrf, taskIdx, isAnswerItem, heightTumbNailP, isEffectByPosition, dragAreaName);
    return &widget;
}

void ThumbnailsScrollingWidget::CreatePrefab(engine::Object* parentTrf, int taskIdx, bool isAnswerItem,
                                             float heightTumbNailP, bool isEffectByPosition,
                                             std::string_view dragAreaName)
{
    engine::Object& self = GetObject();
    self.SetParent(parentTrf, false);
    self.SetLocalPosition({0.0f, 0.0f, -1.0f});
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    _lesson = scene ? scene->lesson : nullptr;
    _isEffectByPosition = isEffectByPosition;
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    thumbnailHeight = H * heightTumbNailP / 100.0f;
    const bool newStyle = PelluviaController::IsNewNavi;
    // Width as a share of the height: in the new style a card 32 percent of the screen height high
    // is 22 percent wide.
    const float aspect = newStyle ? 0.6875f : PelluviaController::safeAspect;
    const float g = newStyle ? 4.0f * p : 9.0f * p * PelluviaController::safeAspect;

    itemThumbBaseName = "widgetThumb";
    thumbItems = ThumbnailRow::CreateThumbnailsObjs(
        "widgetThumb", &self, heightTumbNailP, aspect * heightTumbNailP, 0.0f, g, isAnswerItem, newStyle);
    // Filled in the same order as thumbItems, because the base class uses one card index for both
    // lists.
    thumbControllers.clear();
    std::vector<engine::Object*> cards;
    for (PelItemBase* item : thumbItems)
    {
        cards.push_back(&item->GetObject());
        if (auto* card = item->GetObject().GetComponent<TaskThumbnailControllerBase>())
            thumbControllers.push_back(card);
    }

    if (!cards.empty())
    {
        // The blank strip template: an invisible sliced sprite with a 2D collider, copied once.
        engine::Object& blank = GetWorld().CreateObject("BlankBackground");
        blank.AddComponent<engine::SlicedSprite>();
        blank.AddComponent<engine::BoxCollider2D>();
        engine::Rect rect{};
        engine::Object* strip =
            TaskUtils::CreateDragArea(blank, dragAreaName.empty() ? "dragArea" : dragAreaName, g, rect,
                                      engine::Color(0.9f, 0.9f, 0.9f, 0.0f), cards, 2);
        GetWorld().DestroyImmediate(blank);
        if (strip)
        {
            bgDragArea = *strip;
            gapThumbnail = g;
            ScrollingHandler& scroller = strip->AddComponent<ScrollingHandler>();
            tn_scroller = scroller;
            // The scroll step is measured between the first two cards, so a single card gets no
            // scroll set-up.
            if (cards.size() > 1)
            {
                auto* collider = strip->GetComponent<engine::BoxCollider2D>();
                if (!collider) collider = &strip->AddComponent<engine::BoxCollider2D>();
                scroller.InitScroll(true, strip);
                // The last argument is the distance from one card to the next, that is card width
                // plus gap, taken from the positions the row builder set.
                scroller.UpdateScroll(0.0f, collider->size.x, collider->size.y / 2.0f, collider->size.y,
                                      W / 2.0f, W, strip->Position().x,
                                      cards[1]->LocalPosition().x - cards[0]->LocalPosition().x);
            }
            if (auto* anim = strip->GetComponent<ItemAnim>()) dragAreaAnimScrpt = *anim;
        }
    }
    // Needs the strip's animation handle, so it comes after the strip is built. Without a lesson
    // the index is -1, the first card.
    if (scene) SetToTaskIdx(_lesson ? taskIdx : -1);
    _isEnabledInput = true;
    isThumbEffect = false;
}

void ThumbnailsScrollingWidget::UpdateScroll()
{
    ScrollingHandler* scroller = tn_scroller.Get();
    if (!is_tn_scroll || !scroller) return;
    scroller->ScrollController();
    // The base class reads this flag on release to tell a drag from a tap, so it is refreshed
    // before the tap is examined.
    is_tn_scrolling = scroller->didScrolling;
}

void ThumbnailsScrollingWidget::UpdateThis()
{
    const float g = gapThumbnail;
    for (int i = 0; i < static_cast<int>(thumbItems.size()); ++i)
    {
        PelItemBase* item = thumbItems[static_cast<std::size_t>(i)];
        // World x, with 0 as the centre: the cards move with the strip, so their local x would not
        // show how near they are.
        const float x = item->GetObject().Position().x;
        if (x >= -2.0f * g && x <= 2.0f * g)
        {
            // Falls linearly from 0.1 in the centre to 0 at two gaps away; at x = g it is 0.05.
            if (_isEffectByPosition) item->EffectOnPosition((1.0f - std::abs(x) / (2.0f * g)) * 0.1f);
            // The selecting window is a little narrower than one gap to each side: with g = 40 it
            // runs from -39 to 39, both ends excluded. The comparison with selectedIdxLast makes a
            // card resting there announce itself once and not on each update.
            if (-(g - 1.0f) < x && x < g - 1.0f && i != selectedIdxLast)
            {
                selectedIdx = i;
                SetSelectionEffect(i, true);
                if (selectedIdxLast != -1) SetSelectionEffect(selectedIdxLast, false);
                selectedIdxLast = i;
            }
        }
        else
            item->EffectOnPosition(0.0f);
    }
}

void ThumbnailsScrollingWidget::SetSelectionEffect(int inxTumb, bool enable)
{
    // Callers may pass -1 or an index from the animation, so anything outside the list is ignored.
    if (inxTumb < 0 || inxTumb >= static_cast<int>(thumbItems.size())) return;
    PelItemBase* item = thumbItems[static_cast<std::size_t>(inxTumb)];
    item->EffectOnSelect(enable);
    // Only switching on is announced; switching off just changes the card's look.
    if (enable) SelectionChanged(item->taskIdx, inxTumb);
}

void ThumbnailsScrollingWidget::SetUnSelectionEffectAllThumbnail(bool)
{
    for (int i = 0; i < static_cast<int>(thumbItems.size()); ++i)
        SetSelectionEffect(i, false);
}

int ThumbnailsScrollingWidget::SetToTaskIdx(int taskIdx)
{
    // The index returned is never negative: an unknown task falls back to an earlier relevant one
    // or to card 0.
    const int a = SetEffectForThumbBorded(taskIdx);
    selectedIdx = a;
    if (ItemAnim* anim = dragAreaAnimScrpt.Get()) anim->setToItemPos(a);
    // Clearing every card first leaves exactly one lit, whichever was selected before. The
    // clearing announces nothing; the next call announces the new card.
    SetUnSelectionEffectAllThumbnail(false);
    SetSelectionEffect(a, true);
    RefreshAllStatus();
    return a;
}

int ThumbnailsScrollingWidget::GoToNextItem()
{
    ItemAnim* anim = dragAreaAnimScrpt.Get();
    if (!anim) return selectedIdx;
    // The animation is told the current slot first, since its step is relative to that slot. When
    // the step yields -1, returnToCurrDragPos supplies the index instead.
    anim->selItem(selectedIdx);
    selectedIdx = anim->animToNextItemDrag();
    if (selectedIdx == -1) selectedIdx = anim->returnToCurrDragPos();
    return selectedIdx;
}

int ThumbnailsScrollingWidget::GoToPrevItem()
{
    ItemAnim* anim = dragAreaAnimScrpt.Get();
    if (!anim) return selectedIdx;
    anim->selItem(selectedIdx);
    // Mirror of GoToNextItem, with the same handling of -1.
    selectedIdx = anim->animToPrevItemDrag();
    if (selectedIdx == -1) selectedIdx = anim->returnToCurrDragPos();
    return selectedIdx;
}

void ThumbnailsScrollingWidget::AnimToTaskIdx(int endTaskIdx)
{
    if (thumbItems.empty()) return;
    const int taskCount = _lesson ? _lesson->TaskCount() : 0;
    // An index at or past the task count means the result card: with 5 tasks, 5 leads to the last
    // card, while -1 is looked up as the first screen.
    const int t = endTaskIdx < taskCount ? GetItemIdxFromTaskIdx(endTaskIdx) : ThumbnailsCount() - 1;
    if (t == selectedIdxLast) return;
    ItemAnim* anim = dragAreaAnimScrpt.Get();
    const bool fromLeft = selectedIdxLast < t;
    // The strip first jumps to the target's neighbour on the side it comes from, so just one step
    // is animated however far the target is. From card 2 to card 7 it is placed at 6 and then
    // moves to 7.
    const int before = fromLeft ? t - 1 : t + 1;
    if (anim && before >= 0) anim->setToItemPos(before);
    if (t >= 0 && anim) selectedIdx = fromLeft ? anim->animToNextItemDrag() : anim->animToPrevItemDrag();
    SetUnSelectionEffectAllThumbnail(false);
    SetSelectionEffect(selectedIdx, true);
}

void ThumbnailsScrollingWidget::CompleteAnimToTask()
{
    // The drag animation is completed only when animToTargetLine reports something to finish.
    if (ItemAnim* anim = dragAreaAnimScrpt.Get(); anim && anim->animToTargetLine())
        anim->CompleteAnimItemDrag();
}

void ThumbnailsScrollingWidget::AnimToPosition(bool animated)
{
    ScrollingHandler* scroller = tn_scroller.Get();
    if (!scroller) return;
    if (animated)
        scroller->AnimToPos({0.0f, 0.0f}, 0.8f, true, engine::Ease::OutQuad);
    else
        scroller->AnimToPos({0.0f, 0.0f}, 0.0f);
}

} // namespace pelluvia
