#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class AnswerItems;
class Lesson;
class PelItemBase;
class TaskThumbnailControllerBase;

// The lesson's row of task thumbnails as a strip the child taps to go to a task: the common
// base of the scrolling strip and the wheel. It owns the cards (its children), handles taps on
// them each frame while input is enabled (a locked card gives its lock feedback, except in
// developer mode) and runs the go-to-task routine. At most one strip exists at a time: the
// lesson's (Current()). Card indexes count the first-screen card as 0; task indexes are the
// lesson's (-1 the information screen, NaviRequests::resultScreenTaskIdx the result screen).
// Main thread only; its routines end with it.
class ThumbnailsWidgetBase : public PelluviaController
{
public:
    // The strip of the lesson, or null.
    static ThumbnailsWidgetBase* Current() { return current.Get(); }

    // ---- slots (base behaviour in the bodies) ----
    virtual int GoToNextItem() { return 0; }
    virtual int GoToPrevItem() { return 0; }
    virtual int SetToTaskIdx(int taskIdx) { return -1; }
    virtual bool IsEnabledInput() const { return _isEnabledInput; }
    virtual void SetIsEnabledInput(bool value) { _isEnabledInput = value; }
    virtual void AnimToTaskIdx(int endTaskIdx) {}
    virtual void CompleteAnimToTask() {}
    virtual void UpdateScroll() {}
    virtual void UpdateThis() {}

    int ThumbnailsCount() const { return static_cast<int>(thumbItems.size()); }
    // The answer-stars row of the selected card, or null.
    AnswerItems* GetCurrAnswerItems() const;
    int CurrentSelectedIdx() const { return selectedIdx; }
    float ThumbnailHeight() const { return thumbnailHeight; }
    // Card 0 (the first screen) shows the picture.
    void SetFirstThumbIcon(std::shared_ptr<engine::Texture> texture);
    // Marks the card of the task (or of the previous relevant one) as the current one; returns
    // its card index.
    int SetEffectForThumbBorded(int taskIdx);
    // The first card of the task, else -1.
    int GetItemIdxFromTaskIdx(int taskIdx) const;
    // The task's card, else the previous relevant task's, else 0.
    int GetRelevantThumbIdx(int taskIdx) const;
    void RefreshAllStatus();
    // One subscriber (taskIdx, cardIdx), replacing an earlier one; it ends with subscriber.
    void SubscribeOnSelectItem(const engine::Instance& subscriber, std::function<void(int, int)> callback);
    // What a tap on the card of taskIdx starts.
    engine::Routine GoToTaskOnThumbnailClick(int taskIdx);

    const std::vector<PelItemBase*>& ThumbItems() const { return thumbItems; }
    const std::vector<TaskThumbnailControllerBase*>& ThumbControllers() const { return thumbControllers; }
    int LastOpenItemIndex() const { return lastOpenItemIndex; }
    bool IsScrolling() const { return is_tn_scrolling; }

    // The transition screen's lesson score stars outline the star of the tapped task.
    static inline engine::Signal<int> starOutlineRequested;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Tells the subscriber that a card became selected.
    void SelectionChanged(int taskIdx, int cardIdx);

    std::vector<TaskThumbnailControllerBase*> thumbControllers;
    bool _isEnabledInput = false;
    engine::Vec3 posMouse{0.0f};
    bool thumbnailClicked = false;
    bool is_tn_scrolling = false;
    std::vector<PelItemBase*> thumbItems;
    std::string itemThumbBaseName;
    float thumbnailHeight = 0.0f;
    std::shared_ptr<Lesson> _lesson;
    int selectedIdx = -1;
    int selectedIdxLast = -1;
    bool isThumbEffect = false;
    int lastOpenItemIndex = -1;
    engine::Signal<int, int> OnSelectedItem;

private:
    static inline engine::Handle<ThumbnailsWidgetBase> current;
};

} // namespace pelluvia
