#pragma once

#include "app/PelluviaController.h"
#include "tasks/choice/CarouselItem.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// A ring of display items on an ellipse that the child turns by dragging round its centre or
// by tapping an item; at rest one point always stands exactly at the front (angle 0, the
// bottom of the ellipse). It reports presses and releases on items and the item that comes to
// the front; it knows nothing of tasks. The items are children of its points ("point_k", under
// the carousel's own object), which the carousel owns. Positions are scene units, angles whole
// degrees. Input comes from InputS, button 0, through the owner's UpdateCarousel or, in
// self-update mode, the carousel's own per-frame step. Main thread only.
class CarouselController final : public PelluviaController
{
public:
    // How much smaller a perspective point is drawn half a turn from the front (a share of its
    // front scale, CarouselItem::frontZoom), the flat look's likewise. A perspective back picture
    // at a quarter or a half of the front one read as a speck behind a giant: at 0.7, the ring
    // reads as one ring of like animals with the front one the largest.
    static constexpr float perspectiveScaleMin = 0.3f;
    static constexpr float flatScaleMin = 0.4f;
    // The brightness a perspective point loses half a turn from the front: the back animal
    // still reads as an animal, not a grey shape.
    static constexpr float perspectiveColorMin = 0.25f;

    // A new object "CarouselCircle" under parent at local (0, 0, -1) with a carousel on it.
    static CarouselController& CreateNewObj(engine::Object& parent);
    // Brings any whole angle into 0..359.
    static int ClampAngle(int value);
    // The ring angle (0..359) of a pointer at v from the ring's centre: its polar angle plus
    // angleShift.
    static int PointerAngle(engine::Vec2 v, int angleShift);
    // On the first drag frame: the offset that makes the drag angle start at the pressed item's
    // own angle (the shorter way round).
    static int FirstDragShift(int pointerAngle, int pressedAngle);
    // One frame of a held drag round the ring, at pointer angle h: on the first frame (click,
    // which it clears) the drag angle starts at pressedAngle; then angle takes the drag angle
    // (0..359), and each change from previous counts in count with its direction in sign
    // (-1 or 1). True once the drag has counted a change.
    static bool DragStep(int h, int pressedAngle, bool& click, int& shift, int& previous, int& angle,
                         int& count, int& sign);
    // The snap boundary for a drag angle on a ring of count steps of step degrees: -1 on a
    // boundary (0 and 360 included), else the lower (sign -1) or upper boundary of the step that
    // holds it, 0 outside every step.
    static int NextAnglePoint(int value, int step, int count, int sign);

    // Builds the ring: pointCount 0 gives one point per item, visibleCount below 1 makes every
    // item reachable. The items' objects must be named base + "_" + index (logged and nothing
    // built otherwise).
    void SetRadiusAndPositions(const std::vector<PelItemBase*>& newItems, float dragCentreShift_x,
                               float dragCentreShift_y, float radius_x, float radius_y, bool isChoiceSingle,
                               float anim_speed, bool carousel3D, bool isColorEffect, bool isFadeEffect,
                               int newPointCount, int newVisibleCount);
    // One frame of input with the pointer in screen pixels and world units; true when no point
    // is pressed. Does nothing (false) in self-update mode.
    bool UpdateCarousel(engine::Vec3 mouse, engine::Vec3 drag);
    bool UpdateThis(engine::Vec3 mouse, engine::Vec3 drag);
    bool IsSelfUpdate() const { return _isSelfUpdate; }
    void IsSelfUpdate(bool value) { _isSelfUpdate = value; }
    bool IsDragging() const { return isDragging; }
    int GetSelectedItemIdx() const { return selItemIdx; }
    // Jumps, without a turn, to item itemIdx on point 0 at the front, chosen.
    void SetCarouselByItemIdx(int itemIdx);
    void AnimToNextPoint(int startIdx, int endIdx);
    const std::vector<engine::Handle<CarouselItem>>& Points() const { return _carouselPoints; }
    CarouselItem* Point(int id) const;

    void SubscribeOnOnCloudDownEvent(std::function<void(std::string)> cb) { OnCloudDown = std::move(cb); }
    void SubscribeOnOnCloudUpEvent(std::function<void(int)> cb) { OnCloudUp = std::move(cb); }
    void SubscribeOnOnItemSelectEvent(std::function<void(int)> cb) { OnItemSelect = std::move(cb); }
    void SubscribeOnOnItemUnSelectEvent(std::function<void()> cb) { OnItemUnSelect = std::move(cb); }
    void UnSubscribeOnOnCloudDownEvent() { OnCloudDown = nullptr; }
    void UnSubscribeOnOnCloudUpEvent() { OnCloudUp = nullptr; }

    // The snap boundary after a drag angle: -1 on a boundary, else the lower or upper boundary
    // of its interval by the last drag direction (0 outside every interval).
    int getNextAnglePoint(int value) const;

    std::function<void(std::string)> OnCloudDown;
    std::function<void(int)> OnCloudUp;
    std::function<void(int)> OnItemSelect;
    std::function<void()> OnItemUnSelect;

    std::vector<engine::Handle<PelItemBase>> items;
    engine::Vec2 dragCentreShift{0.0f};
    int iAngle = 0;
    int angleShift = 90;
    int anglePoints = 0;
    int pointDragedId = 0;
    bool pointHeld = false;
    int countDrag = 0;
    int prevAngle = 0;
    int iSign = 1;
    int angleShiftClick = 0;
    std::string itemName;
    bool bClick = true;
    bool bMouseD = false;
    bool choiceSingle = true;
    int itemCount = 0;
    float alfa = 1.0f;
    bool isCarousel3D = false;
    bool isDragging = false;
    bool buttonHit = false;
    bool _isSelfUpdate = false;
    int visibleCount = 0;
    engine::Vec3 posMouse{0.0f};
    engine::Vec3 posDrag{0.0f};
    int pointCount = 0;
    int selItemIdx = 0;
    int selPointIdxPrev = 0;
    int selIdxPrev = 0;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool ItemsAnim();
    void ItemsAnimation(int newAngle);
    void SetItemsNewPositions(int draggedId);
    void SetItemsToShow();
    void SetCarouselPoints(int selPointIdx, int selectedItemIdx);
    void TintPressed(float value);
    void ClearChoice();
    CarouselItem* Pressed() const { return pointHeld ? Point(pointDragedId) : nullptr; }

    std::vector<engine::Handle<CarouselItem>> _carouselPoints;
};

} // namespace pelluvia
