/*
 * Fades a sprite to zero alpha through the world's TweenManager and destroys the object on
 * completion, or at once when it has no sprite.
 */
#include "tasks/framework/WizardFadeOut.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void WizardFadeOut::FadeOut(float duration)
{
    auto* sprite = GetObject().GetComponent<engine::SpriteRenderer>();
    engine::Handle<engine::Object> target = &GetObject();
    engine::World& world = GetWorld();
    // Holds a handle rather than the component, so an object already gone when the fade ends is
    // skipped.
    const auto destroy = [target, &world]
    {
        if (engine::Object* obj = target.Get()) world.Destroy(*obj);
    };
    if (!sprite)
    {
        destroy();
        return;
    }
    world.GetOrAddSystem<engine::TweenManager>().Fade(*sprite, 0.0f, duration).OnComplete(destroy);
}

} // namespace pelluvia
