/*
 * Moves one display item round an ellipse and draws it by its angular distance from the front,
 * forwarding selection, text and colour calls to that item. setCircleMotion has to come first,
 * since it stores the radii, speed and losses the other motions read. Drags, direct sets and timed
 * turns then change angle and draw through fCircleMotion. The first two skip an angle equal to
 * anglePrev, the one last drawn. A timed turn advances in Draw, frame by frame, until angle equals
 * its target.
 */
#include "tasks/choice/CarouselItem.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>

namespace pelluvia
{

bool CarouselItem::IsSelected() const
{
    const PelItemBase* item = pelItem.Get();
    return item && item->IsSelected();
}

void CarouselItem::SetIsSelected(bool value)
{
    if (PelItemBase* item = pelItem.Get()) item->SetIsSelected(value);
}

std::string CarouselItem::Text() const
{
    const PelItemBase* item = pelItem.Get();
    return item ? item->Text() : std::string();
}

void CarouselItem::SetText(std::string value)
{
    if (PelItemBase* item = pelItem.Get()) item->SetText(std::move(value));
}

void CarouselItem::SetColorEffect(const engine::Color& color)
{
    if (PelItemBase* item = pelItem.Get()) item->SetColorEffect(color);
}

void CarouselItem::EffectOnSelect(bool isSelect)
{
    if (PelItemBase* item = pelItem.Get()) item->EffectOnSelect(isSelect);
}

engine::Vec2 CarouselItem::getPosByAngle(int value) const
{
    const double radians = (value - shift) * std::numbers::pi / 180.0;
    const int d = Distance((value % 360 + 360) % 360);
    // With perspective on, angle 90 gives d = 90 and across = 1 - 0.6 * 90 / 180 = 0.7, so at a
    // shift of 90 the point stands at 0.7 of x_radius. The offset in y is not drawn in.
    const float across = isPerspective ? 1.0f - perspectiveDrawIn * static_cast<float>(d) / 180.0f : 1.0f;
    return {static_cast<float>(x_radius * across * std::cos(radians)),
            static_cast<float>(y_radius * std::sin(radians))};
}

engine::Vec2 CarouselItem::getDistPosCircle(int value) const
{
    return getPosByAngle(value) - engine::Vec2(canimXp, canimYp);
}

int CarouselItem::GetAngleItem() const
{
    return Distance(angle);
}

void CarouselItem::setCircleMotion(int AngleSetPosObj, engine::Vec2 vCentr, float xRadius, float yRadius,
                                   float anim_speed, int stepAngle, int iShift, bool isChoiceSingle,
                                   float scaleMin, bool colorEffect, bool fadeEffect, float colorMin)
{
    x_radius = xRadius;
    y_radius = yRadius;
    stepAngleDef = stepAngle;
    anim_speedCircle = anim_speed;
    shift = iShift;
    angle = AngleSetPosObj;
    choiceSingle = isChoiceSingle;
    preZoom = frontZoom;
    // The losses are kept per degree: with a scaleMin of 0.5, a point half a turn away is drawn at
    // 1.2 * (1 - 0.5) = 0.6.
    fScaleShiftAnle = scaleMin / 180.0f;
    fColorShiftAnle = (colorMin < 0.0f ? scaleMin : colorMin) / 180.0f;
    engine::Object& point = GetObject();
    const engine::Vec2 offset = getPosByAngle(angle);
    const float z = point.LocalPosition().z;
    point.SetLocalPosition({vCentr.x + offset.x, vCentr.y + offset.y, z});
    _targetLocalPosition = point.LocalPosition();
    circlPosZ = z;
    const int d = Distance(angle);
    const float scale = preZoom * (1.0f - fScaleShiftAnle * static_cast<float>(d));
    point.SetLocalScale({scale, scale, 1.0f});
    point.SetLocalPosition({vCentr.x + offset.x, vCentr.y + offset.y, circlPosZ + depthStepCoef * d});
    isColorEffect = colorEffect;
    isFadeEffect = fadeEffect;
    SetColorEffectByAngle();
    canimX = canimXp = offset.x;
    canimY = canimYp = offset.y;
    // No angle in 0..359 equals -1, so the next drag or direct set draws even when the angle is
    // unchanged.
    anglePrev = -1.0f;
}

engine::Vec2 CarouselItem::fCircleMotion(int value)
{
    const engine::Vec2 offset = getPosByAngle(value);
    // The ring's centre is not stored, so only the change of offset is added and the centre stays
    // contained in the point's position.
    const engine::Vec2 change = offset - engine::Vec2(canimX, canimY);
    engine::Object& point = GetObject();
    const engine::Vec3 at = point.LocalPosition();
    const int d = Distance(value);
    point.SetLocalPosition({at.x + change.x, at.y + change.y, circlPosZ + depthStepCoef * d});
    const float scale = preZoom * (1.0f - fScaleShiftAnle * static_cast<float>(d));
    point.SetLocalScale({scale, scale, 1.0f});
    canimX = canimXp = offset.x;
    canimY = canimYp = offset.y;
    // The colour follows the angle field, not the parameter, so callers set angle before this call
    // and anglePrev after it.
    if (anglePrev != static_cast<float>(angle)) SetColorEffectByAngle();
    return change;
}

void CarouselItem::SetColorEffectByAngle()
{
    if ((!isColorEffect && !isFadeEffect) || !pelItem.Get()) return;
    const int d = Distance(angle);
    float c = 1.0f - fColorShiftAnle * static_cast<float>(d);
    // From 96 degrees on a fading item is wholly transparent, since alpha takes the same value as
    // brightness.
    if (isFadeEffect && d >= 96) c = 0.0f;
    SetColorEffect({c, c, c, isFadeEffect ? c : 1.0f});
}

void CarouselItem::animToCircle(bool value)
{
    if (value) _toLocalPosition = _targetLocalPosition;
    animCircleMotion = value;
}

// Fixes the end position now, from the last drawn offset, and leaves angle for Draw to advance.
// dstAngle belongs in 0..359, because Draw ends the turn only when angle equals it.
void CarouselItem::RunAnimToAngle(int dstAngle)
{
    stepA = getDistPosCircle(dstAngle);
    const engine::Vec3 at = GetObject().LocalPosition();
    _targetLocalPosition = {at.x + stepA.x, at.y + stepA.y, circlPosZ + depthStepCoef * Distance(dstAngle)};
    _toLocalPosition = _targetLocalPosition;
    _targrtAngle = dstAngle;
    angleCarry = 0.0f;
    animCircleMotion = true;
}

engine::Vec2 CarouselItem::DragAnimToAngle(int angleA, int iSign)
{
    if (angleA != angle)
    {
        stepA = getDistPosCircle(angleA);
        const engine::Vec3 at = GetObject().LocalPosition();
        _targetLocalPosition = {at.x + stepA.x, at.y + stepA.y, circlPosZ + depthStepCoef * Distance(angleA)};
        sign = iSign;
        angle = angleA == 360 ? 0 : angleA;
    }
    if (anglePrev == static_cast<float>(angle)) return engine::Vec2(0.0f);
    const engine::Vec2 change = fCircleMotion(angle);
    anglePrev = static_cast<float>(angle);
    return change;
}

void CarouselItem::SetByAngle(int value)
{
    angle = value;
    if (anglePrev == static_cast<float>(angle)) return;
    fCircleMotion(angle);
    anglePrev = static_cast<float>(angle);
}

void CarouselItem::LateUpdate()
{
    if (animCircleMotion) Draw();
}

void CarouselItem::Draw()
{
    const float turn = anim_speedCircle * GetWorld().GetTime().deltaTime;
    int step = static_cast<int>(turn);
    if (step == 0)
    {
        // Frames too short for a whole degree add up, so that a slow turn still arrives.
        angleCarry += turn;
        // At 150 degrees a second and frames of 4 ms, turn is 0.6: the first frame moves nothing,
        // the second reaches 1.2, steps 1 and keeps 0.2.
        step = static_cast<int>(angleCarry);
        angleCarry -= static_cast<float>(step);
    }
    else
        angleCarry = 0.0f;
    angle += sign * step;
    if (angle > 359) angle = 0;
    if (angle < 0) angle = 359;
    const int halfStep = stepAngleDef / 2;
    if (sign == -1)
    {
        // A backward turn to 0 arrives from the far side of the seam, so the target counts as 360
        // here. With a spacing of 60, a step from 2 to -1 wraps to 359, which lies between 330 and
        // 360 and snaps to 0.
        const int T = _targrtAngle == 0 ? 360 : _targrtAngle;
        if (T - halfStep < angle && angle < T) angle = _targrtAngle;
    }
    else if (_targrtAngle < angle && angle < _targrtAngle + halfStep)
    {
        angle = _targrtAngle;
    }
    fCircleMotion(angle);
    anglePrev = static_cast<float>(angle);
    if (angle != _targrtAngle) return;
    // The position worked out at the start replaces the sum of the small steps, so their rounding
    // does not build up over many turns.
    GetObject().SetLocalPosition(_toLocalPosition);
    animCircleMotion = false;
    angleCarry = 0.0f;
    if (_targrtAngle == 0 && choiceSingle)
    {
        SetIsSelected(true);
        if (isColorEffect || isFadeEffect) SetColorEffect({1.0f, 1.0f, 1.0f, 1.0f});
    }
}

} // namespace pelluvia
