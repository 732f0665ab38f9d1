#pragma once

#include "player/ThumbnailsWidgetBase.h"
#include "ui/widgets/WheelAiming.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

class WheelAiming;

// The cards as points on a tilted turning wheel (a carousel), always new-style cards 24 % of
// the screen height high, followed by 6 empty "dummy" points that end the real list. Input is
// off until the owner switches it on.
class ThumbnailsWheelWidget final : public ThumbnailsWidgetBase
{
public:
    // A new object "ThumbnailsWheelWidget" under parentTrf built by CreatePrefab.
    static ThumbnailsWidgetBase* CreateInstance(engine::Object* parentTrf, int taskIdx, bool isAnswerItem);
    void CreatePrefab(engine::Object* parentTrf, int taskIdx, bool isAnswerItem);

    int GoToNextItem() override;
    int GoToPrevItem() override;
    int SetToTaskIdx(int taskIdx) override;
    void SetIsEnabledInput(bool value) override;
    void AnimToTaskIdx(int taskIdx) override;
    void UpdateScroll() override;

    // The wheel's selection: ignored for the last announced, negative or empty points.
    void SetSelectionEffect(int inxTumb);

    WheelAiming* Wheel() const { return thumbnailsWheel.Get(); }
    // The points the wheel was given (6 with fewer than 4 cards, else 8).
    int PointCount() const { return pointCount; }

private:
    engine::Handle<WheelAiming> thumbnailsWheel;
    int selectedItemLast = -1;
    int pointCount = 0;
};

} // namespace pelluvia
