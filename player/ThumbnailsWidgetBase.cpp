/*
 * Holds what the card widgets share: finding the card for a task, marking the open card,
 * announcing selections and turning a tap into a request to open a task. Update drives it: the
 * derived widget's UpdateScroll runs first, then the press and release are examined, and
 * UpdateThis ends the pass. A tap on an allowed card starts a routine that raises the navigation
 * request and later asks for the pause menu to be hidden. thumbItems and thumbControllers must
 * stay in the same order, because selectedIdx and lastOpenItemIndex are used as indices into them.
 */
#include "player/ThumbnailsWidgetBase.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/RewardSequenceEvents.h"
#include "player/TaskThumbnailControllerBase.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace pelluvia
{

void ThumbnailsWidgetBase::Awake()
{
    // The widget awakened last becomes the current one.
    current = *this;
}

void ThumbnailsWidgetBase::OnDestroy()
{
    // Cleared only if it still points here: a newer widget may have taken the place before this
    // one is destroyed.
    if (current.Get() == this) current = {};
}

AnswerItems* ThumbnailsWidgetBase::GetCurrAnswerItems() const
{
    if (selectedIdx < 0 || selectedIdx >= static_cast<int>(thumbControllers.size())) return nullptr;
    return thumbControllers[static_cast<std::size_t>(selectedIdx)]->GetAnswerItems();
}

void ThumbnailsWidgetBase::SetFirstThumbIcon(std::shared_ptr<engine::Texture> texture)
{
    if (!thumbControllers.empty()) thumbControllers.front()->CreateThumbnailIcon(std::move(texture), false);
}

int ThumbnailsWidgetBase::GetItemIdxFromTaskIdx(int taskIdx) const
{
    if (thumbItems.empty())
    {
        Dbg::Log("thumbItems = null", Dbg::Yellow, false);
        return -1;
    }
    for (std::size_t i = 0; i < thumbItems.size(); ++i)
        if (thumbItems[i]->taskIdx == taskIdx) return static_cast<int>(i);
    return -1;
}

// Tries the task's own card, then that of the previous relevant task, then card 0. The result is
// therefore never negative, though with an empty row 0 is no valid index, so callers still check
// the upper end.
int ThumbnailsWidgetBase::GetRelevantThumbIdx(int taskIdx) const
{
    int card = GetItemIdxFromTaskIdx(taskIdx);
    if (card < 0) card = GetItemIdxFromTaskIdx(NaviRequests::PrevRelevantTask(taskIdx, true));
    return card < 0 ? 0 : card;
}

int ThumbnailsWidgetBase::SetEffectForThumbBorded(int taskIdx)
{
    const int card = GetRelevantThumbIdx(taskIdx);
    const int count = static_cast<int>(thumbControllers.size());
    // The old mark is removed before the new one is set. In the other order, reopening the same
    // card would leave it unmarked.
    if (lastOpenItemIndex >= 0 && lastOpenItemIndex < count)
        thumbControllers[static_cast<std::size_t>(lastOpenItemIndex)]->EffectOnCurrentSelect(false);
    if (card < count) thumbControllers[static_cast<std::size_t>(card)]->EffectOnCurrentSelect(true);
    lastOpenItemIndex = card;
    return card;
}

void ThumbnailsWidgetBase::RefreshAllStatus()
{
    TaskThumbnailControllerBase::RefreshAllThumbnailsStatus(thumbControllers);
}

void ThumbnailsWidgetBase::SubscribeOnSelectItem(const engine::Instance& subscriber,
                                                 std::function<void(int, int)> callback)
{
    // The widget has one listener at a time: a new subscription replaces the earlier one.
    OnSelectedItem.Clear();
    OnSelectedItem.Subscribe(subscriber, std::move(callback));
}

void ThumbnailsWidgetBase::SelectionChanged(int taskIdx, int cardIdx)
{
    // The widget's own listener hears of the selection before the listeners of the shared event.
    OnSelectedItem.Raise(taskIdx, cardIdx);
    RewardSequenceEvents::thumbnailSelected.Raise(taskIdx, cardIdx);
}

void ThumbnailsWidgetBase::Update()
{
    if (_isEnabledInput)
    {
        posMouse = InputS::mousePosition();
        // Must precede the release test below, which relies on is_tn_scrolling being up to date.
        UpdateScroll();
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        auto hitCard = [&]() -> engine::Object*
        {
            if (!camera) return nullptr;
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({posMouse.x, posMouse.y}), PelluviaController::RayDistance);
            // A card is known by its name: "widgetThumb_3" contains the base name "widgetThumb".
            // Objects hit by the ray under other names count as no card.
            if (!hit || hit->object->Name().find(itemThumbBaseName) == std::string::npos) return nullptr;
            return hit->object;
        };
        if (InputS::GetMouseButtonDown(0))
        {
            // Remembers only that the press began on some card; the card under the pointer at
            // release is the one opened.
            thumbnailClicked = hitCard() != nullptr;
        }
        else if (InputS::GetMouseButtonUp(0) && thumbnailClicked && !is_tn_scrolling)
        {
            if (engine::Object* cardObject = hitCard())
            {
                // The hit object may be a child of the card, so both components are searched for
                // up the parents.
                auto* card = cardObject->GetComponentInParent<TaskThumbnailControllerBase>();
                auto* item = cardObject->GetComponentInParent<PelItemBase>();
                if (card && item)
                {
                    // A locked card just plays its lock effect, unless developer mode is on.
                    if (card->GetStatus() != TaskThumbnailControllerBase::DoneStatus::Locked ||
                        Settings::DeveloperMode())
                        StartRoutine(GoToTaskOnThumbnailClick(item->taskIdx));
                    else
                        card->LockEffect();
                }
            }
            thumbnailClicked = false;
        }
    }
    // Runs even with input switched off, so the selection still follows a strip moved by
    // animation.
    UpdateThis();
}

engine::Routine ThumbnailsWidgetBase::GoToTaskOnThumbnailClick(int taskIdx)
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    const std::shared_ptr<Lesson> lesson = scene ? scene->lesson : _lesson;
    bool keepHistory = false;
    if (PelluviaController::IsNewNavi)
    {
        NaviRequests::goToTaskRequested.Raise(taskIdx, true, isThumbEffect, TransitionMode::Norm, true);
        SetEffectForThumbBorded(taskIdx);
        starOutlineRequested.Raise(taskIdx);
    }
    else if (lesson && taskIdx == lesson->currentTaskIdx)
    {
        // In the old style, tapping the task already open only hides the done panel. No task is
        // changed, so its history text is kept.
        TaskScreenEvents::donePanelHideRequested.Raise(0.5f, false);
        keepHistory = true;
    }
    else
        NaviRequests::goToTaskRequested.Raise(taskIdx, true, isThumbEffect, TransitionMode::Norm, true);

    if (!keepHistory && scene)
    {
        auto* screen = dynamic_cast<TaskScript*>(scene->GetCurrentTaskScript());
        if (screen && screen->CurrentTask())
        {
            // The note holds the task id when the lookup finds a task and the raw index otherwise,
            // for example "ThumbnailClick_id_42" or "ThumbnailClick_idx_-1".
            const Task* tapped = lesson ? lesson->GetTaskByIndex(taskIdx) : nullptr;
            screen->CurrentTask()->historyStr = tapped ? "ThumbnailClick_id_" + std::to_string(tapped->taskId)
                                                       : "ThumbnailClick_idx_" + std::to_string(taskIdx);
        }
    }
    // After this pause the routine uses only static state and no members of the widget.
    co_await engine::WaitSeconds(0.2f);
    // The pause menu belongs to the old style, which this layer knows only as a handle.
    if (engine::Instance::Resolve(PelluviaController::pauseMenuScript.RawSlot()))
        NaviRequests::showPauseMenuRequested.Raise(false);
}

} // namespace pelluvia
