/*
 * Gives a button its press feedback: it grows on press, returns to its rest scale on release, and
 * raises isUp once that return has finished, for IsUpCheckOnce to consume. Running tweens are
 * completed before the rest scale is read or a new tween starts.
 */
#include "ui/widgets/PointButton.h"

#include "app/Dbg.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <sstream>

namespace pelluvia
{

void PointButton::Awake()
{
    _tr = &GetObject();
}

// Reading clears the flag, so one release is reported to one caller only.
bool PointButton::IsUpCheckOnce()
{
    const bool value = isUp;
    isUp = false;
    return value;
}

void PointButton::RecordRestScale()
{
    // An x of -1000 means not recorded yet; later calls keep the first scale.
    if (scaleDef.x != -1000.0f) return;
    const engine::Vec3 scale = _tr->LocalScale();
    scaleDef = {scale.x, scale.y};
}

void PointButton::CompleteTweens()
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Complete(*_tr);
}

void PointButton::ScaleTo(engine::Vec2 scale)
{
    const float depth = _tr->LocalScale().z;
    GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(*_tr, engine::Vec3(scale.x, scale.y, depth),
                                                            0.1f);
}

void PointButton::OnMouseDownS()
{
    if (!_enabled || isPaused || LoadingIndicatorQuery::IsActive()) return;
    CompleteTweens();
    RecordRestScale();
    // A rest scale of 0.5 grows to 0.6.
    ScaleTo(scaleDef * 1.2f);
    isWasDown = true;
    ClickSounds::Play(ClickSound::ButtonClickDown);
    isLongPress = false;
}

void PointButton::OnMouseUpS()
{
    if (!_enabled || !isWasDown) return;
    CompleteTweens();
    RecordRestScale();
    // The button may be destroyed before the tween ends; the handle then yields null.
    const engine::Handle<PointButton> self(this);
    const float depth = _tr->LocalScale().z;
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .Scale(*_tr, engine::Vec3(scaleDef.x, scaleDef.y, depth), 0.1f)
        .OnComplete(
            [self]
            {
                if (PointButton* button = self.Get()) button->isUp = true;
            });
    std::ostringstream log;
    log << "DoSCALE def = (" << scaleDef.x << ", " << scaleDef.y << ")";
    Dbg::LogDebug(log.str());
    // A paused button still shrinks back, but silently.
    if (!isPaused) ClickSounds::Play(ClickSound::ButtonClickUp);
}

void PointButton::ResetDown()
{
    if (!isWasDown) return;
    isWasDown = false;
    CompleteTweens();
    RecordRestScale();
    ScaleTo(scaleDef);
}

} // namespace pelluvia
