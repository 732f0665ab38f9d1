/*
 * Starts one yoyo tween on the walker's local x and hangs the mirror flip and the final
 * destruction on its callbacks.
 */
#include "games/minigame/DemoAnimator.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia::Korvel2d
{

void DemoAnimator::Play(int n)
{
    const engine::Camera* camera = state.mm_camera.Get();
    const float aspect = camera ? camera->Aspect() : 1.0f;
    // A camera aspect of 1.4 with n = 10 gives 20 seconds a leg; without a camera the aspect
    // counts as 1.
    const float seconds = aspect / 0.7f * static_cast<float>(n);
    // The callbacks run after Play has returned, so they hold a handle and do nothing once the
    // walker is gone.
    const engine::Handle<DemoAnimator> self(this);
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMoveX(GetObject(), -0.53f * state.ScreenWidth, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(legs, engine::LoopType::Yoyo)
        .OnStepComplete(
            [self]
            {
                DemoAnimator* walker = self.Get();
                if (!walker) return;
                if (auto* sprite = walker->GetObject().GetComponent<engine::SpriteRenderer>())
                    sprite->flipX = !sprite->flipX;
            })
        .OnComplete(
            [self]
            {
                if (DemoAnimator* walker = self.Get()) walker->GetWorld().Destroy(walker->GetObject());
            });
}

} // namespace pelluvia::Korvel2d
