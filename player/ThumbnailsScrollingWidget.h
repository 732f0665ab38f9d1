#pragma once

#include "player/ThumbnailsWidgetBase.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Object.h"

#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ItemAnim;
class ScrollingHandler;

// The horizontal strip of cards that the child drags sideways: the cards sit on an invisible
// drag strip (their parent, with an ItemAnim holding one slot per card) and the card nearest
// the centre is the selected one. With the position effect a card grows by up to 10 % and
// rises as it nears the centre. Gap g between cards: 4 padding units (new style) or
// 9 padding units x the safe aspect (old style).
class ThumbnailsScrollingWidget final : public ThumbnailsWidgetBase
{
public:
    // A new object "ThumbnailsScrollingWidget" under parentTrf built by CreatePrefab.
    static ThumbnailsWidgetBase* CreateInstance(engine::Object* parentTrf, int taskIdx, bool isAnswerItem,
                                                float heightTumbNailP, bool isEffectByPosition,
                                                std::string_view dragAreaName);
    // Cards heightTumbNailP percent of the screen height high; the strip starts at the task.
    void CreatePrefab(engine::Object* parentTrf, int taskIdx, bool isAnswerItem, float heightTumbNailP,
                      bool isEffectByPosition, std::string_view dragAreaName);

    int GoToNextItem() override;
    int GoToPrevItem() override;
    int SetToTaskIdx(int taskIdx) override;
    void AnimToTaskIdx(int endTaskIdx) override;
    void CompleteAnimToTask() override;
    void UpdateScroll() override;
    void UpdateThis() override;

    void SetSelectionEffect(int inxTumb, bool enable);
    void SetUnSelectionEffectAllThumbnail(bool force);
    // Scrolls the content to its start: over 0.8 s (ease out quad, user scrolling blocked) or
    // at once.
    void AnimToPosition(bool animated);

    float GapThumbnail() const { return gapThumbnail; }
    engine::Object* DragArea() const { return bgDragArea.Get(); }
    ScrollingHandler* Scroller() const { return tn_scroller.Get(); }

private:
    engine::Handle<ScrollingHandler> tn_scroller;
    float gapThumbnail = 0.0f;
    engine::Handle<engine::Object> bgDragArea;
    engine::Handle<ItemAnim> dragAreaAnimScrpt;
    bool is_tn_scroll = true;
    bool _isEffectByPosition = false;
};

} // namespace pelluvia
