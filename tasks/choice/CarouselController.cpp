/*
 * Turns a ring of points that carry answer items, following a drag or bringing a tapped point to
 * the front. SetRadiusAndPositions has to build the points first; then UpdateThis handles press,
 * release and hold each frame, and LateUpdate looks for a new front point and hangs the matching
 * items on the ring. Angles are whole degrees with the front at 0, and neighbouring ids stand
 * anglePoints apart. During a drag iAngle is the angle of the pressed point, from which the angles
 * of the others follow by their ids.
 */
#include "tasks/choice/CarouselController.h"

#include "app/Dbg.h"
#include "tasks/choice/CarouselItem.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace pelluvia
{

namespace
{

// The unsigned angle in whole degrees (0..180) between v and the axis; 0 when v has no length.
int AngleTo(engine::Vec2 v, engine::Vec2 axis)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.0f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    const float cosine = std::clamp((v.x * axis.x + v.y * axis.y) / length, -1.0f, 1.0f);
    return static_cast<int>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

// Corrects by one count at most, so value must lie between -count and 2 * count - 1: with a count
// of 8, -3 gives 5 and 9 gives 1.
int Wrap(int value, int count)
{
    if (count <= 0) return 0;
    if (value < 0) value += count;
    if (value >= count) value -= count;
    return value;
}

} // namespace

CarouselController& CarouselController::CreateNewObj(engine::Object& parent)
{
    engine::Object& object = parent.GetWorld().CreateObject("CarouselCircle", &parent);
    object.SetLocalPosition({0.0f, 0.0f, -1.0f});
    return object.AddComponent<CarouselController>();
}

// Takes any whole angle, unlike Wrap. The remainder keeps the sign of value, so -450 first becomes
// -90 and then 270.
int CarouselController::ClampAngle(int value)
{
    value %= 360;
    return value < 0 ? value + 360 : value;
}

// Null for an id outside the ring and for a point that no longer exists, so callers test the
// result.
CarouselItem* CarouselController::Point(int id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= _carouselPoints.size()) return nullptr;
    return _carouselPoints[id].Get();
}

void CarouselController::SetRadiusAndPositions(const std::vector<PelItemBase*>& newItems,
                                               float dragCentreShift_x, float dragCentreShift_y,
                                               float radius_x, float radius_y, bool isChoiceSingle,
                                               float anim_speed, bool carousel3D, bool isColorEffect,
                                               bool isFadeEffect, int newPointCount, int newVisibleCount)
{
    if (newItems.empty() || !newItems.front()) return;
    items.clear();
    for (PelItemBase* item : newItems)
        items.emplace_back(item);
    visibleCount = newVisibleCount < 1 ? static_cast<int>(newItems.size()) : newVisibleCount;
    const std::string& firstName = newItems.front()->GetObject().Name();
    // The part before the first '_' is the name shared by the items, so "card_3" gives "card". A
    // press later recognises an item by finding this text in an object's name, so each item that
    // should react must contain it.
    const std::size_t cut = firstName.find('_');
    if (cut == std::string::npos)
    {
        Dbg::LogWarning("The name not content '_' for get base name! Not create Carousel!");
        return;
    }
    itemName = firstName.substr(0, cut);
    // The ring may have fewer points than there are items; the items left over get no point here
    // and are hung on one by SetCarouselPoints when the ring turns.
    pointCount = newPointCount == 0 ? static_cast<int>(newItems.size()) : newPointCount;
    itemCount = static_cast<int>(newItems.size());
    isCarousel3D = carousel3D;
    choiceSingle = isChoiceSingle;
    dragCentreShift = {dragCentreShift_x, dragCentreShift_y};
    angleShift = 90;
    if (pointCount < 1) return;
    // Whole degrees: a pointCount that divides 360 keeps the gaps equal, as 8 does with 45.
    anglePoints = 360 / pointCount;
    engine::World& world = GetWorld();
    for (int k = 0; k < pointCount; ++k)
    {
        engine::Object& pointObject = world.CreateObject("point_" + std::to_string(k), &GetObject());
        pointObject.SetLocalPosition({0.0f, 0.0f, 1.0f});
        auto& point = pointObject.AddComponent<CarouselItem>();
        point.itemId = k;
        if (k < itemCount && newItems[k])
        {
            engine::Object& item = newItems[k]->GetObject();
            item.SetParent(&pointObject, false);
            item.SetLocalPosition({0.0f, 0.0f, 0.0f});
            point.ItemInit(newItems[k]);
        }
        const float scaleMin = carousel3D ? perspectiveScaleMin : flatScaleMin;
        // Far perspective pictures dim to at most 0.75 of their brightness: darker, they read as
        // grey shapes rather than as the animals behind the front one.
        const float colorMin = carousel3D ? perspectiveColorMin : -1.0f;
        point.isPerspective = carousel3D;
        // With 8 points, point 0 starts at -360, which wraps to 0, the front, and point 1 at -315,
        // which wraps to 45.
        point.setCircleMotion(ClampAngle(anglePoints * (k - pointCount)), {0.0f, 0.0f}, radius_x, radius_y,
                              anim_speed, anglePoints, 90, choiceSingle, scaleMin, isColorEffect,
                              isFadeEffect, colorMin);
        if (!carousel3D) point.EffectOnSelect(false);
        _carouselPoints.emplace_back(&point);
    }
}

void CarouselController::Update()
{
    if (!_isSelfUpdate) return;
    posMouse = InputS::mousePosition();
    // Without a camera posDrag keeps its last value.
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        posDrag = camera->ScreenToWorldPoint(posMouse);
    UpdateThis(posMouse, posDrag);
}

void CarouselController::LateUpdate()
{
    const CarouselItem* first = Point(0);
    // Turns are started on all points together, so point 0 tells whether the ring is moving.
    // Checking after Update means the angles set in this frame's drag step are the ones examined.
    if (pointHeld || (first && first->animCircleMotion)) SetItemsToShow();
}

bool CarouselController::UpdateCarousel(engine::Vec3 mouse, engine::Vec3 drag)
{
    // A ring that updates itself refuses outside calls, otherwise one press would be handled twice
    // in a frame.
    if (_isSelfUpdate) return false;
    posMouse = mouse;
    posDrag = drag;
    return UpdateThis(mouse, drag);
}

void CarouselController::TintPressed(float value)
{
    if (isCarousel3D) return;
    if (CarouselItem* point = Pressed()) point->SetColorEffect({value, value, value, alfa});
}

void CarouselController::ClearChoice()
{
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get())
        {
            point->SetIsSelected(false);
            if (!isCarousel3D) point->SetColorEffect({1.0f, 1.0f, 1.0f, alfa});
            point->EffectOnSelect(false);
        }
}

bool CarouselController::UpdateThis(engine::Vec3 mouse, engine::Vec3 drag)
{
    if (_carouselPoints.empty()) return true;
    if (InputS::GetMouseButtonDown(0) && !bMouseD && !pointHeld)
    {
        bMouseD = true;
        // The nearest hit that is an item (or a part of one, its picture or text box) counts;
        // the area the ring lies on does not hide it.
        engine::Object* target = nullptr;
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        if (camera && physics)
            for (const engine::RaycastHit& hit : physics->RaycastAll(
                     camera->ScreenPointToRay({mouse.x, mouse.y}), PelluviaController::RayDistance))
            {
                engine::Object* candidate = hit.object;
                // Climbs from the hit part to the object that has the items' name and hangs
                // directly on a point. The second condition also guarantees that the parent lookup
                // below finds a CarouselItem.
                while (candidate &&
                       !(candidate->Name().find(itemName) != std::string::npos && candidate->Parent() &&
                         candidate->Parent()->GetComponent<CarouselItem>()))
                    candidate = candidate->Parent();
                if (candidate)
                {
                    target = candidate;
                    break;
                }
            }
        if (target)
        {
            const CarouselItem* point = target->Parent()->GetComponent<CarouselItem>();
            pointDragedId = point->itemId;
            pointHeld = true;
            // The drag angle starts at the pressed point's own angle, so that a tap after a drag
            // is read as a tap even when no held frame comes between press and release.
            iAngle = point->Angle();
            TintPressed(0.9f);
            countDrag = 0;
            bClick = true;
            buttonHit = true;
            Dbg::Log("******** pointDragedId = " + std::to_string(pointDragedId), Dbg::Green, false);
            if (OnCloudDown)
            {
                std::string answer;
                if (choiceSingle && isCarousel3D)
                    answer = point->Text();
                else if (choiceSingle)
                    if (const auto* anim = target->GetComponent<ItemAnim>()) answer = "\n- " + anim->tag1;
                OnCloudDown(answer);
            }
        }
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        bMouseD = false;
        // ItemsAnim returns false when the pressed point already stands on a stop, which is the
        // case for a tap on a resting ring. Released between two stops, it starts the turn to the
        // next one and the tap handling is skipped.
        if (buttonHit && !ItemsAnim())
        {
            CarouselItem* pressed = Point(pointDragedId);
            if (!choiceSingle)
            {
                if (pressed) pressed->SetIsSelected(!pressed->IsSelected());
            }
            else if (!isDragging && pressed)
            {
                // The direction comes from how far apart the ids are, not the angles: a point
                // with a near id turns backwards even when it stands left of the front.
                const int sign = std::abs(pointDragedId - selPointIdxPrev) < pointCount / 2 ? -1 : 1;
                for (const auto& handle : _carouselPoints)
                    if (CarouselItem* point = handle.Get())
                    {
                        point->angleSign(sign);
                        // The pressed point goes to 0 and the others keep their distance from it:
                        // with 45 degree steps and point 2 pressed, point 5 goes to 135 and point
                        // 0 to 270.
                        point->RunAnimToAngle(ClampAngle((point->itemId - pointDragedId) * anglePoints));
                    }
                ClearChoice();
            }
        }
        // Cleared only after the release was handled, because ItemsAnim does nothing unless
        // pointHeld is set and the tap branch reads isDragging.
        pointHeld = false;
        isDragging = false;
        if (buttonHit)
        {
            // Reset before the callback, so that code called from it finds the press finished. The
            // callback also runs after a drag, and its id is the point that was pressed, not
            // necessarily the one now in front.
            buttonHit = false;
            if (OnCloudUp) OnCloudUp(pointDragedId);
        }
    }

    // Also reached in the frame of the press itself, where DragStep only takes its starting
    // values. While an item past visibleCount is selected, the ring ignores the drag.
    if (InputS::GetMouseButton(0) && pointHeld && selItemIdx < visibleCount)
    {
        const int h = PointerAngle({drag.x + dragCentreShift.x, drag.y - dragCentreShift.y}, angleShift);
        const CarouselItem* pressed = bClick ? Point(pointDragedId) : nullptr;
        if (DragStep(h, pressed ? pressed->Angle() : 0, bClick, angleShiftClick, prevAngle, iAngle, countDrag,
                     iSign))
        {
            isDragging = true;
            SetItemsNewPositions(pointDragedId);
        }
    }
    return !pointHeld;
}

void CarouselController::SetItemsNewPositions(int draggedId)
{
    if (iAngle == draggedId * anglePoints) return;
    // Each point keeps its distance in ids from the dragged one: with 45 degree steps and point 2
    // at 100, point 3 goes to 100 - 90 + 135 = 145.
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get())
            point->DragAnimToAngle(ClampAngle(iAngle - draggedId * anglePoints + point->itemId * anglePoints),
                                   iSign);
    // ClearChoice resets the tint of a flat ring to full brightness, so the pressed point has to
    // be tinted after it.
    if (choiceSingle) ClearChoice();
    TintPressed(0.9f);
}

int CarouselController::getNextAnglePoint(int value) const
{
    return NextAnglePoint(value, anglePoints, pointCount, iSign);
}

// Finds the stop to settle on from value, in the direction of sign; -1 means that value is a stop
// already. With a step of 45, 100 gives 90 for sign -1 and 135 otherwise. The upper stop can be
// 360, which callers wrap to 0 with ClampAngle. The final 0 is for angles past the last step,
// possible when the step was rounded down.
int CarouselController::NextAnglePoint(int value, int step, int count, int sign)
{
    if (value == 0 || value == 360) return -1;
    for (int b = 0, k = 0; k < count; ++k, b += step)
    {
        if (value == b || value == b + step) return -1;
        if (value > b && value < b + step) return sign == -1 ? b : b + step;
    }
    return 0;
}

// AngleTo cannot tell above from below the x axis, so the angle to the y axis decides which half v
// is in. With a shift of 90, straight down gives 360 - 90 + 90 = 360, which becomes 0, so the
// front lies at the bottom of the ring.
int CarouselController::PointerAngle(engine::Vec2 v, int angleShift)
{
    const int a = AngleTo(v, {1.0f, 0.0f});
    const int b = AngleTo(v, {0.0f, 1.0f});
    int h = (b < 91 ? a : 360 - a) + angleShift;
    if (h >= 360) h -= 360;
    return h;
}

// Turns the pointer angle h into the angle of the pressed point. The result is true from the first
// change of angle after the press and stays true while the pointer rests, because count is reset
// only by a new press; until then the press can still be a tap.
bool CarouselController::DragStep(int h, int pressedAngle, bool& click, int& shift, int& previous, int& angle,
                                  int& count, int& sign)
{
    if (click)
    {
        click = false;
        shift = FirstDragShift(h, pressedAngle);
        // previous starts at the value m is about to get, so the first call counts no movement.
        previous = h + shift;
        if (previous >= 360) previous -= 360;
    }
    int m = h + shift;
    if (m >= 360) m -= 360;
    angle = m;
    if (m != previous)
    {
        ++count;
        // Remembers the direction of the last change, which decides the stop at release: going
        // from 100 to 104 sets 1, and with 45 degree steps the point then settles at 135.
        sign = m - previous < 0 ? -1 : 1;
    }
    previous = m;
    return count > 0;
}

// The shift that makes the pointer angle equal the pressed point's angle, so the ring does not
// jump when grabbed off centre. Pointer 100 on a point at 90 gives -10; pointer 350 on a point at
// 10 gives 20, and 350 + 20 wraps to 10.
int CarouselController::FirstDragShift(int pointerAngle, int pressedAngle)
{
    const int diff = pointerAngle - pressedAngle;
    return 360 - diff < diff ? 360 - diff : -diff;
}

bool CarouselController::ItemsAnim()
{
    if (!pointHeld) return false;
    const int next = getNextAnglePoint(iAngle);
    if (next == -1) return false;
    // ItemsAnimation expects the angle for point 0, so the pressed point's own offset is taken
    // off: point 2 settling at 135 with 45 degree steps passes 45.
    ItemsAnimation(next - anglePoints * pointDragedId);
    return true;
}

void CarouselController::ItemsAnimation(int newAngle)
{
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get())
            point->RunAnimToAngle(ClampAngle(newAngle + point->itemId * anglePoints));
}

void CarouselController::SetItemsToShow()
{
    int front = -1;
    for (const auto& handle : _carouselPoints)
        if (const CarouselItem* point = handle.Get())
        {
            const float a = static_cast<float>(point->Angle());
            // A point counts as front within a quarter step on either side of 0: with 45 degree
            // steps, below 11.25 or above 348.75. Between these zones the ring has no front.
            if (a < anglePoints * 0.25f || a > 360.0f - anglePoints * 0.25f)
            {
                front = point->itemId;
                break;
            }
        }
    if (front < 0)
    {
        // selIdxPrev is set to -1 on leaving the front zone, so the callback runs once and not in
        // every frame of the turn.
        if (selIdxPrev != -1)
        {
            selIdxPrev = -1;
            if (OnItemUnSelect) OnItemUnSelect();
        }
        return;
    }
    // While the same point stays in front there is nothing to hang anew.
    if (front == selPointIdxPrev) return;
    selIdxPrev = front;
    // Takes the short way round: with 8 points, going from point 7 to point 0 gives -7, corrected
    // to 1, so the item index advances by one instead of falling by seven.
    int diff = front - selPointIdxPrev;
    if (diff > 0 && diff >= pointCount / 2) diff -= pointCount;
    if (diff < 0 && -diff >= pointCount / 2) diff += pointCount;
    selPointIdxPrev = front;
    if (front < itemCount)
        selItemIdx = Wrap(selItemIdx + diff, itemCount);
    else
        selItemIdx = front - itemCount;
    SetCarouselPoints(front, selItemIdx);
    // An item past visibleCount is not left in front: running turns are stopped first, then the
    // ring is sent to the stop one step below the one getNextAnglePoint gives.
    if (selItemIdx >= visibleCount)
    {
        for (const auto& handle : _carouselPoints)
            if (CarouselItem* point = handle.Get()) point->animToCircle(false);
        const int newAngle = getNextAnglePoint(iAngle) - anglePoints - pointDragedId * anglePoints;
        Dbg::Log("******** newAngle = " + std::to_string(newAngle), Dbg::Magenta, false);
        Dbg::Log("******** pointDragedId = " + std::to_string(pointDragedId), Dbg::Magenta, false);
        for (const auto& handle : _carouselPoints)
            if (CarouselItem* point = handle.Get())
            {
                point->angleSign(-1);
                point->RunAnimToAngle(ClampAngle(newAngle + point->itemId * anglePoints));
            }
    }
    if (OnItemSelect) OnItemSelect(selItemIdx);
}

void CarouselController::SetCarouselPoints(int selPointIdx, int selectedItemIdx)
{
    for (int i = 0; i < pointCount; ++i)
    {
        // Covers each point once, going out from the front on both sides: 8 points give 0, -1, -2,
        // -3 and then 1, 2, 3, 4. Items follow the same offsets, so neighbours in the list become
        // neighbours on the ring.
        const int offset = i < pointCount / 2 ? -i : i - pointCount / 2 + 1;
        CarouselItem* point = Point(Wrap(selPointIdx + offset, pointCount));
        const int j = Wrap(selectedItemIdx + offset, itemCount);
        if (!point || j >= static_cast<int>(items.size()) || !items[j].Get()) continue;
        engine::Object& pointObject = point->GetObject();
        if (pointObject.ChildCount() > 0)
        {
            // The old item is parked away from the ring, not destroyed, since a later turn can
            // bring it back. It has to leave before the new one is hung: the two may be the same
            // item, which is then parked and put straight back.
            engine::Object* old = pointObject.GetChild(0);
            old->SetParent(&GetObject(), false);
            old->SetLocalPosition({0.0f, 0.0f, 500.0f});
        }
        engine::Object& item = items[j]->GetObject();
        item.SetParent(&pointObject, false);
        item.SetLocalPosition({0.0f, 0.0f, 0.0f});
        item.SetLocalScale({1.0f, 1.0f, 1.0f});
        point->ItemInit(items[j].Get());
    }
}

// Shows an item in front at once, without a turn. Motion is stopped before the points go to their
// home angles, so that a running turn cannot carry them off again. Setting selPointIdxPrev to 0
// makes SetItemsToShow see no change of front, so OnItemSelect is not called for this jump.
void CarouselController::SetCarouselByItemIdx(int itemIdx)
{
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get())
        {
            point->animToCircle(false);
            point->SetByAngle(point->itemId * anglePoints);
            point->SetIsSelected(false);
        }
    selItemIdx = itemIdx;
    selPointIdxPrev = 0;
    pointDragedId = 0;
    SetCarouselPoints(0, itemIdx);
    // Done after the items were exchanged, so that the colours reach the items now hanging on the
    // points.
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get()) point->SetColorEffectByAngle();
    if (CarouselItem* first = Point(0)) first->SetIsSelected(true);
}

// Turns the ring by one step however far apart the indices are; only their order sets the
// direction. Targets are counted from the ids, so point 0 has to be in front beforehand, as
// SetCarouselByItemIdx leaves it. From 2 to 5, sign is -1 and point 1 comes to the front.
void CarouselController::AnimToNextPoint(int startIdx, int endIdx)
{
    if (startIdx == endIdx) return;
    const int sign = startIdx < endIdx ? -1 : 1;
    for (const auto& handle : _carouselPoints)
        if (CarouselItem* point = handle.Get())
        {
            point->angleSign(sign);
            point->RunAnimToAngle(ClampAngle((point->itemId + sign) * anglePoints));
        }
}

} // namespace pelluvia
