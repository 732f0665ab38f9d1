/*
 * Drives an object's local rotation through the world's tween manager. SetProp stores the target
 * and both rotations, and the two public moves share AnimTo, which kills the target's running
 * tween before it starts the next. The chained move to the second rotation starts from the first
 * tween's completion callback.
 */
#include "app/RotateHandler.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void RotateHandler::SetProp(engine::Object* trfm, engine::Vec3 firstPos, engine::Vec3 secondPos,
                            engine::Ease easeType)
{
    _tr = trfm;
    _firstPos = firstPos;
    _secondPos = secondPos;
    _easeType = easeType;
}

engine::Object& RotateHandler::Target() const
{
    engine::Object* target = _tr.Get();
    return target ? *target : GetObject();
}

void RotateHandler::AnimTo(engine::Vec3 rotation, float duration, bool toSecondAfter)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& target = Target();
    tweens.Kill(target);
    auto tween =
        tweens.LocalRotate(target, rotation, duration, engine::RotateMode::Shortest).SetEase(_easeType);
    if (toSecondAfter)
        tween.OnComplete(
            [self = engine::Handle<RotateHandler>(this)]
            {
                // The handle is resolved only when the tween completes, so a handler that is gone
                // by then is skipped instead of being called through a dangling pointer.
                if (RotateHandler* handler = self.Get()) handler->AnimToSecond(0.5f);
            });
}

void RotateHandler::AnimToFirst(float duration, bool toSecondAfterFirst)
{
    AnimTo(_firstPos, duration, toSecondAfterFirst);
}

void RotateHandler::AnimToSecond(float duration)
{
    AnimTo(_secondPos, duration, false);
}

void RotateHandler::OnDestroy()
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(GetObject());
}

} // namespace pelluvia
