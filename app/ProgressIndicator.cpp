/*
 * Builds a progress bar from a template and shows progress by narrowing a depth mask, while the
 * fill keeps its width. CreateNewObj makes the object and calls CreatePrefab, which must run
 * before the width or progress setters because it stores the child handles and the size they work
 * from. SetProgressInPart goes through SetProgress, which either sets the mask at once or starts
 * the AnimProgress coroutine. progressValue holds the requested percentage and progressValueLast
 * the one reached so far.
 */
#include "app/ProgressIndicator.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{
// Falls back to 1 when there is no picture or its value is not positive, so Dimensions never
// divides by zero.
float PixelsPerUnit(const engine::SlicedSprite& sprite)
{
    const auto& picture = sprite.GetSprite();
    return picture && picture->PixelsPerUnit() > 0.0f ? picture->PixelsPerUnit() : 1.0f;
}

// Local size before scale.
engine::Vec2 Dimensions(const engine::SlicedSprite& sprite)
{
    return sprite.dimensions / PixelsPerUnit(sprite);
}

void SetDimensions(engine::SlicedSprite& sprite, engine::Vec2 size)
{
    sprite.dimensions = size * PixelsPerUnit(sprite);
}

float RenderedHeight(const engine::SlicedSprite& sprite)
{
    return Dimensions(sprite).y * sprite.scale.y;
}

// Null when the handle is empty or its object has no sliced sprite; callers test for it and skip
// that piece.
engine::SlicedSprite* SpriteOf(const engine::Handle<engine::Object>& object)
{
    engine::Object* target = object.Get();
    return target ? target->GetComponent<engine::SlicedSprite>() : nullptr;
}
} // namespace

// Returns null when there is no current world or the template cannot be instantiated.
ProgressIndicator* ProgressIndicator::CreateNewObj(engine::Object* parentTrf, engine::Vec2 size,
                                                   engine::Vec3 lPos, const engine::Color& indColor,
                                                   const engine::Color& brdColor, bool simpleMode)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const std::string_view path =
        simpleMode ? "Prefabs/Common/ProgressIndicatorSimple" : "Prefabs/Common/ProgressIndicator";
    engine::Object* object = world->GetOrAddSystem<engine::Templates>().Instantiate(path, parentTrf);
    if (!object) return nullptr;
    auto& indicator = object->AddComponent<ProgressIndicator>();
    indicator.CreatePrefab(size, lPos, indColor, brdColor, simpleMode);
    return &indicator;
}

engine::SlicedSprite* ProgressIndicator::Border() const
{
    return GetObject().GetComponent<engine::SlicedSprite>();
}

engine::SlicedSprite* ProgressIndicator::Fill() const
{
    return SpriteOf(indicatorObj);
}

engine::SlicedSprite* ProgressIndicator::Highlight() const
{
    return SpriteOf(highlightObj);
}

engine::DepthMask* ProgressIndicator::Mask() const
{
    engine::Object* object = maskObj.Get();
    return object ? object->GetComponent<engine::DepthMask>() : nullptr;
}

float ProgressIndicator::MaskWidth() const
{
    const engine::DepthMask* mask = Mask();
    return mask ? mask->size.x : 0.0f;
}

// The offset is divided by the border's scale: at scale 0.5 it is -10. Simple mode uses none.
float ProgressIndicator::MaskOffset() const
{
    const engine::SlicedSprite* border = Border();
    if (_simpleMode || !border || border->scale.x == 0.0f) return 0.0f;
    return -5.0f / border->scale.x;
}

// The mask spans the part not yet reached, plus half the bar's height at 0 percent. For a 200 by
// 20 bar, 0 percent gives 210, 75 percent gives 25 * 2.1 = 52.5, and 100 percent gives 0.
float ProgressIndicator::MaskWidthFor(float percent) const
{
    const engine::SlicedSprite* border = Border();
    const float borderWidth = border ? Dimensions(*border).x * border->scale.x : 0.0f;
    return (100.0f - percent) * ((_size.y * 0.5f + borderWidth) / 100.0f);
}

// Does nothing outside simple mode, where CreatePrefab leaves highlightObj empty. Dividing by the
// scale makes the rendered width the bar's width less padding on both sides.
void ProgressIndicator::PlaceHighlight()
{
    engine::SlicedSprite* highlight = Highlight();
    if (!highlight || highlight->scale.x == 0.0f) return;
    SetDimensions(*highlight, {(_size.x - padding * 2.0f) / highlight->scale.x, Dimensions(*highlight).y});
    highlight->GetObject().SetLocalPosition(
        {padding - _size.x * 0.5f, (_size.y - padding * 1.3f) * 0.5f, -2.0f});
}

void ProgressIndicator::CreatePrefab(engine::Vec2 size, engine::Vec3 lPos, const engine::Color& indColor,
                                     const engine::Color& brdColor, bool simpleMode)
{
    engine::Object& self = GetObject();
    indicatorObj = self.FindChild("Indicator");
    highlightObj = simpleMode ? self.FindChild("IndicatorHighlight") : nullptr;
    maskObj = self.FindChild("IndicatorMask");
    _size = size;
    _simpleMode = simpleMode;
    engine::SlicedSprite* border = Border();
    engine::SlicedSprite* fill = Fill();
    if (border) border->color = brdColor;
    if (fill) fill->color = indColor;

    // k scales the border evenly to the wanted height, and its dimensions are then divided by k so
    // that the rendered size is exactly `size`. With a template 40 high and a size of 200 by 20, k
    // is 0.5 and the dimensions become 400 by 40.
    float k = 1.0f;
    if (border)
    {
        const float height = RenderedHeight(*border);
        k = height > 0.0f ? size.y / height : 1.0f;
        border->scale = engine::Vec2(k);
        SetDimensions(*border, size / k);
    }
    const float c = simpleMode ? 1.0f : 0.8f;
    indPerBrdCoef = c;
    if (fill)
    {
        const float m = simpleMode ? 0.0f : 5.0f;
        // Dividing by k * c cancels the scale set next, so the fill renders size.x - m wide: 195
        // for a 200 wide bar outside simple mode.
        SetDimensions(*fill, {(size.x - m) / (k * c), Dimensions(*fill).y});
        fill->scale = engine::Vec2(k * c);
        fill->GetObject().SetLocalPosition({(simpleMode ? 0.0f : 2.5f) - size.x * 0.5f, 0.0f, -1.0f});
    }
    if (engine::DepthMask* mask = Mask())
    {
        mask->size = border ? Dimensions(*border) : size;
        mask->GetObject().SetLocalPosition({size.x * 0.5f + size.y * 0.5f + MaskOffset(), 0.0f, -0.5f});
    }
    PlaceHighlight();
    // An lPos of exactly zero selects the default position.
    self.SetLocalPosition(lPos == engine::Vec3(0.0f) ? engine::Vec3{0.0f, -2.0f, -2.0f} : lPos);
}

void ProgressIndicator::SetWidth(float value)
{
    // Saved before _size changes, because the mask is rescaled by old over new width: from 200 to
    // 300, a mask 60 wide becomes 90.
    const float w0 = _size.x;
    _size.x = value;
    engine::SlicedSprite* border = Border();
    if (!border || border->scale.x == 0.0f) return;
    const float a = value / border->scale.x;
    SetDimensions(*border, {a, Dimensions(*border).y});
    if (engine::SlicedSprite* fill = Fill())
    {
        SetDimensions(*fill, {_simpleMode ? a : a - 5.0f, Dimensions(*border).y});
        fill->GetObject().SetLocalPosition({_size.x * -0.5f, 0.0f, -1.0f});
    }
    if (engine::DepthMask* mask = Mask())
    {
        // Kept in proportion to the new width.
        if (w0 > 0.0f && value > 0.0f) mask->size.x /= w0 / value;
        mask->GetObject().SetLocalPosition({_size.x * 0.5f + MaskOffset(), 0.0f, -0.5f});
    }
    PlaceHighlight();
}

void ProgressIndicator::SetProgress(float iPercent, bool withAnim)
{
    progressValue = std::clamp(iPercent, 0.0f, 100.0f);
    if (withAnim)
    {
        // Only one animation may drive the mask; the new one continues from the width and
        // percentage the stopped one had reached.
        if (anim.IsRunning()) StopRoutine(anim);
        anim = StartRoutine(AnimProgress(progressValue, animationDuration));
        return;
    }
    if (engine::DepthMask* mask = Mask()) mask->size = {MaskWidthFor(progressValue), _size.y};
    progressValueLast = progressValue;
}

engine::Routine ProgressIndicator::AnimProgress(float toPercent, float dur)
{
    // The same target as the immediate form, so both show one percent alike.
    const float target = MaskWidthFor(toPercent);
    const float n = dur / animationStep + 1.0f;
    const float percentStep = (toPercent - progressValueLast) / n;
    const float widthStep = (target - MaskWidth()) / n;
    float elapsed = 0.0f;
    while (elapsed < dur)
    {
        // Looked up again on each pass, since the mask may have gone during the wait.
        if (engine::DepthMask* mask = Mask())
        {
            // Steps never pass the target.
            const float next = mask->size.x + widthStep;
            mask->size = {widthStep >= 0.0f ? std::min(next, target) : std::max(next, target), _size.y};
        }
        progressValueLast += percentStep;
        co_await engine::WaitSeconds(animationStep);
        elapsed += GetWorld().GetTime().deltaTime;
    }
    // Lands exactly on the target however many passes ran; with a zero duration this is the only
    // change.
    if (engine::DepthMask* mask = Mask()) mask->size = {target, _size.y};
    progressValueLast = toPercent;
    anim = {};
    co_await engine::NextFrame();
}

void ProgressIndicator::SetProgressInPart(int part, bool withAnim)
{
    const int parts = partsCount > 0 ? partsCount : 1;
    // Cut to a whole percent: part 2 of 3 gives 66. Parts outside the range are limited by the
    // clamp in SetProgress.
    SetProgress(std::trunc(100.0f / static_cast<float>(parts) * static_cast<float>(part)), withAnim);
}

// Ends tweens on the fill together with the indicator; skipped if the fill is already gone.
void ProgressIndicator::OnDestroy()
{
    if (engine::Object* fill = indicatorObj.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*fill);
}

} // namespace pelluvia
