#pragma once

#include "ui/widgets/PelItemBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

namespace pelluvia
{

// One point of a carousel ring: it carries one display item (its child) and moves it along the
// ring's ellipse, drawing the front large and near and the back small, deep and dark. Angles are
// whole degrees, 0 the front (the bottom of the ellipse), growing towards the right-hand side;
// positions are local to the carousel, in scene units. Turns run in LateUpdate, after every
// per-frame step; the fractions of a degree that a short frame leaves are carried to the next,
// so a slow ring turns at any frame rate. The point's selection, text and effects are those of
// its item (false, "" and nothing without one). Main thread only; it lives with its object.
class CarouselItem final : public PelItemBase
{
public:
    // The scale of the point at the front of the ring.
    static constexpr float frontZoom = 1.2f;

    bool IsSelected() const override;
    void SetIsSelected(bool value) override;
    std::string Text() const override;
    void SetText(std::string value) override;
    void SetColorEffect(const engine::Color& color) override;
    void EffectOnSelect(bool isSelect) override;

    // Places the point at angle AngleSetPosObj of the ellipse round vCentr; scaleMin is the
    // scale lost at the back, colorMin the brightness lost (scaleMin when negative).
    void setCircleMotion(int AngleSetPosObj, engine::Vec2 vCentr, float x_radius, float y_radius,
                         float anim_speed, int stepAngle, int iShift, bool choiceSingle, float scaleMin,
                         bool isColorEffect, bool isFadeEffect, float colorMin);
    // Starts a turn to dstAngle in the direction of angleSign(); at angle 0 in single choice the
    // item becomes the choice.
    void RunAnimToAngle(int dstAngle);
    // Moves the point at once to angleA (a drag step); the change of position, zero when the
    // angle stayed.
    engine::Vec2 DragAnimToAngle(int angleA, int iSign);
    void SetByAngle(int value);
    void SetColorEffectByAngle();
    bool animToCircle() const { return animCircleMotion; }
    void animToCircle(bool value);
    int Angle() const { return angle; }
    int angleSign() const { return sign; }
    void angleSign(int value) { sign = value; }
    engine::Vec3 TargetLocalPosition() const { return _targetLocalPosition; }
    void ItemInit(PelItemBase* item) { pelItem = item; }
    PelItemBase* Item() const { return pelItem.Get(); }
    // The angular distance of the point from the front (0..180).
    int GetAngleItem() const;
    engine::Vec2 getPosByAngle(int value) const;
    engine::Vec2 getDistPosCircle(int value) const;
    // The single drawing step of every motion: the point moves by the change of its ring offset
    // and takes the depth and scale of the angle's distance from the front.
    engine::Vec2 fCircleMotion(int value);

    static int Distance(int value) { return value <= 180 ? value : 360 - value; }

    bool animCircleMotion = false;
    int _targrtAngle = 0;
    engine::Vec3 _toLocalPosition{0.0f};
    engine::Vec3 _targetLocalPosition{0.0f};
    int angle = 0;
    float anglePrev = -1.0f;
    float canimX = 0.0f;
    float canimY = 0.0f;
    float canimXp = 0.0f;
    float canimYp = 0.0f;
    float x_radius = 0.0f;
    float y_radius = 0.0f;
    int stepAngleDef = 0;
    int sign = 1;
    engine::Vec2 stepA{0.0f};
    int shift = 90;
    float fScaleShiftAnle = 0.0f;
    float fColorShiftAnle = 0.0f;
    bool choiceSingle = true;
    float preZoom = 1.0f;
    float circlPosZ = 0.0f;
    float anim_speedCircle = 150.0f;
    bool isColorEffect = false;
    bool isFadeEffect = false;
    float depthStepCoef = 0.5f;
    // Perspective: a point's offset across the ring shrinks with its distance from the front, by
    // perspectiveDrawIn of it half a turn away, so that the two points on one side of the ring do
    // not stand in one column and the far ones draw in towards the middle. Set before
    // setCircleMotion.
    bool isPerspective = false;
    static constexpr float perspectiveDrawIn = 0.6f;

protected:
    void LateUpdate() override;

private:
    void Draw();
    engine::Handle<PelItemBase> pelItem;
    // The fraction of a degree not yet turned by frames too short for a whole degree.
    float angleCarry = 0.0f;
};

} // namespace pelluvia
