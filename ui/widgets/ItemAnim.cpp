/*
 * Moves, turns, scales and recolours one scene item. Simple motions are mode flags that LateUpdate
 * steps frame by frame, stepped scaling and fly-away moves run as routines, and the enter and
 * leave effects are tween sequences. In the carousel, setCircleMotion has to come first, because
 * later calls move the item by the difference from the offset recorded there. The drag calls
 * choose an entry of itemsDragPos and reuse the line mode to reach it. End events live in state
 * shared between items and are cleared once raised.
 */
#include "ui/widgets/ItemAnim.h"

#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

// Saves the square root, so the limits it is compared with are squared distances: 25 stands for 5
// units.
float LengthSquared(engine::Vec3 v)
{
    return glm::dot(v, v);
}

} // namespace

// The copy gets a fresh tweener, so it does not hold on to the one of the item it was cloned from.
std::unique_ptr<engine::Component> ItemAnim::Clone() const
{
    std::unique_ptr<engine::Component> copy = Cloneable::Clone();
    static_cast<ItemAnim&>(*copy).tweener = {};
    return copy;
}

// The x scale stands for all three axes: later calls write this value to x, y and z alike, so an
// item with unequal scales loses its proportions on the first of them.
void ItemAnim::Awake()
{
    defaultScale = Tr().LocalScale().x;
}

// ---- modes ----

void ItemAnim::animToStart(bool value)
{
    // The goal is copied when the mode is switched on, so changing startPosition later does not
    // redirect a running move. Switching off leaves the item where it is.
    _animLerp = value;
    if (value) _toPosition = startPosition;
}

void ItemAnim::animToTarget(bool value)
{
    _animLerp = value;
    if (value) _toPosition = targetPosition;
}

void ItemAnim::animToStartLine(bool value)
{
    _animLine = value;
    if (value) _toPosition = startPosition;
}

void ItemAnim::animToTargetLine(bool value)
{
    _animLine = value;
    if (value) _toPosition = targetPosition;
}

// Sets the end position but not the end angle. StepCircle stops on _targrtAngle, which
// RunAnimToAngle sets together with the position.
void ItemAnim::animToCircle(bool value)
{
    _animCircleMotion = value;
    if (value) _toPosition = targetPosition;
}

void ItemAnim::animToRotation(bool value)
{
    _animRotation = value;
    if (value) _toRot = _targetRot;
}

// anim_speed is the time in seconds between two size changes, so a larger value pulses more
// slowly. Switching off restores the default size at once.
void ItemAnim::animScalePingPong(bool enable, float anim_speed)
{
    anim_speedScale = anim_speed;
    _animScalePingPong = enable;
    if (enable)
        _timeLeft = anim_speed;
    else
        SetUniformScale(defaultScale);
}

void ItemAnim::GOTargetLerp(engine::Vec3 position, float speed)
{
    targetPosition = position;
    _toPosition = position;
    anim_speedLerp = speed;
    _animLerp = true;
}

// ---- positions ----

void ItemAnim::setTargetInversePos(engine::Vec3 vPos)
{
    targetPosition = Tr().InverseTransformPoint(vPos);
}

// Also lifts freeze, so a mode that is still switched on carries on from here in the next
// LateUpdate.
engine::Vec3 ItemAnim::setToStartPos()
{
    freeze = false;
    Tr().SetLocalPosition(startPosition);
    return startPosition;
}

engine::Vec3 ItemAnim::setToTargetPos()
{
    Tr().SetLocalPosition(targetPosition);
    return targetPosition;
}

// Reads targetPosition as a world position, while setToTargetPos reads the same field as a local
// one.
engine::Vec3 ItemAnim::setToTargetGPos()
{
    Tr().SetPosition(targetPosition);
    return Tr().Position();
}

engine::Vec3 ItemAnim::setToTargetLocPos()
{
    Tr().SetLocalPosition(targetPosition);
    return targetPosition;
}

// The parent is set first because startPosition is local: it has to be measured from
// parentTransform, not from the parent the item had before.
void ItemAnim::setToStartLocalPos(bool textClear)
{
    Tr().SetParent(parentTransform.Get(), true);
    if (textClear)
        if (auto* label = Tr().GetComponent<IPelText>()) label->SetText(std::u16string_view());
    setToStartPos();
}

// Jumps to the goal that animToRotation copied, so a _targetRot changed since then has no effect.
void ItemAnim::setToTargetRot()
{
    Tr().SetLocalRotation(_toRot);
    _animRotation = false;
}

void ItemAnim::setRender(bool enable)
{
    if (auto* drawable = Tr().GetComponent<engine::Drawable>()) drawable->SetEnabled(enable);
}

void ItemAnim::SetUniformScale(float value)
{
    Tr().SetLocalScale({value, value, value});
}

// ---- frame-driven modes ----

void ItemAnim::LateUpdate()
{
    // One mode is stepped per frame, in this order of priority. A lower mode keeps its flag and
    // timer and resumes when the higher one ends: a pulse pauses during a line move.
    if (freeze) return;
    const float dt = GetWorld().GetTime().deltaTime;
    if (_animLerp)
        StepLerp(dt);
    else if (_animLine)
        StepLine(dt);
    else if (_animScalePingPong)
        StepPulse(dt);
    else if (_animCircleMotion)
        StepCircle(dt);
    else if (_animRotation)
        StepRotation(dt);
}

// The item stays selected for a short while after it arrives, but the return to the start happens
// at once.
void ItemAnim::EndMove()
{
    StartRoutine(Deselect());
    if (bReturnToStartPos) setToStartLocalPos(true);
}

// Covers a share of the remaining gap each frame: with speed 5 and a frame of 0.02 s, a tenth, so
// 10 of 100 units. The clamp stops a long frame from overshooting. Such an approach only creeps
// nearer, so the last 5 units are jumped.
void ItemAnim::StepLerp(float dt)
{
    engine::Vec3 position = Tr().LocalPosition();
    position += (_toPosition - position) * std::clamp(anim_speedLerp * dt, 0.0f, 1.0f);
    Tr().SetLocalPosition(position);
    if (LengthSquared(_toPosition - position) < 25.0f)
    {
        Tr().SetLocalPosition(_toPosition);
        _animLerp = false;
        EndMove();
    }
}

// Moves at constant speed in x and y; z changes only with the final jump. The distance is measured
// before the step, and the factor 1.2 ends the move slightly early: at speed 100 and a frame of
// 0.02 s the step is 2 units and the limit 2.4.
void ItemAnim::StepLine(float dt)
{
    engine::Vec3 position = Tr().LocalPosition();
    const engine::Vec2 delta{_toPosition.x - position.x, _toPosition.y - position.y};
    const float dist = glm::length(delta);
    // An item already at its goal would otherwise divide by zero and get an invalid position.
    if (dist != 0.0f)
    {
        position.x += dt * anim_speedLine * delta.x / dist;
        position.y += dt * anim_speedLine * delta.y / dist;
        Tr().SetLocalPosition(position);
    }
    if (dist < anim_speedLine * 1.2f * dt)
    {
        Tr().SetLocalPosition(_toPosition);
        _animLine = false;
        EndMove();
        // Comes last, when the flag is cleared and the position set, so a callback can start the
        // next line move without having it undone here.
        FireOnce(shared.onEndAnim);
    }
}

void ItemAnim::StepPulse(float dt)
{
    _timeLeft -= dt;
    if (_timeLeft >= 0.0f) return;
    // The exact comparison works because the pulse writes just these two values. Any other size
    // falls back to the default at the next beat.
    SetUniformScale(Tr().LocalScale().x == defaultScale ? defaultScale * 1.1f : defaultScale);
    _timeLeft = anim_speedScale;
}

void ItemAnim::StepCircle(float dt)
{
    // Whole degrees per frame: a frame shorter than 1 / anim_speedCircle does not move.
    _angle += _sign * static_cast<int>(anim_speedCircle * dt);
    // The angle restarts at the end of the range and drops the excess: 358 plus 5 gives 0, not 3.
    if (_angle > 359) _angle = 0;
    if (_angle < 0) _angle = 359;
    // A frame can step past the target angle, so an overshoot of less than half a step is pulled
    // back. Going down to target 0, the angle wraps to 359, which is why 0 is compared as 360:
    // with a step of 60, 359 lies between 330 and 360 and becomes 0. Going up to 90, 95 becomes
    // 90.
    const int halfStep = stepAngleDef / 2;
    if (_sign == -1)
    {
        const int T = _targrtAngle == 0 ? 360 : _targrtAngle;
        if (T - halfStep < _angle && _angle < T) _angle = _targrtAngle;
    }
    else if (_targrtAngle < _angle && _angle < _targrtAngle + halfStep)
        _angle = _targrtAngle;
    fCircleMotion(_angle);
    anglePrev = static_cast<float>(_angle);
    if (_angle == _targrtAngle)
    {
        // fCircleMotion adds up small differences, so the exact end position is written once more
        // to remove rounding errors.
        Tr().SetLocalPosition(_toPosition);
        _animCircleMotion = false;
        // Angle 0 is the front place of the carousel: with single choice, the item that arrives
        // there becomes the selected one.
        if (_targrtAngle == 0 && _choiceSingle)
        {
            isSelected = true;
            if (engine::SlicedSprite* sprite = CarouselBody()) sprite->color = {1.0f, 1.0f, 1.0f, 0.9f};
        }
    }
}

void ItemAnim::StepRotation(float dt)
{
    const engine::Quat turned =
        glm::slerp(Tr().LocalRotation(), _toRot, std::clamp(dt * anim_speedRot, 0.0f, 1.0f));
    Tr().SetLocalRotation(turned);
    const float have = engine::EulerFromQuat(turned).y;
    const float want = engine::EulerFromQuat(_toRot).y;
    // Arrival is judged by the y angle alone; what is left on the other axes is taken up by the
    // final jump.
    if (std::abs(have - want) < anim_speedRot * 2.3f * dt)
    {
        Tr().SetLocalRotation(_toRot);
        _animRotation = false;
    }
}

// isPreventSelect is read after the wait, so setting it during that tenth of a second still keeps
// the selection.
engine::Routine ItemAnim::Deselect()
{
    co_await engine::WaitSeconds(0.1f);
    if (!isPreventSelect) isSelected = false;
}

// ---- carousel ----

engine::SlicedSprite* ItemAnim::CarouselBody() const
{
    // Goes through the handle to the object on every call, so a body destroyed in the meantime
    // gives null and the callers skip the colour.
    const engine::Object* body = _slicedSprite.Get();
    return body ? body->GetComponent<engine::SlicedSprite>() : nullptr;
}

// Size and brightness fall linearly with the distance from the front, and z grows by one unit per
// degree. With scaleMin 0.6, an item at distance 180 has the scale 1.2 * (1 - 0.6) = 0.48, so
// scaleMin is the share lost at the back rather than the smallest scale.
void ItemAnim::ApplyCircleLook(int distance)
{
    const float d = static_cast<float>(distance);
    const float zoom = preZoom * (1.0f - fScaleShiftAnle * d);
    Tr().SetLocalScale({zoom, zoom, 1.0f});
    engine::Vec3 position = Tr().LocalPosition();
    position.z = circlPosZ + d;
    Tr().SetLocalPosition(position);
    if (engine::SlicedSprite* sprite = CarouselBody())
    {
        const float g = 1.0f - fColorShiftAnle * d;
        sprite->color = {g, g, g, 1.0f};
    }
}

// Places the item on an ellipse and records the offset from which later moves are measured. iShift
// turns the whole ring: with 90, angle 0 lies at -90 degrees, straight below the centre. The
// centre itself is not stored.
void ItemAnim::setCircleMotion(int AngleSetPosObj, engine::Vec2 vCentr, float x_radius, float y_radius,
                               float anim_speed, int stepAngle, int iShift, bool choiceSingle, float scaleMin,
                               engine::SlicedSprite* slicedSprite, float colorMin)
{
    stepAngleDef = stepAngle;
    _x_radius = x_radius;
    _y_radius = y_radius;
    anim_speedCircle = anim_speed;
    shift = iShift;
    _angle = AngleSetPosObj;
    _choiceSingle = choiceSingle;
    preZoom = 1.2f;
    fScaleShiftAnle = scaleMin / 180.0f;
    // A negative colorMin means that the colour fades at the same rate as the scale.
    fColorShiftAnle = (colorMin >= 0.0f ? colorMin : scaleMin) / 180.0f;
    const float a = glm::radians(static_cast<float>(AngleSetPosObj - iShift));
    engine::Vec3 position = Tr().LocalPosition();
    position.x = vCentr.x + x_radius * std::cos(a);
    position.y = vCentr.y + y_radius * std::sin(a);
    Tr().SetLocalPosition(position);
    targetPosition = position;
    // The base depth has to be read before ApplyCircleLook adds the distance to it.
    circlPosZ = position.z;
    _slicedSprite = slicedSprite ? &slicedSprite->GetObject() : nullptr;
    ApplyCircleLook(AngularDistance(_angle));
    canimX = canimXp = x_radius * std::cos(a);
    canimY = canimYp = y_radius * std::sin(a);
    // No angle is negative here, so -1 makes sure that the first DragAnimToAngle is not skipped as
    // unchanged.
    anglePrev = -1.0f;
}

// The result is an offset from the centre of the ring, not a position.
engine::Vec2 ItemAnim::getPosByAngle(int iAngle) const
{
    const float a = glm::radians(static_cast<float>(iAngle - shift));
    return {_x_radius * std::cos(a), _y_radius * std::sin(a)};
}

engine::Vec2 ItemAnim::getDistPosCircle(int iAngle) const
{
    return getPosByAngle(iAngle) - engine::Vec2(canimXp, canimYp);
}

// Moves by the difference from the last offset instead of setting a position, so the item follows
// a carousel that has been shifted as a whole. The remainder is taken twice to bring negative
// angles into range: -30 becomes 330.
engine::Vec2 ItemAnim::fCircleMotion(int iAngle)
{
    const engine::Vec2 offset = getPosByAngle(iAngle);
    const engine::Vec2 moved{offset.x - canimX, offset.y - canimY};
    Tr().Translate({moved.x, moved.y, 0.0f});
    canimX = canimXp = offset.x;
    canimY = canimYp = offset.y;
    ApplyCircleLook(AngularDistance(((iAngle % 360) + 360) % 360));
    return moved;
}

// dstAngle has to lie in 0..359, because StepCircle keeps _angle in that range and stops only when
// the two are equal. The direction is the _sign left by the last drag. The goal depth starts from
// circlPosZ, since the current z already contains a distance.
void ItemAnim::RunAnimToAngle(int dstAngle)
{
    stepA = getDistPosCircle(dstAngle);
    _targrtAngle = dstAngle;
    _animCircleMotion = true;
    const engine::Vec3 local = Tr().LocalPosition();
    targetPosition = {local.x + stepA.x, local.y + stepA.y,
                      circlPosZ + static_cast<float>(AngularDistance(((dstAngle % 360) + 360) % 360))};
    _toPosition = targetPosition;
}

// Returns the distance moved in this call, or zero when the item has already been placed at this
// angle. iSign is kept, so a following RunAnimToAngle continues in the direction of the drag.
engine::Vec2 ItemAnim::DragAnimToAngle(int angleA, int iSign)
{
    if (angleA != _angle)
    {
        stepA = getDistPosCircle(angleA);
        _sign = iSign;
        const engine::Vec3 local = Tr().LocalPosition();
        targetPosition = {local.x + stepA.x, local.y + stepA.y,
                          circlPosZ + static_cast<float>(AngularDistance(((angleA % 360) + 360) % 360))};
        _angle = angleA >= 360 ? 0 : angleA;
    }
    if (anglePrev == static_cast<float>(_angle)) return {0.0f, 0.0f};
    const engine::Vec2 moved = fCircleMotion(_angle);
    anglePrev = static_cast<float>(_angle);
    return moved;
}

// ---- drag positions ----

void ItemAnim::setNewPosAnimItems(float fScale)
{
    for (engine::Vec2& position : itemsDragPos)
        position.x *= fScale;
}

// Reverses setNewPosAnimItems when given the same factor, which must not be zero.
void ItemAnim::setDefPosAnimItems(float fScale)
{
    for (engine::Vec2& position : itemsDragPos)
        position.x /= fScale;
}

void ItemAnim::setDragPosY(float posY)
{
    for (engine::Vec2& position : itemsDragPos)
        position.y = posY;
}

// Returns -1 and changes nothing at the first item. Only x comes from the list; the item keeps its
// own y, unlike in animToNearestItemDrag.
int ItemAnim::animToPrevItemDrag()
{
    if (_selItem <= 0) return -1;
    --_selItem;
    const engine::Vec3 local = Tr().LocalPosition();
    _toPosition = {itemsDragPos[static_cast<std::size_t>(_selItem)].x, local.y, local.z};
    _animLine = true;
    return _selItem;
}

int ItemAnim::animToNextItemDrag()
{
    // Adding to the index instead of subtracting from the size also covers an empty list, where
    // the size minus one would be no valid index.
    if (_selItem + 1 >= static_cast<int>(itemsDragPos.size())) return -1;
    ++_selItem;
    const engine::Vec3 local = Tr().LocalPosition();
    _toPosition = {itemsDragPos[static_cast<std::size_t>(_selItem)].x, local.y, local.z};
    _animLine = true;
    return _selItem;
}

int ItemAnim::animToNearestItemDrag()
{
    if (itemsDragPos.size() < 2) return -1;
    const float x = Tr().LocalPosition().x;
    // The search starts with the span of the list as its limit. With items at 0, 100 and 200, x =
    // 130 picks index 1 at distance 30, while x = -250 is beyond the limit of 200 for all three
    // and keeps the previous selection. On a tie the earlier item wins.
    float nearest = std::abs(itemsDragPos.back().x - itemsDragPos.front().x);
    for (std::size_t i = 0; i < itemsDragPos.size(); ++i)
    {
        const float distance = std::abs(itemsDragPos[i].x - x);
        if (distance < nearest)
        {
            nearest = distance;
            _selItem = static_cast<int>(i);
        }
    }
    const engine::Vec2 chosen = itemsDragPos[static_cast<std::size_t>(_selItem)];
    _toPosition = {chosen.x, chosen.y, Tr().LocalPosition().z};
    _animLine = true;
    return _selItem;
}

int ItemAnim::returnToCurrDragPos()
{
    // at() throws when the list has no such entry, so the list has to be filled before this call.
    const engine::Vec2 current = itemsDragPos.at(static_cast<std::size_t>(_selItem));
    _toPosition = {current.x, current.y, Tr().LocalPosition().z};
    _animLine = true;
    return _selItem;
}

void ItemAnim::setToItemPos(int item)
{
    if (itemsDragPos.size() <= 1 || item < 0 || item >= static_cast<int>(itemsDragPos.size())) return;
    _selItem = item;
    const engine::Vec2 position = itemsDragPos[static_cast<std::size_t>(item)];
    Tr().SetLocalPosition({position.x, position.y, Tr().LocalPosition().z});
}

// Ends the move without EndMove and without onEndAnim, so the selection stays and waiting
// subscribers are not called.
void ItemAnim::CompleteAnimItemDrag()
{
    _animLine = false;
    Tr().SetLocalPosition(_toPosition);
}

// ---- scale routines ----

engine::Routine ItemAnim::ScaleSteps(float from, float step, int count, float finalScale, float delay)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    // The first pass writes the starting size itself, and the exact final size follows after the
    // loop, free of summed rounding errors. From 1 with step 0.1 and count 5 the sizes are 1.0 to
    // 1.4, then finalScale.
    for (int i = 0; i < count; ++i)
    {
        SetUniformScale(from + step * static_cast<float>(i));
        co_await engine::WaitSeconds(0.02f);
    }
    SetUniformScale(finalScale);
}

// To is a factor of the default scale. With default 1, To 1.5 and 5 steps, s is -0.1 and is passed
// on negated, so the item grows by 0.1 per step. With no steps it takes the target size directly.
void ItemAnim::ScaleObjDefaultTo(float To, int iStep)
{
    iStep = std::max(iStep, 0);
    scaleTarget = defaultScale * To;
    if (!itemsDragPos.empty()) setNewPosAnimItems(scaleTarget);
    const float s =
        iStep > 0 ? (defaultScale - scaleTarget) / static_cast<float>(iStep) : defaultScale - scaleTarget;
    StartRoutine(ScaleSteps(defaultScale, -s, iStep, scaleTarget, 0.0f));
}

void ItemAnim::ScaleObjToDefault(int iStep, float delay)
{
    // The steps start from the target as it stands once the delay is over: a scale-up started
    // during the delay is the one undone.
    auto steps = [](ItemAnim& item, int count, float delaySeconds) -> engine::Routine
    {
        if (delaySeconds > 0.0f) co_await engine::WaitSeconds(delaySeconds);
        if (!item.itemsDragPos.empty()) item.setDefPosAnimItems(item.scaleTarget / item.defaultScale);
        const float from = item.scaleTarget;
        const float step = count > 0 ? (item.defaultScale - from) / static_cast<float>(count) : 0.0f;
        for (int i = 0; i < count; ++i)
        {
            item.SetUniformScale(from + step * static_cast<float>(i));
            co_await engine::WaitSeconds(0.02f);
        }
        item.scaleTarget = item.defaultScale;
        item.SetUniformScale(item.defaultScale);
    };
    // The lambda captures nothing and takes the item and values as parameters: a coroutine keeps
    // its parameters in its own frame, while captures would vanish with the closure when this
    // function returns.
    StartRoutine(steps(*this, std::max(iStep, 0), delay));
}

void ItemAnim::ScaleObjToDefault(int iStep)
{
    ScaleObjToDefault(iStep, 0.0f);
}

void ItemAnim::ScaleObjToDefault()
{
    SetUniformScale(defaultScale);
}

// Remembers the present size in currentDef, from which ScaleObjToCurrentDef later restores it. A
// second call before that takes the already changed size as the new base.
void ItemAnim::ScaleObjCurrentTo(float To, int iStep)
{
    iStep = std::max(iStep, 0);
    const float c = Tr().LocalScale().x;
    currentDef = c;
    scaleTarget = c * To;
    const float s = iStep > 0 ? (c - scaleTarget) / static_cast<float>(iStep) : 0.0f;
    StartRoutine(ScaleSteps(c, -s, iStep, scaleTarget, 0.0f));
}

void ItemAnim::ScaleObjToCurrentDef(int iStep)
{
    iStep = std::max(iStep, 0);
    const float f = Tr().LocalScale().x;
    const float s = iStep > 0 ? (currentDef - f) / static_cast<float>(iStep) : 0.0f;
    StartRoutine(ScaleSteps(f, s, iStep, currentDef, 0.0f));
}

// ---- fly-away moves ----

void ItemAnim::MoveToTransform(engine::Object& targetTransform, float)
{
    // The second argument is ignored; SmoothMovement sets its own pace.
    StartRoutine(SmoothMovement(targetTransform));
}

void ItemAnim::LerpToTransform(engine::Object& targetTransform, float lerpTime)
{
    StartRoutine(LerpsMovement(targetTransform, lerpTime));
}

void ItemAnim::MathMoveToPosition(engine::Vec3 targetPos, float lerpTime)
{
    StartRoutine(MathMovement(targetPos, lerpTime));
}

// The target's position is read once here, so the item does not follow a target that moves later,
// as LerpToTransform does.
void ItemAnim::MathMoveToTransform(engine::Object& targetTransform, float lerpTime)
{
    StartRoutine(MathMovement(targetTransform.Position(), lerpTime));
}

// Pulls the target itself 5 units down in z and leaves it there. The item covers one percent of
// the gap per frame, so the duration depends on the frame rate: from 100 units to within 1 takes
// about 460 frames.
engine::Routine ItemAnim::SmoothMovement(engine::Object& targetObject)
{
    const engine::Handle<engine::Object> target = &targetObject;
    engine::Vec3 front = targetObject.Position();
    front.z -= 5.0f;
    targetObject.SetPosition(front);
    // The target may be destroyed between two frames, so the handle is asked again in each pass.
    // Either way out of the loop, the item is destroyed.
    while (engine::Object* goal = target.Get())
    {
        if (LengthSquared(Tr().Position() - goal->Position()) <= 1.0f) break;
        Tr().SetPosition(Tr().Position() + (goal->Position() - Tr().Position()) * 0.01f);
        co_await engine::NextFrame();
    }
    GetWorld().Destroy(Tr());
}

engine::Routine ItemAnim::LerpsMovement(engine::Object& targetObject, float lerpTime)
{
    const engine::Handle<engine::Object> target = &targetObject;
    if (lerpTime <= 0.0f) lerpTime = 1.0f;
    const engine::Vec3 start = Tr().Position();
    float t = 0.0f;
    while (engine::Object* goal = target.Get())
    {
        if (LengthSquared(Tr().Position() - goal->Position()) <= 0.5f) break;
        // Capping the time makes k reach exactly 1, which puts the item on the goal and lets the
        // loop end.
        t = std::min(t + GetWorld().GetTime().deltaTime, lerpTime);
        const float u = t / lerpTime;
        // A curve with zero speed at both ends: u = 0.5 gives 0.5, while u = 0.25 gives only about
        // 0.10.
        const float k = u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
        Tr().SetPosition(start + k * (goal->Position() - start));
        co_await engine::NextFrame();
    }
    GetWorld().Destroy(Tr());
}

engine::Routine ItemAnim::MathMovement(engine::Vec3 targetPos, float lerpTime)
{
    if (lerpTime <= 0.0f) lerpTime = 1.0f;
    const engine::Vec3 start = Tr().Position();
    const engine::Vec3 change = targetPos - start;
    float t = 0.0f;
    while (LengthSquared(Tr().Position() - targetPos) > 1.0f)
    {
        t = std::min(t + GetWorld().GetTime().deltaTime, lerpTime);
        // x and z run evenly while y eases in and out, which bends the path: after a quarter of
        // the time x has covered 25 percent and y 12.5.
        Tr().SetPosition({Math_linearTween(t, start.x, change.x, lerpTime),
                          Math_easeInOutQuad(t, start.y, change.y, lerpTime),
                          Math_linearTween(t, start.z, change.z, lerpTime)});
        co_await engine::NextFrame();
    }
    GetWorld().Destroy(Tr());
}

// ---- easing ----

float ItemAnim::Math_linearTween(float t, float b, float c, float d)
{
    return c * t / d + b;
}

// t is the elapsed time, b the start, c the change and d the duration. After the division t runs
// from 0 to 2, one unit per half: at three quarters of the time it is 1.5, then 0.5, and the
// result is b + 0.875c.
float ItemAnim::Math_easeInOutQuad(float t, float b, float c, float d)
{
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t + b;
    t -= 1.0f;
    return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
}

float ItemAnim::Math_easeOutQuad(float t, float b, float c, float d)
{
    t /= d;
    return -c * t * (t - 2.0f) + b;
}

// Halves round away from zero. Negative digits round to the left of the point: 1234 with -2 gives
// 1200.
double ItemAnim::myRound(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// ---- one-shot events ----

void ItemAnim::FireOnce(engine::Signal<>& signal)
{
    if (signal.SubscriberCount() == 0) return;
    signal.Raise();
    signal.Clear();
}

// The signal is shared, so the next item to finish a line move calls this callback, whichever item
// it was registered through.
void ItemAnim::OnEndAnim(const engine::Instance& owner, std::function<void()> callback)
{
    shared.onEndAnim.Subscribe(owner, std::move(callback));
}

void ItemAnim::OnEndEffect(const engine::Instance& owner, std::function<void()> callback)
{
    shared.onEndEffect.Subscribe(owner, std::move(callback));
}

// ---- tween effects ----

ItemAnim& ItemAnim::DoTweenEffect(engine::Vec3 endPos, int effectNum, float duration, bool Apearence)
{
    engine::Object& object = Tr();
    engine::TweenManager& tweens = engine::TweenManager::Of(object);
    // A previous effect's end actions run now; a leave effect destroys the item with them.
    tweens.Kill(object, true);
    if (object.IsBeingDestroyed()) return *this;
    // A zero duration only places the item: no event is raised, and a leaving item is not
    // destroyed.
    if (duration == 0.0f)
    {
        object.SetLocalPosition(endPos);
        return *this;
    }
    // Checked before the scale is touched, so an unknown number leaves the item unchanged.
    if (effectNum < 0 || effectNum > 6) return *this;

    const engine::Vec3 P = endPos;
    const float D = duration;
    // Growth in the appearing effects starts after a fifth of the duration. With D = 1 that is
    // 0.2, so in effect 5 a growth of 4/5 ends together with the move, while a growth of D in
    // effects 1 to 4 ends at 1.2.
    const float A = D / 5.0f;
    const engine::Vec3 small{0.1f, 0.1f, 1.0f};
    if (Apearence && effectNum >= 1 && effectNum <= 5) object.SetLocalScale(small);

    const engine::Handle<engine::Object> item = &object;
    engine::SequenceHandle sequence = tweens.Sequence(object);
    const auto move = [&](engine::Vec3 to, engine::Ease ease)
    { return tweens.LocalMove(object, to, D).SetEase(ease); };
    const auto grow = [&](float seconds)
    { return tweens.Scale(object, engine::Vec3(1.0f), seconds).SetEase(engine::Ease::InQuart); };
    const auto shrink = [&](float seconds)
    { return tweens.Scale(object, small, seconds).SetEase(engine::Ease::Linear); };
    // This and punch run from completion callbacks after the function has returned, so they hold a
    // handle and look the item up again. The helpers above are used only while the sequence is
    // being built.
    const auto shake = [&tweens, item](float seconds, int vibrato)
    {
        if (engine::Object* target = item.Get())
            tweens.ShakeScale(*target, seconds, engine::Vec3(0.2f), vibrato, 90.0f);
    };
    const auto punch = [&tweens, item]
    {
        if (engine::Object* target = item.Get())
            tweens.PunchPosition(*target, {0.0f, 10.0f, 0.0f}, 0.3f, 10, 1.0f);
    };

    switch (effectNum)
    {
    case 0:
        sequence.Append(move(P, engine::Ease::OutBack));
        break;
    case 1:
    case 2:
        if (Apearence)
        {
            const bool withPunch = effectNum == 1;
            sequence.Append(move(P, engine::Ease::InOutQuad));
            sequence.Insert(A, grow(D).OnComplete(
                                   [punch, shake, withPunch]
                                   {
                                       if (withPunch)
                                           punch();
                                       else
                                           shake(0.3f, 20);
                                   }));
        }
        else if (effectNum == 1)
        {
            sequence.Append(move(P, engine::Ease::InQuart));
            sequence.Insert(0.05f, tweens.PunchPosition(object, {0.0f, 10.0f, 0.0f}, 0.3f, 10, 1.0f));
            // With D = 0.9 the shrinking lasts 0.5 s and ends with the move; with a shorter D it
            // outlasts it.
            sequence.Insert(0.4f, shrink(D / 1.8f));
        }
        else
        {
            sequence.Append(tweens.ShakeScale(object, 0.3f, engine::Vec3(0.2f), 20, 90.0f));
            sequence.Insert(0.2f, move({-P.x, P.y, P.z}, engine::Ease::InQuart));
            sequence.Insert(0.4f, shrink(D / 1.8f));
        }
        break;
    case 3:
    case 4:
        if (Apearence)
        {
            sequence.Append(move(P, engine::Ease::InOutQuad));
            if (effectNum == 4)
                sequence.Insert(A, grow(D).OnComplete([shake] { shake(0.2f, 10); }));
            else
                sequence.Insert(A, grow(D));
        }
        else
        {
            sequence.Append(move(P, engine::Ease::InQuart));
            sequence.Insert(0.2f, shrink(D / 2.0f));
            if (effectNum == 4)
                sequence.Insert(0.05f, tweens.ShakeScale(object, 0.2f, engine::Vec3(0.2f), 10, 90.0f));
        }
        break;
    case 5:
        if (Apearence)
        {
            sequence.Append(move(P, engine::Ease::OutQuad).OnComplete([shake] { shake(0.3f, 20); }));
            sequence.Insert(A, tweens.LocalRotate(object, {0.0f, 0.0f, 360.0f}, 4.0f * D / 5.0f,
                                                  engine::RotateMode::Full));
            sequence.Insert(A, grow(4.0f * D / 5.0f));
        }
        else
        {
            sequence.Append(move(P, engine::Ease::InQuart));
            sequence.Insert(0.0f, tweens.ShakeScale(object, 0.2f, engine::Vec3(0.2f), 20, 90.0f));
            sequence.Insert(A, shrink(4.0f * D / 5.0f));
            sequence.Insert(A, tweens.LocalRotate(object, {0.0f, 0.0f, 200.0f}, 4.0f * D / 5.0f,
                                                  engine::RotateMode::Full));
        }
        break;
    case 6:
        sequence.Append(move(P, engine::Ease::InSine));
        break;
    default:
        break;
    }
    // The event comes before the destruction, so a subscriber can still reach a leaving item. The
    // handle covers the case that a subscriber destroys it first.
    sequence.OnComplete(
        [item, Apearence]
        {
            FireOnce(shared.onEndEffect);
            if (!Apearence)
                if (engine::Object* gone = item.Get()) gone->GetWorld().DestroyImmediate(*gone);
        });
    return *this;
}

// Kills without completing, so onEndEffect is not raised and a leaving item stays alive where it
// stopped.
void ItemAnim::StopDoTweenEffect()
{
    engine::TweenManager::Of(Tr()).Kill(Tr(), false);
}

// endPos is an offset from the present position. The tilt goes out and back in two loops of 0.5 s
// and so fills the 1 s of the move.
void ItemAnim::DoEffectSequence(engine::Vec3 endPos)
{
    engine::Object& object = Tr();
    engine::TweenManager& tweens = engine::TweenManager::Of(object);
    tweens.Sequence(object)
        .Append(tweens.LocalMove(object, endPos, 1.0f).SetRelative().SetEase(engine::Ease::InOutQuad))
        .Insert(0.0f, tweens.Rotate(object, {45.0f, 0.0f, 0.0f}, 0.5f)
                          .SetEase(engine::Ease::InQuad)
                          .SetLoops(2, engine::LoopType::Yoyo))
        .SetLoops(1, engine::LoopType::Yoyo);
}

// Travels to endPos and back, so isYoYoComplete turns true after twice the duration, with the item
// at its starting point again.
void ItemAnim::DoEffectYoYo(engine::Vec3 endPos, float duration)
{
    isYoYoComplete = false;
    engine::TweenManager::Of(Tr())
        .LocalMove(Tr(), endPos, duration)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([this] { isYoYoComplete = true; });
}

void ItemAnim::DoEffScale(float scale, float dur)
{
    engine::TweenManager::Of(Tr()).Scale(Tr(), scale, dur);
}

// ---- palettes ----

namespace
{

engine::Color Hex(const char* text)
{
    return ColorUtils::HexToColor(text, "ItemAnim");
}

} // namespace

// An index outside 0..7 takes the first colour, but itemScore keeps the number as given.
engine::Color ItemAnim::SetColorScore8(int i)
{
    static const char* const colors[] = {"00BBD7", "0360A2", "3F008C", "347900",
                                         "F6ED00", "EC4800", "BF0036", "B30206"};
    itemScore = i;
    itemColor = Hex(colors[(i >= 0 && i < 8) ? i : 0]);
    if (auto* sprite = Tr().GetComponent<engine::SlicedSprite>()) sprite->color = itemColor;
    return itemColor;
}

engine::Color ItemAnim::GetColorPalette8(int i, int type)
{
    static const char* const bright[] = {"6C1212", "931A4C", "A35025", "BD6E2A",
                                         "21582C", "402C78", "014768", "08A1A0"};
    static const char* const dark[] = {"351312", "5A102F", "743A1A", "955824",
                                       "245A2E", "281B4A", "002B3D", "025C5C"};
    // Unlike SetColorScore8, this takes the nearest end of the palette: 9 gives the last colour.
    const int index = std::clamp(i, 0, 7);
    return Hex(type == 0 ? bright[index] : dark[index]);
}

// An index above 7 leaves itemColor fully transparent and touches nothing else. The score runs
// against the index: 2 gives 5.
void ItemAnim::SetColorScore_8(int i, int iMode, bool setColorDef)
{
    itemColor = {0.0f, 0.0f, 0.0f, 0.0f};
    if (i > 7) return;
    itemScore = 7 - i;
    itemColor = GetColorPalette8(i, iMode);
    const std::string name = (iMode != 0 ? "diamond_" : "8primitiv_") + std::to_string(i);
    if (auto* sprite = Tr().GetComponent<engine::SlicedSprite>())
    {
        // The palette shapes are plain pictures: the slices of the sprite they replace (a key
        // tile's rim) would stretch them into a tile with corner points.
        if (sprite->collection && sprite->collection->Find(name) && sprite->SetSprite(std::string_view(name)))
            sprite->border = engine::Vec4(0.0f);
    }
    else if (auto* pelSprite = Tr().GetComponent<PelSprite>())
    {
        if (pelSprite->IsFromAtlas())
            pelSprite->SetSprite(name);
        else if (!spriteCollection.empty())
            WidgetParts::SetCollectionSprite(*pelSprite, spriteCollection, name);
    }
    else if (auto* renderer = Tr().GetComponent<engine::SpriteRenderer>();
             renderer && !spriteCollection.empty())
    {
        // When the collection has no such picture, the renderer keeps the one it shows.
        if (auto picture = WidgetParts::CollectionSprite(GetWorld(), spriteCollection, name,
                                                         engine::Anchor::MiddleCenter))
            renderer->SetSprite(std::move(picture));
    }
    if (auto* label = Tr().GetComponentInChildren<IPelText>(true))
    {
        label->SetColor(itemColor);
        // The palette's lighter colours (teal, ochre) read poorly on their pale key alone, its
        // darkest ones on a dark picture behind a key's narrow shape: a rim of the letter's own
        // hue, much darker or much lighter, makes every one of them readable on either.
        label->SetOutline(ColorUtils::RimOf(itemColor, itemColor));
    }
    if (setColorDef) idxColorDef = i;
}

engine::Color ItemAnim::SetColorPallete12(int i)
{
    static const char* const colors[] = {"B6312C", "FBCB3E", "4B9CD4", "E8CCA4", "CF4C78", "7FB152",
                                         "344A95", "87603E", "F38331", "00B3C1", "685185", "242122"};
    itemColor = Hex(colors[(i >= 0 && i < 12) ? i : 0]);
    return itemColor;
}

} // namespace pelluvia
