#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace engine
{
class DepthMask;
class SlicedSprite;
} // namespace engine

namespace pelluvia
{

// The horizontal progress bar: a sliced border, a coloured fill ("Indicator"), in simple mode
// a highlight strip ("IndicatorHighlight"), and a mask ("IndicatorMask") whose width hides the
// unfilled right-hand part. Progress is a percentage 0..100, set at once or animated (0.3 s,
// scaled time). Built from the templates "Prefabs/Common/ProgressIndicator" and
// "Prefabs/Common/ProgressIndicatorSimple". Sizes are scene units; a sprite's "dimensions"
// here are its local size before its scale.
class ProgressIndicator final : public PelluviaController
{
public:
    static constexpr float animationDuration = 0.3f;
    static constexpr float animationStep = 0.02f;

    // Instantiates the template under parentTrf, adds the component and builds it. Null when
    // no world exists.
    static ProgressIndicator* CreateNewObj(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lPos,
                                           const engine::Color& indColor, const engine::Color& brdColor,
                                           bool simpleMode);

    void CreatePrefab(engine::Vec2 size, engine::Vec3 lPos, const engine::Color& indColor,
                      const engine::Color& brdColor, bool simpleMode);

    float Width() const { return _size.x; }
    void SetWidth(float value);

    // Clamped to 0..100. An animated set stops the previous animation; an immediate set
    // while an animation runs does not, and the animation's last step then wins.
    void SetProgress(float iPercent, bool withAnim);
    engine::Routine AnimProgress(float toPercent, float dur);

    int SetPartsCount() const { return partsCount; }
    void SetSetPartsCount(int count) { partsCount = count; }
    // 100 / parts x part, truncated to a whole percent.
    void SetProgressInPart(int part, bool withAnim);

    float ProgressValue() const { return progressValue; }
    float ProgressValueLast() const { return progressValueLast; }
    // The mask's width: the hidden part of the fill.
    float MaskWidth() const;
    bool IsAnimating() const { return anim.IsRunning(); }

    void OnDestroy() override;

private:
    engine::SlicedSprite* Border() const;
    engine::SlicedSprite* Fill() const;
    engine::SlicedSprite* Highlight() const;
    engine::DepthMask* Mask() const;
    // The mask width that shows `percent`.
    float MaskWidthFor(float percent) const;
    float MaskOffset() const;
    void PlaceHighlight();

    engine::Handle<engine::Object> indicatorObj;
    engine::Handle<engine::Object> highlightObj;
    engine::Handle<engine::Object> maskObj;
    float indPerBrdCoef = 0.8f;
    float progressValue = 0.0f;
    engine::Vec2 _size{0.0f};
    bool _simpleMode = false;
    float progressValueLast = 0.0f;
    engine::RoutineHandle anim;
    int partsCount = 1;
};

} // namespace pelluvia
