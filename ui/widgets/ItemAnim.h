#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class SlicedSprite;
} // namespace engine

namespace pelluvia
{

// The one-shot events shared by every item: the first line move (effect sequence) of any
// item to end fires its list, which is then emptied. Subscriptions end with their owners.
struct ItemAnimShared
{
    engine::Signal<> onEndAnim;
    engine::Signal<> onEndEffect;
};

// The motions and per-item data of a task's small movable things (tiles, answers, carousel
// items, strips). Positions are local unless "world" is said; scales uniform. The frame-driven
// modes run in LateUpdate, the first that is on of lerp, line, scale pulse, carousel and
// rotation, unless freeze. Scale routines step every 0.02 s; fly-away moves destroy the item's
// object on arrival. Tweens and routines belong to the item's object and end with it.
class ItemAnim final : public engine::Cloneable<ItemAnim, PelluviaBehaviour>
{
public:
    // A copy keeps the settings and data but starts with no tween of its own.
    std::unique_ptr<engine::Component> Clone() const override;

    // ---- data the task screens keep on the item ----
    int itemId = 0;
    int taskId = 0;
    std::u16string text;
    engine::Color itemColor{0.0f, 0.0f, 0.0f, 0.0f};
    int idMark = 0;
    int itemScore = 0;
    engine::Vec2 itemCoord{0.0f, 0.0f};
    std::string tag1;
    std::string tag2;
    int idxColorDef = 0;
    // The sprite collection whose "8primitiv_i" (palette mode 0) or "diamond_i" sprites
    // SetColorScore_8 shows on a PelSprite not from an atlas, or on a copied item that keeps only
    // the engine sprite renderer (the template sets it); empty: only a sliced sprite's own
    // collection or an atlas PelSprite's atlas is searched.
    std::string spriteCollection;
    // The remembered positions (local) and the scale the scale routines return to.
    engine::Vec3 startPosition{0.0f};
    engine::Vec3 targetPosition{0.0f};
    float defaultScale = 1.0f;
    bool isMarked = false;
    bool isPunctuation = false;
    bool isNewLine = false;
    bool unknownState = false;
    // Cleared 0.1 s after a lerp or line move ends unless isPreventSelect.
    bool isSelected = false;
    bool isPreventSelect = false;
    // The parent the item returns to in setToStartLocalPos.
    engine::Handle<engine::Object> parentTransform;
    bool bReturnToStartPos = false;
    bool freeze = false;
    engine::Ease anim_ease = engine::Ease::OutSine;
    engine::TweenHandle tweener;

    // ---- motion settings ----
    float anim_speedLerp = 7.0f;     // 1/s
    float anim_speedLine = 850.0f;   // units/s
    float anim_speedScale = 0.2f;    // half period, s
    float anim_speedCircle = 100.0f; // degrees/s
    float anim_speedRot = 2.5f;      // 1/s
    float scaleTarget = 0.0f;
    float currentDef = 1.0f;
    std::vector<engine::Vec2> itemsDragPos;

    // ---- modes ----
    bool animToStart() const { return _animLerp; }
    void animToStart(bool value);
    bool animToTarget() const { return _animLerp; }
    void animToTarget(bool value);
    bool animToStartLine() const { return _animLine; }
    void animToStartLine(bool value);
    bool animToTargetLine() const { return _animLine; }
    void animToTargetLine(bool value);
    bool animToCircle() const { return _animCircleMotion; }
    void animToCircle(bool value);
    bool animToRotation() const { return _animRotation; }
    void animToRotation(bool value);
    bool animScalePingPong() const { return _animScalePingPong; }
    // Pulses between the default scale and 1.1 times it every anim_speed seconds; disabling
    // restores the default scale at once.
    void animScalePingPong(bool enable, float anim_speed);
    void GOTargetLerp(engine::Vec3 targetPosition, float speed);

    // ---- positions ----
    engine::Quat targetRotation() const { return _targetRot; }
    void targetRotation(engine::Quat value) { _targetRot = value; }
    // The world point in the item's own local space becomes the target.
    void setTargetInversePos(engine::Vec3 vPos);
    engine::Vec3 setToStartPos();
    engine::Vec3 setToTargetPos();
    engine::Vec3 setToTargetGPos();
    engine::Vec3 setToTargetLocPos();
    // Back under parentTransform (world position kept), the text emptied with textClear,
    // then at the start position.
    void setToStartLocalPos(bool textClear);
    void setToTargetRot();
    void setRender(bool enable);
    int selItem() const { return _selItem; }
    void selItem(int value) { _selItem = value; }
    int Angle() const { return _angle; }
    void Angle(int value) { _angle = value; }
    int angleSign() const { return _sign; }
    void angleSign(int value) { _sign = value; }

    // ---- scale routines ----
    void ScaleObjDefaultTo(float To, int iStep);
    void ScaleObjToDefault(int iStep, float delay);
    void ScaleObjToDefault(int iStep);
    void ScaleObjToDefault();
    void ScaleObjCurrentTo(float To, int iStep);
    void ScaleObjToCurrentDef(int iStep);

    // ---- fly-away moves (the item is destroyed on arrival) ----
    void MoveToTransform(engine::Object& targetTransform, float moveTime);
    void LerpToTransform(engine::Object& targetTransform, float lerpTime);
    void MathMoveToPosition(engine::Vec3 targetPos, float lerpTime);
    void MathMoveToTransform(engine::Object& targetTransform, float lerpTime);

    // ---- easing (t time, b start, c change, d duration) ----
    static float Math_linearTween(float t, float b, float c, float d);
    static float Math_easeInOutQuad(float t, float b, float c, float d);
    static float Math_easeOutQuad(float t, float b, float c, float d);
    // Rounds to `digits` decimals, halves away from zero.
    static double myRound(double value, int digits);

    // ---- carousel (items on an ellipse; angles in whole degrees, 0 the front) ----
    void setCircleMotion(int AngleSetPosObj, engine::Vec2 vCentr, float x_radius, float y_radius,
                         float anim_speed, int stepAngle, int iShift, bool choiceSingle, float scaleMin,
                         engine::SlicedSprite* slicedSprite, float colorMin = -1.0f);
    void RunAnimToAngle(int dstAngle);
    engine::Vec2 DragAnimToAngle(int angleA, int iSign);
    engine::Vec2 fCircleMotion(int iAngle);
    engine::Vec2 getPosByAngle(int iAngle) const;
    engine::Vec2 getDistPosCircle(int iAngle) const;
    // The distance of an angle (0..359) from the front.
    static int AngularDistance(int angle) { return angle <= 180 ? angle : 360 - angle; }

    // ---- drag positions ----
    void setNewPosAnimItems(float fScale);
    void setDefPosAnimItems(float fScale);
    void setDragPosY(float posY);
    int animToPrevItemDrag();
    int animToNextItemDrag();
    int animToNearestItemDrag();
    int returnToCurrDragPos();
    void setToItemPos(int item);
    void CompleteAnimItemDrag();

    // ---- one-shot events shared by every item ----
    static void OnEndAnim(const engine::Instance& owner, std::function<void()> callback);
    static void OnEndEffect(const engine::Instance& owner, std::function<void()> callback);
    static inline ItemAnimShared shared;

    // ---- tween effects ----
    // Effect effectNum (0..6) towards endPos over duration seconds, the appear form or the
    // leave form (which destroys the item at its end). Any running tween of the item is
    // completed first; duration 0 only places the item.
    ItemAnim& DoTweenEffect(engine::Vec3 endPos, int effectNum, float duration, bool Apearence = true);
    // Kills the item's tweens without their end actions.
    void StopDoTweenEffect();
    void DoEffectSequence(engine::Vec3 endPos);
    void DoEffectYoYo(engine::Vec3 endPos, float duration);
    bool IsYoYoComplete() const { return isYoYoComplete; }
    void DoEffScale(float scale, float dur);

    // ---- palettes ----
    engine::Color SetColorScore8(int i);
    // Colours the item from the 8-colour palette i (0..7; above 7 only clears itemColor) and
    // shows its palette shape, drawn as a plain picture (a sliced sprite's slices are dropped).
    void SetColorScore_8(int i, int iMode = 0, bool setColorDef = false);
    static engine::Color GetColorPalette8(int i, int type = 0);
    engine::Color SetColorPallete12(int i);

    static void ResetForTests() { shared = ItemAnimShared{}; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Object& Tr() const { return GetObject(); }
    void SetUniformScale(float value);
    void StepLerp(float dt);
    void StepLine(float dt);
    void StepPulse(float dt);
    void StepCircle(float dt);
    void StepRotation(float dt);
    void EndMove();
    void ApplyCircleLook(int distance);
    engine::SlicedSprite* CarouselBody() const;
    engine::Routine Deselect();
    engine::Routine ScaleSteps(float from, float step, int count, float finalScale, float delay);
    engine::Routine SmoothMovement(engine::Object& target);
    engine::Routine LerpsMovement(engine::Object& target, float lerpTime);
    engine::Routine MathMovement(engine::Vec3 targetPos, float lerpTime);
    static void FireOnce(engine::Signal<>& signal);

    engine::Vec3 _toPosition{0.0f};
    engine::Quat _targetRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat _toRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _animLerp = false;
    bool _animLine = false;
    bool _animScalePingPong = false;
    bool _animCircleMotion = false;
    bool _animRotation = false;
    float _timeLeft = 0.0f;
    int _selItem = 0;
    int _angle = 0;
    int _targrtAngle = 0;
    int _sign = 1;
    float anglePrev = -1.0f;
    float _x_radius = 0.0f;
    float _y_radius = 0.0f;
    int shift = 0;
    int stepAngleDef = 0;
    float canimX = 0.0f;
    float canimY = 0.0f;
    float canimXp = 0.0f;
    float canimYp = 0.0f;
    engine::Vec2 stepA{0.0f};
    float preZoom = 1.0f;
    float fScaleShiftAnle = 0.0f;
    float fColorShiftAnle = 0.0f;
    float circlPosZ = 0.0f;
    // The object of the body the carousel tints.
    engine::Handle<engine::Object> _slicedSprite;
    bool _choiceSingle = false;
    bool isYoYoComplete = false;
};

} // namespace pelluvia
